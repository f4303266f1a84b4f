#include "batch/bat_date.h"

#include "batch/date_shift.h"

bool IsRealExifDateTime(const std::string& s) {
  CExifDateTime dt;
  return ParseExifDateTime(s, dt);
}
