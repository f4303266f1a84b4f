#include "platform/ordered_jobs.h"

#include <algorithm>

COrderedJobs::COrderedJobs(size_t nThreads) {
  if (nThreads <= 1) return;
  m_nWindow = 4 * nThreads;
  m_workers.reserve(nThreads);
  for (size_t i = 0; i < nThreads; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

COrderedJobs::~COrderedJobs() {
  Drain();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStop = true;
  }
  m_cvWork.notify_all();
  for (std::thread& t : m_workers) t.join();
}

size_t COrderedJobs::DefaultThreadCount() {
  size_t n = std::thread::hardware_concurrency();
  return std::clamp<size_t>(n, 1, 8);
}

void COrderedJobs::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_cvWork.wait(lock, [this] { return m_bStop || !m_toDo.empty(); });
    if (m_toDo.empty()) return;  // stopping, nothing left
    std::shared_ptr<CSlot> slot = std::move(m_toDo.front());
    m_toDo.pop_front();
    lock.unlock();
    Finish finish = slot->work();
    lock.lock();
    slot->finish = std::move(finish);
    slot->work = nullptr;
    slot->bDone = true;
    m_cvDone.notify_all();
  }
}

void COrderedJobs::FinishFront(std::unique_lock<std::mutex>& lock, bool bWait) {
  while (!m_inOrder.empty()) {
    if (!m_inOrder.front()->bDone) {
      if (!bWait) return;
      m_cvDone.wait(lock, [this] { return m_inOrder.front()->bDone; });
    }
    std::shared_ptr<CSlot> slot = std::move(m_inOrder.front());
    m_inOrder.pop_front();
    bWait = false;
    lock.unlock();
    if (slot->finish) slot->finish();
    lock.lock();
  }
}

void COrderedJobs::Submit(Work work) {
  if (m_workers.empty()) {
    if (Finish finish = work()) finish();
    return;
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  FinishFront(lock, false);
  while (m_inOrder.size() >= m_nWindow) FinishFront(lock, true);
  auto slot = std::make_shared<CSlot>();
  slot->work = std::move(work);
  m_inOrder.push_back(slot);
  m_toDo.push_back(std::move(slot));
  lock.unlock();
  m_cvWork.notify_one();
}

void COrderedJobs::Drain() {
  if (m_workers.empty()) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_inOrder.empty()) FinishFront(lock, true);
}
