// The file output dialog's rules without a window: enabling by source and type, the
// template band's folding, what a drop on each edit takes, the done question.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "reports/file_out.h"
#include "reports/file_out_form.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

// The band and limit of the original layout, in its pixels.
constexpr int kBand = 85, kLimit = 320, kFull = 357;

// The disabled controls among those the rules switch.
std::set<int> Disabled(const CFileOutForm& form) {
  // The loop relies on the control ids being consecutive from kIdTypeText to kIdTemplateBrowse. A
  // switched control with an id outside that range would not be noticed by the tests that compare
  // this set.
  std::set<int> ids;
  for (int id = kIdTypeText; id <= kIdTemplateBrowse; ++id)
    if (!form.IsEnabled(id)) ids.insert(id);
  return ids;
}

class CFileOutFormTest : public ::testing::Test {
 protected:
  // Declared before the guard because the guard's path is built from it.
  CTempDir m_iniDir;
  CProfileGuard m_profile{m_iniDir.File("Tagmira.ini")};
};

}  // namespace

// The limit tells the two states apart: 357 is above 320 and folds to 357 - 85 = 272, while 272 is
// below it and unfolds back to 357. A height already on the wanted side is returned unchanged, so
// repeated calls do not add up.
TEST(FileOutBand, HeightRule) {
  struct Case {
    int nHeight;
    bool bShrink;
    int nExpected;
  } cases[] = {
      {kFull, true, kFull - kBand},  {kFull - kBand, true, kFull - kBand},  // folded once only
      {kFull - kBand, false, kFull}, {kFull, false, kFull},                 // unfolded once only
      {kLimit, true, kLimit},        {kLimit, false, kLimit},               // the limit itself stays
  };
  for (const Case& c : cases)
    EXPECT_EQ(BandHeight(c.nHeight, c.bShrink, kBand, kLimit), c.nExpected) << c.nHeight << " " << c.bShrink;
}

TEST_F(CFileOutFormTest, InitialisationBySettings) {
  const std::set<int> kSourceOff = {kIdFileEdit, kIdFileBrowse, kIdFolderEdit, kIdFolderBrowse, kIdSubFolder};
  const std::set<int> kBandOff = {kIdUseTemplate, kIdTemplateEdit, kIdTemplateBrowse};
  // The disabled set of a case holds only what the loop cannot derive, namely the loaded-image
  // choice when no image is shown. The rest is worked out from the source, the type and the band.
  struct Case {
    const char* name;
    bool bImageLoaded;
    int nSource, nType;
    bool bUseTemplate;
    int nSourceAfter;
    bool bExpanded;
    std::set<int> disabled;
  } cases[] = {
      {"defaults, image shown", true, kSourceLoaded, kOutputText, false, kSourceLoaded, false, {}},
      {"no image: source 0 becomes 1", false, kSourceLoaded, kOutputCsv, false, kSourceFile, false, {kIdSourceLoaded}},
      {"no image, folder stays", false, kSourceFolder, kOutputOdm, true, kSourceFolder, false, {kIdSourceLoaded}},
      {"HTML from a template: band shown", true, kSourceFile, kOutputHtml, true, kSourceFile, true, {}},
      {"HTML without template: band folded", true, kSourceFile, kOutputHtml, false, kSourceFile, false, {}},
  };
  for (const Case& c : cases) {
    CFileOut out;
    out.m_bImageLoaded = c.bImageLoaded;
    out.m_nSource = c.nSource;
    out.m_nOutputType = c.nType;
    out.m_bUseTemplate = c.bUseTemplate;
    CFileOutForm form(kBand, kLimit);
    // Init writes back to the settings object as well as setting up the form: without an image,
    // source 0 is moved to the file source, which is why out is checked afterwards.
    form.Init(out, kFull);
    EXPECT_EQ(out.m_nSource, c.nSourceAfter) << c.name;
    EXPECT_EQ(form.IsExpanded(), c.bExpanded) << c.name;
    EXPECT_EQ(form.GetHeight(), c.bExpanded ? kFull : kFull - kBand) << c.name;
    std::set<int> expected = c.disabled;
    // The file source enables its edit and browse button, the folder source enables its own pair
    // plus the subfolder box, and with the loaded image all five are off.
    for (int id : kSourceOff) {
      const bool bOn = (id == kIdFileEdit || id == kIdFileBrowse) ? c.nSourceAfter == kSourceFile
                                                                  : c.nSourceAfter == kSourceFolder;
      if (!bOn) expected.insert(id);
    }
    if (c.nType != kOutputHtml) expected.insert(kIdAdvanced);
    // A folded band disables its three controls even when the template box is set, as in the ODM
    // case. In the expanded case the box is set too, so none of them is expected to be off.
    if (!c.bExpanded) expected.insert(kBandOff.begin(), kBandOff.end());
    EXPECT_EQ(Disabled(form), expected) << c.name;
  }
}

TEST_F(CFileOutFormTest, TypeAdvancedAndTemplateRules) {
  CFileOut out;
  out.m_bImageLoaded = true;
  out.m_nOutputType = kOutputHtml;
  out.m_bUseTemplate = false;
  CFileOutForm form(kBand, kLimit);
  form.Init(out, kFull);
  ASSERT_FALSE(form.IsExpanded());

  // The advanced button unfolds; the template edit waits for the box.
  form.Advanced(false);
  EXPECT_TRUE(form.IsExpanded());
  EXPECT_EQ(form.GetHeight(), kFull);
  EXPECT_TRUE(form.IsEnabled(kIdUseTemplate));
  EXPECT_FALSE(form.IsEnabled(kIdTemplateEdit));
  // Advanced only unfolds and is no toggle. If it added the band each time, the height would reach
  // 357 + 85 = 442 here.
  form.Advanced(false);  // a second press changes nothing
  EXPECT_EQ(form.GetHeight(), kFull);
  form.UseTemplate(true);
  EXPECT_TRUE(form.IsEnabled(kIdTemplateEdit));
  EXPECT_TRUE(form.IsEnabled(kIdTemplateBrowse));

  // HTML again with the box set folds the band away, and once more unfolds it.
  form.TypeChanged(kOutputHtml, true);
  EXPECT_FALSE(form.IsExpanded());
  EXPECT_EQ(form.GetHeight(), kFull - kBand);
  EXPECT_FALSE(form.IsEnabled(kIdTemplateEdit));
  form.TypeChanged(kOutputHtml, true);
  EXPECT_TRUE(form.IsExpanded());
  EXPECT_TRUE(form.IsEnabled(kIdTemplateEdit));

  // Another type folds it and disables the advanced button; HTML without the box
  // leaves the band folded.
  form.TypeChanged(kOutputCsv, true);
  EXPECT_FALSE(form.IsExpanded());
  EXPECT_FALSE(form.IsEnabled(kIdAdvanced));
  // The box is passed as unset here, so going back to HTML enables the advanced button again but
  // does not open the band.
  form.TypeChanged(kOutputHtml, false);
  EXPECT_FALSE(form.IsExpanded());
  EXPECT_TRUE(form.IsEnabled(kIdAdvanced));
  EXPECT_EQ(form.GetHeight(), kFull - kBand);
}

TEST(FileOutDrop, EachEditTakesItsKind) {
  CTempDir dir;
  // The mixed case in "a.JPG" and "t.Htm" checks that extensions are compared without regard to
  // case. The path in missing is never created, so it has the right extension but no file behind
  // it.
  const std::string jpg = dir.File("a.JPG"), jpeg = dir.File("b.jpeg"), htm = dir.File("t.Htm"),
                    html = dir.File("t.html"), tif = dir.File("c.tif"), folder = dir.File("pics.jpg"),
                    missing = dir.File("gone.jpg");
  for (const std::string& f : {jpg, jpeg, htm, html, tif}) WriteBytes(f, "x");
  std::filesystem::create_directories(folder);
  struct Case {
    int nEdit;
    std::vector<std::string> items;
    std::string expected;
  } cases[] = {
      {kIdFileEdit, {jpg}, jpg},          {kIdFileEdit, {jpeg}, jpeg},
      {kIdFileEdit, {tif}, ""},           {kIdFileEdit, {folder}, ""},  // a folder named .jpg is no photo
      {kIdFileEdit, {missing}, ""},       {kIdFileEdit, {jpg, jpeg}, ""},
      {kIdFileEdit, {}, ""},              {kIdFolderEdit, {folder}, folder},
      {kIdFolderEdit, {jpg}, ""},         {kIdFolderEdit, {dir.File("none")}, ""},
      {kIdTemplateEdit, {htm}, htm},      {kIdTemplateEdit, {html}, html},
      {kIdTemplateEdit, {jpg}, ""},       {kIdCreate, {jpg}, ""},
  };
  // A refused drop gives an empty string. Two photos at once are refused although each alone would
  // be taken, and so is a valid photo dropped on kIdCreate, which is not one of the edits.
  for (const Case& c : cases)
    EXPECT_EQ(AcceptDroppedItem(c.nEdit, c.items), c.expected)
        << c.nEdit << " " << (c.items.empty() ? "" : c.items[0]) << " of " << c.items.size();
}

TEST(FileOutDone, FolderQuestionNamesFailures) {
  // With no failures the line that counts them is left out altogether, instead of reporting zero
  // files.
  EXPECT_EQ(FolderDoneText(0), "ファイルを作成しました。\r\n\r\n今すぐフォルダを開きますか？");
  EXPECT_EQ(FolderDoneText(3), "ファイルを作成しました。\r\n作成できなかったファイルが3個あります。\r\n\r\n今すぐフォルダを開きますか？");
}
