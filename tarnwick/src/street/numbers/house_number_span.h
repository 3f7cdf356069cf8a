#pragma once
// The house number of the street line as a span of the input text table:
// a choice of the street matcher that covers it is the number the street
// ranges were searched with, never a unit.
#include <string_view>

struct StreetChoice;
class InputTextTable;

// Whether the choice covers exactly the first word (in reading order) of
// the word group line that is spelled as the house number; false for an
// empty number or a line outside the table.
bool ChoiceIsHouseNumber(const InputTextTable& table, int line, const StreetChoice& choice, std::string_view number);
