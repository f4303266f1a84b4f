// CMyExif: the in-memory model of one file's Exif data and the only code that reads
// or changes it. The model is the Exif block (the TIFF-structured bytes after the
// "Exif\0\0" header of a JPEG APP1 segment, the start of a TIFF file, or the payload
// a HEIF, PNG, WebP or JPEG XL container holds) plus, for each of the five IFDs, the
// table of its 12-byte entries and where each lies.
//
// The members that read or write files (LoadFile, LoadBuffer, FindExifSegment, SaveFile,
// DeleteExif) are the container layer's: they are defined in containers/, which finds
// the block in each kind of file; the engine itself only ever sees the block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/exif_format.h"
#include "engine/exif_load.h"
#include "engine/photo_kind.h"

class CMyFile;

// One directory entry. wTag, wType and dwCount are in host order; dwValue holds the
// four bytes of the value/offset field exactly as they lie in the block (so for a
// big-endian block a reader must convert it itself).
struct EXIFINFO {
  uint16_t wTag = 0;
  uint16_t wType = 0;
  uint32_t dwCount = 0;
  uint32_t dwValue = 0;
};
static_assert(sizeof(EXIFINFO) == 12);

class CMyExif {
 public:
  CMyExif() = default;
  virtual ~CMyExif() = default;
  CMyExif(const CMyExif&) = default;
  CMyExif& operator=(const CMyExif&) = default;

  // ---- loading (containers/photo_exif.cpp) ----
  // kLoaded, kNotPhoto (no kind of photo the program reads) or kNoExif (a photo without
  // a usable Exif block: a JPEG without an Exif segment, a HEIF without an Exif item, a
  // broken container, ...). Reads only the bytes it needs: the JPEG segment headers up to the
  // Exif segment and the segment itself, the first 64 MiB of a TIFF file, a
  // container's metadata boxes or chunk headers and the Exif payload.
  ExifLoad LoadFile(CMyFile* pFile);
  // Convenience: opens the path for reading and loads it; kNotPhoto when it cannot be
  // opened.
  ExifLoad LoadFile(const std::string& strPath);
  // Loads from bytes already in memory; strPath becomes the model's file path.
  ExifLoad LoadBuffer(const uint8_t* pData, size_t nSize, const std::string& strPath);
  // The engine's part of a load: takes the block found in a file of that kind and
  // parses its directories.
  void LoadBlock(std::vector<uint8_t> block, PhotoKind kind, const std::string& strPath);
  void Clear();
  bool IsEmpty() const { return !m_bLoaded; }
  bool IsBigEndian() const { return !m_block.empty() && m_block[0] == 'M'; }
  bool IsTiff() const { return m_bTiff; }
  // The kind of file the block was loaded from (kUnknown before a load).
  PhotoKind GetKind() const { return m_kind; }
  std::string GetFilePath() const { return m_strFilePath; }
  int GetEntryCount(int nIfd) const { return static_cast<int>(m_arrEntries[nIfd].size()); }
  EXIFINFO& GetEntry(int nIfd, int k) { return m_arrEntries[nIfd][k]; }
  const EXIFINFO& GetEntry(int nIfd, int k) const { return m_arrEntries[nIfd][k]; }
  uint32_t& GetEntryOffset(int nIfd, int k) { return m_arrOffsets[nIfd][k]; }
  const uint8_t* GetBlock() const { return m_bLoaded ? m_block.data() : nullptr; }
  uint32_t GetBlockSize() const { return static_cast<uint32_t>(m_block.size()); }
  int GetOrientation() const { return m_nOrientation; }
  // m_strLatitude + "," + m_strLongitude.
  std::string GetMapPosition() const { return m_strLatitude + "," + m_strLongitude; }

  // Exif segment search over JPEG data (which starts FF D8). Returns the offset of the
  // segment's 0xFF, or -1 when there is none before the first SOS or DQT marker.
  static int64_t FindExifSegment(const uint8_t* pData, size_t nSize);
  // The same search over an open file, reading only the segment headers.
  static int64_t FindExifSegment(const CMyFile& file);

  // ---- rendering (exif_render.cpp) ----
  // texts[0] = tag name, texts[1] = value text of entry k of IFD nIfd; returns the tag id.
  uint16_t GetTagText(int nIfd, int k, std::string texts[2]);
  // Value text of the first entry with that tag in that IFD, "" when there is none.
  std::string GetTagValueText(int nIfd, uint16_t wTag);

  // ---- writing (exif_writer.cpp; the file rewrites in containers/) ----
  // Lays the five tables out afresh into a new little-endian block, sized from its
  // layout. False (and the model unchanged) when the new block would not fit in a JPEG
  // segment.
  bool RebuildBlock();
  // Reverses the bytes of each of n units of 2 or 4 bytes; other units: no change.
  static void SwapArray(void* p, int n, int nUnit);
  // Writes the block back into the JPEG at m_strFilePath, through a temporary file
  // that replaces the original only when complete. The photo is locked against other
  // writers from the read of its bytes to the rename (CMyFile::OpenForRewrite).
  // On failure errno says why (EINVAL: no JPEG with a usable Exif segment).
  bool SaveFile();
  // The same for the photo at m_strFilePath already opened and locked by the caller
  // with OpenForRewrite (so that the lock also covers the caller's own read).
  bool SaveFile(const CMyFile& lockedFile);
  // Writes the whole new file to strTarget; the model then refers to strTarget.
  bool SaveFile(const std::string& strTarget);

  // ---- editing (exif_edit.cpp) ----
  // pData: the value bytes when the value is not inline (little-endian units). An
  // entry keeps its type, except that a text may go between ASCII and UTF-8.
  bool SetTagValue(int nIfd, EXIFINFO entry, bool bAddIfMissing, const uint8_t* pData);
  bool SetEntry(int nIfd, EXIFINFO entry, const uint8_t* pData, int k);
  bool AddEntry(int nIfd, EXIFINFO entry, const uint8_t* pData);
  bool AddGpsIfd();
  // Removes the Exif segment from the JPEG file at m_strFilePath. True when the file
  // now has no Exif segment (it was removed, or there was none).
  bool DeleteExif();
  // Copies of the maker note and the JPEG thumbnail; the size, 0 when absent.
  size_t GetMakerNote(std::vector<uint8_t>& out) const;
  size_t GetThumbnail(std::vector<uint8_t>& out) const;

 public:
  // Members as the rest of the program knows them.
  std::vector<uint32_t> m_arrOffsets[kIfdCount];
  std::vector<EXIFINFO> m_arrEntries[kIfdCount];
  std::string m_strFilePath;
  std::string m_strLatitude;
  std::string m_strLongitude;
  std::vector<uint8_t> m_block;  // the Exif block
  bool m_bLoaded = false;        // a block is loaded (it may be shorter than a header)
  int m_nOrientation = 0;
  bool m_bTiff = false;
  PhotoKind m_kind = PhotoKind::kUnknown;

 private:
  void ParseDirectories();
  void ReadDirectory(uint32_t dwOffset, int nIfd);
};
