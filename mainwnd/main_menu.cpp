/*
 * Holds the menu bar as constant tables and answers two questions about a command id: which prompt
 * to show and whether it needs a loaded file. Popup rows point at the item arrays, whose ids are
 * the keys for both lookups, so a new command may need an item, a prompt row and a case in the
 * switch.
 */
#include "mainwnd/main_menu.h"

#include <iterator>

const char* const kReadyText = "レディ";

namespace {

const MenuItemRow kFileItems[] = {
    {kCmdFileNew, "新規作成(&N)"},
    {kCmdFileOpen, "開く(&O)..."},
    {kMenuSeparator, nullptr},
    {kCmdFileSave, "上書き保存(&S)"},
    {kCmdFileSaveAs, "名前を付けて保存(A)..."},
    {kMenuSeparator, nullptr},
    {kCmdExit, "終了(&X)"},
};

const MenuItemRow kEditItems[] = {
    {kCmdDeleteExif, "&Exif情報削除(D)..."},
    {kMenuSeparator, nullptr},
    {kCmdSettings, "詳細設定(&T)..."},
};

const MenuItemRow kViewItems[] = {
    {kCmdImageView, "画像表示(&P)..."},
    {kCmdHistogram, "ヒストグラム(&H)..."},
    {kMenuSeparator, nullptr},
    {kCmdFileList, "ファイル一覧(&L)", true},
};

const MenuItemRow kToolItems[] = {
    {kCmdFileOutput, "ファイル出力(&F)..."},
    {kCmdBatch, "バッチ処理(&B)..."},
    {kCmdSummary, "まとめ出力(&C)..."},
    {kCmdGeotag, "GPSログ(&G)..."},
};

// Our desktops give the window no menu of its own: its web-site item ends the help
// popup. Its about item would repeat the one above, so there is one.
const MenuItemRow kHelpItems[] = {
    {kCmdHelp, "ヘルプを見る(&L)"},
    {kMenuSeparator, nullptr},
    {kCmdAbout, "バージョン情報(&I)..."},
    {kMenuSeparator, nullptr},
    {kCmdSysWebSite, "WEBサイトへアクセス(&W)..."},
};

// Prompt strings: the part before "\n" goes to pane 0.
struct PromptRow {
  int nId;
  const char* pszText;
};
// MenuPromptText takes the first row with a matching id, so a second row for the same id would
// never be reached.
const PromptRow kPrompts[] = {
    {kCmdExit, "ソフトを終了します\n終了"},
    {kCmdFileOpen, "ファイルを開きます\n開く"},
    {kCmdFileNew, "データをすべてクリアします\n新規作成"},
    {kCmdFileSave, "上書き保存します\n上書き保存"},
    {kCmdFileSaveAs, "別名で保存します\n名前を付けて保存"},
    {kCmdImageView, "サムネイルと本画像を表示します\n画像表示"},
    {kCmdHistogram, "ヒストグラムを表示します\nヒストグラム"},
    {kCmdDeleteExif, "Exif情報を削除します\nExif情報削除"},
    {kCmdFileOutput, "色んな形式で出力します\nファイル出力"},
    {kCmdBatch, "まとめて処理します\nバッチ処理"},
    {kCmdSettings, "各種設定します\n詳細設定"},
    {kCmdAbout, "バージョン情報を見ます\nバージョン情報"},
    {kCmdSummary, "ひとつのファイルへ出力します\nまとめ出力"},
    {kCmdGeotag, "GPSログから写真に位置を付けます\nGPSログ"},
    {kCmdFileList, "ファイル一覧ダイアログを表示させます\nファイル一覧"},
    {kCmdHelp, "コンパイル済みヘルプファイルを見ます\nヘルプ"},
};

}  // namespace

// A pointer carries no length, so each row stores its array's size; std::size keeps it right when
// items are added.
const MenuPopupRow kMainMenuBar[] = {
    {"ファイル(&F)", kFileItems, static_cast<int>(std::size(kFileItems))},
    {"編集(&E)", kEditItems, static_cast<int>(std::size(kEditItems))},
    {"表示(&V)", kViewItems, static_cast<int>(std::size(kViewItems))},
    {"ツール(&T)", kToolItems, static_cast<int>(std::size(kToolItems))},
    {"ヘルプ(&H)", kHelpItems, static_cast<int>(std::size(kHelpItems))},
};
// Counted here because the header declares the array without a size.
const int kMainMenuBarCount = static_cast<int>(std::size(kMainMenuBar));

std::string MenuPromptText(int nId) {
  for (const PromptRow& row : kPrompts) {
    if (row.nId != nId) continue;
    std::string s = row.pszText;
    // For kCmdExit this gives "ソフトを終了します". Without a "\n", find returns npos and substr keeps the
    // whole text.
    return s.substr(0, s.find('\n'));
  }
  // Reached by ids that have no row, such as kCmdSysWebSite.
  return kReadyText;
}

bool NeedsLoadedFile(int nId) {
  switch (nId) {
    case kCmdFileNew:
    case kCmdFileSave:
    case kCmdFileSaveAs:
    case kCmdImageView:
    case kCmdHistogram:
    case kCmdDeleteExif:
      return true;
    // Ids not listed above count as needing no file, kCmdFileOpen and kCmdBatch among them.
    default:
      return false;
  }
}
