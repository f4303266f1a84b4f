// What reading a file's Exif block found: the result of CMyExif::LoadFile and
// LoadBuffer and of the container layer's ReadPhotoExif.
#pragma once

enum class ExifLoad {
  kLoaded,    // the block is read (and, for a load, parsed into the model)
  kNotPhoto,  // no kind of photo the program reads, or the file cannot be opened
  kNoExif,    // a photo of a kind it reads, without a usable Exif block
};
