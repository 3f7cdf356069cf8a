#pragma once
// The fast reading of a last line held from its end: a five-digit ZIP Code
// word, a two-letter code word listed for the ZIP Code's prefix, and the
// name words, looked for among the names the street data files under that
// ZIP Code and code. Also the engine's counter record.

#include <cstdint>

class AmsDatabase;
class InputTextTable;
struct WordAlternative;

class LastLineCheck {
 public:
  LastLineCheck(const InputTextTable* table, AmsDatabase* database) : table_(table), database_(database) {}

  // True when a name matched; the name, code and ZIP members then
  // describe the match.
  bool Run();

  const InputTextTable* table_ = nullptr;
  // The matched name record's list of names (after its leading byte).
  const std::uint8_t* nameText = nullptr;
  std::int32_t nameValue = 0;
  std::int32_t nameLength = 0;
  std::int32_t nameIndex = 0;
  const WordAlternative* nameWord = nullptr;
  AmsDatabase* database_ = nullptr;
  // Cleared at the start of every check.
  std::int32_t checkWord = 0;
  std::int32_t codeIndex = -1;
  const WordAlternative* codeWord = nullptr;
  std::int32_t zip = 0;
  const WordAlternative* zipWord = nullptr;

 private:
  bool ReadZip();
  bool FindCode();
};

// The index of the first name of the list (length-byte names, a byte of 0
// or 33 and above ending it, none read at or past end) that equals the
// length codes of text; -1 when none does.
int FindNameInList(const std::uint8_t* names, const std::uint8_t* end, const std::uint8_t* text, int length);
