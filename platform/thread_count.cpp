/*
 * Chooses a job's thread count from the state of the machine. ReadCoreState fills a CCoreState
 * from the affinity mask, the cgroup quota and the load file, and ThreadCountFor does plain
 * arithmetic on it. The parsers take text rather than paths; an unreadable file becomes an empty
 * text, which they reject, so the state keeps the values it had.
 */
#include "platform/thread_count.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// A small file of /proc or /sys whole ("" when it cannot be read).
std::string ReadSmallFile(const char* pszPath) {
  std::string s;
  if (FILE* f = fopen(pszPath, "re")) {
    char buf[4096];
    const size_t n = fread(buf, 1, sizeof(buf), f);
    s.assign(buf, n);
    fclose(f);
  }
  return s;
}

// The next number of s from pos on (skipping blanks), as a double; false when none.
bool NextNumber(std::string_view s, size_t& pos, double& d, char cEnd) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  const size_t nStart = pos;
  while (pos < s.size() && (s[pos] == '.' || (s[pos] >= '0' && s[pos] <= '9'))) ++pos;
  // A run of more than 20 digits and dots is refused, as is an empty one. pos may already have
  // moved when false is returned, so callers stop at the first failure.
  if (pos == nStart || pos - nStart > 20) return false;
  // The end character is checked but not consumed: a blank is skipped by the next call.
  if (cEnd && (pos >= s.size() || s[pos] != cEnd)) return false;
  d = strtod(std::string(s.substr(nStart, pos - nStart)).c_str(), nullptr);
  return true;
}

}  // namespace

// With 15 cores and a cap of 6 the result lies between 3 and 6. 12 runnable threads and a load of
// 10.2 make 11 busy cores, leaving 4 free, so 4 threads; with no core free it is still 3.
size_t ThreadCountFor(const CCoreState& state, size_t nCap) {
  const size_t nMost = std::max<size_t>(1, std::min(nCap, state.nCores));
  const size_t nLeast = std::max<size_t>(1, nMost / 2);
  const double dBusy = std::min(static_cast<double>(state.nRunning), std::max(state.dLoad, 0.0));
  const size_t nBusy = static_cast<size_t>(std::ceil(dBusy));
  const size_t nFree = state.nCores > nBusy ? state.nCores - nBusy : 0;
  return std::clamp(nFree, nLeast, nMost);
}

size_t CoresOfQuota(std::string_view strCpuMax) {
  size_t pos = 0;
  double dQuota = 0, dPeriod = 0;
  // The text "max" has no digits, so the first number already fails and 0 reports that there is no
  // quota.
  if (!NextNumber(strCpuMax, pos, dQuota, ' ') || !NextNumber(strCpuMax, pos, dPeriod, 0) || dPeriod <= 0) return 0;
  // Part of a core counts as a whole one: "150000 100000" is 1.5 and gives 2.
  return std::max<size_t>(1, static_cast<size_t>(std::ceil(dQuota / dPeriod)));
}

bool ParseLoadAvg(std::string_view s, CCoreState& state) {
  size_t pos = 0;
  double dLoad1 = 0, d = 0, dRunnable = 0;
  if (!NextNumber(s, pos, dLoad1, ' ') || !NextNumber(s, pos, d, ' ') || !NextNumber(s, pos, d, ' ') ||
      !NextNumber(s, pos, dRunnable, '/'))
    return false;
  state.dLoad = dLoad1;
  // The thread reading the file is one of the runnable ones.
  state.nRunning = dRunnable >= 1 ? static_cast<size_t>(dRunnable) - 1 : 0;
  return true;
}

CCoreState ReadCoreState() {
  CCoreState state;
  cpu_set_t set;
  CPU_ZERO(&set);
  // When the call fails the count falls back to hardware_concurrency, which may itself return 0,
  // hence the minimum of 1.
  const int nAffinity = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
  state.nCores = nAffinity > 0 ? static_cast<size_t>(nAffinity) : std::max(1u, std::thread::hardware_concurrency());
  // The process's own cgroup (the line "0::/PATH", the unified hierarchy) may cap its time.
  const std::string strGroups = ReadSmallFile("/proc/self/cgroup");
  size_t nLine = strGroups.compare(0, 3, "0::") == 0 ? 0 : strGroups.find("\n0::");
  if (nLine != std::string::npos) {
    // Steps over "0::" (3 characters) or "\n0::" (4), so that nLine stands at the start of the
    // path.
    nLine += nLine ? 4 : 3;
    std::string strPath = "/sys/fs/cgroup" + strGroups.substr(nLine, strGroups.find('\n', nLine) - nLine);
    // A path with ".." would lead out of the cgroup mount, so no quota is read for it.
    if (strPath.find("..") == std::string::npos) {
      strPath += strPath.back() == '/' ? "cpu.max" : "/cpu.max";
      if (const size_t nQuota = CoresOfQuota(ReadSmallFile(strPath.c_str())))
        state.nCores = std::min(state.nCores, nQuota);
    }
  }
  ParseLoadAvg(ReadSmallFile("/proc/loadavg"), state);
  return state;
}
