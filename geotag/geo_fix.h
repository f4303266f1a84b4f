// What a photo needs from the track: the moment it was taken, in UTC, and the GPS IFD
// entries that put it where the track was at that moment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/entry_replace.h"
#include "geotag/gpx_track.h"

class CMyExif;

// How a photo's local shooting time becomes UTC.
struct CGeoClock {
  std::optional<int> nZoneMinutes;  // --tz; without it the photo's OffsetTimeOriginal, else the machine's zone
  double dOffsetSeconds = 0;        // camera clock correction: photo time + offset = true time
};

// "[+|-]HH:MM" as minutes east of UTC (-14:00 to +14:00).
bool ParseZoneOffset(const std::string& strText, int& nMinutes);
// "[+|-][D ]HH:MM:SS" (the form of a date shift) as seconds.
bool ParseClockOffset(const std::string& strText, double& dSeconds);

enum class PhotoTime {
  kOk,
  kNoDate,       // no DateTimeOriginal
  kInvalidDate,  // not a real "YYYY:MM:DD HH:MM:SS"
};

// The photo's DateTimeOriginal with SubSecTimeOriginal, in UTC seconds, corrected by
// the clock offset. strShown gets the photo's own text ("2024:05:01 09:30:12").
PhotoTime GetPhotoUtcTime(const CMyExif& exif, const CGeoClock& clock, double& dUtc, std::string& strShown);

struct CExifDateTime;
// Seconds since 1970-01-01 00:00:00 of a date read as UTC.
int64_t UnixSeconds(const CExifDateTime& dt);

// A GPS latitude and longitude are both present.
bool HasGpsPosition(const CMyExif& exif);

// The GPS IFD entries of a position at a UTC moment: version, latitude and longitude
// with their references in degrees, minutes and seconds (seconds to a ten-thousandth),
// altitude with its reference when known, time stamp and date stamp (UTC), map datum.
std::vector<CNewEntry> MakeGpsEntries(const CTrackPoint& fix);
// The GPS tags MakeGpsEntries can leave out (altitude), removed when it does so that a
// replaced position keeps no altitude of the old one.
std::vector<uint16_t> GpsTagsToRemove(const CTrackPoint& fix);

// "35.71333,139.77472": the position as the map link takes it.
std::string FormatMapPosition(const CTrackPoint& fix);
