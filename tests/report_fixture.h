// A small report table made by hand, for the writers' exact-output tests, and a guard
// that points the settings file at a temporary folder for one test.
#pragma once

#include <string>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "reports/report_table.h"

// Two IFDs: the 0th with two entries (one value with the characters HTML and CSV
// care about), the GPS IFD with one. The information block is LoadTargetFile's
// (ending in "\r\n").
inline void FillSmallTable(CReportTable& t, const std::string& strPath = "/pics/a&b.jpg") {
  t.m_strImagePath = strPath;
  t.m_info.bShown = true;
  t.m_info.strPath = strPath;
  t.m_info.attr = {"1,234", "2024年01月02日、03:04:05", "2024年02月03日、04:05:06", "2024年03月04日、05:06:07",
                   "リトルエンディアン"};
  t.m_info.bLineEnd = true;
  t.ClearRows();
  auto add = [&](const char* a, const char* b, const char* c, unsigned kind) {
    t.m_aColText[0].push_back(a);
    t.m_aColText[1].push_back(b);
    t.m_aColText[2].push_back(c);
    t.m_aRowKind.push_back(kind);
  };
  add("0th IFD", "2項目", "", kRowHeading);
  add("0x010F", "画像入力機器のメーカー名", "Maker", 0);
  add("0x010E", "画像タイトル", "<b>\"Tom & Jerry\"</b>", 0);
  add("GPS IFD", "1項目", "", kRowHeading);
  add("0x0000", "GPSタグのバージョン", "2.2.0.0", 0);
}

// Points the settings at a file in the given folder for its lifetime.
class CProfileGuard {
 public:
  explicit CProfileGuard(const std::string& strPath) : m_strOld(GetProfilePath()) { SetProfilePath(strPath); }
  ~CProfileGuard() { SetProfilePath(m_strOld); }

 private:
  std::string m_strOld;
};

// Records the message boxes shown during its lifetime and answers them.
class CMessageRecorder {
 public:
  explicit CMessageRecorder(int nAnswer = kIdOk) {
    s_pThis = this;
    m_nAnswer = nAnswer;
    SetMessageHook(&Hook);
  }
  ~CMessageRecorder() {
    SetMessageHook(nullptr);
    s_pThis = nullptr;
  }
  std::string m_strLog;  // "caption|text\n" per box
  int m_nCount = 0;
  int m_nAnswer;

 private:
  static int Hook(const std::string& text, const std::string& caption, int) {
    s_pThis->m_strLog += caption + "|" + text + "\n";
    ++s_pThis->m_nCount;
    return s_pThis->m_nAnswer;
  }
  static inline CMessageRecorder* s_pThis = nullptr;
};
