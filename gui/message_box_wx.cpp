#include "gui/message_box_wx.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "platform/message_box.h"
#include "gui/wx_text_wx.h"

int WxMessageHook(const std::string& strText, const std::string& strCaption, int nStyle) {
  long nFlags = 0;
  switch (nStyle & 0xF) {
    case kMbOkCancel: nFlags |= wxOK | wxCANCEL; break;
    case kMbYesNoCancel: nFlags |= wxYES_NO | wxCANCEL; break;
    case kMbYesNo: nFlags |= wxYES_NO; break;
    default: nFlags |= wxOK; break;
  }
  switch (nStyle & 0xF0) {
    case kMbIconError: nFlags |= wxICON_ERROR; break;
    case kMbIconQuestion: nFlags |= wxICON_QUESTION; break;
    case kMbIconWarning: nFlags |= wxICON_WARNING; break;
    case kMbIconInfo: nFlags |= wxICON_INFORMATION; break;
    default: break;
  }
  wxWindow* pParent = wxGetActiveWindow();
  if (!pParent && wxTheApp) pParent = wxTheApp->GetTopWindow();
  wxMessageDialog dlg(pParent, WxLines(strText), Wx(strCaption), nFlags);
  dlg.SetYesNoCancelLabels(Wx("はい(&Y)"), Wx("いいえ(&N)"), Wx("キャンセル"));
  dlg.SetOKCancelLabels(Wx("OK"), Wx("キャンセル"));
  switch (dlg.ShowModal()) {
    case wxID_YES: return kIdYes;
    case wxID_NO: return kIdNo;
    case wxID_CANCEL: return kIdCancel;
    default: return kIdOk;
  }
}
