#include "gui/browser_open_wx.h"

#include <wx/app.h>

#include "platform/desktop_open.h"
#include "platform/message_box.h"

void OpenInBrowser(const std::string& strTarget) {
  auto say = [strTarget] { ShowError(kNoBrowserText + strTarget); };
  // The opener ends on a worker thread; the box comes up on the window's thread.
  const bool bStarted = OpenWithDesktop(strTarget, [say](int nStatus) {
    if (nStatus != 0 && wxTheApp) wxTheApp->CallAfter(say);
  });
  if (!bStarted) say();
}
