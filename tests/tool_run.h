// Running the Debian tools the peer tests compare with: whether one is installed, a
// command run quietly, and a command's standard output.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

inline bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline int RunQuiet(const std::string& cmd) { return std::system(("(" + cmd + ") >/dev/null 2>&1").c_str()); }

inline std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }
