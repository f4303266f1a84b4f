#include "app/app_helpers.h"

#include <clocale>
#include <cstdlib>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/file_io.h"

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

std::string GetStartFolder() {
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return std::string();
  return FolderPrefix(buf);
}

void SetupUserLocale() {
  setlocale(LC_MESSAGES, "");
  setlocale(LC_TIME, "");
}
