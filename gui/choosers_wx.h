// The file and folder choosers the dialogs share: one JPEG file, a folder, an HTML
// template, and the save chooser of a report. Each returns the chosen path, or ""
// when the user cancelled.
//
// Tests (and anything else that must not block on a native chooser) install a hook
// that answers in the chooser's place.
#pragma once

#include <string>

class wxWindow;

// The JPEG filter of the save chooser of a JPEG ("JPEGファイル (*.jpg, *.jpeg)").
extern const char* const kJpegFileFilter;
// The filter of the photo choosers: every kind the program reads
// ("写真ファイル (*.jpg, *.jpeg, *.heic, …)", each extension in lower, upper and
// capitalised case, as the GTK chooser matches case).
const char* PhotoFileFilter();

enum class ChooserKind { kJpegFile, kFolder, kTemplateFile, kSaveFile, kTrackFile };

// What a chooser was asked: its kind, its title, the folder or file it starts at, and
// for the save chooser the filter ("name|pattern") and the default extension.
struct CChooserRequest {
  ChooserKind kind;
  std::string strTitle;
  std::string strStart;
  std::string strFilter;
  std::string strDefaultExt;
};

// Answers a chooser instead of showing it: the path, or "" for a cancel.
using ChooserHook = std::string (*)(const CChooserRequest& request);
void SetChooserHook(ChooserHook hook);

// Open one existing photo (PhotoFileFilter). The chooser starts in strStart when that is a folder,
// else in the user's pictures folder or the home folder.
std::string ChooseJpegFile(wxWindow* pParent, const std::string& strTitle = "開く",
                           const std::string& strStart = std::string());
// A folder, starting at strStart when that is a folder; without bNewFolderButton the
// chooser offers no button that makes a folder.
std::string ChooseFolder(wxWindow* pParent, const std::string& strTitle, const std::string& strStart,
                         bool bNewFolderButton = true);
// Open one existing GPX track ("GPXファイル (*.gpx)"), starting at strStart's folder.
std::string ChooseTrackFile(wxWindow* pParent, const std::string& strStart = std::string());
// Open one existing HTML file ("HTMLファイル (*.htm, *.html)").
std::string ChooseTemplateFile(wxWindow* pParent);
// A file to save into, with the filter name and pattern and the default extension.
// A name chosen without an extension gets the default one; when the completed name
// exists, the user is asked before it is replaced ("" when the answer is No).
// strDefaultPath, when given, is the name offered (a bare name, or a path whose folder
// the chooser starts in); the hook sees it as strStart.
std::string ChooseSaveFile(wxWindow* pParent, const std::string& strFilterName, const std::string& strPattern,
                           const std::string& strDefaultExt, const std::string& strDefaultPath = std::string());
