// The application object of the graphical program: it owns the model of the file the
// main window shows and starts the main window (or the option list of "-?").
#pragma once

#include <string>
#include <vector>

#include <wx/app.h>

#include "engine/exif.h"

class CTagmiraApp : public wxApp {
 public:
  CTagmiraApp();

  bool OnInit() override;
  int OnExit() override;

  // What TagmiraGuiMain was asked to do (kGuiModeMain or kGuiModeCmdHelp) and the
  // command line it was given (args[0] is the program).
  void SetStartMode(int nMode, const std::vector<std::string>& args);

  // The shared things every graphical run needs: image decoders, the message box hook
  // and the message pump of the folder walks. OnInit calls it; the GUI tests call it
  // themselves.
  void InitShared();

  CMyExif m_exif;

 private:
  int m_nMode = 0;
  std::vector<std::string> m_args;
  bool m_bSharedReady = false;
};

wxDECLARE_APP(CTagmiraApp);
