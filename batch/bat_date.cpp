/*
 * Accepts a text only when the engine's Exif date parser does.
 */
#include "batch/bat_date.h"

#include "engine/exif_date.h"

bool IsRealExifDateTime(const std::string& s) {
  CExifDateTime dt;
  return ParseExifDateTime(s, dt);
}
