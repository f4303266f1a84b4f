// CAboutDlg: the about box ("バージョン情報"): our picture, the version text, the link
// to the program's page (blue, a pointing hand over it, a click opens it) and the
// update check.
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "mainwnd/update_check_worker.h"

class wxStaticText;

enum AboutDlgId { kIdVersionText = 1084, kIdPageLink = 1005, kIdUpdateCheck = 1006, kIdCheckState = 1007 };

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* pParent);

  // The page the link shows and opens.
  // The update button's work: starts the check against the update address on a worker
  // and returns; the box says it is checking, and shows the answer when it comes. Closing
  // the box meanwhile drops the check.
  void RunUpdateCheck();
  bool IsChecking() const { return m_worker.IsChecking(); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLinkClick(wxMouseEvent& event);
  void OnCheckTimer(wxTimerEvent& event);

  std::string m_strPageUrl;
  wxBitmap m_bmpPicture;  // 48 × 48, drawn at (28, 20)
  wxStaticText* m_pLink = nullptr;
  wxStaticText* m_pCheckState = nullptr;  // "確認中…" while the check runs
  CUpdateCheckWorker m_worker;
  wxTimer m_checkTimer;
};
