#include "imaging/my_image_wx.h"

#include <cstring>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "gui/wx_text_wx.h"

namespace {

bool FromWxImage(CMyImage& image, const wxImage& src) {
  if (!src.IsOk() || src.GetWidth() <= 0 || src.GetHeight() <= 0) return false;
  if (!image.Create(src.GetWidth(), src.GetHeight(), 24)) return false;
  memcpy(image.GetBits(), src.GetData(), image.GetPitch() * image.GetHeight());
  return true;
}

}  // namespace

void InitImageHandlers() {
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
