/*
 * Turns a CReportTable into a report of the chosen output type and writes it to a file. The
 * constructor loads the settings, CopyTable or LoadChosenFile fills m_table, and WriteReport then
 * builds and stores the result. The odm type has its own path through WriteOdmFile, so BuildReport
 * gives an empty text for it. m_bQuiet holds back the message boxes here, leaving the return
 * values to tell of a failure.
 */
#include "reports/file_out.h"

#include <new>

#include "platform/message_box.h"
#include "platform/settings_keys.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "reports/csv_report.h"
#include "reports/html_report.h"
#include "reports/odm_report.h"
#include "reports/template_report.h"

namespace {

// A template larger than this is not a page anyone wrote by hand: it is refused as
// unreadable rather than copied into every report.
constexpr uint64_t kMaxTemplateBytes = 16u << 20;

const char* const kReportTooLargeText = "出力するデータが大きすぎます。";

// Indexed by the output type, so the rows must stay in the order of the type numbers that the
// settings store.
const COutputKind kOutputKinds[4] = {
    {".txt", "テキストファイル (*.txt)", "*.txt", "txt"},
    {".html", "HTMLファイル (*.html, *.htm)", "*.html;*.htm", "html"},
    {".csv", "CSVファイル (*.csv)", "*.csv", "csv"},
    {".odm", "OrdomoⅡファイル (*.odm)", "*.odm", "odm"},
};

}  // namespace

const COutputKind& GetOutputKind(int nOutputType) {
  // A number outside 0 to 3 gets the text row, so the returned reference is valid for any
  // argument.
  return kOutputKinds[(nOutputType >= 0 && nOutputType < 4) ? nOutputType : 0];
}

CFileOut::CFileOut() { LoadSettings(); }

void CFileOut::LoadSettings() {
  m_nSource = GetSettingInt(setting::kOutSource);
  m_nOutputType = GetSettingInt(setting::kOutType);
  m_bSubFolder = GetSettingInt(setting::kOutSubFolder) != 0;
  m_bUseTemplate = GetSettingInt(setting::kOutUseTemplate) != 0;
  m_strFilePath = GetSettingString(setting::kOutFile);
  m_strFolderPath = GetSettingString(setting::kOutFolder);
  m_strTemplatePath = GetSettingString(setting::kOutTemplate);
  // A hand-edited file may hold anything: keep the choices in their ranges.
  if (m_nSource < kSourceLoaded || m_nSource > kSourceFolder) m_nSource = kSourceLoaded;
  if (m_nOutputType < kOutputText || m_nOutputType > kOutputOdm) m_nOutputType = kOutputText;
}

void CFileOut::SaveSettings() const {
  WriteSetting(setting::kOutSource, m_nSource);
  WriteSetting(setting::kOutType, m_nOutputType);
  WriteSetting(setting::kOutSubFolder, m_bSubFolder ? 1 : 0);
  WriteSetting(setting::kOutUseTemplate, m_bUseTemplate ? 1 : 0);
  WriteSetting(setting::kOutFile, m_strFilePath);
  WriteSetting(setting::kOutFolder, m_strFolderPath);
  WriteSetting(setting::kOutTemplate, m_strTemplatePath);
}

bool CFileOut::ReadTemplate(std::string& strText) const {
  std::string raw;
  // The read limit is one byte above the cap. A reader that cuts at its limit would still hand
  // over a text longer than the cap, so an oversized template is refused rather than used in part.
  if (!ReadWholeFile(m_strTemplatePath, raw, kMaxTemplateBytes + 1) || raw.size() > kMaxTemplateBytes) return false;
  strText = FromCodePage(raw);
  return true;
}

bool CFileOut::BuildHtmlReport(std::string& strPage) const {
  // Cleared before the first return, so that the flag speaks of this call and not of an earlier
  // report, also when the built-in page is used.
  m_bReportTooLarge = false;
  if (!m_bUseTemplate) {
    strPage = MakeBuiltinHtmlReport(m_table);
    return true;
  }
  std::string strTemplate;
  if (!ReadTemplate(strTemplate)) {
    if (!m_bQuiet) ShowError("ファイルオープンエラー");
    strPage.clear();
    return false;
  }
  // A template that fills to nothing is still the user's page: an empty page it is.
  strPage = FillHtmlTemplate(m_table, strTemplate, &m_bReportTooLarge);
  if (m_bReportTooLarge) {
    ShowReportTooLarge();
    return false;
  }
  return true;
}

std::string CFileOut::MakeHtmlReport() const {
  std::string strPage;
  BuildHtmlReport(strPage);
  return strPage;
}

// The leading :: picks the free function; inside the class the member of the same name would hide
// it.
std::string CFileOut::MakeCsvReport() const { return ::MakeCsvReport(m_table); }

bool CFileOut::WriteOdmFile(const std::string& strPath) const {
  if (!SafeWriteFile(strPath, BuildOdmImage(m_table), 0)) {
    if (!m_bQuiet) ShowError("ファイルオープンエラー");
    return false;
  }
  return true;
}

bool CFileOut::BuildReport(std::string& strReport) const {
  switch (m_nOutputType) {
    case kOutputText: strReport = m_table.MakeTextReport(); return true;
    case kOutputHtml: return BuildHtmlReport(strReport);
    case kOutputCsv: strReport = MakeCsvReport(); return true;
    default: strReport.clear(); return true;
  }
}

std::string CFileOut::MakeReport() const {
  std::string strReport;
  BuildReport(strReport);
  return strReport;
}

// Works on the caller's table and template text and touches neither m_table nor m_bReportTooLarge.
// Excess size is handed back in bTooLarge without a message, so the caller decides how to report
// it. Of the object it reads just the output type and the template choice.
std::string CFileOut::MakeReportOf(const CReportTable& table, const std::string& strTemplate, bool& bTooLarge) const {
  bTooLarge = false;
  switch (m_nOutputType) {
    case kOutputText: return table.MakeTextReport();
    case kOutputHtml: return m_bUseTemplate ? FillHtmlTemplate(table, strTemplate, &bTooLarge) : MakeBuiltinHtmlReport(table);
    case kOutputCsv: return ::MakeCsvReport(table);
    default: return std::string();
  }
}

void CFileOut::ShowReportTooLarge() const {
  if (!m_bQuiet) ShowError(kReportTooLargeText);
}

bool CFileOut::CheckSourceName() const {
  // A name is required only for the source that uses it: an empty folder name does not matter
  // while a single file is chosen.
  if ((m_nSource == kSourceFile && m_strFilePath.empty()) || (m_nSource == kSourceFolder && m_strFolderPath.empty())) {
    if (!m_bQuiet) ShowError("ファイル/フォルダが選択されていません。");
    return false;
  }
  return true;
}

void CFileOut::CopyTable(const CReportTable& source, const std::string& strImagePath) {
  m_table = source;
  // Set after the copy, which would otherwise put the source's own path back.
  m_table.m_strImagePath = strImagePath;
}

bool CFileOut::LoadChosenFile() { return m_table.LoadTargetFile(m_bQuiet, m_strFilePath); }

CFileOut::WriteResult CFileOut::WriteReport(const std::string& strPath) const {
  try {
    // WriteOdmFile has already shown its message on failure, so this returns directly instead of
    // reaching the one at the end.
    if (m_nOutputType == kOutputOdm) return WriteOdmFile(strPath) ? kWritten : kCreateFailed;
    std::string strReport;
    // BuildReport fails only through BuildHtmlReport, with an unreadable template or a page that
    // is too large. The user has been told by then unless m_bQuiet is set, and no file has been
    // touched.
    if (!BuildReport(strReport)) return kNothingToWrite;
    if (WriteReportFile(strPath, strReport)) return kWritten;
  } catch (const std::bad_alloc&) {
    // A report the memory cannot hold is a failed report, not the end of the program.
  }
  // Reached when WriteReportFile fails or when memory runs out while building or writing; both end
  // as kCreateFailed.
  if (!m_bQuiet) ShowError("ファイルオープンエラー");
  return kCreateFailed;
}
