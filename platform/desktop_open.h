// Handing a web address or a file to the desktop's default program (xdg-open). The
// program is started directly with an argument list, never through a shell, so no
// character of the address can change what is run.
#pragma once

#include <string>
#include <vector>

// Starts argv[0] (searched in PATH) with the arguments, without waiting for it; the
// child is reaped in the background. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

// xdg-open with the address or path as its one argument. Refuses an empty target and
// one that starts with "-" (xdg-open would read it as an option).
bool OpenWithDesktop(const std::string& strTarget);

// Test seam: when set, OpenWithDesktop hands the target to the hook instead of
// starting anything; the hook's result is returned.
using DesktopOpenHook = bool (*)(const std::string& strTarget);
void SetDesktopOpenHook(DesktopOpenHook hook);
