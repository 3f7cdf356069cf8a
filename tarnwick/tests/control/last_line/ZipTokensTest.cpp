// The number tokens of the last line over scanned address blocks: which
// ZIP Code spans are kept, joined, trimmed and in which order they are
// tried.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "last_line_fixture.h"
#include "support/mail_processing_timeout.h"

namespace {

// Scanned text gives the stage a table of ZIP Code spans, and FindZipTokens turns that table into
// the ordered token list in AFBUF. Some tests take the spans as the scanner left them; others
// overwrite the table before the call to reach shapes or orders that the text does not give.
// Positions count from the end of the input, so a ZIP Code that closes the bottom line lies at
// 0..4. The first string handed to the engine is that bottom line.
struct TokenText {
  int lowest, highest, digits;
  bool operator==(const TokenText&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TokenText& t) {
  return out << t.lowest << ".." << t.highest << '/' << t.digits;
}

// Only the first zipTokenCount entries are read; whatever lies behind them in the array is not
// part of the answer.
std::vector<TokenText> Tokens(const AFBUF& a) {
  std::vector<TokenText> out;
  for (int i = 0; i < a.zipTokenCount; ++i) {
    const ZipToken& t = a.zipTokens[static_cast<std::size_t>(i)];
    out.push_back({t.lowest, t.highest, t.digitCount});
  }
  return out;
}

// A nonzero answer from the timeout callback means that time has run out.
std::int32_t TimeIsUp() { return 1; }

// Spans include the blanks between words, so 15201 1234 covers ten positions, 0 to 9, for nine
// digits. In the two-line case the bottom line takes 13 positions and the line break one, which
// puts 15202 at 14 to 18.
TEST(ZipTokensTest, TokensAreKeptJoinedAndOrderedFromScannedLines) {
  const struct {
    std::vector<std::string> lines;
    std::vector<TokenText> tokens;
  } cases[] = {
      {{"PITTSBURGH PA 15201"}, {{0, 4, 5}}},
      // Two spans over the same ZIP+4: the later is dropped.
      {{"PITTSBURGH PA 15201 1234"}, {{0, 9, 9}}},
      // A five-digit token two words from the end joins the four digits
      // after it; the span over "1234 X" begins with a word of letters and
      // is not kept.
      {{"PITTSBURGH PA 15201 1234 X"}, {{2, 11, 9}}},
      {{"PITTSBURGH PA 15201 1234 12 AB"}, {{6, 15, 9}}},
      // Equal order keys keep the table's order.
      {{"PITTSBURGH PA 15201 A1234"}, {{0, 4, 5}, {6, 10, 5}}},
      {{"MAIN ST 15201", "PITTSBURGH PA 15202"}, {{0, 4, 5}, {14, 18, 5}}},
      {{"PITTSBURGH PA"}, {}},
  };
  for (const auto& c : cases) {
    tarnwicktest::LastLineEngine engine(c.lines);
    ASSERT_TRUE(engine.scanned) << c.lines.back();
    // Seeded with 7, a value the stage does not give, so that both the 0 and the 1 expected below
    // must have been written by the call.
    engine.Afbuf().zip_present = 7;
    int count = -1;
    EXPECT_EQ(engine.LastLine().FindZipTokens(count), 0);
    EXPECT_EQ(Tokens(engine.Afbuf()), c.tokens) << c.lines.back();
    EXPECT_EQ(count, static_cast<int>(c.tokens.size())) << c.lines.back();
    EXPECT_EQ(engine.Afbuf().zip_present, c.tokens.empty() ? 0 : 1) << c.lines.back();
  }
}

TEST(ZipTokensTest, TheSmallerOfTwoTokensEndingTogetherIsDropped) {
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201 1234"});
  CodeSpanList& spans = engine.TextTable().zipSpans;
  // The two assignments below replace entries without touching the count, so the scan must have
  // left exactly two.
  ASSERT_EQ(spans.count, 2);
  // Both spans reach position 9, and the five-digit one lies wholly inside the nine-digit one.
  spans.spans[0] = {5, 9, 0, 5};
  spans.spans[1] = {0, 9, 0, 9};
  int count = 0;
  engine.LastLine().FindZipTokens(count);
  EXPECT_EQ(Tokens(engine.Afbuf()), (std::vector<TokenText>{{0, 9, 9}}));
  EXPECT_EQ(spans.spans[0].form, 0) << "the change is written back into the table";
}

TEST(ZipTokensTest, TokensNearerTheEndOfTheInputAreTriedFirst) {
  tarnwicktest::LastLineEngine engine({"MAIN ST 15201", "PITTSBURGH PA 15202"});
  CodeSpanList& spans = engine.TextTable().zipSpans;
  ASSERT_EQ(spans.count, 2);
  // After the swap the table lists 14..18 first. The expected order is still 0..4 first, so it
  // comes from the positions and not from the table.
  std::swap(spans.spans[0], spans.spans[1]);
  int count = 0;
  engine.LastLine().FindZipTokens(count);
  EXPECT_EQ(Tokens(engine.Afbuf()), (std::vector<TokenText>{{0, 4, 5}, {14, 18, 5}}));
}

TEST(ZipTokensTest, ATwelveDigitTokenEndingInTwoLettersIsTrimmed) {
  // "CITY PA 1234 567": 567 at 0-2, 1234 at 4-7, PA at 9-10.
  tarnwicktest::LastLineEngine engine({"CITY PA 1234 567"});
  CodeSpanList& spans = engine.TextTable().zipSpans;
  spans.count = 1;
  // The span covers PA as well, positions 0 to 10. Cutting off the two letters and the blank
  // beside them leaves 0 to 7, and the digit count falls from 12 to the 4 + 3 really there.
  spans.spans[0] = {0, 10, 0, 12};
  int count = 0;
  engine.LastLine().FindZipTokens(count);
  EXPECT_EQ(Tokens(engine.Afbuf()), (std::vector<TokenText>{{0, 7, 7}}));
}

TEST(ZipTokensTest, NoMoreThanFiveTokensAreStoredWhateverTheListSays) {
  tarnwicktest::LastLineEngine engine({"11111 22222 33333 44444 55555 66666"});
  CodeSpanList& spans = engine.TextTable().zipSpans;
  // Each step covers one number and skips its blank: 0..4, 6..10, and 30..34 for the sixth number,
  // which ends the 35-character text.
  for (int i = 0; i < CodeSpanList::kCapacity; ++i) spans.spans[static_cast<std::size_t>(i)] = {6 * i, 6 * i + 4, 0, 5};
  spans.count = 10;
  int count = 0;
  engine.LastLine().FindZipTokens(count);
  EXPECT_EQ(count, AFBUF::kZipTokens);
  EXPECT_EQ(engine.Afbuf().zipTokenCount, AFBUF::kZipTokens);
}

// A caller that catches the exception still finds a complete token list and zip_present set, so
// the time check has to stay behind the storing.
TEST(ZipTokensTest, TheTimeOutThrowsAfterTheListIsStored) {
  tarnwicktest::LastLineEngine engine({"PITTSBURGH PA 15201"});
  engine.lookupContext.timeoutCheck = TimeIsUp;
  int count = -1;
  EXPECT_THROW(engine.LastLine().FindZipTokens(count), MailProcessingTimeoutException);
  EXPECT_EQ(Tokens(engine.Afbuf()), (std::vector<TokenText>{{0, 4, 5}}));
  EXPECT_EQ(engine.Afbuf().zip_present, 1);
}

}  // namespace
