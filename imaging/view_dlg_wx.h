// The image view "画像表示": the Exif thumbnail and the main picture side by side; a
// click on the main picture opens the preview.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dialog.h>

#include "imaging/my_image.h"

class CMyExif;

class CViewDlg : public wxDialog {
 public:
  // Ids of the two picture boxes.
  enum { kIdThumbBox = 1073, kIdMainBox = 1074 };

  // Set m_pMainImage (and m_pExif for the thumbnail) before ShowModal.
  explicit CViewDlg(wxWindow* pParent);
  int ShowModal() override;

  CMyImage* m_pMainImage = nullptr;  // the main window's picture, not owned
  const CMyExif* m_pExif = nullptr;  // the model whose thumbnail is shown, not owned
  CMyImage m_imgThumb;               // the Exif thumbnail, turned upright
  wxCursor m_hZoomCursor;

  wxWindow* m_pThumbBox = nullptr;
  wxWindow* m_pMainBox = nullptr;

  // Opens the preview of the main picture (what a click on the main box does).
  void OpenPreview();

  wxBitmap m_bmpThumb, m_bmpMain;  // each box as drawn, at its client size (after a paint)

 private:
  void LoadThumbnail();
  void PaintBox(wxWindow* pBox, const CMyImage* pImage, wxBitmap& cache);
};
