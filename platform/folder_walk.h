// The folder walk every long run shares (folder output, summary, batch, file list):
// the entries of a folder in the order the file system returns them, subfolders on
// request, with the cancel request polled before each entry.
//
// For each entry the walk first turns the polling protocol once (platform/abort.h):
// one pending message is dispatched and, when the request is set, the walk stops at
// once; outer levels stop at their next entry, because the request stays set until
// the run's owner clears it. "." and ".." are skipped. With subfolders on, a folder is
// walked first and then handed to the visitor like any other entry (a folder named
// x.jpg is looked into and then offered as a name).
//
// A symbolic link to a folder is followed only when the folder it leads to lies inside
// the folder the walk was given (so a link such as "up -> .." never takes a job to
// photos outside it), and never into a folder that is already being walked on the
// way down (same device and inode), so a link back up the tree cannot make the walk
// endless. A link not followed is still offered as a folder.
#pragma once

#include <functional>
#include <string>

struct CWalkEntry {
  const std::string& strPath;  // the folder with one "/" and the entry's name
  const char* pszName;         // the entry's name
  bool bFolder;                // a folder, or a link to one
};

enum class WalkNext {
  kContinue,  // on to the next entry
  kEndLevel,  // this folder is done; an outer level goes on with its next entry
};

using WalkVisitor = std::function<WalkNext(const CWalkEntry& entry)>;

// False when strFolder itself cannot be read (nothing was visited).
bool WalkFolder(const std::string& strFolder, bool bSubFolders, const WalkVisitor& visit);

// True when strFolder can be read and holds nothing but "." and "..".
bool IsEmptyFolder(const std::string& strFolder);

// "jpg" or "jpeg", in any case, after the last dot of the text.
bool HasJpegExtension(const std::string& strName);

// The extensions of the photos the program reads (lower case): JPEG, HEIF/HEIC,
// AVIF, PNG, WebP and JPEG XL.
constexpr const char* kPhotoExtensions[] = {"jpg", "jpeg", "heic", "heif", "hif", "avif", "png", "webp", "jxl"};
// One of kPhotoExtensions, in any case, after the last dot of the text: what the
// folder jobs, the file list and the choosers take as a photo.
bool HasPhotoExtension(const std::string& strName);
