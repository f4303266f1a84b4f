/*
 * Walks the chunks of a PNG, notes where Exif may lie, and reads the block from an eXIf chunk or
 * from the hex text of a raw profile. ParsePngLayout comes first, as ReadPngExif works from its
 * indices. A raw profile goes through ReadChunkText, which unpacks it, then DecodeRawProfile,
 * which turns hex into bytes; both forms end in StripExifHeader. The CRC helpers stand apart from
 * reading, and like Inflate they depend on zlib being loadable at run time.
 */
#include "containers/png_layout.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "containers/iso_box.h"
#include "engine/exif_format.h"
#include "platform/lazy_library.h"

namespace {

constexpr char kRawProfileKeyword[] = "Raw profile type exif";
// A text chunk longer than this holds no Exif block the program would read (the hex
// form of a 64 MiB block with its line breaks).
constexpr uint64_t kMaxRawProfileText = 2ull * kMaxTiffBlock + kMaxTiffBlock / 32 + 256;

bool IsTextChunk(uint32_t t) { return t == FourCc("tEXt") || t == FourCc("zTXt") || t == FourCc("iTXt"); }

bool HasRawProfileKeyword(CByteSource& src, const CPngChunk& c) {
  // The size includes the terminating 0, 22 bytes in all, so a longer keyword that merely starts
  // with this text does not match. ReadChunkText relies on the same size to step over the keyword.
  uint8_t kw[sizeof(kRawProfileKeyword)];
  return c.nLength >= sizeof(kw) && src.Get(c.DataOffset(), sizeof(kw), kw) &&
         std::memcmp(kw, kRawProfileKeyword, sizeof(kw)) == 0;
}

// zlib data inflated, at most nMax bytes; false when it is broken or longer.
bool Inflate(const uint8_t* p, size_t n, uint64_t nMax, std::string& out) {
  static const auto pInit = LAZY_FUNCTION(kZlibLibrary, inflateInit_);
  static const auto pInflate = LAZY_FUNCTION(kZlibLibrary, inflate);
  static const auto pEnd = LAZY_FUNCTION(kZlibLibrary, inflateEnd);
  if (!pInit || !pInflate || !pEnd) return false;
  z_stream z{};
  if (pInit(&z, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(p);
  // The cast loses nothing: the only caller passes at most kMaxRawProfileText bytes.
  z.avail_in = static_cast<uInt>(n);
  char buf[16384];
  int r = Z_OK;
  while (r == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof(buf);
    r = pInflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) break;
    const size_t got = sizeof(buf) - z.avail_out;
    // Tested before appending, so the text stays within nMax. The error code makes the final
    // comparison fail, while the break still lets inflateEnd release the state.
    if (out.size() + got > nMax) {
      r = Z_MEM_ERROR;
      break;
    }
    out.append(buf, got);
    if (r == Z_OK && got == 0 && z.avail_in == 0) break;  // the data ends before the stream does
  }
  pEnd(&z);
  // Only a stream that reached its own end counts; one cut short leaves another code in r.
  return r == Z_STREAM_END;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// "\n" name "\n" spaces length "\n" hex...: the bytes, or false when the text does not
// hold as many hex digits as its length says.
bool DecodeRawProfile(const std::string& text, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  while (i < text.size() && text[i] != '\n') ++i;  // the profile's name
  while (i < text.size() && IsSpace(text[i])) ++i;
  uint64_t nLen = 0;
  size_t nDigits = 0;
  // At most 12 digits are taken, so nLen cannot overflow.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && nDigits < 12; ++i, ++nDigits)
    nLen = nLen * 10 + static_cast<uint64_t>(text[i] - '0');
  // The 6 extra bytes leave room for "Exif\0\0". Each byte needs two hex digits, so a length of 20
  // in a text of 39 characters fails (39 / 2 = 19), and a false length is refused before memory is
  // reserved for it.
  if (nDigits == 0 || nLen == 0 || nLen > kMaxTiffBlock + 6 || nLen > text.size() / 2) return false;
  out.clear();
  out.reserve(static_cast<size_t>(nLen));
  int nHigh = -1;
  // nHigh holds the first digit of a pair, or -1 between pairs, so a line break may even split a
  // pair. "4" then "5" gives 4 * 16 + 5 = 69, the letter E. Text after the last wanted byte is not
  // looked at.
  for (; i < text.size() && out.size() < nLen; ++i) {
    if (IsSpace(text[i])) continue;
    const int v = HexValue(text[i]);
    if (v < 0) return false;
    if (nHigh < 0) {
      nHigh = v;
    } else {
      out.push_back(static_cast<uint8_t>(nHigh * 16 + v));
      nHigh = -1;
    }
  }
  return out.size() == nLen;
}

// The text of a tEXt, zTXt or iTXt chunk (inflated where it is compressed).
bool ReadChunkText(CByteSource& src, const CPngChunk& c, std::string& text) {
  if (c.nLength > kMaxRawProfileText) return false;
  std::vector<uint8_t> data;
  if (!src.ReadExact(c.DataOffset(), c.nLength, data)) return false;
  size_t i = sizeof(kRawProfileKeyword);  // past the keyword's 0
  bool bCompressed = false;
  if (c.nType == FourCc("zTXt")) {
    if (i >= data.size() || data[i] != 0) return false;  // compression method 0 (zlib) only
    ++i;
    bCompressed = true;
  } else if (c.nType == FourCc("iTXt")) {
    // Compression flag, then method. The method matters only when the flag is set, so an
    // uncompressed chunk passes with any method.
    if (i + 2 > data.size() || (data[i] != 0 && data[i + 1] != 0)) return false;
    bCompressed = data[i] != 0;
    i += 2;
    for (int nSkip = 0; nSkip < 2; ++nSkip) {  // language tag, translated keyword
      while (i < data.size() && data[i] != 0) ++i;
      if (i >= data.size()) return false;
      ++i;
    }
  }
  if (i > data.size()) return false;
  if (!bCompressed) {
    text.assign(data.begin() + static_cast<ptrdiff_t>(i), data.end());
    return true;
  }
  return Inflate(data.data() + i, data.size() - i, kMaxRawProfileText, text);
}

void StripExifHeader(std::vector<uint8_t>& block) {
  if (block.size() >= 6 && std::memcmp(block.data(), "Exif\0\0", 6) == 0) block.erase(block.begin(), block.begin() + 6);
}

}  // namespace

bool ParsePngLayout(CByteSource& src, CPngLayout& layout) {
  layout = CPngLayout{};
  uint8_t sig[8];
  if (!src.Get(0, 8, sig) || std::memcmp(sig, kPngSignature, 8) != 0) return false;
  uint64_t off = 8;
  while (off < src.Size()) {
    CPngChunk c;
    c.nOffset = off;
    // A chunk takes 12 bytes besides its data: length, type and CRC. The sum is made in 64 bits.
    // An IHDR of 13 bytes at offset 8 ends at 8 + 12 + 13 = 33, where the next chunk starts.
    if (!src.BE32(off, c.nLength) || !src.BE32(off + 4, c.nType) || c.nLength > 0x7FFFFFFFu ||
        !src.Has(off, 12ull + c.nLength))
      break;
    if (layout.chunks.empty() && c.nType != FourCc("IHDR")) return false;
    const int nIndex = static_cast<int>(layout.chunks.size());
    if (c.nType == FourCc("eXIf") && layout.nExif < 0) layout.nExif = nIndex;
    if (c.nType == FourCc("IDAT") && layout.nFirstIdat < 0) layout.nFirstIdat = nIndex;
    if (IsTextChunk(c.nType) && layout.nRawProfile < 0 && HasRawProfileKeyword(src, c)) layout.nRawProfile = nIndex;
    layout.chunks.push_back(c);
    off = c.End();
    if (c.nType == FourCc("IEND")) {
      layout.bComplete = true;
      break;
    }
  }
  // Chunks found before a broken one are kept, so Exif ahead of the damage can still be read;
  // callers that need the whole file check bComplete.
  return !layout.chunks.empty();
}

bool IsRawProfileExifChunk(CByteSource& src, const CPngChunk& chunk) {
  return IsTextChunk(chunk.nType) && HasRawProfileKeyword(src, chunk);
}

bool PngCrc(uint32_t& crc, const uint8_t* p, size_t n) {
  static const auto pCrc = LAZY_FUNCTION(kZlibLibrary, crc32);
  if (!pCrc) return false;
  crc = static_cast<uint32_t>(pCrc(crc, p, static_cast<uInt>(n)));
  return true;
}

bool PngChunkCrcOk(CByteSource& src, const CPngChunk& chunk) {
  uint32_t crc = 0;
  uint8_t buf[16384];
  // The sum starts at the type and leaves out the length field. It covers 4 bytes even for a chunk
  // without data, such as IEND.
  uint64_t off = chunk.nOffset + 4;
  uint64_t nLeft = 4ull + chunk.nLength;
  while (nLeft > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(nLeft, sizeof(buf)));
    if (src.Read(off, n, buf) != n || !PngCrc(crc, buf, n)) return false;
    off += n;
    nLeft -= n;
  }
  uint32_t stored;
  return src.BE32(chunk.End() - 4, stored) && stored == crc;
}

bool ReadPngExif(CByteSource& src, const CPngLayout& layout, std::vector<uint8_t>& block) {
  if (layout.nExif >= 0) {
    const CPngChunk& c = layout.chunks[static_cast<size_t>(layout.nExif)];
    if (c.nLength <= kMaxTiffBlock + 6 && src.ReadExact(c.DataOffset(), c.nLength, block)) {
      StripExifHeader(block);
      if (!block.empty()) return true;
    }
    // An eXIf chunk that cannot be used ends the search; the raw profile is tried only when there
    // is no eXIf at all.
    return false;
  }
  if (layout.nRawProfile >= 0) {
    const CPngChunk& c = layout.chunks[static_cast<size_t>(layout.nRawProfile)];
    std::string text;
    if (ReadChunkText(src, c, text) && DecodeRawProfile(text, block)) {
      StripExifHeader(block);
      if (!block.empty()) return true;
    }
  }
  return false;
}
