#pragma once
// Text helpers the LACSLink and SuiteLink steps share.

#include <string>

#include "matchinglogic/ElementList.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

// Element ids of a vanity block the steps rewrite.
namespace LinkElement {
constexpr int City = 17;
constexpr int State = 18;
constexpr int ZipCode = 19;
constexpr int PrimaryLine = 495;
constexpr int SecondaryLine = 496;
}  // namespace LinkElement

inline std::string LinkTrim(const std::string& text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && platform::ascii::IsSpace(text[start])) ++start;
  while (end > start && platform::ascii::IsSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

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

inline bool LinkEqualsIgnoringCase(const std::string& a, const std::string& b) {
  return platform::ToUpperAscii(a) == platform::ToUpperAscii(b);
}

}  // namespace AddressMatching::MatchingLogic
