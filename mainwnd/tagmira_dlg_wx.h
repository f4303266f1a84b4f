// The main window: the picture and the information block of the shown file in the
// upper band, the tag list below, a status bar with the exit button at the bottom.
//
// Where the pieces live:
//   tagmira_dlg_wx.cpp           the window itself: start-up and shut-down settings,
//                                OpenImageFile, following the document, painting, layout,
//                                status bar, drop, close check, the menu bar and its
//                                enabling rules
//   tagmira_dlg_commands_wx.cpp  the file and list commands (new, open, save, save as,
//                                delete Exif, add GPS, select/invert/copy, map, help) and
//                                the context menus. The open command (file chooser) lives there.
//   tagmira_dlg_dialogs_wx.cpp   the commands that open other windows (file output,
//                                summary, batch, views, histogram, maker note, settings,
//                                file list, about, web site)
//   ges_list_wx.cpp              the tag list (CGesList); its value editors are in
//                                ges_list_edit_wx.cpp
//
// The open photo is the document's (document/photo_document.h): the window observes it
// and shows what it holds; the list, its editors, its gestures and the file list talk
// to the document or to the small host interfaces the window implements.
#pragma once

#include <string>
#include <vector>

#include <wx/frame.h>

#include "document/photo_document.h"
#include "imaging/my_image.h"
#include "imaging/picture_worker.h"
#include "mainwnd/file_list_host_wx.h"
#include "mainwnd/ges_list_wx.h"
#include "mainwnd/main_layout.h"
#include "mainwnd/tag_list_host_wx.h"

class wxButton;
class wxPanel;
class wxStaticBox;
class wxStatusBar;
class wxTextCtrl;
class CMyExif;

// Control and command ids of the main window.
enum MainWindowId {
  kIdPicture = 1001,
  kIdImageFrame = 1002,
  kIdTagList = 1003,
  kIdInfoBox = 1007,
  kIdExitButton = 1085,
};

class CTagmiraDlg : public wxFrame, public CDocObserver, public CTagListHost, public CFileListHost {
 public:
  // The window shows a document over exif, the model the application owns. Reads "ch_tip"/"ch_ges"
  // into the switches.
  explicit CTagmiraDlg(CMyExif& exif);
  ~CTagmiraDlg() override;

  // The start-up steps of the window (menus, list, tool tip, status bar, placement,
  // settings clean-up, the file list window, the file named on the command line).
  // args: the command line (args[0] the program); exactly one argument opens it.
  void InitDialog(const std::vector<std::string>& args);
  // Shows the window at start-up with the keyboard focus in its tag list, so that the
  // keys and the menus' Alt+letter work before any click (without a window manager, or
  // one that keeps new windows from taking the focus, nobody else gives it).
  void ShowAtStart();

  // Opens the file in the document (saying why when it cannot); the window follows.
  void OpenImageFile(const std::string& strPath);
  // The document changed: list, caption, information block and picture follow.
  void OnDocChanged(const CPhotoDocument& doc, unsigned nChanges) override;

  // Gesture feedback in panes 1 and 2.
  void SetGestureStatus(const std::string& strArrows, const std::string& strAction) override;
  void RunGestureCommand(GestureAction action) override;
  void ShowListMenu(const wxPoint& ptScreen) override;
  // Pane 0 text.
  void SetPromptText(const std::string& strText);

  // Unsaved changes show as a "*" after the caption.
  bool IsModified() const { return m_doc.IsModified(); }

  // Before anything replaces the shown file: an open editor's value is written, then
  // unsaved changes are asked about (Yes saves, No drops them, Cancel stays). True when
  // the caller may go on.
  bool AskBeforeReplacing();
  // A dropped set of files: exactly one is opened, any other number is ignored.
  void HandleDroppedFiles(const std::vector<std::string>& files);
  // The file list window asks to open a path (after the unsaved-changes question) /
  // tells that it closed itself.
  void OpenFromFileList(const std::string& strPath) override;
  void FileListClosed() override;

  // Closing: with bCheck the modified check runs first (Yes saves, No closes, Cancel
  // stays). Returns true when the window is going away.
  bool CloseWindow(bool bCheck);

  // Shows the table's information block in the information box.
  void ShowInfoBlock();
  // Applies m_bToolTips of the application to the window's tool tips.
  void ApplyToolTipSwitch();

  CPhotoDocument& Document() { return m_doc; }
  CMyExif& Exif() { return m_doc.RenderModel(); }
  // The rows the list shows.
  size_t GetRowCount() const;

  // ---- the commands (tagmira_dlg_commands_wx.cpp) ----
  void OnSelectAll();
  void OnInvertSelection();
  void OnCopySelection();
  void OnAddGps();
  void OnFileOpen();
  void OnFileNew();
  void OnFileSave();
  void OnFileSaveAs();
  void OnDeleteExif();
  void OnShowMap();
  void OnHelp();
  // A right click on the window (list or elsewhere): the context menus.
  void OnContextMenu(wxContextMenuEvent& event);

  // ---- the commands that open other windows (tagmira_dlg_dialogs_wx.cpp) ----
  void OnMakerNote();
  void OnImageView();
  void OnHistogram();
  void OnFileOutput();
  void OnBatch();
  void OnSettings();
  void OnAbout();
  void OnSummary();
  void OnGeotag();
  void OnFileList();
  void OnWebSite();  // the web-site item of the window menu

  CMyImage m_Image;           // the picture, already turned upright
  wxWindow* m_pFileListDlg = nullptr;  // the modeless file list window, or null
  CGesList* m_pList = nullptr;
  wxStatusBar* m_pStatusBar = nullptr;
  wxButton* m_pBtnExit = nullptr;
  wxTextCtrl* m_pInfoBox = nullptr;
  wxWindow* m_pPicture = nullptr;

 private:
  CPhotoDocument m_doc;
  void ShowCaption();
  void LoadPicture();
  void CreateMenus();
  void CreateControls();
  void CreateStatusBarAndButton();
  void BindEvents();
  void LayoutControls();
  void RestorePlacement();
  void SaveSettings();
  void InvalidatePictureCache();
  // Decodes the sharp picture on the worker; it replaces the stand-in when it is done.
  void StartSharpPicture(const std::string& strPath, PhotoKind kind, unsigned nOrientation, int nBoxW, int nBoxH);

  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnCloseEvent(wxCloseEvent& event);
  void OnExitButton(wxCommandEvent& event);
  void OnMenuHighlight(wxMenuEvent& event);
  void OnMenuClose(wxMenuEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnPaintPicture(wxPaintEvent& event);
  void OnPictureLeftUp(wxMouseEvent& event);

  wxPanel* m_pPanel = nullptr;
  wxStaticBox* m_pFrameBox = nullptr;
  CMainLayout m_layout;
  bool m_bLayoutReady = false;
  bool m_bSettingsSaved = false;
  bool m_bClosing = false;
  wxRect m_rcNormal;          // the last size and position while neither maximized nor minimized
  wxBitmap* m_pPictureCache = nullptr;  // the picture scaled to its drawn size
  CPictureWorker m_pictureWorker{[this](std::function<void()> task) { CallAfter(std::move(task)); }};
};
