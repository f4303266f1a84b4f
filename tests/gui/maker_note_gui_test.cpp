// The maker-note dump opened from the main window on corpus photos: keys, mouse,
// scrolling, and nothing at all for a photo without a maker note.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "app/tagmira_app_wx.h"
#include "gui/wx_text_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "makernote/maker_dlg_wx.h"
#include "platform/settings.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/test_util.h"

namespace {

using MakerNoteTest = CMainWindowTest;

void Key(int nKey, int nModifiers = wxMOD_NONE) {
  wxUIActionSimulator().Char(nKey, nModifiers);
  PumpEvents(40);
}

}  // namespace

TEST_F(MakerNoteTest, DumpOfACanonMakerNote) {
  m_pDlg->OpenImageFile(TestPhoto("Canon_PowerShot_S40.jpg"));
  std::vector<uint8_t> want;
  ASSERT_GT(m_pDlg->Exif().GetMakerNote(want), 400u);
  bool bSeen = false;
  WhenShown<CMakerDlg>([&](CMakerDlg& dlg) {
    bSeen = true;
    EXPECT_EQ(Utf8(dlg.GetTitle()), "メーカーノート");
    EXPECT_TRUE(dlg.m_aMakerNote.empty());  // handed over to the control
    CDumpEditCtrl& dump = *dlg.m_pDump;
    const CDumpModel& m = dump.m_model;
    EXPECT_EQ(m.Data(), want);
    EXPECT_GT(dump.m_cxChar, 0);
    EXPECT_EQ(m.m_nLines, dump.GetClientSize().y / dump.m_cyLine - 1);
    ASSERT_GT(m.m_nLines, 5);
    // 66 cells of the header fit across.
    EXPECT_GE(dump.GetClientSize().x, 66 * dump.m_cxChar);
    EXPECT_EQ(dump.GetScrollRange(wxVERTICAL), static_cast<int>(want.size() / 16) + 1);
    EXPECT_EQ(dump.GetScrollThumb(wxVERTICAL), m.m_nLines);
    EXPECT_TRUE(dump.HasFocus());

    Key(WXK_RIGHT);
    Key(WXK_RIGHT);
    Key(WXK_DOWN);
    EXPECT_EQ(m.m_nCaret, 18);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(m.m_nSelStart, 18);
    EXPECT_EQ(m.m_nSelEnd, 20);
    Screenshot("maker_note_selection");
    Key(WXK_TAB);  // stays in the control, switches the pane
    EXPECT_TRUE(m.m_bTextPane);
    EXPECT_FALSE(m.HasSelection());
    EXPECT_TRUE(dump.HasFocus());
    Key(WXK_END, wxMOD_CONTROL);
    EXPECT_EQ(m.m_nCaret, static_cast<int>(want.size()) - 1);
    EXPECT_EQ(m.m_nTop, 16 * (static_cast<int>(want.size()) / 16 - m.m_nLines + 1));
    EXPECT_EQ(dump.GetScrollPos(wxVERTICAL), m.m_nTop / 16);
    Screenshot("maker_note_end");

    // A click on the third byte of the second shown line, then a drag down past the
    // bottom: the view scrolls back and the selection follows the pointer.
    Key(WXK_HOME, wxMOD_CONTROL);
    wxUIActionSimulator sim;
    const wxPoint org = dump.GetScreenPosition() + dump.GetClientAreaOrigin();
    const int cx = dump.m_cxChar, cy = dump.m_cyLine;
    sim.MouseMove(org + wxPoint(7 * cx + 1, 2 * cy + cy / 2));
    PumpEvents(40);
    sim.MouseClick();
    PumpEvents(60);
    EXPECT_EQ(m.m_nCaret, 18);
    EXPECT_FALSE(m.m_bTextPane);
    PumpEvents(700);  // not a double click
    sim.MouseDown();
    PumpEvents(40);
    sim.MouseMove(org + wxPoint(7 * cx + 1, 4 * cy + cy / 2));
    PumpEvents(60);
    EXPECT_EQ(m.m_nSelStart, 18);
    EXPECT_EQ(m.m_nSelEnd, 50);
    sim.MouseMove(org + wxPoint(7 * cx + 1, dump.GetClientSize().y + 10));
    PumpEvents(60);
    EXPECT_GE(m.m_nTop, 16);  // a line per mouse move down there
    sim.MouseUp();
    PumpEvents(40);
    EXPECT_FALSE(dump.HasCapture());
    EXPECT_EQ(m.m_nSelStart, 18);
    EXPECT_EQ(m.m_nSelEnd, m.m_nTop + 16 * (m.m_nLines - 1) + 2);  // the last shown line, same column
    PressEscape();
  });
  m_pDlg->OnMakerNote();
  EXPECT_TRUE(bSeen);
}

TEST_F(MakerNoteTest, NoMakerNoteOpensNothing) {
  m_pDlg->OpenImageFile(TestPhoto("long_description.jpg"));
  std::vector<uint8_t> bytes;
  ASSERT_EQ(m_pDlg->Exif().GetMakerNote(bytes), 0u);
  ASSERT_GT(m_pDlg->GetRowCount(), 0u);
  m_pDlg->OnMakerNote();  // returns at once: a modal dialog would not
  EXPECT_EQ(FindShown<CMakerDlg>(), nullptr);
  EXPECT_TRUE(Messages().empty());
}
