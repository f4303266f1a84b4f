// Which kinds of photo the program can write its changes back into. Every write (save,
// save as, add GPS, delete Exif, the tag-write job, the batch run) asks here before it
// touches anything, so a kind is enabled in one place when its rewriter exists.
#pragma once

#include "engine/photo_kind.h"

// The message of a write refused for the file's kind.
extern const char* const kCannotWriteKindText;  // "この形式のファイルには書き込めません。"

// Every kind but TIFF, which is read-only.
bool CanWritePhotoKind(PhotoKind kind);
