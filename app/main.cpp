// tagmira: runs a command-line job without touching the display, or loads the
// graphical module and opens the main window.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "app/app_helpers.h"
#include "app/command_line.h"
#include "app/gui_entry.h"
#include "app/job_paths.h"
#include "platform/settings.h"

namespace {

bool HaveDisplay() {
  const char* x = getenv("DISPLAY");
  const char* w = getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The graphical program lives in a module of its own, so that a command-line job
// loads no GUI library at all.
int RunGraphical(const std::string& strFolder, int argc, char** argv, int nMode) {
  std::string strModule = strFolder + "libtagmira_gui.so";
  void* h = dlopen(strModule.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "tagmira: 画面を開けません (%s)\n", dlerror());
    return 1;
  }
  auto entry = reinterpret_cast<TagmiraGuiMainFn>(dlsym(h, kTagmiraGuiMainSymbol));
  if (!entry) {
    fprintf(stderr, "tagmira: 画面を開けません (%s)\n", dlerror());
    return 1;
  }
  return entry(argc, argv, nMode);
}

}  // namespace

int main(int argc, char** argv) {
  // Taken before the program's folder becomes the current one.
  const std::string strStartFolder = GetStartFolder();
  std::string strFolder = SetupIniPath("Tagmira.ini");
  ApplyCodePageSetting();
  // Relative paths are the user's, from where the command was started.
  const std::vector<std::string> args = ResolveJobPaths({argv, argv + argc}, strFolder, strStartFolder);
  bool bDisplay = HaveDisplay();
  const CCmdOutcome r = DispatchCommandLine(args, bDisplay);
  if (r.next == CmdNext::kExit) return r.nStatus;
  if (!bDisplay) {
    fprintf(stderr, "tagmira: ディスプレイがありません。コマンドライン オプションは -? で表示します。\n");
    return 1;
  }
  // The one file to open, found where the user meant it.
  std::string strOpen;
  std::vector<char*> aArgv(argv, argv + argc);
  aArgv.push_back(nullptr);
  if (argc == 2 && r.next != CmdNext::kCmdHelp) {
    strOpen = ResolveUserPath(argv[1], strFolder, strStartFolder);
    aArgv[1] = strOpen.data();
  }
  return RunGraphical(strFolder, argc, aArgv.data(), r.next == CmdNext::kCmdHelp ? kGuiModeCmdHelp : kGuiModeMain);
}
