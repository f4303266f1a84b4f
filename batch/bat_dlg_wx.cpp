/*
 * Shows the batch window, which sets or shifts the chosen dates of the photos in a folder, and
 * runs the job from inside its own button handler. Stored settings fill the members, the members
 * fill the controls, and ReadControls carries the controls back before a run and on destruction.
 * OnStart turns members and pickers into checked options and hands the window itself to the run,
 * which reports counts and log lines through it. Events can still arrive during the run, so
 * m_bRunning keeps out a second start and a close, and cancelling goes through the shared abort
 * flag.
 */
#include "batch/bat_dlg_wx.h"

#include <ctime>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/tooltip.h>

#include "gui/choosers_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/my_date_picker_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/tool_tip_switch_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"
#include "batch/bat_options.h"
#include "jobs/folder_job_result.h"
#include "platform/abort.h"
#include "platform/disk_flush.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/settings_keys.h"
#include "platform/str_format.h"

namespace {

// One row per date: its check box text and the tips of its three controls.
struct CBatValueTexts {
  const char* pszCheck;
  const char* pszCheckTip;
  const char* pszDateTip;
  const char* pszTimeTip;
};
// Indexed by BatValue, so the rows must stay in the order shot, changed, digitized. The "&" in a
// check box text marks its mnemonic letter, which must not clash with the other controls' letters.
constexpr CBatValueTexts kValueTexts[kBatValueCount] = {
    {"撮影日時(&T)", "撮影日時を変更する場合にチェックしてください", "変更したい撮影日時の年月日を設定してください",
     "変更したい撮影日時の時間を設定してください"},
    {"ファイル変更日時(&M)", "ファイル変更日時を変更する場合にチェックしてください",
     "変更したいファイル変更日時の年月日を設定してください", "変更したいファイル変更日時の時間を設定してください"},
    {"デジタルデータの作成日時(&D)", "デジタルデータ作成日時を変更する場合にチェックしてください",
     "変更したいデジタルデータ作成日時の年月日を設定してください",
     "変更したいデジタルデータ作成日時の時間を設定してください"},
};

// Same order as BatValue: the constructor reads and the destructor writes entry i for date i, so a
// swapped pair would store one date's switch under another's key.
const CSettingKey* const kCheckKeys[kBatValueCount] = {&setting::kBatShot, &setting::kBatChanged,
                                                       &setting::kBatDigitized};

// The dates' names in messages.
constexpr const char* kValueNames[kBatValueCount] = {"撮影日時", "ファイル変更日時", "デジタルデータの作成日時"};

// The time-zone list: none, then the offsets in use around the world; any other
// "+HH:MM" may be typed.
constexpr const char* kNoZone = "なし";
// Only suggestions for the combo box. The first entry is the text that ReadControls turns into an
// empty zone, so both use the same constant.
constexpr const char* kZoneChoices[] = {
    kNoZone,  "-12:00", "-11:00", "-10:00", "-09:30", "-09:00", "-08:00", "-07:00", "-06:00", "-05:00",
    "-04:00", "-03:30", "-03:00", "-02:00", "-01:00", "+00:00", "+01:00", "+02:00", "+03:00", "+03:30",
    "+04:00", "+04:30", "+05:00", "+05:30", "+05:45", "+06:00", "+06:30", "+07:00", "+08:00", "+08:45",
    "+09:00", "+09:30", "+10:00", "+10:30", "+11:00", "+12:00", "+12:45", "+13:00", "+14:00",
};

}  // namespace

CBatDlg::CBatDlg(wxWindow* pParent) : wxDialog(pParent, wxID_ANY, Wx("バッチ処理")) {
  int anStored[kBatValueCount];
  for (int i = 0; i < kBatValueCount; ++i) anStored[i] = GetSettingInt(*kCheckKeys[i]);
  // From here at least one date is on, even when all three stored switches are 0, so the boxes
  // start in a state the click rule allows.
  BatChoiceFromSettings(anStored, m_bChange);
  m_bSubFolders = GetSettingInt(setting::kBatSubFolder) != 0;
  m_bAddMissing = GetSettingInt(setting::kBatAddMissing) != 0;
  m_strFolder = GetSettingString(setting::kBatFolder);
  m_bShift = GetSettingInt(setting::kBatShiftMode) != 0;
  m_bShiftBack = GetSettingInt(setting::kBatShiftBack) != 0;
  m_strShiftDays = GetSettingString(setting::kBatShiftDays);
  m_strShiftTime = GetSettingString(setting::kBatShiftTime);
  m_strTimeZone = GetSettingString(setting::kBatTimeZone);

  // The font comes before the controls: they inherit it, and ConvertDialogToPixels measures in
  // units of the window's current font.
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  CreateControls();
  SetToolTips();
  ApplyToolTipSwitch(*this, UiSwitches().m_bToolTips);
  // With -1 no box is turned back on; the call only brings the enabled state of the pickers and
  // shift fields in line with the loaded mode and boxes.
  ApplyCheckRule(-1);
  // A placeholder only: OnStart clears it before the first line of a run is logged.
  m_edtLog->SetValue(Wx("ここに処理のログが表示されます。"));
  // Escape is "閉じる(&Q)": it closes the window, but not while a run goes on.
  SetEscapeId(wxID_NONE);
  BindEscape(*this, [this] {
    if (!m_bRunning) EndModal(wxID_CANCEL);
  });
  Bind(wxEVT_CLOSE_WINDOW, &CBatDlg::OnClose, this);
  CentreOnParent();
}

// Saves the choices however the window was closed, also after Escape. The controls can still be
// read here because the base class destroys the child windows only after this body has run.
CBatDlg::~CBatDlg() {
  ReadControls();
  for (int i = 0; i < kBatValueCount; ++i) WriteSetting(*kCheckKeys[i], m_bChange[i] ? 1 : 0);
  WriteSetting(setting::kBatSubFolder, m_bSubFolders ? 1 : 0);
  WriteSetting(setting::kBatAddMissing, m_bAddMissing ? 1 : 0);
  WriteSetting(setting::kBatFolder, m_strFolder);
  WriteSetting(setting::kBatShiftMode, m_bShift ? 1 : 0);
  WriteSetting(setting::kBatShiftBack, m_bShiftBack ? 1 : 0);
  WriteSetting(setting::kBatShiftDays, m_strShiftDays);
  WriteSetting(setting::kBatShiftTime, m_strShiftTime);
  WriteSetting(setting::kBatTimeZone, m_strTimeZone);
}

// Builds the window from top to bottom and fills each control from its member, so the settings
// must be loaded first. Creation order is also the Tab order.
void CBatDlg::CreateControls() {
  const int nGap = ConvertDialogToPixels(wxSize(4, 0)).x;
  auto* pTop = new wxBoxSizer(wxVERTICAL);

  auto* pItems = new wxStaticBoxSizer(wxVERTICAL, this, Wx("処理項目"));
  wxWindow* pItemBox = pItems->GetStaticBox();
  auto* pModes = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP starts the group and the next radio button joins it, so exactly one of the two
  // modes is on.
  m_pModeSet = new wxRadioButton(pItemBox, kIdBatModeSet, Wx("日時を設定(&E)"), wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP);
  m_pModeShift = new wxRadioButton(pItemBox, kIdBatModeShift, Wx("日時をずらす(&H)"));
  (m_bShift ? m_pModeShift : m_pModeSet)->SetValue(true);
  pModes->Add(m_pModeSet, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4 * nGap);
  pModes->Add(m_pModeShift, 0, wxALIGN_CENTER_VERTICAL);
  for (wxRadioButton* p : {m_pModeSet, m_pModeShift})
    p->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ApplyCheckRule(-1); });
  pItems->Add(pModes, 0, wxLEFT | wxRIGHT | wxTOP, nGap);
  auto* pGrid = new wxFlexGridSizer(3, nGap, nGap);
  pGrid->AddGrowableCol(0);
  for (int i = 0; i < kBatValueCount; ++i) {
    // The identifiers are computed: box i gets kIdBatCheckShot + i, and its date and time get
    // kIdBatDateShot + 2i and + 2i + 1. For i = 2 the pickers take offsets 4 and 5. OnCheck relies
    // on the first of these to get the row back.
    m_pChange[i] = new wxCheckBox(pItems->GetStaticBox(), kIdBatCheckShot + i, Wx(kValueTexts[i].pszCheck));
    m_pChange[i]->SetValue(m_bChange[i]);
    // Year/month/day whatever the process locale, as the tag list's date editor shows it.
    m_ctlDate[i] = new CMyDatePicker(pItems->GetStaticBox(), kIdBatDateShot + 2 * i);
    // The pickers start at today's date and are not stored, unlike the other inputs of the window.
    m_ctlDate[i]->SetDateValue(wxDateTime::Today());
    m_ctlTime[i] = new wxTimePickerCtrl(pItems->GetStaticBox(), kIdBatDateShot + 2 * i + 1);
    pGrid->Add(m_pChange[i], 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(m_ctlDate[i], 0, wxALIGN_CENTER_VERTICAL);
    pGrid->Add(m_ctlTime[i], 0, wxALIGN_CENTER_VERTICAL);
    m_pChange[i]->Bind(wxEVT_CHECKBOX, &CBatDlg::OnCheck, this);
  }
  pItems->Add(pGrid, 0, wxEXPAND | wxALL, nGap);

  // The shift and the time zone, a label before each row.
  auto* pMore = new wxFlexGridSizer(2, nGap, nGap);
  auto addLabel = [&](const char* pszText) {
    pMore->Add(new wxStaticText(pItemBox, wxID_ANY, Wx(pszText)), 0, wxALIGN_CENTER_VERTICAL);
  };
  auto addNote = [&](wxSizer* pRow, const char* pszText) {
    pRow->Add(new wxStaticText(pItemBox, wxID_ANY, Wx(pszText)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, nGap);
  };
  addLabel("ずらす量(&F):");
  auto* pShift = new wxBoxSizer(wxHORIZONTAL);
  const wxString asSigns[] = {Wx("+ (進める)"), Wx("− (戻す)")};
  m_pShiftSign = new wxChoice(pItemBox, kIdBatShiftSign, wxDefaultPosition, wxDefaultSize, 2, asSigns);
  // Index 0 is forward and 1 is back; ReadControls tests for 1, so the order of asSigns must not
  // change alone.
  m_pShiftSign->SetSelection(m_bShiftBack ? 1 : 0);
  m_pShiftDays = new wxTextCtrl(pItemBox, kIdBatShiftDays, Wx(m_strShiftDays), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(36, -1)), wxTE_RIGHT);
  m_pShiftTime = new wxTextCtrl(pItemBox, kIdBatShiftTime, Wx(m_strShiftTime), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(56, -1)));
  pShift->Add(m_pShiftSign, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pShift->Add(m_pShiftDays, 0, wxALIGN_CENTER_VERTICAL);
  addNote(pShift, "日と");
  pShift->Add(m_pShiftTime, 0, wxALIGN_CENTER_VERTICAL);
  addNote(pShift, "(時:分:秒)");
  pMore->Add(pShift, 0, wxALIGN_CENTER_VERTICAL);
  addLabel("タイムゾーン(&Z):");
  auto* pZone = new wxBoxSizer(wxHORIZONTAL);
  wxArrayString zones;
  for (const char* z : kZoneChoices) zones.Add(Wx(z));
  // An empty stored zone is shown as the "none" entry; ReadControls makes the opposite change. The
  // box is editable, so the text need not be in the list.
  m_pTimeZone = new wxComboBox(pItemBox, kIdBatTimeZone, Wx(m_strTimeZone.empty() ? kNoZone : m_strTimeZone),
                               wxDefaultPosition, ConvertDialogToPixels(wxSize(66, -1)), zones);
  pZone->Add(m_pTimeZone, 0, wxALIGN_CENTER_VERTICAL);
  addNote(pZone, "チェックした日時のオフセットに設定します");
  pMore->Add(pZone, 0, wxALIGN_CENTER_VERTICAL);
  pItems->Add(pMore, 0, wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  pTop->Add(pItems, 0, wxEXPAND | wxALL, nGap);

  auto* pFolderBox = new wxStaticBoxSizer(wxHORIZONTAL, this, Wx("対象フォルダ"));
  m_pFolder = new wxTextCtrl(pFolderBox->GetStaticBox(), kIdBatFolder, Wx(m_strFolder));
  // A dropped item goes into the folder edit only when it is exactly one existing folder.
  m_pFolder->SetDropTarget(new CPathDrop(
      [this](const std::vector<std::string>& paths) { m_pFolder->SetValue(Wx(paths[0])); },
      CPathDrop::OneFolder));
  m_pBrowse = new wxButton(pFolderBox->GetStaticBox(), kIdBatBrowse, Wx("..."), wxDefaultPosition,
                           wxSize(ConvertDialogToPixels(wxSize(20, 0)).x, -1));
  // Enter therefore opens the folder chooser instead of starting a run that rewrites photos.
  m_pBrowse->SetDefault();
  m_pBrowse->Bind(wxEVT_BUTTON, &CBatDlg::OnBrowse, this);
  pFolderBox->Add(m_pFolder, 1, wxALIGN_CENTER_VERTICAL | wxALL, nGap);
  pFolderBox->Add(m_pBrowse, 0, wxALIGN_CENTER_VERTICAL | wxALL, nGap);
  pTop->Add(pFolderBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);

  auto* pOptions = new wxStaticBoxSizer(wxHORIZONTAL, this, Wx("各種設定"));
  m_pSubFolders = new wxCheckBox(pOptions->GetStaticBox(), kIdBatSubFolders, Wx("サブフォルダも含める(&S)"));
  m_pSubFolders->SetValue(m_bSubFolders);
  m_pAddMissing = new wxCheckBox(pOptions->GetStaticBox(), kIdBatAddMissing, Wx("項目がない場合は追加(&N)"));
  m_pAddMissing->SetValue(m_bAddMissing);
  pOptions->Add(m_pSubFolders, 0, wxALL, nGap);
  pOptions->Add(m_pAddMissing, 0, wxALL, nGap);
  pTop->Add(pOptions, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);

  auto* pRun = new wxStaticBoxSizer(wxVERTICAL, this, Wx("実行"));
  auto* pRunRow = new wxBoxSizer(wxHORIZONTAL);
  m_pStart = new wxButton(pRun->GetStaticBox(), kIdBatStart, Wx("開始(&R)"));
  m_pStart->Bind(wxEVT_BUTTON, &CBatDlg::OnStart, this);
  m_pAbort = new wxButton(pRun->GetStaticBox(), kIdBatAbort, Wx("中止(&A)"));
  m_pAbort->Bind(wxEVT_BUTTON, &CBatDlg::OnAbort, this);
  m_pAbort->Disable();
  const int nCountWidth = ConvertDialogToPixels(wxSize(40, 0)).x;
  // A fixed width without automatic resizing keeps the row still while the count grows from one
  // digit to several.
  m_stcDone = new wxStaticText(pRun->GetStaticBox(), kIdBatDone, Wx("0"), wxDefaultPosition, wxSize(nCountWidth, -1),
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  m_stcTotal = new wxStaticText(pRun->GetStaticBox(), kIdBatTotal, Wx("/ 0"), wxDefaultPosition,
                                wxSize(nCountWidth, -1), wxST_NO_AUTORESIZE);
  pRunRow->Add(m_pStart, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pRunRow->Add(m_pAbort, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pRunRow->AddStretchSpacer();
  pRunRow->Add(m_stcDone, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
  pRunRow->Add(m_stcTotal, 0, wxALIGN_CENTER_VERTICAL);
  // Lines are not wrapped, so one log line stays one row and long paths are reached with the
  // horizontal scroll bar.
  m_edtLog = new wxTextCtrl(pRun->GetStaticBox(), kIdBatLog, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(220, 90)),
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL | wxTE_DONTWRAP);
  pRun->Add(pRunRow, 0, wxEXPAND | wxALL, nGap);
  pRun->Add(m_edtLog, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  pTop->Add(pRun, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, nGap);

  m_pClose = new wxButton(this, kIdBatClose, Wx("閉じる(&Q)"));
  m_pClose->Bind(wxEVT_BUTTON, &CBatDlg::OnCloseButton, this);
  pTop->Add(m_pClose, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, nGap);
  // Comes last because it measures all the controls added above; the fitted size also becomes the
  // smallest size of the window.
  SetSizerAndFit(pTop);
}

void CBatDlg::SetToolTips() {
  // A static call in milliseconds: it applies to the tool tips of the whole program, not just to
  // this window's.
  wxToolTip::SetDelay(900);
  for (int i = 0; i < kBatValueCount; ++i) {
    m_pChange[i]->SetToolTip(Wx(kValueTexts[i].pszCheckTip));
    m_ctlDate[i]->SetToolTip(Wx(kValueTexts[i].pszDateTip));
    m_ctlTime[i]->SetToolTip(Wx(kValueTexts[i].pszTimeTip));
  }
  m_pFolder->SetToolTip(Wx("処理したいファイルが入っているフォルダを入力してください"));
  m_pBrowse->SetToolTip(Wx("フォルダ選択ダイアログが表示されます"));
  m_pSubFolders->SetToolTip(Wx("サブフォルダも含める場合にチェックしてください"));
  m_pAddMissing->SetToolTip(Wx("項目がなかった場合に項目を追加する場合にチェックしてください"));
  m_pModeSet->SetToolTip(Wx("チェックした日時を指定した日時に設定します"));
  m_pModeShift->SetToolTip(Wx("チェックした日時を写真ごとにその日時からずらします"));
  m_pShiftSign->SetToolTip(Wx("日時を進めるか戻すかを選んでください"));
  m_pShiftDays->SetToolTip(Wx("ずらす日数を入力してください"));
  m_pShiftTime->SetToolTip(Wx("ずらす時間を 01:00:00 のように時:分:秒で入力してください"));
  m_pTimeZone->SetToolTip(Wx("チェックした日時のオフセット (+09:00 など) を設定します。「なし」では変更しません"));
  m_pStart->SetToolTip(Wx("現在の設定で処理を始めます"));
  m_pAbort->SetToolTip(Wx("処理を中止する場合に押してください"));
  m_pClose->SetToolTip(Wx("このダイアログを閉じます"));
}

// nClicked: the box just clicked, or -1 when the window opens.
void CBatDlg::ApplyCheckRule(int nClicked) {
  // Read from the boxes themselves, since the m_bChange members are only brought up to date by
  // ReadControls.
  bool abChange[kBatValueCount];
  for (int i = 0; i < kBatValueCount; ++i) abChange[i] = m_pChange[i]->GetValue();
  // If only box 0 was on and is clicked, all three entries are false; the rule sets entry 0 and
  // the box is checked again. SetValue sends no check box event, so this does not call itself.
  // With -1 the rule returns false and no box is indexed.
  if (ApplyBatCheckRule(abChange, nClicked)) m_pChange[nClicked]->SetValue(true);
  // Shifting moves each photo's own dates: the pickers and adding missing dates play
  // no part then.
  const bool bShift = m_pModeShift->GetValue();
  // Uses the states after the rule, so the pickers of a box just turned back on stay enabled.
  for (int i = 0; i < kBatValueCount; ++i) {
    m_ctlDate[i]->Enable(abChange[i] && !bShift);
    m_ctlTime[i]->Enable(abChange[i] && !bShift);
  }
  for (wxWindow* p : {static_cast<wxWindow*>(m_pShiftSign), static_cast<wxWindow*>(m_pShiftDays),
                      static_cast<wxWindow*>(m_pShiftTime)})
    p->Enable(bShift);
  m_pAddMissing->Enable(!bShift);
}

// Turns the control's identifier back into its row, 0 to 2, which works because the boxes were
// numbered in sequence.
void CBatDlg::OnCheck(wxCommandEvent& event) { ApplyCheckRule(event.GetId() - kIdBatCheckShot); }

// Runs before the options are made and again in the destructor. It checks nothing: the shift and
// zone texts are kept as typed, so even a faulty entry is stored and shown again next time.
void CBatDlg::ReadControls() {
  for (int i = 0; i < kBatValueCount; ++i) m_bChange[i] = m_pChange[i]->GetValue();
  m_bSubFolders = m_pSubFolders->GetValue();
  m_bAddMissing = m_pAddMissing->GetValue();
  m_strFolder = Utf8(m_pFolder->GetValue());
  m_bShift = m_pModeShift->GetValue();
  m_bShiftBack = m_pShiftSign->GetSelection() == 1;
  m_strShiftDays = Utf8(m_pShiftDays->GetValue());
  m_strShiftTime = Utf8(m_pShiftTime->GetValue());
  m_strTimeZone = Utf8(m_pTimeZone->GetValue());
  // "None", an empty text and a text of spaces all become empty, which MakeOptions takes as
  // leaving the offsets alone. A text such as "+09:00" passes unchanged and is judged later by
  // MakeBatOptions.
  if (m_strTimeZone == kNoZone || m_strTimeZone.find_first_not_of(' ') == std::string::npos) m_strTimeZone.clear();
}

void CBatDlg::OnBrowse(wxCommandEvent&) {
  const std::string strChosen =
      ChooseFolder(this, "バッチ処理するフォルダを選択して下さい。", Utf8(m_pFolder->GetValue()), false);
  // An empty result means no folder was chosen; the text already in the edit then stays.
  if (!strChosen.empty()) m_pFolder->SetValue(Wx(strChosen));
}

// The controls from the browse button to the close button are off while a run goes
// on; only the cancel button is on.
void CBatDlg::EnableForRun(bool bRunning) {
  for (int i = 0; i < kBatValueCount; ++i) m_pChange[i]->Enable(!bRunning);
  for (wxWindow* p : {static_cast<wxWindow*>(m_pFolder), static_cast<wxWindow*>(m_pBrowse),
                      static_cast<wxWindow*>(m_pSubFolders), static_cast<wxWindow*>(m_pAddMissing),
                      static_cast<wxWindow*>(m_pStart), static_cast<wxWindow*>(m_pClose),
                      static_cast<wxWindow*>(m_pModeSet), static_cast<wxWindow*>(m_pModeShift),
                      static_cast<wxWindow*>(m_pTimeZone)})
    p->Enable(!bRunning);
  // Switching off covers every picker and shift field, but switching on must not: which of them
  // are usable depends on mode and boxes, so ApplyCheckRule decides. It has to follow the loop
  // above, which enables the box for adding missing dates even in shift mode, where the rule turns
  // it off again.
  if (bRunning) {
    for (int i = 0; i < kBatValueCount; ++i) {
      m_ctlDate[i]->Disable();
      m_ctlTime[i]->Disable();
    }
    for (wxWindow* p : {static_cast<wxWindow*>(m_pShiftSign), static_cast<wxWindow*>(m_pShiftDays),
                        static_cast<wxWindow*>(m_pShiftTime)})
      p->Disable();
  } else {
    ApplyCheckRule(-1);
  }
  m_pAbort->Enable(bRunning);
}

// Needs ReadControls to have run, because everything but the dates comes from the members. Shows
// one message for the first fault found and returns false; o is meant for use only after true.
bool CBatDlg::MakeOptions(CBatOptions& o) const {
  CBatRequest r;
  r.strFolder = m_strFolder;
  r.bSubFolders = m_bSubFolders;
  r.bAddMissing = m_bAddMissing;
  for (int i = 0; i < kBatValueCount; ++i) {
    r.abChange[i] = m_bChange[i];
    // Joins the day of the date picker and the time of the time picker into one Exif text. This is
    // done for unchecked dates too; abChange tells which ones count.
    r.astrDate[i] =
        FormatExifDateTime(PickerFields(m_ctlDate[i]->GetDateValue()), PickerFields(m_ctlTime[i]->GetValue()));
  }
  r.bShift = m_bShift;
  r.strShift = MakeShiftText(m_bShiftBack, m_strShiftDays, m_strShiftTime);
  // Without a zone the request keeps its initial value, so an empty text is never passed on as a
  // zone to be checked.
  if (!m_strTimeZone.empty()) r.strTimeZone = m_strTimeZone;
  // Receives the row of a faulty date and is read only in the kBadDate case, where it selects both
  // the name and the text for the message.
  int nValue = -1;
  switch (MakeBatOptions(r, o, &nValue)) {
    case BatRequestFault::kNone:
      break;
    case BatRequestFault::kNoFolder:
      ShowError("フォルダ名が空欄です");
      return false;
    case BatRequestFault::kNoDate:
      ShowError("変更する日時を一つ以上チェックしてください");
      return false;
    case BatRequestFault::kBadDate:
      ShowError(std::string(kValueNames[nValue]) + "が正しい日時ではありません: " + r.astrDate[nValue]);
      return false;
    case BatRequestFault::kBadShift:
      ShowError("ずらす量が正しくありません: " + r.strShift +
                "\n日数は 0 から 9999999 までの整数、時間は 00:00:00 から 23:59:59 までの時:分:秒で入力してください。");
      return false;
    case BatRequestFault::kBadTimeZone:
      ShowError("タイムゾーンが正しくありません: " + m_strTimeZone +
                "\n「なし」か、+09:00 や -05:30 のように ±時:分 (時は 0 から 14、分は 0 から 59) で入力してください。");
      return false;
    case BatRequestFault::kFolderMissing:
      // As the command line refuses it.
      ShowError(FolderMissingText(m_strFolder));
      return false;
  }
  // Tested after the conversion because only then is the shift known in seconds. A shift of 0 days
  // and 00:00:00 is refused alone, but goes ahead with "+09:00", since the offsets are still to be
  // written.
  if (o.m_bShift && o.m_nShiftSeconds == 0 && o.m_strTimeZone.empty()) {
    ShowError("ずらす量が 0 で、タイムゾーンも「なし」のため、変更するものがありません。");
    return false;
  }
  return true;
}

// Runs the whole batch before returning. The order matters: controls are read and checked while
// the window is still usable, and only a valid request locks it.
void CBatDlg::OnStart(wxCommandEvent&) {
  // The run lets events through, so a start could arrive while an earlier call of this handler is
  // still on the stack.
  if (m_bRunning) return;
  ReadControls();
  CBatOptions options;
  if (!MakeOptions(options)) return;
  m_bRunning = true;
  ApplyToolTipSwitch(*this, false);
  // Disabling the focused control leaves the window without keyboard focus, and GTK does
  // not give it back: without it Escape and the mnemonics would no longer reach the window.
  wxWindow* pFocus = FindFocus();
  EnableForRun(true);
  m_edtLog->Clear();
  // Clears the results of the previous run, so none of its numbers remain if this one ends before
  // counting.
  m_nDone = m_nTotal = m_nProcessed = 0;

  CBatRun run(std::move(options));
  run.SetThreads(kBatThreads);
  // Created before the run so that it covers the run's renames, and closed explicitly after it so
  // that a failed flush can still be written to the log.
  CFolderFlushes flushes;  // the folder flushed once per batch of renames
  // Returns only when the run has finished or been cancelled; until then the window gets its
  // progress through OnLogLine, OnCounted and OnProgress.
  run.Run(*this);
  if (!flushes.Close()) OnLogLine(flushes.FailureText());
  // The run's own totals replace the values the progress calls left in the members.
  m_nDone = run.m_nDone;
  m_nTotal = run.m_nTotal;
  m_nProcessed = run.m_nProcessed;

  // Must come before the focus is restored: a control that is still disabled would fail the
  // IsEnabled test below.
  EnableForRun(false);
  // The remembered control may be missing, belong to another window or now be disabled; the start
  // button is always enabled again at this point and takes its place.
  if (!pFocus || !IsDescendant(pFocus) || !pFocus->IsEnabled()) pFocus = m_pStart;
  pFocus->SetFocus();
  ApplyToolTipSwitch(*this, UiSwitches().m_bToolTips);
  // Cleared last, so Escape and the close button cannot end the window before its controls are
  // restored.
  m_bRunning = false;
}

// Only raises the flag and returns. The run stops when it next looks at the flag, and OnStart then
// does its usual clean-up.
void CBatDlg::OnAbort(wxCommandEvent&) { SetAbort(true); }

void CBatDlg::OnCloseButton(wxCommandEvent&) {
  // The same guard as for Escape: ending the dialog here would let its owner destroy it under the
  // running OnStart.
  if (!m_bRunning) EndModal(wxID_CANCEL);
}

// The window stays while a run goes on: the run's loop is still on the stack.
void CBatDlg::OnClose(wxCloseEvent& event) {
  if (m_bRunning && event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

// Adds the line break itself, so callers pass bare lines, and scrolls to the end to keep the
// newest line in view.
void CBatDlg::AppendLog(const std::string& strLine, wxTextCtrl* pLog) {
  pLog->AppendText(Wx(strLine + "\n"));
  pLog->ShowPosition(pLog->GetLastPosition());
}

void CBatDlg::OnLogLine(const std::string& strLine) { AppendLog(strLine, m_edtLog); }

// Called once the number of files is known; the shown count goes back to 0 here, so a second run
// does not start from the old figure.
void CBatDlg::OnCounted(size_t nTotal) {
  m_nTotal = static_cast<int>(nTotal);
  m_stcDone->SetLabel(Wx("0"));
  m_stcTotal->SetLabel(Wx(StrFormat("/ %zu", nTotal)));
}

// nDone is the running total, not a step, so the label is replaced: 12 shows as "12" beside "/
// 40".
void CBatDlg::OnProgress(size_t nDone) {
  m_nDone = static_cast<int>(nDone);
  m_stcDone->SetLabel(Wx(StrFormat("%zu", nDone)));
}
