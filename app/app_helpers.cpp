#include "app/app_helpers.h"

#include <clocale>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/file_io.h"

bool KeepsSettingsBesideProgram(const std::string& strFolder) {
  const std::string strDir = FolderPrefix(strFolder);
  auto under = [&](const char* pszPrefix) { return strDir.rfind(pszPrefix, 0) == 0; };
  auto endsWith = [&](const std::string& strEnd) {
    return strDir.size() >= strEnd.size() && strDir.compare(strDir.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
  };
  // Installed: the program folder of an install (PREFIX/lib/tagmira), or anything in the
  // system's prefix (but its source folder), even where the user may write (root).
  if (endsWith("/lib/tagmira/") || (under("/usr/") && !under("/usr/src/"))) return false;
  // A folder of someone else's, or one we may not write into (every write replaces the
  // file through a temporary file beside it, so the folder itself must be writable).
  struct stat st;
  if (stat(strDir.c_str(), &st) != 0 || st.st_uid != geteuid()) return false;
  return access(strDir.c_str(), W_OK) == 0;
}

std::string UserSettingsFolder() {
  std::string strBase;
  if (const char* x = getenv("XDG_CONFIG_HOME"); x && *x && x[0] == '/') {
    strBase = x;
  } else if (const char* h = getenv("HOME"); h && *h) {
    strBase = std::string(h) + "/.config";
  }
  return strBase.empty() ? std::string() : strBase + "/tagmira";
}

std::string SetupIniPath(const std::string& strFileName) {
  std::string strFolder = GetExecutableFolder();
  if (chdir(strFolder.c_str()) != 0) {
    // Stay where we are; relative paths are then taken from the starting folder.
  }
  std::string strIni = strFolder + strFileName;
  if (!KeepsSettingsBesideProgram(strFolder)) {
    const std::string strDir = UserSettingsFolder();
    if (!strDir.empty()) {
      CreateFolderTree(strDir);
      strIni = strDir + "/" + strFileName;
    }
  }
  SetProfilePath(strIni);
  return strFolder;
}

std::string GetStartFolder() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return std::string();
  return FolderPrefix(buf);
}

void SetupUserLocale() {
  setlocale(LC_MESSAGES, "");
  setlocale(LC_TIME, "");
}
