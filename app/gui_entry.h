// The entry point of the graphical module (libtagmira_gui.so).
#pragma once

enum { kGuiModeMain = 0, kGuiModeCmdHelp = 1 };

extern "C" {
// Runs the graphical program; returns the exit status.
typedef int (*TagmiraGuiMainFn)(int argc, char** argv, int nMode);
int TagmiraGuiMain(int argc, char** argv, int nMode);
}

constexpr const char* kTagmiraGuiMainSymbol = "TagmiraGuiMain";
