// Handing a web address or a file to the desktop's default program (xdg-open). The
// program is started directly with an argument list, never through a shell, so no
// character of the address can change what is run.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Called, from the thread that waited for it, when a started program has ended: its
// exit status, or -1 when it did not end by itself.
using SpawnExitFn = std::function<void(int nStatus)>;

// Starts argv[0] (searched in PATH) with the arguments, without waiting for it; the
// child is reaped in the background (and fnExit told how it ended). False when it
// could not be started.
bool SpawnDetached(const std::vector<std::string>& argv, SpawnExitFn fnExit = nullptr);

// xdg-open with the address or path as its one argument. Refuses an empty target and
// one that starts with "-" (xdg-open would read it as an option). xdg-open ends with a
// status other than 0 when it found no program for the target or that program failed.
bool OpenWithDesktop(const std::string& strTarget, SpawnExitFn fnExit = nullptr);

// Test seam: when set, OpenWithDesktop hands the target to the hook instead of
// starting anything; the hook's result is returned.
using DesktopOpenHook = bool (*)(const std::string& strTarget);
void SetDesktopOpenHook(DesktopOpenHook hook);
