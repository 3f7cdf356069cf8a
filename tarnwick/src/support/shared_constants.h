#pragma once
// The texts every part of the library shares: the outcomes of a LACSLink
// lookup and the character sets against which address text is tested and
// filtered. Each is constant data, ready before any code runs; nothing
// changes it, so any thread reads it without a lock.

#include <string_view>

#include "support/constant_text.h"

// The texts in which a LACSLink lookup reports its outcome. Comparisons with
// them are exact: "A" alone, without its blank, is none of them.
inline constexpr std::string_view LacsCodeInvalid = "Invalid";
inline constexpr std::string_view LacsCodeA = "A ";
inline constexpr std::string_view LacsCode00 = "00";
inline constexpr std::string_view LacsCode09 = "09";
inline constexpr std::string_view LacsCode14 = "14";
inline constexpr std::string_view LacsCode92 = "92";

namespace shared_constants_parts {
inline constexpr std::string_view Nsew = "NSEW";
inline constexpr std::string_view BlankSlashPoint = " /.";
inline constexpr std::string_view Hyphen = "-";
inline constexpr std::string_view BlankSlash = " /";
}  // namespace shared_constants_parts

// Character sets; every letter in them is a capital.
inline constexpr std::string_view UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view DecimalDigits = "0123456789";
inline constexpr std::string_view LettersDigits = constant_text::Joined<UpperLetters, DecimalDigits>;
// What may follow a hyphen that starts a unit number.
inline constexpr std::string_view DigitsNsew = constant_text::Joined<DecimalDigits, shared_constants_parts::Nsew>;
inline constexpr std::string_view LettersDigitsBlankSlashPoint =
    constant_text::Joined<LettersDigits, shared_constants_parts::BlankSlashPoint>;
// The characters a unit number may hold.
inline constexpr std::string_view LettersDigitsBlankSlashPointHyphen =
    constant_text::Joined<LettersDigitsBlankSlashPoint, shared_constants_parts::Hyphen>;
// The characters a cleaned 8-character field keeps.
inline constexpr std::string_view LettersDigitsBlankSlash =
    constant_text::Joined<LettersDigits, shared_constants_parts::BlankSlash>;
