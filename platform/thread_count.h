// How many threads a job that is limited by the processor and one folder's writes
// should start: the cores this process may use that no one else is using right now,
// within half the cap and the cap (the count past which more threads gain nothing).
//
// On a quiet machine a job gets the cap. Threads beyond the free cores only queue
// behind other work, where every wake of a thread waits for a core; but the scheduler
// still gives the job its share of a busy machine (each session gets one), which a
// few threads use better than one: measured on 15 cores loaded with other sessions'
// work, 3 to 4 threads took 0.65 of the time of one and 8 were no faster than 4.
#pragma once

#include <cstddef>
#include <string_view>

// What the machine looks like at the start of a job.
struct CCoreState {
  size_t nCores = 1;    // cores the process may run on (affinity and CPU quota)
  size_t nRunning = 0;  // runnable threads of others right now
  double dLoad = 0;     // the one-minute load average
};

// The cap: writing reports into one folder on 15 cores, 6 threads were as fast as 8
// and 12 were slower (the folder takes one new name at a time).
constexpr size_t kMostUsefulThreads = 6;

// The count for a state: the cores less the busy ones (the smaller of the runnable
// count and the load average, so that neither a passing burst nor a load that has
// just ended takes cores away), within half of nCap and nCap, and at most the cores;
// at least 1.
size_t ThreadCountFor(const CCoreState& state, size_t nCap = kMostUsefulThreads);

// The state of this machine now: sched_getaffinity, the cgroup's cpu.max, and the
// runnable count and load of /proc/loadavg (nRunning and dLoad 0 without it).
CCoreState ReadCoreState();

// Parsers of the two files, for ReadCoreState and the tests: the cores a cpu.max of
// "QUOTA PERIOD" allows (0 for "max" or anything else), and /proc/loadavg's text into
// state (false when it is not "L1 L5 L15 R/T LAST"; R counts the reader itself).
size_t CoresOfQuota(std::string_view strCpuMax);
bool ParseLoadAvg(std::string_view strLoadAvg, CCoreState& state);
