// Small helpers shared by the tests: temporary folders and files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// A fresh folder under /tmp, removed with everything in it when the object dies.
class CTempDir {
 public:
  CTempDir() {
    std::string tmpl = "/tmp/tagmira-test-XXXXXX";
    char* p = mkdtemp(tmpl.data());
    m_path = p ? p : "/tmp";
  }
  ~CTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted (to compare what a write left behind).
inline std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::directory_iterator(dir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

// Bytes this process has read from files so far (what the kernel counts in
// /proc/self/io), to show that a job reads only what it needs.
inline uint64_t BytesReadByProcess() {
  std::string io = ReadBytes("/proc/self/io");
  size_t pos = io.find("rchar: ");
  return pos == std::string::npos ? 0 : std::stoull(io.substr(pos + 7));
}

// The small set of real photos kept in the repository (tests/data/photos): every test
// that needs a real photo uses one of these, so the suite runs in a plain clone.
inline std::string TestPhoto(const std::string& name) {
  return std::string(TAGMIRA_SOURCE_DIR) + "/tests/data/photos/" + name;
}

// The wider shared corpus for the corpus-wide checks: $TAGMIRA_CORPUS, or ../shared/corpus
// beside the source folder. Without it those checks are skipped, saying so.
inline std::string CorpusDir() {
  const char* env = std::getenv("TAGMIRA_CORPUS");
  return env && *env ? std::string(env) : std::string(TAGMIRA_CORPUS_DIR);
}
inline bool HaveCorpus() { return std::filesystem::exists(CorpusDir() + "/jpg"); }
#define SKIP_WITHOUT_CORPUS()                                                                \
  do {                                                                                       \
    if (!HaveCorpus())                                                                       \
      GTEST_SKIP() << "corpus-wide check skipped: no photo corpus at " << CorpusDir()        \
                   << " (set TAGMIRA_CORPUS)";                                               \
  } while (0)

// Files of the corpus below `sub` (e.g. "/jpg") with one of the extensions, sorted.
inline std::vector<std::string> CorpusFiles(const std::string& sub, std::vector<std::string> exts = {".jpg"}) {
  std::vector<std::string> files;
  for (auto& e : std::filesystem::recursive_directory_iterator(CorpusDir() + sub))
    if (std::find(exts.begin(), exts.end(), e.path().extension().string()) != exts.end())
      files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The local moment of a date and time (daylight saving as the system decides).
inline time_t Local(int y, int mo, int d, int h, int mi, int s) {
  struct tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return mktime(&tm);
}
