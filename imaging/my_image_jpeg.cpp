// CMyImage from a JPEG file: reduced for a small box first, full size on demand.
#include <algorithm>
#include <cstring>
#include <utility>

#include "imaging/my_image.h"
#include "platform/jpeg_decode.h"

namespace {

bool SwapsSides(unsigned nOrientation) { return nOrientation >= 5 && nOrientation <= 8; }

// Moves decoded pixels into the image and turns them.
bool TakePixels(CMyImage& image, CJpegPixels& px, unsigned nOrientation) {
  if (!image.Create(px.nWidth, px.nHeight, px.nComponents * 8)) return false;
  memcpy(image.GetBits(), px.aBits.data(), image.GetPitch() * image.GetHeight());
  px = CJpegPixels();  // the decode buffer goes before the turn makes its copy
  if (nOrientation > 1) image.ApplyOrientation(nOrientation);
  return true;
}

// The orientation values the transforms know; others count as 1.
unsigned KnownOrientation(unsigned nOrientation) { return nOrientation >= 1 && nOrientation <= 8 ? nOrientation : 1; }

}  // namespace

bool CMyImage::LoadJpeg(const std::string& strPath, unsigned nOrientation, int nBoxW, int nBoxH,
                        const std::function<bool()>& stop) {
  Destroy();
  nOrientation = KnownOrientation(nOrientation);
  int W = 0, H = 0;
  if (!ReadJpegSize(strPath, W, H)) return false;
  if (SwapsSides(nOrientation)) std::swap(W, H);
  const int nDenom = ChooseJpegScale(W, H, nBoxW, nBoxH);
  CJpegPixels px;
  if (!DecodeJpegFile(strPath, nDenom, px, stop) || !TakePixels(*this, px, nOrientation)) {
    Destroy();
    return false;
  }
  KeepJpegSource(strPath, nOrientation, W, H, nDenom);
  return true;
}

bool CMyImage::LoadJpegBytes(const uint8_t* pData, size_t nSize, unsigned nOrientation) {
  Destroy();
  CJpegPixels px;
  if (!DecodeJpegBytes(pData, nSize, px) || !TakePixels(*this, px, KnownOrientation(nOrientation))) {
    Destroy();
    return false;
  }
  return true;
}

bool CMyImage::StandInForJpeg(const std::string& strPath, unsigned nOrientation) {
  nOrientation = KnownOrientation(nOrientation);
  int W = 0, H = 0;
  if (IsNull() || !ReadJpegSize(strPath, W, H)) return false;
  if (SwapsSides(nOrientation)) std::swap(W, H);
  // About how much smaller the thumbnail is; at least 2, so that it counts as reduced.
  KeepJpegSource(strPath, nOrientation, W, H, std::max(2, W / std::max(1, m_nWidth)));
  return true;
}

void CMyImage::KeepJpegSource(const std::string& strPath, unsigned nOrientation, int nFullW, int nFullH,
                              int nReduction) {
  m_nReduction = nReduction;
  m_nFullWidth = nFullW;
  m_nFullHeight = nFullH;
  m_strSourcePath = strPath;
  m_fnFullDecode = [strPath, nOrientation](CMyImage& full) {
    CJpegPixels whole;
    return DecodeJpegFile(strPath, 1, whole) && TakePixels(full, whole, nOrientation);
  };
  // The histogram does not depend on the turn, and needs no row after it is counted.
  m_fnFullCount = [strPath](ChannelCounts& counts) {
    return DecodeJpegRows(strPath, 1, [&counts](const uint8_t* pRow, int nWidth, int nComponents) {
      CountPixels(pRow, static_cast<size_t>(nWidth), nComponents, counts);
    });
  };
}

bool CMyImage::NeedsFullSize(int nBoxW, int nBoxH) const {
  if (!IsReduced() || !m_fnFullDecode) return false;
  CFitRect fit = AspectFit(m_nFullWidth, m_nFullHeight, nBoxW, nBoxH);
  return fit.w > m_nWidth || fit.h > m_nHeight;
}

bool CMyImage::LoadFullSize() {
  if (!IsReduced()) return !IsNull();
  if (!m_fnFullDecode) return false;
  CMyImage full;
  if (!m_fnFullDecode(full)) {
    m_fnFullDecode = nullptr;  // once per photo: no second try
    return false;
  }
  *this = std::move(full);
  return true;
}
