#pragma once
// The rules that hold between the rows of one ZIP Code in the street-name
// table: a street (its full form) has one short form, and where rows divide
// a street by primary-number range, no number falls in two of them (a row
// without a range holds every number).

#include <vector>

#include "referencetables/ReferenceTableFiles.h"

namespace AddressMatching::MatchingLogic {

// Rows as read, in file order (row i on line i + 1), each with a checked
// range. False, with the earliest line that breaks a rule, when any does.
bool CheckStreetFormsOfEachZip(const std::vector<CStreetAbbreviationRow>& rows, CTableFileError& error);

}  // namespace AddressMatching::MatchingLogic
