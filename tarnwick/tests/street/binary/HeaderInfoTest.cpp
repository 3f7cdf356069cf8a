// ZIP+4 header records of street matches: their empty state, copies and
// equality.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "street/binary/header_info.h"

namespace {

using vqm::HeaderInfo;

const std::uint8_t kRecord[4] = {108, 0x31, 0x02, 0};

// Gives a non-empty value to each member that ExpectEmpty looks at, so that one forgotten by Init
// or Clear is noticed. The nibble fields fit kRecord: the low nibble of 0x31 is 1 and that of 0x02
// is 2.
HeaderInfo Filled() {
  HeaderInfo header;
  header.recordPointer = kRecord;
  header.number = 4;
  header.firstByte = 108;
  header.lowNibble2 = 1;
  header.lowNibble3 = 2;
  std::memset(header.block, 0x5A, sizeof header.block);
  header.code.Init("MAIN", 'F');
  header.kind = 'A';
  header.dataOffset = 96;
  header.value = 17;
  return header;
}

// Empty does not mean zero throughout: the number is -1 and the kind is 'D'.
void ExpectEmpty(const HeaderInfo& header) {
  EXPECT_EQ(header.recordPointer, nullptr);
  EXPECT_EQ(header.number, -1);
  EXPECT_EQ(header.firstByte, 0);
  EXPECT_EQ(header.lowNibble2, 0);
  EXPECT_EQ(header.lowNibble3, 0);
  for (const std::uint8_t byte : header.block) EXPECT_EQ(byte, 0);
  for (const std::uint8_t byte : header.code.code) EXPECT_EQ(byte, 0);
  EXPECT_EQ(header.code.flag, 0);
  EXPECT_EQ(header.kind, 'D');
  EXPECT_EQ(header.dataOffset, 0);
  EXPECT_EQ(header.value, 0);
}

TEST(HeaderInfoTest, InitAndClearEmptyTheRecord) {
  ExpectEmpty(HeaderInfo());
  HeaderInfo header = Filled();
  EXPECT_EQ(&header.Init(), &header);
  ExpectEmpty(header);
  header = Filled();
  // Clear answers 0 where Init answers the record itself, but both must lead to the same empty
  // state.
  EXPECT_EQ(header.Clear(), 0);
  ExpectEmpty(header);
}

TEST(HeaderInfoTest, AssignCopiesEverythingButTheKeysCodes) {
  HeaderInfo source = Filled();
  std::memcpy(source.code.code, "ABCDEFG", 7);
  source.code.codes[0] = 9;
  HeaderInfo copy;
  // A leftover in the target's last key byte, which the copied G must replace.
  copy.code.code[6] = 'Z';
  EXPECT_EQ(&copy.Assign(source), &copy);
  // The source holds 9 in codes[0] and the copy 0, yet they are equal, so Equals leaves these
  // codes out just as Assign does.
  EXPECT_TRUE(copy.Equals(source));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.code.code), 7), "ABCDEFG");
  EXPECT_EQ(copy.code.flag, 'F');
  EXPECT_EQ(copy.code.codes[0], 0);
  // Equals ignores the block, so its copying needs a check of its own.
  EXPECT_EQ(std::memcmp(copy.block, source.block, sizeof copy.block), 0);
  // The key is copied up to its first zero byte and zero-filled behind it.
  std::memcpy(source.code.code, "AB\0DEFG", 7);
  // The copy still holds ABCDEFG from the first Assign, so the bytes behind AB must be zeroed, not
  // just left alone.
  copy.Assign(source);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.code.code), 7), std::string("AB\0\0\0\0\0", 7));
  // A record assigned to itself stays as it is.
  const HeaderInfo& same = copy;
  // An Assign that emptied its target before reading the source would end here with number -1 and
  // kind 'D'.
  copy.Assign(same);
  EXPECT_EQ(copy.number, 4);
  EXPECT_EQ(copy.kind, 'A');
}

TEST(HeaderInfoTest, EqualityLeavesOutTheBlockAndTheKeysTail) {
  const struct {
    const char* change;
    std::function<void(HeaderInfo&)> apply;
    bool equal;
  } cases[] = {
      {"nothing", [](HeaderInfo&) {}, true},
      {"block", [](HeaderInfo& h) { h.block[3] = 1; }, true},
      {"key flag", [](HeaderInfo& h) { h.code.flag = 'X'; }, true},
      {"key byte 5", [](HeaderInfo& h) { h.code.code[5] = 'X'; }, true},
      {"key byte 6", [](HeaderInfo& h) { h.code.code[6] = 'X'; }, true},
      {"key byte 4", [](HeaderInfo& h) { h.code.code[4] = 'X'; }, false},
      {"key byte 0", [](HeaderInfo& h) { h.code.code[0] = 'X'; }, false},
      {"number", [](HeaderInfo& h) { h.number = 5; }, false},
      {"record", [](HeaderInfo& h) { h.recordPointer = kRecord + 1; }, false},
      {"first byte", [](HeaderInfo& h) { h.firstByte = 1; }, false},
      {"second nibble", [](HeaderInfo& h) { h.lowNibble2 = 3; }, false},
      {"third nibble", [](HeaderInfo& h) { h.lowNibble3 = 3; }, false},
      {"kind", [](HeaderInfo& h) { h.kind = 'C'; }, false},
      {"data offset", [](HeaderInfo& h) { h.dataOffset = 0; }, false},
      {"value", [](HeaderInfo& h) { h.value = 0; }, false},
  };
  // Each case changes one member of a filled record and compares in both directions, since the
  // answer must not depend on which side holds the change.
  for (const auto& c : cases) {
    HeaderInfo changed = Filled();
    c.apply(changed);
    EXPECT_EQ(changed.Equals(Filled()), c.equal) << c.change;
    EXPECT_EQ(Filled().Equals(changed), c.equal) << c.change;
  }
  // Key bytes behind a zero byte do not count either.
  HeaderInfo a = Filled(), b = Filled();
  // The keys part only behind the zero in byte 2, so CD against XY makes no difference.
  std::memcpy(a.code.code, "AB\0CD", 5);
  std::memcpy(b.code.code, "AB\0XY", 5);
  EXPECT_TRUE(a.Equals(b));
}

}  // namespace
