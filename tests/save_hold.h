// Holds a photo's rewrite on its worker thread, just before the rename, until the test
// lets it go: a way to act (press a cancel button) while a batch photo is in flight.
//
//   CSaveHold::Arm();                  // before the run
//   SetReplaceFileHook(&CSaveHold::Hook);
//   ... in the pump hook: if (CSaveHold::IsHeld()) { press; CSaveHold::Release(); }
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class CSaveHold {
 public:
  static void Arm() {
    s_bHeld = false;
    s_bReleased = false;
  }
  // The replace hook: waits for Release(), then lets the rename go ahead.
  static bool Hook(const std::string&) {
    s_bHeld = true;
    while (!s_bReleased) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return true;
  }
  // True while a rewrite waits and has not been released yet.
  static bool IsHeld() { return s_bHeld && !s_bReleased; }
  static bool WasReleased() { return s_bReleased; }
  static void Release() { s_bReleased = true; }

 private:
  static inline std::atomic<bool> s_bHeld{false};
  static inline std::atomic<bool> s_bReleased{false};
};
