// The word-span table: pieces cut from scanned lines, hits merged per
// record without overlaps, and the scores of the merged entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "input_fixtures.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"
#include "street/search/word_span_match_table.h"

namespace {

using tarnwicktest::ScannedInput;

// Option 29 on for the scope.
struct OptionTwentyNine {
  explicit OptionTwentyNine(bool on) : saved(lookupOptions.Get(Option::kWordSpanPenalties)) { lookupOptions.Set(Option::kWordSpanPenalties, on ? 1 : 0); }
  // Restores the earlier value on leaving the scope, also when a failed ASSERT returns from the
  // test early.
  ~OptionTwentyNine() { lookupOptions.Set(Option::kWordSpanPenalties, saved); }
  std::uint8_t saved;
};

// Gives word w of line 0 entries of class 8 with the values.
void GiveSkipValues(InputTextTable& table, LexiconEntryList& lexicon, int w, const std::vector<int>& values) {
  WordAlternative& word = table.groups[0].words[static_cast<std::size_t>(w)];
  // The index of the next free entry, read before the appends, so the word's run begins at its own
  // first value.
  word.lexiconFirst = lexicon.count;
  word.lexiconCount = static_cast<int>(values.size());
  for (const int v : values) lexicon.Append(LexiconEntry{}, LexiconCode{8, 'N', static_cast<std::uint8_t>(v)});
}

std::vector<int> PieceStarts(const WordSpanMatchTable& table) {
  std::vector<int> starts;
  for (int k = 0; k < table.pieceCount; ++k) starts.push_back(table.pieces[static_cast<std::size_t>(k)].start);
  return starts;
}

TEST(WordSpanMatchTableTest, InitTakesTheGroupOfTheStartPosition) {
  ScannedInput input({"12 OAK HILL RD"});
  auto table = std::make_unique<WordSpanMatchTable>();
  const InputTextTable& t = *input.table;
  EXPECT_FALSE(table->Init(t, -1));
  // Start positions outside the table, on either side, are refused.
  EXPECT_FALSE(table->Init(t, t.positionCount + 1));
  // "HILL" is word 1: three words from it on (HILL, OAK, 12).
  ASSERT_TRUE(table->Init(t, t.groups[0].words[1].first));
  EXPECT_EQ(table->wordGroup, 0);
  EXPECT_EQ(table->startAlternative, 1);
  // Words are numbered from the end of the line: RD is 0, HILL 1, OAK 2 and 12 is 3. From HILL on
  // that leaves 4 - 1 = 3 words, the last of them number 3.
  EXPECT_EQ(table->alternativesLeft, 3);
  EXPECT_EQ(table->lastAlternative, 3);
  EXPECT_EQ(table->groupLength, t.groups[0].charCount);
  EXPECT_EQ(table->lastPosition, t.groups[0].charCount - 1);
}

TEST(WordSpanMatchTableTest, PiecesStartAtWordsAndAfterSlashesAndStopAtSix) {
  const struct {
    const char* name;
    std::string line;
    int startWord;
    // Value 50 leaves the word alone, 51 skips it and counts it, and 91 skips it without counting.
    std::vector<int> skip;  // class-8 values of the start word
    std::vector<int> expectedWords;  // words that start pieces (-1: after the slash of the next word)
    int skipped;
  } cases[] = {
      {"one piece a word", "OAK HILL RD", 0, {}, {0, 1, 2}, 0},
      {"a skipped leading word", "OAK HILL RD", 0, {51}, {1, 2}, 1},
      {"an unskipping value", "OAK HILL RD", 0, {50}, {0, 1, 2}, 0},
      {"value 91 is passed over uncounted", "OAK HILL RD", 0, {91}, {1, 2}, 0},
      {"a punctuation word adds none", "OAK # 5 RD", 0, {}, {0, 1, 3}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScannedInput input({c.line});
    LexiconEntryList lexicon;
    if (!c.skip.empty()) GiveSkipValues(*input.table, lexicon, c.startWord, c.skip);
    auto table = std::make_unique<WordSpanMatchTable>();
    const auto& words = input.table->groups[0].words;
    // Sets the group and the start word that BuildPieces then works from.
    ASSERT_TRUE(table->Init(*input.table, words[static_cast<std::size_t>(c.startWord)].first));
    std::vector<int> expected;
    for (const int w : c.expectedWords) expected.push_back(words[static_cast<std::size_t>(w)].first);
    EXPECT_EQ(table->BuildPieces(*input.table, lexicon), static_cast<int>(expected.size()));
    EXPECT_EQ(PieceStarts(*table), expected);
    EXPECT_EQ(table->skippedCount, c.skipped);
    // In these rows a counted skip concerns word 0, here RD, so the skipped length is that word's
    // 2 characters.
    EXPECT_EQ(table->skippedLength, c.skipped == 0 ? 0 : words[0].length);
  }
}

TEST(WordSpanMatchTableTest, ASlashInsideAWordStartsAPieceAfterIt) {
  ScannedInput input({"AB/CD/EF GH/IJ/KL MN"});
  LexiconEntryList lexicon;
  auto table = std::make_unique<WordSpanMatchTable>();
  const InputTextTable& t = *input.table;
  ASSERT_TRUE(table->Init(t, t.groups[0].words[0].first));
  // MN; then GH/IJ/KL and its two slashes; then AB/CD/EF, whose first piece
  // is the sixth and last.
  EXPECT_EQ(table->BuildPieces(t, lexicon), 6);
  // Two letters and a slash put the next piece 3 positions on, so GH/IJ/KL gives offsets 0, 3 and
  // 6. MN and these make four pieces, AB and CD fill the six, and EF gets none.
  const int second = t.groups[0].words[1].first;
  const int third = t.groups[0].words[2].first;
  EXPECT_EQ(PieceStarts(*table), (std::vector<int>{t.groups[0].words[0].first, second, second + 3, second + 6, third, third + 3}));
}

WordSpanHit Hit(int record, int length, std::int64_t value = 7, int extra = 1) { return {length, record, value, extra}; }

void SetPiece(WordSpanMatchTable& table, int k, int start, std::vector<WordSpanHit> hits, int total = -1) {
  WordSpanPiece& piece = table.pieces[static_cast<std::size_t>(k)];
  piece.start = start;
  piece.hitCount = static_cast<int>(hits.size());
  // The total is set apart from the stored hits, so a piece can report more hits than it holds.
  piece.totalHits = total < 0 ? piece.hitCount : total;
  for (std::size_t h = 0; h < hits.size(); ++h) piece.hits[h] = hits[h];
  // The count only grows here; a test that wants fewer pieces than before must reset it first.
  table.pieceCount = std::max(table.pieceCount, k + 1);
}

TEST(WordSpanMatchTableTest, HitsOfOneRecordMergeUnlessTheirSpansOverlap) {
  auto table = std::make_unique<WordSpanMatchTable>();
  // Piece 0 at 0 covers 0-3; piece 1 at 4 touches it; piece 2 at 2 overlaps.
  SetPiece(*table, 0, 0, {Hit(10, 4, 0x100000002LL), Hit(11, 4)});
  SetPiece(*table, 1, 4, {Hit(10, 3), Hit(12, 3)});
  SetPiece(*table, 2, 2, {Hit(10, 3)});
  // Five hits give four entries, because the hit of piece 1 for record 10 joins the one of piece
  // 0. Piece 2 covers 2 to 4 and overlaps both.
  EXPECT_EQ(table->MergeHits(), 4);
  const WordSpanMatch& joined = table->matches[0];
  EXPECT_EQ(joined.recordKey, 10);
  EXPECT_EQ(joined.pieceMatches, 2);
  // The sum of the two joined hits, 4 + 3.
  EXPECT_EQ(joined.coveredLength, 7);
  EXPECT_EQ(joined.pieceEntries, 2);
  // The 64-bit value is split into halves: 0x100000002 has 2 in the low 32 bits and 1 in the high
  // ones.
  EXPECT_EQ(joined.pieces[0].valueLow, 2);
  EXPECT_EQ(joined.pieces[0].valueHigh, 1);
  EXPECT_EQ(joined.pieces[1].start, 4);
  EXPECT_EQ(table->matches[1].recordKey, 11);
  EXPECT_EQ(table->matches[2].recordKey, 12);
  // The overlapping hit starts an entry of its own for the same record.
  EXPECT_EQ(table->matches[3].recordKey, 10);
  EXPECT_EQ(table->matches[3].pieceMatches, 1);
  // A hit that has joined an earlier entry is marked as used, so it can't start a second entry of
  // its own when its piece is reached.
  EXPECT_EQ(table->pieces[1].hits[0].recordKey, -1);
  EXPECT_EQ(table->pieces[1].hits[0].extra, 0);
  // The entry after the last one has the key -1.
  EXPECT_EQ(table->matches[4].recordKey, -1);
}

// A second merge over fewer hits: every entry an earlier merge wrote is
// as a fresh table holds it, in the entry it reuses (its second piece) and
// past its own.
TEST(WordSpanMatchTableTest, AMergeLeavesNothingOfAnEarlierMergeBehind) {
  auto table = std::make_unique<WordSpanMatchTable>();
  SetPiece(*table, 0, 0, {Hit(10, 4), Hit(11, 4), Hit(12, 4)});
  SetPiece(*table, 1, 4, {Hit(10, 3), Hit(11, 3)});
  ASSERT_EQ(table->MergeHits(), 3);
  ASSERT_EQ(table->matches[1].pieceEntries, 2);
  // Puts piece 1 out of use, though its old hits are still stored, since SetPiece never lowers the
  // count.
  table->pieceCount = 0;
  SetPiece(*table, 0, 0, {Hit(20, 2)});
  EXPECT_EQ(table->MergeHits(), 1);
  EXPECT_EQ(table->matches[0].recordKey, 20);
  EXPECT_EQ(table->matches[0].pieceEntries, 1);
  // The reused entry had a second piece at 4 with length 3 in the first merge; both values must be
  // gone.
  EXPECT_EQ(table->matches[0].pieces[1].start, 0);
  EXPECT_EQ(table->matches[0].pieces[1].matchedLength, 0);
  for (const std::size_t e : {std::size_t{1}, std::size_t{2}}) {
    EXPECT_EQ(table->matches[e].recordKey, -1);
    EXPECT_EQ(table->matches[e].pieceMatches, 0);
    EXPECT_EQ(table->matches[e].coveredLength, 0);
    EXPECT_EQ(table->matches[e].pieces[0].matchedLength, 0);
  }
}

TEST(WordSpanMatchTableTest, APieceWithTooManyHitsCountsForEveryEntry) {
  auto table = std::make_unique<WordSpanMatchTable>();
  SetPiece(*table, 0, 0, {Hit(10, 4), Hit(11, 4)});
  // 1024 hits count as too many and 1023 do not. Each record thus has its own piece plus piece 1,
  // which makes 2, and piece 2 adds nothing.
  SetPiece(*table, 1, 4, {}, 1024);
  SetPiece(*table, 2, 8, {}, 1023);
  EXPECT_EQ(table->MergeHits(), 2);
  EXPECT_EQ(table->matches[0].pieceMatches, 2);
  EXPECT_EQ(table->matches[1].pieceMatches, 2);
}

TEST(WordSpanMatchTableTest, ScoresRewardCoverageAndOptionTwentyNinePenalises) {
  ScannedInput input({"OAK HILL RD"});  // a one-line table for the group lookups
  const struct {
    const char* name;
    int groupLength, left, skippedCount, skippedLength, pieces;
    int covered, matches, pieceStart;
    bool option;
    // The sum is the covered length, plus two for each matched piece, minus 5, plus the skipped
    // count, minus the alternatives left, plus a bonus for coverage. Coverage is measured against
    // the group length less the alternatives left and the skipped length: 16 - 2 - 2 = 12 in the
    // row with skips. The first row gives 12 + 4 - 5 - 2 + 32 = 41. Where the rule of option 29
    // applies, the score is a flat -5.
    int expected;
  } cases[] = {
      // usable 12: 12 of 12 is 100 %.
      {"whole coverage", 14, 2, 0, 0, 2, 12, 2, 5, false, 12 + 4 - 5 - 2 + 32},
      {"above 70 %", 14, 2, 0, 0, 2, 9, 2, 5, false, 9 + 4 - 5 - 2 + 12},
      {"exactly 70 % has no bonus", 12, 2, 0, 0, 2, 7, 2, 5, false, 7 + 4 - 5 - 2},
      {"skips raise the score", 16, 2, 1, 2, 2, 12, 2, 5, false, 12 + 4 - 5 + 1 - 2 + 32},
      {"option 29, piece at 0, little coverage", 14, 2, 0, 0, 1, 6, 1, 0, true, -5},
      {"option 29, piece elsewhere", 14, 2, 0, 0, 1, 6, 1, 5, true, 6 + 2 - 5 - 2},
      {"option 29 off", 14, 2, 0, 0, 1, 6, 1, 0, false, 6 + 2 - 5 - 2},
      // Seven alternatives: the rule's piece entry (4) is within the six.
      {"option 29, seven alternatives", 30, 7, 0, 0, 6, 3, 1, 0, true, -5},
      // Nine: entry 6 lies past the six; the rule does not apply.
      {"option 29, nine alternatives", 30, 9, 0, 0, 6, 3, 1, 0, true, 3 + 2 - 5 - 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OptionTwentyNine option(c.option);
    auto table = std::make_unique<WordSpanMatchTable>();
    table->groupLength = c.groupLength;
    table->alternativesLeft = c.left;
    table->skippedCount = c.skippedCount;
    table->skippedLength = c.skippedLength;
    table->pieceCount = c.pieces;
    table->matchCount = 1;
    WordSpanMatch& entry = table->matches[0];
    entry.coveredLength = c.covered;
    entry.pieceMatches = c.matches;
    // Every piece entry gets the same start, so the rule sees it whichever entry it reads.
    for (auto& piece : entry.pieces) piece.start = c.pieceStart;
    // The returned best never goes below 0, while the entry itself keeps a negative score such as
    // -5.
    EXPECT_EQ(table->ScoreEntries(*input.table), std::max(c.expected, 0));
    EXPECT_EQ(entry.score, c.expected);
  }
}

TEST(WordSpanMatchTableTest, NoUsableLengthScoresNothing) {
  ScannedInput input({"OAK HILL RD"});
  auto table = std::make_unique<WordSpanMatchTable>();
  table->groupLength = 4;
  table->alternativesLeft = 2;
  // 4 - 2 - 2 = 0 usable positions, which would be a division by zero in the coverage. The scoring
  // stops before that, and the 77 shows that the entry isn't touched.
  table->skippedLength = 2;
  table->matchCount = 1;
  table->matches[0].coveredLength = 4;
  table->matches[0].score = 77;
  EXPECT_EQ(table->ScoreEntries(*input.table), 0);
  EXPECT_EQ(table->matches[0].score, 77);
}

TEST(WordSpanMatchTableTest, ResetClearsTheHeaderAndMatchCount) {
  ScannedInput input({"OAK HILL RD"});
  auto table = std::make_unique<WordSpanMatchTable>();
  // Leaves one alternative, the word OAK, so the zero checked at the end really comes from Reset.
  ASSERT_TRUE(table->Init(*input.table, 0));
  table->active = 1;
  table->matchCount = 9;
  table->pieceCount = 3;
  EXPECT_EQ(table->Reset(), 1024);
  EXPECT_EQ(table->active, 0);
  EXPECT_EQ(table->matchCount, 0);
  EXPECT_EQ(table->pieceCount, 0);
  EXPECT_EQ(table->alternativesLeft, 0);
}

}  // namespace
