#pragma once
// The secondary words that stand without a unit designator: a street
// address keeps such a secondary although no designator came with it; any
// other secondary gets the designator "#" when no designator code is known.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 17> kDesignatorFreeSecondaryWords = {
    "BACK", "C/O", "FRONT", "FRNT", "LOBBY", "LOBB", "LOB", "MEZZANINE", "MEZ",
    "OFFICE", "OFC", "OFF", "OFFC", "PMB", "REAR", "SIDE", "SID",
};

// The word is one of the list (exactly, letter case included).
bool IsDesignatorFreeSecondary(std::string_view word);
