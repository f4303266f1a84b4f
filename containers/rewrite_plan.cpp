#include "containers/rewrite_plan.h"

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
    if (piece.bAdded) Add(other.m_added.data() + piece.nOffset, piece.nLength);
    else Copy(piece.nOffset, piece.nLength);
  }
}

bool CRewritePlan::IsCopyOf(uint64_t nOldSize) const {
  if (nOldSize == 0) return m_pieces.empty();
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
    if (piece.nOffset > from.size() || piece.nLength > from.size() - piece.nOffset) return {};
    out.insert(out.end(), from.begin() + piece.nOffset, from.begin() + piece.nOffset + piece.nLength);
  }
  return out;
}
