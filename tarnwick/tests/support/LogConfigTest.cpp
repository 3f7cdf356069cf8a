// Reading dnx_log.ini: pieces of lines, tokens, keywords and values.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "support/log_config.h"

namespace {

using dxl::ConfigKeyword;

// The 450 characters split as 199, 199 and 52, and the line feed stays with the last piece, making
// it 53 long.
TEST(LogConfigTest, LinesAreReadInPiecesOfAtMost199Characters) {
  const std::string line450(450, 'x');
  const auto pieces = dxl::ConfigPieces(line450 + "\nA\n\nAB\n");
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].size(), 199u);
  EXPECT_EQ(pieces[1].size(), 199u);
  EXPECT_EQ(pieces[2], std::string(52, 'x') + "\n");
  // "A\n" counts two characters; an empty line and a last one-character
  // piece are skipped.
  EXPECT_EQ(pieces[3], "A\n");
  EXPECT_EQ(pieces[4], "AB\n");
  EXPECT_EQ(dxl::ConfigPieces("A\nB").size(), 1u);
}

// Only the carriage return directly before the line feed is dropped, so the first of the two after
// OPEN stays in its piece.
TEST(LogConfigTest, CarriageReturnLineFeedIsALineEnd) {
  const auto pieces = dxl::ConfigPieces("ENABLE_LOGGING\r\nOPEN\r\r\n");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0], "ENABLE_LOGGING\n");
  EXPECT_EQ(pieces[1], "OPEN\r\n");
}

TEST(LogConfigTest, APieceEndsAtItsFirstNul) {
  // The explicit length is needed because a plain literal would end at its first NUL. "Z", NUL and
  // line feed are three characters, but the cut leaves only "Z", which is then too short to be
  // kept.
  const auto pieces = dxl::ConfigPieces(std::string("OPEN x\0y\nZ\0\n", 13));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], "OPEN x");
}

// A run of separators counts as one, and text after the second token is ignored. A "#" in the
// value's place means no value. Keywords must match in case; another word becomes a source name
// with its colons kept.
TEST(LogConfigTest, TokensSplitAtEqualsBlanksAndTabs) {
  const struct {
    const char* piece;
    ConfigKeyword keyword;
    const char* word;
    std::optional<std::string> value;
  } cases[] = {
      {"PRIORITY DEBUG\n", ConfigKeyword::kPriority, "PRIORITY", "DEBUG"},
      {"PRIORITY=DEBUG\n", ConfigKeyword::kPriority, "PRIORITY", "DEBUG"},
      {"PRIORITY = DEBUG\n", ConfigKeyword::kPriority, "PRIORITY", "DEBUG"},
      {"\t OPEN_NEW\t= a.log extra\n", ConfigKeyword::kOpenNew, "OPEN_NEW", "a.log"},
      {"ENABLE_LOGGING # on\n", ConfigKeyword::kEnableLogging, "ENABLE_LOGGING", std::nullopt},
      {"enable_logging\n", ConfigKeyword::kSource, "enable_logging", std::nullopt},
      {"w32::RegistryKey:: ENABLE\n", ConfigKeyword::kSource, "w32::RegistryKey::", "ENABLE"},
      {"CLOSE", ConfigKeyword::kClose, "CLOSE", std::nullopt},
      {"LOGGING_LIMIT=2", ConfigKeyword::kLoggingLimit, "LOGGING_LIMIT", "2"},
  };
  for (const auto& c : cases) {
    const auto line = dxl::ParseConfigLine(c.piece);
    // An assertion rather than an expectation, since the lines below dereference the result.
    ASSERT_TRUE(line.has_value()) << c.piece;
    EXPECT_EQ(line->keyword, c.keyword) << c.piece;
    EXPECT_EQ(line->word, c.word);
    EXPECT_EQ(line->value, c.value) << c.piece;
  }
}

// A piece gives no entry when its first token starts with "#" or when it holds nothing but
// separators.
TEST(LogConfigTest, CommentsAndEmptyPiecesAreNoEntries) {
  for (const char* piece : {"# ENABLE_LOGGING\n", "#\n", "  \t\n", "==\n", ""}) {
    EXPECT_FALSE(dxl::ParseConfigLine(piece).has_value()) << piece;
  }
}

// A lower-case, unknown or missing level falls back to the mask of ERROR. From ERROR to VERBOSE
// each level adds one higher bit to those before it.
TEST(LogConfigTest, PriorityLevelsKeepAcesLowerPriorities) {
  const struct {
    std::optional<std::string> level;
    std::uint32_t mask;
  } cases[] = {{"ERROR", 0x800},        {"WARNING", 0x1800}, {"INFO", 0x3800}, {"DEBUG", 0x7800},
               {"VERBOSE", 0xF800},     {"debug", 0x800},    {std::nullopt, 0x800}};
  for (const auto& c : cases) {
    // Bits up to 0x3FF survive and those above are replaced: 0xFFFF with ERROR becomes 0xBFF. The
    // next line shows that 0x400 is dropped, not kept.
    EXPECT_EQ(dxl::PriorityMaskFor(0xFFFF, c.level), 0x3FFu | c.mask) << c.level.value_or("none");
    EXPECT_EQ(dxl::PriorityMaskFor(0x0400, c.level), c.mask) << c.level.value_or("none");
  }
}

// Reading takes an optional sign and stops at the first character that is not a digit. Without a
// leading number the result is 0, and a number too large for an int is held at INT_MAX or INT_MIN.
TEST(LogConfigTest, LimitsAreTheLeadingNumber) {
  const struct {
    const char* text;
    int number;
  } cases[] = {{"2", 2}, {"15x", 15}, {"x15", 0}, {"", 0}, {"-3", -3}, {"+4", 4}, {"99999999999", INT_MAX},
               {"-99999999999", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(dxl::LeadingNumber(c.text), c.number) << c.text;
}

}  // namespace
