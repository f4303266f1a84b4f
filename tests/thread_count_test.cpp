// The thread count of a job: the free cores within half the cap and the cap, and the readings of
// the machine it comes from.
#include <gtest/gtest.h>

#include <sched.h>

#include "platform/thread_count.h"

TEST(ThreadCount, FreeCoresWithinHalfTheCapAndTheCap) {
  struct {
    size_t nCores, nRunning;
    double dLoad;
    size_t nCap, nThreads;
  } const cases[] = {
      {15, 0, 0.0, 6, 6},    // quiet: the cap, not every core
      {4, 0, 0.2, 6, 4},     // fewer cores than the cap
      {15, 12, 11.5, 6, 3},  // busy: what is left
      {15, 10, 10.0, 6, 5},
      {15, 14, 14.0, 6, 3},  // hardly a core free: still half the cap
      {15, 30, 40.0, 8, 4},
      {15, 20, 2.0, 6, 6},   // a burst the load average has not seen: the load counts
      {15, 2, 20.0, 6, 6},   // a load that has just ended: the runnable count counts
      {15, 10, 9.2, 6, 5},   // a fraction of a busy core is a busy core
      {2, 5, 5.0, 6, 1},     // two busy cores: half of them
      {1, 0, 0.0, 6, 1},
      {8, 0, 0.0, 0, 1},     // a cap of none is one
  };
  for (const auto& c : cases) {
    CCoreState s;
    s.nCores = c.nCores;
    s.nRunning = c.nRunning;
    s.dLoad = c.dLoad;
    EXPECT_EQ(ThreadCountFor(s, c.nCap), c.nThreads) << c.nCores << " cores, " << c.nRunning << " running, load " << c.dLoad;
  }
}

TEST(ThreadCount, ReadsTheKernelsFiles) {
  struct {
    const char* text;
    size_t nCores;
  } const quotas[] = {{"max 100000\n", 0}, {"200000 100000\n", 2}, {"150000 100000", 2},
                      {"50000 100000", 1}, {"", 0},                {"x 100000", 0}, {"100000 0", 0}};
  for (const auto& q : quotas) EXPECT_EQ(CoresOfQuota(q.text), q.nCores) << q.text;

  CCoreState s;
  ASSERT_TRUE(ParseLoadAvg("21.91 8.28 6.72 31/383 12219\n", s));
  EXPECT_DOUBLE_EQ(s.dLoad, 21.91);
  EXPECT_EQ(s.nRunning, 30u);  // less the reader
  for (const char* bad : {"", "0.10 0.20", "0.10 0.20 0.30 x/100 1", "a b c d e"}) {
    CCoreState t;
    EXPECT_FALSE(ParseLoadAvg(bad, t)) << bad;
    EXPECT_EQ(t.nRunning, 0u);
  }

  // The cores come from the affinity: a thread bound to one core sees one.
  cpu_set_t old, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof(old), &old), 0);
  int nFirst = 0;
  while (!CPU_ISSET(nFirst, &old)) ++nFirst;
  CPU_ZERO(&one);
  CPU_SET(nFirst, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const CCoreState bound = ReadCoreState();
  sched_setaffinity(0, sizeof(old), &old);
  EXPECT_EQ(bound.nCores, 1u);
  EXPECT_EQ(ThreadCountFor(bound), 1u);
}
