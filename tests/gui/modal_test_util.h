// Helpers of the GUI tests for the dialogs the main window opens: the main window on
// a test photo, acting from within a dialog's own loop, keys and screenshots.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/tagmira_app_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "platform/settings.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

// A main window on the virtual display with settings of its own.
class CMainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    SetProfilePath(m_dir.File("Tagmira.ini"));
    m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
    m_pDlg->InitDialog({"tagmira"});
    m_pDlg->Show();
    PumpEvents(150);
  }
  void TearDown() override {
    if (m_pDlg) m_pDlg->CloseWindow(false);
    PumpEvents(30);
    SetProfilePath("");
  }
  CTempDir m_dir;
  CTagmiraDlg* m_pDlg = nullptr;
};

// With TAGMIRA_SHOT_DIR set, the screen as name.png in that folder.
inline void Screenshot(const char* name) {
  if (const char* dir = getenv("TAGMIRA_SHOT_DIR")) {
    PumpEvents(150);
    std::string cmd = std::string("import -window root '") + dir + "/" + name + ".png'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
  }
}

// The shown top-level window of class T (a modal dialog under test), or null.
template <class T>
T* FindShown() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* p = dynamic_cast<T*>(w); p && p->IsShown()) return p;
  return nullptr;
}

// Runs `inside` once a modal dialog of class T is up, from within its loop (a timer
// polls, so that the dialog may open in any nested loop later); the dialog must be
// closed by `inside` (a dialog left open is closed and fails the test).
template <class T>
class CWhenShown : public wxTimer {
 public:
  explicit CWhenShown(std::function<void(T&)> inside) : m_inside(std::move(inside)) {
    AddTestTimer(this, std::string("the dialog did not open: ") + typeid(T).name());
    Start(20);
  }
  ~CWhenShown() override { RemoveTestTimer(this); }
  void Notify() override {
    T* pDlg = FindShown<T>();
    if (!pDlg || !pDlg->IsModal()) {
      if (++m_nTries > 150) {
        Stop();
        RemoveTestTimer(this);
        ADD_FAILURE() << "the dialog did not open: " << typeid(T).name();
        wxTheApp->CallAfter([this] { delete this; });
      }
      return;
    }
    Stop();
    RemoveTestTimer(this);
    // The keys the test sends go to the dialog, whichever window an earlier test left
    // with the focus (no window manager hands it over).
    FocusTopLevel(pDlg);
    PumpEvents(100);
    m_inside(*pDlg);
    PumpEvents(100);
    if (pDlg->IsModal()) {
      ADD_FAILURE() << "the dialog is still open: " << typeid(T).name();
      pDlg->EndModal(wxID_CANCEL);
    }
    wxTheApp->CallAfter([this] { delete this; });
  }

 private:
  std::function<void(T&)> m_inside;
  int m_nTries = 0;
};
template <class T>
void WhenShown(std::function<void(T&)> inside) {
  new CWhenShown<T>(std::move(inside));
}

// Runs fn once after nMs milliseconds, from whichever loop runs then (a popup menu's).
class CAfter : public wxTimer {
 public:
  CAfter(int nMs, std::function<void()> fn) : m_fn(std::move(fn)) {
    AddTestTimer(this, "");
    StartOnce(nMs);
  }
  ~CAfter() override { RemoveTestTimer(this); }
  void Notify() override {
    RemoveTestTimer(this);
    m_fn();
    wxTheApp->CallAfter([this] { delete this; });
  }

 private:
  std::function<void()> m_fn;
};

inline void PressEscape() {
  wxUIActionSimulator().Char(WXK_ESCAPE);
  PumpEvents(100);
}

