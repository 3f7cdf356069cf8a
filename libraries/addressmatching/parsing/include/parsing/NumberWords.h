#pragma once
// Number words and ordinals written as words (TWENTY FIRST, ONE), turned into
// the digit forms of the ZIP+4 data; and the semantic id of the spelled word
// a directional abbreviation stands for.

#include <cstdint>
#include <string>

#include "parsing/ParseToken.h"

namespace AddressMatching::Parsing {

// The digit form of a spelled number or ordinal word token (by its semantic
// id: EIGHT gives "8", FIRST gives "1ST"); empty for an alias entry or an
// unlisted id. Returns whether a text was given.
bool SpelledTokenText(const CParseToken& token, std::string& text);
// ONE "1" ... TWENTY "20" ... NINETY "90", THIRTIETH "30th" ... (any letter
// case); empty for other words. Both TWELVE and TWELEVE give "12", both
// NINETY and NINTY "90".
std::string NumberWordToDigits(const std::string& word);
// A tens word and a unit word together: TWENTY FIRST "21ST", FORTY TWO "42";
// empty unless both are listed.
std::string ComposeTensAndUnits(const std::string& tensWord, const std::string& unitWord);
// N, S, E, W, NW, NE, SE, SW (any letter case) to the semantic id of the
// spelled directional; -1 for anything else.
std::int16_t DirectionalSemanticId(const std::string& text);

}  // namespace AddressMatching::Parsing
