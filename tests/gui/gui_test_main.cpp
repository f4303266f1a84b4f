// The GUI test binary: starts the toolkit with the program's application object (its
// OnInit is not run; the tests make their windows themselves) and answers message boxes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <map>

#include <wx/evtloop.h>
#include <wx/window.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "gui/choosers_wx.h"
#include "platform/abort.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "app/tagmira_app_wx.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

namespace {

std::vector<RecordedMessage> g_messages;
std::deque<int> g_answers;

int AnswerMessage(const std::string& strText, const std::string& strCaption, int nStyle) {
  g_messages.push_back({strText, strCaption, nStyle});
  if (!g_answers.empty()) {
    int n = g_answers.front();
    g_answers.pop_front();
    return n;
  }
  int nButtons = nStyle & 0xF;
  return nButtons == kMbOk ? kIdOk : nButtons == kMbOkCancel ? kIdCancel : kIdNo;
}

// A failed toolkit assertion fails the running test instead of waiting for someone to
// answer the toolkit's assertion dialog.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_str().data(), line)
      << "toolkit assertion " << cond.utf8_str().data() << " in " << func.utf8_str().data() << ": "
      << msg.utf8_str().data();
}

std::map<wxTimer*, std::string> g_timers;

// What every test finds at its start, whatever the test before it left behind (a test
// whose assertion failed returns before it puts its hooks back).
class CTestIsolation : public testing::EmptyTestEventListener {
 public:
  CTestIsolation(PumpHook pump, std::string strIni) : m_pump(pump), m_strIni(std::move(strIni)) {}
  // A settings file of its own, empty: no test reads what an earlier one stored.
  void OnTestStart(const testing::TestInfo&) override {
    std::error_code ec;
    std::filesystem::remove(m_strIni, ec);
    SetProfilePath(m_strIni);
    g_messages.clear();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::map<wxTimer*, std::string> timers;
    timers.swap(g_timers);
    for (auto& [pTimer, strIfLeft] : timers) {
      pTimer->Stop();
      if (!strIfLeft.empty()) ADD_FAILURE() << strIfLeft;
      delete pTimer;
    }
    SetMessageHook(AnswerMessage);
    g_answers.clear();
    SetChooserHook(nullptr);
    SetDesktopOpenHook(nullptr);
    SetPumpHook(m_pump);
    SetReplaceFileHook(nullptr);
    SetSafeWriteFaultHook(nullptr);
    SetProfilePath(m_strIni);
  }

 private:
  PumpHook m_pump;
  std::string m_strIni;
};

}  // namespace

void AddTestTimer(wxTimer* pTimer, std::string strIfLeftWaiting) { g_timers[pTimer] = std::move(strIfLeftWaiting); }
void RemoveTestTimer(wxTimer* pTimer) { g_timers.erase(pTimer); }

const std::vector<RecordedMessage>& Messages() { return g_messages; }
void ClearMessages() { g_messages.clear(); }
void QueueAnswers(std::deque<int> answers) { g_answers = std::move(answers); }

void FocusTopLevel(wxWindow* pWnd) {
  using PresentFn = void (*)(void*, unsigned);
  auto present = reinterpret_cast<PresentFn>(dlsym(RTLD_DEFAULT, "gtk_window_present_with_time"));
  if (present) present(pWnd->GetHandle(), 0);
}

void PumpEvents(int nMs) {
  wxStopWatch sw;
  do {
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  } while (sw.Time() < nMs);
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  wxSetAssertHandler(FailOnAssert);
  int nArgc = 1;
  char* aArgv[2] = {argv[0], nullptr};
  if (!wxEntryStart(nArgc, aArgv)) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  int r = 1;
  {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    wxGetApp().InitShared();
    SetMessageHook(AnswerMessage);
    // Each test gets a fresh settings file and leaves no timer or hook behind.
    // Appended after the result printer, so it runs before the printer's end of test
    // (end events go to the listeners in reverse order) and its failures count there.
    CTempDir settings;
    testing::UnitTest::GetInstance()->listeners().Append(
        new CTestIsolation(GetPumpHook(), settings.File("Tagmira.ini")));
    r = RUN_ALL_TESTS();
    PumpEvents(20);
  }
  wxEntryCleanup();
  return r;
}
