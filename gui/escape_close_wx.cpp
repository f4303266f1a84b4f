#include "gui/escape_close_wx.h"

#include <memory>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/time.h>
#include <wx/toplevel.h>

namespace {

// Menus of one window open now, and when the last one closed: the Escape that closes a
// menu arrives at the window's key hook right after the menu has gone.
struct CMenuState {
  int nOpen = 0;
  wxLongLong tClosed = 0;
};
constexpr int kAfterMenuMs = 250;

// True when the key came from a window of top itself: not from another top-level
// window, nor from a popup of one of its controls (a drop-down calendar is a top-level
// window whose parent is its control) that takes its own Escape.
bool CameFromWindow(wxWindow* w, wxWindow* top) {
  for (; w; w = w->GetParent()) {
    if (w == top) return true;
    if (w->IsTopLevel()) return false;
  }
  return false;
}

}  // namespace

void BindEscape(wxTopLevelWindow& w, std::function<void()> onEscape) {
  auto pState = std::make_shared<CMenuState>();
  w.Bind(wxEVT_MENU_OPEN, [pState](wxMenuEvent& e) {
    ++pState->nOpen;
    e.Skip();
  });
  w.Bind(wxEVT_MENU_CLOSE, [pState](wxMenuEvent& e) {
    if (pState->nOpen > 0) --pState->nOpen;
    pState->tClosed = wxGetLocalTimeMillis();
    e.Skip();
  });
  wxTopLevelWindow* pTop = &w;
  w.Bind(wxEVT_CHAR_HOOK, [pState, pTop, onEscape](wxKeyEvent& e) {
    if (e.GetKeyCode() != WXK_ESCAPE || e.HasAnyModifiers()) {
      e.Skip();
      return;
    }
    const bool bMenu = pState->nOpen > 0 || wxGetLocalTimeMillis() - pState->tClosed < kAfterMenuMs;
    // A key made up by the program itself names no window: it is the window's own.
    wxWindow* pFrom = e.GetEventObject() ? wxDynamicCast(e.GetEventObject(), wxWindow) : pTop;
    if (bMenu || !CameFromWindow(pFrom, pTop)) {
      e.Skip();
      return;
    }
    onEscape();
  });
}

void CloseOnEscape(wxDialog& dlg) {
  wxDialog* pDlg = &dlg;
  BindEscape(dlg, [pDlg] {
    if (auto* pCancel = wxDynamicCast(pDlg->FindWindow(wxID_CANCEL), wxButton)) {
      wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
      click.SetEventObject(pCancel);
      pCancel->GetEventHandler()->ProcessEvent(click);
    } else if (pDlg->IsModal()) {
      pDlg->EndModal(wxID_CANCEL);
    } else {
      pDlg->Close();
    }
  });
}
