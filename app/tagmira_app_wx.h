// The application object of the graphical program: the model of the shown file, the
// switches and the cancel request several windows share, the background colour of
// every dialog and the two hand cursors of the preview window.
#pragma once

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/cursor.h>

#include "app/abort.h"
#include "engine/exif.h"

class CTagmiraDlg;

// Text background of every dialog and control that does not name its own.
inline wxColour BackColour() { return wxColour(255, 250, 250); }

class CTagmiraApp : public wxApp {
 public:
  CTagmiraApp();

  bool OnInit() override;
  int OnExit() override;

  // What TagmiraGuiMain was asked to do (kGuiModeMain or kGuiModeCmdHelp) and the
  // command line it was given (args[0] is the program).
  void SetStartMode(int nMode, const std::vector<std::string>& args);
  const std::vector<std::string>& GetArgs() const { return m_args; }

  // The shared things every graphical run needs: image decoders, the message box hook,
  // the brush and the cursors. OnInit calls it; the GUI tests call it themselves.
  void InitShared();

  // m_bAbort lives in the core (app/abort.h) so that the folder walks can poll it.
  bool IsAbort() const { return IsAbortSet(); }
  void SetAbortRequest(bool b) { SetAbort(b); }

  CMyExif m_exif;
  bool m_bToolTips = true;
  bool m_bGestures = true;
  wxBrush m_hbrBack;
  wxCursor m_hCursor1;  // open hand: the preview picture can be dragged
  wxCursor m_hCursor2;  // closed hand: the preview picture is being dragged

 private:
  int m_nMode = 0;
  std::vector<std::string> m_args;
  bool m_bSharedReady = false;
};

wxDECLARE_APP(CTagmiraApp);
