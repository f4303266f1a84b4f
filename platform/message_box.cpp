/*
 * Hands a box to the installed hook, or picks the answer itself when there is none.
 */
#include "platform/message_box.h"

static MessageHook g_hook = nullptr;

void SetMessageHook(MessageHook hook) { g_hook = hook; }

int ShowMessage(const std::string& strText, const std::string& strCaption, int nStyle) {
  if (g_hook) return g_hook(strText, strCaption, nStyle);
  // The low four bits hold the buttons: 0x24 (kMbYesNo with the question icon) gives 4, so
  // kIdCancel.
  int nButtons = nStyle & 0xF;
  return (nButtons == kMbOk) ? kIdOk : kIdCancel;
}

std::string MakeReplaceQuestion(const std::string& strPath) {
  const size_t slash = strPath.find_last_of('/');
  return "「" + (slash == std::string::npos ? strPath : strPath.substr(slash + 1)) + "」は既に存在します。\r\n置き換えますか？";
}
