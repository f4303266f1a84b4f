// CAboutDlg: the about box ("バージョン情報"): our picture, the version text, the link
// to the program's page (blue, a pointing hand over it, a click opens it) and the
// update check.
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxStaticText;

enum AboutDlgId { kIdVersionText = 1084, kIdPageLink = 1005, kIdUpdateCheck = 1006 };

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* pParent);

  // The page the link shows and opens.
  const std::string& GetPageUrl() const { return m_strPageUrl; }
  // The update button's work: the check against the update address, under a busy pointer.
  void RunUpdateCheck();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLinkClick(wxMouseEvent& event);

  std::string m_strPageUrl;
  wxBitmap m_bmpPicture;  // 48 × 48, drawn at (28, 20)
  wxStaticText* m_pLink = nullptr;
};
