// The file output: what the "ファイル出力" dialog knows and does without its window.
// The dialog (and the command line, which never shows it) holds one CFileOut: the
// report table of one image, the choices of source and report type kept in the
// settings section "出力", the report builders that depend on those choices, and the
// folder output. The window class only binds controls to these members and shows
// the choosers.
#pragma once

#include <functional>
#include <string>

#include "jobs/folder_job_result.h"
#include "reports/report_table.h"

enum OutputType { kOutputText = 0, kOutputHtml = 1, kOutputCsv = 2, kOutputOdm = 3 };
enum SourceKind { kSourceLoaded = 0, kSourceFile = 1, kSourceFolder = 2 };

// The file kind of one output type: extension of the folder output, and the save
// chooser's filter name, pattern and default extension.
struct COutputKind {
  const char* pszExtension;  // ".txt"
  const char* pszFilterName; // "テキストファイル (*.txt)"
  const char* pszPattern;    // "*.txt"
  const char* pszDefaultExt; // "txt"
};
const COutputKind& GetOutputKind(int nOutputType);

class CFileOut {
 public:
  // The report table of the image the reports are made from.
  CReportTable m_table;

  // Reads the settings of section "出力".
  CFileOut();
  void LoadSettings();
  void SaveSettings() const;

  // ---- the choices (settings) ----
  int m_nSource = kSourceLoaded;
  std::string m_strFilePath;
  std::string m_strFolderPath;
  bool m_bSubFolder = false;
  int m_nOutputType = kOutputText;
  bool m_bUseTemplate = false;
  std::string m_strTemplatePath;
  // Set by the main window: its tag list holds rows.
  bool m_bImageLoaded = false;
  // No message boxes and no overwrite questions (the command line).
  bool m_bQuiet = false;
  // Called by the folder output after each JPEG entry it has dealt with (written,
  // skipped or failed): nDone entries so far. Empty: no progress.
  std::function<void(size_t nDone)> m_fnProgress;
  // Called once with the photos a counting folder output found. Empty: not told.
  std::function<void(size_t nTotal)> m_fnCounted;
  // Set by the folder output when a level ended because the template could not be
  // read (nothing of that level was written).
  bool m_bTemplateFailed = false;
  // Reports the last folder output wanted to write and could not (the file could not
  // be created or written, or the report would be too large). Photos that cannot be
  // read and answers of "No" to the overwrite question are not counted.
  size_t m_nWriteFailures = 0;
  // Set when the last report built was refused for its size (kMaxReportBytes).
  mutable bool m_bReportTooLarge = false;
  // Threads of a quiet folder output (0: COrderedJobs::DefaultThreadCount()). A run
  // that may ask questions uses one. The outputs are the same for every count.
  size_t m_nThreads = 0;

  // Fills m_table from the image file (messages unless bSilent; see CReportTable).
  bool LoadTargetFile(bool bSilent, const std::string& strPath) { return m_table.LoadTargetFile(bSilent, strPath); }

  // ---- reports of the current table ----
  // The built-in page, or with m_bUseTemplate the filled template (which may be an
  // empty page). False when the template cannot be read (unless m_bQuiet a box
  // "ファイルオープンエラー" says so) or the page would be too large
  // (m_bReportTooLarge; unless m_bQuiet a box says so); strPage is then empty.
  bool BuildHtmlReport(std::string& strPage) const;
  // The same page; "" also when the template cannot be read.
  std::string MakeHtmlReport() const;
  std::string MakeCsvReport() const;
  // Writes the ODM file; false when it cannot be created (unless m_bQuiet a box says so).
  bool WriteOdmFile(const std::string& strPath) const;
  // The report of m_nOutputType as text (not for ODM). False only when the template
  // cannot be read; an empty report is still a report to write.
  bool BuildReport(std::string& strReport) const;
  std::string MakeReport() const;
  // The report of m_nOutputType (not ODM) for another table, with the template text
  // already read (HTML with m_bUseTemplate); bTooLarge as m_bReportTooLarge, and the
  // report is then empty. Safe to call from several threads at once.
  std::string MakeReportOf(const CReportTable& table, const std::string& strTemplate, bool& bTooLarge) const;
  // Reads and decodes the template file; false when it cannot be read. No message.
  bool ReadTemplate(std::string& strText) const;
  // Unless m_bQuiet, the box that says a report was refused for its size.
  void ShowReportTooLarge() const;

  // ---- the create command without its window ----
  // A file or folder name is chosen for the source; otherwise the box
  // "ファイル/フォルダが選択されていません。".
  bool CheckSourceName() const;
  // The shown image: copies the main window's table (rows, information block,
  // attribute texts) and takes strImagePath as the image path.
  void CopyTable(const CReportTable& source, const std::string& strImagePath);
  // The chosen file: loads m_strFilePath into the table (messages unless m_bQuiet).
  bool LoadChosenFile();
  enum WriteResult { kWritten = 0, kNothingToWrite = 1, kCreateFailed = 2 };
  // Writes the report of m_nOutputType for the current table to strPath, replacing an
  // earlier report only when the new one is complete. Nothing to write: the template
  // could not be read, or the report would be too large. Create failed (also when the
  // memory ran out): unless m_bQuiet the box "ファイルオープンエラー" was shown.
  WriteResult WriteReport(const std::string& strPath) const;

  // ---- the folder output (folder_output.cpp) ----
  // One report of m_nOutputType per photo of strFolder (and its subfolders with
  // m_bSubFolder), all directly in strOutFolder, named after the photo; with
  // bCountFirst the photos are counted first (m_fnCounted). The result says how the
  // run ended (an unreadable template is the job's failure); its failures, also in
  // m_nWriteFailures, are the reports not written.
  CFolderJobResult OutputFolder(const std::string& strFolder, const std::string& strOutFolder, bool bCountFirst = false);
  // The number of JPEG entries OutputFolder would look at (for a progress total).
  size_t CountFolderImages(const std::string& strFolder) const;
};
