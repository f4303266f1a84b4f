// Rewriting a photo of one of the newer container kinds (HEIF, PNG, WebP, JPEG XL)
// around a new Exif block: the kind's rewriter says what the new file is made of and
// the file is streamed through the safe write. CMyExif's SaveFile and DeleteExif
// (containers/jpeg_rewrite.cpp) come here for every photo that is not a JPEG.
#pragma once

#include <string>
#include <vector>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"
#include "engine/photo_kind.h"

class CMyFile;

// The kind's rewriter; pBlock null removes Exif. kUnsupported for a kind without one
// (JPEG has its own writer, a TIFF is read-only).
RewriteRefusal PlanPhotoRewrite(PhotoKind kind, CByteSource& src, const std::vector<uint8_t>* pBlock,
                                CRewritePlan& plan);

// True when the new file the plan makes reads back as a file of that kind holding
// exactly pBlock (or, for a removal, no Exif). Only its metadata is read, through the
// plan, before anything is written: a rewriter fault on an odd file then refuses the
// write instead of leaving a photo that no longer opens.
bool PlanReadsBack(PhotoKind kind, CByteSource& old, const std::vector<uint8_t>* pBlock, const CRewritePlan& plan);

// Writes the photo `source` (opened, for a rewrite in place locked by the caller) with
// its Exif replaced by pBlock, or removed when pBlock is null, to strTarget. A removal
// from a file that holds no Exif writes nothing. False with errno: EINVAL for a file of
// no such kind (a TIFF, an unknown one), EBADMSG for one whose container is broken
// (or whose rewrite would not read back),
// ENOTSUP for one that cannot take metadata, EFBIG when a size would not fit its
// field, or the write's own error.
bool RewriteContainerPhoto(const CMyFile& source, const std::vector<uint8_t>* pBlock, const std::string& strTarget);
