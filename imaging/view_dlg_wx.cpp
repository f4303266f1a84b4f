/*
 * Builds two equal boxes and paints each from a bitmap cached at the box's size. ShowModal
 * prepares the pixels before the dialog appears: it decodes the thumbnail from the Exif data and
 * brings the main picture to full size if the box needs more than the reduced one holds. The main
 * picture is shared with the caller and with the preview, so a change to its pixels is seen by all
 * of them.
 */
#include "imaging/view_dlg_wx.h"

#include <vector>

#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "engine/exif.h"
#include "gui/app_art_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "imaging/my_image_wx.h"
#include "imaging/preview_dlg_wx.h"

CViewDlg::CViewDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("画像表示")) {
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  // Dialog units depend on the dialog's font, so SetFont has to come first.
  const wxSize szBox = ConvertDialogToPixels(wxSize(135, 154));
  auto* pRow = new wxBoxSizer(wxHORIZONTAL);
  auto AddColumn = [&](const char* pszLabel, int nId) {
    auto* pCol = new wxBoxSizer(wxVERTICAL);
    pCol->Add(new wxStaticText(this, wxID_ANY, Wx(pszLabel)), 0, wxBOTTOM, 3);
    auto* pBox = new wxWindow(this, nId, wxDefaultPosition, szBox, wxBORDER_SIMPLE);
    pBox->SetBackgroundStyle(wxBG_STYLE_PAINT);  // painted whole, never erased first
    pCol->Add(pBox, 0);
    pRow->Add(pCol, 0, wxALL, 8);
    return pBox;
  };
  m_pThumbBox = AddColumn("サムネイル画像", kIdThumbBox);
  m_pMainBox = AddColumn("メイン画像", kIdMainBox);
  SetSizerAndFit(pRow);

  m_hZoomCursor = MakeZoomCursor();
  m_pMainBox->SetCursor(m_hZoomCursor);
  m_pThumbBox->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintBox(m_pThumbBox, &m_imgThumb, m_bmpThumb); });
  // m_pMainImage is read at each paint through this, since the caller sets it after the
  // constructor has run.
  m_pMainBox->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintBox(m_pMainBox, m_pMainImage, m_bmpMain); });
  m_pMainBox->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { OpenPreview(); });
  CloseOnEscape(*this);
}

int CViewDlg::ShowModal() {
  LoadThumbnail();
  // The main picture is held reduced for the main window's box; this box may want more.
  if (m_pMainImage) {
    wxSize sz = m_pMainBox->GetClientSize();
    if (m_pMainImage->NeedsFullSize(sz.x, sz.y)) EnsureFullSize(*m_pMainImage);
  }
  CentreOnParent();
  return wxDialog::ShowModal();
}

void CViewDlg::LoadThumbnail() {
  // Cleared first, so that an early return leaves an empty image and not an earlier thumbnail.
  m_imgThumb.Destroy();
  std::vector<uint8_t> bytes;
  if (!m_pExif || m_pExif->GetThumbnail(bytes) == 0) return;  // TIFF or no thumbnail: black
  if (!LoadMyImageBytes(m_imgThumb, bytes.data(), bytes.size())) return;
  // Orientation 1 is already upright; a larger value, such as 6, needs the pixels turned.
  if (m_pExif->GetOrientation() > 1) m_imgThumb.ApplyOrientation(static_cast<unsigned>(m_pExif->GetOrientation()));
}

// The cache is compared by size alone, so whoever changes the pixels must reset it, as OpenPreview
// does. A null image is drawn as an empty CMyImage.
void CViewDlg::PaintBox(wxWindow* pBox, const CMyImage* pImage, wxBitmap& cache) {
  wxPaintDC dc(pBox);
  wxSize sz = pBox->GetClientSize();
  if (!cache.IsOk() || cache.GetWidth() != sz.x || cache.GetHeight() != sz.y)
    cache = MakeFitBitmap(pImage ? *pImage : CMyImage(), sz.x, sz.y);
  dc.DrawBitmap(cache, 0, 0);
}

void CViewDlg::OpenPreview() {
  if (!m_pMainImage) return;
  CPreviewDlg dlg(this);
  dlg.m_pImage = m_pMainImage;
  dlg.ShowModal();
  m_bmpMain = wxBitmap();  // the preview may have replaced the picture by its full size
  m_pMainBox->Refresh();
}
