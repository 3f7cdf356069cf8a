// The eLOT reader: items decoded under every combination of their flags as
// the writer coded them, the format's edge cases looked up through written
// files, and damaged files refused instead of answered from stale bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ams_test_files.h"
#include "data/elot_file.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_records.h"
#include "support/config.h"
#include "testing/ams_dataset.h"
#include "testing/ams_elot.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

using testkit::AmsElotItem;

// Converts the writer's item to the reader's. The flags stay behind because they only say how the
// bytes were coded, and the initializer is positional, so its order must follow the fields of
// ELOT_ITEM.
ELOT_ITEM AsItem(const AmsElotItem& a) {
  return ELOT_ITEM{a.addonLow, a.addonHigh, a.dpLow, a.dpHigh, a.sequence, a.descending ? 'D' : 'A'};
}

// The fields of an item, to compare two items without their padding.
auto FieldsOf(const ELOT_ITEM& item) {
  return std::make_tuple(item.addon_low, item.addon_high, item.dp_low, item.dp_high, item.sequence, item.direction);
}

// An item that exactly the flags f code after previous (1000-1005, delivery
// points 3-40, sequence 300).
AmsElotItem ItemForFlags(int f) {
  AmsElotItem item;
  item.flags = f;
  // With both 0x30 bits set the item keeps the previous add-on range, so 0x40 makes no difference
  // here. Without 0x08 its low delivery point then follows on from the previous high one: 40 + 1 =
  // 41.
  if ((f & 0x30) == 0x30) {
    item.addonLow = 1000;
    item.addonHigh = 1005;
    item.dpLow = (f & 0x08) != 0 ? 0 : 41;
  } else {
    // 0x40 goes with a low add-on just past the previous range (1012 after 1005), its absence with
    // a distant one (3000).
    item.addonLow = (f & 0x40) != 0 ? 1012 : 3000;
    // 0x20 alone means a single add-on, 0x10 alone a short range (+20), neither a long one (+700).
    // For example, flags 0x50 give 1012-1032.
    item.addonHigh = static_cast<std::uint16_t>((f & 0x20) != 0 ? item.addonLow
                                                : (f & 0x10) != 0 ? item.addonLow + 20
                                                                  : item.addonLow + 700);
    item.dpLow = (f & 0x08) != 0 ? 0 : 5;
  }
  item.dpHigh = (f & 0x04) != 0 ? 99 : 60;
  // Indexed by the two lowest flag bits: 0 takes 40000, too large for one byte; 1 and 2 take 283
  // and 317, which are 17 below and above the previous 300; 3 takes 200, which fits in one byte. A
  // changed previous sequence needs new values here.
  static const std::uint16_t kSequences[4] = {40000, 283, 317, 200};
  item.sequence = kSequences[f & 3];
  return item;
}

TEST(ElotItem, EveryFlagCombinationDecodesAsWritten) {
  const AmsElotItem previous{1000, 1005, 3, 40, 300, false, -1};
  // The seven low bits are the coding flags and 0x80 is the direction, so 128 flags in two
  // directions cover every value the first byte can have.
  for (int flags = 0; flags < 128; ++flags) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    AmsElotItem item = ItemForFlags(flags);
    for (const bool descending : {false, true}) {
      item.descending = descending;
      const std::vector<std::uint8_t> bytes = testkit::AmsElotItemBytes(item, previous);
      ASSERT_EQ(bytes[0], flags | (descending ? 0x80 : 0));
      ELOT_ITEM got{};
      // The decoder returns the number of bytes it used, which must be the whole item.
      EXPECT_EQ(decode_elot_item(bytes.data(), bytes.size(), AsItem(previous), &got), bytes.size());
      EXPECT_EQ(FieldsOf(got), FieldsOf(AsItem(item)));
      // One byte less must give 0, so a truncated item is never taken for a shorter valid one.
      EXPECT_EQ(decode_elot_item(bytes.data(), bytes.size() - 1, AsItem(previous), &got), 0u);
    }
  }
}

// The key is the ZIP Code, one digit for the letter (B 0, C 1, G 2, H 3, R 4) and the three route
// digits: 62701 and C001 make 62701 1 001.
TEST(ElotItem, RouteKeysReplaceTheLetterByADigit) {
  EXPECT_EQ(elot_route_key("62701", "C001"), 627011001u);
  EXPECT_EQ(elot_route_key("62701", "B123"), 627010123u);
  EXPECT_EQ(elot_route_key("62701", "R004"), 627014004u);
  EXPECT_EQ(elot_route_key("62701", "H077"), 627013077u);
  EXPECT_EQ(elot_route_key("62701", "G999"), 627012999u);
  EXPECT_EQ(elot_route_key("62701", "X001"), 62701u);  // the conversion stops at the first non-digit
  // The sample writer builds its index keys with its own function; the lookups below can only find
  // a route if both functions agree.
  EXPECT_EQ(testkit::AmsElotRouteKey(62701, "C001"), elot_route_key("62701", "C001"));
}

class ElotFileTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void TearDown() override {
    // A close under ELOTFLAG "n" leaves the eLOT files open, so the flag goes back to "Y" before
    // the close, whatever the test set.
    config_set("ELOTFLAG", -1, "Y", -1);
    elot_file_op('C', nullptr, nullptr);
    zip5_file_op('C', nullptr, nullptr);
  }
  void Open(const std::vector<testkit::AmsElotZip>& elot, std::vector<testkit::AmsZip5Record> zips = {}) {
    // Starts from closed files, so a test may call this repeatedly. Earlier folders stay in dirs_
    // until the fixture goes, and dir() is the newest one.
    TearDown();
    dirs_.push_back(std::make_unique<testkit::TempDir>());
    testkit::AmsDataSet set = enginetest::SampleDataSet();
    set.elot = elot;
    // With no ZIP5 records given, those of the sample set stay in use.
    if (!zips.empty()) set.zips = zips;
    for (const auto& [name, folder] : testkit::WriteAmsDataSet(dir(), "data", set)) {
      config_set(name.c_str(), -1, folder.c_str(), -1);
    }
    // Lookups find the ZIP Code's record through the ZIP5 file, so it has to be open as well.
    ASSERT_EQ(zip5_file_op('O', nullptr, nullptr), 0);
    ASSERT_EQ(elot_file_op('O', nullptr, &zip5_), 0);
  }
  // Looks up a result: ZIP Code, route, add-on and delivery-point digits.
  int Look(const char* zip, const char* route, const char* addon, const char* dpbc) {
    request_ = std::make_unique<ENGINE_REQ>();
    ADDR_DETAIL& result = candidate_slot(request_.get(), 0)->detail;
    std::strcpy(result.zip_code, zip);
    std::strcpy(result.carr_rt, route);
    std::strcpy(request_->addon, addon);
    std::strcpy(request_->dpbc, dpbc);
    // The dashes are placeholders: if they are still there after the call, the lookup wrote no
    // answer.
    std::strcpy(request_->elot_num, "----");
    request_->elot_code = '-';
    return elot_file_op('R', request_.get(), &zip5_);
  }
  std::string Answer() const { return std::string(request_->elot_num) + request_->elot_code; }
  const testkit::TempDir& dir() const { return *dirs_.back(); }

  std::vector<std::unique_ptr<testkit::TempDir>> dirs_;
  ZIP5_DETAIL zip5_{};
  std::unique_ptr<ENGINE_REQ> request_;
};

TEST_F(ElotFileTest, LookupsAnswerFromTheRouteItems) {
  // The flags 0x30 | 0x03 repeat the add-on range and continue the delivery points. At the start
  // of a route this counts from zeros, giving add-on 0 and delivery point 1, then 2 for the next
  // item.
  testkit::AmsElotZip zip{enginetest::kZip,
                          {{"C002", {{2000, 2000, 0, 99, 1, false, -1}}},
                           {"C001",
                            {{0, 0, 1, 1, 5, false, 0x30 | 0x03},  // add-on 0-0 and delivery point 1
                             {0, 0, 2, 2, 6, false, 0x30 | 0x03},
                             {1010, 1010, 0, 99, 7, true, -1},
                             {1010, 1010, 0, 99, 9, false, -1},  // also covers 1010: the first item wins
                             {1020, 1029, 10, 20, 300, false, -1}}},
                           {"R004", {{3000, 3001, 0, 99, 42, true, -1}}}}};
  Open({zip});
  struct Case {
    const char* route;
    const char* addon;
    const char* dpbc;
    int result;
    const char* want;
  };
  // A route that exists but has no item for the address succeeds with 0000D, as 1025 with delivery
  // point 21 does just past the range 10-20. A route that is not there, C003, returns 1 and leaves
  // the dashes.
  const Case cases[] = {
      {"C001", "0000", "01", 0, "0005A"}, {"C001", "0000", "02", 0, "0006A"}, {"C001", "0000", "00", 0, "0000D"}, {"C001", "1010", "55", 0, "0007D"},
      {"C001", "1025", "15", 0, "0300A"}, {"C001", "1025", "21", 0, "0000D"}, {"C002", "2000", "99", 0, "0001A"},
      {"R004", "3001", "00", 0, "0042D"}, {"C003", "1010", "10", 1, "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + c.addon + " " + c.dpbc);
    EXPECT_EQ(Look("62701", c.route, c.addon, c.dpbc), c.result);
    // Only as many characters as the expected text has are compared, so "----" checks the number
    // without the code.
    EXPECT_EQ(Answer().substr(0, std::strlen(c.want)), c.want);
  }
}

TEST_F(ElotFileTest, AZipCodeWithoutElotDataAnswersWithoutTheFiles) {
  Open({{99999, {{"C001", {{1, 1, 0, 99, 1, false, -1}}}}}});
  // The file goes after the open has checked it; 62701 has no route data, so its lookup must still
  // succeed with the default answer.
  std::filesystem::remove(dir().Join("data/elot/eltrvfle.dat"));
  EXPECT_EQ(Look("62701", "C001", "1010", "10"), 0);
  EXPECT_EQ(Answer(), "0000D");
  EXPECT_EQ(Look("62799", "C001", "1010", "10"), 1);  // not in the ZIP5 file
  EXPECT_EQ(amstest::LastDiagnostic().location, 426);
}

TEST_F(ElotFileTest, TheCompatibilityStampIsChecked) {
  Open({{enginetest::kZip, {{"C001", {{1, 1, 0, 99, 1, false, -1}}}}}});
  for (const char* stamp : {"", "12/2001"}) {
    SCOPED_TRACE(stamp);
    std::vector<testkit::AmsHeaderValue> values = {{"RELDATE", "202401"}};
    // The empty stamp stands for a header with no FILECOMPAT value at all, which is reported at
    // another location than a value that does not match.
    if (*stamp != '\0') values.push_back({"FILECOMPAT", stamp});
    const testkit::AmsElotFiles files = testkit::WriteAmsElotFiles({{enginetest::kZip, {}}}, values);
    amstest::PutFile(dir(), "data/elot/eltrvfle.ndx", files.index);
    amstest::ClearDiagnostic();
    EXPECT_EQ(elot_file_op('O', nullptr, &zip5_), 1);
    EXPECT_EQ(amstest::LastDiagnostic().location, *stamp == '\0' ? 318 : 325);
  }
}

TEST_F(ElotFileTest, DamagedFilesFailTheLookup) {
  // The route data ends where the next index entry says; an end before the
  // start or past the file, or items cut off are refused (1) instead of read
  // from stale bytes. A file cut short is refused at open already: the
  // index must hold whole entries after its header, and the data file the
  // route data up to the index's last entry.
  const testkit::AmsElotZip zip{enginetest::kZip,
                                {{"C001", {{1000, 1000, 0, 99, 1, false, -1}, {1001, 1001, 0, 99, 300, false, -1}}},
                                 {"C002", {{1000, 1000, 0, 99, 2, false, -1}}}}};
  struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& index)> apply;
    int cls;
    const char* refusal;  // null: the open succeeds and the lookup fails
  };
  // An index entry is a 4-byte key and a 4-byte offset, high byte first, after the 512-byte
  // header. Bytes 12-15 are thus the second entry's offset, where C002 starts and C001 ends.
  // Zeroing them puts that end before C001's start; taking 1 from the last byte cuts off C001's
  // final item.
  const std::vector<Damage> damages = {
      {"data file cut", [](auto& data, auto&) { data.resize(data.size() - 5); }, DIAG_CLASS_CORRUPT,
       "eltrvfle.dat ends before the route data its index lists"},
      {"index cut", [](auto&, auto& index) { index.resize(index.size() - 4); }, DIAG_CLASS_CORRUPT,
       "eltrvfle.ndx is not its header and whole 8-byte entries"},
      {"end before start", [](auto&, auto& index) { index[512 + 12] = 0, index[512 + 13] = 0, index[512 + 14] = 0,
                                                   index[512 + 15] = 0; }, DIAG_CLASS_CORRUPT, nullptr},
      {"items cut off", [](auto&, auto& index) { index[512 + 15] -= 1; }, DIAG_CLASS_CORRUPT, nullptr},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Open({zip});
    testkit::AmsElotFiles files = testkit::WriteAmsElotFiles({zip});
    d.apply(files.data, files.index);
    amstest::PutFile(dir(), "data/elot/eltrvfle.dat", files.data);
    amstest::PutFile(dir(), "data/elot/eltrvfle.ndx", files.index);
    // The open above has already run, so both error records are cleared to make sure that what is
    // read below comes from the damaged files.
    amstest::ClearDiagnostic();
    clear_last_error();
    if (d.refusal != nullptr) {
      EXPECT_EQ(elot_file_op('O', nullptr, &zip5_), 1);
      EXPECT_EQ(amstest::LastDiagnostic().cls, d.cls);
      EXPECT_STREQ(last_error_record().strDiagnostics, d.refusal);
      EXPECT_EQ(last_error_record().iErrorCode, Z4ERR_READ);
      continue;
    }
    // Opening again without a close takes up the replaced files.
    ASSERT_EQ(elot_file_op('O', nullptr, &zip5_), 0);
    // Add-on 1001 is in the second item of C001, so the lookup has to get past the first item to
    // the one that was cut.
    EXPECT_EQ(Look("62701", "C001", "1001", "10"), 1);
    EXPECT_EQ(amstest::LastDiagnostic().cls, d.cls);
    EXPECT_EQ(Answer(), "-----");
  }
}

TEST_F(ElotFileTest, CloseFollowsTheFlagAndUnknownLettersAreRefused) {
  Open({{enginetest::kZip, {{"C001", {{1, 1, 0, 99, 1, false, -1}}}}}});
  // Under "n" the close reports success but does nothing, which the lookup after it shows; under
  // "y" the same call closes the files and the lookup fails. Lower-case letters count too.
  config_set("ELOTFLAG", -1, "n", -1);
  EXPECT_EQ(elot_file_op('C', nullptr, nullptr), 0);
  EXPECT_EQ(Look("62701", "C001", "0001", "10"), 0);  // still open
  config_set("ELOTFLAG", -1, "y", -1);
  EXPECT_EQ(elot_file_op('C', nullptr, nullptr), 0);
  EXPECT_EQ(Look("62701", "C001", "0001", "10"), 1);
  amstest::ClearDiagnostic();
  // An unknown operation letter returns 1 and leaves a diagnostic with its own class, module and
  // location.
  EXPECT_EQ(elot_file_op('Q', nullptr, nullptr), 1);
  const amstest::Diagnostic d = amstest::LastDiagnostic();
  EXPECT_EQ(d.cls, 3);
  EXPECT_EQ(d.module, 11);
  EXPECT_EQ(d.location, 283);
}

}  // namespace
}  // namespace zemmitt
