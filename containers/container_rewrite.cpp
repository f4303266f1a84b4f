/*
 * Replaces or removes the Exif block of a container photo by planning the new file, checking the
 * plan and only then writing it. The kind found in the source picks the rewriter that fills the
 * plan. CPlanSource presents that plan as a byte source, so the ordinary Exif reader can be run on
 * a file that does not exist yet. The old source must stay readable until the write ends, because
 * the plan draws on it.
 */
#include "containers/container_rewrite.h"


#include <algorithm>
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

namespace {

// The new file as the container readers see it, read through the plan.
class CPlanSource final : public CByteSource {
 public:
  CPlanSource(const CRewritePlan& plan, CByteSource& old) : m_plan(plan), m_old(old) {}
  uint64_t Size() const override { return m_plan.Size(); }
  // Has comes first because Read shortens a request that crosses the end, while Get is all or
  // nothing.
  bool Get(uint64_t off, size_t n, uint8_t* out) override { return Has(off, n) && Read(off, n, out) == n; }
  size_t Read(uint64_t off, size_t n, uint8_t* out) override {
    if (off >= Size()) return 0;
    return m_plan.ReadNew(m_old, off, static_cast<size_t>(std::min<uint64_t>(n, Size() - off)), out);
  }

 private:
  const CRewritePlan& m_plan;
  CByteSource& m_old;
};

}  // namespace

bool PlanReadsBack(PhotoKind kind, CByteSource& old, const std::vector<uint8_t>* pBlock, const CRewritePlan& plan) {
  CPlanSource back(plan, old);
  PhotoKind found = PhotoKind::kUnknown;
  std::vector<uint8_t> block;
  const ExifLoad r = ReadPhotoExif(back, found, block);
  if (found != kind) return false;
  // A new block must match byte for byte; for a removal, every result but kLoaded passes.
  return pBlock ? r == ExifLoad::kLoaded && block == *pBlock : r != ExifLoad::kLoaded;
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
  // Success is reported here without touching strTarget. With a block to store, even an identical
  // plan goes on to the write.
  if (!pBlock && plan.IsCopyOf(src.Size())) return true;
  if (!PlanReadsBack(kind, src, pBlock, plan)) {
    errno = EBADMSG;
    return false;
  }
  CSafeWriter out;
  // The chain stops at the first failure, so Commit is reached only after the whole plan has been
  // written.
  return out.Begin(strTarget, kSafeWriteSync) && plan.WriteTo(out, source.GetHandle()) && out.Commit();
}
