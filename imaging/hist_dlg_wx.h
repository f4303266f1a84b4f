// The histogram dialog "ヒストグラム": the bars of one channel (master, red, green,
// blue) of the main picture, computed once from the full-size picture when it opens.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "imaging/my_image.h"

class wxChoice;

class CHistDlg : public wxDialog {
 public:
  enum { kIdChannel = 1089, kIdPlot = 1090 };

  // Set m_pMainImage before ShowModal.
  explicit CHistDlg(wxWindow* pParent);
  int ShowModal() override;

  CMyImage* m_pMainImage = nullptr;  // the main window's picture, not owned
  wxChoice* m_cbChannel = nullptr;   // "マスター", "赤", "緑", "青"
  uint8_t m_abyHist[4][256] = {};    // bar heights in percent: master, red, green, blue
  wxWindow* m_pPlot = nullptr;
  wxBitmap m_bmpPlot;  // the plot as last painted, at the box's client size

 private:
  void OnPaintPlot(wxPaintEvent& event);
};
