#include "containers/container_rewrite.h"

#include <cerrno>

#include "containers/heif_rewrite.h"
#include "containers/jxl_rewrite.h"
#include "containers/photo_exif.h"
#include "containers/png_rewrite.h"
#include "containers/webp_rewrite.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"

RewriteRefusal PlanPhotoRewrite(PhotoKind kind, CByteSource& src, const std::vector<uint8_t>* pBlock,
                                CRewritePlan& plan) {
  switch (kind) {
    case PhotoKind::kHeif: return PlanHeifRewrite(src, pBlock, plan);
    case PhotoKind::kPng: return PlanPngRewrite(src, pBlock, plan);
    case PhotoKind::kWebp: return PlanWebpRewrite(src, pBlock, plan);
    case PhotoKind::kJxl: return PlanJxlRewrite(src, pBlock, plan);
    default: return RewriteRefusal::kUnsupported;
  }
}

bool RewriteContainerPhoto(const CMyFile& source, const std::vector<uint8_t>* pBlock, const std::string& strTarget) {
  CFileSource src(source);
  const PhotoKind kind = SniffPhotoKind(src);
  CRewritePlan plan;
  if (kind == PhotoKind::kUnknown || kind == PhotoKind::kTiff || kind == PhotoKind::kJpeg) {
    errno = EINVAL;
    return false;
  }
  const RewriteRefusal r = PlanPhotoRewrite(kind, src, pBlock, plan);
  if (r != RewriteRefusal::kNone) {
    errno = RefusalErrno(r);
    return false;
  }
  if (!pBlock && plan.IsCopyOf(src.Size())) return true;
  CSafeWriter out;
  return out.Begin(strTarget, kSafeWriteSync) && plan.WriteTo(out, source.GetHandle()) && out.Commit();
}
