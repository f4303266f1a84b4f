// The thread count of a folder job: the job's own default, unless the environment
// variable TAGMIRA_THREADS names another (1 to 64; the benchmarks compare counts).
#pragma once

#include <cstddef>

size_t JobThreadCount(size_t nDefault);
