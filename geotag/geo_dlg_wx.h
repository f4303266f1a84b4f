// CGeoDlg: the GPS log window ("GPSログ"). The user picks a GPX track (a file, or a
// folder whose tracks are merged; a drop works too), the photo folder, whether to look
// into subfolders, the time zone of the camera clock, its error and the longest gap
// between two track points; "プレビュー(&P)" lists each photo with the position it
// would get or the reason it gets none, and a link to the web map of each position
// (a double click or Enter opens it). Only then is "開始(&R)" offered: it writes the
// positions (geotag/geo_run.h) with the busy window up, whose 中止 ends the run before
// its next photo. Changing any input takes the preview back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "geotag/geo_preview.h"

class CAbortDlg;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

enum GeoDlgId {
  kIdGeoTrack = 1101,
  kIdGeoTrackBrowse,
  kIdGeoFolder,
  kIdGeoFolderBrowse,
  kIdGeoSubFolders,
  kIdGeoOverwrite,
  kIdGeoZone,
  kIdGeoClock,
  kIdGeoMaxGap,
  kIdGeoPreview,
  kIdGeoStart,
  kIdGeoList,
  kIdGeoLog,
  kIdGeoCount,
  kIdGeoClose,
};

class CGeoDlg : public wxDialog, private CFolderJobView {
 public:
  explicit CGeoDlg(wxWindow* pParent);
  ~CGeoDlg() override;

  // What the two buttons do; each returns when its work has ended.
  void OnPreview(wxCommandEvent& event);
  void OnStart(wxCommandEvent& event);
  bool IsRunning() const { return m_bRunning; }
  bool HasPreview() const { return m_bPreviewed; }

  wxTextCtrl* m_pTrack = nullptr;
  wxTextCtrl* m_pFolder = nullptr;
  wxCheckBox* m_pSubFolders = nullptr;
  wxCheckBox* m_pOverwrite = nullptr;
  wxTextCtrl* m_pZone = nullptr;
  wxTextCtrl* m_pClock = nullptr;
  wxTextCtrl* m_pMaxGap = nullptr;
  wxButton* m_pPreview = nullptr;
  wxButton* m_pStart = nullptr;
  wxListCtrl* m_pList = nullptr;
  wxTextCtrl* m_edtLog = nullptr;
  wxStaticText* m_stcCount = nullptr;
  wxButton* m_pClose = nullptr;

  std::vector<CGeoPreviewRow> m_rows;  // the preview on show
  int m_nPlaced = 0;                   // after a run: photos written

 private:
  void CreateControls();
  // The inputs as a run's options and the track read; false after a message box.
  bool ReadInputs(CGeoOptions& options, CGpxTrack& track);
  void ForgetPreview();
  void EnableForRun(bool bRunning);
  void OnBrowseTrack(wxCommandEvent& event);
  void OnBrowseFolder(wxCommandEvent& event);
  void OnActivated(wxListEvent& event);
  void OnClose(wxCloseEvent& event);

  // CFolderJobView: calls from the run, on this window's thread.
  void OnLogLine(const std::string& strLine) override;
  void OnProgress(size_t nDone) override;

  CAbortDlg* m_pBusy = nullptr;
  bool m_bRunning = false;
  bool m_bPreviewed = false;
  bool m_bFilling = false;  // the window sets its own controls: not a change of input
};
