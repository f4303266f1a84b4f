#include "app/app_helpers.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "app/settings.h"
#include "platform/file_io.h"
#include "platform/str_format.h"

std::string SetupIniPath(const std::string& strFileName) {
  std::string strFolder = GetExecutableFolder();
  if (chdir(strFolder.c_str()) != 0) {
    // Stay where we are; relative paths are then taken from the starting folder.
  }
  std::string strIni = strFolder + strFileName;
  // Beside the executable when that folder is writable, otherwise in the user's
  // configuration folder.
  // Every write replaces the file through a temporary file beside it, so the folder
  // itself must be writable.
  if (access(strFolder.c_str(), W_OK) != 0) {
    std::string strBase;
    if (const char* x = getenv("XDG_CONFIG_HOME"); x && *x) {
      strBase = x;
    } else if (const char* h = getenv("HOME"); h && *h) {
      strBase = std::string(h) + "/.config";
    }
    if (!strBase.empty()) {
      std::string strDir = strBase + "/tagmira";
      CreateFolderTree(strDir);
      strIni = strDir + "/" + strFileName;
    }
  }
  SetProfilePath(strIni);
  return strFolder;
}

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

std::string FormatExifDateTime(time_t date, time_t time) {
  struct tm d {}, t {};
  localtime_r(&date, &d);
  localtime_r(&time, &t);
  return StrFormat("%04d:%02d:%02d %02d:%02d:%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec);
}
