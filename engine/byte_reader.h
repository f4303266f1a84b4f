// Bounds-checked reads from the Exif block. Every read of block bytes goes through
// here: a read succeeds only when all its bytes lie in [0, size).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline uint32_t Swap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Little-endian host assumed (x86-64, arm64): numbers in memory are LE.
inline uint16_t LoadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t LoadLE32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t LoadBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t LoadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
inline void StoreLE16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void StoreLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void AppendLE16(std::vector<uint8_t>& b, uint16_t v) {
  b.resize(b.size() + 2);
  StoreLE16(&b[b.size() - 2], v);
}
inline void AppendLE32(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 4);
  StoreLE32(&b[b.size() - 4], v);
}

class CBlockReader {
 public:
  CBlockReader(const uint8_t* p, uint32_t n, bool bBigEndian) : m_p(p), m_n(p ? n : 0), m_bBig(bBigEndian) {}

  uint32_t Size() const { return m_n; }
  bool IsBigEndian() const { return m_bBig; }

  // True when the len bytes at off lie inside the block.
  bool Has(uint64_t off, uint64_t len) const { return off <= m_n && len <= m_n - off; }
  // Pointer to len bytes at off, or nullptr when they do not all lie inside the block.
  const uint8_t* Bytes(uint64_t off, uint64_t len) const { return Has(off, len) ? m_p + off : nullptr; }

  bool U16(uint64_t off, uint16_t& v) const {
    if (!Has(off, 2)) return false;
    v = m_bBig ? LoadBE16(m_p + off) : LoadLE16(m_p + off);
    return true;
  }
  bool U32(uint64_t off, uint32_t& v) const {
    if (!Has(off, 4)) return false;
    v = m_bBig ? LoadBE32(m_p + off) : LoadLE32(m_p + off);
    return true;
  }
  bool S32(uint64_t off, int32_t& v) const {
    uint32_t u;
    if (!U32(off, u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }

  // Numbers held in an entry's raw 4-byte value field (bytes in block order).
  uint32_t FieldU32(uint32_t dwRaw) const { return m_bBig ? Swap32(dwRaw) : dwRaw; }
  // The i-th (0 or 1) SHORT of the value field.
  uint16_t FieldU16(uint32_t dwRaw, int i) const {
    uint8_t b[4];
    std::memcpy(b, &dwRaw, 4);
    return m_bBig ? LoadBE16(b + 2 * i) : LoadLE16(b + 2 * i);
  }

 private:
  const uint8_t* m_p;
  uint32_t m_n;
  bool m_bBig;
};
