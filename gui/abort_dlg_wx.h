// CAbortDlg: the busy window of the long folder runs ("現在作業中です。"). Modeless: the
// owner shows it before its walk starts and destroys it when the walk has returned.
// It never closes itself; its button (and Escape) only sets the cancel request that
// the walk polls (platform/abort.h). An animation of our own drawing keeps turning
// while the walk dispatches one pending event per directory entry.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

class CAbortDlg : public wxDialog {
 public:
  explicit CAbortDlg(wxWindow* pParent);
  ~CAbortDlg() override;

  // The busy window on the screen, or null: message boxes stand over it while it is
  // shown, so that a question of the walk does not hide it behind its owner.
  static CAbortDlg* Current();

  // The animation's current frame (0 .. kFrames - 1); tests watch it move.
  int GetFrame() const { return m_nFrame; }
  static constexpr int kFrames = 12;

 private:
  void OnAbort(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnPaintAnimation(wxPaintEvent& event);

  wxWindow* m_pAnimation = nullptr;
  wxTimer m_timer;
  int m_nFrame = 0;
  static CAbortDlg* s_pCurrent;
};

enum AbortDlgId { kIdAbortButton = 1030, kIdAbortAnimation = 1031 };
