/*
 * Loads text rewrite rules from fixed-column lines and applies them to a text until none fits any
 * more. Find drops hyphens and blanks first, then goes through the rules in file order and starts
 * again at the first one after each rewrite. Rule order in the file therefore sets priority, and a
 * rule can act on what another one produced. Loading stops with an error at the first invalid
 * line.
 */
#include "ncoalinkserver/NcoaLinkRulesTable.h"

#include <optional>
#include <string_view>

#include "generalcode/Logger.h"
#include "ncoalinkserver/NcoaFastFile.h"
#include "ncoalinkserver/NcoaLinkNames.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace NcoaLink {

namespace {

// The from text has columns 5 to 12 and the to text 13 to 20, which makes 21 characters. The
// length check also keeps substr from throwing on a start beyond the line.
constexpr std::size_t kShortestRuleLine = 21;
constexpr std::size_t kFromTextColumn = 5;
constexpr std::size_t kToTextColumn = 13;

// An N is a valid answer worth no flag, while an empty result marks the whole line as invalid.
std::optional<std::uint8_t> PlacementFlag(char column, std::uint8_t flag) {
  const char upper = platform::ToUpperAscii(column);
  if (upper == 'Y') return flag;
  if (upper == 'N') return std::uint8_t{0};
  return std::nullopt;
}

// The rule of a line, or nothing when the line is not a valid rule.
std::optional<CNcoaLinkRule> ParseRuleLine(const std::string& line) {
  if (line.size() < kShortestRuleLine) return std::nullopt;
  CNcoaLinkRule rule;
  const std::uint8_t flags[] = {CNcoaLinkRule::kAtStart, CNcoaLinkRule::kInMiddle, CNcoaLinkRule::kAtEnd};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::optional<std::uint8_t> flag = PlacementFlag(line[i], flags[i]);
    if (!flag) return std::nullopt;
    rule.placement |= *flag;
  }
  if (!platform::ascii::IsDigit(line[3]) || !platform::ascii::IsDigit(line[4])) return std::nullopt;
  // Columns 3 and 4 hold the lengths. A line that begins YNN32, with ABC at column 5 and XY at
  // column 13, turns a leading ABC into XY.
  rule.from = line.substr(kFromTextColumn, static_cast<std::size_t>(line[3] - '0'));
  rule.to = line.substr(kToTextColumn, static_cast<std::size_t>(line[4] - '0'));
  // Such rules would rewrite a text for ever.
  if (rule.from.empty() || rule.from == rule.to) return std::nullopt;
  return rule;
}

// In a text of 5, a from text of 2 is at the start for p = 0, in the middle for 1 and 2, and at
// the end for 3. When it fills the whole text, either the start or the end flag will do.
bool IsEligiblePosition(const CNcoaLinkRule& rule, std::size_t p, std::size_t n) {
  const std::size_t end = p + rule.from.size();
  return (p == 0 && (rule.placement & CNcoaLinkRule::kAtStart) != 0) ||
         (p > 0 && end + 1 <= n && (rule.placement & CNcoaLinkRule::kInMiddle) != 0) ||
         (end == n && (rule.placement & CNcoaLinkRule::kAtEnd) != 0);
}

// Replaces the first eligible occurrence of the rule's from text; false when
// there is none.
bool ApplyRuleOnce(const CNcoaLinkRule& rule, std::string& value) {
  const std::size_t length = rule.from.size();
  const std::size_t n = value.size();
  if (length > n) return false;
  for (std::size_t p = 0; p + length <= n; ++p) {
    if (IsEligiblePosition(rule, p, n) && std::string_view(value).substr(p, length) == rule.from) {
      value.replace(p, length, rule.to);
      return true;
    }
  }
  return false;
}

std::string WithoutHyphensAndBlanks(const std::string& text) {
  std::string value;
  value.reserve(text.size());
  for (const char c : text) {
    if (c != '-' && c != ' ') value += c;
  }
  return value;
}

}  // namespace

CGenericError CNcoaLinkRulesTable::Open(const platform::CString& path) {
  CNcoaFastFile reader;
  const CGenericError opened = reader.Open(path);
  if (opened.IsError()) return opened;
  rules_.clear();
  std::string line;
  for (bool more = true; more;) {
    more = reader.ReadLine(line);
    // The end of the file leaves an empty text when the last line ended in
    // a line feed.
    if (!more && line.empty()) break;
    std::optional<CNcoaLinkRule> rule = ParseRuleLine(line);
    // A blank line within the file is too short to be a rule and fails here as well.
    if (!rule) return CGenericError::CGenericErrorOfType(ErrorHandling::ErrorType::DataFileCorrupt);
    rules_.push_back(std::move(*rule));
  }
  return CGenericError::NoError();
}

bool CNcoaLinkRulesTable::Find(const platform::CString& text, platform::CString& out) {
  std::string value = WithoutHyphensAndBlanks(text.str());
  int rewrites = 0;
  for (std::size_t i = 0; i < rules_.size();) {
    if (!ApplyRuleOnce(rules_[i], value)) {
      ++i;
      continue;
    }
    // Rules can feed themselves, as A to AA does, or each other, as A to B and B to A do. The
    // limit ends such a loop, and the text reached so far is returned.
    if (++rewrites == kMaxRewritesPerApply) {
      OSTREL_LOG(kLogDomainData, Logging::LogWarn,
                 "The rewrite rules did not settle on \"" << Logging::EscapeForLog(text.str()) << "\" after "
                                                          << rewrites << " rewrites.");
      break;
    }
    // With the rules B to C and then A to B, the text A becomes B and, thanks to the restart, C.
    i = 0;
  }
  out = platform::CString(std::move(value));
  return true;
}

}  // namespace NcoaLink
