// What the file list window needs of the window it serves: open a picked photo (after
// the unsaved-changes question) and hear that the list closed itself.
#pragma once

#include <string>

class CFileListHost {
 public:
  virtual ~CFileListHost() = default;
  virtual void OpenFromFileList(const std::string& strPath) = 0;
  virtual void FileListClosed() = 0;
};
