// Message boxes as the core code asks for them. The core never draws a window: the
// graphical program installs a hook that shows a real box, tests install one that
// answers, and without a hook nothing is shown and the default answer is returned.
#pragma once

#include <string>

enum MessageStyle {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbYesNoAllAbort = 0x7,  // はい, すべてはい, いいえ, すべていいえ, 中止
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInfo = 0x40,
};

enum MessageAnswer { kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdYes = 6, kIdNo = 7, kIdYesAll = 20, kIdNoAll = 21 };

using MessageHook = int (*)(const std::string& strText, const std::string& strCaption, int nStyle);

void SetMessageHook(MessageHook hook);
// Shows the box through the hook; without one returns kIdOk (kIdCancel for questions).
int ShowMessage(const std::string& strText, const std::string& strCaption, int nStyle);

// The three kinds every window uses: "エラー" with the error icon, "確認" with the
// question icon, "完了" with the information icon.
inline void ShowError(const std::string& strText) { ShowMessage(strText, "エラー", kMbOk | kMbIconError); }
inline void ShowDone(const std::string& strText) { ShowMessage(strText, "完了", kMbOk | kMbIconInfo); }
inline int AskQuestion(const std::string& strText, int nButtons) {
  return ShowMessage(strText, "確認", nButtons | kMbIconQuestion);
}

// The question before a save chooser's name replaces an existing file:
// "「name」は既に存在します。\r\n置き換えますか？".
std::string MakeReplaceQuestion(const std::string& strPath);
