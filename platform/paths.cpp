/*
 * Edits path texts without touching the disk, except that ClassifyPath, and ChooserStartFolder
 * through it, asks the file system.
 */
#include "platform/paths.h"

#include <sys/stat.h>

std::string StripTrailingSeparators(std::string strPath) {
  while (strPath.size() > 1 && strPath.back() == '/') strPath.pop_back();
  return strPath;
}

PathKind ClassifyPath(const std::string& strPath) {
  std::string s = StripTrailingSeparators(strPath);
  struct stat st;
  // A link whose target is gone fails stat, so it counts as missing.
  if (s.empty() || stat(s.c_str(), &st) != 0) return PathKind::kMissing;
  return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

std::string FolderPrefix(std::string strFolder) {
  strFolder = StripTrailingSeparators(std::move(strFolder));
  // After stripping, only the root still ends in "/"; an empty text becomes "/" too.
  if (strFolder.empty() || strFolder.back() != '/') strFolder += '/';
  return strFolder;
}

std::string FolderOfFile(const std::string& strFile) {
  size_t n = strFile.find_last_of('/');
  if (n == std::string::npos) return std::string();
  return n == 0 ? "/" : strFile.substr(0, n);
}

std::string ChooserStartFolder(const std::string& strWanted, const std::string& strPictures,
                               const std::string& strHome) {
  for (const std::string* p : {&strWanted, &strPictures})
    if (!p->empty() && ClassifyPath(*p) == PathKind::kFolder) return StripTrailingSeparators(*p);
  // Returned as given: unlike the other two, it is neither checked nor stripped.
  return strHome;
}
