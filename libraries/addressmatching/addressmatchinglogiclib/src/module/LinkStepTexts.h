#pragma once
// Text helpers the LACSLink and SuiteLink steps share.

#include <string>

#include "matchinglogic/ElementList.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

// The element's characters; empty when the entry points outside the text.
inline std::string LinkElementText(const std::string& block, const CElementEntry& entry) {
  if (entry.offset < 0 || entry.length < 0) return std::string();
  const auto offset = static_cast<std::size_t>(entry.offset);
  const auto length = static_cast<std::size_t>(entry.length);
  if (offset > block.size() || length > block.size() - offset) return std::string();
  return block.substr(offset, length);
}

inline void LinkReplaceFirst(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

inline std::string LinkReplaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

inline std::string LinkRemoveAll(const std::string& text, const std::string& part) {
  return LinkReplaceAll(text, part, std::string());
}

// The part occurs in the line, not at its start.
inline bool LinkHoldsAfterStart(const std::string& line, const std::string& part) {
  const std::size_t at = line.find(part);
  return at != std::string::npos && at > 0;
}

}  // namespace AddressMatching::MatchingLogic
