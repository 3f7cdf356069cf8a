#pragma once
// The secondary unit of an address as the street match takes it from the
// input line: the codes of a span (at most 8, with their second readings)
// and, for a line with a private mailbox, the mailbox number written after
// a number sign and the text of a hyphenated unit, which go to the lookup
// result.

#include <cstdint>
#include <string>

class InputTextTable;
class LookupResult;

// The most codes a unit text keeps, and the room of its buffers.
inline constexpr int kMostUnitCodes = 8;
inline constexpr int kUnitTextRoom = 24;

// The first and second reading of position p (the first again when the
// position has one reading); 0 for a position outside the table.
std::uint8_t FirstReadingAt(const InputTextTable& table, int p);
std::uint8_t SecondReadingAt(const InputTextTable& table, int p);
// The class of position p; 0 outside the table.
int PositionClassAt(const InputTextTable& table, int p);
// The bytes of a text into a unit buffer of kUnitTextRoom bytes, cut to
// leave its terminator, the rest zero.
void CopyUnitCodes(std::uint8_t* to, const std::string& from);

// What a walk down the line gathered: whether it met nothing, a number
// sign or a hyphen, and the characters it took.
struct DesignatorText {
  static constexpr std::int32_t kNothingSeen = 1;
  static constexpr std::int32_t kNumberSignSeen = 2;
  static constexpr std::int32_t kHyphenSeen = 3;
  void Init() {
    state = kNothingSeen;
    text.clear();
  }
  std::int32_t state = kNothingSeen;
  std::string text;
};

// Takes the private-mailbox number and a hyphenated unit text out of a
// unit being collected and records them in the lookup result. A collector
// without a target records nothing.
class SecondaryTextCollector {
 public:
  // The private-mailbox states this collector sets.
  static constexpr std::int32_t kSignInUnitWord = 3;
  static constexpr std::int32_t kSignInNextWord = 4;

  // Binds the result and the table; the target and the noted sign cleared.
  void Bind(LookupResult* result, const InputTextTable* table);
  // The unit being collected: its count word, code and second-reading
  // buffers (kUnitTextRoom bytes each), the designator's word group and
  // word, the fill type (0 designator span, 1 street-name span, 2 second
  // unit) and the word once more.
  void SetTarget(std::int32_t* count, std::uint8_t* codes, std::uint8_t* second, std::int32_t group,
                 std::int32_t type, std::int32_t alternative, std::int32_t alternativeAgain);
  bool HasTarget() const { return count_ != nullptr; }
  // When position holds a number sign: index noted, true.
  bool NoteNumberSign(std::int32_t index, std::int32_t position);
  // Walks down from position - 1 and gathers a word (a hyphenated pair of
  // words) into out; position is left where the walk stopped. With
  // letters, codes of letters become their characters.
  void GatherText(const InputTextTable& table, std::int32_t& position, DesignatorText& out, bool letters) const;
  // After a unit collected from its end down: the codes after a noted
  // number sign become the mailbox number; else a mailbox number is looked
  // for in the words beside the designator.
  void FinishForward(std::int32_t count, std::int32_t position);
  // After a unit collected from its start: a mailbox number in the word
  // before the designator's.
  void FinishBackward(std::int32_t position);
  // A hyphenated unit text before position into the result.
  void CaptureHyphenText(std::int32_t position);
  std::int32_t NumberSignIndex() const { return signIndex_; }

 private:
  bool StateTaken() const;
  // The designator's word shifted by offset within its group; null when
  // there is none.
  const struct WordAlternative* DesignatorWord(std::int32_t offset) const;
  // Gathers from position and, on a number sign, stores the text with the
  // state; true when stored.
  bool StoreGatheredSign(std::int32_t position, std::int32_t state);

  LookupResult* result_ = nullptr;
  const InputTextTable* table_ = nullptr;
  std::int32_t group_ = 0;
  std::int32_t alternative_ = 0;
  std::int32_t type_ = 0;
  std::int32_t alternativeAgain_ = 0;
  std::int32_t* count_ = nullptr;
  std::uint8_t* codes_ = nullptr;
  std::uint8_t* second_ = nullptr;
  std::int32_t signIndex_ = 0;
};
