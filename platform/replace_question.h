// The question of a folder run before it replaces an existing file, asked once for all
// when the user says so: "すべてはい" replaces every later one without asking, "すべていいえ"
// keeps every later one, and "中止" sets the run's cancel request (the busy window's
// button is behind the question meanwhile) and keeps this file and every later one.
#pragma once

#include <string>

class CReplaceQuestion {
 public:
  // True when strPath may be replaced: asked, or answered by an earlier "all" answer.
  bool MayReplace(const std::string& strPath);

 private:
  enum State { kAsk, kAllYes, kAllNo };
  State m_state = kAsk;
};
