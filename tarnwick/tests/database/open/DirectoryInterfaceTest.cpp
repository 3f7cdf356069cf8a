// The directory interface: the open it runs, the add-on month check, the
// "Directory" section of the module status report, error.txt and the date
// texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "addon_fixture.h"
#include "database/open/directory_errors.h"
#include "database/open/directory_interface.h"
#include "directory_samples.h"
#include "library_log.h"
#include "lookup/lookup_options.h"
#include "platform/path.h"
#include "testing/directory_writer.h"
#include "testing/environment.h"

namespace {

using tarnwicktest::DirectoryScope;

// A small directory dated by month and year; March 2019 becomes the text "0319", which decodes to
// the first of March.
testkit::DirectoryDescription DirectoryOf(int month, int year) {
  testkit::DirectoryDescription d = tarnwicktest::SmallDirectory();
  // Text dates name the first of the month.
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", month, year % 100);
  d.date.text = text;
  return d;
}

class DirectoryInterfaceTest : public ::testing::Test {
 protected:
  // Opens a folder with fixed settings and reports into the fixture's shared list. The last
  // argument is false for a full directory open; the tests that pass true get the DPV-only form.
  std::unique_ptr<vqm::DirectoryInterface> Open(const std::string& folder) {
    return std::make_unique<vqm::DirectoryInterface>(folder.c_str(), report_, false, false, nullptr, 16, 16, true,
                                                     nullptr, false);
  }
  std::string Written(const testkit::DirectoryDescription& d) {
    return testkit::DirectoryWriter(d).Write(scope_.Work().Join("dir")).folder;
  }
  // Looks the section up on every call, because an open replaces an earlier "Directory" section
  // and a reference kept from before would not show the new one.
  const ModuleStatus& Section() const {
    const ModuleStatus* section = report_->Find("Directory");
    EXPECT_NE(section, nullptr);
    return *section;
  }
  std::string ErrorText() const { return tarnwicktest::ErrorLogText(kOpenErrorFileName); }
  bool ErrorTextExists() const { return tarnwicktest::ErrorLogExists(kOpenErrorFileName); }
  // The report lines of files that did not load, each with its line feed.
  std::string FailedFileLines() const {
    // Rebuilds the expected lines from the shared status table, so it describes the most recent
    // open and must be called before another one. Rows without a name are skipped; the module
    // report shows such a row as ", , ".
    std::string text;
    for (const FileStatusEntry& row : DirectoryFileStatusTable) {
      if (row.name[0] != '\0' && std::string(row.status) != kRowLoaded) {
        text += std::string(row.name) + ", " + row.status + ", " + row.size + "\n";
      }
    }
    return text;
  }

  DirectoryScope scope_;
  tarnwicktest::AddOnStateGuard guard_;
  testkit::TempDir data_;
  ModuleStatusVector report_ = std::make_shared<ModuleStatusList>();
};

TEST_F(DirectoryInterfaceTest, ALoadedDirectoryReportsSixtyTwoLinesAndWritesNoErrorFile) {
  // Leaves an old error text and an old "Directory" section behind. The error text must survive a
  // successful open, while the section must be replaced and not extended.
  tarnwicktest::ProcessLogFolder().WriteFile(kOpenErrorFileName, "earlier");
  report_->Append("Directory", 1).AddLine("of an earlier open");
  report_->Append("Other", 1);
  const std::string folder = Written(DirectoryOf(3, 2019));
  auto directory = Open(folder);
  ASSERT_TRUE(directory->IsLoaded()) << DatabaseErrorText;
  const ModuleStatus& section = Section();
  // The 62 lines are the folder, 57 file rows at 1 to 57 and four closing status lines at 58 to
  // 61.
  ASSERT_EQ(section.lines.size(), 62u);
  EXPECT_EQ(section.lines[0], folder);
  EXPECT_EQ(section.lines[1].substr(0, 27), "\\out\\out.ndx, File Loaded, ");
  EXPECT_EQ(section.lines[57], ", , ");
  EXPECT_EQ(std::vector<std::string>(section.lines.begin() + 58, section.lines.end()),
            (std::vector<std::string>{"DPV Status: disabled", "LACS Link Status: disabled",
                                      "Suite Link Status: disabled", "Cycle and Version Status: OK"}));
  EXPECT_EQ(section.status, 0);
  // The earlier section went; the other stays in front.
  EXPECT_EQ(report_->Sections().size(), 2u);
  EXPECT_EQ(report_->Sections().front().name, "Other");
  EXPECT_EQ(ErrorText(), "earlier");
  EXPECT_EQ(directory->DirectoryDateText('-', false), "03-2019");
  EXPECT_EQ(directory->DirectoryDateText('/', true), "03/01/2019");
  int month = -1, day = -1, year = -1;
  directory->GetDirectoryDate(month, day, year);
  // Packs the three parts into one number: 3 × 1000000 + 1 × 10000 + 2019 = 3012019, so a single
  // comparison checks month, day and year.
  EXPECT_EQ(month * 1000000 + day * 10000 + year, 3012019);
  EXPECT_FALSE(directory->IsDpvLoaded());
  EXPECT_EQ(directory->DpvDateText(), "");
}

TEST_F(DirectoryInterfaceTest, AMissingDirectoryWritesItsFailedFilesAndDirNotFound) {
  const std::string folder = scope_.Work().Join("none");
  // ModuleStatusText is shared and keeps growing, so its length is noted first and only the part
  // added by this open is compared.
  const std::size_t before = ModuleStatusText.size();
  auto directory = Open(folder);
  EXPECT_EQ(directory->Status(), kStatusFileMissing);
  EXPECT_EQ(directory->Message(), "Dir Not Found");
  const std::string failed = FailedFileLines();
  ASSERT_FALSE(failed.empty());
  // The error file holds the folder and status, then the failed files, then an empty line and the
  // message. The message is also added to the section, making 63 lines instead of 62.
  EXPECT_EQ(ErrorText(), folder + ",3\n" + failed + "\nDir Not Found\n");
  EXPECT_EQ(Section().lines.back(), "Dir Not Found");
  EXPECT_EQ(Section().lines.size(), 63u);
  EXPECT_EQ(Section().status, 1);
  EXPECT_EQ(ModuleStatusText.substr(before), failed);
  EXPECT_EQ(directory->DirectoryDateText('-', false), "");
}

TEST_F(DirectoryInterfaceTest, TwoFailedFilesAreWrittenOnceEach) {
  // The option is set before the open, so that the missing county extension file counts as a
  // failure beside out.chr.
  lookupOptions.Set(Option::kCountyExtension, 1);
  testkit::DirectoryDescription d = DirectoryOf(3, 2019);
  d.omitted = {"str/rlu_ext_split_state.txt", "out/out.chr"};
  auto directory = Open(Written(d));
  // The two searches make sure both files are in the expected text. The whole error file is then
  // compared, so a line written twice would fail. It ends after the file lines, with no empty line
  // or message.
  const std::string failed = FailedFileLines();
  ASSERT_NE(failed.find("rlu_ext_split_state.txt"), std::string::npos);
  ASSERT_NE(failed.find("out.chr"), std::string::npos);
  EXPECT_EQ(ErrorText(), scope_.Work().Join("dir") + "," + std::to_string(directory->Status()) + "\n" + failed);
}

// A DPV date with the status and message the open must end with; an empty message means the error
// file has no closing part.
struct MonthCase {
  const char* dpvDate;
  int status;
  const char* message;
};

TEST_F(DirectoryInterfaceTest, TheDpvMonthDecidesTheMismatchOnly) {
  // The directory is dated 1 March 2019. A DPV date of 15 March is no mismatch, since the day is
  // not compared, while 15 April gives status 14 with its message.
  const MonthCase cases[] = {
      {"20190315", kStatusClosed, ""},
      {"20190415", 14, "DPV Mismatch"},
  };
  for (const MonthCase& c : cases) {
    SCOPED_TRACE(c.dpvDate);
    tarnwicktest::SwitchDpvOn();
    // Each case gets its own data folder, so the DPV files of the previous date cannot be picked
    // up again.
    testkit::TempDir data;
    tarnwicktest::InstallDpvSet(data, tarnwicktest::SmallDpvSet(testkit::AddonDigest::kSha1, c.dpvDate));
    const std::string folder = Written(DirectoryOf(3, 2019));
    auto directory = Open(folder);
    // The open stopped at the date test without a message.
    EXPECT_EQ(directory->Status(), c.status);
    EXPECT_EQ(directory->Message(), c.message);
    // Even the case without a message writes an error file, made of the folder, the status and the
    // failed files only.
    const std::string head = folder + "," + std::to_string(c.status) + "\n";
    EXPECT_EQ(ErrorText().substr(0, head.size()), head);
    const std::string tail = std::string(c.message).empty() ? "" : "\n" + std::string(c.message) + "\n";
    EXPECT_EQ(ErrorText(), head + FailedFileLines() + tail);
    directory.reset();
  }
}

TEST_F(DirectoryInterfaceTest, ADpvOnlyConstructionReportsTwoLinesAndWritesNothing) {
  tarnwicktest::SwitchDpvOn();
  tarnwicktest::InstallDpvSet(data_, tarnwicktest::SmallDpvSet());
  // A null folder with a last argument of true loads the DPV data alone. The folder line is then
  // empty, no file rows follow, and the section status is 1 although IsLoaded() is true.
  vqm::DirectoryInterface directory(nullptr, report_, false, false, nullptr, 16, 16, true, nullptr, true);
  EXPECT_EQ(Section().lines, (std::vector<std::string>{"", "DPV Status: initialized"}));
  EXPECT_EQ(Section().status, 1);
  EXPECT_FALSE(ErrorTextExists());
  EXPECT_TRUE(directory.IsDpvLoaded());
  EXPECT_TRUE(directory.IsLoaded());
  EXPECT_EQ(directory.DpvDateText(), tarnwicktest::kAddOnDate);
  EXPECT_EQ(directory.DpvMonthText('-', false), "03-2019");
  // The first argument is the separator and the second asks for the day as well, so the same date
  // gives "03-2019" or "03.01.2019".
  EXPECT_EQ(directory.DpvMonthText('.', true), "03.01.2019");
  EXPECT_EQ(directory.Message(), "");
}

TEST_F(DirectoryInterfaceTest, ASecondOpenKeepsTheEarlierStatusLinesInFront) {
  const std::size_t before = ModuleStatusText.size();
  // The interface is destroyed at once, which shows that the status lines belong to shared state
  // and outlive the object that wrote them.
  Open(scope_.Work().Join("first")).reset();
  const std::string first = ModuleStatusText.substr(before);
  // The directory's first file did not open.
  ASSERT_EQ(first.substr(0, 13), "\\out\\out.ndx,");
  Open(scope_.Work().Join("second")).reset();
  // The rows name files relative to the folder, so opening two different missing folders gives the
  // same text. The second open appends its copy and does not clear the first.
  EXPECT_EQ(ModuleStatusText.substr(before), first + first);
}

TEST(DirectoryInterfaceDatesTest, AddOnMonthTextsNeedEightCharactersOfARealDate) {
  tarnwicktest::DirectoryStateScope scope;
  tarnwicktest::AddOnStateGuard guard;
  // With DPV switched off the construction loads no add-on, so the date texts set below are the
  // only dates the month functions can work on.
  lookupOptions.Set(Option::kDpv, 0);
  ModuleStatusVector report = std::make_shared<ModuleStatusList>();
  vqm::DirectoryInterface directory(nullptr, report, false, false, nullptr, 16, 16, true, nullptr, true);
  struct Case {
    const char* date;
    const char* month;
  };
  // Length and content are both checked: "2019031" has seven characters and "201903150" nine,
  // while "YYYYMMDD" has the right length but no digits. Each of them gives an empty month text.
  const Case cases[] = {{"20190315", "03-2019"}, {"YYYYMMDD", ""}, {"", ""}, {"2019031", ""}, {"201903150", ""}};
  for (const Case& c : cases) {
    // The interface reads these shared texts at each call, so changing them takes effect without
    // another open.
    SuiteLinkDateText = c.date;
    LacsLinkDateText = c.date;
    EXPECT_EQ(directory.SuiteLinkMonthText('-', false), c.month) << c.date;
    EXPECT_EQ(directory.LacsLinkMonthText('-', false), c.month) << c.date;
  }
  // The plain date function returns the stored text unchecked: the nine characters left by the
  // last case come back, although their month text was empty.
  EXPECT_EQ(directory.SuiteLinkDateText(), "201903150");
  EXPECT_EQ(directory.DpvDateText(), "");
  EXPECT_FALSE(directory.IsSuiteLinkLoaded());
  EXPECT_FALSE(directory.IsLacsLinkLoaded());
  // Reopening reports 1 here even though DPV is switched off and there is nothing to load.
  EXPECT_EQ(directory.ReopenDpv(), 1);
  // A caller without a report still gets its open.
  vqm::DirectoryInterface unreported(nullptr, nullptr, false, false, nullptr, 16, 16, true, nullptr, true);
  EXPECT_TRUE(unreported.IsLoaded());
}

}  // namespace
