#include "gui/tool_tip_switch_wx.h"

#include <wx/clntdata.h>
#include <wx/tooltip.h>
#include <wx/window.h>

namespace {

// The text of a tip taken off, kept in the window's own client object so that it goes
// with the window.
class CParkedTip : public wxClientData {
 public:
  explicit CParkedTip(const wxString& strTip) : m_strTip(strTip) {}
  wxString m_strTip;
};

void Apply(wxWindow& w, bool bOn) {
  if (!bOn) {
    if (wxToolTip* pTip = w.GetToolTip()) {
      if (!w.GetClientObject()) {
        w.SetClientObject(new CParkedTip(pTip->GetTip()));
        w.UnsetToolTip();
      }
    }
  } else if (auto* pParked = dynamic_cast<CParkedTip*>(w.GetClientObject())) {
    const wxString strTip = pParked->m_strTip;
    w.SetClientObject(nullptr);
    w.SetToolTip(strTip);
  }
  for (wxWindow* pChild : w.GetChildren())
    if (!pChild->IsTopLevel()) Apply(*pChild, bOn);
}

}  // namespace

void ApplyToolTipSwitch(wxWindow& top, bool bOn) { Apply(top, bOn); }
