/*
 * Keeps the dialog's rules as plain state: a table of enabled flags, the window height and whether
 * the band is unfolded. Init must run first, since it takes the real height and settles the source
 * before the source and type rules run. Later rules change only the flags, the height and the band
 * state, which the dialog then copies to its widgets. Two free functions beside the class check a
 * dropped path and word the closing question of a folder output.
 */
#include "reports/file_out_form.h"

#include <sys/stat.h>

#include "platform/folder_walk.h"
#include "reports/file_out.h"

// With band 57 and limit 195, 221 folds to 164 and a second fold leaves 164; a height equal to the
// limit never changes.
int BandHeight(int nHeight, bool bShrink, int nBand, int nLimit) {
  if (bShrink) return nHeight > nLimit ? nHeight - nBand : nHeight;
  return nHeight < nLimit ? nHeight + nBand : nHeight;
}

bool CFileOutForm::IsEnabled(int nId) const {
  if (nId < kIdTypeText || nId > kIdTemplateBrowse) return true;
  return m_abEnabled[nId - kIdTypeText];
}

// Unlike IsEnabled this has no range check, so nId must lie between kIdTypeText and
// kIdTemplateBrowse.
void CFileOutForm::Enable(int nId, bool bEnable) { m_abEnabled[nId - kIdTypeText] = bEnable; }

void CFileOutForm::Init(CFileOut& out, int nHeight) {
  // The window opens at its full height; the band counts as hidden until a rule
  // shows it.
  m_nHeight = nHeight;
  m_bExpanded = false;
  Enable(kIdAdvanced, false);
  if (!out.m_bImageLoaded) {
    Enable(kIdSourceLoaded, false);
    // Written back to out before SourceChanged, so the flags and the radio shown later agree on
    // the source.
    if (out.m_nSource == kSourceLoaded) out.m_nSource = kSourceFile;
  }
  SourceChanged(out.m_nSource);
  // For HTML with a template the band flag is still false here, so this unfolds; were it true, the
  // same call would fold the band.
  TypeChanged(out.m_nOutputType, out.m_bUseTemplate);
  if (out.m_nOutputType == kOutputHtml && out.m_bUseTemplate)
    m_bExpanded = true;
  else
    ShrinkDialog(true, out.m_bUseTemplate);
}

void CFileOutForm::SourceChanged(int nSource) {
  Enable(kIdFileEdit, nSource == kSourceFile);
  Enable(kIdFileBrowse, nSource == kSourceFile);
  Enable(kIdFolderEdit, nSource == kSourceFolder);
  Enable(kIdFolderBrowse, nSource == kSourceFolder);
  Enable(kIdSubFolder, nSource == kSourceFolder);
}

void CFileOutForm::TypeChanged(int nType, bool bUseTemplate) {
  Enable(kIdAdvanced, nType == kOutputHtml);
  if (m_bExpanded && nType != kOutputHtml) {
    ShrinkDialog(true, bUseTemplate);
  } else if (nType == kOutputHtml && bUseTemplate) {
    // Folds a shown band and unfolds a hidden one: clicking the selected HTML radio
    // again puts the band away.
    ShrinkDialog(m_bExpanded, bUseTemplate);
  }
}

void CFileOutForm::Advanced(bool bUseTemplate) {
  if (!m_bExpanded) ShrinkDialog(false, bUseTemplate);
}

void CFileOutForm::UseTemplate(bool bChecked) {
  Enable(kIdTemplateEdit, bChecked);
  Enable(kIdTemplateBrowse, bChecked);
}

void CFileOutForm::ShrinkDialog(bool bShrink, bool bUseTemplate) {
  m_nHeight = BandHeight(m_nHeight, bShrink, m_nBand, m_nLimit);
  Enable(kIdUseTemplate, !bShrink);
  Enable(kIdTemplateEdit, !bShrink && bUseTemplate);
  Enable(kIdTemplateBrowse, !bShrink && bUseTemplate);
  m_bExpanded = !bShrink;
}

namespace {

// The text after the last dot of the path's name, in lower case ("" without a dot).
std::string LowerExtension(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  size_t dot = strPath.find_last_of('.');
  // A dot in a folder name does not count: "/a.b/page" gives "".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = strPath.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

std::string AcceptDroppedItem(int nEditId, const std::vector<std::string>& items) {
  if (items.size() != 1) return std::string();
  const std::string& strPath = items[0];
  struct stat st;
  if (stat(strPath.c_str(), &st) != 0) return std::string();
  const bool bFolder = S_ISDIR(st.st_mode);
  // A folder gets no extension, so one named "x.html" is refused by the template edit.
  const std::string ext = bFolder ? std::string() : LowerExtension(strPath);
  bool bTake = false;
  switch (nEditId) {
    case kIdFileEdit: bTake = !bFolder && HasPhotoExtension(strPath); break;
    case kIdFolderEdit: bTake = bFolder; break;
    case kIdTemplateEdit: bTake = ext == "htm" || ext == "html"; break;
    default: break;
  }
  return bTake ? strPath : std::string();
}

std::string FolderDoneText(size_t nWriteFailures) {
  std::string s = "ファイルを作成しました。\r\n";
  if (nWriteFailures != 0) s += "作成できなかったファイルが" + std::to_string(nWriteFailures) + "個あります。\r\n";
  return s + "\r\n今すぐフォルダを開きますか？";
}
