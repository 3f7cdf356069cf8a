#pragma once
// The layout descriptor that a host may put in front of a free-form address
// block: a first line "X-X-X-X", an optional flag character and a list of
// kind:position:value triples that say, by character position in the lines
// that follow, on which line each address component (firm, urbanization,
// city, state, ZIP Code, last line) starts. The map turns it into pairs of
// (component kind, line index); line 0 is the first line after the
// descriptor. Kinds are the delimited-record field ids (12 urbanization,
// 13 firm, 17 city, 18 state, 19 ZIP Code, 20 last line).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace AddressMatching::Parsing {

class CLineLayoutMap {
 public:
  // The text that begins a descriptor.
  static constexpr const char* kMarker = "X-X-X-X";

  CLineLayoutMap() = default;

  // Reads the descriptor at the start of the block, whose lines are
  // separated by separator. A block that does not begin with the marker
  // leaves the map unchanged. Malformed triples are skipped and fields that
  // are not numbers count as 0; nothing is reported.
  void Load(const std::string& block, const std::string& separator);

  // The line of the first pair of that kind; -1 when none.
  int GetLineOfKind(int kind) const;
  // The kind of the first pair of that line; -1 when none.
  int GetKindOfLine(int line) const;
  // The character after the marker when it is not a digit; 0 when none.
  char GetFlagCharacter() const { return flagCharacter_; }
  // The descriptor declares the last line (kind 20) with the value 0 and at
  // least one line follows it.
  bool HasNoLastLine() const { return noLastLine_ != 0; }

 private:
  void AddPair(int kind, int line);

  std::vector<std::pair<int, int>> pairs_;  // (kind, line), in the order found
  std::uint8_t noLastLine_ = 0;
  char flagCharacter_ = 0;
};

}  // namespace AddressMatching::Parsing
