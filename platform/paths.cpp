#include "platform/paths.h"

#include <sys/stat.h>

std::string StripTrailingSeparators(std::string strPath) {
  while (strPath.size() > 1 && strPath.back() == '/') strPath.pop_back();
  return strPath;
}

int ClassifyPath(const std::string& strPath) {
  std::string s = StripTrailingSeparators(strPath);
  struct stat st;
  if (s.empty() || stat(s.c_str(), &st) != 0) return 2;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

std::string FolderPrefix(std::string strFolder) {
  strFolder = StripTrailingSeparators(std::move(strFolder));
  if (strFolder.empty() || strFolder.back() != '/') strFolder += '/';
  return strFolder;
}
