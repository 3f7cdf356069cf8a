#include "parsing/LineLayoutMap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "generalcode/StringUtilities.h"

namespace AddressMatching::Parsing {

namespace {

struct Triple {
  int kind = 0;
  int position = 0;
  int value = 0;
};

std::vector<std::string_view> Split(std::string_view text, char delimiter) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(delimiter, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The triples of the template whose three fields are all present.
std::vector<Triple> ReadTemplate(std::string_view text) {
  std::vector<Triple> triples;
  for (const std::string_view part : Split(text, ',')) {
    const std::vector<std::string_view> fields = Split(part, ':');
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) continue;
    triples.push_back({GeneralCode::CStringToInt(platform::CString(fields[0])), GeneralCode::CStringToInt(platform::CString(fields[1])),
                       GeneralCode::CStringToInt(platform::CString(fields[2]))});
  }
  return triples;
}

}  // namespace

void CLineLayoutMap::Load(const std::string& block, const std::string& separator) {
  const std::string_view marker(kMarker);
  if (!std::string_view(block).starts_with(marker)) return;
  pairs_.clear();
  noLastLine_ = 0;
  flagCharacter_ = 0;

  std::string_view copy = std::string_view(block).substr(marker.size());
  if (!copy.empty() && (copy[0] < '0' || copy[0] > '9')) {
    flagCharacter_ = copy[0];
    copy.remove_prefix(1);
  }
  if (copy.empty()) return;

  // Without a separator the whole rest is the template.
  std::vector<Triple> triples;
  std::int64_t base = 0;
  std::size_t start = 0;
  for (int piece = 0;; ++piece) {
    const std::size_t found = separator.empty() ? std::string_view::npos : copy.find(separator, start);
    const std::size_t end = found == std::string_view::npos ? copy.size() : found;
    const std::size_t next = found == std::string_view::npos ? copy.size() : found + separator.size();
    if (piece == 0) {
      triples = ReadTemplate(copy.substr(start, end - start));
      base = static_cast<std::int64_t>(next);
    } else {
      const std::int64_t first = static_cast<std::int64_t>(start) - base;
      const std::int64_t last = static_cast<std::int64_t>(end) - base;
      for (const Triple& t : triples) {
        if (first <= t.position && t.position <= last) AddPair(t.kind, piece - 1);
        if (t.kind == 20 && t.value == 0) noLastLine_ = 1;
      }
    }
    if (next >= copy.size()) break;
    start = next;
  }
}

// Both lookups must agree: a kind names one line (the first found), and a
// negative kind, which no field has and which reads back as "none", names
// none. Several kinds may share a line (city, state and ZIP Code).
void CLineLayoutMap::AddPair(int kind, int line) {
  if (kind < 0 || GetLineOfKind(kind) != -1) return;
  pairs_.emplace_back(kind, line);
}

int CLineLayoutMap::GetLineOfKind(int kind) const {
  for (const auto& [k, line] : pairs_) {
    if (k == kind) return line;
  }
  return -1;
}

int CLineLayoutMap::GetKindOfLine(int line) const {
  for (const auto& [kind, l] : pairs_) {
    if (l == line) return kind;
  }
  return -1;
}

}  // namespace AddressMatching::Parsing
