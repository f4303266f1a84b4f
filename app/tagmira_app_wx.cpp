// The graphical program: TagmiraGuiMain (called by tagmira after the command line has
// been examined) and the application object.
#include "app/tagmira_app_wx.h"

#include <wx/tooltip.h>

#include "app/app_helpers.h"
#include "app/cmd_help_dlg_wx.h"
#include "app/gui_entry.h"
#include "platform/abort.h"
#include "platform/message_box.h"
#include "gui/message_box_wx.h"
#include "imaging/my_image_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"

wxIMPLEMENT_APP_NO_MAIN(CTagmiraApp);

namespace {

// What TagmiraGuiMain asked for; OnInit reads it.
int g_nStartMode = kGuiModeMain;
std::vector<std::string> g_args;

// Dispatches one pending event for the folder walks' cancel polling. An event handled
// here that itself runs a walk does not pump again: the outer walk's turn is still on.
void PumpOneGuiMessage() {
  static bool s_bPumping = false;
  if (s_bPumping || !wxTheApp || !wxTheApp->Pending()) return;
  s_bPumping = true;
  wxTheApp->Dispatch();
  s_bPumping = false;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int TagmiraGuiMain(int argc, char** argv, int nMode) {
  g_nStartMode = nMode;
  g_args.assign(argv, argv + argc);
  SetupUserLocale();
  // Toolkit options are not ours to interpret: the toolkit sees only the program name.
  int nArgc = 1;
  char* aArgv[2] = {argv[0], nullptr};
  int r = wxEntry(nArgc, aArgv);
  return nMode == kGuiModeCmdHelp ? 0 : r;
}

CTagmiraApp::CTagmiraApp() { SetAbort(false); }

void CTagmiraApp::SetStartMode(int nMode, const std::vector<std::string>& args) {
  m_nMode = nMode;
  m_args = args;
}

void CTagmiraApp::InitShared() {
  if (m_bSharedReady) return;
  m_bSharedReady = true;
  InitImageHandlers();
  SetMessageHook(WxMessageHook);
  SetPumpHook(PumpOneGuiMessage);
}

// The settings path and the command line were handled before the module was loaded
// (tagmira's main); what is left is the main window, or the option list of "-?".
bool CTagmiraApp::OnInit() {
  SetStartMode(g_nStartMode, g_args);
  InitShared();
  if (m_nMode == kGuiModeCmdHelp) {
    CCmdHelpDlg dlg(nullptr);
    dlg.ShowModal();
    return false;
  }
  auto* pDlg = new CTagmiraDlg(m_exif);
  SetTopWindow(pDlg);
  pDlg->InitDialog(m_args);
  pDlg->ShowAtStart();
  return true;
}

int CTagmiraApp::OnExit() {
  SetMessageHook(nullptr);
  SetPumpHook(nullptr);
  return wxApp::OnExit();
}
