// The folder output: one report per JPEG file of a folder, walked in the order the
// file system returns the entries.
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

#include "app/abort.h"
#include "app/message_box.h"
#include "platform/file_io.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"

namespace {

// "dir" + "/" without doubling the separator of "/".
std::string FolderPrefix(std::string strFolder) {
  while (strFolder.size() > 1 && strFolder.back() == '/') strFolder.pop_back();
  if (strFolder.empty() || strFolder.back() != '/') strFolder += '/';
  return strFolder;
}

// A real folder, not a link to one: links are not followed, so a link back up the
// tree cannot make the walk endless.
bool IsRealFolder(const struct dirent* e, const std::string& strPath) {
  if (e->d_type == DT_DIR) return true;
  if (e->d_type != DT_UNKNOWN) return false;
  struct stat st;
  return lstat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsDotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// The report name of a photo: its name cut before the last dot, then the extension.
std::string ReportName(const char* pszName, const char* pszExtension) {
  const char* dot = strrchr(pszName, '.');
  std::string s(pszName, dot ? static_cast<size_t>(dot - pszName) : strlen(pszName));
  s += pszExtension;
  return s;
}

class CDirHandle {
 public:
  explicit CDirHandle(const std::string& strPath) : m_p(opendir(strPath.c_str())) {}
  ~CDirHandle() {
    if (m_p) closedir(m_p);
  }
  CDirHandle(const CDirHandle&) = delete;
  CDirHandle& operator=(const CDirHandle&) = delete;
  DIR* get() const { return m_p; }

 private:
  DIR* m_p;
};

}  // namespace

void CFileOut::OutputFolder(const std::string& strFolder, const std::string& strOutFolder) {
  size_t nDone = 0;
  m_bTemplateFailed = false;
  OutputLevel(FolderPrefix(strFolder), FolderPrefix(strOutFolder), nDone);
}

void CFileOut::OutputLevel(const std::string& strPrefix, const std::string& strOutPrefix, size_t& nDone) {
  CDirHandle dir(strPrefix);
  if (!dir.get()) return;
  const char* pszExtension = GetOutputKind(m_nOutputType).pszExtension;
  std::string strEntry, strOut;
  while (struct dirent* e = readdir(dir.get())) {
    // One turn of the polling protocol per entry: a cancel takes effect between two
    // entries, never in the middle of a file.
    if (PollAbort()) return;
    if (IsDotEntry(e->d_name)) continue;
    strEntry.assign(strPrefix).append(e->d_name);
    if (m_bSubFolder && IsRealFolder(e, strEntry)) OutputLevel(strEntry + "/", strOutPrefix, nDone);
    if (!HasJpegExtension(e->d_name)) continue;

    strOut.assign(strOutPrefix).append(ReportName(e->d_name, pszExtension));
    bool bLoaded = LoadTargetFile(true, strEntry);
    if (bLoaded) {
      std::string strReport;
      if (m_nOutputType != kOutputOdm) {
        strReport = MakeReport();
        // Only an unreadable template gives nothing: the rest of this folder would
        // fail the same way.
        if (strReport.empty()) {
          m_bTemplateFailed = true;
          if (m_fnProgress) m_fnProgress(++nDone);
          return;
        }
      }
      struct stat st;
      bool bWrite = true;
      if (!m_bQuiet && lstat(strOut.c_str(), &st) == 0) {
        bWrite = AskQuestion("同名ファイルが存在します。\r\n上書きしますか？\r\n\r\n" + strOut, kMbYesNo) == kIdYes;
      }
      // A file that cannot be created is skipped without a word.
      if (bWrite) {
        if (m_nOutputType == kOutputOdm) {
          WriteWholeFile(strOut, BuildOdmImage(*this));
        } else {
          WriteReportFile(strOut, strReport);
        }
      }
    }
    if (m_fnProgress) m_fnProgress(++nDone);
  }
}

size_t CFileOut::CountFolderImages(const std::string& strFolder) const {
  std::string strPrefix = FolderPrefix(strFolder);
  CDirHandle dir(strPrefix);
  if (!dir.get()) return 0;
  size_t n = 0;
  while (struct dirent* e = readdir(dir.get())) {
    if (IsDotEntry(e->d_name)) continue;
    if (m_bSubFolder && IsRealFolder(e, strPrefix + e->d_name)) n += CountFolderImages(strPrefix + e->d_name);
    if (HasJpegExtension(e->d_name)) ++n;
  }
  return n;
}
