#include "reports/template_report.h"

#include <algorithm>
#include <array>
#include <semaphore>
#include <span>

#include "reports/html_report.h"
#include "reports/report_table.h"

namespace {

struct CPlaceholder {
  std::string_view strName;
  const std::string* pValue;
};

// Appends text to out with each placeholder of the list replaced by its escaped value,
// in one left-to-right pass (no placeholder is a prefix of another, so at most one
// matches at any position).
// False (out cut short) once out holds more than nLimit bytes.
bool AppendSubstituted(std::string& out, std::string_view text, std::span<const CPlaceholder> list, size_t nLimit) {
  size_t start = 0;
  size_t i = text.find('$');
  while (i != std::string_view::npos) {
    if (out.size() > nLimit) return false;
    const CPlaceholder* hit = nullptr;
    for (const CPlaceholder& p : list) {
      if (text.compare(i, p.strName.size(), p.strName) == 0) {
        hit = &p;
        break;
      }
    }
    if (hit) {
      out.append(text.data() + start, i - start);
      AppendHtmlEscaped(out, *hit->pValue);
      start = i + hit->strName.size();
      i = text.find('$', start);
    } else {
      i = text.find('$', i + 1);
    }
  }
  out.append(text.data() + start, text.size() - start);
  return out.size() <= nLimit;
}

// The text strictly between the first start marker and the first end marker; empty
// when either is missing or the end marker stands first.
std::string_view Between(std::string_view text, std::string_view strStart, std::string_view strEnd) {
  size_t b = text.find(strStart);
  size_t e = text.find(strEnd);
  if (b == std::string_view::npos || e == std::string_view::npos) return {};
  b += strStart.size();
  if (e < b) return {};
  return text.substr(b, e - b);
}

}  // namespace

// The page of at most nLimit bytes; larger: "" and *pbTooLarge true.
static std::string FillWithin(const CReportTable& t, std::string_view strTemplate, bool* pbTooLarge, size_t nLimit) {
  if (pbTooLarge) *pbTooLarge = false;
  auto tooLarge = [pbTooLarge] {
    if (pbTooLarge) *pbTooLarge = true;
    return std::string();
  };
  const std::string& strPath = t.m_strImagePath;
  size_t slash = strPath.find_last_of('/');
  const std::string strName = slash == std::string::npos ? strPath : strPath.substr(slash + 1);
  const std::string strAddress = ImageAddress(strPath);
  const std::array<CPlaceholder, 8> page = {{
      {"$Name", &strName},
      {"$ImgName", &strPath},
      {"$ImgPath", &strAddress},
      {"$FileSize", &t.m_info.attr[kAttrSize]},
      {"$Create", &t.m_info.attr[kAttrCreated]},
      {"$Make", &t.m_info.attr[kAttrModified]},
      {"$Access", &t.m_info.attr[kAttrAccessed]},
      {"$ByteOrd", &t.m_info.attr[kAttrByteOrder]},
  }};

  std::string out;
  out.reserve(strTemplate.size() + 256 + t.GetRowCount() * 128);

  constexpr std::string_view kLoopStart = "$S_LOOP", kLoopEnd = "$E_LOOP";
  size_t nLoop = strTemplate.find(kLoopStart);
  size_t nLoopEnd = nLoop == std::string_view::npos ? nLoop : strTemplate.find(kLoopEnd, nLoop + kLoopStart.size());
  if (nLoopEnd == std::string_view::npos) {
    // No complete loop block: the rows are dropped, the page placeholders filled.
    if (!AppendSubstituted(out, strTemplate, page, nLimit)) return tooLarge();
    return out;
  }

  // The row patterns are filled in the same single pass as the page placeholders in
  // them, so a file name inserted there is not searched for row placeholders.
  std::string_view strHead = Between(strTemplate, "$s_LoopH", "$e_LoopH");
  std::string_view strItem = Between(strTemplate, "$s_LoopI", "$e_LoopI");
  static const std::string kNone;
  std::array<CPlaceholder, 10> head;
  std::array<CPlaceholder, 11> item;
  std::copy(page.begin(), page.end(), head.begin());
  std::copy(page.begin(), page.end(), item.begin());
  head[8] = {"$IFD", &kNone};
  head[9] = {"$Count", &kNone};
  item[8] = {"$1st", &kNone};
  item[9] = {"$2nd", &kNone};
  item[10] = {"$3rd", &kNone};

  if (!AppendSubstituted(out, strTemplate.substr(0, nLoop), page, nLimit)) return tooLarge();
  for (size_t i = 0; i < t.GetRowCount(); ++i) {
    if (t.m_aRowKind[i] == kRowHeading) {
      head[8].pValue = &t.m_aColText[0][i];
      head[9].pValue = &t.m_aColText[1][i];
      if (!AppendSubstituted(out, strHead, head, nLimit)) return tooLarge();
    } else {
      for (int c = 0; c < 3; ++c) item[8 + c].pValue = &t.m_aColText[c][i];
      if (!AppendSubstituted(out, strItem, item, nLimit)) return tooLarge();
    }
  }
  if (!AppendSubstituted(out, strTemplate.substr(nLoopEnd + kLoopEnd.size()), page, nLimit)) return tooLarge();
  return out;
}

std::string FillHtmlTemplate(const CReportTable& t, std::string_view strTemplate, bool* pbTooLarge) {
  bool bLarge = false;
  std::string out = FillWithin(t, strTemplate, &bLarge, kUsualReportBytes);
  if (!bLarge) {
    if (pbTooLarge) *pbTooLarge = false;
    return out;
  }
  // A template that expands this far (a bomb, often) is filled again by at most two
  // threads at once, so a folder job's memory is the cap a few times, not once per
  // worker thread.
  static std::counting_semaphore<2> s_large(2);
  s_large.acquire();
  struct CRelease {
    ~CRelease() { s_large.release(); }
  } release;
  return FillWithin(t, strTemplate, pbTooLarge, kMaxReportBytes);
}
