// The ordered jobs: work on several threads, finishing steps on the submitting
// thread in submission order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ordered_jobs.h"
#include "platform/thread_count.h"

TEST(OrderedJobs, FinishesInSubmissionOrder) {
  // Work that takes longer the earlier it was submitted still finishes in order, on
  // the submitting thread, with at most the window in flight.
  for (size_t nThreads : {1u, 3u, 8u}) {
    std::vector<int> finished;
    const std::thread::id caller = std::this_thread::get_id();
    bool bOnCaller = true;
    {
      COrderedJobs jobs(nThreads);
      EXPECT_EQ(jobs.GetThreadCount(), nThreads);
      for (int i = 0; i < 200; ++i) {
        jobs.Submit([i, &finished, &bOnCaller, caller]() -> COrderedJobs::Finish {
          if (i % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
          return [i, &finished, &bOnCaller, caller] {
            bOnCaller = bOnCaller && std::this_thread::get_id() == caller;
            finished.push_back(i);
          };
        });
      }
    }
    ASSERT_EQ(finished.size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(finished[i], i) << nThreads;
    EXPECT_TRUE(bOnCaller);
  }
  EXPECT_GE(COrderedJobs::DefaultThreadCount(), 1u);
  EXPECT_LE(COrderedJobs::DefaultThreadCount(), kMostUsefulThreads);
}

TEST(OrderedJobs, WindowBoundsTheItemsInFlight) {
  // However fast the work, no more than the window is submitted and not finished: the
  // submitter finishes a run of items whenever it is full.
  for (size_t nWindow : {2u, 8u, 0u}) {
    size_t nSubmitted = 0, nFinished = 0, nMost = 0;
    {
      COrderedJobs jobs(3, nWindow);
      for (int i = 0; i < 500; ++i) {
        ++nSubmitted;
        jobs.Submit([&nFinished]() -> COrderedJobs::Finish { return [&nFinished] { ++nFinished; }; });
        nMost = std::max(nMost, nSubmitted - nFinished);
      }
    }
    EXPECT_EQ(nFinished, 500u);
    EXPECT_LE(nMost, nWindow ? nWindow : 3 * COrderedJobs::kInFlightPerThread) << nWindow;
    EXPECT_GE(nMost, 1u);
  }
}

TEST(OrderedJobs, RunAloneWaitsForTheOthersAndKeepsTheOrder) {
  // The finishing step of item 3 does work again alone: by then the work of every
  // item submitted after it has ended, and none runs beside it; the finishing steps
  // still come in order.
  for (size_t nThreads : {1u, 4u}) {
    std::atomic<int> nRunning{0}, nEnded{0};
    int nSubmitted = 0, nEndedAtAlone = -1, nRunningAtAlone = -1;
    std::vector<int> finished;
    {
      COrderedJobs jobs(nThreads, 6);
      for (int i = 0; i < 12; ++i) {
        ++nSubmitted;
        jobs.Submit([&, i]() -> COrderedJobs::Finish {
          ++nRunning;
          std::this_thread::sleep_for(std::chrono::milliseconds(i > 3 && i < 8 ? 5 : 0));
          --nRunning;
          ++nEnded;
          return [&, i] {
            if (i == 3) {
              jobs.RunAlone([&] {
                nEndedAtAlone = nEnded;
                nRunningAtAlone = nRunning;
              });
              EXPECT_EQ(nEndedAtAlone, nSubmitted) << nThreads;
            }
            finished.push_back(i);
          };
        });
      }
    }
    EXPECT_EQ(nRunningAtAlone, 0) << nThreads;
    ASSERT_EQ(finished.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(finished[i], i) << nThreads;
  }
}

TEST(OrderedJobs, ACancelDropsTheItemsNoWorkerHasBegun) {
  // Two workers hold the first two items until the cancel; the other ten wait in the
  // window. After it only the two run to the end: the rest never start and never
  // finish, and the two that ran are the first ones submitted.
  std::atomic<bool> bCancel{false}, bRelease{false};
  std::atomic<int> nStarted{0};
  std::vector<int> started, finished;
  std::mutex mutex;
  {
    COrderedJobs jobs(2, 16);
    jobs.DropQueuedWhen([&bCancel] { return bCancel.load(); });
    for (int i = 0; i < 12; ++i) {
      jobs.Submit([&, i]() -> COrderedJobs::Finish {
        {
          std::lock_guard<std::mutex> lock(mutex);
          started.push_back(i);
        }
        ++nStarted;
        while (!bRelease) std::this_thread::sleep_for(std::chrono::microseconds(100));
        return [&finished, i] { finished.push_back(i); };
      });
    }
    while (nStarted < 2) std::this_thread::sleep_for(std::chrono::microseconds(100));
    bCancel = true;
    bRelease = true;
  }
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<int>{0, 1}));
  EXPECT_EQ(finished, (std::vector<int>{0, 1}));
}
