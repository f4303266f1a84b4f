#include "platform/codepage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/cp932_extras.h"
#include "platform/utf8.h"

namespace {

std::mutex g_mutex;
std::string g_strCodePage = "CP932";
// Bumped (under the mutex) on every change so threads drop stale converters; read
// without the lock on every conversion, which is the hot path of folder jobs.
std::atomic<unsigned> g_nGeneration{1};

// One pair of converters per thread: iconv_t is not safe to share between threads.
struct Converters {
  unsigned nGeneration = 0;
  iconv_t toCp = (iconv_t)-1;
  iconv_t fromCp = (iconv_t)-1;
  bool bCp932 = false;  // the Japanese systems' CP932: cp932_extras fills the gaps
  ~Converters() { Close(); }
  void Close() {
    if (toCp != (iconv_t)-1) iconv_close(toCp);
    if (fromCp != (iconv_t)-1) iconv_close(fromCp);
    toCp = fromCp = (iconv_t)-1;
  }
};

Converters& ThreadConverters() {
  thread_local Converters conv;
  if (conv.nGeneration == g_nGeneration.load(std::memory_order_acquire)) return conv;
  std::string strName;
  unsigned nGen;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    nGen = g_nGeneration.load(std::memory_order_relaxed);
    strName = g_strCodePage;
  }
  conv.Close();
  conv.toCp = iconv_open(strName.c_str(), "UTF-8");
  conv.fromCp = iconv_open("UTF-8", strName.c_str());
  if (conv.toCp == (iconv_t)-1) conv.toCp = iconv_open("CP932", "UTF-8");
  if (conv.fromCp == (iconv_t)-1) conv.fromCp = iconv_open("UTF-8", "CP932");
  conv.bCp932 = IsJapaneseCp932(strName);
  conv.nGeneration = nGen;
  return conv;
}

// Length of the UTF-8 sequence that starts with lead byte c (1 for a stray byte).
size_t Utf8SeqLen(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// What replaces input that cd cannot convert: appends the replacement to out and
// returns how many input bytes it stands for (at least one).
using Fallback = size_t (*)(const unsigned char* p, size_t nAvail, bool bCp932, std::string& out);

// Text to bytes: a character of the Japanese systems' extras, else "?" for one
// UTF-8 sequence.
size_t FallbackToCodePage(const unsigned char* p, size_t nAvail, bool bCp932, std::string& out) {
  size_t n = std::min(Utf8SeqLen(p[0]), nAvail);
  char bytes[2];
  const CUtf8Char ch = DecodeUtf8At(std::string_view(reinterpret_cast<const char*>(p), nAvail), 0);
  size_t nBytes = bCp932 && ch.bValid ? Cp932ExtraBytes(ch.cp, bytes) : 0;
  if (nBytes > 0) {
    out.append(bytes, nBytes);
  } else {
    out.push_back('?');
  }
  return n;
}

// Bytes to text: a single byte of the Japanese systems' extras, else "?" for one byte.
size_t FallbackFromCodePage(const unsigned char* p, size_t nAvail, bool bCp932, std::string& out) {
  char32_t cp = bCp932 ? Cp932ExtraChar(p[0]) : 0;
  if (cp != 0) {
    AppendUtf8(cp, out);
  } else {
    out.push_back('?');
  }
  return 1;
}

// Runs cd over the input, appending to out; input it cannot convert goes to the
// fallback. Never loops for ever: every round consumes at least one byte.
void Convert(iconv_t cd, std::string_view in, Fallback fallback, bool bCp932, std::string& out) {
  if (cd == (iconv_t)-1) {
    out.append(in);
    return;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* pIn = const_cast<char*>(in.data());
  size_t nIn = in.size();
  char buf[1024];
  while (nIn > 0) {
    char* pOut = buf;
    size_t nOut = sizeof(buf);
    size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
    out.append(buf, pOut - buf);
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (incomplete sequence at the end): replace and go on.
      size_t n = fallback(reinterpret_cast<const unsigned char*>(pIn), nIn, bCp932, out);
      if (n > nIn) n = nIn;
      pIn += n;
      nIn -= n;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* pOut = buf;
  size_t nOut = sizeof(buf);
  iconv(cd, nullptr, nullptr, &pOut, &nOut);
  out.append(buf, pOut - buf);
}

std::string Convert(iconv_t cd, std::string_view in, Fallback fallback, bool bCp932) {
  std::string out;
  out.reserve(in.size() * 3 / 2 + 8);
  Convert(cd, in, fallback, bCp932, out);
  return out;
}

// Length of the run of bytes below 0x80 at the start of [p, p + n), eight at a time.
size_t AsciiRunLength(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Code pages whose converted text is the plain concatenation of the conversions of
// its characters: no shift states, no byte-order mark. Only for these may a
// character be converted once and its bytes reused.
bool IsStatelessCodePage(std::string strName) {
  for (char& c : strName)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  static const char* const kNames[] = {"CP932", "SHIFT_JIS", "SHIFT-JIS", "SJIS", "WINDOWS-31J", "EUC-JP", "EUCJP"};
  for (const char* n : kNames)
    if (strName == n) return true;
  return strName.rfind("CP125", 0) == 0 || strName.rfind("WINDOWS-125", 0) == 0 || strName.rfind("ISO-8859-", 0) == 0;
}

// Per thread: the code-page bytes of each BMP character met so far, filled from the
// thread's converter on first use. Entry: 0 unknown, else (length << 24) | bytes
// (at most three bytes, first byte lowest). Report text repeats a few hundred
// characters over and over, so after the first photos every character is a lookup.
// The entries come zeroed from calloc, which maps large blocks lazily: a thread pays
// memory only for the pages of the characters it meets.
struct CFreeEntries {
  void operator()(uint32_t* p) const { std::free(p); }
};
struct CCharTable {
  unsigned nGeneration = 0;
  bool bUsable = false;
  std::unique_ptr<uint32_t[], CFreeEntries> aEntries;
};

CCharTable& ThreadCharTable(Converters& conv) {
  thread_local CCharTable table;
  if (table.nGeneration != conv.nGeneration) {
    std::string strName;
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      strName = g_strCodePage;
    }
    table.bUsable = conv.toCp != (iconv_t)-1 && IsStatelessCodePage(strName);
    table.aEntries.reset();
    if (table.bUsable) {
      table.aEntries.reset(static_cast<uint32_t*>(std::calloc(0x10000, sizeof(uint32_t))));
      table.bUsable = table.aEntries != nullptr;
    }
    table.nGeneration = conv.nGeneration;
  }
  return table;
}

// The entry of one character (its UTF-8 bytes p[0..n-1]); 0 when it cannot be kept.
uint32_t ConvertOneChar(const Converters& conv, const char* p, size_t n) {
  std::string out = Convert(conv.toCp, std::string_view(p, n), FallbackToCodePage, conv.bCp932);
  if (out.empty() || out.size() > 3) return 0;
  uint32_t e = static_cast<uint32_t>(out.size()) << 24;
  for (size_t i = 0; i < out.size(); ++i) e |= static_cast<uint32_t>(static_cast<unsigned char>(out[i])) << (8 * i);
  return e;
}

// The table-driven conversion of in, whose first nAscii bytes are plain ASCII. False
// (out unspecified) for input it does not handle: malformed UTF-8, characters beyond
// the BMP, a character that would not fit an entry. The caller then converts the
// whole text the slow way. ASCII runs are copied at once; the output buffer is sized
// once for the longest result (a two-byte UTF-8 character may take three bytes) and
// cut to what was written.
bool ConvertByTable(CCharTable& table, const Converters& conv, std::string_view in, size_t nAscii, std::string& out) {
  const size_t nIn = in.size();
  out.resize(nIn + nIn / 2);
  char* o = out.data();
  std::memcpy(o, in.data(), nAscii);
  o += nAscii;
  uint32_t* a = table.aEntries.get();
  size_t i = nAscii;
  while (i < nIn) {
    unsigned char c = in[i];
    if (c < 0x80) {
      size_t nRun = AsciiRunLength(in.data() + i, nIn - i);
      std::memcpy(o, in.data() + i, nRun);
      o += nRun;
      i += nRun;
      continue;
    }
    const CUtf8Char ch = DecodeUtf8At(in, i);
    if (!ch.bValid || ch.cp >= 0x10000) return false;
    const char32_t cp = ch.cp;
    const size_t n = ch.nLen;
    uint32_t e = a[cp];
    if (e == 0) {
      e = ConvertOneChar(conv, in.data() + i, n);
      if (e == 0) return false;
      a[cp] = e;
    }
    for (uint32_t k = 0, len = e >> 24; k < len; ++k) *o++ = static_cast<char>((e >> (8 * k)) & 0xFF);
    i += n;
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return true;
}

}  // namespace

void SetCodePage(const std::string& strName) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (strName.empty() || strName == g_strCodePage) return;
  iconv_t probe = iconv_open(strName.c_str(), "UTF-8");
  if (probe == (iconv_t)-1) return;  // unknown name: keep the current code page
  iconv_close(probe);
  g_strCodePage = strName;
  ++g_nGeneration;
}

std::string GetCodePage() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_strCodePage;
}

bool IsPlainAscii(std::string_view str) { return AsciiRunLength(str.data(), str.size()) == str.size(); }

std::string ToCodePage(std::string_view strUtf8) {
  const size_t nAscii = AsciiRunLength(strUtf8.data(), strUtf8.size());
  if (nAscii == strUtf8.size()) return std::string(strUtf8);
  Converters& conv = ThreadConverters();
  CCharTable& table = ThreadCharTable(conv);
  if (table.bUsable) {
    std::string out;
    if (ConvertByTable(table, conv, strUtf8, nAscii, out)) return out;
  }
  return Convert(conv.toCp, strUtf8, FallbackToCodePage, conv.bCp932);
}

std::string FromCodePage(std::string_view strBytes) {
  const size_t nAscii = AsciiRunLength(strBytes.data(), strBytes.size());
  if (nAscii == strBytes.size()) return std::string(strBytes);
  Converters& conv = ThreadConverters();
  return Convert(conv.fromCp, strBytes, FallbackFromCodePage, conv.bCp932);
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const CUtf8Char ch = DecodeUtf8At(s, i);
    char32_t cp = ch.cp;
    i += ch.nLen;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // lone surrogate
    }
    AppendUtf8(cp, out);
  }
  return out;
}
