// Which kinds of photo the program can write its changes back into. Every write (save,
// save as, add GPS, delete Exif, the tag-write job, the batch run) asks here before it
// touches anything, so a kind is enabled in one place when its rewriter exists.
#pragma once

#include "engine/photo_kind.h"

// The message of a write refused for the file's kind.
extern const char* const kCannotWriteKindText;  // "この形式のファイルには書き込めません。"

// JPEG only, for now: a TIFF is read-only, and the other containers have no rewriter.
bool CanWritePhotoKind(PhotoKind kind);
