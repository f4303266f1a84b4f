// Per-item work on several threads, finished in the order the items were given.
//
// A folder job hands one item per photo to Submit: its work (load, render, write)
// runs on a worker thread and returns a finishing step, which runs on the submitting
// thread, in submission order (progress counts, messages, anything that must come
// out as a single-threaded run gives it). With one thread there are no workers: each
// item's work and finishing step run inside Submit, exactly as a plain loop would.
//
// At most a few items per thread are in flight (or the count the owner sets), so
// memory stays flat whatever the number of items; once the window is full, Submit
// finishes items until it is half empty before it returns, so that the submitting
// thread wakes once per run of items, not once per item. The work of
// different items must not share mutable state.
//
// A caller that must stay responsive (a window's run) asks for pumping: the work then
// runs on a worker even with one thread, and while the caller waits it turns the
// message pump (platform/abort.h) once a millisecond, so a cancel button is seen.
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
  static constexpr size_t kInFlightPerThread = 4;

  // nThreads 0 or 1: no workers, unless bPumpWhileWaiting (then one). nInFlight: the
  // most items submitted and not yet finished (0: kInFlightPerThread per thread).
  // Workers that the system refuses to start leave fewer (none: the work runs inside
  // Submit).
  explicit COrderedJobs(size_t nThreads, size_t nInFlight = 0, bool bPumpWhileWaiting = false);
  // Finishes every submitted item, then ends the workers.
  ~COrderedJobs();
  COrderedJobs(const COrderedJobs&) = delete;
  COrderedJobs& operator=(const COrderedJobs&) = delete;

  void Submit(Work work);
  // Waits for every submitted item and runs the finishing steps still due.
  void Drain();
  // From a finishing step: waits until the work of every item still submitted has
  // ended (their finishing steps stay due, in order), then runs fn on a worker with
  // nothing else running, waiting as Submit waits. Without workers fn runs here.
  // (Work that failed for want of a resource the others held is done again alone.)
  void RunAlone(const std::function<void()>& fn);
  size_t GetThreadCount() const { return m_workers.empty() ? 1 : m_workers.size(); }
  // Once drop() holds when a worker looks for its next item (a cancelled run), the
  // items no worker has taken yet are dropped: their work never runs and their
  // finishing steps never come, while the items already on workers end as usual.
  // Workers take items in order, so those that ran are the first ones submitted. Set
  // before the first Submit; drop is asked with the lock held and must be quick.
  void DropQueuedWhen(std::function<bool()> drop) { m_dropWhen = std::move(drop); }

  // The cores free at this moment, within the bounds of platform/thread_count.h
  // (ThreadCountFor).
  static size_t DefaultThreadCount();

 private:
  struct CSlot {
    Work work;
    Finish finish;
    bool bDone = false;
    bool bAlone = false;  // RunAlone's, never dropped
  };
  void WorkerLoop();
  // Runs the finishing steps of the done items at the front; with bWait waits until
  // the front item is done first. Called with the lock held (it drops it around
  // each finishing step).
  void FinishFront(std::unique_lock<std::mutex>& lock, bool bWait);
  // Waits for the front item, or until ready() holds, pumping messages between short
  // waits when asked (ready is checked with the lock held).
  void WaitFront(std::unique_lock<std::mutex>& lock);
  void WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready);
  // Marks the queued items done with nothing to finish (the lock held).
  void DropQueued();

  std::mutex m_mutex;
  std::condition_variable m_cvWork;  // workers: an item to take, or the end
  std::condition_variable m_cvDone;  // submitter: an item is done
  std::deque<std::shared_ptr<CSlot>> m_inOrder;  // submitted, not yet finished, in order
  std::deque<std::shared_ptr<CSlot>> m_toDo;     // submitted, not yet taken by a worker
  const CSlot* m_pAwaited = nullptr;  // the item the submitter waits for, if only that one
  size_t m_nWindow = 0;
  size_t m_nIdle = 0;  // workers waiting for an item
  bool m_bPump = false;
  bool m_bStop = false;
  std::function<bool()> m_dropWhen;
  std::vector<std::thread> m_workers;
};
