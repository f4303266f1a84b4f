// Per-item work on several threads, finished in the order the items were given.
//
// A folder job hands one item per photo to Submit: its work (load, render, write)
// runs on a worker thread and returns a finishing step, which runs on the submitting
// thread, in submission order (progress counts, messages, anything that must come
// out as a single-threaded run gives it). With one thread there are no workers: each
// item's work and finishing step run inside Submit, exactly as a plain loop would.
//
// At most a few items per thread are in flight, so memory stays flat whatever the
// number of items; Submit waits (finishing what is done) while the window is full.
// The work of different items must not share mutable state.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class COrderedJobs {
 public:
  using Finish = std::function<void()>;
  using Work = std::function<Finish()>;

  // nThreads 0 or 1: no workers.
  explicit COrderedJobs(size_t nThreads);
  // Finishes every submitted item, then ends the workers.
  ~COrderedJobs();
  COrderedJobs(const COrderedJobs&) = delete;
  COrderedJobs& operator=(const COrderedJobs&) = delete;

  void Submit(Work work);
  // Waits for every submitted item and runs the finishing steps still due.
  void Drain();
  size_t GetThreadCount() const { return m_workers.empty() ? 1 : m_workers.size(); }

  // The machine's cores, at most 8 (more threads only wait for the disk), at least 1.
  static size_t DefaultThreadCount();

 private:
  struct CSlot {
    Work work;
    Finish finish;
    bool bDone = false;
  };
  void WorkerLoop();
  // Runs the finishing steps of the done items at the front; with bWait waits until
  // the front item is done first. Called with the lock held (it drops it around
  // each finishing step).
  void FinishFront(std::unique_lock<std::mutex>& lock, bool bWait);

  std::mutex m_mutex;
  std::condition_variable m_cvWork;  // workers: an item to take, or the end
  std::condition_variable m_cvDone;  // submitter: an item is done
  std::deque<std::shared_ptr<CSlot>> m_inOrder;  // submitted, not yet finished, in order
  std::deque<std::shared_ptr<CSlot>> m_toDo;     // submitted, not yet taken by a worker
  size_t m_nWindow = 0;
  bool m_bStop = false;
  std::vector<std::thread> m_workers;
};
