#pragma once
// The rewrite rules (rules.lst): an ordered list of rules, each replacing one
// occurrence of a short text by another, allowed at the start, in the middle
// or at the end of the text. Find by text applies them.
//
// A rules file holds one rule per line (line feeds; a carriage return before
// one stays part of the line), each at least 21 characters:
//   0-2   Y or N (either case): may apply at the start, in the middle, at
//         the end
//   3, 4  one digit each: the lengths of the from and the to text
//   5     the from text
//   13    the to text

#include <cstdint>
#include <string>
#include <vector>

#include "ncoalinkserver/NcoaLinkDataAccessor.h"

namespace NcoaLink {

struct CNcoaLinkRule {
  static constexpr std::uint8_t kAtStart = 1;
  static constexpr std::uint8_t kInMiddle = 2;
  static constexpr std::uint8_t kAtEnd = 4;

  std::string from;
  std::string to;
  std::uint8_t placement = 0;
};

class CNcoaLinkRulesTable : public CNcoaLinkKeyedTable {
 public:
  // Rewrites beyond which one Apply stops (and logs a warning): rule sets
  // that never settle must not hang the caller.
  static constexpr int kMaxRewritesPerApply = 500;

  // Replaces the rules by those of the file. A missing file returns the
  // reader's error (rules unchanged). A line that is too short, has a bad
  // flag or length, an empty from text, or a from text equal to its to text
  // ends the load with type 8; the rules before it stay. A last line without
  // a line feed is read like the others.
  CGenericError Open(const platform::CString& path);

  // Apply: the text without hyphens and blanks, rewritten by the first rule
  // that applies, again from the first rule, until no rule applies.
  bool Find(const platform::CString& text, platform::CString& out) override;
  bool Add(std::int32_t, const platform::CString&) override { return false; }
  bool Add(const platform::CString&, const platform::CString&) override { return false; }
  using CNcoaLinkKeyedTable::Find;

  const std::vector<CNcoaLinkRule>& GetRules() const { return rules_; }

 private:
  std::vector<CNcoaLinkRule> rules_;
};

}  // namespace NcoaLink
