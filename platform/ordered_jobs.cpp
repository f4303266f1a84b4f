#include "platform/ordered_jobs.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/abort.h"
#include "platform/thread_count.h"

COrderedJobs::COrderedJobs(size_t nThreads, size_t nInFlight, bool bPumpWhileWaiting) : m_bPump(bPumpWhileWaiting) {
  if (nThreads <= 1 && !m_bPump) return;
  nThreads = std::max<size_t>(nThreads, 1);
  m_nWindow = nInFlight ? nInFlight : kInFlightPerThread * nThreads;
  m_workers.reserve(nThreads);
  try {
    for (size_t i = 0; i < nThreads; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
  } catch (const std::system_error&) {
    // The workers that did start do the work; with none, Submit does it itself.
  }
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

size_t COrderedJobs::DefaultThreadCount() { return ThreadCountFor(ReadCoreState()); }

void COrderedJobs::WorkerLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    if (!m_bStop && m_toDo.empty()) {
      ++m_nIdle;
      m_cvWork.wait(lock, [this] { return m_bStop || !m_toDo.empty(); });
      --m_nIdle;
    }
    if (!m_toDo.empty() && m_dropWhen && m_dropWhen()) DropQueued();
    if (m_toDo.empty()) {
      if (m_bStop) return;  // stopping, nothing left
      continue;
    }
    std::shared_ptr<CSlot> slot = std::move(m_toDo.front());
    m_toDo.pop_front();
    lock.unlock();
    Finish finish = slot->work();
    lock.lock();
    slot->finish = std::move(finish);
    slot->work = nullptr;
    slot->bDone = true;
    // The submitter waiting for another item would only wake to wait again.
    if (!m_pAwaited || m_pAwaited == slot.get()) m_cvDone.notify_all();
  }
}

void COrderedJobs::DropQueued() {
  std::deque<std::shared_ptr<CSlot>> alone;
  for (std::shared_ptr<CSlot>& slot : m_toDo) {
    if (slot->bAlone) {
      alone.push_back(std::move(slot));
      continue;
    }
    slot->work = nullptr;
    slot->finish = nullptr;
    slot->bDone = true;
  }
  m_toDo = std::move(alone);
  m_cvDone.notify_all();
}

void COrderedJobs::FinishFront(std::unique_lock<std::mutex>& lock, bool bWait) {
  while (!m_inOrder.empty()) {
    if (!m_inOrder.front()->bDone) {
      if (!bWait) return;
      WaitFront(lock);
    }
    std::shared_ptr<CSlot> slot = std::move(m_inOrder.front());
    m_inOrder.pop_front();
    bWait = false;
    lock.unlock();
    if (slot->finish) slot->finish();
    lock.lock();
  }
}

void COrderedJobs::WaitFront(std::unique_lock<std::mutex>& lock) {
  // Only the end of the front item wakes this thread.
  m_pAwaited = m_inOrder.front().get();
  WaitFor(lock, [this] { return m_inOrder.front()->bDone; });
  m_pAwaited = nullptr;
}

void COrderedJobs::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready) {
  if (!m_bPump) {
    m_cvDone.wait(lock, ready);
    return;
  }
  // The wait ends as soon as the item is done; between waits, one pending message.
  while (!m_cvDone.wait_for(lock, std::chrono::milliseconds(1), ready)) {
    lock.unlock();
    PumpOneMessage();
    lock.lock();
  }
}

void COrderedJobs::RunAlone(const std::function<void()>& fn) {
  if (m_workers.empty()) {
    fn();
    return;
  }
  auto slot = std::make_shared<CSlot>();
  slot->bAlone = true;
  slot->work = [&fn]() -> Finish {
    fn();
    return nullptr;
  };
  std::unique_lock<std::mutex> lock(m_mutex);
  // Queued items are not done, so this also waits for the queue to be empty.
  WaitFor(lock, [this] {
    return std::all_of(m_inOrder.begin(), m_inOrder.end(), [](const auto& s) { return s->bDone; });
  });
  // Not in m_inOrder: it has no finishing step and no place in the order.
  m_toDo.push_back(slot);
  m_cvWork.notify_one();
  WaitFor(lock, [&slot] { return slot->bDone; });
}

void COrderedJobs::Submit(Work work) {
  if (m_workers.empty()) {
    if (Finish finish = work()) finish();
    return;
  }
  auto slot = std::make_shared<CSlot>();
  slot->work = std::move(work);
  std::unique_lock<std::mutex> lock(m_mutex);
  m_inOrder.push_back(slot);
  m_toDo.push_back(std::move(slot));
  if (m_nIdle > 0) {
    // Woken outside the lock, so that the worker need not wait for it at once.
    lock.unlock();
    m_cvWork.notify_one();
    lock.lock();
  }
  FinishFront(lock, false);
  if (m_inOrder.size() < m_nWindow) return;
  // A full window is let down to half before the next item goes in: one wake of this
  // thread finishes a run of items, and the workers still hold plenty to do meanwhile
  // (on a busy machine each wake may wait for a core).
  while (m_inOrder.size() > m_nWindow / 2) FinishFront(lock, true);
}

void COrderedJobs::Drain() {
  if (m_workers.empty()) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_inOrder.empty()) FinishFront(lock, true);
}
