#pragma once
// The logging configuration "dnx_log.ini": plain text without sections, one
// entry a line. A line is read in pieces of at most 199 characters (a longer
// line arrives as several pieces, each an entry of its own), as a text file
// is read (CR LF is a line end); pieces of at most one character are
// skipped. A piece splits into tokens at every run of '=', blank, tab and line
// feed: the first is the word (a keyword, or else the name of a source), the
// second its value; a first token beginning with '#' makes a comment, and a
// second one beginning with '#' counts as no value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dxl {

enum class ConfigKeyword {
  kSource,  // not a keyword: the word names a source
  kDisableLogging,
  kEnableLogging,
  kDisableAceLogging,
  kPriority,
  kDisableImplicit,
  kEnableImplicit,
  kEraseLogValue,
  kOpen,
  kOpenNew,
  kClose,
  kLoggingLimit,
};

struct ConfigLine {
  ConfigKeyword keyword = ConfigKeyword::kSource;
  std::string word;
  std::optional<std::string> value;
};

// The longest piece of a line that one read takes.
constexpr std::size_t kConfigPieceLength = 199;

// The pieces of the file's text that are read as entries, each with its line
// feed when it has one.
std::vector<std::string> ConfigPieces(std::string_view text);
// A piece as an entry; nothing for a piece without tokens or a comment.
std::optional<ConfigLine> ParseConfigLine(std::string_view piece);

// ACE's process priority mask after a PRIORITY entry: ACE's priorities 1 to
// 512 kept, then the library's from the level on ("ERROR", "WARNING", "INFO",
// "DEBUG", "VERBOSE"; anything else, or none, counts as "ERROR").
std::uint32_t PriorityMaskFor(std::uint32_t mask, const std::optional<std::string>& level);
// The leading decimal number of a text (with its sign), 0 when it has none;
// numbers beyond the range of int stop at its ends.
int LeadingNumber(std::string_view text);

}  // namespace dxl
