// The work of a batch run on one photo: load it, set or shift the chosen dates (and set
// their time-zone offsets), write it back.
// It runs on a worker thread and touches nothing but the file and its own engine
// object; what went wrong goes to the log sink as the run's log lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "batch/bat_choice.h"

// What a run changes and where.
struct CBatOptions {
  std::string m_strFolder;
  bool m_bSubFolders = false;
  bool m_bAddMissing = true;
  bool m_bChange[kBatValueCount] = {true, true, true};
  // "YYYY:MM:DD HH:MM:SS" (plain ASCII, so the same in every code page) of each value.
  std::string m_strDateText[kBatValueCount];
  // Shift mode: each chosen date the photo holds moves by this many seconds from its
  // own value (m_strDateText and m_bAddMissing play no part).
  bool m_bShift = false;
  int64_t m_nShiftSeconds = 0;
  // "+09:00": the offset tag of each date set or shifted (OffsetTimeOriginal,
  // OffsetTime, OffsetTimeDigitized in the Exif IFD) is set, added when missing.
  // Empty: the offsets stay as they are.
  std::string m_strTimeZone;
};

using BatLogSink = std::function<void(const std::string& strLine)>;

// Setting fixed dates: true when the photo was saved (some of its changes may have
// failed; their lines are in the log). Shifting: true when it was saved and every chosen
// date it holds was shifted; a date that names no real moment, or would leave the
// years 0001 to 9999, stays as it was with a log line. A photo none of whose chosen
// changes applied is not written.
// pnSaveError, when given, receives the errno of a failed save (0 otherwise).
bool ProcessBatFile(const CBatOptions& options, const std::string& strPath, const BatLogSink& log,
                    int* pnSaveError = nullptr);
