#include "platform/settings.h"

#include <climits>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>

#include "platform/codepage.h"
#include "platform/settings_keys.h"
#include "platform/file_io.h"
#include "platform/str_trim.h"
#include "platform/utf8.h"
#include "platform/safe_write.h"

namespace {

std::mutex g_mutex;
std::string g_strPath = "Tagmira.ini";

// A settings file larger than this is not ours: only its first part is read, and it
// is never written.
constexpr uint64_t kMaxProfileBytes = 16u << 20;

// One line of the file: its bytes as they stand (without the line end), and its
// text. A line we do not change is written back byte for byte, so a line that is
// damaged or in another encoding survives our writes untouched.
struct CLine {
  std::string strRaw;
  std::string strText;
};

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates.

// The text of one line: the code page, unless the line is valid UTF-8 with
// non-ASCII bytes (a file saved by a UTF-8 editor). Code-page text is almost never
// valid UTF-8: its lead bytes 0x81-0x9F are UTF-8 continuation bytes.
std::string DecodeLine(std::string_view raw) {
  if (IsPlainAscii(raw)) return std::string(raw);
  if (IsValidUtf8(raw)) return std::string(raw);
  return FromCodePage(raw);
}

// The file as lines, read once and kept while the file stays as we read or wrote it
// (same file, size and times), so a run reads it once rather than once per key.
// A missing or unreadable file is an empty one. bWhole is false for a file larger
// than the read limit: only its first part is known, and it is never written back.
struct CCachedFile {
  bool bValid = false;
  bool bWhole = true;
  bool bUtf8Mark = false;  // the file starts with the mark: it keeps it, new lines are UTF-8
  struct stat st {};
  std::vector<CLine> lines;
};
CCachedFile g_cache;

bool SameStat(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The UTF-8 byte-order mark some editors put at the start of a file they save.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The lines of the file, after the mark when it starts with one.
std::vector<CLine> SplitLines(const std::string& raw, bool& bUtf8Mark) {
  std::vector<CLine> lines;
  size_t start = 0;
  bUtf8Mark = std::string_view(raw).substr(0, kUtf8Mark.size()) == kUtf8Mark;
  if (bUtf8Mark) start = kUtf8Mark.size();
  while (start < raw.size()) {
    size_t nl = raw.find('\n', start);
    size_t end = nl == std::string::npos ? raw.size() : nl;
    CLine line;
    line.strRaw = raw.substr(start, end - start);
    if (!line.strRaw.empty() && line.strRaw.back() == '\r') line.strRaw.pop_back();
    line.strText = DecodeLine(line.strRaw);
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

const CCachedFile& ReadFile() {
  struct stat st {};
  const bool bExists = stat(g_strPath.c_str(), &st) == 0;
  if (g_cache.bValid && (bExists ? SameStat(st, g_cache.st) : g_cache.st.st_ino == 0)) return g_cache;
  g_cache = CCachedFile();
  std::string raw;
  const bool bRead = bExists && ReadWholeFile(g_strPath, raw, kMaxProfileBytes + 1);
  if (bRead) {
    if (raw.size() > kMaxProfileBytes) {
      raw.resize(kMaxProfileBytes);
      g_cache.bWhole = false;
    }
    g_cache.lines = SplitLines(raw, g_cache.bUtf8Mark);
  }
  // A file that could not be read is not cached: the next key tries again.
  g_cache.bValid = !bExists || bRead;
  if (bExists) g_cache.st = st;
  return g_cache;
}

std::vector<CLine> ReadLines() { return ReadFile().lines; }

CLine MakeLine(const std::string& strText, bool bUtf8) { return CLine{bUtf8 ? strText : ToCodePage(strText), strText}; }

std::string Trim(const std::string& s) { return std::string(Trim(s, Blanks::kSpaceTab)); }

// "[name]" lines start sections; section and key names compare case-insensitively
// for ASCII letters, as private profiles do.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool IsSection(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = Trim(t.substr(1, close - 1));
  return true;
}

bool SplitKey(const std::string& line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return !key.empty();
}

bool Find(const std::string& strSection, const std::string& strKey, std::string& value) {
  const std::vector<CLine>& lines = ReadFile().lines;
  bool bIn = false;
  for (const CLine& line : lines) {
    std::string name, key, v;
    if (IsSection(line.strText, name)) {
      bIn = SameName(name, strSection);
    } else if (bIn && SplitKey(line.strText, key, v) && SameName(key, strKey)) {
      value = v;
      return true;
    }
  }
  return false;
}

// Sets (or with pValue nullptr removes) one key of the first section of that name and
// writes the file back.
bool Store(const std::string& strSection, const std::string& strKey, const std::string* pValue) {
  // Writing back a file that was not read whole would cut it at the read limit.
  if (!ReadFile().bWhole) return false;
  std::vector<CLine> lines = ReadLines();
  const bool bUtf8 = ReadFile().bUtf8Mark;
  int nSection = -1, nEnd = -1, nKey = -1;  // nEnd: one past the section's last non-blank line
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string name, key, v;
    if (IsSection(lines[i].strText, name)) {
      if (nSection >= 0) break;  // the end of the section we wanted
      if (SameName(name, strSection)) nSection = nEnd = static_cast<int>(i) + 1;
    } else if (nSection >= 0) {
      if (!Trim(lines[i].strText).empty()) nEnd = static_cast<int>(i) + 1;
      if (nKey < 0 && SplitKey(lines[i].strText, key, v) && SameName(key, strKey)) nKey = static_cast<int>(i);
    }
  }
  if (!pValue) {
    if (nKey < 0) return true;
    lines.erase(lines.begin() + nKey);
  } else if (nKey >= 0) {
    lines[nKey] = MakeLine(strKey + "=" + *pValue, bUtf8);
  } else if (nSection >= 0) {
    lines.insert(lines.begin() + nEnd, MakeLine(strKey + "=" + *pValue, bUtf8));
  } else {
    lines.push_back(MakeLine("[" + strSection + "]", bUtf8));
    lines.push_back(MakeLine(strKey + "=" + *pValue, bUtf8));
  }
  std::string bytes(bUtf8 ? kUtf8Mark : std::string_view());
  for (const CLine& line : lines) bytes += line.strRaw + "\r\n";
  if (!SafeWriteFile(g_strPath, bytes)) return false;
  // What we wrote is what the file now holds.
  struct stat st {};
  if (stat(g_strPath.c_str(), &st) == 0) {
    g_cache.bValid = true;
    g_cache.bWhole = true;
    g_cache.bUtf8Mark = bUtf8;
    g_cache.st = st;
    g_cache.lines = std::move(lines);
  } else {
    g_cache.bValid = false;
  }
  return true;
}

}  // namespace

void SetProfilePath(const std::string& strPath) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_strPath = strPath;
  g_cache.bValid = false;
}

std::string GetProfilePath() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_strPath;
}

int GetProfileInt(const std::string& strSection, const std::string& strKey, int nDefault) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string v;
  if (!Find(strSection, strKey, v) || v.empty()) return nDefault;
  // Decimal text; leading digits count, as the profile functions read them.
  char* end = nullptr;
  long long n = strtoll(v.c_str(), &end, 10);
  if (end == v.c_str()) return 0;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

std::string GetProfileString(const std::string& strSection, const std::string& strKey, const std::string& strDefault) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string v;
  if (!Find(strSection, strKey, v)) return strDefault;
  // A value in double quotes loses them.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return v;
}

bool GetProfileBinary(const std::string& strSection, const std::string& strKey, std::vector<uint8_t>& out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string v;
  out.clear();
  if (!Find(strSection, strKey, v) || v.empty()) return false;
  return DecodeProfileBinary(v, out);
}

bool WriteProfileInt(const std::string& strSection, const std::string& strKey, int nValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string v = std::to_string(nValue);
  return Store(strSection, strKey, &v);
}

bool WriteProfileString(const std::string& strSection, const std::string& strKey, const std::string& strValue) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // A line break in a value would split the line: keep the value on one line.
  std::string v;
  for (char c : strValue) v.push_back((c == '\r' || c == '\n') ? ' ' : c);
  // Reading trims blanks and one pair of enclosing quotes: a value that would lose
  // either is written in quotes, so it reads back as it was.
  bool bEdgeBlank = !v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t');
  bool bQuoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
  if (bEdgeBlank || bQuoted) v = "\"" + v + "\"";
  return Store(strSection, strKey, &v);
}

bool WriteProfileBinary(const std::string& strSection, const std::string& strKey, const uint8_t* p, size_t n) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string v = EncodeProfileBinary(p, n);
  return Store(strSection, strKey, &v);
}

bool DeleteProfileKey(const std::string& strSection, const std::string& strKey) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Store(strSection, strKey, nullptr);
}

std::string EncodeProfileBinary(const uint8_t* p, size_t n) {
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(static_cast<char>('A' + (p[i] & 0x0F)));
    s.push_back(static_cast<char>('A' + (p[i] >> 4)));
  }
  return s;
}

bool DecodeProfileBinary(const std::string& strText, std::vector<uint8_t>& out) {
  out.clear();
  if (strText.size() % 2 != 0) return false;
  out.reserve(strText.size() / 2);
  for (size_t i = 0; i < strText.size(); i += 2) {
    int lo = strText[i] - 'A', hi = strText[i + 1] - 'A';
    if (lo < 0 || lo > 15 || hi < 0 || hi > 15) {
      out.clear();
      return false;
    }
    out.push_back(static_cast<uint8_t>(lo | (hi << 4)));
  }
  return true;
}

void ApplyCodePageSetting() {
  // The settings file itself is read in the default code page before this is known.
  std::string strName = GetSettingString(setting::kCodePage);
  SetCodePage(strName);
}
