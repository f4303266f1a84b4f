// In-place editing of the tag list and the file commands, on a copy of a corpus photo in
// a window on the virtual display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/uiaction.h>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/str_format.h"
#include "app/tagmira_app_wx.h"
#include "gui/wx_text_wx.h"
#include "engine/exif.h"
#include "mainwnd/main_menu.h"
#include "gui/my_date_picker_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

namespace {

template <class T>
T* FindChild(wxWindow* parent) {
  for (wxWindow* w : parent->GetChildren()) {
    if (auto* p = dynamic_cast<T*>(w)) return p;
    if (T* p = FindChild<T>(w)) return p;
  }
  return nullptr;
}

// The editor window that is shown now among the list's children, or null.
wxWindow* ShownEditor(CGesList* pList) {
  for (wxWindow* w : pList->GetChildren())
    if (w->IsShown() && (dynamic_cast<wxTextCtrl*>(w) || dynamic_cast<wxComboBox*>(w) ||
                         FindChild<CMyDatePicker>(w)))
      return w;
  return nullptr;
}

class EditingTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearMessages();
    QueueAnswers({});
    SetProfilePath(m_dir.File("Tagmira.ini"));
    m_strPath = m_dir.File("photo.jpg");
    m_strOriginal = ReadBytes(TestPhoto("Canon_40D.jpg"));
    WriteBytes(m_strPath, m_strOriginal);
    m_pDlg = new CTagmiraDlg(wxGetApp().m_exif);
    m_pDlg->InitDialog({"tagmira", m_strPath});
    m_pDlg->SetSize(40, 40, 900, 800);
    m_pDlg->Show();
    FocusTopLevel(m_pDlg);
    PumpEvents(200);
    m_pList = m_pDlg->m_pList;
  }
  void TearDown() override {
    if (m_pDlg) m_pDlg->CloseWindow(false);
    m_pDlg = nullptr;
    PumpEvents(30);
    SetProfilePath("");
  }

  // Row of a tag id in an IFD, -1 when absent.
  long Row(int nIfd, const char* pszId) {
    const std::vector<CTableRow>& rows = m_pDlg->Document().Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].IsHeading() && rows[i].nIfd == nIfd && rows[i].aText[0] == pszId) return static_cast<long>(i);
    return -1;
  }
  std::string Value(long nRow) {
    EXPECT_GE(nRow, 0);
    return nRow >= 0 ? m_pDlg->Document().Rows()[nRow].aText[2] : std::string();
  }
  // Shows a copy of another corpus photo instead.
  void OpenCopyOf(const char* pszName) {
    m_strOriginal = ReadBytes(TestPhoto(pszName));
    WriteBytes(m_strPath, m_strOriginal);
    m_pDlg->OpenImageFile(m_strPath);
    PumpEvents(100);
  }

  // The second click of a user on a selected row: the pointer over column nCol of the
  // row, then the list's label-edit request. Returns the editor that opened, or null.
  wxWindow* ClickToEdit(long nRow, int nCol = 2) {
    EXPECT_GE(nRow, 0);
    if (nRow < 0) return nullptr;
    m_pList->EnsureVisible(nRow);
    m_pList->SetItemState(nRow, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpEvents(30);
    wxRect rc;
    EXPECT_TRUE(m_pList->GetSubItemRect(nRow, nCol, rc, wxLIST_RECT_LABEL));
    wxUIActionSimulator sim;
    sim.MouseMove(m_pList->ClientToScreen(wxPoint(rc.x + 10, rc.y + rc.height / 2)));
    PumpEvents(60);
    m_pList->EditLabel(nRow);
    PumpEvents(60);
    return ShownEditor(m_pList);
  }
  // Moves the focus away from the editor, to the list itself.
  void FocusAway() {
    m_pDlg->m_pInfoBox->SetFocus();
    PumpEvents(100);
  }
  void Wheel() {
    // The rows' inner window gets the wheel; it is the list's first child.
    wxWindow* pInner = m_pList->GetChildren().GetFirst()->GetData();
    for (wxWindow* w : m_pList->GetChildren())
      if (w->GetClassInfo()->GetClassName() == wxString(wxS("wxListMainWindow"))) pInner = w;
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = -120;
    e.m_wheelDelta = 120;
    e.m_linesPerAction = 3;
    e.SetEventObject(pInner);
    pInner->GetEventHandler()->ProcessEvent(e);
    PumpEvents(60);
  }
  void Screenshot(const char* name) {
    if (const char* dir = getenv("TAGMIRA_SHOT_DIR")) {
      PumpEvents(100);
      std::string cmd = std::string("import -window root '") + dir + "/" + name + ".png'";
      if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }
  }
  static CMyExif Reload(const std::string& path) {
    CMyExif e;
    EXPECT_EQ(e.LoadFile(path), ExifLoad::kLoaded);
    return e;
  }

  CTempDir m_dir;
  std::string m_strPath, m_strOriginal;
  CTagmiraDlg* m_pDlg = nullptr;
  CGesList* m_pList = nullptr;
};

TEST_F(EditingTest, EditorsOpenOnlyOverTheValueCellOfEditableRows) {
  long nMake = Row(kIfd0, "0x010F"), nOrientation = Row(kIfd0, "0x0112");
  ASSERT_GE(nMake, 0);
  ASSERT_GE(nOrientation, 0);
  // The tag-name cell opens nothing and the row stays selected.
  EXPECT_EQ(ClickToEdit(nMake, 1), nullptr);
  EXPECT_TRUE(m_pList->GetItemState(nMake, wxLIST_STATE_SELECTED));
  // A row without an editor is only deselected.
  EXPECT_EQ(ClickToEdit(nOrientation), nullptr);
  EXPECT_FALSE(m_pList->GetItemState(nOrientation, wxLIST_STATE_SELECTED));
  // Each editor sits over the value cell and is at least as tall as it needs.
  wxWindow* pEditor = ClickToEdit(nMake);
  ASSERT_TRUE(pEditor);
  wxRect cell;
  m_pList->GetSubItemRect(nMake, 2, cell, wxLIST_RECT_LABEL);
  EXPECT_EQ(pEditor->GetPosition(), cell.GetTopLeft());
  EXPECT_GE(pEditor->GetSize().y, cell.height);
  EXPECT_TRUE(pEditor->HasFocus());
  EXPECT_TRUE(m_pList->IsValueEditorOpen());
  Screenshot("edit_box");
  FocusAway();
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  EXPECT_FALSE(m_pList->IsValueEditorOpen());
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");  // left as it was: nothing changed
  EXPECT_TRUE(Messages().empty());
}

// The user's way in and out: a click selects the row, a second slow click on its value
// opens the editor, a click on another row writes the value.
TEST_F(EditingTest, SlowSecondClickOpensAndClickElsewhereCommits) {
  long nModel = Row(kIfd0, "0x0110");
  wxRect rc;
  ASSERT_TRUE(m_pList->GetSubItemRect(nModel, 2, rc, wxLIST_RECT_LABEL));
  wxUIActionSimulator sim;
  sim.MouseMove(m_pList->ClientToScreen(wxPoint(rc.x + 20, rc.y + rc.height / 2)));
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(900);  // longer than a double click
  sim.MouseClick();
  wxTextCtrl* pEdit = nullptr;
  for (int i = 0; i < 40 && !pEdit; ++i) {
    PumpEvents(50);
    pEdit = dynamic_cast<wxTextCtrl*>(ShownEditor(m_pList));
  }
  ASSERT_TRUE(pEdit);
  EXPECT_EQ(Utf8(pEdit->GetValue()), "Canon EOS 40D");
  pEdit->ChangeValue(wxS("EOS"));
  long nOther = Row(kIfd0, "0x0131");
  ASSERT_TRUE(m_pList->GetSubItemRect(nOther, 1, rc, wxLIST_RECT_LABEL));
  sim.MouseMove(m_pList->ClientToScreen(wxPoint(rc.x + 20, rc.y + rc.height / 2)));
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(200);
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  EXPECT_EQ(Value(Row(kIfd0, "0x0110")), "EOS");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
}

TEST_F(EditingTest, EachEditorKindWritesItsValueAndTheSaveKeepsABackup) {
  long nMake = Row(kIfd0, "0x010F");
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(nMake));
  ASSERT_TRUE(pEdit);
  EXPECT_EQ(Utf8(pEdit->GetValue()), "Canon");
  pEdit->ChangeValue(wxS("abc"));
  FocusAway();  // commit by focus change
  EXPECT_EQ(Value(Row(kIfd0, "0x010F")), "abc");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");

  long nDate = Row(kIfdExif, "0x9003");
  ASSERT_GE(nDate, 0);
  EXPECT_EQ(Value(nDate), "2008:05:30 15:56:01");
  wxWindow* pDateDlg = ClickToEdit(nDate);
  ASSERT_TRUE(pDateDlg);
  auto* pDate = FindChild<CMyDatePicker>(pDateDlg);
  auto* pTime = FindChild<wxTimePickerCtrl>(pDateDlg);
  ASSERT_TRUE(pDate && pTime);
  EXPECT_EQ(pDate->GetDateValue().Format(wxS("%Y-%m-%d")), wxS("2008-05-30"));
  // Year, month, day, as a Japanese window writes them, whatever the process locale.
  EXPECT_EQ(Utf8(pDate->GetValue()), "2008/05/30");
  EXPECT_EQ(pTime->GetValue().Format(wxS("%H:%M:%S")), wxS("15:56:01"));
  Screenshot("date_pickers");
  // Moving between the two pickers keeps the editor open.
  pTime->SetFocus();
  PumpEvents(100);
  EXPECT_TRUE(pDateDlg->IsShown());
  pDate->SetDateValue(wxDateTime(3, wxDateTime::Feb, 1965));
  pTime->SetValue(wxDateTime(3, wxDateTime::Feb, 2000, 4, 5, 6));
  Wheel();  // commit before the wheel scrolls
  EXPECT_FALSE(pDateDlg->IsShown());
  EXPECT_EQ(Value(Row(kIfdExif, "0x9003")), "1965:02:03 04:05:06");

  long nUnit = Row(kIfd0, "0x0128");
  auto* pChoice = dynamic_cast<wxComboBox*>(ClickToEdit(nUnit));
  ASSERT_TRUE(pChoice);
  EXPECT_EQ(pChoice->GetCount(), 2u);
  EXPECT_EQ(pChoice->GetSelection(), 0);
  Screenshot("drop_down");
  pChoice->SetSelection(1);
  FocusAway();
  EXPECT_EQ(Value(Row(kIfd0, "0x0128")), "dot/cm(センチメートル)");
  EXPECT_TRUE(Messages().empty());

  // Save with a backup: the backup is the old file byte for byte, the file has the values.
  QueueAnswers({kIdYes});
  m_pDlg->OnFileSave();
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].strCaption, "確認");
  EXPECT_EQ(Messages()[1].strText, "上書き保存しました。");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
  EXPECT_EQ(ReadBytes(m_strPath + ".bak"), m_strOriginal);
  // The information block shows the saved file, not the one before the save.
  ASSERT_NE(ReadBytes(m_strPath).size(), m_strOriginal.size());
  EXPECT_NE(Utf8(m_pDlg->m_pInfoBox->GetValue()).find(FormatFileSize(ReadBytes(m_strPath).size()) + " バイト"),
            std::string::npos)
      << Utf8(m_pDlg->m_pInfoBox->GetValue());
  CMyExif saved = Reload(m_strPath);
  EXPECT_EQ(saved.GetTagValueText(kIfd0, 0x010F), "abc");
  EXPECT_EQ(saved.GetTagValueText(kIfdExif, 0x9003), "1965:02:03 04:05:06");
  EXPECT_EQ(saved.GetTagValueText(kIfd0, 0x0128), "dot/cm(センチメートル)");
  EXPECT_EQ(saved.GetTagValueText(kIfd0, 0x0110), "Canon EOS 40D");
}

// The drop-down's list part is a popup of its own: opening it with a click on the
// combo's button must not close the editor, and the picked item is what gets written.
TEST_F(EditingTest, DropDownListOpensAndItsPickIsWritten) {
  long nUnit = Row(kIfd0, "0x0128");
  auto* pChoice = dynamic_cast<wxComboBox*>(ClickToEdit(nUnit));
  ASSERT_TRUE(pChoice);
  wxRect rc = pChoice->GetScreenRect();
  wxUIActionSimulator sim;
  sim.MouseMove(wxPoint(rc.GetRight() - 8, rc.y + rc.height / 2));  // the drop-down button
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(300);
  EXPECT_TRUE(pChoice->IsShown()) << "the editor closed when its list opened";
  EXPECT_TRUE(m_pList->IsValueEditorOpen());
  Screenshot("drop_down_open");
  sim.Char(WXK_DOWN);
  sim.Char(WXK_RETURN);  // picks the second item and closes the list part
  PumpEvents(200);
  // The pick is the editor's value; it is written when the editor closes.
  EXPECT_TRUE(m_pList->IsValueEditorOpen()) << "the pick closed the editor";
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
  FocusAway();
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  EXPECT_EQ(Value(Row(kIfd0, "0x0128")), "dot/cm(センチメートル)");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  EXPECT_TRUE(Messages().empty());
}

// Escape on the open list part cancels: the editor closes, nothing is written and the
// caption gets no mark; so does an editor of any kind left with its value as it was.
TEST_F(EditingTest, EscapeOnTheOpenListAndUnchangedEditorsMarkNothing) {
  const std::string strBefore = Value(Row(kIfd0, "0x0128"));
  auto* pChoice = dynamic_cast<wxComboBox*>(ClickToEdit(Row(kIfd0, "0x0128")));
  ASSERT_TRUE(pChoice);
  wxRect rc = pChoice->GetScreenRect();
  wxUIActionSimulator sim;
  sim.MouseMove(wxPoint(rc.GetRight() - 8, rc.y + rc.height / 2));
  PumpEvents(50);
  sim.MouseClick();
  PumpEvents(300);
  ASSERT_TRUE(m_pList->IsValueEditorOpen());
  sim.Char(WXK_DOWN);  // moves within the list, picks nothing yet
  PumpEvents(50);
  sim.Char(WXK_ESCAPE);
  PumpEvents(300);
  EXPECT_FALSE(m_pList->IsValueEditorOpen()) << "Escape left the editor open";
  EXPECT_TRUE(m_pDlg->IsShown()) << "Escape closed the window";
  EXPECT_EQ(Value(Row(kIfd0, "0x0128")), strBefore);
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");

  for (const char* pszId : {"0x010F", "0x0128", "0x0132"}) {
    SCOPED_TRACE(pszId);
    ASSERT_TRUE(ClickToEdit(Row(kIfd0, pszId)));
    FocusAway();
    EXPECT_FALSE(m_pList->IsValueEditorOpen());
    EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
  }
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  EXPECT_TRUE(Messages().empty());
}

// A file dropped while an editor is open replaces the shown file: the half-made edit
// belongs to the old file and must not land in a row of the new one.
TEST_F(EditingTest, DropWhileEditingLeavesTheNewFileAsItIs) {
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(Row(kIfd0, "0x010F")));
  ASSERT_TRUE(pEdit);
  pEdit->ChangeValue(wxS("typed for the old file"));
  std::string strOther = m_dir.File("other.jpg");
  WriteBytes(strOther, ReadBytes(TestPhoto("Nikon_D70.jpg")));
  // The typed value is a change of the old file: the drop asks about it first.
  QueueAnswers({kIdNo});
  m_pDlg->HandleDroppedFiles({strOther});
  PumpEvents(100);
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  FocusAway();
  EXPECT_EQ(Value(Row(kIfd0, "0x010F")), "NIKON CORPORATION");
  EXPECT_EQ(wxGetApp().m_exif.GetTagValueText(kIfd0, 0x010F), "NIKON CORPORATION");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "ファイルが変更されています\r\n上書き保存しますか？\r\n");
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);  // No: the old file is left as it was
}

// Closing with changes, Yes to saving, then Cancel at the backup question: the window
// closes all the same and the file is left as it was.
TEST_F(EditingTest, CloseWithYesThenCancelledSaveStillCloses) {
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(Row(kIfd0, "0x010F")));
  ASSERT_TRUE(pEdit);
  pEdit->ChangeValue(wxS("Changed"));
  FocusAway();
  ASSERT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  wxWindow* pDlg = m_pDlg;
  QueueAnswers({kIdYes, kIdCancel});
  EXPECT_TRUE(m_pDlg->CloseWindow(true));
  m_pDlg = nullptr;
  PumpEvents(50);
  EXPECT_FALSE(wxTopLevelWindows.Find(pDlg));
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].strText, "ファイルが変更されています\r\n上書き保存しますか？\r\n");
  EXPECT_EQ(Messages()[1].strText,
            "上書き保存します。\r\nバックアップを作成する場合は「はい」を\r\nバックアップを作成しない場合は「いいえ」の"
            "ボタンを押してください。");
  EXPECT_EQ(Messages()[1].nStyle, kMbYesNoCancel | kMbIconQuestion);
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
  EXPECT_FALSE(std::filesystem::exists(m_strPath + ".bak"));
}

// Delete Exif asks first; an edit still open is written before the question, so No
// keeps it.
TEST_F(EditingTest, DeleteExifAnsweredNoKeepsTheOpenEdit) {
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(Row(kIfd0, "0x010F")));
  ASSERT_TRUE(pEdit);
  pEdit->ChangeValue(wxS("Kept"));
  QueueAnswers({kIdNo});
  m_pDlg->OnDeleteExif();
  PumpEvents(100);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "\r\nこの操作を実行すると上書き保存され、元に戻せませんが実行しますか？\t");
  EXPECT_EQ(Messages()[0].nStyle, kMbYesNo | kMbIconQuestion);
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  EXPECT_EQ(Value(Row(kIfd0, "0x010F")), "Kept");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  EXPECT_EQ(ReadBytes(m_strPath), m_strOriginal);
}

// Closing while an editor is open: its value is written first, so the first change of
// a file is asked about like any other (exit button, the exit item, the close box).
TEST_F(EditingTest, ClosingWritesTheOpenEditFirstAndAsks) {
  struct Way {
    const char* name;
    std::function<void(CTagmiraDlg*)> close;
  };
  const Way ways[] = {
      {"exit button",
       [](CTagmiraDlg* p) {
         wxCommandEvent click(wxEVT_BUTTON, kIdExitButton);
         click.SetEventObject(p->m_pBtnExit);
         p->m_pBtnExit->GetEventHandler()->ProcessEvent(click);
       }},
      {"exit item",
       [](CTagmiraDlg* p) {
         wxCommandEvent item(wxEVT_MENU, ToToolkitId(kCmdExit));
         item.SetEventObject(p);
         p->GetEventHandler()->ProcessEvent(item);
       }},
      {"close box", [](CTagmiraDlg* p) { p->Close(false); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    OpenCopyOf("Canon_40D.jpg");
    m_pDlg->SetTitle(wxS("Tagmira"));
    ClearMessages();
    auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(Row(kIfd0, "0x010F")));
    ASSERT_TRUE(pEdit);
    pEdit->ChangeValue(wxS("Typed"));
    QueueAnswers({kIdCancel});
    way.close(m_pDlg);
    PumpEvents(100);
    ASSERT_TRUE(wxTopLevelWindows.Find(m_pDlg));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].strText, "ファイルが変更されています\r\n上書き保存しますか？\r\n");
    EXPECT_EQ(Value(Row(kIfd0, "0x010F")), "Typed");
    EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  }
}

// F2 edits the focused row's value from the keyboard alone, wherever the pointer is.
TEST_F(EditingTest, F2EditsTheFocusedRowWhereverThePointerIs) {
  long nModel = Row(kIfd0, "0x0110");
  wxRect rc;
  ASSERT_TRUE(m_pList->GetSubItemRect(nModel, 1, rc, wxLIST_RECT_LABEL));
  wxUIActionSimulator sim;
  sim.MouseMove(m_pList->ClientToScreen(wxPoint(rc.x + 20, rc.y + rc.height / 2)));
  PumpEvents(50);
  sim.MouseClick();  // on the tag name: selects the row and gives the list the focus
  PumpEvents(900);
  ASSERT_EQ(ShownEditor(m_pList), nullptr);
  // The pointer goes away from the list; Up moves to the row above (the maker).
  sim.MouseMove(m_pDlg->m_pInfoBox->GetScreenRect().GetPosition() + wxPoint(5, 5));
  PumpEvents(50);
  sim.Char(WXK_UP);
  PumpEvents(100);
  ASSERT_EQ(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), nModel - 1);
  sim.Char(WXK_F2);
  PumpEvents(200);
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ShownEditor(m_pList));
  ASSERT_TRUE(pEdit);
  EXPECT_EQ(Utf8(pEdit->GetValue()), "Canon");
  FocusAway();
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
}

// An editor opened on the lowest visible row is shown whole inside the list; so is
// the editor of the last row.
TEST_F(EditingTest, EditorIsScrolledIntoView) {
  m_pDlg->SetSize(m_pDlg->GetSize().x, 560);
  PumpEvents(100);
  for (long nRow : {Row(kIfdExif, "0x9003"), Row(kIfd1, "0x011B")}) {
    m_pList->EnsureVisible(0);
    PumpEvents(30);
    // Scrolled down to it, the row is the lowest one shown.
    m_pList->EnsureVisible(nRow);
    PumpEvents(30);
    wxRect rcRow;
    ASSERT_TRUE(m_pList->GetSubItemRect(nRow, 2, rcRow, wxLIST_RECT_LABEL));
    wxWindow* pEditor = ClickToEdit(nRow);
    ASSERT_TRUE(pEditor) << nRow;
    wxRect rcEditor = pEditor->GetRect();
    EXPECT_GT(rcEditor.height, rcRow.height);
    EXPECT_LE(rcEditor.GetBottom(), m_pList->GetClientSize().y) << nRow;
    FocusAway();
  }
}

TEST_F(EditingTest, BadNumbersAndRefusedChangesWriteNothing) {
  long nX = Row(kIfd0, "0x011A");
  auto* pEdit = dynamic_cast<wxTextCtrl*>(ClickToEdit(nX));
  ASSERT_TRUE(pEdit);
  std::string before = Value(nX);
  pEdit->ChangeValue(wxS("70000"));
  FocusAway();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "数値が異常です。");
  EXPECT_EQ(Messages()[0].strCaption, "エラー");
  EXPECT_EQ(Value(nX), before);
  EXPECT_EQ(ShownEditor(m_pList), nullptr);
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");

  // The Interoperability 0x0002 shares the latitude's id, not its edit rule: the
  // rules are keyed by IFD and tag, so it opens no editor at all.
  long nInterop = Row(kIfdInterop, "0x0002");
  ASSERT_GE(nInterop, 0);
  const std::string strInterop = Value(nInterop);
  EXPECT_EQ(ClickToEdit(nInterop), nullptr);
  FocusAway();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Value(nInterop), strInterop);
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");
}

TEST_F(EditingTest, AddGpsShowsTheLastRowsAndDeleteExifEmptiesTheList) {
  OpenCopyOf("Nikon_D70.jpg");  // a photo without GPS data
  ASSERT_EQ(wxGetApp().m_exif.GetEntryCount(kIfdGps), 0);
  long nBefore = m_pList->GetItemCount();
  m_pDlg->OnAddGps();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "GPS情報を追加しました。");
  EXPECT_EQ(Messages()[0].strCaption, "完了");
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira*");
  long n = m_pList->GetItemCount();
  EXPECT_EQ(n, nBefore + 9);
  EXPECT_EQ(m_pDlg->Document().Rows()[n - 8].aText[0], "GPS IFD");
  PumpEvents(100);
  EXPECT_GE(m_pList->GetTopItem() + m_pList->GetCountPerPage(), n - 1);
  wxRect rc;
  ASSERT_TRUE(m_pList->GetItemRect(n - 1, rc));
  EXPECT_LT(rc.y, m_pList->GetClientSize().y);
  Screenshot("after_add_gps");

  // The GPS rows are editable like the others.
  auto* pChoice = dynamic_cast<wxComboBox*>(ClickToEdit(Row(kIfdGps, "0x0001")));
  ASSERT_TRUE(pChoice);
  pChoice->SetSelection(1);
  FocusAway();
  EXPECT_EQ(Value(Row(kIfdGps, "0x0001")), "南緯");
  auto* pAlt = dynamic_cast<wxTextCtrl*>(ClickToEdit(Row(kIfdGps, "0x0006")));
  ASSERT_TRUE(pAlt);
  EXPECT_EQ(Utf8(pAlt->GetValue()), "8888");  // the stored 8888/1, which it gives back
  pAlt->ChangeValue(wxS("35.5"));
  FocusAway();
  EXPECT_EQ(Value(Row(kIfdGps, "0x0006")), "35.50 メートル");

  m_pDlg->OnAddGps();  // a second time: refused
  EXPECT_EQ(Messages().back().strText, "GPS情報を追加出来ませんでした。");

  ClearMessages();
  QueueAnswers({kIdYes});
  m_pDlg->OnDeleteExif();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strCaption, "確認");
  EXPECT_EQ(m_pList->GetItemCount(), 0);
  EXPECT_TRUE(wxGetApp().m_exif.IsEmpty());
  EXPECT_EQ(Utf8(m_pDlg->GetTitle()), "Tagmira");  // the file is written: no mark
  std::string after = ReadBytes(m_strPath);
  EXPECT_EQ(CMyExif::FindExifSegment(reinterpret_cast<const uint8_t*>(after.data()), after.size()), -1);
  EXPECT_LT(after.size(), m_strOriginal.size());
}

TEST_F(EditingTest, CopyOfTwoRowsAndSelectionCommands) {
  m_pList->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  m_pList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  m_pDlg->OnCopySelection();
  EXPECT_TRUE(Messages().empty());
  const std::vector<CTableRow>& t = m_pDlg->Document().Rows();
  std::string want = t[1].aText[0] + "\t" + t[1].aText[1] + "\t" + t[1].aText[2] + "\r\n" + t[2].aText[0] + "\t" +
                     t[2].aText[1] + "\t" + t[2].aText[2];
  EXPECT_EQ(want.substr(0, 7), "0x010F\t");
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(Utf8(data.GetText()), want);

  long n = m_pList->GetItemCount();
  m_pDlg->OnInvertSelection();
  EXPECT_EQ(static_cast<long>(m_pList->GetSelectedRows().size()), n - 2);
  EXPECT_FALSE(m_pList->GetItemState(1, wxLIST_STATE_SELECTED));
  m_pDlg->OnSelectAll();
  EXPECT_EQ(static_cast<long>(m_pList->GetSelectedRows().size()), n);
}

}  // namespace

namespace {

// The context menu the window shows for a right click at pt (screen), as the items'
// enabled states by command id; the menu is closed again with Escape.
std::map<int, bool> ContextMenuAt(CTagmiraDlg* pDlg, const wxPoint& pt) {
  std::map<int, bool> items;
  auto onOpen = [&items](wxMenuEvent& e) {
    e.Skip();
    if (!e.GetMenu() || !e.IsPopup()) return;
    for (wxMenuItem* p : e.GetMenu()->GetMenuItems())
      if (!p->IsSeparator()) items[FromToolkitId(p->GetId())] = p->IsEnabled();
    wxUIActionSimulator().Char(WXK_ESCAPE);
  };
  pDlg->Bind(wxEVT_MENU_OPEN, onOpen);
  wxContextMenuEvent e(wxEVT_CONTEXT_MENU, pDlg->GetId(), pt);
  e.SetEventObject(pDlg);
  pDlg->OnContextMenu(e);
  pDlg->Unbind(wxEVT_MENU_OPEN, onOpen);
  PumpEvents(50);
  return items;
}

}  // namespace

TEST_F(EditingTest, ContextMenusOfferWhatTheStateAllows) {
  OpenCopyOf("Nikon_D70.jpg");
  wxPoint overList = m_pList->GetScreenRect().GetPosition() + wxPoint(100, 80);
  std::map<int, bool> list = ContextMenuAt(m_pDlg, overList);
  ASSERT_EQ(list.size(), 6u);
  EXPECT_TRUE(list[kCmdAddGps]);
  EXPECT_FALSE(list[kCmdShowMap]);
  EXPECT_FALSE(list[kCmdCopySelection]);  // nothing selected
  EXPECT_TRUE(list[kCmdSelectAll]);

  m_pDlg->OnAddGps();
  m_pList->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  list = ContextMenuAt(m_pDlg, overList);
  EXPECT_FALSE(list[kCmdAddGps]);
  EXPECT_TRUE(list[kCmdShowMap]);
  EXPECT_TRUE(list[kCmdCopySelection]);

  // Elsewhere in the window: the "menu" popup, its file items only with a file.
  wxPoint overFrame = m_pDlg->GetScreenRect().GetPosition() + wxPoint(8, m_pDlg->GetSize().y / 3);
  std::map<int, bool> menu = ContextMenuAt(m_pDlg, overFrame);
  ASSERT_EQ(menu.size(), 12u);
  EXPECT_TRUE(menu[kCmdFileSave]);
  QueueAnswers({kIdYes});
  m_pDlg->OnDeleteExif();
  menu = ContextMenuAt(m_pDlg, overFrame);
  for (int id : {kCmdImageView, kCmdFileSave, kCmdFileSaveAs, kCmdFileNew, kCmdHistogram}) EXPECT_FALSE(menu[id]) << id;
  EXPECT_TRUE(menu[kCmdFileOpen]);
  EXPECT_TRUE(menu[kCmdHelp]);
  // An empty list offers no menu of its own.
  EXPECT_TRUE(ContextMenuAt(m_pDlg, overList).empty());
}
