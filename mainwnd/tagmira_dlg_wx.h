// The main window: the picture and the information block of the shown file in the
// upper band, the tag list below, a status bar with the exit button at the bottom.
//
// Where the pieces live:
//   tagmira_dlg_wx.cpp           the window itself: start-up and shut-down settings,
//                                OpenImageFile, FillTagList, painting, layout, status bar,
//                                drop, close check, the menu bar and its enabling rules
//   tagmira_dlg_commands_wx.cpp  the file and list commands (new, open, save, save as,
//                                delete Exif, add GPS, select/invert/copy, map, help) and
//                                the context menus. The open command (file chooser) lives there.
//   tagmira_dlg_dialogs_wx.cpp   the commands that open other windows (file output,
//                                summary, batch, views, histogram, maker note, settings,
//                                file list, about, web site)
//   ges_list_wx.cpp              the tag list (CGesList); its value editors are in
//                                ges_list_edit_wx.cpp
#pragma once

#include <string>
#include <vector>

#include <wx/frame.h>

#include "imaging/my_image.h"
#include "mainwnd/ges_list_wx.h"
#include "mainwnd/main_layout.h"
#include "reports/report_table.h"

class wxButton;
class wxPanel;
class wxStaticBox;
class wxStatusBar;
class wxTextCtrl;
class CMyExif;
struct CDlgCommandState;  // defined by tagmira_dlg_commands_wx.cpp

// Control and command ids of the main window.
enum MainWindowId {
  kIdPicture = 1001,
  kIdImageFrame = 1002,
  kIdTagList = 1003,
  kIdInfoBox = 1007,
  kIdExitButton = 1085,
};

class CTagmiraDlg : public wxFrame {
 public:
  // The window shows exif, the model the application owns. Reads "ch_tip"/"ch_ges"
  // into the switches.
  explicit CTagmiraDlg(CMyExif& exif);
  ~CTagmiraDlg() override;

  // The start-up steps of the window (menus, list, tool tip, status bar, placement,
  // settings clean-up, the file list window, the file named on the command line).
  // args: the command line (args[0] the program); exactly one argument opens it.
  void InitDialog(const std::vector<std::string>& args);

  // Loads the file into the model, the picture, the information block and the list.
  void OpenImageFile(const std::string& strPath);
  // Rebuilds the row tables from the model and refreshes the list; keeps the picture.
  void FillTagList();
  // Empties the list, the picture, the model and the information block (the new
  // command); the caption stays.
  void ClearView();

  // Gesture feedback in panes 1 and 2.
  void SetGestureStatus(const std::string& strArrows, const std::string& strAction);
  // Pane 0 text.
  void SetPromptText(const std::string& strText);

  // The modified marker is the caption's trailing "*".
  void SetModified();        // caption without trailing "*" plus one "*"
  void ClearModified();      // caption back to "Tagmira"
  bool IsModified() const;   // the caption contains "*"

  // Before anything replaces the shown file: an open editor's value is written, then
  // unsaved changes are asked about (Yes saves, No drops them, Cancel stays). True when
  // the caller may go on.
  bool AskBeforeReplacing();
  // A dropped set of files: exactly one is opened, any other number is ignored.
  void HandleDroppedFiles(const std::vector<std::string>& files);
  // The file list window asks to open a path (after the unsaved-changes question) /
  // tells that it closed itself.
  void OnFileListOpen(const std::string& strPath);
  void OnFileListClose();

  // Closing: with bCheck the modified check runs first (Yes saves, No closes, Cancel
  // stays). Returns true when the window is going away.
  bool CloseWindow(bool bCheck);

  // Shows the table's information block in the information box.
  void ShowInfoBlock();
  // Applies m_bToolTips of the application to the window's tool tips.
  void ApplyToolTipSwitch();

  CMyExif& Exif() { return m_exif; }
  const CReportTable& GetTable() const { return m_table; }
  size_t GetRowCount() const { return m_table.GetRowCount(); }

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
  // Set-up and release of the commands' own state (m_pCommands).
  void InitCommands();
  void ReleaseCommands();
  CDlgCommandState* m_pCommands = nullptr;

  // ---- the commands that open other windows (tagmira_dlg_dialogs_wx.cpp) ----
  void OnMakerNote();
  void OnImageView();
  void OnHistogram();
  void OnFileOutput();
  void OnBatch();
  void OnSettings();
  void OnAbout();
  void OnSummary();
  void OnFileList();
  void OnWebSite();  // the web-site item of the window menu

  // The tables as the report table has them: entry rows carry their IFD index.
  CReportTable m_table;
  CMyImage m_Image;           // the picture, already turned upright
  int m_nOrientation = 1;     // orientation of the loaded file
  wxWindow* m_pFileListDlg = nullptr;  // the modeless file list window, or null
  CGesList* m_pList = nullptr;
  wxStatusBar* m_pStatusBar = nullptr;
  wxButton* m_pBtnExit = nullptr;
  wxTextCtrl* m_pInfoBox = nullptr;
  wxWindow* m_pPicture = nullptr;

 private:
  CMyExif& m_exif;
  void CreateMenus();
  void CreateControls();
  void CreateStatusBarAndButton();
  void BindEvents();
  void LayoutControls();
  void RestorePlacement();
  void SaveSettings();
  void InvalidatePictureCache();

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
};
