#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace {

std::mutex g_mutex;
std::string g_strCodePage = "CP932";
unsigned g_nGeneration = 1;  // bumped on every change so threads drop stale converters

// One pair of converters per thread: iconv_t is not safe to share between threads.
struct Converters {
  unsigned nGeneration = 0;
  iconv_t toCp = (iconv_t)-1;
  iconv_t fromCp = (iconv_t)-1;
  ~Converters() { Close(); }
  void Close() {
    if (toCp != (iconv_t)-1) iconv_close(toCp);
    if (fromCp != (iconv_t)-1) iconv_close(fromCp);
    toCp = fromCp = (iconv_t)-1;
  }
};

Converters& ThreadConverters() {
  thread_local Converters conv;
  std::string strName;
  unsigned nGen;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    nGen = g_nGeneration;
    if (conv.nGeneration == nGen) return conv;
    strName = g_strCodePage;
  }
  conv.Close();
  conv.toCp = iconv_open(strName.c_str(), "UTF-8");
  conv.fromCp = iconv_open("UTF-8", strName.c_str());
  if (conv.toCp == (iconv_t)-1) conv.toCp = iconv_open("CP932", "UTF-8");
  if (conv.fromCp == (iconv_t)-1) conv.fromCp = iconv_open("UTF-8", "CP932");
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

// Runs cd over the input; on an input it cannot convert it writes "?" and skips
// `skip(p)` bytes. Never loops for ever: every round consumes at least one byte.
template <typename Skip>
std::string Convert(iconv_t cd, std::string_view in, Skip skip) {
  std::string out;
  if (cd == (iconv_t)-1) return std::string(in);
  out.reserve(in.size() * 3 / 2 + 8);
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
      size_t n = skip(static_cast<unsigned char>(*pIn));
      if (n > nIn) n = nIn;
      pIn += n;
      nIn -= n;
      out.push_back('?');
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* pOut = buf;
  size_t nOut = sizeof(buf);
  iconv(cd, nullptr, nullptr, &pOut, &nOut);
  out.append(buf, pOut - buf);
  return out;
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

bool IsPlainAscii(std::string_view str) {
  for (unsigned char c : str)
    if (c >= 0x80) return false;
  return true;
}

std::string ToCodePage(std::string_view strUtf8) {
  if (IsPlainAscii(strUtf8)) return std::string(strUtf8);
  return Convert(ThreadConverters().toCp, strUtf8, Utf8SeqLen);
}

std::string FromCodePage(std::string_view strBytes) {
  if (IsPlainAscii(strBytes)) return std::string(strBytes);
  return Convert(ThreadConverters().fromCp, strBytes, [](unsigned char) { return size_t(1); });
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t n = Utf8SeqLen(c);
    char32_t cp = 0xFFFD;
    if (n == 1 && c < 0x80) {
      cp = c;
    } else if (n > 1 && i + n <= s.size()) {
      cp = c & (0x7F >> n);
      bool ok = true;
      for (size_t k = 1; k < n; ++k) {
        unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) { ok = false; n = k; break; }
        cp = (cp << 6) | (cc & 0x3F);
      }
      if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else {
      n = 1;
    }
    i += n;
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
  return out;
}
