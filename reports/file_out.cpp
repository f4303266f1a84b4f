#include "reports/file_out.h"

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/odm_report.h"
#include "reports/template_report.h"

namespace {

constexpr const char kSection[] = "出力";

// A template larger than this is not a page anyone wrote by hand: it is refused as
// unreadable rather than copied into every report.
constexpr uint64_t kMaxTemplateBytes = 16u << 20;

const COutputKind kOutputKinds[4] = {
    {".txt", "テキストファイル (*.txt)", "*.txt", "txt"},
    {".html", "HTMLファイル (*.html, *.htm)", "*.html;*.htm", "html"},
    {".csv", "CSVファイル (*.csv)", "*.csv", "csv"},
    {".odm", "OrdomoⅡファイル (*.odm)", "*.odm", "odm"},
};

}  // namespace

const COutputKind& GetOutputKind(int nOutputType) {
  return kOutputKinds[(nOutputType >= 0 && nOutputType < 4) ? nOutputType : 0];
}

CFileOut::CFileOut() { LoadSettings(); }

void CFileOut::LoadSettings() {
  m_nSource = GetProfileInt(kSection, "元", kSourceLoaded);
  m_nOutputType = GetProfileInt(kSection, "出力", kOutputText);
  m_bSubFolder = GetProfileInt(kSection, "サブ", 0) != 0;
  m_bUseTemplate = GetProfileInt(kSection, "テンプ", 0) != 0;
  m_strFilePath = GetProfileString(kSection, "ファイル名", "画像ファイル名");
  m_strFolderPath = GetProfileString(kSection, "フォルダ名", "フォルダ名");
  m_strTemplatePath = GetProfileString(kSection, "テンプレート名", "template.htm");
  // A hand-edited file may hold anything: keep the choices in their ranges.
  if (m_nSource < kSourceLoaded || m_nSource > kSourceFolder) m_nSource = kSourceLoaded;
  if (m_nOutputType < kOutputText || m_nOutputType > kOutputOdm) m_nOutputType = kOutputText;
}

void CFileOut::SaveSettings() const {
  WriteProfileInt(kSection, "元", m_nSource);
  WriteProfileInt(kSection, "出力", m_nOutputType);
  WriteProfileInt(kSection, "サブ", m_bSubFolder ? 1 : 0);
  WriteProfileInt(kSection, "テンプ", m_bUseTemplate ? 1 : 0);
  WriteProfileString(kSection, "ファイル名", m_strFilePath);
  WriteProfileString(kSection, "フォルダ名", m_strFolderPath);
  WriteProfileString(kSection, "テンプレート名", m_strTemplatePath);
}

std::string CFileOut::MakeHtmlReport() const {
  if (!m_bUseTemplate) return MakeBuiltinHtmlReport(m_table);
  std::string raw;
  if (!ReadWholeFile(m_strTemplatePath, raw, kMaxTemplateBytes + 1) || raw.size() > kMaxTemplateBytes) {
    if (!m_bQuiet) ShowError("ファイルオープンエラー");
    return std::string();
  }
  return FillHtmlTemplate(m_table, FromCodePage(raw));
}

std::string CFileOut::MakeCsvReport() const { return ::MakeCsvReport(m_table); }

bool CFileOut::WriteOdmFile(const std::string& strPath) const {
  if (!WriteWholeFile(strPath, BuildOdmImage(m_table))) {
    if (!m_bQuiet) ShowError("ファイルオープンエラー");
    return false;
  }
  return true;
}

std::string CFileOut::MakeReport() const {
  switch (m_nOutputType) {
    case kOutputText: return m_table.MakeTextReport();
    case kOutputHtml: return MakeHtmlReport();
    case kOutputCsv: return MakeCsvReport();
    default: return std::string();
  }
}

bool CFileOut::CheckSourceName() const {
  if ((m_nSource == kSourceFile && m_strFilePath.empty()) || (m_nSource == kSourceFolder && m_strFolderPath.empty())) {
    if (!m_bQuiet) ShowError("ファイル/フォルダが選択されていません。");
    return false;
  }
  return true;
}

void CFileOut::CopyTable(const CReportTable& source, const std::string& strImagePath) {
  m_table = source;
  m_table.m_strImagePath = strImagePath;
}

bool CFileOut::LoadChosenFile() { return m_table.LoadTargetFile(m_bQuiet, m_strFilePath); }

CFileOut::WriteResult CFileOut::WriteReport(const std::string& strPath) const {
  if (m_nOutputType == kOutputOdm) return WriteOdmFile(strPath) ? kWritten : kCreateFailed;
  std::string strReport = MakeReport();
  if (strReport.empty()) return kNothingToWrite;
  if (!WriteReportFile(strPath, strReport)) {
    if (!m_bQuiet) ShowError("ファイルオープンエラー");
    return kCreateFailed;
  }
  return kWritten;
}
