// Runs the -bd job through the command-line dispatch, capturing what it prints.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

struct CJobResult {
  int status;
  std::string out, err;
};

inline CJobResult RunBd(std::vector<std::string> rest) {
  rest.insert(rest.begin(), {"tagmira", "-bd"});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CJobResult r;
  r.status = DispatchCommandLine(rest, false).nStatus;
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}
