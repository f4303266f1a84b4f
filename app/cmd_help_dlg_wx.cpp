/*
 * Builds the option list as a window from kCmdHelpLines, the table CommandLineHelpText prints too,
 * so a row added there shows up in both. The constructor stacks a red caption and a blue syntax
 * text per row in a sunken panel, puts OK below it and hands the whole to SizeAndPlaceDialog.
 */
#include "app/cmd_help_dlg_wx.h"

#include <iterator>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/command_line.h"
#include "gui/dialog_size_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/wx_text_wx.h"

// Caption ids 1058 to 1064, syntax ids 1065 to 1071 for the first seven lines; the
// lines after them have no fixed ids.
constexpr int kIdFirstCaption = 1058;
constexpr int kIdFirstSyntax = 1065;
// Past the seventh row the two id ranges would run into each other: row 7, counted from 0, would
// get caption id 1065, which is already the first syntax id.
constexpr int kNumberedLines = 7;

CCmdHelpDlg::CCmdHelpDlg(wxWindow* pParent)
    : wxDialog(pParent, wxID_ANY, Wx("コマンドライン　オプション　一覧")) {
  // Set before the ConvertDialogToPixels calls below, since dialog units are measured in the
  // dialog's font.
  SetFont(MakeUiFont(9, kFaceGothic, true));
  SetBackgroundColour(BackColour());

  auto* pFrame = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
  pFrame->SetBackgroundColour(BackColour());
  auto* pLines = new wxBoxSizer(wxVERTICAL);
  for (int i = 0; i < static_cast<int>(std::size(kCmdHelpLines)); ++i) {
    const bool bNumbered = i < kNumberedLines;
    auto* pCaption = new wxStaticText(pFrame, bNumbered ? kIdFirstCaption + i : wxID_ANY, Wx(kCmdHelpLines[i].pszCaption));
    pCaption->SetForegroundColour(wxColour(255, 0, 0));
    auto* pSyntax = new wxStaticText(pFrame, bNumbered ? kIdFirstSyntax + i : wxID_ANY, Wx(kCmdHelpLines[i].pszSyntax));
    pSyntax->SetForegroundColour(wxColour(0, 0, 100));
    pLines->Add(pCaption, 0, wxLEFT | wxRIGHT | wxTOP, ConvertDialogToPixels(wxSize(6, 0)).x);
    pLines->Add(pSyntax, 0, wxLEFT | wxRIGHT, ConvertDialogToPixels(wxSize(14, 0)).x);
  }
  pLines->AddSpacer(ConvertDialogToPixels(wxSize(0, 6)).y);
  pFrame->SetSizer(pLines);

  auto* pOk = new wxButton(this, wxID_OK, Wx("&OK"));
  pOk->SetDefault();
  auto* pTop = new wxBoxSizer(wxVERTICAL);
  pTop->Add(pFrame, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(7, 0)).x);
  pTop->Add(pOk, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, ConvertDialogToPixels(wxSize(7, 0)).x);
  SizeAndPlaceDialog(*this, pTop, ConvertDialogToPixels(wxSize(239, 220)), DialogPlace::kOnScreen);
  CloseOnEscape(*this);
}
