#include "platform/desktop_open.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

static DesktopOpenHook g_openHook = nullptr;

void SetDesktopOpenHook(DesktopOpenHook hook) { g_openHook = hook; }

bool SpawnDetached(const std::vector<std::string>& argv, SpawnExitFn fnExit) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // The launcher usually ends at once (the browser runs on by itself); a waiting
  // thread keeps it from lingering as a zombie without blocking the caller.
  std::thread([pid, fnExit = std::move(fnExit)] {
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (fnExit) fnExit(r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }).detach();
  return true;
}

bool OpenWithDesktop(const std::string& strTarget, SpawnExitFn fnExit) {
  if (strTarget.empty() || strTarget[0] == '-') return false;
  if (g_openHook) return g_openHook(strTarget);
  return SpawnDetached({"xdg-open", strTarget}, std::move(fnExit));
}
