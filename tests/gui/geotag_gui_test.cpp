// The GPS log window on the virtual display: its settings, the preview that lists each
// photo's match before anything is written (and is taken back when an input changes),
// the run that writes the positions (and its cancel while photos are being written), and
// a track it cannot read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "engine/entry_replace.h"
#include "engine/exif.h"
#include "geotag/geo_dlg_wx.h"
#include "gui/wx_text_wx.h"
#include "platform/abort.h"
#include "platform/desktop_open.h"
#include "platform/safe_write.h"
#include "platform/settings.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

std::string Photo(const char* shot) {
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  b.Ifd(kIfdExif).Ascii(0x9003, shot).Ascii(0x9011, "+09:00");
  return MakeJpeg(b.Block());
}

void Press(wxButton* p) {
  wxCommandEvent e(wxEVT_BUTTON, p->GetId());
  e.SetEventObject(p);
  p->GetEventHandler()->ProcessEvent(e);
}

// A settings file of the test's own, the one before put back at the end.
class CScopedSettings {
 public:
  CScopedSettings() : m_strBefore(GetProfilePath()) { SetProfilePath(m_dir.File("Tagmira.ini")); }
  ~CScopedSettings() { SetProfilePath(m_strBefore); }

 private:
  CTempDir m_dir;
  std::string m_strBefore;
};

std::string g_opened;
bool RecordOpen(const std::string& s) {
  g_opened = s;
  return true;
}

}  // namespace

TEST(GeoDlg, PreviewThenRun) {
  CScopedSettings settings;
  CTempDir dir;
  fs::create_directory(dir.File("pics"));
  WriteBytes(dir.File("pics/a.jpg"), Photo("2024:05:01 09:01:00"));
  WriteBytes(dir.File("pics/b.jpg"), Photo("2024:05:01 11:00:00"));
  WriteBytes(dir.File("track.gpx"),
             "<gpx version=\"1.1\"><trk><trkseg>"
             "<trkpt lat=\"35\" lon=\"139\"><ele>0</ele><time>2024-05-01T00:00:00Z</time></trkpt>"
             "<trkpt lat=\"35.02\" lon=\"139.02\"><ele>20</ele><time>2024-05-01T00:02:00Z</time></trkpt>"
             "</trkseg></trk></gpx>");
  const std::string before = ReadBytes(dir.File("pics/a.jpg"));
  WriteProfileString("GPSログ", "ログ", dir.File("track.gpx"));
  WriteProfileString("GPSログ", "フォルダ名", dir.File("pics"));
  WriteProfileString("GPSログ", "時差", "");
  {
    CGeoDlg dlg(nullptr);
    dlg.Show();
    PumpEvents(50);
    EXPECT_EQ(Utf8(dlg.GetTitle()), "GPSログ");
    EXPECT_EQ(Utf8(dlg.m_pTrack->GetValue()), dir.File("track.gpx"));
    EXPECT_FALSE(dlg.m_pStart->IsEnabled());  // nothing previewed yet

    Press(dlg.m_pPreview);
    ASSERT_TRUE(dlg.HasPreview());
    ASSERT_EQ(dlg.m_pList->GetItemCount(), 2);
    EXPECT_EQ(ReadBytes(dir.File("pics/a.jpg")), before);  // the preview writes nothing
    EXPECT_TRUE(dlg.m_pStart->IsEnabled());
    // Walk order is the file system's: find each row by its file.
    const long a = dlg.m_pList->FindItem(-1, Wx("a.jpg"));
    const long b = dlg.m_pList->FindItem(-1, Wx("b.jpg"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(Utf8(dlg.m_pList->GetItemText(a, 1)), "2024:05:01 09:01:00");
    EXPECT_EQ(Utf8(dlg.m_pList->GetItemText(a, 2)), "北緯 35.01000° 東経 139.01000° 高度 10.0 m");
    EXPECT_EQ(Utf8(dlg.m_pList->GetItemText(b, 2)), "GPSログの終了より後です");
    EXPECT_EQ(Utf8(dlg.m_pList->GetItemText(b, 3)), "");
    // Activating a matched row opens its web map.
    SetDesktopOpenHook(&RecordOpen);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, dlg.m_pList->GetId());
    activate.m_itemIndex = a;
    dlg.m_pList->GetEventHandler()->ProcessEvent(activate);
    SetDesktopOpenHook(nullptr);
    EXPECT_EQ(g_opened, Utf8(dlg.m_pList->GetItemText(a, 3)));
    EXPECT_NE(g_opened.find("35.010000,139.010000"), std::string::npos) << g_opened;

    // A changed input takes the preview back.
    dlg.m_pMaxGap->SetValue(Wx("30"));
    EXPECT_FALSE(dlg.m_pStart->IsEnabled());
    dlg.m_pMaxGap->SetValue(Wx("300"));
    Press(dlg.m_pPreview);
    Press(dlg.m_pStart);
    EXPECT_EQ(dlg.m_nPlaced, 1);
    EXPECT_NE(Utf8(dlg.m_edtLog->GetValue()).find("2 個中 1 個処理しました。"), std::string::npos);
    EXPECT_FALSE(dlg.m_pStart->IsEnabled());  // a new preview before another run
    dlg.m_pZone->SetValue(Wx("+07:00"));
  }
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(dir.File("pics/a.jpg")), ExifLoad::kLoaded);
  EXPECT_EQ(FindEntryText(exif, kIfdGps, 18), "WGS-84");
  EXPECT_EQ(GetProfileString("GPSログ", "時差", ""), "+07:00");
}

TEST(GeoDlg, TrackItCannotReadIsSaid) {
  CScopedSettings settings;
  CTempDir dir;
  WriteBytes(dir.File("bad.gpx"), "<gpx><trk>");
  CGeoDlg dlg(nullptr);
  dlg.m_pTrack->SetValue(Wx(dir.File("bad.gpx")));
  dlg.m_pFolder->SetValue(Wx(dir.Path()));
  ClearMessages();
  Press(dlg.m_pPreview);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText.rfind("GPSログの形式が正しくありません", 0), 0u) << Messages()[0].strText;
  EXPECT_FALSE(dlg.HasPreview());
  dlg.m_pFolder->SetValue(Wx(dir.File("nowhere")));
  ClearMessages();
  Press(dlg.m_pPreview);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].strText, "フォルダがありません: " + dir.File("nowhere"));
}

// The track box takes a dropped GPX file or folder, the photo folder box only a folder;
// a name with nothing under it goes in neither.
TEST(GeoDlg, DropsOnThePathBoxes) {
  CScopedSettings settings;
  CTempDir dir;
  WriteBytes(dir.File("track.gpx"), "<gpx/>");
  fs::create_directory(dir.File("logs"));
  CGeoDlg dlg(nullptr);
  const struct {
    wxTextCtrl* pBox;
    std::string strDropped;
    bool bTaken;
  } cases[] = {
      {dlg.m_pTrack, dir.File("track.gpx"), true}, {dlg.m_pTrack, dir.File("logs"), true},
      {dlg.m_pTrack, dir.File("gone.gpx"), false}, {dlg.m_pFolder, dir.File("logs"), true},
      {dlg.m_pFolder, dir.File("track.gpx"), false}, {dlg.m_pFolder, dir.File("gone"), false},
  };
  for (const auto& c : cases) {
    c.pBox->SetValue(Wx("before"));
    auto* pDrop = dynamic_cast<wxFileDropTarget*>(c.pBox->GetDropTarget());
    ASSERT_TRUE(pDrop);
    wxArrayString files;
    files.Add(Wx(c.strDropped));
    pDrop->OnDropFiles(0, 0, files);
    EXPECT_EQ(Utf8(c.pBox->GetValue()), c.bTaken ? c.strDropped : "before") << c.strDropped;
  }
}

namespace {

// Every write waits before its rename until the window's pump lets it go (at most
// five seconds, so a window that stopped turning its events fails rather than hangs).
// The pump lets it go only 20 ms after the first write began to wait: by then the walk
// has handed out what it could, and only a run that turns the pump while it waits for
// its workers is still pumping.
using Clock = std::chrono::steady_clock;
std::atomic<bool> g_bHeld{false}, g_bReleased{false}, g_bTimedOut{false};
std::atomic<Clock::rep> g_heldSince{0};
PumpHook g_realPump = nullptr;
bool HoldWrite(const std::string&) {
  if (!g_bHeld.exchange(true)) g_heldSince = Clock::now().time_since_epoch().count();
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!g_bReleased && Clock::now() < end) std::this_thread::sleep_for(std::chrono::microseconds(100));
  if (!g_bReleased) g_bTimedOut = true;
  return true;
}
// The busy box's cancel button, pressed while the writes are held.
void CancelWhileHeld() {
  if (g_bHeld && !g_bReleased &&
      Clock::now() - Clock::time_point(Clock::duration(g_heldSince)) >= std::chrono::milliseconds(20)) {
    SetAbort(true);
    g_bReleased = true;
  }
  g_realPump();
}

}  // namespace

// The window turns its events while the run waits for its writes, and a cancel then
// ends the run after the photos already on workers: the others keep their bytes, the
// result line counts what was written, and the request is cleared.
TEST(GeoDlg, RunCancelledWhilePhotosAreWritten) {
  CScopedSettings settings;
  CTempDir dir;
  fs::create_directory(dir.File("pics"));
  constexpr int kPhotos = 40;  // more than the run keeps on its workers
  const std::string before = Photo("2024:05:01 09:01:00");
  for (int i = 0; i < kPhotos; ++i) WriteBytes(dir.File("pics/p" + std::to_string(i) + ".jpg"), before);
  WriteBytes(dir.File("track.gpx"),
             "<gpx version=\"1.1\"><trk><trkseg>"
             "<trkpt lat=\"35\" lon=\"139\"><time>2024-05-01T00:00:00Z</time></trkpt>"
             "<trkpt lat=\"35.02\" lon=\"139.02\"><time>2024-05-01T00:02:00Z</time></trkpt>"
             "</trkseg></trk></gpx>");
  WriteProfileString("GPSログ", "ログ", dir.File("track.gpx"));
  WriteProfileString("GPSログ", "フォルダ名", dir.File("pics"));
  WriteProfileString("GPSログ", "時差", "");
  CGeoDlg dlg(nullptr);
  dlg.Show();
  Press(dlg.m_pPreview);
  ASSERT_TRUE(dlg.HasPreview());
  ASSERT_EQ(dlg.m_pList->GetItemCount(), kPhotos);

  g_bHeld = g_bReleased = g_bTimedOut = false;
  g_realPump = GetPumpHook();
  SetReplaceFileHook(&HoldWrite);
  SetPumpHook(&CancelWhileHeld);
  Press(dlg.m_pStart);
  SetPumpHook(g_realPump);
  SetReplaceFileHook(nullptr);
  EXPECT_TRUE(g_bReleased);
  EXPECT_FALSE(g_bTimedOut);  // the pump let the writes go, not the time limit
  int nWritten = 0;
  for (int i = 0; i < kPhotos; ++i) nWritten += ReadBytes(dir.File("pics/p" + std::to_string(i) + ".jpg")) != before;
  EXPECT_GE(nWritten, 1);
  EXPECT_LT(nWritten, kPhotos);
  EXPECT_EQ(dlg.m_nPlaced, nWritten);
  const std::string log = Utf8(dlg.m_edtLog->GetValue());
  EXPECT_NE(log.find(std::to_string(kPhotos) + " 個中 " + std::to_string(nWritten) + " 個処理しました。"),
            std::string::npos)
      << log;
  EXPECT_FALSE(IsAbortSet());
}
