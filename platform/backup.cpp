#include "platform/backup.h"

#include <cerrno>
#include <climits>

#include "platform/file_io.h"
#include "platform/str_format.h"

bool MakeBackupCopy(const std::string& strPath, std::string& strBackupPath) {
  const std::string strBase = strPath + ".bak";
  // The copy creates its target exclusively, so a name that exists (or is taken by
  // someone else meanwhile) is skipped, never overwritten. Any other failure, such as
  // a name too long for the file system, ends the search.
  for (int n = 0; n < INT_MAX; ++n) {
    strBackupPath = n == 0 ? strBase : strBase + StrFormat("(%d)", n);
    if (CopyFileExclusive(strPath, strBackupPath)) return true;
    if (errno != EEXIST) break;
  }
  strBackupPath.clear();
  return false;
}
