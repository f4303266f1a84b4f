/*
 * Reads numbers and byte ranges from a photo held in a file or in memory. The number readers fetch
 * their bytes through the virtual Get and assemble them, so a source supplies just Get, Read and
 * Size. In the file source Get refills a cached window, while Read draws on that window but leaves
 * it in place, so a bulk payload read does not push out cached headers.
 */
#include "containers/byte_source.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_reader.h"
#include "platform/file_io.h"

bool CByteSource::BE16(uint64_t off, uint16_t& v) {
  uint8_t b[2];
  if (!Get(off, 2, b)) return false;
  v = LoadBE16(b);
  return true;
}

bool CByteSource::BE32(uint64_t off, uint32_t& v) {
  uint8_t b[4];
  if (!Get(off, 4, b)) return false;
  v = LoadBE32(b);
  return true;
}

bool CByteSource::BE64(uint64_t off, uint64_t& v) {
  uint8_t b[8];
  if (!Get(off, 8, b)) return false;
  v = (uint64_t(LoadBE32(b)) << 32) | LoadBE32(b + 4);
  return true;
}

bool CByteSource::LE32(uint64_t off, uint32_t& v) {
  uint8_t b[4];
  if (!Get(off, 4, b)) return false;
  v = LoadLE32(b);
  return true;
}

bool CByteSource::BEn(uint64_t off, unsigned nBytes, uint64_t& v) {
  if (nBytes > 8) return false;
  uint8_t b[8];
  if (!Get(off, nBytes, b)) return false;
  v = 0;
  for (unsigned i = 0; i < nBytes; ++i) v = (v << 8) | b[i];
  return true;
}

bool CByteSource::ReadExact(uint64_t off, size_t n, std::vector<uint8_t>& out) {
  if (!Has(off, n)) return false;
  out.resize(n);
  return Read(off, n, out.data()) == n;
}

CFileSource::CFileSource(const CMyFile& file) : m_file(file), m_nSize(file.GetLength()) {}

bool CFileSource::Get(uint64_t off, size_t n, uint8_t* out) {
  // Subtracting from the size keeps off + n from wrapping: with a size of 100, off 98 and n 4 fail
  // because 4 > 2.
  if (off > m_nSize || n > m_nSize - off) return false;
  if (off < m_nWinStart || off + n > m_nWinStart + m_window.size()) {
    // A request above 4096 bytes grows the window to fit, and near the end of the file the window
    // shrinks to what was read.
    size_t nWant = std::max<size_t>(n, kWindow);
    m_window.resize(nWant);
    size_t got = m_file.ReadAt(off, m_window.data(), nWant);
    m_window.resize(got);
    m_nWinStart = off;
    if (got < n) return false;
  }
  if (n) std::memcpy(out, m_window.data() + (off - m_nWinStart), n);
  return true;
}

size_t CFileSource::Read(uint64_t off, size_t n, uint8_t* out) {
  if (n == 0) return 0;
  size_t nCopied = 0;
  // With bytes 0 to 4095 cached, 200 bytes at 4000 take 96 from the window and 104 from the file.
  if (off >= m_nWinStart && off < m_nWinStart + m_window.size()) {
    nCopied = std::min<uint64_t>(n, m_nWinStart + m_window.size() - off);
    std::memcpy(out, m_window.data() + (off - m_nWinStart), nCopied);
  }
  if (nCopied == n) return n;
  return nCopied + m_file.ReadAt(off + nCopied, out + nCopied, n - nCopied);
}

bool CMemorySource::Get(uint64_t off, size_t n, uint8_t* out) {
  if (off > m_n || n > m_n - off) return false;
  if (n) std::memcpy(out, m_p + off, n);
  return true;
}

size_t CMemorySource::Read(uint64_t off, size_t n, uint8_t* out) {
  if (off >= m_n || n == 0) return 0;
  size_t got = std::min<uint64_t>(n, m_n - off);
  std::memcpy(out, m_p + off, got);
  return got;
}
