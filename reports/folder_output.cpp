// The folder output: one report per JPEG file of a folder, walked in the order the
// file system returns the entries.
#include <new>
#include <sys/stat.h>

#include "platform/message_box.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"

namespace {

// The report name of a photo: its name cut before the last dot, then the extension.
std::string ReportName(const char* pszName, const char* pszExtension) {
  std::string s(pszName);
  size_t dot = s.find_last_of('.');
  if (dot != std::string::npos) s.resize(dot);
  return s + pszExtension;
}

}  // namespace

bool CFileOut::OutputFolder(const std::string& strFolder, const std::string& strOutFolder) {
  size_t nDone = 0;
  m_bTemplateFailed = false;
  m_nWriteFailures = 0;
  const std::string strOutPrefix = FolderPrefix(strOutFolder);
  const char* pszExtension = GetOutputKind(m_nOutputType).pszExtension;
  std::string strOut;
  return WalkFolder(strFolder, m_bSubFolder, [&](const CWalkEntry& e) {
    if (!HasJpegExtension(e.pszName)) return WalkNext::kContinue;
    strOut.assign(strOutPrefix).append(ReportName(e.pszName, pszExtension));
    try {
      if (m_table.LoadTargetFile(true, e.strPath)) {
        std::string strReport;
        if (m_nOutputType != kOutputOdm && !BuildReport(strReport)) {
          if (m_bReportTooLarge) {
            // Too large for this photo's rows; another photo may have fewer.
            ++m_nWriteFailures;
            if (m_fnProgress) m_fnProgress(++nDone);
            return WalkNext::kContinue;
          }
          // Only an unreadable template is left: the rest of this folder would fail
          // the same way.
          m_bTemplateFailed = true;
          if (m_fnProgress) m_fnProgress(++nDone);
          return WalkNext::kEndLevel;
        }
        struct stat st;
        bool bWrite = true;
        if (!m_bQuiet && lstat(strOut.c_str(), &st) == 0) {
          bWrite = AskQuestion("同名ファイルが存在します。\r\n上書きしますか？\r\n\r\n" + strOut, kMbYesNo) == kIdYes;
        }
        // A file that cannot be written is skipped without a word; the count tells
        // the owner of the run afterwards.
        if (bWrite) {
          const bool bWritten = m_nOutputType == kOutputOdm ? SafeWriteFile(strOut, BuildOdmImage(m_table), 0)
                                                            : WriteReportFile(strOut, strReport);
          if (!bWritten) ++m_nWriteFailures;
        }
      }
    } catch (const std::bad_alloc&) {
      // A photo whose report the memory cannot hold fails alone.
      ++m_nWriteFailures;
    }
    if (m_fnProgress) m_fnProgress(++nDone);
    return WalkNext::kContinue;
  });
}

size_t CFileOut::CountFolderImages(const std::string& strFolder) const {
  size_t n = 0;
  WalkFolder(strFolder, m_bSubFolder, [&n](const CWalkEntry& e) {
    if (HasJpegExtension(e.pszName)) ++n;
    return WalkNext::kContinue;
  });
  return n;
}
