// Why a command-line job failed: the one line it prints on standard error, in the same
// words wherever the same failure happens ("tagmira: " and the words, then what they
// are about).
#pragma once

#include <string>

enum class JobFailure {
  kMissingArguments,   // about: the job's syntax
  kUnknownOption,      // about: the option
  kExtraArgument,      // about: the argument
  kTargetMissing,      // about: the path (a file or a folder was meant)
  kFileMissing,
  kFolderMissing,
  kCannotRead,
  kNotAPhoto,          // neither JPEG nor TIFF
  kNoExif,
  kReadOnly,           // a photo the user may not write
  kBusy,               // another writer holds the photo
  kCannotWrite,        // about: the path, and the reason
  kTemplateUnreadable,
  kReportTooLarge,
  kOutputIsTarget,
  kUnknownTagId,       // about: the tag id as given
  kBadValue,           // about: the data as given
  kBadRowsEntry,       // about: the --rows option
  kBackupFailed,
  kOutOfMemory,
};

// "ファイルがありません: /pics/a.jpg"; a reason, when given, follows in parentheses.
std::string JobFailureText(JobFailure failure, const std::string& strAbout, const std::string& strReason = "");

// "tagmira: " and the text, as one line on standard error.
void PrintJobFailure(JobFailure failure, const std::string& strAbout, const std::string& strReason = "");
