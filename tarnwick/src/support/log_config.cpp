/*
 * Turns the text of the logging configuration into entries and their values into numbers.
 * ConfigPieces settles the line ends and cuts the text, and ParseConfigLine makes each piece a
 * keyword with an optional value; PriorityMaskFor and LeadingNumber then interpret such values.
 * Nothing here keeps state or reports bad input: an unknown word becomes a source name, an unknown
 * level counts as ERROR and a text without digits gives 0.
 */
#include "support/log_config.h"

#include <boost/tokenizer.hpp>
#include <climits>

namespace dxl {

namespace {

struct KeywordRow {
  std::string_view word;
  ConfigKeyword keyword;
};

constexpr KeywordRow kKeywords[] = {
    {"DISABLE_LOGGING", ConfigKeyword::kDisableLogging},
    {"ENABLE_LOGGING", ConfigKeyword::kEnableLogging},
    {"DISABLE_ACE_LOGGING", ConfigKeyword::kDisableAceLogging},
    {"PRIORITY", ConfigKeyword::kPriority},
    {"DISABLE_IMPLICIT", ConfigKeyword::kDisableImplicit},
    {"ENABLE_IMPLICIT", ConfigKeyword::kEnableImplicit},
    {"ERASE_LOG_VALUE", ConfigKeyword::kEraseLogValue},
    {"OPEN", ConfigKeyword::kOpen},
    {"OPEN_NEW", ConfigKeyword::kOpenNew},
    {"CLOSE", ConfigKeyword::kClose},
    {"LOGGING_LIMIT", ConfigKeyword::kLoggingLimit},
};

struct PriorityRow {
  std::string_view level;
  std::uint32_t bits;
};

constexpr std::uint32_t kAcePrioritiesKept = 0x3FF;
constexpr std::uint32_t kErrorBits = 0x800;
// Each level carries its own bit and those of the levels before it: 0x3800 is 0x800, 0x1000 and
// 0x2000 together.
constexpr PriorityRow kPriorities[] = {
    {"ERROR", kErrorBits}, {"WARNING", 0x1800}, {"INFO", 0x3800}, {"DEBUG", 0x7800}, {"VERBOSE", 0xF800},
};

ConfigKeyword KeywordOf(const std::string& word) {
  for (const auto& row : kKeywords) {
    if (row.word == word) return row.keyword;
  }
  // The match is exact, so "open" in lower case also ends here and becomes a source entry.
  return ConfigKeyword::kSource;
}

// The text as a text-mode read hands it over: CR LF becomes LF.
std::string TextModeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> ConfigPieces(std::string_view text) {
  const std::string readable = TextModeText(text);
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (at < readable.size()) {
    std::size_t length = 0;
    // The line feed counts towards the limit. A line of exactly 199 characters fills one piece,
    // and its line feed becomes a second piece of length 1, which is dropped below.
    while (length < kConfigPieceLength && at + length < readable.size()) {
      if (readable[at + length++] == '\n') break;
    }
    std::string piece = readable.substr(at, length);
    at += length;
    // A piece is taken as a C text: it ends at its first NUL.
    piece.resize(piece.find('\0') == std::string::npos ? piece.size() : piece.find('\0'));
    if (piece.size() > 1) pieces.push_back(std::move(piece));
  }
  return pieces;
}

std::optional<ConfigLine> ParseConfigLine(std::string_view piece) {
  const std::string text(piece);
  const boost::char_separator<char> separators("= \t\n");
  const boost::tokenizer<boost::char_separator<char>> tokens(text, separators);
  auto token = tokens.begin();
  // The separator drops empty tokens, so a token that exists has a first character to test.
  if (token == tokens.end() || (*token)[0] == '#') return std::nullopt;
  ConfigLine line;
  line.word = *token;
  line.keyword = KeywordOf(line.word);
  if (++token != tokens.end() && (*token)[0] != '#') line.value = *token;
  return line;
}

std::uint32_t PriorityMaskFor(std::uint32_t mask, const std::optional<std::string>& level) {
  std::uint32_t bits = kErrorBits;
  for (const auto& row : kPriorities) {
    if (level && row.level == *level) bits = row.bits;
  }
  return (mask & kAcePrioritiesKept) | bits;
}

int LeadingNumber(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Holding the value one above INT_MAX keeps long digit runs from overflowing and still lets a
    // negative number reach INT_MIN: "-9999999999" stops at 2147483648 and is then negated.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace dxl
