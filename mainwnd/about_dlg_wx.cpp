/*
 * Builds the about box in the constructor and then runs its update check by polling. The button
 * hands the request to the worker and starts a timer; each tick asks the worker for an answer, and
 * the first one found stops the timer, restores the button and is shown. The picture is not a
 * control: it is painted straight onto the dialog, and the sizers only leave room for it.
 */
#include "mainwnd/about_dlg_wx.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/browser_open_wx.h"
#include "gui/app_art_wx.h"
#include "gui/dialog_size_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/tool_tip_switch_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "mainwnd/update_check.h"

namespace {
constexpr int kPictureX = 28, kPictureY = 20, kPictureSize = 48;
}  // namespace

CAboutDlg::CAboutDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("バージョン情報")) {
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  m_strPageUrl = MakeProgramPageUrl(GetWebBaseUrl());
  m_bmpPicture = MakeAboutBitmap();

  auto* pVersion = new wxStaticText(this, kIdVersionText, Wx(MakeVersionText(kProductVersionNumber)));
  m_pLink = new wxStaticText(this, kIdPageLink, Wx(m_strPageUrl));
  wxFont fontLink = MakeUiFont(9, kFacePGothic);
  // A fixed pixel height replaces the 9 points asked for above; width 0 leaves the width to the
  // toolkit.
  fontLink.SetPixelSize(wxSize(0, 12));
  fontLink.SetUnderlined(true);
  m_pLink->SetFont(fontLink);
  m_pLink->SetForegroundColour(wxColour(0, 0, 255));
  m_pLink->SetCursor(MakePointingHandCursor());
  m_pLink->SetToolTip(Wx("クリックするとWebサイトを開きます"));
  m_pLink->Bind(wxEVT_LEFT_UP, &CAboutDlg::OnLinkClick, this);

  auto* pUpdate = new wxButton(this, kIdUpdateCheck, Wx("アップデートチェック(&U)"));
  pUpdate->SetToolTip(Wx("アップデートの有無を調べます"));
  pUpdate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunUpdateCheck(); });
  m_pCheckState = new wxStaticText(this, kIdCheckState, wxString());
  auto* pClose = new wxButton(this, wxID_OK, Wx("閉じる(&Q)"));
  pClose->SetDefault();
  SetAffirmativeId(wxID_OK);

  // The texts stand right of the picture; the line and the buttons below both.
  const int nGap = ConvertDialogToPixels(wxSize(7, 0)).x;
  auto* pTexts = new wxBoxSizer(wxVERTICAL);
  pTexts->Add(pVersion, 0, wxBOTTOM, nGap);
  pTexts->Add(m_pLink, 0);
  auto* pUpper = new wxBoxSizer(wxHORIZONTAL);
  // Room for the painted picture: with a gap of 10 pixels the texts start at 28 + 48 + 20 = 96.
  pUpper->AddSpacer(kPictureX + kPictureSize + 2 * nGap);
  pUpper->Add(pTexts, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
  pButtons->Add(pUpdate, 0, wxRIGHT, nGap);
  pButtons->Add(m_pCheckState, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pButtons->AddStretchSpacer();
  pButtons->Add(pClose, 0);
  auto* pTop = new wxBoxSizer(wxVERTICAL);
  pTop->AddSpacer(kPictureY);
  pTop->Add(pUpper, 0, wxEXPAND | wxFIXED_MINSIZE);
  // No control stands for the picture, so the row is told its height here; two short texts alone
  // could make it lower than 48 pixels.
  pTop->SetItemMinSize(pUpper, wxSize(-1, kPictureSize));
  pTop->AddStretchSpacer();
  pTop->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, nGap);
  pTop->Add(pButtons, 0, wxEXPAND | wxALL, nGap);
  SizeAndPlaceDialog(*this, pTop, ConvertDialogToPixels(wxSize(163, 88)), DialogPlace::kOnParent);

  Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
  // Timer events go to the owner, so without this OnCheckTimer would not be called.
  m_checkTimer.SetOwner(this);
  Bind(wxEVT_TIMER, &CAboutDlg::OnCheckTimer, this);
  CloseOnEscape(*this);
  ApplyToolTipSwitch(*this, UiSwitches().m_bToolTips);
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(m_bmpPicture, kPictureX, kPictureY, true);
}

void CAboutDlg::OnLinkClick(wxMouseEvent& event) {
  event.Skip();
  OpenInBrowser(m_strPageUrl);
}

void CAboutDlg::RunUpdateCheck() {
  // The disabled button does not stop other callers of this public method, so a running check is
  // tested for here.
  if (m_worker.IsChecking()) return;
  m_worker.Start(MakeUpdateCheckUrl(GetUpdateBaseUrl(), kProductVersionNumber), kProductVersionNumber, kProductKey);
  FindWindow(kIdUpdateCheck)->Disable();
  m_pCheckState->SetLabel(Wx("確認中…"));
  // The label was empty at the last layout; the button row has to be arranged again to give the
  // text its width.
  Layout();
  m_checkTimer.Start(100);
}

void CAboutDlg::OnCheckTimer(wxTimerEvent&) {
  std::optional<CUpdateAnswer> answer = m_worker.TakeAnswer();
  if (!answer) return;
  // The timer stops before the answer is shown, so no further tick comes in should showing it run
  // an event loop of its own.
  m_checkTimer.Stop();
  m_pCheckState->SetLabel(wxString());
  FindWindow(kIdUpdateCheck)->Enable();
  ShowUpdateAnswer(*answer, m_strPageUrl);
}
