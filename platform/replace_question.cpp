/*
 * Remembers an answer given for all files, so that one object serves a whole run.
 */
#include "platform/replace_question.h"

#include "platform/abort.h"
#include "platform/message_box.h"

bool CReplaceQuestion::MayReplace(const std::string& strPath) {
  if (m_state != kAsk) return m_state == kAllYes;
  // kIdAbort leaves m_state at kAsk; this check keeps later files from being asked about.
  if (IsAbortSet()) return false;
  switch (AskQuestion("同名ファイルが存在します。\r\n上書きしますか？\r\n\r\n" + strPath, kMbYesNoAllAbort)) {
    case kIdYes: return true;
    case kIdYesAll: m_state = kAllYes; return true;
    case kIdNoAll: m_state = kAllNo; return false;
    case kIdAbort: SetAbort(true); return false;
    default: return false;  // いいえ, Escape, or no box to ask with
  }
}
