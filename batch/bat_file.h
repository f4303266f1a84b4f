// The work of a batch run on one photo: load it, set the chosen dates, write it back.
// It runs on a worker thread and touches nothing but the file and its own engine
// object; what went wrong goes to the log sink as the run's log lines.
#pragma once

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
};

using BatLogSink = std::function<void(const std::string& strLine)>;

// True when the photo was saved (some of its changes may have failed; their lines are
// in the log). A photo whose chosen changes all failed is not written.
bool ProcessBatFile(const CBatOptions& options, const std::string& strPath, const BatLogSink& log);
