#include "gui/min_size_hold_wx.h"

#include <dlfcn.h>

#include <algorithm>

#include <wx/toplevel.h>

namespace {

// The toolkit's configure event as GTK 3 lays it out (GdkEventConfigure); the GTK
// headers are not needed for these few fields.
struct CConfigureEvent {
  int nType;
  void* pWindow;
  signed char bSendEvent;
  int x, y;
  int nWidth, nHeight;
};

using ConnectFn = unsigned long (*)(void* pInstance, const char* pszSignal, void (*pHandler)(), void* pData,
                                    void* pDestroy, int nFlags);
using ResizeFn = void (*)(void* pWindow, int nWidth, int nHeight);

ResizeFn g_resize = nullptr;

// Runs before the toolkit's own handler; true ends the event there.
int OnConfigure(void* pWidget, CConfigureEvent* pEvent, void* pData) {
  auto* pWnd = static_cast<wxTopLevelWindow*>(pData);
  const wxSize szMin = pWnd->GetMinSize();
  if (!g_resize || pWnd->IsIconized() || pWnd->IsMaximized() || pWnd->IsFullScreen()) return 0;
  if ((szMin.x <= 0 || pEvent->nWidth >= szMin.x) && (szMin.y <= 0 || pEvent->nHeight >= szMin.y)) return 0;
  // The toolkit still thinks the window has the size it asked for; the display's
  // window is told directly.
  (void)pWidget;
  g_resize(pEvent->pWindow, std::max(pEvent->nWidth, szMin.x), std::max(pEvent->nHeight, szMin.y));
  return 1;
}

}  // namespace

void HoldMinimumSize(wxTopLevelWindow& w) {
  auto connect = reinterpret_cast<ConnectFn>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
  g_resize = reinterpret_cast<ResizeFn>(dlsym(RTLD_DEFAULT, "gdk_window_resize"));
  if (!connect || !g_resize || !w.GetHandle()) return;
  connect(w.GetHandle(), "configure-event", reinterpret_cast<void (*)()>(&OnConfigure), &w, nullptr, 0);
}
