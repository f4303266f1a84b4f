#include "platform/abort.h"

#include <atomic>

namespace {

// Set and read on the user-interface thread; atomic so that a worker that only looks
// at it (the batch run waits on one) sees a clean value.
std::atomic<bool> g_bAbort{false};
std::atomic<PumpHook> g_pumpHook{nullptr};

}  // namespace

void SetPumpHook(PumpHook hook) { g_pumpHook.store(hook); }
PumpHook GetPumpHook() { return g_pumpHook.load(); }

void PumpOneMessage() {
  if (PumpHook hook = g_pumpHook.load(std::memory_order_relaxed)) hook();
}

void SetAbort(bool bAbort) { g_bAbort.store(bAbort); }
bool IsAbortSet() { return g_bAbort.load(std::memory_order_relaxed); }
