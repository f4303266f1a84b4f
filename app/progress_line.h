// The progress line of a folder job on standard error: "done / total", redrawn at
// most ten times a second. The jobs show it only when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstdio>

class CProgressLine {
 public:
  explicit CProgressLine(size_t nTotal) : m_nTotal(nTotal) {}
  ~CProgressLine() {
    if (m_bShown) fputc('\n', stderr);
  }
  void Update(size_t nDone) {
    auto now = std::chrono::steady_clock::now();
    if (nDone != m_nTotal && m_bShown && now - m_last < std::chrono::milliseconds(100)) return;
    m_last = now;
    m_bShown = true;
    fprintf(stderr, "\r%zu / %zu", nDone, m_nTotal);
    fflush(stderr);
  }

 private:
  size_t m_nTotal;
  bool m_bShown = false;
  std::chrono::steady_clock::time_point m_last;
};
