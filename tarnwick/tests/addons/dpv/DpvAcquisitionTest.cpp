// The DPV table set on written data sets: whole, disk and split mode, the
// user counts and what the last user empties, the error lines, and the
// queries: confirmation letters with the unit-dropped retry, attributes,
// the void rule, RDI, and segment switching with its failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "addons/dpv/pending_file_texts.h"
#include "addons/dpv/shared_tables.h"
#include "database/open/directory_errors.h"
#include "dpv_table_set.h"
#include "library_log.h"
#include "lookup/zip_code_triple.h"
#include "platform/memory_status.h"
#include "testing/dpv_set_writer.h"
#include "testing/environment.h"
#include "testing/tempdir.h"

namespace {

using testkit::DpvPoint;

// Record fields are fixed width and blank padded with no terminator. Text longer than the field is
// cut at N characters, so a case that keys too much loses its tail silently.
template <std::size_t N>
void FillRecordField(std::array<char, N>& field, const std::string& text) {
  field.fill(' ');
  std::memcpy(field.data(), text.data(), std::min(N, text.size()));
}

// Fills only the four address fields. No request flag is set here, so a test that wants attribute
// letters must call RequestEverything as well. The confirmation is answered without it, as the
// letter cases show.
DpvDetailRecord RecordFor(const testkit::DpvAddressFields& address) {
  DpvDetailRecord record;
  FillRecordField(record.zip4Text, address.zip4);
  FillRecordField(record.primaryNumber, address.primary);
  FillRecordField(record.unitDesignator, address.designator);
  FillRecordField(record.unitNumber, address.secondary);
  return record;
}

void RequestEverything(DpvDetailRecord& record) {
  for (std::size_t request : DpvDetailRecord::kRequests) {
    record.SetRequested(request, true);
  }
}

// Puts the confirmation first and the nine attribute letters after it, so a position in the
// expected string names its table: in "YYYY YYYYY" the blank at the fifth place is hsp. A letter
// that was not answered reads as a blank.
std::string AnswerLetters(const DpvDetailRecord& record) {
  std::string text;
  for (std::size_t at : {DpvDetailRecord::kConfirmation, DpvDetailRecord::kHscResult, DpvDetailRecord::kHsvResult,
                         DpvDetailRecord::kHsxResult, DpvDetailRecord::kHspResult, DpvDetailRecord::kHsuResult,
                         DpvDetailRecord::kHsnResult, DpvDetailRecord::kHstResult, DpvDetailRecord::kHsyResult,
                         DpvDetailRecord::kHsdResult}) {
    text += record.bytes[at];
  }
  return text;
}

// Leaves the attributes, hszValue and hsrCode of the point at their defaults. SetUp and AddValues
// fill them in where a test needs them.
DpvPoint DpvPointOf(const std::string& zip4, const std::string& primary, const std::string& designator = "",
               const std::string& secondary = "") {
  DpvPoint point;
  point.address = {zip4, primary, designator, secondary};
  return point;
}

// Each test adjusts set_, writes it with WriteSet, sets the table options if it wants other than
// whole tables, and only then constructs an Acquisition. The last Acquisition to go also clears
// the DPV folder, so a test that opens the set again must name the folder again, which WriteSet
// does.
class DpvAcquisitionTest : public ::testing::Test {
 protected:
  // The working folder is the log folder, for the cases that run in their
  // own process.
  DpvAcquisitionTest() : cwd_(dir_.path()) { tarnwicktest::NameLogFolder(dir_); }

  // Tests rely on the order of the points: index 0 has all nine attributes, index 1 is the one
  // AddValues voids. The first two digits of a ZIP+4 choose its segment, so the points fall into
  // 15, 07 and 10. Segment 0 holds no point but must exist, because opening in split mode loads
  // it. No file is written for other segments, which the failure cases use.
  void SetUp() override {
    tarnwicktest::SetDpvTableOptions(false, false);
    DpvPoint full = DpvPointOf("152010001", "123");
    full.attributes = {"hsc", "hsv", "hsx", "hsp", "hsu", "hsn", "hst", "hsy", "hsd"};
    DpvPoint voided = DpvPointOf("152010002", "77");
    voided.attributes = {"hsx", "hsu"};
    set_.points = {full, voided, DpvPointOf("152010003", "9", "APT", "4B"), DpvPointOf("152010004", "400", "STE", "EAST"),
                   DpvPointOf("152010005", "5"), DpvPointOf("071020005", "12"), DpvPointOf("100010005", "1")};
    set_.translations = {{152010005, 77}};
    set_.rdi9 = {"152010001"};
    set_.rdi11 = {"15201000205"};
    set_.segments = {0, 7, 10, 15};

  }

  // The byte and nibble values, which need tables of their full size.
  void AddValues() {
    // The queries turn code 6 into hsrRequiresUnit and code 3 into hsrVoidsConfirmation. Call this
    // before WriteSet, as the values reach the tables only through the written files.
    set_.points[0].hszValue = 0x41;
    set_.points[0].hsrCode = 6;
    set_.points[1].hsrCode = 3;
  }

  // Ends in a slash, so callers append a file name directly.
  std::string Folder() const { return dir_.Join("data/dpv/"); }

  // Must run before the Acquisition is constructed. A test that leaves a file out removes the
  // folder first, so that a file from an earlier round cannot take its place.
  void WriteSet() {
    testkit::WriteAddonDpvSet(set_, Folder());
    dpv::SetDpvFolder(Folder());
  }

  std::string Log() const { return tarnwicktest::ErrorLogText(kDirectoryErrorLogName); }

  // Declared first and so destroyed last, after the temporary folder and the working directory
  // object. dir_ must also stay ahead of cwd_, whose constructor takes its path.
  tarnwicktest::DpvStateGuard guard_;
  testkit::TempDir dir_;
  testkit::ScopedWorkingDirectory cwd_;
  testkit::AddonDpvSet set_;
};

TEST_F(DpvAcquisitionTest, AWholeSetAnswersEveryTable) {
  AddValues();
  for (const auto digest : {testkit::AddonDigest::kSha1, testkit::AddonDigest::kSha256}) {
    SCOPED_TRACE(static_cast<int>(digest));
    set_.header.digest = digest;
    WriteSet();
    dpv::Acquisition acquisition;
    // The first user of a set needs this call between its construction and the question whether it
    // is loaded. A second user alongside it does not, since it takes over tables already read.
    ASSERT_TRUE(tarnwicktest::ReadRegisteredBlocks());
    ASSERT_TRUE(acquisition.Loaded()) << Log();
    EXPECT_EQ(dpv::DpvUsesSha256.load(), digest == testkit::AddonDigest::kSha256);
    EXPECT_TRUE(acquisition.DetailTag());
    DpvDetailRecord record = RecordFor(set_.points[0].address);
    RequestEverything(record);
    // The true result means that the query ran, not that the address was found: the absent address
    // below returns true as well and gets the letter N.
    ASSERT_TRUE(acquisition.QueryDeliveryPoint(record, 17, false));
    EXPECT_EQ(AnswerLetters(record), "YYYYYYYYYY");
    EXPECT_EQ(record.bytes[DpvDetailRecord::kHszValue], 0x41);
    EXPECT_EQ(record.bytes[DpvDetailRecord::kHsrCode], 6);
    EXPECT_TRUE(record.hsrRequiresUnit);
    EXPECT_EQ(record.bytes[DpvDetailRecord::kConfirmationCopy], 'Y');

    // Primary 125 is not in the set, so the confirmation is N and the attribute letters stay blank
    // although all were requested.
    DpvDetailRecord absent = RecordFor({"152010001", "125", "", ""});
    RequestEverything(absent);
    ASSERT_TRUE(acquisition.QueryDeliveryPoint(absent, 17, false));
    EXPECT_EQ(AnswerLetters(absent), "N         ");
    EXPECT_EQ(Log(), "");
  }
}

TEST_F(DpvAcquisitionTest, ConfirmationLetters) {
  WriteSet();
  dpv::Acquisition acquisition;
  ASSERT_TRUE(tarnwicktest::ReadRegisteredBlocks());
  ASSERT_TRUE(acquisition.Loaded());
  // type and keepY are the second and third arguments of ConfirmUnderLock. retried tells whether
  // the record was looked up a second time with its unit removed.
  struct LetterCase {
    const char* what;
    testkit::DpvAddressFields address;
    int type;
    bool keepY;
    char letter;
    bool retried;
  };
  // Primary 500 is confirmed by the point keyed 5. ZIP+4 152010005 has a translation, so without a
  // unit it gives D for type 1, but Y for type 57 or with keepY. Type 33 gives D without a unit
  // and S for unit 0, while type 17 takes unit 0 as Y. APT 9 misses at 123, the retry without the
  // unit hits, and the letter is S; APT 5 misses at 9 both ways and ends as N, still marked as
  // retried.
  const std::vector<LetterCase> cases = {
      {"plain hit", {"152010001", "123", "", ""}, 17, false, 'Y', false},
      {"leading zeros", {"152010001", "0123", "", ""}, 1, false, 'Y', false},
      {"one digit keyed as d00", {"152010005", "500", "", ""}, 17, false, 'Y', false},
      {"translated ZIP+4 without a unit", {"152010005", "5", "", ""}, 1, false, 'D', false},
      {"translated, street check", {"152010005", "5", "", ""}, 57, false, 'Y', false},
      {"translated, keep Y", {"152010005", "5", "", ""}, 1, true, 'Y', false},
      {"highrise without a unit", {"152010001", "123", "", ""}, 33, false, 'D', false},
      {"highrise unit 0", {"152010001", "123", "", "0"}, 33, false, 'S', false},
      {"unit 0 elsewhere", {"152010001", "123", "", "0"}, 17, false, 'Y', false},
      {"unit hit", {"152010003", "9", "APT", "4B"}, 1, false, 'Y', false},
      {"unit keyed by its first letter", {"152010004", "400", "STE", "E"}, 1, false, 'Y', false},
      {"wrong unit dropped", {"152010001", "123", "APT", "9"}, 1, false, 'S', true},
      {"no hit with the unit or without", {"152010003", "9", "APT", "5"}, 1, false, 'N', true},
      {"rural route without a primary", {"152010001", "", "", ""}, 20, false, 'N', false},
      {"absent", {"152010001", "124", "", ""}, 1, false, 'N', false},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case, because confirming writes to it and a retry even blanks its
    // unit fields.
    DpvDetailRecord record = RecordFor(c.address);
    ASSERT_TRUE(acquisition.ConfirmUnderLock(record, c.type, c.keepY));
    EXPECT_EQ(record.Confirmation(), c.letter);
    EXPECT_EQ(record.unitDroppedRetry, c.retried);
  }
  // The retry changes the record itself: unit number and designator are left blank, and the key
  // and digest are those of the address without a unit. A caller that still needs the keyed unit
  // must have kept a copy.
  DpvDetailRecord dropped = RecordFor({"152010001", "123", "APT", "9"});
  ASSERT_TRUE(acquisition.ConfirmUnderLock(dropped, 1, false));
  EXPECT_EQ(std::string(dropped.unitNumber.data(), 10), std::string(10, ' '));
  EXPECT_EQ(std::string(dropped.unitDesignator.data(), 5), std::string(5, ' '));
  DpvDetailRecord undropped = RecordFor({"152010001", "123", "", ""});
  acquisition.ConfirmUnderLock(undropped, 1, false);
  EXPECT_EQ(dropped.deliveryPointKey, undropped.deliveryPointKey);
  EXPECT_EQ(dropped.keyDigest, undropped.keyDigest);

  // Leading zeros of the unit number do not count.
  DpvDetailRecord zero = RecordFor({"152010001", "123", "", "0"});
  // Unit 0 and no unit give the same key, so only the letter can tell them apart, as with type 33
  // above: S against D.
  DpvDetailRecord blank = RecordFor({"152010001", "123", "", ""});
  acquisition.ConfirmUnderLock(zero, 1, false);
  acquisition.ConfirmUnderLock(blank, 1, false);
  EXPECT_EQ(zero.deliveryPointKey, blank.deliveryPointKey);
}

TEST_F(DpvAcquisitionTest, AZip4WithABlankIsLeftAlone) {
  WriteSet();
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  // The blank stands where the first digit of the four-digit add-on belongs.
  DpvDetailRecord record = RecordFor({"15201 001", "123", "", ""});
  RequestEverything(record);
  // Taken after the requests are set, so the comparisons below show that neither of the two
  // refused calls touched the answers or the key.
  const DpvDetailRecord before = record;
  EXPECT_FALSE(acquisition.QueryDeliveryPoint(record, 1, false));
  EXPECT_FALSE(acquisition.ConfirmUnderLock(record, 1, false));
  EXPECT_EQ(record.bytes, before.bytes);
  EXPECT_EQ(record.deliveryPointKey, before.deliveryPointKey);
}

TEST_F(DpvAcquisitionTest, CodeThreeVoidsTheConfirmationInTheAttributeQuery) {
  AddValues();
  WriteSet();
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  DpvDetailRecord record = RecordFor(set_.points[1].address);
  RequestEverything(record);
  // The confirmation itself is Y. Code 3 takes effect only when QueryAttributes runs, which turns
  // the letter to N and keeps the former Y in the confirmation copy.
  ASSERT_TRUE(acquisition.ConfirmUnderLock(record, 1, false));
  ASSERT_EQ(record.Confirmation(), 'Y');
  acquisition.QueryAttributes(record);
  EXPECT_EQ(record.Confirmation(), 'N');
  EXPECT_EQ(record.bytes[DpvDetailRecord::kConfirmationCopy], 'Y');
  EXPECT_TRUE(record.hsrVoidsConfirmation);
  // This point is in the hsx and hsu tables, yet both letters are blank: once the confirmation is
  // voided no attribute is answered.
  EXPECT_EQ(AnswerLetters(record), "N         ");

  // Without a full carrier route "dph.hsp" is not asked.
  DpvDetailRecord route = RecordFor(set_.points[0].address);
  RequestEverything(route);
  acquisition.ConfirmUnderLock(route, 1, false);
  acquisition.QueryAttributes(route);
  EXPECT_EQ(AnswerLetters(route), "YYYY YYYYY");
  // With a four-character route the same record can be queried again, and hsp, blank a moment ago,
  // is now answered. QueryDeliveryPoint answers it without a route, as the whole-set test shows.
  FillRecordField(route.carrierRouteCode, "C775");
  acquisition.QueryAttributes(route);
  EXPECT_EQ(AnswerLetters(route), "YYYYYYYYYY");
}

TEST_F(DpvAcquisitionTest, ResidentialDeliveryIndicators) {
  WriteSet();
  // RdiLookup is a free function that reads the shared tables, so this object must stay alive
  // while the lookups run although none of them goes through it.
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  struct RdiCase {
    ZipCodeTriple triple;
    char indicator;
  };
  // The lists hold ZIP+4 152010001 and, with its delivery point, 15201000205. An address on either
  // list gets N and one on neither gets Y, so 0002 with point 05 is N and with point 06 is Y. A
  // ZIP+4 on the nine-digit list gives N for point 99 too. An add-on of 0 gives a blank.
  for (const RdiCase& c : {RdiCase{{15201, 0, -1, 0}, ' '}, RdiCase{{15201, 1, -1, 0}, 'N'},
                           RdiCase{{15201, 3, -1, 0}, 'Y'}, RdiCase{{15201, 1, 99, 0}, 'N'},
                           RdiCase{{15201, 2, 5, 0}, 'N'}, RdiCase{{15201, 2, 6, 0}, 'Y'}}) {
    // A value that is no answer, so that the blank expected in the first case proves the lookup
    // wrote it.
    char indicator = 'x';
    EXPECT_TRUE(dpv::RdiLookup(c.triple, indicator));
    EXPECT_EQ(indicator, c.indicator) << c.triple.zip << " " << c.triple.zip4 << " " << c.triple.deliveryPoint;
  }
}

TEST_F(DpvAcquisitionTest, LaterUsersShareTheImagesAndTheLastEmptiesTheSet) {
  WriteSet();
  {
    dpv::Acquisition first;
    tarnwicktest::ReadRegisteredBlocks();
    ASSERT_TRUE(first.Loaded());
    EXPECT_EQ(dpv::DpvDataDate, "20240115");
    EXPECT_EQ(dpv::DpvHeaderDate, "20240115");
    // With the files gone, the second user can only load and confirm from the images the first one
    // read.
    std::filesystem::remove_all(Folder());
    dpv::Acquisition second;
    EXPECT_TRUE(second.Loaded());
    DpvDetailRecord record = RecordFor(set_.points[0].address);
    ASSERT_TRUE(second.ConfirmUnderLock(record, 1, false));
    EXPECT_EQ(record.Confirmation(), 'Y');
    EXPECT_EQ(Log(), "");
  }
  // Both objects left scope above. The set is emptied when the user count reaches zero, not when
  // the first reader leaves.
  EXPECT_EQ(dpv::DpvFolder, "");
  EXPECT_EQ(dpv::DpvDataDate, "");
  EXPECT_EQ(dpv::DpvHeaderDate, "");
  EXPECT_EQ(dpv::SharedTables.wholeUsers, 0u);
  EXPECT_EQ(dpv::SharedTables.translationUsers, 0u);
  // The next user reads the files again.
  set_.header.date = "20250101";
  WriteSet();
  dpv::Acquisition again;
  tarnwicktest::ReadRegisteredBlocks();
  EXPECT_TRUE(again.Loaded());
  // The new date shows that nothing was kept from the earlier set, whose header gave 20240115.
  EXPECT_EQ(dpv::DpvDataDate, "20250101");
}

TEST_F(DpvAcquisitionTest, DiskModeAndTablesLeftOnTheirStreams) {
  WriteSet();
  // The first round asks for disk mode. The second asks for whole tables but reports too little
  // memory for them, so both rounds end with the delivery-point table read from its stream.
  for (const bool disk : {true, false}) {
    SCOPED_TRACE(disk);
    tarnwicktest::SetDpvTableOptions(false, disk);
    // The last user emptied the folder.
    dpv::SetDpvFolder(Folder());
    if (!disk) platform::SetAvailablePhysicalMemory(1000);
    {
      dpv::Acquisition acquisition;
      tarnwicktest::ReadRegisteredBlocks();
      ASSERT_TRUE(acquisition.Loaded()) << Log();
      // An empty image proves that the answers below come from the file and not from memory.
      EXPECT_TRUE(dpv::SharedTables.tables[dpv::kTableHsa].image.empty());
      DpvDetailRecord record = RecordFor(set_.points[0].address);
      RequestEverything(record);
      ASSERT_TRUE(acquisition.QueryDeliveryPoint(record, 1, false));
      EXPECT_EQ(AnswerLetters(record), "YYYYYYYYYY");
      DpvDetailRecord absent = RecordFor({"152010001", "124", "", ""});
      acquisition.ConfirmUnderLock(absent, 1, false);
      EXPECT_EQ(absent.Confirmation(), 'N');
    }
    // Removes the reported amount so that it cannot decide how later sets are loaded. In the disk
    // round none was set.
    platform::ClearAvailablePhysicalMemory();
  }
  // Streams stay open while the set is in use, so the count is taken after the last user has gone.
  EXPECT_EQ(testkit::OpenDescriptorsOf(Folder() + "dph.hsx"), 0);
}

TEST_F(DpvAcquisitionTest, FailuresAreLoggedAndLeaveTheSetUnloaded) {
  struct FailureCase {
    const char* what;
    std::string file;
    testkit::AddonHeader header;
    bool omit;
    std::string line;
  };
  testkit::AddonHeader sha2;
  sha2.digest = testkit::AddonDigest::kSha256;
  testkit::AddonHeader otherDate;
  otherDate.date = "19990101";
  // Each case spoils one file and expects the whole log: a line naming the file and its fault,
  // then one naming the load step. A file with another digest or date than the rest of the set is
  // refused as not valid. Trouble in hsv or hsx is reported under Hsa, while hsu, hsp and hsy are
  // reported under their own names.
  const std::vector<FailureCase> cases = {
      {"missing translation", "lcd.dnx", {}, true,
       "DPV Error - Could not open file (lcd.dnx)\nDPV Error - loading lcd file\n"},
      // Tables opened before "dph.hsa" are summed up as its failure.
      {"missing hsv", "dph.hsv", {}, true, "DPV Error - Could not open file (dph.hsv)\nDPV Error - loading Hsa file\n"},
      {"mixed digests", "dph.hsx", sha2, false,
       "DPV Error - AreFilesValid (dph.hsx)\nDPV Error - loading Hsa file\n"},
      {"mixed digests after hsa", "dph.hsu", sha2, false,
       "DPV Error - AreFilesValid (dph.hsu)\nDPV Error - loading Hsu file\n"},
      {"other date", "dph.hsp", otherDate, false,
       "DPV Error - AreFilesValid (dph.hsp)\nDPV Error - loading Hsp file\n"},
      {"missing hsy opens hsz still", "dph.hsy", {}, true,
       "DPV Error - Could not open file (dph.hsy)\nDPV Error - loading Hsy file\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The spoiled file of the previous round must not carry over, since each case expects the two
    // lines of a single fault.
    set_.omitted.clear();
    set_.headers.clear();
    if (c.omit) {
      set_.omitted.insert(c.file);
    } else {
      set_.headers[c.file] = c.header;
    }
    std::filesystem::remove_all(Folder());
    // The log is compared as a whole, so lines of the previous round would make the comparison
    // fail.
    tarnwicktest::ForgetErrorLogs();
    WriteSet();
    {
      dpv::Acquisition acquisition;
      tarnwicktest::ReadRegisteredBlocks();
      EXPECT_FALSE(acquisition.Loaded());
      EXPECT_EQ(Log(), c.line);
      if (c.omit) {
        EXPECT_EQ(directoryErrorState.fileName, dpv::PathTail(Folder() + c.file));
      }
      if (c.file == "dph.hsy") {
        // A missing hsy leaves the set unloaded but does not stop the loading there: hsz, which
        // comes after it, has still been opened.
        EXPECT_GT(dpv::SharedTables.tables[dpv::kTableHsz].length, 0u);
      }
    }
    // The flag reads true again once the last user is gone, so a refused set does not count
    // against the next one.
    EXPECT_TRUE(dpv::DpvFilesValid.load());
  }
}

TEST_F(DpvAcquisitionTest, DpvPathsFollowTheFolderAndOptionThirtyEight) {
  struct PathCase {
    std::string dpvPath;
    std::string database;
    bool rule38;
    std::string name;
    std::string path;
  };
  // A folder with dpv in its path, in either case, is used as it is. Another one gets dpv/ added
  // unless the option is on. With no DPV folder the database folder is used and dpv/ is added even
  // with the option on, but not doubled if it already ends in dpv. A slash before the file name is
  // dropped.
  const std::vector<PathCase> cases = {
      {"/data/dpv/", "", false, "dph.hsa", "/data/dpv/dph.hsa"},
      {"/data/DPV/", "", false, "/dph.hsa", "/data/DPV/dph.hsa"},
      {"/data/dpv1/", "", false, "lcd.dnx", "/data/dpv1/lcd.dnx"},
      {"/data/other/", "", false, "lcd.dnx", "/data/other/dpv/lcd.dnx"},
      {"/data/other/", "", true, "lcd.dnx", "/data/other/lcd.dnx"},
      {"", "/db", true, "lcd.dnx", "/db/dpv/lcd.dnx"},
      {"", "/db/", false, "lcd.dnx", "/db/dpv/lcd.dnx"},
      {"", "/db/dpv", false, "lcd.dnx", "/db/dpv/lcd.dnx"},
  };
  for (const PathCase& c : cases) {
    dpv::SetDpvFolder(c.dpvPath);
    dpv::SetDpvDatabaseFolder(c.database);
    lookupOptions.Set(Option::kProfileNineRules, c.rule38 ? 1 : 0);
    EXPECT_EQ(dpv::BuildDpvPath(c.name), c.path) << c.dpvPath << c.database;
    // Building a path also leaves it as the pending diagnostic text, even when no file is opened.
    EXPECT_EQ(dpv::PendingFileTexts().diagnostic, "Full File Pathname: " + c.path + "\n");
  }
}

TEST_F(DpvAcquisitionTest, FilesPresentFollowsTheOptions) {
  WriteSet();
  EXPECT_TRUE(dpv::DpvFilesPresent());
  struct PresenceCase {
    std::string missing;
    bool split;
    bool present;
  };
  // hsz and hsr may be missing. In split mode dph.hsa is not looked for but its segment 0 is, so
  // dph.hsa.z00 takes over its part.
  for (const PresenceCase& c : {PresenceCase{"dph.hsz", false, true}, PresenceCase{"dph.hsr", false, true},
                                PresenceCase{"dph.hsd", false, false}, PresenceCase{"rts.hs11", false, false},
                                PresenceCase{"dph.hsa", true, true}, PresenceCase{"dph.hsa", false, false},
                                PresenceCase{"dph.hsa.z00", true, false}, PresenceCase{"lcd.dnx", false, false}}) {
    SCOPED_TRACE(c.missing);
    std::filesystem::remove_all(Folder());
    set_.omitted = {c.missing};
    WriteSet();
    lookupOptions.Set(Option::kDpvSplit, c.split ? 1 : 0);
    EXPECT_EQ(dpv::DpvFilesPresent(), c.present);
    if (!c.present) {
      EXPECT_EQ(directoryErrorState.fileName, c.missing);
    }
  }
  lookupOptions.Set(Option::kDpvSplit, 0);
  // With the hsd table switched off its file is no longer required; the same file missing in the
  // loop above made the set incomplete.
  lookupOptions.Set(Option::kDpvTableHsd, 0);
  std::filesystem::remove_all(Folder());
  set_.omitted = {"dph.hsd"};
  WriteSet();
  EXPECT_TRUE(dpv::DpvFilesPresent());
}

TEST_F(DpvAcquisitionTest, TheDetailTagAndTheDateComeFromTheirHeaders) {
  struct TagCase {
    std::string tag;
    bool omitted;
    bool tagged;
  };
  // A wrong or empty tag only makes DetailTag false. The set loads in all three cases.
  for (const TagCase& c : {TagCase{"TDPS", false, true}, TagCase{"XDPS", false, false}, TagCase{"", true, false}}) {
    std::filesystem::remove_all(Folder());
    set_.detailTag = c.tag;
    WriteSet();
    dpv::Acquisition acquisition;
    tarnwicktest::ReadRegisteredBlocks();
    EXPECT_TRUE(acquisition.Loaded());
    EXPECT_EQ(acquisition.DetailTag(), c.tagged) << c.tag;
  }
  // A short "dph.hsf" gives no date.
  std::filesystem::remove_all(Folder());
  WriteSet();
  const std::string hsf = Folder() + "dph.hsf";
  // Cut to 20 bytes, the file ends before a date can be read. The result is empty, and the file
  // must be closed on this early way out too.
  std::filesystem::resize_file(hsf, 20);
  EXPECT_EQ(dpv::ReadDpvHeaderDate(), "");
  EXPECT_EQ(testkit::OpenDescriptorsOf(hsf), 0);
}

TEST_F(DpvAcquisitionTest, SplitModeLoadsOneSegmentAtATime) {
  WriteSet();
  tarnwicktest::SetDpvTableOptions(true, false);
  dpv::Acquisition first;
  tarnwicktest::ReadRegisteredBlocks();
  ASSERT_TRUE(first.Loaded()) << Log();
  EXPECT_EQ(dpv::SharedTables.loadedSegment, 0);
  // Segment 0 has no point in this set, so its table takes a single byte.
  EXPECT_EQ(dpv::SharedTables.segmentBuffer.size(), 1u);
  // ConfirmUnderLock returns true for an N as well, so the lambda checks that separately and hands
  // back only the letter.
  const auto confirm = [](dpv::Acquisition& acquisition, const testkit::DpvAddressFields& address) {
    DpvDetailRecord record = RecordFor(address);
    EXPECT_TRUE(acquisition.ConfirmUnderLock(record, 1, false));
    return record.Confirmation();
  };
  EXPECT_EQ(confirm(first, {"071020005", "12", "", ""}), 'Y');
  EXPECT_EQ(dpv::SharedTables.loadedSegment, 7);
  // Segment 7 stays loaded: its file is not read again.
  std::filesystem::remove(Folder() + "dph.hsa.z07");
  // ZIP+4 073020005 also belongs to segment 7. Its N comes from the table in memory, and the Y
  // that follows shows the segment is still intact.
  EXPECT_EQ(confirm(first, {"073020005", "12", "", ""}), 'N');
  EXPECT_EQ(confirm(first, {"071020005", "12", "", ""}), 'Y');
  EXPECT_EQ(confirm(first, {"100010005", "1", "", ""}), 'Y');
  EXPECT_EQ(dpv::SharedTables.loadedSegment, 10);
  {
    // Both objects share one segment buffer, so the confirmation in segment 15 replaces segment 10
    // for the first object too.
    dpv::Acquisition second;
    EXPECT_TRUE(second.Loaded());
    EXPECT_EQ(confirm(second, {"152010001", "123", "", ""}), 'Y');
  }
  // The other object's switch is seen: segment 10 is loaded again.
  EXPECT_EQ(confirm(first, {"100010005", "1", "", ""}), 'Y');
  // Had segment 7 been opened again after its file was removed, the failure would have left a line
  // here.
  EXPECT_EQ(Log(), "");
}

TEST_F(DpvAcquisitionTest, AFailedSegmentLoadConfirmsNothingUntilALoadSucceeds) {
  WriteSet();
  tarnwicktest::SetDpvTableOptions(true, false);
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  ASSERT_TRUE(acquisition.Loaded());
  const auto confirm = [&](const testkit::DpvAddressFields& address) {
    DpvDetailRecord record = RecordFor(address);
    EXPECT_TRUE(acquisition.ConfirmUnderLock(record, 1, false));
    return record.Confirmation();
  };
  EXPECT_EQ(confirm({"152010001", "123", "", ""}), 'Y');
  // Segment 16 has no file: the old segment's data must not answer.
  EXPECT_EQ(confirm({"162010001", "123", "", ""}), 'N');
  // A failed load clears the segment number. If the old number 15 stayed, the next query for 15
  // would take the buffer as current and not read the file again.
  EXPECT_EQ(dpv::SharedTables.loadedSegment, dpv::kNoSegmentLoaded);
  EXPECT_EQ(Log(), "DPV Error - Could not open file (dph.hsa.z16)\n");
  EXPECT_EQ(directoryErrorState.fileName, dpv::PathTail(Folder() + "dph.hsa.z16"));
  EXPECT_EQ(confirm({"152010001", "123", "", ""}), 'Y');
  // A segment larger than the buffer is refused with its line.
  std::vector<std::uint8_t> huge = testkit::AddonHeaderBytes({});
  // resize keeps the header bytes in front and appends filler, so the header still passes and it
  // is the length that is refused.
  huge.resize(dpv::kSegmentBufferLength + 25, 0xFF);
  {
    // The file is written by hand because segment 42 is not in the set. It is closed before the
    // query so that its full length is on disk.
    std::FILE* file = std::fopen((Folder() + "dph.hsa.z42").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(huge.data(), 1, huge.size(), file);
    std::fclose(file);
  }
  EXPECT_EQ(confirm({"420010001", "123", "", ""}), 'N');
  // Searched for and not compared as a whole, because the log still holds the line for segment 16.
  EXPECT_NE(Log().find("DPV Error - Bad file length (dph.hsa.z42)\n"), std::string::npos);
  // A ZIP+4 whose first two characters are no number is not confirmed.
  EXPECT_EQ(confirm({"A52010001", "123", "", ""}), 'N');
  // A sign is refused like a letter, although "-5" would convert as a number.
  EXPECT_EQ(confirm({"-52010001", "123", "", ""}), 'N');
  // After all the refusals a good segment still loads and confirms.
  EXPECT_EQ(confirm({"152010001", "123", "", ""}), 'Y');
}

}  // namespace

namespace {

TEST_F(DpvAcquisitionTest, InDiskModeAFailedTableIsSummedUpAsTheDeliveryPointTable) {
  set_.omitted = {"dph.hsu"};
  WriteSet();
  tarnwicktest::SetDpvTableOptions(false, true);
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  EXPECT_FALSE(acquisition.Loaded());
  // In whole mode trouble in this table is summed up as Hsu. In disk mode the second line names
  // Hsa, so only the first line tells which file failed.
  EXPECT_EQ(Log(), "DPV Error - Could not open file (dph.hsu)\nDPV Error - loading Hsa file\n");
}

// Read from disk or in segments, the delivery-point table is held to the
// checks of a loaded one: a signature byte changed or a length that is no
// power of two refuses the set, and the error names the file and the fault.
TEST_F(DpvAcquisitionTest, ADamagedDeliveryPointTableOnDiskOrInSegmentsIsRefused) {
  struct DamageCase {
    bool split;
    const char* file;
    bool header;  // a signature byte changed, else one byte short
    const char* reason;
  };
  const DamageCase cases[] = {
      {false, "dph.hsa", true, "Unknown header signature"},
      {false, "dph.hsa", false, "is not a power of two"},
      {true, "dph.hsa.z00", true, "Unknown header signature"},
      {true, "dph.hsa.z00", false, "is not a power of two"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.header ? " header" : " short"));
    std::filesystem::remove_all(Folder());
    WriteSet();
    // The options are opposites here: each case runs either split or from disk, never with whole
    // tables.
    tarnwicktest::SetDpvTableOptions(c.split, !c.split);
    const std::string path = Folder() + c.file;
    std::vector<std::uint8_t> bytes = testkit::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 16u);
    if (c.header) {
      // An exclusive or with a value other than zero changes the byte whatever it held, so the
      // signature is sure to differ.
      bytes[4] ^= 0x5A;
    } else {
      // Leaves the header whole and makes only the table one byte shorter. Segment 0, whose table
      // is a single byte here, is left with none, and a length of zero is refused as well.
      bytes.pop_back();
    }
    dir_.WriteFile("data/dpv/" + std::string(c.file), bytes);
    // Without the reset, the name and reason from an earlier round could satisfy the checks below.
    directoryErrorState = {};
    {
      dpv::Acquisition acquisition;
      tarnwicktest::ReadRegisteredBlocks();
      EXPECT_FALSE(acquisition.Loaded());
      EXPECT_TRUE(directoryErrorState.fileName.ends_with(c.file)) << directoryErrorState.fileName;
      EXPECT_NE(directoryErrorState.diagnostic.find(c.reason), std::string::npos) << directoryErrorState.diagnostic;
    }
    EXPECT_TRUE(dpv::DpvFilesValid.load());
  }
}

TEST_F(DpvAcquisitionTest, SegmentZeroIsReadByTheOpenOnly) {
  // The usual set has no point in segment 0, and without one a Y could not show that its data is
  // in use.
  set_.points.push_back(DpvPointOf("005010001", "1"));
  WriteSet();
  tarnwicktest::SetDpvTableOptions(true, false);
  dpv::Acquisition acquisition;
  tarnwicktest::ReadRegisteredBlocks();
  ASSERT_TRUE(acquisition.Loaded());
  // Removed after the open, so the confirmation below can only be answered from the segment
  // already in the buffer.
  std::filesystem::remove(Folder() + "dph.hsa.z00");
  DpvDetailRecord record = RecordFor({"005010001", "1", "", ""});
  ASSERT_TRUE(acquisition.ConfirmUnderLock(record, 1, false));
  EXPECT_EQ(record.Confirmation(), 'Y');
  EXPECT_EQ(Log(), "");
}

}  // namespace
