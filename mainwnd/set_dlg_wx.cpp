/*
 * Shows three check boxes set from the current state and copies them back when OK is pressed. The
 * constructor reads the shared UiSwitches and the stored UTF-8 setting; OnOk writes to the same
 * two places and closes the dialog. The Cancel button is not bound to OnOk, so it changes neither.
 */
#include "mainwnd/set_dlg_wx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "gui/dialog_size_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/tool_tip_switch_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/settings.h"
#include "platform/settings_keys.h"

CSetDlg::CSetDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("詳細設定")) {
  // Set before the size conversions below, because dialog units are measured from the dialog's
  // font.
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  const CUiSwitches& sw = UiSwitches();
  m_bUseGesture = sw.m_bGestures;
  m_bShowToolTip = sw.m_bToolTips;

  m_pGesture = new wxCheckBox(this, kIdUseGesture, Wx("マウスジェスチャーを使う(&M)"));
  m_pToolTip = new wxCheckBox(this, kIdShowToolTip, Wx("ツールヒントを表示する(&H)"));
  m_pGesture->SetValue(m_bUseGesture);
  m_pToolTip->SetValue(m_bShowToolTip);
  m_bUtf8Texts = GetSettingInt(setting::kUtf8Texts) != 0;
  m_pUtf8 = new wxCheckBox(this, kIdUtf8Texts, Wx("日本語などの文字列を UTF-8 で書き込む(&U)"));
  m_pUtf8->SetValue(m_bUtf8Texts);
  m_pUtf8->SetToolTip(Wx("オンにすると、ASCII 以外の文字を含む新しい文字列を Exif 3.0 の UTF-8 形式で書き込みます。"
                         "オフ (既定) では従来どおりコードページの文字列で書き込みます"));
  auto* pOk = new wxButton(this, wxID_OK, Wx("&OK"));
  auto* pCancel = new wxButton(this, wxID_CANCEL, Wx("キャンセル"));
  pOk->SetDefault();
  // OnOk does not skip the event, so wxDialog's own OK handling does not run and OnOk must end the
  // dialog itself.
  pOk->Bind(wxEVT_BUTTON, &CSetDlg::OnOk, this);

  const int nGap = ConvertDialogToPixels(wxSize(7, 0)).x;
  auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
  pButtons->AddStretchSpacer();
  pButtons->Add(pOk, 0, wxRIGHT, nGap / 2);
  pButtons->Add(pCancel, 0);
  auto* pTop = new wxBoxSizer(wxVERTICAL);
  pTop->Add(m_pGesture, 0, wxLEFT | wxRIGHT | wxTOP, nGap);
  pTop->Add(m_pToolTip, 0, wxLEFT | wxRIGHT | wxTOP, nGap);
  pTop->Add(m_pUtf8, 0, wxLEFT | wxRIGHT | wxTOP, nGap);
  pTop->AddStretchSpacer();
  pTop->Add(pButtons, 0, wxEXPAND | wxALL, nGap);
  SizeAndPlaceDialog(*this, pTop, ConvertDialogToPixels(wxSize(118, 65)), DialogPlace::kOnParent);
  CloseOnEscape(*this);
  ApplyToolTipSwitch(*this, sw.m_bToolTips);
}

void CSetDlg::OnOk(wxCommandEvent&) {
  m_bUseGesture = m_pGesture->GetValue();
  m_bShowToolTip = m_pToolTip->GetValue();
  CUiSwitches& sw = UiSwitches();
  sw.m_bGestures = m_bUseGesture;
  sw.m_bToolTips = m_bShowToolTip;
  const bool bUtf8 = m_pUtf8->GetValue();
  // Written only when it differs from the value read at opening, so pressing OK without touching
  // this box stores nothing for it.
  if (bUtf8 != m_bUtf8Texts) WriteProfileInt(setting::kUtf8Texts.pszSection, setting::kUtf8Texts.pszKey, bUtf8 ? 1 : 0);
  m_bUtf8Texts = bUtf8;
  // OnSettings looks for this result before it applies the tool tip switch to the main window.
  EndModal(wxID_OK);
}
