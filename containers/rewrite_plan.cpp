/*
 * Describes a new file as an ordered list of pieces, each a range of the old file or of the bytes
 * gathered in m_added. Copy, Add and Append build the list; WriteTo, Apply and ReadNew play it
 * back to a file, a vector or a read at some offset. Order is everything: pieces land in the new
 * file in the order they were added.
 */
#include "containers/rewrite_plan.h"
#include "containers/byte_source.h"

#include <algorithm>
#include <cstring>

#include <cerrno>

#include "platform/safe_write.h"

int RefusalErrno(RewriteRefusal r) {
  switch (r) {
    case RewriteRefusal::kNone: return 0;
    case RewriteRefusal::kMalformed: return EBADMSG;
    case RewriteRefusal::kUnsupported: return ENOTSUP;
    case RewriteRefusal::kTooLarge: return EFBIG;
  }
  return EBADMSG;
}

void CRewritePlan::Copy(uint64_t nOffset, uint64_t n) {
  if (n == 0) return;
  m_nSize += n;
  if (!m_pieces.empty()) {
    CPiece& last = m_pieces.back();
    // A range that continues the last one extends it: copying 8 bytes at 0 and then 25 at 8 leaves
    // one piece of 33. IsCopyOf depends on this merging.
    if (!last.bAdded && last.nOffset + last.nLength == nOffset) {
      last.nLength += n;
      return;
    }
  }
  m_pieces.push_back({nOffset, n, false});
}

void CRewritePlan::Add(const uint8_t* p, size_t n) {
  if (n == 0) return;
  m_nSize += n;
  const uint64_t nAt = m_added.size();
  m_added.insert(m_added.end(), p, p + n);
  if (!m_pieces.empty() && m_pieces.back().bAdded && m_pieces.back().nOffset + m_pieces.back().nLength == nAt) {
    m_pieces.back().nLength += n;
    return;
  }
  m_pieces.push_back({nAt, n, true});
}

void CRewritePlan::Append(const CRewritePlan& other) {
  for (const CPiece& piece : other.m_pieces) {
    // Added pieces are offsets into the other plan's buffer, so their bytes are copied over and
    // get new offsets here.
    if (piece.bAdded) Add(other.m_added.data() + piece.nOffset, piece.nLength);
    else Copy(piece.nOffset, piece.nLength);
  }
}

bool CRewritePlan::IsCopyOf(uint64_t nOldSize) const {
  if (nOldSize == 0) return m_pieces.empty();
  // Unchanged content copied in order has merged into a single piece that spans the old file.
  return m_pieces.size() == 1 && !m_pieces[0].bAdded && m_pieces[0].nOffset == 0 && m_pieces[0].nLength == nOldSize;
}

bool CRewritePlan::WriteTo(CSafeWriter& out, int fd) const {
  for (const CPiece& piece : m_pieces) {
    const bool bOk = piece.bAdded ? out.Write(m_added.data() + piece.nOffset, piece.nLength)
                                  : out.CopyFrom(fd, piece.nOffset, piece.nLength);
    if (!bOk) return false;
  }
  return true;
}

std::vector<uint8_t> CRewritePlan::Apply(const std::vector<uint8_t>& old) const {
  std::vector<uint8_t> out;
  out.reserve(m_nSize);
  for (const CPiece& piece : m_pieces) {
    const std::vector<uint8_t>& from = piece.bAdded ? m_added : old;
    // Written as a subtraction so that a large offset plus length cannot wrap. A piece outside its
    // source gives an empty result, not a partial one.
    if (piece.nOffset > from.size() || piece.nLength > from.size() - piece.nOffset) return {};
    out.insert(out.end(), from.begin() + piece.nOffset, from.begin() + piece.nOffset + piece.nLength);
  }
  return out;
}

size_t CRewritePlan::ReadNew(CByteSource& old, uint64_t off, size_t n, uint8_t* out) const {
  size_t nDone = 0;
  uint64_t nAt = 0;  // where the current piece starts in the new file
  for (const CPiece& piece : m_pieces) {
    if (nDone == n) break;
    const uint64_t nPos = off + nDone;
    // Pieces that end before the wanted position are passed over. With pieces of 8 and 112 bytes,
    // a read at 10 skips the first and starts 2 bytes into the second.
    if (nPos < nAt + piece.nLength) {
      const uint64_t nInto = nPos - nAt;
      const size_t nTake = static_cast<size_t>(std::min<uint64_t>(piece.nLength - nInto, n - nDone));
      if (piece.bAdded) {
        std::memcpy(out + nDone, m_added.data() + piece.nOffset + nInto, nTake);
      } else if (old.Read(piece.nOffset + nInto, nTake, out + nDone) != nTake) {
        // A short read of the old file ends the call with the count of bytes that were completed
        // before this piece.
        return nDone;
      }
      nDone += nTake;
    }
    nAt += piece.nLength;
  }
  return nDone;
}
