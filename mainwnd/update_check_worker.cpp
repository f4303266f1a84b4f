/*
 * Runs one request on a member thread: Start launches it, the caller polls TakeAnswer, and m_bDone
 * signals that m_answer may be read.
 */
#include "mainwnd/update_check_worker.h"

void CUpdateCheckWorker::Start(const std::string& strCheckUrl, int nOwnVersion, const std::string& strKey,
                               CHttpLimits limits) {
  // Joining first matters: assigning to a joinable std::thread terminates the program.
  Stop();
  m_bCancel = false;
  m_bDone = false;
  limits.pCancel = &m_bCancel;
  m_thread = std::thread([this, strCheckUrl, nOwnVersion, strKey, limits] {
    m_answer = FetchUpdateAnswer(strCheckUrl, nOwnVersion, strKey, limits);
    m_bDone = true;
  });
}

std::optional<CUpdateAnswer> CUpdateCheckWorker::TakeAnswer() {
  if (!m_thread.joinable() || !m_bDone) return std::nullopt;
  m_thread.join();
  return m_answer;
}

void CUpdateCheckWorker::Stop() {
  if (!m_thread.joinable()) return;
  m_bCancel = true;
  m_thread.join();
}
