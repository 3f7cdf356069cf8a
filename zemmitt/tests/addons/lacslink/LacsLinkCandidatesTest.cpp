// The matching engine's operations for the LACSLink conversion: taking a
// candidate, the choice rules, the street list, the digest and the result
// codes.
#include "addons/lacslink/lacslink_candidates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addons/dpv/dpv_binding.h"
#include "data/keys.h"
#include "dpv_test_data.h"
#include "fresh_library.h"
#include "support/config.h"
#include "testing/tempdir.h"

namespace zemmitt {
namespace {

// One candidate of a case; Fill turns the row at index i into slot i.
struct LacsCandidateRow {
  const char* primary;
  const char* secondary;
  bool alias;
};

class LacsLinkCandidatesTest : public ::testing::Test {
 protected:
  enginetest::FreshLibrary fresh_;

  // Also called by tests at the start of each case, because a choice moves slots and sets flags in
  // the shared llk_result(). The pointers to slots_ and stack_ must be set after context_ is
  // zeroed, or they would be wiped.
  void SetUp() override {
    std::memset(slots_, 0, sizeof slots_);
    std::memset(stack_, 0, sizeof stack_);
    std::memset(&parsed_, 0, sizeof parsed_);
    std::memset(&context_, 0, sizeof context_);
    std::memset(&llk_result(), 0, sizeof(LLK_RESULT));
    context_.slots = slots_;
    context_.stack = stack_;
  }
  // Releases the DPV tables that one test opens and drops the DPVFLAG it sets, so neither
  // influences the choice in later tests.
  void TearDown() override {
    dpv_release(nullptr);
    config_clear();
  }
  // Writes only some fields of a slot and relies on SetUp having zeroed the others. The number of
  // rows must not exceed the slots available.
  int Fill(const std::vector<LacsCandidateRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      CANDIDATE_REC& c = slots_[i];
      std::strcpy(c.mpnum, rows[i].primary);
      std::strcpy(c.msnum, rows[i].secondary);
      c.detail.flags_d = rows[i].alias ? 0x08 : 0;
      c.detail.rec_type_bits = REC_STREET;
      c.pattern = static_cast<std::int16_t>(i);  // tells the slots apart after a copy
      // Blocks 100, 101 and so on identify the stack entries, as pattern does for the slots.
      stack_[i].block = static_cast<std::int32_t>(100 + i);
    }
    return static_cast<int>(rows.size());
  }

  CANDIDATE_REC slots_[CANDIDATE_SLOTS];
  STACK_ENTRY stack_[RESPONSE_STACK_SIZE];
  PARSED_ADDR parsed_;
  MATCH_CTX context_;
};

// Taking slot 1 copies it into slot 0 and moves its stack entry along, hence block 101 in
// stack_[0]. The return code goes from multiple to exact.
TEST_F(LacsLinkCandidatesTest, TakeCandidateMakesTheSlotTheSingleAnswer) {
  Fill({{"10", "", false}, {"12A", "3", false}, {"14", "", false}});
  context_.retcc = RESULT_MULTIPLE;
  EXPECT_EQ(take_candidate(&parsed_, &context_, 1), 0);
  EXPECT_STREQ(slots_[0].mpnum, "12A");
  EXPECT_STREQ(slots_[0].msnum, "3");
  EXPECT_EQ(slots_[0].pattern, 1);
  EXPECT_EQ(slots_[0].slotstate, SLOT_CANDIDATE);
  EXPECT_EQ(stack_[0].block, 101);
  EXPECT_EQ(stack_[2].block, 102);  // the others stay
  EXPECT_EQ(context_.retcc, RESULT_EXACT);
  // The number key of the parsed address must be rebuilt from the chosen primary, here "12A", so
  // that it agrees with the new slot 0.
  std::uint8_t key[5];
  number_key("12A", key);
  EXPECT_EQ(std::memcmp(parsed_.numkey, key, 5), 0);
}

// Without a usable hint, a single all-digit primary that is no alias wins. With a hint, exactly
// one candidate must end with it, compared against the secondary or, where that is empty, the
// primary: "7" picks primary "17". Among PO Boxes a longer number replaces a shorter one it ends
// with: 12 gives way to 112, 212 has the same length and leaves it open, and 1212 ends with 212
// and settles it.
TEST_F(LacsLinkCandidatesTest, ChoiceRules) {
  const struct {
    const char* name;
    const char* hint;
    bool po_box;
    std::vector<LacsCandidateRow> candidates;
    const char* chosen;  // primary number of the chosen one, null for none
    // True where the hint decided, which shows as LLK_FLAG_CHOSEN_BY_SECONDARY. The letter hint
    // "B" does not count as such a choice: it selects the all-digit "100".
    bool by_secondary;
  } cases[] = {
      {"no hint: the only all-digit primary", "", false, {{"12", "", false}, {"12A", "", false}}, "12", false},
      {"a blank hint counts as none", "  ", false, {{"12A", "", false}, {"12", "", false}}, "12", false},
      {"a letter hint: the all-digit primary", "B", false, {{"100", "", false}, {"100B", "", false}}, "100", false},
      {"an alias is skipped", "", false, {{"12", "", true}, {"14", "", false}}, "14", false},
      {"two all-digit primaries: none", "", false, {{"12", "", false}, {"14", "", false}}, nullptr, false},
      {"PO Boxes of equal length stay undecided", "", true,
       {{"12", "", false}, {"112", "", false}, {"212", "", false}}, nullptr, false},
      {"the longer PO Box that ends with the shorter", "", true, {{"12", "", false}, {"112", "", false}}, "112", false},
      {"a later longer PO Box decides again", "", true,
       {{"12", "", false}, {"112", "", false}, {"212", "", false}, {"1212", "", false}}, "1212", false},
      {"two secondaries end with the hint", "5", false,
       {{"1", "5", false}, {"2", "15", false}, {"3", "6", false}}, nullptr, false},
      {"one secondary ends with the hint", "5", false, {{"1", "5", false}, {"2", "6", false}}, "1", true},
      {"the primary stands for an empty secondary", "7", false, {{"17", "", false}, {"20", "8", false}}, "17", true},
      {"a hint longer than the secondary", "15", false, {{"1", "5", false}, {"2", "6", false}}, nullptr, false},
      {"an alias does not count for the hint", "5", false, {{"1", "5", true}, {"2", "15", false}}, "2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::strcpy(llk_result().hint, c.hint);
    // Bit 0x04 of dlvkind is what makes the PO Box rule apply.
    parsed_.dlvkind = c.po_box ? 0x04 : 0x00;
    const int n = Fill(c.candidates);
    const int answer = choose_lacslink_candidate(&parsed_, &context_, n);
    if (c.chosen == nullptr) {
      EXPECT_EQ(answer, -1);
      EXPECT_EQ(llk_result().flags, LLK_FLAG_NOT_CHOSEN);
      // Fill gave slot 0 the pattern 0, so any other value would mean that a candidate was taken
      // despite the answer -1.
      EXPECT_EQ(slots_[0].pattern, 0);  // slot 0 untouched
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_STREQ(slots_[0].mpnum, c.chosen);
      EXPECT_EQ(context_.retcc, RESULT_EXACT);
      EXPECT_EQ(llk_result().flags, c.by_secondary ? LLK_FLAG_CHOSEN_BY_SECONDARY : 0u);
    }
  }
}

TEST_F(LacsLinkCandidatesTest, DpvConfirmsTheOneDeliveryPointOfTheNewZip4) {
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("dpv");
  testkit::WriteDpvDataSet(folder, dpvtest::BindingDataSet());
  // dpv_open_tables answers nonzero on success, unlike the open functions of the geolocator tests.
  ASSERT_NE(dpv_open_tables(nullptr, -1, folder.c_str()), 0);
  // Primary 1 is a delivery point of 62701-1234, primary 5 is not.
  const struct {
    const char* name;
    const char* dpvflag;
    const char* new_code;
    const char* translated;
    // The translated code is used only with LLK_FLAG_TRANSLATED. The third case holds a matching
    // one without the flag and must stay undecided.
    std::uint32_t flags;
    int answer;
  } cases[] = {
      {"the new ZIP+4", "Y", "62701123401", "", 0, 0},
      {"the translated ZIP+4 on the second attempt", "Y", "99999000001", "62701123401", LLK_FLAG_TRANSLATED, 0},
      {"another ZIP+4", "Y", "99999000001", "62701123401", 0, -1},
      {"DPV not configured", "N", "62701123401", "", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The tables remain open across the cases, so the one with "N" shows that the setting alone
    // keeps DPV out of the choice.
    config_set("DPVFLAG", -1, c.dpvflag, -1);
    std::strcpy(llk_result().new_code, c.new_code);
    std::strcpy(llk_result().translated, c.translated);
    llk_result().flags = c.flags;
    // Two all-digit primaries without a hint are undecided by the plain rules, so an answer of 0
    // must come from DPV. Primary 1 stands in the second slot, which makes a successful choice
    // visible in slot 0.
    const int n = Fill({{"5", "", false}, {"1", "", false}});
    EXPECT_EQ(choose_lacslink_candidate(&parsed_, &context_, n), c.answer);
    if (c.answer == 0) {
      EXPECT_STREQ(slots_[0].mpnum, "1");
    }
  }
}

// Zero candidates set the same flag as an undecided choice, so the result code treats both alike.
TEST_F(LacsLinkCandidatesTest, NoCandidatesChooseNone) {
  EXPECT_EQ(choose_lacslink_candidate(&parsed_, &context_, 0), -1);
  EXPECT_EQ(llk_result().flags, LLK_FLAG_NOT_CHOSEN);
}

// Builds one list entry; strcpy requires that each text fits its field with the terminator.
LLK_STREET LacsStreet(const char* zip, const char* predir, const char* name, const char* suffix, const char* postdir) {
  LLK_STREET s{};
  std::strcpy(s.zip, zip);
  std::strcpy(s.predir, predir);
  std::strcpy(s.name, name);
  std::strcpy(s.suffix, suffix);
  std::strcpy(s.postdir, postdir);
  return s;
}

// The first word of an entry may differ slightly, later words must be equal, and words left over
// in the line do not matter. One wrong letter in ten passes (WASHINGTEN), one extra letter on MAIN
// does not (MAINE).
TEST_F(LacsLinkCandidatesTest, StreetList) {
  const struct {
    const char* name;
    std::vector<LLK_STREET> list;
    // The search expects entries in ascending ZIP Code order and stops at a higher one, but a
    // difference in the fifth character alone does not stop it: for 62701 it goes past 62702 and
    // ends at 62711.
    const char* zip;
    const char* line;
    // An answer of 1 means the street is listed. An empty list answers 1 as well, so it holds back
    // no address.
    int answer;
  } cases[] = {
      {"house number skipped, the rest equal", {LacsStreet("62701", "N", "MAIN", "ST", "")}, "62701", "123 N MAIN ST APT 5", 1},
      {"a first word similar enough", {LacsStreet("62701", "", "WASHINGTEN", "ST", "")}, "62701", "123 WASHINGTON ST", 1},
      {"a first word just short of similar", {LacsStreet("62701", "", "MAINE", "ST", "")}, "62701", "123 MAIN ST", 0},
      {"a first word not similar", {LacsStreet("62701", "", "OAK", "ST", "")}, "62701", "123 MAIN ST", 0},
      {"more words in the entry than the line", {LacsStreet("62701", "", "NORTH MAIN", "ST", "")}, "62701", "MAIN ST", 0},
      {"equal from the first word", {LacsStreet("62701", "", "MAIN", "ST", "E")}, "62701", "MAIN ST E", 1},
      {"a later word differs", {LacsStreet("62701", "", "MAIN", "AVE", "")}, "62701", "12 MAIN ST", 0},
      {"the second entry of the ZIP Code", {LacsStreet("62701", "", "OAK", "ST", ""), LacsStreet("62701", "", "MAIN", "ST", "")},
       "62701", "12 MAIN ST", 1},
      {"entries of a lower ZIP Code are passed",
       {LacsStreet("62700", "", "MAIN", "ST", ""), LacsStreet("62701", "", "MAIN", "ST", "")}, "62701", "12 MAIN ST", 1},
      {"a higher ZIP Code ends the search",
       {LacsStreet("62711", "", "MAIN", "ST", ""), LacsStreet("62701", "", "MAIN", "ST", "")}, "62701", "12 MAIN ST", 0},
      {"a higher fifth character alone passes on",
       {LacsStreet("62702", "", "MAIN", "ST", ""), LacsStreet("62701", "", "MAIN", "ST", "")}, "62701", "12 MAIN ST", 1},
      {"the next ZIP Code after the own ends it",
       {LacsStreet("62701", "", "OAK", "ST", ""), LacsStreet("62711", "", "MAIN", "ST", "")}, "62701", "12 MAIN ST", 0},
      {"only lower ZIP Codes", {LacsStreet("62700", "", "MAIN", "ST", "")}, "62701", "12 MAIN ST", 0},
      {"an empty list", {}, "62701", "12 MAIN ST", 1},
      {"an empty line", {LacsStreet("62701", "", "MAIN", "ST", "")}, "62701", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LLK_QUERY query{};
    std::strcpy(query.zip, c.zip);
    std::strcpy(query.marked, c.line);
    EXPECT_EQ(street_in_lacslink_list(c.list.data(), static_cast<int>(c.list.size()), query), c.answer);
  }
}

TEST_F(LacsLinkCandidatesTest, DigestIsTheFirst20BytesOfSha256) {
  // One byte more than the digest needs; the 0xEE in it must survive, which proves that nothing is
  // written past byte 19.
  std::uint8_t out[21];
  std::memset(out, 0xEE, sizeof out);
  lacslink_digest(3, "abc", out);
  const std::uint8_t expected[20] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41,
                                     0x40, 0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3};
  EXPECT_EQ(std::memcmp(out, expected, 20), 0);
  EXPECT_EQ(out[20], 0xEE);
}

// The order of precedence shows in the combined flags. Without FOUND the code is "00"; NOT_CHOSEN
// or NO_RECORD gives "14" even beside VALUE_NINE; VALUE_NINE gives "09" even beside
// SECONDARY_DROPPED; that flag alone gives "92" with indicator 'S'. What remains is "A ", padded
// with a blank.
TEST_F(LacsLinkCandidatesTest, ResultCodes) {
  const struct {
    std::uint32_t flags;
    const char* code;
    char indicator;
  } cases[] = {
      {0, "00", 'N'},
      {LLK_FLAG_SECONDARY_DROPPED, "00", 'N'},
      {LLK_FLAG_FOUND | LLK_FLAG_NOT_CHOSEN, "14", 'Y'},
      {LLK_FLAG_FOUND | LLK_FLAG_NO_RECORD | LLK_FLAG_VALUE_NINE, "14", 'Y'},
      {LLK_FLAG_FOUND | LLK_FLAG_VALUE_NINE | LLK_FLAG_SECONDARY_DROPPED, "09", 'Y'},
      {LLK_FLAG_FOUND | LLK_FLAG_SECONDARY_DROPPED, "92", 'S'},
      {LLK_FLAG_FOUND | LLK_FLAG_CHOSEN_BY_SECONDARY, "A ", 'Y'},
      {LLK_FLAG_NOT_SUBMITTED | LLK_FLAG_FOUND, "xx", 'x'},  // unchanged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ENGINE_REQ request{};
    // The marks make an untouched request recognisable: with NOT_SUBMITTED they must still be
    // there, although FOUND is set too.
    request.llk_rc[0] = request.llk_rc[1] = request.llk_ind = 'x';
    llk_result().flags = c.flags;
    EXPECT_EQ(set_lacslink_result(&request), 0);
    // llk_rc is compared as exactly two characters, without relying on a terminator.
    EXPECT_EQ(std::string(request.llk_rc, 2), c.code);
    EXPECT_EQ(request.llk_ind, c.indicator);
  }
}

}  // namespace
}  // namespace zemmitt
