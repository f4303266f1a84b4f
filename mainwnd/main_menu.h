// The main window's menu bar: its popups, items and command ids, the status-bar prompt
// of each command, and which items need a loaded file.
#pragma once

#include <string>

// Command ids of the main window.
enum MainCommandId {
  kCmdExit = 1,
  kCmdSysAbout = 16,    // about item of the window menu
  kCmdSysWebSite = 32,  // web-site item of the window menu
  kCmdSelectAll = 32775,
  kCmdInvertSelection = 32776,
  kCmdCopySelection = 32777,
  kCmdAddGps = 32780,
  kCmdMakerNote = 32781,
  kCmdFileOpen = 32782,
  kCmdFileNew = 32783,
  kCmdFileSave = 32784,
  kCmdFileSaveAs = 32785,
  kCmdImageView = 32786,
  kCmdHistogram = 32787,
  kCmdDeleteExif = 32788,
  kCmdFileOutput = 32789,
  kCmdBatch = 32790,
  kCmdSettings = 32791,
  kCmdAbout = 32792,
  kCmdSummary = 32793,
  kCmdFileList = 32794,
  kCmdShowMap = 32795,
  kCmdGeotag = 32796,
  kCmdHelp = 57670,
};

// The toolkit takes menu ids below 0x7FFF only, and keeps 4999 to 5999 for its own:
// command ids from 0x7FFF on are handed to it 0x7000 lower (32775 becomes 4103, 57670
// becomes 28998); the small ones (1, 16, 32) go as they are.
constexpr int kToolkitIdShift = 0x7000;
constexpr int ToToolkitId(int nCommand) { return nCommand >= 0x7FFF ? nCommand - kToolkitIdShift : nCommand; }
constexpr int FromToolkitId(int nId) {
  return (nId >= 0x7FFF - kToolkitIdShift && (nId < 4999 || nId > 5999)) ? nId + kToolkitIdShift : nId;
}

constexpr int kMenuSeparator = 0;

// One item of a popup: a command id and its text, or kMenuSeparator.
struct MenuItemRow {
  int nId;
  const char* pszText;
  bool bCheckable = false;
};

struct MenuPopupRow {
  const char* pszTitle;
  const MenuItemRow* pItems;
  int nItems;
};

// The popups of the menu bar, left to right.
extern const MenuPopupRow kMainMenuBar[];
extern const int kMainMenuBarCount;

// The status-bar prompt of a command: its text up to the first "\n", or "レディ" when
// the command has none.
std::string MenuPromptText(int nId);
// The ready text of pane 0.
extern const char* const kReadyText;

// Commands enabled only while the model holds data.
bool NeedsLoadedFile(int nId);
