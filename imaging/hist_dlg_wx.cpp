#include "imaging/hist_dlg_wx.h"

#include <algorithm>
#include <cstring>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "imaging/hist_plot.h"
#include "imaging/my_image_wx.h"

namespace {

struct CChannelRow {
  const char* pszName;
  CHistColour colour;  // of its bars
};
const CChannelRow kChannels[4] = {
    {"マスター", {0, 0, 0}},
    {"赤", {255, 0, 0}},
    {"緑", {0, 255, 0}},
    {"青", {0, 0, 255}},
};

// The scale labels stand below the tick, clear of it, each centred under its mark (the
// left frame line, the tick, the right frame line) and kept inside the plot box.
constexpr int kLabelTop = kHistBaseY + 6;
constexpr int kLabelMargin = 1;

wxFont LabelFont(const wxWindow& wnd) {
  wxFont font = wnd.GetFont();
  font.SetPointSize(8);
  return font;
}

// The plot at the box's client size: white ground, the backdrop at the top-left, the
// labels under it.
wxBitmap MakePlotBitmap(const uint8_t* pBars, CHistColour colour, const wxFont& font, wxSize szBox) {
  std::vector<uint8_t> rgb = DrawHistogramPlot(pBars, colour);
  wxImage img(kHistPlotW, kHistPlotH, false);
  memcpy(img.GetData(), rgb.data(), rgb.size());
  szBox.IncTo(wxSize(kHistPlotW, kHistPlotH));
  wxBitmap bmp(szBox);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.DrawBitmap(wxBitmap(img), 0, 0);
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  const std::pair<int, const char*> labels[] = {{kHistLeftX, "0"}, {kHistTickX, "128"}, {kHistRightX, "255"}};
  for (auto [x, psz] : labels) {
    const wxSize szText = dc.GetTextExtent(Wx(psz));
    const int nLeft = std::clamp(x - szText.x / 2, kLabelMargin, szBox.x - szText.x - kLabelMargin);
    dc.DrawText(Wx(psz), nLeft, kLabelTop);
  }
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

}  // namespace

CHistDlg::CHistDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("ヒストグラム")) {
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  auto* pTop = new wxBoxSizer(wxVERTICAL);
  // The plot box is as big as the backdrop, or as the template's box when that is larger.
  // Its client area holds the backdrop and the labels below it whole.
  const wxFont labelFont = LabelFont(*this);
  int nTextH = 0;
  GetTextExtent(Wx("0128"), nullptr, &nTextH, nullptr, nullptr, &labelFont);
  wxSize szPlot = ConvertDialogToPixels(wxSize(153, 80));
  szPlot.IncTo(wxSize(kHistPlotW, std::max(kHistPlotH, kLabelTop + nTextH + kLabelMargin)));
  m_pPlot = new wxWindow(this, kIdPlot, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
  m_pPlot->SetClientSize(szPlot);
  m_pPlot->SetMinSize(m_pPlot->GetSize());
  m_pPlot->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_pPlot->SetOwnBackgroundColour(*wxWHITE);
  pTop->Add(m_pPlot, 0, wxALL, 7);

  auto* pRow = new wxBoxSizer(wxHORIZONTAL);
  pRow->Add(new wxStaticText(this, wxID_ANY, Wx("チャネル(&C):")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  m_cbChannel = new wxChoice(this, kIdChannel);
  for (const CChannelRow& ch : kChannels) m_cbChannel->Append(Wx(ch.pszName));
  m_cbChannel->SetSelection(0);
  pRow->Add(m_cbChannel, 0, wxALIGN_CENTER_VERTICAL);
  pRow->AddStretchSpacer();
  auto* pClose = new wxButton(this, wxID_OK, Wx("閉じる(&Q)"));
  pClose->SetDefault();
  pRow->Add(pClose, 0, wxALIGN_CENTER_VERTICAL);
  pTop->Add(pRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
  SetSizerAndFit(pTop);
  SetEscapeId(wxID_OK);  // Escape closes like the close button

  m_pPlot->Bind(wxEVT_PAINT, &CHistDlg::OnPaintPlot, this);
  m_cbChannel->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Refresh(); });
}

int CHistDlg::ShowModal() {
  m_cbChannel->SetSelection(0);
  // The bars come from the whole picture, not from the reduced one of the main window
  // (which counts only when the whole one cannot be decoded); the main window keeps
  // its reduced picture, so no full-size copy outlives this window.
  if (m_pMainImage && !m_pMainImage->IsNull()) {
    wxBusyCursor busy;
    m_pMainImage->CalcWholeHistogram(m_abyHist[0], m_abyHist[1], m_abyHist[2], m_abyHist[3]);
  }
  CentreOnParent();
  return wxDialog::ShowModal();
}

void CHistDlg::OnPaintPlot(wxPaintEvent&) {
  wxBufferedPaintDC dc(m_pPlot);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  int nSel = m_cbChannel->GetSelection();
  if (nSel < 0 || nSel > 3) nSel = 0;
  m_bmpPlot = MakePlotBitmap(m_abyHist[nSel], kChannels[nSel].colour, LabelFont(*this), m_pPlot->GetClientSize());
  dc.DrawBitmap(m_bmpPlot, 0, 0);
}
