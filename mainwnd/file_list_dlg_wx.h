// CFileListDlg: the modeless file list window ("ファイル一覧") beside the main window:
// a folder history, a folder chooser and drops, and the JPEG files of one folder; a
// file selected in the list is opened in the main window at once. Escape and the close
// box hide it and tell its host, which destroys it; the window writes its
// placement and history as it goes.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "mainwnd/file_list.h"
#include "platform/folder_history.h"
#include "platform/settings_keys.h"

class CFileListHost;
class wxButton;
class wxComboBox;
class wxListCtrl;
class wxListEvent;

enum FileListDlgId { kIdFileListList = 1086, kIdFileListFolder = 1087, kIdFileListBrowse = 1088 };

class CFileListDlg : public wxDialog {
 public:
  // pParent: the window beside which the list first appears; host: what a pick opens.
  CFileListDlg(wxWindow* pParent, CFileListHost& host);
  ~CFileListDlg() override;

  // Empties the list and fills it with the JPEG files of strFolder.
  void FillFileList(const std::string& strFolder);
  // A folder chosen or dropped: to the top of the history, shown.
  void AddFolder(const std::string& strFolder);
  // One dropped item: the list is emptied; a folder is added and shown.
  void DropItem(const std::string& strPath);

  const std::string& GetFolder() const { return m_strFolder; }
  wxComboBox* m_cbFolder = nullptr;
  wxListCtrl* m_FileList = nullptr;
  wxButton* m_pBrowse = nullptr;

 private:
  void PlaceWindow();
  void LayoutControls();
  void SaveSettings();
  void OnFolderSelected(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnItemSelected(wxListEvent& event);
  void OnCancel();

  wxWindow* m_pMain;
  CFileListHost& m_host;
  std::string m_strFolder;
  CFolderHistory m_history{setting::kListCount, setting::kListItem};
  CFileListLayout m_layout;
  bool m_bLayoutReady = false;
};
