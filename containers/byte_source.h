// The bytes of a photo as the container readers see them: a file read on demand
// through a small window, or bytes already in memory. Every read states its offset
// and length and succeeds only when all the bytes lie in the source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMyFile;

class CByteSource {
 public:
  virtual ~CByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies n bytes at off into out; false when they are not all in the source.
  virtual bool Get(uint64_t off, size_t n, uint8_t* out) = 0;
  // Reads up to n bytes at off into out (for a payload: what the window does not hold
  // is read straight into out); the number read, short at the end.
  virtual size_t Read(uint64_t off, size_t n, uint8_t* out) = 0;

  // True when the len bytes at off lie inside the source.
  bool Has(uint64_t off, uint64_t len) const { return off <= Size() && len <= Size() - off; }
  // Big-endian and little-endian numbers; false when the bytes are not there.
  bool BE16(uint64_t off, uint16_t& v);
  bool BE32(uint64_t off, uint32_t& v);
  bool BE64(uint64_t off, uint64_t& v);
  bool LE32(uint64_t off, uint32_t& v);
  // An unsigned big-endian number of nBytes (0, 1, 2, 4 or 8; 0 reads as 0).
  bool BEn(uint64_t off, unsigned nBytes, uint64_t& v);
  // Exactly n bytes at off into out (resized); false when they are not all there.
  bool ReadExact(uint64_t off, size_t n, std::vector<uint8_t>& out);
};

// A file's bytes, fetched through a 4 KiB window so that walking headers costs a read
// or two, never the picture data.
class CFileSource final : public CByteSource {
 public:
  explicit CFileSource(const CMyFile& file);
  uint64_t Size() const override { return m_nSize; }
  bool Get(uint64_t off, size_t n, uint8_t* out) override;
  size_t Read(uint64_t off, size_t n, uint8_t* out) override;

 private:
  static constexpr size_t kWindow = 4096;
  const CMyFile& m_file;
  uint64_t m_nSize;
  uint64_t m_nWinStart = 0;
  std::vector<uint8_t> m_window;
};

class CMemorySource final : public CByteSource {
 public:
  CMemorySource(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  uint64_t Size() const override { return m_n; }
  bool Get(uint64_t off, size_t n, uint8_t* out) override;
  size_t Read(uint64_t off, size_t n, uint8_t* out) override;

 private:
  const uint8_t* m_p;
  size_t m_n;
};
