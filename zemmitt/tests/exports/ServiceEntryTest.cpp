// z4scall: each service reaches its routine with the caller's records, and
// numbers outside the table or missing records answer -1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "data/address_record.h"
#include "data/zip5_file.h"
#include "engine_test_data.h"
#include "fresh_library.h"
#include "lookup/engine_records.h"
#include "testing/ams_index.h"
#include "testing/tempdir.h"
#include "z4/z4.h"
#include "zemmitt/zemmitt.h"

namespace zemmitt {
namespace {

// Reaches the library's routines by number through z4scall, whose five untyped pointers mean
// something different for each service. The plain tests work on memory they supply and never open
// the engine; the ServiceEntryOpen tests first open a written data set, then read it through
// services 10 and 12 or close it through service 5. Arg strips const so that literals fit the void
// pointers, which is sound only for arguments the routine just reads.
void* Arg(const void* p) { return const_cast<void*>(p); }

TEST(ServiceEntry, NumbersOutsideTheTableAnswerMinusOne) {
  char text[] = "MAIN";
  std::uint8_t key[5] = {};
  // Services run from 0 to 13, so -1 and 14 are the nearest numbers outside on each side.
  for (const int service : {-1, 14, 100}) {
    SCOPED_TRACE(service);
    EXPECT_EQ(z4scall(service, text, key, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(z4scallSTD(service, text, key, nullptr, nullptr, nullptr), -1);
  }
}

// A record the service needs given as null answers -1 instead of reaching
// the routine.
TEST(ServiceEntry, MissingRecordsAnswerMinusOne) {
  char text[] = "MAIN";
  std::uint8_t key[8] = {};
  // Each row leaves out at least one of the first two pointers, while the last three are always
  // given, so the -1 can come only from the first two. key is no real record for most services, so
  // the answer has to come before a routine uses it.
  const struct {
    int service;
    void* p1;
    void* p2;
  } cases[] = {
      {0, nullptr, key}, {0, text, nullptr}, {1, nullptr, nullptr}, {2, text, nullptr}, {3, nullptr, nullptr},
      {4, text, nullptr}, {5, nullptr, nullptr}, {6, text, nullptr}, {7, nullptr, text}, {8, text, nullptr},
      {9, key, nullptr}, {10, nullptr, key}, {11, nullptr, key}, {12, nullptr, key}, {13, nullptr, key},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    EXPECT_EQ(z4scall(c.service, c.p1, c.p2, key, key, key), -1);
  }
  // The last-line step needs its ZIP Code and city records as well.
  auto parsed = std::make_unique<PARSED_ADDR>();
  auto ctx = std::make_unique<MATCH_CTX>();
  // The first two records are real here, which leaves the null third and fourth pointers as the
  // cause of the -1.
  EXPECT_EQ(z4scall(6, parsed.get(), ctx.get(), nullptr, nullptr, key), -1);
}

TEST(ServiceEntry, KeyBuildersAndScore) {
  std::uint8_t with_letter[5] = {}, plain[5] = {};
  EXPECT_EQ(z4scall(2, Arg("123A"), with_letter, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(z4scall(2, Arg("123"), plain, nullptr, nullptr, nullptr), 0);
  // The trailing letter of 123A does not enter the number key. Equal buffers alone could also mean
  // that nothing was written; the differing key of 124 below rules that out.
  EXPECT_EQ(std::memcmp(with_letter, plain, sizeof plain), 0);
  std::uint8_t other[5] = {};
  z4scall(2, Arg("124"), other, nullptr, nullptr, nullptr);
  EXPECT_NE(std::memcmp(other, plain, sizeof plain), 0);

  std::uint8_t main_key[4] = {}, main_again[4] = {}, elm_key[4] = {};
  z4scall(0, Arg("MAIN"), main_key, nullptr, nullptr, nullptr);
  z4scall(0, Arg("MAIN"), main_again, nullptr, nullptr, nullptr);
  z4scall(0, Arg("ELM"), elm_key, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::memcmp(main_key, main_again, 4), 0);
  EXPECT_NE(std::memcmp(main_key, elm_key, 4), 0);

  // Equal names score 100, and different names must stay below it.
  EXPECT_EQ(z4scall(8, Arg("SPRINGFIELD"), Arg("SPRINGFIELD"), nullptr, nullptr, nullptr), 100);
  EXPECT_LT(z4scall(8, Arg("SPRINGFIELD"), Arg("SHELBYVILLE"), nullptr, nullptr, nullptr), 100);
}

TEST(ServiceEntry, UnscramblesAHeaderTextInPlace) {
  std::uint8_t block[64] = {};
  std::strcpy(reinterpret_cast<char*>(block), "DBDATE_C=20240115");
  testkit::AmsScrambleText(block, sizeof block);
  // If the scrambling had left the text readable, the final comparison would pass without the
  // service doing anything, so the test stops here in that case.
  ASSERT_NE(std::memcmp(block, "DBDATE_C", 8), 0);
  // The length goes in by address as a 32-bit byte count and covers the whole block, so the zero
  // that ends the text is scrambled and restored with it.
  std::uint32_t length = sizeof block;
  EXPECT_EQ(z4scall(9, block, &length, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(block), "DBDATE_C=20240115");
}

// The range test through the public RANGE_TEST: in range, below, above.
TEST(ServiceEntry, RangeTestOnThePublicBlock) {
  // 125 is odd and lies within 101 to 199, giving 0; 99 gives -1 and 201 gives 1. Compared as
  // text, 99 would sort after 101, so the second row also shows that values are compared. The -1
  // for below the range equals the answer for a null block.
  const struct {
    const char* number;
    const char* low;
    const char* high;
    char oddeven;
    int answer;
    const char* number_after;
  } cases[] = {
      {"125", "101", "199", 'O', 0, "125"},
      {"99", "101", "199", 'B', -1, "99"},
      {"201", "101", "199", 'B', 1, "201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ::RANGE_TEST block{};
    std::strcpy(block.number, c.number);
    std::strcpy(block.low, c.low);
    std::strcpy(block.high, c.high);
    block.oddeven = c.oddeven;
    EXPECT_EQ(z4scall(3, &block, nullptr, nullptr, nullptr, nullptr), c.answer);
    EXPECT_STREQ(block.number, c.number_after);
  }
}

class ServiceEntryOpen : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  void SetUp() override {
    settings_ = testkit::WriteAmsDataSet(dir_, "data", enginetest::SampleDataSet());
    Z4OPEN_PARM parm = enginetest::OpenBlock(settings_);
    // A fatal failure in SetUp skips the test body, so no test runs against an engine that did not
    // open.
    ASSERT_EQ(z4opencfg(&parm), 0);
  }
  // Members are destroyed after TearDown, and fresh_, declared first, goes last; closing here ends
  // the engine's use of the files while dir_ still exists.
  void TearDown() override { z4remove(); }
  testkit::TempDir dir_;
  testkit::AmsSettings settings_;
};

// The data-file operations read the open files: the ZIP Code record of
// 62701 through service 12, its first ZIP+4 record through service 10.
TEST_F(ServiceEntryOpen, DataFileOperationsReadTheOpenFiles) {
  auto zip = std::make_unique<ZIP5_DETAIL>();
  // The operation letter is passed by address, like every other argument. The read answers 0 for a
  // ZIP Code on file and 1 for 99999.
  char get = 'G';
  EXPECT_EQ(z4scall(12, &get, Arg("62701"), zip.get(), nullptr, nullptr), 0);
  EXPECT_EQ(z4scall(12, &get, Arg("99999"), zip.get(), nullptr, nullptr), 1);
  // The key starts with finance number 171234 in packed decimal, two digits to a byte; the other
  // nine bytes, the places for street and number, stay zero.
  std::uint8_t key[12] = {0x17, 0x12, 0x34};
  ADDR_DETAIL detail{};
  EXPECT_EQ(z4scall(10, &get, key, &detail, nullptr, nullptr), 0);
  EXPECT_STREQ(detail.str_name, "STREET 0");
  EXPECT_STREQ(detail.prim_low, "100");
}

// Service 5 with the close letter closes the engine as the library's close
// does: its files answer no more and its settings are gone.
TEST_F(ServiceEntryOpen, CloseRequestClosesTheEngine) {
  auto zip = std::make_unique<ZIP5_DETAIL>();
  char get = 'G';
  // The same read has to succeed before the close, because the 1 expected afterwards is also the
  // answer for a ZIP Code that is not on file.
  ASSERT_EQ(z4scall(12, &get, Arg("62701"), zip.get(), nullptr, nullptr), 0);
  Z4_ENV before{};
  z4getenv(&before);
  ASSERT_NE(before.address1[0], '\0');

  auto request = std::make_unique<::ENGINE_REQ>();
  request->operation = 'C';
  // The close reports 91 twice, as the return value and in the request's retcc.
  EXPECT_EQ(z4scall(5, request.get(), nullptr, nullptr, nullptr, nullptr), 91);
  EXPECT_EQ(request->retcc, 91);

  EXPECT_EQ(z4scall(12, &get, Arg("62701"), zip.get(), nullptr, nullptr), 1);
  Z4_ENV after{};
  z4getenv(&after);
  EXPECT_EQ(after.address1[0], '\0');
}

}  // namespace
}  // namespace zemmitt
