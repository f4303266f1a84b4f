// Helpers of the GUI tests: turning the event loop, and the message boxes answered
// and recorded instead of shown.
#pragma once

#include <deque>
#include <string>
#include <vector>

struct RecordedMessage {
  std::string strText;
  std::string strCaption;
  int nStyle = 0;
};

// Every box shown since the last ClearMessages().
const std::vector<RecordedMessage>& Messages();
void ClearMessages();
// The answers the next boxes give, in order; afterwards OK (or No for questions).
void QueueAnswers(std::deque<int> answers);

class wxWindow;
// Gives the window the keyboard focus of the display. Without a window manager nobody
// else does, and the toolkit reports focus changes only inside a focused window.
void FocusTopLevel(wxWindow* pWnd);

class wxTimer;
// The timers a test has started (WhenShown, CAfter) and not yet finished: the end of
// every test stops and deletes those still waiting, so that none fires into a later
// test; one with a text fails the test that started it with that text.
void AddTestTimer(wxTimer* pTimer, std::string strIfLeftWaiting);
void RemoveTestTimer(wxTimer* pTimer);

// Dispatches pending events, idle work and deferred calls for about nMs milliseconds.
void PumpEvents(int nMs = 50);
