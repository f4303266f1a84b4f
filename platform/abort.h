// The cancel request shared by the long folder runs, and the message pump they turn
// once per directory entry.
//
// A folder loop, before it looks at each directory entry, calls PollAbort(): that
// dispatches one pending window message through the pump hook (so a cancel button
// is handled while the loop runs) and returns the request. When it is set the loop
// stops this level at once; outer levels stop at their next entry, because the
// request stays set until the owner of the run clears it at its end.
//
// The graphical program installs a pump hook; the command line and the tests leave
// it empty (nothing to dispatch) or install one of their own.
#pragma once

// Dispatches at most one pending message. Must not block when none is waiting.
using PumpHook = void (*)();

void SetPumpHook(PumpHook hook);
PumpHook GetPumpHook();
// Runs the hook once, if there is one.
void PumpOneMessage();

// m_bAbort of the application: set by a cancel button, read by every folder loop,
// cleared by the owner of the run when it ends (cancelled or not).
void SetAbort(bool bAbort);
bool IsAbortSet();

// One turn of the polling protocol: pump one message, then report the request.
inline bool PollAbort() {
  PumpOneMessage();
  return IsAbortSet();
}
