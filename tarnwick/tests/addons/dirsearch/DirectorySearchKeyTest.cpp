// The search key and its spans, the word-end table with its length hints,
// and the copying of candidates into match records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "addons/dirsearch/search_key.h"
#include "addons/dirsearch/search_results.h"
#include "directory_search_fixture.h"

namespace {

using dse::DirectorySearchControl;
using dse::ParseSearchKey;

std::int32_t ParseKeyBytes(DirectorySearchControl& control, const std::vector<std::uint8_t>& bytes) {
  return ParseSearchKey(control, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

std::vector<std::uint8_t> SpanCodes(const dse::KeySpan& span) { return {span.codes, span.codes + span.count}; }

TEST(DirectorySearchKeyTest, AGroupIsOneSpanOfItsCodes) {
  DirectorySearchControl control;
  // 0x41 is code 1 with the bit 0x40 that opens a group, 0x89 is code 9 with the bit 0x80 that
  // closes it, and 0x0C stands alone: two spans, {1, 5, 9} and {12}. The codes are kept without
  // these bits, and the slot after the last span has no codes.
  ASSERT_EQ(ParseKeyBytes(control, {0x41, 0x05, 0x89, 0x0C}), 2);
  EXPECT_EQ(control.spanCount, 2);
  EXPECT_EQ(SpanCodes(control.spans[0]), (std::vector<std::uint8_t>{1, 5, 9}));
  EXPECT_EQ(SpanCodes(control.spans[1]), (std::vector<std::uint8_t>{12}));
  EXPECT_EQ(std::vector<std::uint8_t>(control.keyCodes, control.keyCodes + 4), (std::vector<std::uint8_t>{1, 5, 9, 12}));
  EXPECT_EQ(control.spans[2].codes, nullptr);
}

TEST(DirectorySearchKeyTest, MalformedAndOversizedKeysHaveNoSpans) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    // 0 means a refused key as well as an empty one. Eighty spans are the most: one more refuses
    // the whole key and does not cut it to 80.
    std::int32_t spans;
  } cases[] = {
      {std::vector<std::uint8_t>(80, 1), 80},
      {std::vector<std::uint8_t>(81, 1), 0},
      {{0x41, 0x42, 0x83}, 0},             // a group opened inside a group
      {{0x01, 0x42, 0x03}, 2},             // a group still open ends the key
      {{}, 0},
      {std::vector<std::uint8_t>(257, 0x05), 0},
  };
  for (const Case& c : cases) {
    DirectorySearchControl control;
    EXPECT_EQ(ParseKeyBytes(control, c.bytes), c.spans) << c.bytes.size() << " bytes";
  }
  DirectorySearchControl open;
  // 0x42 opens a group that nothing closes, so the codes up to the end of the key, 2 and 3, make
  // up the last span.
  ParseKeyBytes(open, {0x01, 0x42, 0x03});
  EXPECT_EQ(SpanCodes(open.spans[1]), (std::vector<std::uint8_t>{2, 3}));
}

TEST(DirectorySearchKeyTest, AKeyOfTwoHundredFiftySixBytesIsParsedWithinItsBuffer) {
  // 79 plain bytes and one group of 177 codes.
  std::vector<std::uint8_t> bytes(79, 0x01);
  bytes.push_back(0x42);
  // With the opening and the closing byte the group has 1 + 175 + 1 = 177 codes, and the key 79 +
  // 177 = 256 bytes. It is at the span limit as well: 79 + 1 = 80.
  bytes.insert(bytes.end(), 175, 0x03);
  bytes.push_back(0x84);
  ASSERT_EQ(bytes.size(), 256u);
  DirectorySearchControl control;
  EXPECT_EQ(ParseKeyBytes(control, bytes), 80);
  EXPECT_EQ(control.spans[79].count, 177u);
  EXPECT_EQ(control.keyCodes[255], 4);
}

TEST(DirectorySearchKeyTest, WordEndsFollowTheKeysSpaces) {
  DirectorySearchControl control;
  dirsearch_test::SetKey(control, "MAIN ST");
  const dse::DirectorySearchEarlyExit exit(control);
  // A position is the number of key codes up to and including the word's last one: N is the 4th,
  // the space the 5th and T the 7th. The end of the key ends a word too.
  ASSERT_EQ(exit.WordEndCount(), 2);
  std::uint8_t code = 0;
  std::int32_t position = 0;
  exit.GetWord(0, code, position);
  EXPECT_EQ(code, testkit::TarnwickCode('N'));
  EXPECT_EQ(position, 4);
  exit.GetWord(1, code, position);
  EXPECT_EQ(code, testkit::TarnwickCode('T'));
  EXPECT_EQ(position, 7);

  DirectorySearchControl longKey;
  // Forty letters without a space: the word end is put at position 32 instead of 40, and since A
  // to Z take the first 26, the 32nd is F.
  dirsearch_test::SetKey(longKey, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");
  const dse::DirectorySearchEarlyExit one(longKey);
  ASSERT_EQ(one.WordEndCount(), 1);
  one.GetWord(0, code, position);
  EXPECT_EQ(position, 32);
  EXPECT_EQ(code, testkit::TarnwickCode('F'));
}

TEST(DirectorySearchKeyTest, CheckPassesOverNamesThatFitNoWordEnd) {
  struct Case {
    const char* key;
    const char* name;
    bool worth;
    // The hint is not plainly the difference in length: MAINST, one short of MAIN ST, gives 1, but
    // MAI, one short of MAIN, gives 0.
    std::int32_t hint;
  } cases[] = {
      {"MAIN", "MAIN", true, 0},       // the last code fits the word's end
      {"MAIN", "XAIN", true, 0},
      {"MAIN", "MAIX", true, 0},       // first fits at the exact length
      {"MAIN", "XAIX", false, 777},
      {"MAIN", "MAI", true, 0},        // one short, ending on the key's third code
      {"MAIN ST", "MAINST", true, 1},  // nearest word end is the key's end
      {"MAIN", "MXXXXXXX", true, 777}, // first fits, no word end near
      {"MAIN", "XXXXXXXX", false, 777},
  };
  for (const auto& c : cases) {
    DirectorySearchControl control;
    dirsearch_test::SetKey(control, c.key);
    const dse::DirectorySearchEarlyExit exit(control);
    const std::vector<std::uint8_t> codes = testkit::TarnwickCodes(c.name);
    DirectorySearchMatchState state{};
    state.entryLength = static_cast<std::int32_t>(codes.size());
    state.text = codes.data();
    // 777 stands for no hint, as in the comparators; a row that expects 777 holds whether Check
    // leaves the value or sets it.
    std::int32_t hint = 777;
    EXPECT_EQ(exit.Check(state, hint, 0), c.worth) << c.key << " / " << c.name;
    EXPECT_EQ(hint, c.hint) << c.key << " / " << c.name;
  }
}

// The scores are bytes, so a negative transposition count has to be given in its byte form, -1 as
// 0xFF.
DirectorySearchCandidate Candidate(std::uint8_t score, std::uint8_t ideal, std::uint8_t edits, std::uint8_t penalty,
                                   std::uint8_t transpositions) {
  DirectorySearchCandidate c;
  c.scores[kScoreByte] = score;
  c.scores[kIdealScoreByte] = ideal;
  c.scores[kEditsByte] = edits;
  c.scores[kPenaltyByte] = penalty;
  c.scores[kTranspositionsByte] = transpositions;
  return c;
}

TEST(DirectorySearchKeyTest, AssignDerivesTheFlagsFromTheScoreBytes) {
  struct Case {
    DirectorySearchCandidate candidate;
    // A full score is not enough for a whole match: 30 of 30 with a transposition has no flag at
    // all. A penalty sets the edited flag even with no edits counted.
    std::int32_t flags;
  } cases[] = {
      {Candidate(30, 30, 0, 0, 0), kMatchWhole},
      {Candidate(30, 30, 0, 1, 0), kMatchWhole | kMatchKeyLeft | kMatchEdited},
      {Candidate(27, 30, 1, 0, 0), kMatchEdited},
      {Candidate(30, 30, 0, 0, 1), 0},
  };
  for (const auto& c : cases) {
    DirectoryMatch match;
    match.Assign(c.candidate);
    EXPECT_EQ(match.flags, c.flags);
  }
}

TEST(DirectorySearchKeyTest, AssignCopiesTheCandidateAndResetKeepsTheNameLocation) {
  DirectorySearchCandidate c = Candidate(41, 42, 0, 0, 0xFF);
  c.groupNumber = 7;
  c.nameNumber = 2;
  c.nameOffset = 90;
  c.nameCount = 3;
  c.scores[kKeyIndexByte] = 7;
  c.scores[kKeySpaceByte] = 1;
  c.scores[kDigitSubstitutionsByte] = 2;
  c.scores[kSpaceShiftedByte] = 1;
  const std::uint8_t names[4] = {};
  c.namePointer = names + 1;
  c.entryPointer = names;
  DirectoryMatch match;
  // Differs from the 2 that Reset sets, so the checks show that Assign leaves status alone.
  match.status = 0;
  match.Assign(c);
  EXPECT_EQ(match.status, 0);
  EXPECT_EQ(match.groupNumber, 7);
  EXPECT_EQ(match.score, 41);
  EXPECT_EQ(match.idealScore, 42);
  EXPECT_EQ(match.keyIndex, 7);
  EXPECT_EQ(match.nameOffset, 90);
  EXPECT_EQ(match.nameNumber, 2);
  EXPECT_EQ(match.nameCount, 3);
  EXPECT_EQ(match.transpositions, -1);
  EXPECT_EQ(match.digitSubstitutions, 2);
  EXPECT_EQ(match.spaceShifted, 1);
  EXPECT_EQ(match.keySpaceFlag, 1);
  match.Reset();
  EXPECT_EQ(match.status, 2);
  EXPECT_EQ(match.score, 0);
  EXPECT_EQ(match.transpositions, 0);
  EXPECT_EQ(match.namePointer, names + 1);
  EXPECT_EQ(match.entryPointer, names);
}

TEST(DirectorySearchKeyTest, InitBuildsAMatchWithoutASearch) {
  DirectoryMatch match;
  // Not 0, so that the last check shows that Init overwrites it.
  match.nameNumber = 5;
  match.Init(4, 24, 24, 9, kMatchWhole, 3, 15201, 17, 0, 0);
  EXPECT_EQ(match.status, 2);
  EXPECT_EQ(match.keyIndex, 4);
  EXPECT_EQ(match.score, 24);
  EXPECT_EQ(match.callerValue, 9);
  EXPECT_EQ(match.flags, kMatchWhole);
  EXPECT_EQ(match.groupNumber, 3);
  EXPECT_EQ(match.directoryNumber, 15201);
  EXPECT_EQ(match.nameOffset, 17);
  EXPECT_EQ(match.nameNumber, 0);
}

TEST(DirectorySearchKeyTest, AResultListHasItsSlotsFromTheStart) {
  // The slots exist while count is still 0, so the size of candidates does not follow count.
  const DirectorySearchResultList list(4);
  EXPECT_EQ(list.count, 0);
  ASSERT_EQ(list.candidates.size(), 4u);
  EXPECT_EQ(list.candidates[3].scores[kScoreByte], 0);
}

}  // namespace
