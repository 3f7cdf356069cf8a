// The written sample with one of its data files damaged at a time (missing,
// empty, cut at byte 8, at half or one byte short, a byte of its header, of
// its records or at half flipped, a byte appended, doubled with zeros, or a
// run of it zeroed), opened and asked every inquiry through the built
// library: each damage is refused at the open with an error that names the
// damaged file (and, for the damages named below, says what is wrong), or
// the inquiries get the answers of the undamaged set; the few damages the
// open cannot see yet are listed with their reason. After a z4ReloadDpv
// the inquiries answer as before it; a failed reload says so.
#include <gtest/gtest.h>

#include "sample_answer.h"
#include "sample_inquiry_block.h"
#include "sample_library_test.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "testing/environment.h"
#include "testing/sample_file_damage.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

using testkit::SampleFileDamage;
using tarnwicktest::Answer;

constexpr int kOpened = 0;

// What an open and the inquiries after it gave.
struct DamageOutcome {
  int open = -1;
  Z4_ERROR error{};
  std::vector<Answer> answers;
};

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether the error names the file (by its name) in its file name, message
// or diagnostic.
bool ErrorNames(const Z4_ERROR& error, std::string_view file) {
  const std::string name(FileNameOf(file));
  for (const std::string_view text : {std::string_view(error.strFileName, ::strnlen(error.strFileName, sizeof error.strFileName)),
                                      std::string_view(error.strErrorMessage, ::strnlen(error.strErrorMessage, sizeof error.strErrorMessage)),
                                      std::string_view(error.strDiagnostics, ::strnlen(error.strDiagnostics, sizeof error.strDiagnostics))}) {
    if (text.find(name) != std::string_view::npos) return true;
  }
  return false;
}

std::string ErrorText(const Z4_ERROR& error) {
  return std::to_string(error.iErrorCode) + " [" + std::string(error.strFileName, ::strnlen(error.strFileName, sizeof error.strFileName)) + "] " +
         std::string(error.strErrorMessage, ::strnlen(error.strErrorMessage, sizeof error.strErrorMessage)) + " / " +
         std::string(error.strDiagnostics, ::strnlen(error.strDiagnostics, sizeof error.strDiagnostics));
}

// The sample with one inquiry of each kind.
testkit::SampleDescription DamageSample() {
  testkit::SampleDescription description;
  description.seed = 7;
  description.inquiriesPerKind = 1;
  return description;
}

class DataFileDamageTest : public tarnwicktest::SampleLibraryTest {
 protected:
  DataFileDamageTest() : SampleLibraryTest(DamageSample()) {}

  std::string DataFolder() const { return work_.Join("data"); }

  // The open block of the sample with every product on.
  Z4OPEN_PARM SampleBlock() const { return EveryProductBlock('1'); }

  // Every inquiry's answer; an inquiry that does not answer 0 gives an
  // empty answer.
  std::vector<Answer> AskAll() {
    std::vector<Answer> answers;
    auto inquiry = std::make_unique<ZIP4_PARM>();
    for (const testkit::SampleInquiry& q : sample_.inquiries) {
      std::memset(inquiry.get(), 0, sizeof *inquiry);
      tarnwicktest::FillSampleInquiry(*inquiry, q, false);
      answers.push_back(inquire_(inquiry.get()) == 0 ? tarnwicktest::AnswerOf(*inquiry) : Answer());
    }
    return answers;
  }

  Z4_ERROR LastError() {
    Z4_ERROR error{};
    lastError_(&error);
    return error;
  }

  DamageOutcome OpenAndAsk() {
    DamageOutcome outcome;
    Z4OPEN_PARM parm = SampleBlock();
    outcome.open = open_(&parm);
    outcome.error = LastError();
    if (outcome.open == kOpened) outcome.answers = AskAll();
    close_();
    return outcome;
  }
};

// Damages whose refusal says what is wrong: a text the error's file name,
// message or diagnostic holds.
struct NamedRefusal {
  const char* file;
  SampleFileDamage damage;
  const char* text;
};

const NamedRefusal kNamedRefusals[] = {
    {"dpv/dph.hsa", SampleFileDamage::kHeaderByte, "Unknown header signature"},
    {"dpv/dph.hsa", SampleFileDamage::kCutAtHalf, "is not a power of two"},
    {"dpv/dph.hsa", SampleFileDamage::kOneByteShort, "is not a power of two"},
    {"dpv/dph.hsf", SampleFileDamage::kEmpty, "Header cut short"},
    {"lacslink/llk.hs1", SampleFileDamage::kEmpty, "llk.hs1: Bad file length: 0 bytes is not a power of two"},
    {"lacslink/llk.hs3", SampleFileDamage::kOneByteShort, "llk.hs3: Bad file length"},
    {"lacslink/llk.hsl", SampleFileDamage::kOneByteShort, "llk.hsl: Bad file length"},
    {"lacslink/llk.hs2", SampleFileDamage::kCutAtHalf, "llk.hs2: Bad file length: 2048 bytes where the other conversion tables hold 4096"},
    {"lacslink/llk.hs5", SampleFileDamage::kCutAtHalf, "llk.hs5: Bad file length"},
    {"lacslink/llk.hs6", SampleFileDamage::kCutAtHalf, "llk.hs6: Bad file length"},
    {"str/lacs.bin", SampleFileDamage::kHeaderByte, "Record 1 holds an unknown record-type code"},
    {"out/out.chr", SampleFileDamage::kHeaderByte, "A name list breaks its markers or ends before its names"},
    {"lacslink/llk_czp.dat", SampleFileDamage::kOneByteShort, "is not a whole number of 48-byte records"},
    {"lacslink/llk_czp.dat", SampleFileDamage::kEmpty, "llk_czp.dat: Bad file length: no record"},
    {"str/rlu_plus4_loc.bin", SampleFileDamage::kMissing, "rlu_plus4_loc.bin"},
    {"str/rlu_plus4_loc.ndx", SampleFileDamage::kMissing, "Could not open file"},
    {"str/rlu_plus4_loc.ndx", SampleFileDamage::kCutAtHalf, "Bad file length"},
    {"str/rlu_plus4_loc.ndx", SampleFileDamage::kRecordByte, "Index lists a block past the end of rlu_plus4_loc.bin"},
    {"out/out.bin", SampleFileDamage::kCutAtHalf, "Checksum error: no size list"},
    {"str/strbin.003", SampleFileDamage::kMissing, "\\str\\strbin.003"},
    {"str/strbin.007", SampleFileDamage::kOneByteShort, "\\str\\strbin.007"},
    {"str/crrtmultimatch.bin", SampleFileDamage::kMissing, "\\str\\crrtmultimatch.bin"},
    {"str/highriseuniquezip.bin", SampleFileDamage::kMissing, "\\str\\highriseuniquezip.bin"},
    // What the format of each file tells: its listed size, the order of its
    // keys, its names between their markers, its codes in range.
    {"out/out.ndx", SampleFileDamage::kOneByteShort, "Checksum error"},
    {"out/out.ndx", SampleFileDamage::kDoubledWithZeros, "Checksum error"},
    {"out/out.chr", SampleFileDamage::kZeroedRunAtHalf, "A name list breaks its markers or ends before its names"},
    {"str/rlu_plus4_loc.ndx", SampleFileDamage::kCutAtByte8, "the size list gives another length"},
    {"str/rlu_plus4_loc.bin", SampleFileDamage::kZeroedRunAtHalf, "holds its entries out of order"},
    {"pob/pob.bin", SampleFileDamage::kZeroedRunAtHalf, "points at a record of another ZIP Code in pob.bin"},
    {"lacslink/llk_czp.dat", SampleFileDamage::kDoubledWithZeros, "is out of key order"},
    {"suitelink/slk.bin", SampleFileDamage::kDoubledWithZeros, "is out of key order"},
};

// Damages the open does not see yet, each with why: they open and some
// answers change. The list is exact: a damage that comes to be refused or
// answered as undamaged must leave it.
struct UnseenDamage {
  const char* file;
  SampleFileDamage damage;
  const char* why;
};

const UnseenDamage kUnseenDamages[] = {
    {"dpv/dph.hsa", SampleFileDamage::kZeroedRunAtHalf,
     "a zero byte of a hashed table is an empty slot; the table carries no count or check value"},
    {"lacslink/llk.hs2", SampleFileDamage::kZeroedRunAtHalf, "a zero byte of a conversion table is an empty slot"},
    {"lacslink/llk.hs4", SampleFileDamage::kZeroedRunAtHalf, "a zero byte of a conversion table is an empty slot"},
    {"lacslink/llk.hs5", SampleFileDamage::kZeroedRunAtHalf, "a zero byte of a conversion table is an empty slot"},
    {"lacslink/llk.hs6", SampleFileDamage::kZeroedRunAtHalf, "a zero byte of a conversion table is an empty slot"},
    {"lacslink/llk.hsl", SampleFileDamage::kCutAtHalf,
     "a presence bit table may have any power-of-two length; no other file gives it"},
    {"lacslink/llk.hsl", SampleFileDamage::kCutAtByte8,
     "a presence bit table may have any power-of-two length; no other file gives it"},
    {"lacslink/llk.hsl", SampleFileDamage::kDoubledWithZeros,
     "a presence bit table may have any power-of-two length; no other file gives it"},
    {"lacslink/llk.hsl", SampleFileDamage::kZeroedRunAtHalf, "a clear presence bit is a key not present"},
    {"out/out.ndx", SampleFileDamage::kZeroedRunAtHalf, "the trailer's marks may be 0 for any entry"},
    {"rrt/rrt.bin", SampleFileDamage::kRecordByte, "a route's box entries carry no check value"},
    {"rrt/rrt.bin", SampleFileDamage::kZeroedRunAtHalf, "a route's box entries carry no check value"},
    // Of a street section only its street-name lists are checked: the street
    // records, ranges and holdouts carry no check value.
    {"str/strbin.000", SampleFileDamage::kRecordByte, "a section's records and ranges are not checked"},
    {"str/strbin.001", SampleFileDamage::kRecordByte, "a section's records and ranges are not checked"},
    {"str/strbin.006", SampleFileDamage::kZeroedRunAtHalf, "a section's records and ranges are not checked"},
    {"suitelink/slk.bin", SampleFileDamage::kHeaderByte, "a suite record's key is a digest; the reader checks none"},
    {"suitelink/slk.bin", SampleFileDamage::kRecordByte, "a suite record's key is a digest; the reader checks none"},
    {"suitelink/slk.bin", SampleFileDamage::kZeroedRunAtHalf, "a zeroed suite number reads as a number of the alphabet"},
};

// Damages the open does not see and the lookups do: the inquiries that
// read the damaged data fail, and every other one answers as undamaged.
// The list is exact.
struct ReadRefusal {
  const char* file;
  SampleFileDamage damage;
};

const ReadRefusal kReadRefusals[] = {
    // The street-name list of a section is checked by the first lookup that
    // reads it.
    {"str/strbin.000", SampleFileDamage::kMiddleByte},
    {"str/strbin.000", SampleFileDamage::kZeroedRunAtHalf},
    {"str/strbin.001", SampleFileDamage::kMiddleByte},
    {"str/strbin.001", SampleFileDamage::kZeroedRunAtHalf},
    {"str/strbin.004", SampleFileDamage::kMiddleByte},
    {"str/strbin.004", SampleFileDamage::kZeroedRunAtHalf},
    {"str/strbin.007", SampleFileDamage::kMiddleByte},
    {"str/strbin.007", SampleFileDamage::kZeroedRunAtHalf},
};

template <typename Row, std::size_t N>
const Row* RowOf(const Row (&rows)[N], const std::string& file, SampleFileDamage damage) {
  for (const Row& row : rows) {
    if (file == row.file && damage == row.damage) return &row;
  }
  return nullptr;
}

bool ErrorHolds(const Z4_ERROR& error, std::string_view text) {
  return ErrorText(error).find(text) != std::string::npos;
}

TEST_F(DataFileDamageTest, EveryDamageIsRefusedNamingTheFileOrAnsweredAsUndamaged) {
  const DamageOutcome whole = OpenAndAsk();
  ASSERT_EQ(whole.open, kOpened) << ErrorText(whole.error);
  ASSERT_FALSE(whole.answers.empty());
  const std::string folder = DataFolder();
  std::size_t named = 0, unseen = 0, refused = 0, readRefused = 0;
  for (const std::string& file : testkit::FilesBelow(folder)) {
    if (file == "inquiries.txt" || file == "answers.txt") continue;
    const std::string path = folder + "/" + file;
    const std::vector<std::uint8_t> bytes = testkit::ReadFileBytes(path);
    for (const testkit::SampleFileDamageName& damage : testkit::EveryFileDamageZeroedAtHalf()) {
      if (!testkit::WriteSampleFileDamage(path, damage.damage)) continue;
      const DamageOutcome outcome = OpenAndAsk();
      work_.WriteFile("data/" + file, bytes);
      const std::string what = file + " " + std::string(damage.name);
      const NamedRefusal* refusal = RowOf(kNamedRefusals, file, damage.damage);
      const UnseenDamage* gap = RowOf(kUnseenDamages, file, damage.damage);
      if (refusal != nullptr) {
        ++named;
        EXPECT_NE(outcome.open, kOpened) << what;
        EXPECT_TRUE(ErrorHolds(outcome.error, refusal->text)) << what << ": " << ErrorText(outcome.error);
      }
      if (outcome.open != kOpened) {
        ++refused;
        EXPECT_TRUE(ErrorNames(outcome.error, file)) << what << ": " << outcome.open << " " << ErrorText(outcome.error);
        EXPECT_EQ(gap, nullptr) << what << " is refused now: " << ErrorText(outcome.error);
        continue;
      }
      // An inquiry that reads the damage fails; every other one answers as
      // before.
      std::size_t differ = 0, failed = 0;
      for (std::size_t i = 0; i < whole.answers.size(); ++i) {
        if (outcome.answers[i].empty() && !whole.answers[i].empty()) {
          ++failed;
        } else {
          differ += outcome.answers[i] != whole.answers[i];
        }
      }
      const ReadRefusal* whenRead = RowOf(kReadRefusals, file, damage.damage);
      if (gap != nullptr) {
        ++unseen;
        EXPECT_NE(differ, 0u) << what << " answers as undamaged now";
        continue;
      }
      EXPECT_EQ(differ, 0u) << what << ": opened and " << differ << " of " << whole.answers.size()
                            << " answers changed";
      if (whenRead != nullptr) ++readRefused;
      EXPECT_EQ(failed != 0, whenRead != nullptr) << what << ": " << failed << " of " << whole.answers.size()
                                                  << " inquiries failed";
    }
  }
  EXPECT_EQ(named, std::size(kNamedRefusals));
  EXPECT_EQ(unseen, std::size(kUnseenDamages));
  EXPECT_EQ(readRefused, std::size(kReadRefusals));
  EXPECT_GT(refused, named);
}

using DpvReloadTest = DataFileDamageTest;

TEST_F(DpvReloadTest, AfterAReloadTheInquiriesAnswerAsBeforeIt) {
  Z4OPEN_PARM parm = SampleBlock();
  ASSERT_EQ(open_(&parm), kOpened) << ErrorText(LastError());
  const std::vector<Answer> before = AskAll();
  ASSERT_FALSE(before.empty());
  ASSERT_NE(before.front(), Answer());
  Z4OPEN_PARM again = SampleBlock();
  ASSERT_EQ(reload_(&again), 0) << ErrorText(LastError());
  const std::vector<Answer> after = AskAll();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(tarnwicktest::FirstDifference(after[i], before[i]), "") << sample_.inquiries[i].line1;
  }
}

// A reload from the DPV files of another sample answers as an open of
// them, and a reload back as the first open: no interface keeps asking the
// tables it asked before.
TEST_F(DpvReloadTest, AReloadFromOtherFilesAnswersAsAnOpenOfThem) {
  testkit::SampleDescription description;
  description.seed = 8;
  description.inquiriesPerKind = 1;
  const testkit::TarnwickSample other = testkit::WriteTarnwickSample(work_, "other", description);
  const std::string otherDpv = other.folders.dpv + "/";
  Z4OPEN_PARM otherBlock = SampleBlock();
  otherBlock.config.dpvpath = otherDpv.c_str();
  ASSERT_EQ(open_(&otherBlock), kOpened) << ErrorText(LastError());
  const std::vector<Answer> fromOther = AskAll();
  close_();
  Z4OPEN_PARM parm = SampleBlock();
  ASSERT_EQ(open_(&parm), kOpened) << ErrorText(LastError());
  const std::vector<Answer> own = AskAll();
  ASSERT_EQ(own.size(), fromOther.size());
  ASSERT_NE(own, fromOther) << "the two sets must answer differently";
  ASSERT_EQ(reload_(&otherBlock), 0) << ErrorText(LastError());
  const std::vector<Answer> reloaded = AskAll();
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(tarnwicktest::FirstDifference(reloaded[i], fromOther[i]), "") << sample_.inquiries[i].line1;
  }
  Z4OPEN_PARM back = SampleBlock();
  ASSERT_EQ(reload_(&back), 0) << ErrorText(LastError());
  const std::vector<Answer> again = AskAll();
  for (std::size_t i = 0; i < own.size(); ++i) {
    EXPECT_EQ(tarnwicktest::FirstDifference(again[i], own[i]), "") << sample_.inquiries[i].line1;
  }
}

TEST_F(DpvReloadTest, AFailedReloadIsReportedAndAGoodOneAnswersAsBefore) {
  Z4OPEN_PARM parm = SampleBlock();
  ASSERT_EQ(open_(&parm), kOpened) << ErrorText(LastError());
  const std::vector<Answer> before = AskAll();
  // A null block is refused, says so and changes nothing.
  EXPECT_EQ(reload_(nullptr), 1);
  EXPECT_TRUE(ErrorHolds(LastError(), "z4ReloadDpv was given no block")) << ErrorText(LastError());
  EXPECT_TRUE(AskAll() == before);
  // A folder without the DPV files fails, and the error names a DPV file.
  const std::string nowhere = work_.MakeDir("nowhere") + "/";
  Z4OPEN_PARM elsewhere = SampleBlock();
  elsewhere.config.dpvpath = nowhere.c_str();
  EXPECT_EQ(reload_(&elsewhere), 1);
  const Z4_ERROR error = LastError();
  EXPECT_TRUE(ErrorNames(error, "dph.hsf") || ErrorNames(error, "lcd.dnx")) << ErrorText(error);
  // No inquiry answers as if the reload had worked: each is refused or
  // gets its earlier answer.
  const std::vector<Answer> failed = AskAll();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(failed[i].empty() || failed[i] == before[i]) << sample_.inquiries[i].line1;
  }
  Z4OPEN_PARM again = SampleBlock();
  ASSERT_EQ(reload_(&again), 0) << ErrorText(LastError());
  const std::vector<Answer> after = AskAll();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(tarnwicktest::FirstDifference(after[i], before[i]), "") << sample_.inquiries[i].line1;
  }
}

// A reload after the close finds nothing to reload: it answers as not open,
// says so, and leaves nothing in the way of the next open.
TEST_F(DpvReloadTest, AReloadOfAClosedLibraryAnswersNotOpenAndBuildsNothing) {
  Z4OPEN_PARM parm = SampleBlock();
  ASSERT_EQ(open_(&parm), kOpened) << ErrorText(LastError());
  const std::vector<Answer> before = AskAll();
  ASSERT_EQ(close_(), 0);
  Z4OPEN_PARM again = SampleBlock();
  EXPECT_EQ(reload_(&again), 2);
  const Z4_ERROR error = LastError();
  EXPECT_NE(error.iErrorCode, 0);
  EXPECT_TRUE(ErrorHolds(error, "the library is not open")) << ErrorText(error);
  Z4OPEN_PARM reopened = SampleBlock();
  ASSERT_EQ(open_(&reopened), kOpened) << ErrorText(LastError());
  EXPECT_TRUE(AskAll() == before);
}

}  // namespace
