/*
 * Asks a question in a modal box and returns the answer. WxMessageHook builds a CMessageDlg over
 * MessageBoxOwner(); the constructor reads the picture and the buttons from two separate bit
 * groups of nStyle, and a button or Escape ends the modal loop with a button id. ShowModal hands
 * that id back and the hook maps it to a kId answer, so a new button needs both a row in the
 * constructor and a case in the hook.
 */
#include "gui/message_box_wx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "gui/abort_dlg_wx.h"
#include "gui/app_art_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/ui_font_wx.h"
#include "platform/message_box.h"
#include "gui/wx_text_wx.h"

namespace {

// The box itself: our own picture of its kind beside the text (the desktop's icon theme
// may have none, and without a window manager there is no title to tell the kind),
// and the buttons of its style. Escape answers as the least harmful button does:
// Cancel, else No, else OK.
class CMessageDlg : public wxDialog {
 public:
  CMessageDlg(wxWindow* pParent, const std::string& strText, const std::string& strCaption, int nStyle)
      : wxDialog(pParent, wxID_ANY, Wx(strCaption)) {
    SetFont(MakeUiFont(9, kFacePGothic));
    const int nGap = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* pUpper = new wxBoxSizer(wxHORIZONTAL);
    // Bits 4 to 7 choose the picture: zero means text alone, and a value not tested for here gets
    // the information picture.
    if (int nIcon = nStyle & 0xF0) {
      MessageArt art = nIcon == kMbIconError      ? MessageArt::kError
                       : nIcon == kMbIconQuestion ? MessageArt::kQuestion
                       : nIcon == kMbIconWarning  ? MessageArt::kWarning
                                                  : MessageArt::kInformation;
      pUpper->Add(new wxStaticBitmap(this, wxID_ANY, MakeMessageBitmap(art)), 0, wxRIGHT, nGap);
    }
    pUpper->Add(new wxStaticText(this, wxID_ANY, WxLines(strText)), 1, wxALIGN_CENTER_VERTICAL);

    struct ButtonRow {
      int nId;
      const char* pszLabel;
    };
    std::vector<ButtonRow> buttons;
    // Bits 0 to 3 choose the buttons. The first of a row becomes the default, so the order also
    // decides what Enter answers.
    switch (nStyle & 0xF) {
      case kMbYesNoCancel: buttons = {{wxID_YES, "はい(&Y)"}, {wxID_NO, "いいえ(&N)"}, {wxID_CANCEL, "キャンセル"}}; break;
      case kMbYesNo: buttons = {{wxID_YES, "はい(&Y)"}, {wxID_NO, "いいえ(&N)"}}; break;
      case kMbYesNoAllAbort:
        buttons = {{wxID_YES, "はい(&Y)"},
                   {kIdYesAllButton, "すべてはい(&A)"},
                   {wxID_NO, "いいえ(&N)"},
                   {kIdNoAllButton, "すべていいえ(&L)"},
                   {wxID_ABORT, "中止"}};
        break;
      case kMbOkCancel: buttons = {{wxID_OK, "OK"}, {wxID_CANCEL, "キャンセル"}}; break;
      default: buttons = {{wxID_OK, "OK"}}; break;
    }
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->AddStretchSpacer();
    for (size_t i = 0; i < buttons.size(); ++i) {
      auto* pButton = new wxButton(this, buttons[i].nId, Wx(buttons[i].pszLabel));
      // The button's id becomes the result of ShowModal. The toolkit has no closing behaviour of
      // its own for ids such as kIdYesAllButton, which would otherwise do nothing.
      pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { EndModal(e.GetId()); });
      if (i == 0) {
        pButton->SetDefault();
        pButton->SetFocus();
      }
      pButtons->Add(pButton, 0, wxLEFT, nGap / 2);
    }
    // (中止 ends a whole run: Escape keeps to いいえ there.)
    const int nEscape = buttons.back().nId == wxID_CANCEL ? wxID_CANCEL
                        : buttons.size() > 1              ? wxID_NO
                                                          : wxID_OK;
    // For kMbYesNoAllAbort the last of five buttons is wxID_ABORT, so nEscape is wxID_NO. The
    // escape id also covers closing the box from its title bar.
    SetEscapeId(nEscape);
    BindEscape(*this, [this, nEscape] { EndModal(nEscape); });

    auto* pTop = new wxBoxSizer(wxVERTICAL);
    pTop->Add(pUpper, 1, wxEXPAND | wxALL, 2 * nGap);
    pTop->Add(pButtons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
    // Fitted before centring, which needs the final size.
    SetSizerAndFit(pTop);
    CentreOnParent();
  }
};

}  // namespace

wxWindow* MessageBoxOwner() {
  if (wxWindow* pBusy = CAbortDlg::Current()) return pBusy;
  wxWindow* pParent = wxGetActiveWindow();
  // The result stays null when no window is active and there is no application or top window.
  if (!pParent && wxTheApp) pParent = wxTheApp->GetTopWindow();
  return pParent;
}

int WxMessageHook(const std::string& strText, const std::string& strCaption, int nStyle) {
  CMessageDlg dlg(MessageBoxOwner(), strText, strCaption, nStyle);
  switch (dlg.ShowModal()) {
    case wxID_YES: return kIdYes;
    case wxID_NO: return kIdNo;
    case wxID_CANCEL: return kIdCancel;
    case wxID_ABORT: return kIdAbort;
    case kIdYesAllButton: return kIdYesAll;
    case kIdNoAllButton: return kIdNoAll;
    default: return kIdOk;
  }
}
