/*
 * Keeps a ring of dots turning in a dialog while work goes on elsewhere. The constructor builds
 * the window, starts the timer and records the dialog in s_pCurrent, which the destructor clears
 * again. Each timer tick advances m_nFrame and invalidates the small child window, whose paint
 * handler draws the ring from that number. The button touches none of this: it just raises the
 * abort flag.
 */
#include "gui/abort_dlg_wx.h"

#include <cmath>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>

#include "gui/dialog_size_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/abort.h"

namespace {

// Twelve frames of 90 ms make one turn of the ring in about 1.1 seconds.
constexpr int kFrameMs = 90;

}  // namespace

CAbortDlg::CAbortDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, Wx("現在作業中です。"), wxDefaultPosition, wxDefaultSize, wxCAPTION) {
  // The font is set first because ConvertDialogToPixels below measures dialog units by it.
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  const wxSize szClient = ConvertDialogToPixels(wxSize(79, 79));
  const int nAnim = std::min(szClient.x, szClient.y) * 3 / 5;
  m_pAnimation = new wxWindow(this, kIdAbortAnimation, wxDefaultPosition, wxSize(nAnim, nAnim));
  // wxAutoBufferedPaintDC needs this style on the window it paints.
  m_pAnimation->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_pAnimation->Bind(wxEVT_PAINT, &CAbortDlg::OnPaintAnimation, this);
  auto* pButton = new wxButton(this, kIdAbortButton, Wx("中止(&A)"));
  pButton->SetDefault();
  pButton->Bind(wxEVT_BUTTON, &CAbortDlg::OnAbort, this);
  SetEscapeId(kIdAbortButton);  // Escape is the button: it asks for the stop, nothing more

  auto* pTop = new wxBoxSizer(wxVERTICAL);
  pTop->AddStretchSpacer();
  pTop->Add(m_pAnimation, 0, wxALIGN_CENTER_HORIZONTAL);
  pTop->AddStretchSpacer();
  pTop->Add(pButton, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, ConvertDialogToPixels(wxSize(0, 6)).y);
  SizeAndPlaceDialog(*this, pTop, szClient, DialogPlace::kOnParent);

  // The window closes only when its owner destroys it.
  Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) {
    if (e.CanVeto()) e.Veto();
  });
  m_timer.SetOwner(this);
  // SetOwner gave the timer its id, so GetId is read after it.
  Bind(wxEVT_TIMER, &CAbortDlg::OnTimer, this, m_timer.GetId());
  m_timer.Start(kFrameMs);
  s_pCurrent = this;
}

CAbortDlg::~CAbortDlg() {
  m_timer.Stop();
  // A newer dialog may have taken the pointer over; its entry must survive this one's end.
  if (s_pCurrent == this) s_pCurrent = nullptr;
}

CAbortDlg* CAbortDlg::s_pCurrent = nullptr;

CAbortDlg* CAbortDlg::Current() { return s_pCurrent && s_pCurrent->IsShown() ? s_pCurrent : nullptr; }

void CAbortDlg::OnAbort(wxCommandEvent&) { SetAbort(true); }

void CAbortDlg::OnTimer(wxTimerEvent&) {
  m_nFrame = (m_nFrame + 1) % kFrames;
  m_pAnimation->Refresh(false);
}

// A ring of twelve dots whose brightest dot goes round: frame k lights dot k.
void CAbortDlg::OnPaintAnimation(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(m_pAnimation);
  dc.SetBackground(wxBrush(BackColour()));
  dc.Clear();
  const wxSize sz = m_pAnimation->GetClientSize();
  const double cx = sz.x / 2.0, cy = sz.y / 2.0;
  const double r = std::min(sz.x, sz.y) * 0.36;
  const int nDot = std::max(2, std::min(sz.x, sz.y) / 10);
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int i = 0; i < kFrames; ++i) {
    // The lit dot is the green of the list's headings; the dots behind it fade to grey.
    const int nAge = (m_nFrame - i + kFrames) % kFrames;
    auto mix = [nAge](int from, int to) { return from + (to - from) * nAge / (kFrames - 1); };
    dc.SetBrush(wxBrush(wxColour(mix(50, 225), mix(150, 225), mix(100, 225))));
    // Dot 0 sits at the top and, as y grows downwards, the ring runs clockwise: dot 3 is at the
    // right.
    const double a = 2 * M_PI * i / kFrames - M_PI / 2;
    dc.DrawCircle(static_cast<int>(cx + r * std::cos(a)), static_cast<int>(cy + r * std::sin(a)),
                  nAge == 0 ? nDot + 1 : nDot);
  }
}
