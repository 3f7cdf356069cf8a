#pragma once
// Small records a lookup result keeps: the fourteen texts of the
// standardized street, a street as its codes with its name and number
// texts, and a reference to a matched directory record.

#include <array>
#include <cstdint>
#include <string>

// Fourteen texts in the order the engine writes them (the second is the
// predirectional, the fourth the suffix, the fifth the postdirectional),
// then a marker character.
class LookupResultTexts {
 public:
  static constexpr std::size_t kCount = 14;
  static constexpr std::size_t kPreDirection = 1;
  static constexpr std::size_t kSuffix = 3;
  static constexpr std::size_t kPostDirection = 4;

  LookupResultTexts() = default;
  LookupResultTexts(const LookupResultTexts& other) = default;
  // Nothing for the record itself; otherwise clears, then copies the texts
  // in order and the marker.
  LookupResultTexts& operator=(const LookupResultTexts& other);
  ~LookupResultTexts();

  // Fourteen empty texts, marker blank.
  void Clear();

  std::array<std::string, kCount> texts;
  char marker = ' ';
};

// The standardized street of a result is held in such a record.
using StreetPartsRecord = LookupResultTexts;

// A street as its suffix, predirectional and postdirectional codes with a
// 48-byte block holding its name (32 bytes) and number text (16 bytes).
struct SuffixField {
  // Everything zero; answers the record.
  SuffixField& Clear();
  // The same clearing.
  void Reset() { Clear(); }
  // Empties out, then, for a suffix code other than 0, the first spelling
  // of the suffix (empty for a code the suffix table does not know).
  std::string& FirstSpelling(std::string& out) const;

  std::int32_t suffixCode = 0;
  std::int32_t preDirectionalCode = 0;
  std::int32_t postDirectionalCode = 0;
  std::array<char, 32> name{};
  std::array<char, 16> number{};
};

// The result keeps its matched and preferred street in this form.
using NameCodeRecord = SuffixField;

// A matched directory record: where it lies, its number and its text. The
// reference owns neither.
struct MatchedRecordRef {
  MatchedRecordRef(const void* recordPointer, std::int32_t recordNumber, const char* recordText)
      : pointer(recordPointer), number(recordNumber), text(recordText) {}
  MatchedRecordRef(const MatchedRecordRef& other) = default;
  MatchedRecordRef& operator=(const MatchedRecordRef& other) { return CopyThreeWords(other); }
  // Copies the three values unless other is the record itself.
  MatchedRecordRef& CopyThreeWords(const MatchedRecordRef& other);

  const void* pointer = nullptr;
  std::int32_t number = 0;
  const char* text = nullptr;
};
