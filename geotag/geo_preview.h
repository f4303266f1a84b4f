// What the GPS log window shows before anything is written: one row per photo with
// its file, its shooting time, the matched position or the reason it has none, and
// the web map link of the position. And the window's inputs read as a run's options.
#pragma once

#include <string>

#include "geotag/geo_run.h"

struct CGeoPreviewRow {
  std::string strFile;    // the path below the chosen folder
  std::string strShot;    // DateTimeOriginal as the photo holds it
  std::string strWhere;   // "北緯 35.02500° 東経 139.02500° 高度 25.0 m", or the reason
  std::string strMapUrl;  // the web map of the position; "" without one
  bool bPlaced = false;
};

CGeoPreviewRow MakeGeoPreviewRow(const CGeoMatch& match, const std::string& strFolder, const std::string& strMapBase);

// The window's texts as options: a blank zone means the photo's own offset (else the
// machine's zone); the clock correction "[+|-]HH:MM:SS"; the gap in whole seconds.
// False with the message to show when one cannot be used.
bool MakeGeoOptions(const std::string& strFolder, bool bSubFolders, bool bOverwrite, const std::string& strZone,
                    const std::string& strClock, const std::string& strMaxGap, CGeoOptions& options,
                    std::string& strError);
