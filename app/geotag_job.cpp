// The geotagging job of the command line:
//   -gt "Track" "Target Folder" [--tz=±HH:MM] [--offset=±HH:MM:SS] [--max-gap=SECONDS]
//       [--sub=0|1] [--overwrite=0|1]
// Places every JPEG of the folder where the GPX track was when the photo was taken.
// Its log lines go to standard output; an argument it cannot use, a track it cannot
// read or a folder that is not there is one line on standard error before anything
// is touched. The run is a folder job of the console (app/console_job.h): progress on
// a terminal, Ctrl+C as the cancel, and the line of the result on standard error.
#include <cstdlib>

#include "app/command_line.h"
#include "app/console_job.h"
#include "jobs/job_threads.h"
#include "geotag/geo_run.h"
#include "platform/disk_flush.h"

namespace {

constexpr size_t kGeoPhotosInFlight = 8;

}  // namespace

bool ParseGeotagArgs(const std::vector<std::string>& args, std::string& strTrack, CGeoOptions& options,
                     std::string& strError) {
  // args: program, "-gt", track, folder, options...
  if (args.size() < 4 || args[2].empty() || args[3].empty()) {
    strError = "GPSログとフォルダを指定してください";
    return false;
  }
  strTrack = args[2];
  options = CGeoOptions();
  options.m_strFolder = args[3];
  for (size_t i = 4; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (TakeOptionValue(a, "--tz=", v)) {
      int n;
      if (!ParseZoneOffset(v, n)) {
        strError = "時差は \"+HH:MM\" か \"-HH:MM\" で指定してください: " + a;
        return false;
      }
      options.m_clock.nZoneMinutes = n;
    } else if (TakeOptionValue(a, "--offset=", v)) {
      if (!ParseClockOffset(v, options.m_clock.dOffsetSeconds)) {
        strError = "時計のずれは \"+HH:MM:SS\" か \"-HH:MM:SS\" で指定してください: " + a;
        return false;
      }
    } else if (TakeOptionValue(a, "--max-gap=", v)) {
      char* end = nullptr;
      const long n = v.empty() ? -1 : std::strtol(v.c_str(), &end, 10);
      if (n < 0 || *end != '\0' || n > 86400 * 366) {
        strError = "最大間隔は秒数で指定してください: " + a;
        return false;
      }
      options.m_dMaxGap = static_cast<double>(n);
    } else if (TakeOptionValue(a, "--sub=", v)) {
      if (!ParseSwitchOption(a, v, options.m_bSubFolders, strError)) return false;
    } else if (TakeOptionValue(a, "--overwrite=", v)) {
      if (!ParseSwitchOption(a, v, options.m_bOverwrite, strError)) return false;
    } else {
      strError = "不明なオプションです: " + a;
      return false;
    }
  }
  if (CheckJobFolder(options.m_strFolder) != FolderJobStatus::kDone) {
    strError = FolderMissingText(options.m_strFolder);
    return false;
  }
  return true;
}

bool RunGeotagJob(const std::vector<std::string>& args) {
  std::string strTrack, strError;
  CGeoOptions options;
  if (!ParseGeotagArgs(args, strTrack, options, strError)) {
    PrintJobProblem(strError);
    return false;
  }
  CGpxTrack track;
  const GpxRead r = LoadTrack(strTrack, track, strError);
  if (r != GpxRead::kOk) {
    PrintJobProblem(std::string(GpxReadText(r)) + ": " + strError);
    return false;
  }
  CGeoRun run(options, track);
  run.SetThreads(JobThreadCount(kGeoPhotosInFlight));
  CConsoleJob console;
  // Each photo is flushed before its rename; the folder once per batch of renames.
  CFolderFlushes flushes;
  const CFolderJobResult result = run.Run(console);
  const bool bFlushed = flushes.Close();
  if (!bFlushed) PrintJobProblem(flushes.FailureText());
  return console.End(result) == 0 && bFlushed;
}
