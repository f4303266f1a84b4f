/*
 * Reads the environment on every call; text without a leading number gives 0 and so falls back to
 * the default.
 */
#include "jobs/job_threads.h"

#include <cstdlib>

size_t JobThreadCount(size_t nDefault) {
  if (const char* pszThreads = getenv("TAGMIRA_THREADS")) {
    long n = strtol(pszThreads, nullptr, 10);
    if (n >= 1 && n <= 64) return static_cast<size_t>(n);
  }
  return nDefault;
}
