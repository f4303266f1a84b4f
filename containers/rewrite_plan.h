// A rewrite of a photo file as a list of pieces: runs of the old file's bytes, kept
// as they are, and new bytes between them. The container rewriters only read the
// old file's structure and say what the new file is made of; the bytes themselves
// are streamed from the old file into the safe write, so a rewrite holds only the
// new metadata in memory, however large the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CByteSource;
class CSafeWriter;

// Why a container rewriter refused: nothing is written then.
enum class RewriteRefusal {
  kNone,
  kMalformed,    // the container's structure is broken or not what it claims to be
  kUnsupported,  // a well-formed file of a kind that cannot carry or take the change
  kTooLarge,     // a size or offset would no longer fit its field
};

// The errno the refusal reports through the safe-write callers: EBADMSG, ENOTSUP, EFBIG.
int RefusalErrno(RewriteRefusal r);

class CRewritePlan {
 public:
  // Appends n bytes of the old file from nOffset (joined to the run before it when
  // they follow on).
  void Copy(uint64_t nOffset, uint64_t n);
  // Appends new bytes.
  void Add(const uint8_t* p, size_t n);
  void Add(const std::vector<uint8_t>& bytes) { Add(bytes.data(), bytes.size()); }
  // Appends every piece of another plan over the same old file.
  void Append(const CRewritePlan& other);

  // Length of the new file.
  uint64_t Size() const { return m_nSize; }
  bool Empty() const { return m_pieces.empty(); }
  // True when the new file is the old one of nOldSize bytes unchanged.
  bool IsCopyOf(uint64_t nOldSize) const;

  // Streams the new file: old bytes from fd, new ones from memory.
  bool WriteTo(CSafeWriter& out, int fd) const;
  // The new file built from the old one in memory (the tests' view); empty when a run
  // lies outside old.
  std::vector<uint8_t> Apply(const std::vector<uint8_t>& old) const;
  // Reads up to n bytes of the new file at off into out, taking old bytes from old;
  // the number read, short at the end (or where old lacks a run).
  size_t ReadNew(CByteSource& old, uint64_t off, size_t n, uint8_t* out) const;

 private:
  struct CPiece {
    uint64_t nOffset = 0;  // in the old file, or in m_added for new bytes
    uint64_t nLength = 0;
    bool bAdded = false;
  };
  std::vector<CPiece> m_pieces;
  std::vector<uint8_t> m_added;
  uint64_t m_nSize = 0;
};
