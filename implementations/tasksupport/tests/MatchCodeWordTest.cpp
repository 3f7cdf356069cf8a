/*
 * Checks when the match result stored in a 32-bit code word may be taken over and when the address
 * must be matched again. The fixture writes an INI file that points to a folder with an
 * Address.cas, so that the data release read from it has the code 21. GoodWord packs a word that
 * passes every test, and the tests then spoil one thing at a time: the address, the release, a
 * flag or the mode. Clock and time zone are process-wide, so the tests set them before they ask
 * for a decision.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "tasksupport/MatchCodeWord.h"
#include "testing/datafile.h"
#include "testing/environment.h"

namespace {

using AddressMatching::MatchingLogic::CMatchResultSummary;
using namespace USImplementation;
using namespace AddressMatching::MatchingLogic;

constexpr std::int64_t kJan2024 = 1704189600;  // 2024-01-02 10:00:00 UTC
constexpr std::int64_t kJun2004 = 1086782400;  // 2004-06-09 12:00:00 UTC

class RecodingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetTimeZone("UTC");
    platform::SetManualClock(kJan2024);
    info.SetRecodingMode(0);
    system.root().WriteFile("windows/Vokra.INI", "[AddressDataFiles]\nAddress=" + data.path() + "\n");
    WriteAddressFile({2024, 1, 15});
    // January 2024 is 238 months after March 2004, and 238 - 7 * 31 = 21. Asking here, once both
    // files exist, also fixes the code for the rest of the test, because CReleaseInfo keeps it.
    ASSERT_EQ(info.GetDataReleaseCode(), 21);
  }
  void TearDown() override { platform::ClearManualClock(); }

  void WriteAddressFile(testkit::PackedDate release) {
    testkit::ByteWriter w;
    testkit::WriteFilePrefix(w, {{4, "CASS", {2024, 1, 1}, 0, release}, 32, 32, 32});
    w.Fill(64, 0);
    testkit::PatchFileLength(w);
    data.WriteFile("Address.cas", w.str());
  }

  // A stored word for the address below that a later run may take over.
  std::uint32_t GoodWord(int release = 21) const {
    CMatchCodeWordSource s;
    s.flagA = s.flagB = s.flagC = s.flagE = true;
    s.resultCode = 0;
    // Must cover the same fields as NeedsRecoding passes, with an empty second line, or no stored
    // word would be accepted.
    s.checkValue = ComputeUpperTextChecksum(kLine1, "", kCity, kState, kZip);
    return EncodeMatchCodeWord(s, release);
  }

  bool NeedsRecoding(std::uint32_t word, const char* zip = kZip, const char* line1 = kLine1) const {
    return StoredCodeNeedsRecoding(info, word, line1, "", kCity, kState, zip);
  }

  static constexpr const char* kLine1 = "1 MAIN ST";
  static constexpr const char* kCity = "SPRINGFIELD";
  static constexpr const char* kState = "IL";
  static constexpr const char* kZip = "62701-1234";

  testkit::IsolatedSystem system;
  testkit::TempDir data;
  testkit::ScopedEnv noLogSource{"OSTRELLOGINI", std::nullopt};
  CReleaseInfo info;
};

// The default word passes, so each line that expects true shows one reason that is enough on its
// own.
TEST_F(RecodingTest, StoredResultIsKeptOnlyWhenEveryTestPasses) {
  EXPECT_FALSE(NeedsRecoding(GoodWord()));
  EXPECT_TRUE(NeedsRecoding(GoodWord(), "62701"));  // no add-on
  EXPECT_TRUE(NeedsRecoding(GoodWord(), nullptr));
  EXPECT_TRUE(NeedsRecoding(GoodWord(), kZip, "2 MAIN ST"));  // the address changed
  EXPECT_TRUE(NeedsRecoding(GoodWord(20)));                   // another release
  EXPECT_TRUE(NeedsRecoding(GoodWord(32)));                   // no release stored
  EXPECT_TRUE(NeedsRecoding(GoodWord() | (1u << 28)));        // foreign word
  EXPECT_TRUE(NeedsRecoding(0));

  // The level 3 setter alone makes a good word unusable, while the level 6 setter does not.
  std::uint32_t notDpv = GoodWord();
  CodeWordSetLevel3(&notDpv);
  EXPECT_TRUE(NeedsRecoding(notDpv));
  std::uint32_t dpvAndLot = GoodWord();
  CodeWordSetLevel6(&dpvAndLot);
  EXPECT_FALSE(NeedsRecoding(dpvAndLot));
  // GoodWord holds result code 0, so OR is enough to put in another one. Code 412 calls for new
  // matching, code 31 does not.
  std::uint32_t notCoded = GoodWord() | 412u;
  EXPECT_TRUE(NeedsRecoding(notCoded));
  std::uint32_t changed = GoodWord() | 31u;
  EXPECT_FALSE(NeedsRecoding(changed));
}

// The same good word is used throughout, so the mode alone changes the answer. Modes 1 and 2
// recode even a perfect match, while mode 4 keeps it, as mode 0 does.
TEST_F(RecodingTest, ModeDecidesWhetherAnythingIsKept) {
  info.SetRecodingMode(1);
  EXPECT_TRUE(NeedsRecoding(GoodWord()));
  info.SetRecodingMode(4);
  EXPECT_FALSE(NeedsRecoding(GoodWord()));
  EXPECT_TRUE(NeedsRecoding(GoodWord(20)));  // the release must still match
  info.SetRecodingMode(2);
  EXPECT_TRUE(NeedsRecoding(GoodWord()));
}

TEST_F(RecodingTest, In2004ModeZeroComparesTheStoredCodeAsItIs) {
  platform::SetManualClock(kJun2004);
  WriteAddressFile({2004, 4, 1});
  // A new object is needed because the fixture's info has already kept the code 21.
  CReleaseInfo april;
  ASSERT_EQ(april.GetDataReleaseCode(), 1);
  // Written in 2004, code 23 stood for the first release after March.
  april.SetRecodingMode(4);
  // Mode 4 accepts a stored 23 for release 1, the remapping that ReleaseCodeMatches applies in
  // 2004. Mode 0 compares 23 with 1 and recodes, so there only a stored 1 is kept.
  EXPECT_FALSE(StoredCodeNeedsRecoding(april, GoodWord(23), kLine1, "", kCity, kState, kZip));
  april.SetRecodingMode(0);
  EXPECT_TRUE(StoredCodeNeedsRecoding(april, GoodWord(23), kLine1, "", kCity, kState, kZip));
  EXPECT_FALSE(StoredCodeNeedsRecoding(april, GoodWord(1), kLine1, "", kCity, kState, kZip));
}

TEST(ReleaseCodeMatchTest, CodesOf2004AreRemapped) {
  platform::SetTimeZone("UTC");
  // Puts a code into bits 23 to 27, where the word holds its release.
  auto word = [](std::uint32_t code) { return code << 23; };
  platform::SetManualClock(kJan2024);
  EXPECT_TRUE(ReleaseCodeMatches(word(23), 23));
  EXPECT_FALSE(ReleaseCodeMatches(word(23), 1));
  // A stored code of 0 means no release and does not match even a wanted 0.
  EXPECT_FALSE(ReleaseCodeMatches(0, 0));
  EXPECT_FALSE(ReleaseCodeMatches(1, 0));  // bits 23-27 are 0
  platform::SetManualClock(kJun2004);
  // With the clock in 2004, codes 23 to 31 stand for 1 to 9 (31 - 22 = 9) and codes 20 to 22 for
  // 29 to 31 (20 + 9 = 29). Code 19 keeps its value. With the clock in 2024 none of this applies.
  EXPECT_TRUE(ReleaseCodeMatches(word(23), 1));
  EXPECT_TRUE(ReleaseCodeMatches(word(31), 9));
  EXPECT_TRUE(ReleaseCodeMatches(word(22), 31));
  EXPECT_TRUE(ReleaseCodeMatches(word(21), 30));
  EXPECT_TRUE(ReleaseCodeMatches(word(20), 29));
  EXPECT_TRUE(ReleaseCodeMatches(word(19), 19));
  platform::ClearManualClock();
}

}  // namespace
