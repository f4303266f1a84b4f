// CBatDlg: the batch date editor ("バッチ処理"). The user picks which of the three
// dates to change and how: set to the values picked ("日時を設定") or moved from each
// photo's own value by a shift ("日時をずらす"); optionally a time zone for their
// offset tags; a folder and whether to look into its subfolders. The fields become the
// run's options through MakeBatOptions (batch/bat_options.h), as the -bd job's do;
// "開始(&R)" runs the batch run (batch/bat_run.h) over it. The run counts the photos,
// then hands them to its worker threads and waits for them while it dispatches the
// window's events, so the window stays responsive and "中止(&A)" is seen. The workers
// never touch a window: the run hands their log lines to this window on the window
// thread, in order.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "batch/bat_choice.h"
#include "batch/bat_run.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxRadioButton;
class CMyDatePicker;
class wxStaticText;
class wxTextCtrl;
class wxTimePickerCtrl;

enum BatDlgId {
  kIdBatBrowse = 1038,
  kIdBatSubFolders = 1039,
  kIdBatCheckShot = 1040,  // 1041, 1042 follow
  kIdBatDateShot = 1043,   // date 1043 / time 1044, then 1045/1046, 1047/1048
  kIdBatFolder = 1049,
  kIdBatStart = 1050,
  kIdBatAddMissing = 1051,
  kIdBatClose = 1052,
  kIdBatDone = 1053,
  kIdBatTotal = 1054,
  kIdBatAbort = 1055,
  kIdBatLog = 1056,
  kIdBatModeSet = 1057,
  kIdBatModeShift = 1058,
  kIdBatShiftSign = 1059,
  kIdBatShiftDays = 1060,
  kIdBatShiftTime = 1061,
  kIdBatTimeZone = 1062,
};

class CBatDlg : public wxDialog, private CFolderJobView {
 public:
  explicit CBatDlg(wxWindow* pParent);
  ~CBatDlg() override;

  // Appends the line and a line break to the log and shows its end.
  static void AppendLog(const std::string& strLine, wxTextCtrl* pLog);

  // What button 1050 does; returns when the run has ended.
  void OnStart(wxCommandEvent& event);
  bool IsRunning() const { return m_bRunning; }

  wxCheckBox* m_pChange[kBatValueCount] = {};
  CMyDatePicker* m_ctlDate[kBatValueCount] = {};
  wxTimePickerCtrl* m_ctlTime[kBatValueCount] = {};
  wxRadioButton* m_pModeSet = nullptr;
  wxRadioButton* m_pModeShift = nullptr;
  wxChoice* m_pShiftSign = nullptr;  // "+ (進める)", "− (戻す)"
  wxTextCtrl* m_pShiftDays = nullptr;
  wxTextCtrl* m_pShiftTime = nullptr;
  wxComboBox* m_pTimeZone = nullptr;  // "なし" or "+09:00"
  wxTextCtrl* m_pFolder = nullptr;
  wxButton* m_pBrowse = nullptr;
  wxCheckBox* m_pSubFolders = nullptr;
  wxCheckBox* m_pAddMissing = nullptr;
  wxButton* m_pStart = nullptr;
  wxButton* m_pAbort = nullptr;
  wxButton* m_pClose = nullptr;
  wxStaticText* m_stcDone = nullptr;
  wxStaticText* m_stcTotal = nullptr;
  wxTextCtrl* m_edtLog = nullptr;

  // The settings the window opened with and, after a run, its counters.
  std::string m_strFolder;
  bool m_bChange[kBatValueCount] = {true, true, true};
  bool m_bSubFolders = false;
  bool m_bAddMissing = true;
  bool m_bShift = false;
  bool m_bShiftBack = false;
  std::string m_strShiftDays;
  std::string m_strShiftTime;
  std::string m_strTimeZone;  // "" for "なし"
  int m_nDone = 0;
  int m_nTotal = 0;
  int m_nProcessed = 0;

 private:
  void CreateControls();
  void SetToolTips();
  void ApplyCheckRule(int nClicked);
  void ReadControls();
  void EnableForRun(bool bRunning);
  // The options of the fields; false after the message that says what is wrong.
  bool MakeOptions(CBatOptions& options) const;

  void OnCheck(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnAbort(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  // CFolderJobView: calls from the run, on this window's thread.
  void OnLogLine(const std::string& strLine) override;
  void OnCounted(size_t nTotal) override;
  void OnProgress(size_t nDone) override;

  bool m_bRunning = false;
};
