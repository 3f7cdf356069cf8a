#pragma once
// The words behind the small codes the directory stores for street
// suffixes, directionals, unit designators and level designators: four
// constant tables, the process-wide indexes built over them by code and by
// text, the lookups both ways, and CodedWord, which turns a stored code into
// its standard text.
//
// The directory load fills the indexes (Load*) and its release empties them
// (Clear*); lookups only read them and take no lock, so the indexes must be
// complete before any lookup runs. Among rows of one code the earliest row
// answers a lookup by code, among rows of one spelling the earliest answers
// a lookup by text. Texts come back as pointers into the constant tables;
// null means none.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

// The kinds of coded words, which are also the tables' kinds.
enum CodedWordKind : std::int32_t {
  kSuffixWord = 0,
  kDirectionalWord = 1,
  kUnitDesignatorWord = 2,
  kLevelDesignatorWord = 10,
};

// The mark of a designator row written backwards.
inline constexpr std::uint8_t kReversedSpelling = 'I';

struct WordRow {
  std::uint8_t kind;
  std::uint8_t mark;
  std::uint8_t code;
  // The text the row is found by, and the text of a directional or
  // designator code.
  const char* firstSpelling;
  // Suffix rows only, possibly empty.
  const char* name;
  const char* abbreviation;
};

std::span<const WordRow> SuffixTable();
std::span<const WordRow> DirectionalTable();
std::span<const WordRow> UnitDesignatorTable();
std::span<const WordRow> LevelDesignatorTable();

// The shorter text first; texts of one length byte by byte, unsigned.
struct LengthFirstLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using WordsByCode = std::multimap<int, WordRow>;
using WordsByText = std::multimap<std::string_view, WordRow, LengthFirstLess>;

// The indexes, each holding copies of its table's rows. SuffixByName holds
// the suffixes the directory names in full: BYPASS, LOOP and MALL.
extern WordsByCode DirectionalByCode;
extern WordsByText DirectionalByWord;
extern WordsByCode SuffixByCode;
extern WordsByText SuffixByAbbreviation;
extern WordsByText SuffixByName;
extern WordsByCode DesignatorByCode;
extern WordsByText DesignatorByWord;
extern WordsByCode LevelByCode;
extern WordsByText LevelByWord;

// Insert every row of a table, in table order, by code and then by text;
// loading again without clearing adds a second copy behind the first.
void LoadSuffixTable();
void LoadDirectionalTable();
void LoadUnitDesignatorTable();
void LoadLevelDesignatorTable();
void ClearSuffixAndDirectionalTables();
void ClearDesignatorTables();

const char* GetSuffixAbbreviation(int code);
const char* GetSuffixFirstSpelling(int code);
const char* GetSuffixName(int code);
// Assigns the full name and the abbreviation of the code; leaves both alone
// when no row has the code.
void GetSuffixNameAndAbbreviation(int code, std::string& name, std::string& abbreviation);
bool IsSuffixCode(int code);
// The code of the first suffix row spelt exactly so; 0 for none.
int GetSuffixCode(std::string_view text);
// The text begins with the full name of the code's first row (every text
// begins with an empty one) or with its first spelling.
bool TextBeginsWithSuffix(std::string text, int code);
// The text begins with the full name or the abbreviation the suffix table
// gives for the code (suffix_name_start.cpp); a name or abbreviation the
// table leaves empty is never a beginning, and a code without a row gives
// false.
bool StartsWithSuffixName(std::string_view text, int code);

const char* GetDirectionalText(int code);
bool IsDirectionalCode(int code);
int GetDirectionalCode(std::string_view text);
bool IsDirectionalWord(std::string_view text);

// The first row of the code not written backwards.
const char* GetUnitDesignatorText(int code);
// Backwards spellings are found too.
int GetUnitDesignatorCode(std::string_view text);
const char* GetLevelDesignatorText(int code);
int GetLevelDesignatorCode(std::string_view text);

// A stored code of a kind, and the standard text it stands for, kept once
// found.
class CodedWord {
 public:
  CodedWord(std::int32_t code, std::int32_t kind) : code_(code), kind_(kind) {}
  // The suffix abbreviation, directional, unit or level designator of the
  // code; empty for code 0, another kind or a code without a row.
  std::string GetText();

 private:
  std::int32_t code_;
  std::int32_t kind_;
  std::string text_;
};
