#pragma once
// The LACSLink indicator and return code of a lookup result, from the
// return code text of its last conversion: "A " Y, "00" N, "14" Y, "92" S,
// "09" Y; any other text (the reset text "Initial", "Invalid", an empty
// text) gives a blank indicator and a blank code.

class LookupResult;

// Writes the indicator and the two code characters with a terminator.
void LacsLinkIndicatorOf(const LookupResult& result, char& indicator, char (&code)[3]);
// The indicator into its byte and, when there is a code, the code into
// the two bytes of the code field.
void FillLacsLinkCodes(const LookupResult& result, char* indicatorField, char* codeField);
