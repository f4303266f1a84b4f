// The update check's request on a thread of its own, so that the window that asked stays
// responsive while a slow or silent server is waited for. The window polls for the answer;
// destroying the worker (the window closed) cancels the request and waits for its thread,
// which libcurl lets go within about a second.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "mainwnd/update_check.h"

class CUpdateCheckWorker {
 public:
  CUpdateCheckWorker() = default;
  CUpdateCheckWorker(const CUpdateCheckWorker&) = delete;
  CUpdateCheckWorker& operator=(const CUpdateCheckWorker&) = delete;
  ~CUpdateCheckWorker() { Stop(); }

  // Starts one request (a running one is cancelled first).
  void Start(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
             CHttpLimits limits = CHttpLimits());
  // True from Start until its answer has been taken.
  bool IsChecking() const { return m_thread.joinable(); }
  // The answer once the request has ended (then the worker is idle again), else nothing.
  std::optional<CUpdateAnswer> TakeAnswer();
  // Cancels a running request and waits for its thread.
  void Stop();

 private:
  std::thread m_thread;
  std::atomic<bool> m_bCancel{false};
  std::atomic<bool> m_bDone{false};
  CUpdateAnswer m_answer;  // written by the thread before m_bDone turns true
};
