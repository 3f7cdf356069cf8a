#pragma once
// Mixed-case output texts: the first letter of each word and of each part of
// a word after a separator in capitals, the rest small, except for a fixed
// set of words kept in capitals, small or a special mixed form (postal and
// business abbreviations, military designators, joining words, degrees and
// ordinal suffixes).

#include <string>

#include "parsing/LookupLists.h"

namespace AddressMatching::Parsing {

// Casing flags.
namespace CasingFlags {
constexpr int CaseUS = 0x001;         // "US" is cased like other words
constexpr int SpecialWords = 0x020;   // GROUND, GRND, numbered words, words with other characters
constexpr int MilitaryWords = 0x100;  // military designators stay in capitals
}  // namespace CasingFlags

// Words kept in capitals.
class CBuilderCasingLookupList : public CSimpleLookupList {};
// Military unit, base and ship designators kept in capitals.
class CMilitaryCasingLookupList : public CSimpleLookupList {};

const CBuilderCasingLookupList& GetBuilderCasingLookupList();
const CMilitaryCasingLookupList& GetMilitaryCasingLookupList();

// Cases a whole text word by word; blanks, tabs and line breaks between words
// become single blanks.
void ProperCaseWord(std::string& text, int flags);
// Cases one word; index 1 is the first word of the text.
void ProperCaseSingleWord(std::string& word, int index, int flags);
// Applies the exception lists; true when the word is final as it was left.
bool CasingException(std::string& word, int index, int flags);
// A run of letters of the word is a military designator.
bool HasMilitaryDesignator(const std::string& word);

}  // namespace AddressMatching::Parsing
