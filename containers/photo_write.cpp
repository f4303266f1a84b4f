/*
 * Allows writing by kind alone; unrecognised files are refused like TIFF.
 */
#include "containers/photo_write.h"

const char* const kCannotWriteKindText = "この形式のファイルには書き込めません。";

bool CanWritePhotoKind(PhotoKind kind) { return kind != PhotoKind::kTiff && kind != PhotoKind::kUnknown; }
