/*
 * Wraps the toolkit's file and folder dialogs so that callers get a UTF-8 path, or an empty string
 * for a cancel. The three open choosers go through OpenOneFile, while the folder and save choosers
 * build their own dialogs. Each looks at g_hook first and, when it is set, takes its answer
 * instead of showing a dialog. The save chooser still completes and checks a hook's answer as it
 * does a typed name.
 */
#include "gui/choosers_wx.h"

#include <filesystem>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "gui/wx_text_wx.h"
#include "platform/folder_walk.h"
#include "platform/message_box.h"
#include "platform/paths.h"

const char* const kJpegFileFilter = "JPEGファイル (*.jpg, *.jpeg)|*.jpg;*.jpeg;*.JPG;*.JPEG;*.Jpg;*.Jpeg";

const char* PhotoFileFilter() {
  // Built on the first call and kept for the program's life, so the returned pointer stays valid.
  static const std::string filter = [] {
    std::string names, patterns;
    for (const char* ext : kPhotoExtensions) {
      const std::string lower = ext;
      std::string upper = lower, capital = lower;
      // This shift is right for the letters a to z alone, so an entry of kPhotoExtensions must be
      // non-empty and made of just those.
      for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
      capital[0] = upper[0];
      names += (names.empty() ? "*." : ", *.") + lower;
      // "jpg" adds "*.jpg;*.JPG;*.Jpg" to the patterns, while the visible names list it once, in
      // lower case.
      for (const std::string& s : {lower, upper, capital}) patterns += (patterns.empty() ? "*." : ";*.") + s;
    }
    return "写真ファイル (" + names + ")|" + patterns;
  }();
  return filter.c_str();
}

namespace {

const char* const kTemplateFilter = "HTMLファイル (*.htm, *.html)|*.htm;*.html;*.HTM;*.HTML";
const char* const kTrackFilter = "GPXファイル (*.gpx)|*.gpx;*.GPX;*.Gpx";

// Null means that the real dialogs are shown.
ChooserHook g_hook = nullptr;

// Where an open chooser starts: the program's own folder (the current one) holds no
// photos.
std::string StartFolder(const std::string& strWanted) {
  return ChooserStartFolder(strWanted, Utf8(wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures)),
                            Utf8(wxGetHomeDir()));
}

std::string OpenOneFile(wxWindow* pParent, ChooserKind kind, const std::string& strTitle, const char* pszFilter,
                        const std::string& strStart = std::string()) {
  const std::string strFolder = StartFolder(strStart);
  // The hook is given the folder already worked out by StartFolder, not the caller's wish.
  if (g_hook) return g_hook({kind, strTitle, strFolder, pszFilter, std::string()});
  wxFileDialog dlg(pParent, Wx(strTitle), Wx(strFolder), wxString(), Wx(pszFilter),
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return std::string();
  return Utf8(dlg.GetPath());
}

}  // namespace

void SetChooserHook(ChooserHook hook) { g_hook = hook; }

std::string ChooseJpegFile(wxWindow* pParent, const std::string& strTitle, const std::string& strStart) {
  return OpenOneFile(pParent, ChooserKind::kJpegFile, strTitle, PhotoFileFilter(), strStart);
}

std::string ChooseTrackFile(wxWindow* pParent, const std::string& strStart) {
  return OpenOneFile(pParent, ChooserKind::kTrackFile, "GPSログを開く", kTrackFilter, strStart);
}

std::string ChooseTemplateFile(wxWindow* pParent) {
  return OpenOneFile(pParent, ChooserKind::kTemplateFile, "開く", kTemplateFilter);
}

std::string ChooseFolder(wxWindow* pParent, const std::string& strTitle, const std::string& strStart,
                         bool bNewFolderButton) {
  // Unlike in OpenOneFile, the hook sees strStart as the caller gave it, even when it is no
  // folder.
  if (g_hook) return g_hook({ChooserKind::kFolder, strTitle, strStart, std::string(), std::string()});
  std::error_code ec;
  // The error_code form keeps a bad path from throwing; the dialog then opens without a start
  // folder.
  const bool bStart = !strStart.empty() && std::filesystem::is_directory(strStart, ec);
  // The toolkit offers its make-folder button unless the folder must exist already.
  const long nStyle = bNewFolderButton ? wxDD_DEFAULT_STYLE : (wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  wxDirDialog dlg(pParent, Wx(strTitle), bStart ? Wx(strStart) : wxString(), nStyle);
  if (dlg.ShowModal() != wxID_OK) return std::string();
  return Utf8(dlg.GetPath());
}

std::string ChooseSaveFile(wxWindow* pParent, const std::string& strFilterName, const std::string& strPattern,
                           const std::string& strDefaultExt, const std::string& strDefaultPath) {
  const std::string strFilter = strFilterName + "|" + strPattern;
  std::string strPath;
  if (g_hook) {
    strPath = g_hook({ChooserKind::kSaveFile, "名前を付けて保存", strDefaultPath, strFilter, strDefaultExt});
  } else {
    const wxFileName offered(Wx(strDefaultPath));
    std::error_code ec;
    // A bare name has an empty folder part, which is no directory, so the dialog picks its own
    // folder but still offers the name.
    const bool bFolder = std::filesystem::is_directory(Utf8(offered.GetPath()), ec);
    wxFileDialog dlg(pParent, Wx("名前を付けて保存"), bFolder ? offered.GetPath() : wxString(),
                     offered.GetFullName(), Wx(strFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dlg.ShowModal() != wxID_OK) return std::string();
    strPath = Utf8(dlg.GetPath());
  }
  if (strPath.empty()) return strPath;
  // The chooser asked about the name as typed; a name completed here is asked about here.
  wxFileName chosen(Wx(strPath));
  // A name with any extension is kept as it is, even if it differs from the default.
  if (chosen.HasExt() || strDefaultExt.empty()) return strPath;
  // With the default "html", "report" becomes "report.html". The dialog's overwrite prompt was
  // about "report", so an existing "report.html" would otherwise be replaced unasked.
  chosen.SetExt(Wx(strDefaultExt));
  strPath = Utf8(chosen.GetFullPath());
  std::error_code ec;
  // An answer other than Yes returns the same empty string as a cancel, so the caller has one case
  // to handle.
  if (std::filesystem::exists(strPath, ec) &&
      AskQuestion(MakeReplaceQuestion(strPath), kMbYesNo) != kIdYes)
    return std::string();
  return strPath;
}
