#include "reports/file_out_dlg_wx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "gui/abort_dlg_wx.h"
#include "gui/choosers_wx.h"
#include "gui/escape_close_wx.h"
#include "gui/file_drop_wx.h"
#include "gui/ui_font_wx.h"
#include "gui/tool_tip_switch_wx.h"
#include "gui/ui_shared_wx.h"
#include "gui/wx_text_wx.h"

namespace {

// The dialog's client area in dialog units, and the template band at its foot. The
// band is 85 pixels of a 1.5-pixel dialog unit; the window folds only when taller,
// and unfolds only when shorter, than 320 pixels of that scale with its caption,
// which is 195 units of client height (between 164 folded and 221 unfolded).
constexpr int kDialogWidth = 267, kDialogHeight = 221;
constexpr int kBandHeight = 57, kBandLimit = 195;

// One control of the dialog: id, kind, text, place and size in dialog units, tool tip.
enum class Kind { kGroupBox, kLabel, kRadioFirst, kRadio, kEdit, kButton, kCheck, kDefaultButton };
struct CControlRow {
  int nId;
  Kind kind;
  const char* pszText;
  int x, y, w, h;
  const char* pszTip;
};

const CControlRow kControls[] = {
    {wxID_ANY, Kind::kGroupBox, "作成元ファイル", 7, 4, 253, 108, nullptr},
    {kIdSourceLoaded, Kind::kRadioFirst, "取り込みファイル(&T)", 14, 16, 120, 11,
     "取り込んである画像で出力する場合に選択して下さい"},
    {kIdSourceFile, Kind::kRadio, "選択ファイル(&S)", 14, 30, 120, 11, "選択ファイルで出力する場合に選択して下さい"},
    {wxID_ANY, Kind::kLabel, "ファイル名(&A)", 26, 46, 44, 10, nullptr},
    {kIdFileEdit, Kind::kEdit, nullptr, 72, 44, 136, 13, "出力したい画像ファイル名を入力して下さい"},
    {kIdFileBrowse, Kind::kButton, "参照(&N)...", 212, 43, 42, 15, "出力したい画像ファイルを選択して下さい"},
    {kIdSourceFolder, Kind::kRadio, "フォルダ単位(&F)", 14, 62, 120, 11,
     "フォルダ単位でまとめて出力する場合に選択して下さい"},
    {wxID_ANY, Kind::kLabel, "フォルダ名(&B)", 26, 78, 44, 10, nullptr},
    {kIdFolderEdit, Kind::kEdit, nullptr, 72, 76, 136, 13, "出力したい画像が有るフォルダ名を入力して下さい"},
    {kIdFolderBrowse, Kind::kButton, "参照(&M)...", 212, 75, 42, 15, "出力したい画像が有るフォルダを選択して下さい"},
    {kIdSubFolder, Kind::kCheck, "サブフォルダも含める(&U)", 72, 94, 130, 11,
     "サブフォルダも含める場合にチェックしてください"},
    {wxID_ANY, Kind::kGroupBox, "出力ファイルの種類", 7, 115, 170, 44, nullptr},
    {kIdTypeText, Kind::kRadioFirst, "テキストファイル(&T)", 14, 127, 78, 11,
     "テキストファイルで出力する場合に選択して下さい"},
    {kIdTypeHtml, Kind::kRadio, "HTMLファイル(&H)", 96, 127, 76, 11, "HTMLファイルで出力する場合に選択して下さい"},
    {kIdTypeCsv, Kind::kRadio, "CSVファイル(&C)", 14, 142, 78, 11, "CSVファイルで出力する場合に選択して下さい"},
    {kIdTypeOdm, Kind::kRadio, "ODMファイル(&D)", 96, 142, 76, 11, "ODMファイルで出力する場合に選択して下さい"},
    {kIdAdvanced, Kind::kButton, "上級設定(&E)", 186, 112, 74, 15, "上級設定する場合に選択して下さい"},
    {kIdCreate, Kind::kButton, "作成(&R)", 186, 128, 74, 15, "現在の設定でファイルを作成します"},
    {wxID_CANCEL, Kind::kDefaultButton, "閉じる(&Z)", 186, 144, 74, 15, "このダイアログを閉じます"},
    {kIdUseTemplate, Kind::kCheck, "テンプレートを使う(&X)", 14, 172, 130, 11,
     "テンプレートファイルを使う場合にチェックして下さい"},
    {wxID_ANY, Kind::kLabel, "ファイル名(&G)", 26, 190, 44, 10, nullptr},
    {kIdTemplateEdit, Kind::kEdit, nullptr, 72, 188, 136, 13, "テンプレートファイル名を入力して下さい"},
    {kIdTemplateBrowse, Kind::kButton, "参照(&J)...", 212, 187, 42, 15, "テンプレートファイルを選択して下さい"},
};

}  // namespace

CFileOutDlg::CFileOutDlg(wxWindow* pParent, const CShownImage& shown)
    : wxDialog(pParent, wxID_ANY, Wx("ファイル出力"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_shown(shown) {
  SetFont(MakeUiFont(9, kFacePGothic));
  SetBackgroundColour(BackColour());
  m_form = CFileOutForm(ConvertDialogToPixels(wxSize(0, kBandHeight)).y,
                        ConvertDialogToPixels(wxSize(0, kBandLimit)).y);
  CreateControls();
  SetClientSize(ConvertDialogToPixels(wxSize(kDialogWidth, kDialogHeight)));
  CentreOnParent();
  CloseOnEscape(*this);
  Bind(wxEVT_INIT_DIALOG, &CFileOutDlg::OnInitDialog, this);
}

CFileOutDlg::~CFileOutDlg() {
  if (m_pAbortDlg) m_pAbortDlg->Destroy();
  // Controls that were never filled hold nothing of the settings.
  if (m_bInitDone) ReadControls();
  m_out.SaveSettings();
}

void CFileOutDlg::CreateControls() {
  int nSource = 0, nType = 0;
  for (const CControlRow& r : kControls) {
    const wxPoint pt = ConvertDialogToPixels(wxPoint(r.x, r.y));
    const wxSize sz = ConvertDialogToPixels(wxSize(r.w, r.h));
    const wxString text = r.pszText ? Wx(r.pszText) : wxString();
    wxWindow* pCtrl = nullptr;
    switch (r.kind) {
      case Kind::kGroupBox: pCtrl = new wxStaticBox(this, r.nId, text, pt, sz); break;
      case Kind::kLabel: pCtrl = new wxStaticText(this, r.nId, text, pt, sz); break;
      case Kind::kRadioFirst:
      case Kind::kRadio: {
        auto* p = new wxRadioButton(this, r.nId, text, pt, sz, r.kind == Kind::kRadioFirst ? wxRB_GROUP : 0);
        if (r.nId >= kIdSourceLoaded && r.nId <= kIdSourceFolder) {
          m_apSource[nSource++] = p;
          p->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnSourceChanged(); });
        } else {
          m_apType[nType++] = p;
          p->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnTypeChanged(); });
        }
        pCtrl = p;
        break;
      }
      case Kind::kEdit: {
        auto* p = new wxTextCtrl(this, r.nId, wxString(), pt, sz);
        // A drop goes to the dialog, which decides what the edit takes.
        p->SetDropTarget(new CPathDrop([this, nId = r.nId](const std::vector<std::string>& items) {
          OnDropToEdit(nId, items);
        }));
        if (r.nId == kIdFileEdit) m_pFileEdit = p;
        if (r.nId == kIdFolderEdit) m_pFolderEdit = p;
        if (r.nId == kIdTemplateEdit) m_pTemplateEdit = p;
        pCtrl = p;
        break;
      }
      case Kind::kCheck: {
        auto* p = new wxCheckBox(this, r.nId, text, pt, sz);
        if (r.nId == kIdSubFolder) m_pSubFolder = p;
        if (r.nId == kIdUseTemplate) {
          m_pUseTemplate = p;
          p->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUseTemplate(); });
        }
        pCtrl = p;
        break;
      }
      case Kind::kButton:
      case Kind::kDefaultButton: {
        auto* p = new wxButton(this, r.nId, text, pt, sz);
        if (r.kind == Kind::kDefaultButton) p->SetDefault();
        pCtrl = p;
        break;
      }
    }
    if (r.pszTip) pCtrl->SetToolTip(Wx(r.pszTip));
  }
  // The band begins below a line across the dialog.
  new wxStaticLine(this, wxID_ANY, ConvertDialogToPixels(wxPoint(7, 164)), ConvertDialogToPixels(wxSize(253, 1)));

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvanced(); }, kIdAdvanced);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCreate(); }, kIdCreate);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFile(); }, kIdFileBrowse);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseFolder(); }, kIdFolderBrowse);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseTemplate(); }, kIdTemplateBrowse);
}

void CFileOutDlg::OnInitDialog(wxInitDialogEvent&) {
  if (m_bInitDone) return;
  m_bInitDone = true;
  // Tool tips after 900 ms, and only while the switch of the settings is on.
  wxToolTip::SetDelay(900);
  ApplyToolTipSwitch(*this, UiSwitches().m_bToolTips);
  m_form.Init(m_out, GetClientSize().y);
  ShowControls();
  ApplyForm();
}

void CFileOutDlg::ReadControls() {
  for (int i = 0; i < 3; ++i)
    if (m_apSource[i]->GetValue()) m_out.m_nSource = i;
  for (int i = 0; i < 4; ++i)
    if (m_apType[i]->GetValue()) m_out.m_nOutputType = i;
  m_out.m_strFilePath = Utf8(m_pFileEdit->GetValue());
  m_out.m_strFolderPath = Utf8(m_pFolderEdit->GetValue());
  m_out.m_strTemplatePath = Utf8(m_pTemplateEdit->GetValue());
  m_out.m_bSubFolder = m_pSubFolder->GetValue();
  m_out.m_bUseTemplate = m_pUseTemplate->GetValue();
}

void CFileOutDlg::ShowControls() {
  m_apSource[m_out.m_nSource]->SetValue(true);
  m_apType[m_out.m_nOutputType]->SetValue(true);
  m_pFileEdit->ChangeValue(Wx(m_out.m_strFilePath));
  m_pFolderEdit->ChangeValue(Wx(m_out.m_strFolderPath));
  m_pTemplateEdit->ChangeValue(Wx(m_out.m_strTemplatePath));
  m_pSubFolder->SetValue(m_out.m_bSubFolder);
  m_pUseTemplate->SetValue(m_out.m_bUseTemplate);
}

void CFileOutDlg::ApplyForm() {
  for (const CControlRow& r : kControls)
    if (r.nId >= kIdTypeText && r.nId <= kIdTemplateBrowse) FindWindow(r.nId)->Enable(m_form.IsEnabled(r.nId));
  // The window keeps its top-left corner and width.
  const wxSize sz = GetClientSize();
  if (sz.y != m_form.GetHeight()) SetClientSize(sz.x, m_form.GetHeight());
}

// Every rule of the form reads the controls first and leaves its result on the window.
template <class Rule>
void CFileOutDlg::ApplyRule(Rule rule) {
  ReadControls();
  rule();
  ApplyForm();
}

void CFileOutDlg::OnSourceChanged() {
  ApplyRule([this] { m_form.SourceChanged(m_out.m_nSource); });
}
void CFileOutDlg::OnTypeChanged() {
  ApplyRule([this] { m_form.TypeChanged(m_out.m_nOutputType, m_out.m_bUseTemplate); });
}
void CFileOutDlg::OnUseTemplate() {
  ApplyRule([this] { m_form.UseTemplate(m_out.m_bUseTemplate); });
}
void CFileOutDlg::OnAdvanced() {
  ApplyRule([this] { m_form.Advanced(m_out.m_bUseTemplate); });
}
void CFileOutDlg::ShrinkDialog(bool bShrink) {
  ApplyRule([this, bShrink] { m_form.ShrinkDialog(bShrink, m_out.m_bUseTemplate); });
}

// A chosen or dropped path goes into its member and onto the screen; "" changes nothing.
void CFileOutDlg::TakePath(std::string CFileOut::*pMember, const std::string& strPath) {
  if (!strPath.empty()) m_out.*pMember = strPath;
  ShowControls();
}

void CFileOutDlg::OnBrowseFile() {
  ReadControls();
  TakePath(&CFileOut::m_strFilePath, ChooseJpegFile(this));
}

void CFileOutDlg::OnBrowseFolder() {
  ReadControls();
  TakePath(&CFileOut::m_strFolderPath,
           ChooseFolder(this, "画像のあるフォルダを選択して下さい。", m_out.m_strFolderPath));
}

void CFileOutDlg::OnBrowseTemplate() {
  ReadControls();
  // The template chooser has no owner.
  TakePath(&CFileOut::m_strTemplatePath, ChooseTemplateFile(nullptr));
}

void CFileOutDlg::OnDropToEdit(int nEditId, const std::vector<std::string>& items) {
  ReadControls();
  std::string CFileOut::*pMember = nEditId == kIdFileEdit     ? &CFileOut::m_strFilePath
                                   : nEditId == kIdFolderEdit ? &CFileOut::m_strFolderPath
                                                              : &CFileOut::m_strTemplatePath;
  TakePath(pMember, AcceptDroppedItem(nEditId, items));
}

void CFileOutDlg::OnCreate() {
  ReadControls();
  // The whole dialog rests while it works, and comes back on every way out. Resting
  // takes the keyboard focus away; it goes back to where it was (else to the button).
  wxWindow* pFocus = FindFocus();
  Disable();
  RunCreate(m_out, *this, m_shown);
  Enable();
  if (!pFocus || !IsDescendant(pFocus) || !pFocus->IsEnabled()) pFocus = FindWindow(kIdCreate);
  pFocus->SetFocus();
}

std::string CFileOutDlg::ChooseOutputFolder(const std::string& strStart) {
  return ChooseFolder(this, "出力するフォルダを選択して下さい。", strStart);
}

std::string CFileOutDlg::ChooseSaveFile(const COutputKind& kind) {
  // The save chooser has no owner.
  return ::ChooseSaveFile(nullptr, kind.pszFilterName, kind.pszPattern, kind.pszDefaultExt);
}

void CFileOutDlg::ShowBusy() {
  m_pAbortDlg = new CAbortDlg(this);
  m_pAbortDlg->Show();
  m_pAbortDlg->Update();
}

void CFileOutDlg::HideBusy() {
  if (!m_pAbortDlg) return;
  // Destroying a window waits for the next idle time: it goes out of sight now.
  m_pAbortDlg->Hide();
  m_pAbortDlg->Destroy();
  m_pAbortDlg = nullptr;
}
