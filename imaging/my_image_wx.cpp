/*
 * Carries pictures between CMyImage and wxImage. Loading lets the wx handlers decode a file or
 * memory block into a wxImage and copies its pixels into a 24-bit CMyImage; drawing goes the other
 * way through the nearest-pixel scalers. The loaders empty the target first, so a failed decode
 * leaves no earlier picture behind, and they register the handlers themselves, so callers need no
 * set-up call.
 */
#include "imaging/my_image_wx.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/mstream.h>

#include "gui/wx_text_wx.h"

namespace {

bool FromWxImage(CMyImage& image, const wxImage& src) {
  if (!src.IsOk() || src.GetWidth() <= 0 || src.GetHeight() <= 0) return false;
  if (!image.Create(src.GetWidth(), src.GetHeight(), 24)) return false;
  // wxImage keeps packed red, green, blue rows from the top without padding, the layout of a
  // 24-bit CMyImage, so one copy moves the whole picture.
  memcpy(image.GetBits(), src.GetData(), image.GetPitch() * image.GetHeight());
  return true;
}

}  // namespace

void InitImageHandlers() {
  // AddHandler takes ownership of the new handler; the lookup keeps repeated calls from
  // registering a second one.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF)) wxImage::AddHandler(new wxTIFFHandler);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

bool LoadMyImageFile(CMyImage& image, const std::string& strPath) {
  image.Destroy();
  InitImageHandlers();
  wxLogNull noLog;  // a file the decoders reject is no error of ours to show
  wxImage src;
  if (!src.LoadFile(Wx(strPath), wxBITMAP_TYPE_ANY)) return false;
  return FromWxImage(image, src);
}

bool LoadMyImageBytes(CMyImage& image, const uint8_t* pData, size_t nSize) {
  image.Destroy();
  if (!pData || nSize == 0) return false;
  InitImageHandlers();
  wxLogNull noLog;
  wxMemoryInputStream in(pData, nSize);
  wxImage src;
  if (!src.LoadFile(in, wxBITMAP_TYPE_ANY)) return false;
  return FromWxImage(image, src);
}

wxImage MakeScaledWxImage(const CMyImage& image, int nWidth, int nHeight) {
  std::vector<uint8_t> rgb;
  if (!ScaleNearest(image, nWidth, nHeight, rgb)) return wxImage();
  wxImage out(nWidth, nHeight, false);
  memcpy(out.GetData(), rgb.data(), rgb.size());
  return out;
}

wxImage MakeRegionWxImage(const CMyImage& image, int x, int y, int nWidth, int nHeight) {
  std::vector<uint8_t> rgb;
  if (!ScaleNearestRegion(image, x, y, nWidth, nHeight, nWidth, nHeight, rgb)) return wxImage();
  wxImage out(nWidth, nHeight, false);
  memcpy(out.GetData(), rgb.data(), rgb.size());
  return out;
}

wxBitmap MakeFitBitmap(const CMyImage& image, int nBoxW, int nBoxH) {
  // At least 1 × 1, because wx makes no valid bitmap of zero size to draw into.
  wxBitmap bmp(std::max(nBoxW, 1), std::max(nBoxH, 1), 24);
  {
    // The inner block destroys the DC, which releases the bitmap before it is returned.
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    // A 400 × 300 image in a 200 × 200 box is drawn 200 × 150 at (0, 25), leaving black bands
    // above and below.
    CFitRect fit = AspectFit(image.GetWidth(), image.GetHeight(), nBoxW, nBoxH);
    wxImage img = MakeScaledWxImage(image, fit.w, fit.h);
    if (img.IsOk()) dc.DrawBitmap(wxBitmap(img), fit.x, fit.y);
  }
  return bmp;
}

bool EnsureFullSize(CMyImage& image) {
  if (!image.IsReduced()) return !image.IsNull();
  wxBusyCursor busy;
  return image.LoadFullSize();
}
