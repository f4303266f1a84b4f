// The summary job of a folder, as the window and the command line run it: the photos
// collected and sorted, the CSV made and written through the safe write.
#pragma once

#include <string>

#include "jobs/folder_job.h"
#include "summary/summary_csv.h"

// Writes the summary CSV of strFolder (its subfolders too with bSubFolders) to
// strOutput, making it on nThreads. A missing or unreadable folder writes nothing. A
// cancelled collection still writes the CSV of the photos it found (so does a cancel
// while the lines are made: the lines finished before it); the result says it was
// cancelled. An output that names one of the photos is refused, as the report jobs
// refuse replacing their photo, and an output that cannot be written is the job's
// failure; an earlier CSV stays as it was then.
CFolderJobResult WriteSummaryFile(const CSummaryColumns& columns, const std::string& strFolder, bool bSubFolders,
                                  const std::string& strOutput, size_t nThreads, CFolderJobView& view);
