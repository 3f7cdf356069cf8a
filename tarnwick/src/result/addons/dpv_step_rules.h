#pragma once
// The rules of the DPV step that work on texts and numbers alone: the
// carrier routes whose code goes into the DPV request, the shortening of a
// primary number by its trailing letter, and the delivery point derived
// from a secondary number.

#include <optional>
#include <string>
#include <string_view>

// A route of at least 4 characters, 'C' and then 770 to 779.
bool IsDpvRequestCarrierRoute(std::string_view route);

// Drops the last character of a primary number that ends in a letter A-Z;
// false (text unchanged) for an empty text, a last character that is no
// letter, a second-last character that is a letter (texts over 2
// characters) and texts longer than 10 characters.
bool DropTrailingLetter(std::string& primary);

// The text a secondary delivery point is computed from: with confirmation
// 'Y' the secondary number, else the designator, when not empty; otherwise
// the primary's trailing letter, or the part after its first blank (empty
// without one). None when the delivery point stays unchanged (a primary of
// digits only).
std::optional<std::string> DeliveryPointCodeText(char confirmation, std::string_view secondary, std::string_view designator,
                                  std::string_view primary);

// The delivery point that a code text gives an old one: old + 1 + 2 x
// (X mod 47), a value above 100 reduced modulo 100, and values outside
// -1..99 become -1.
int SecondaryDeliveryPoint(int oldPoint, std::string_view codeText);
