#pragma once
// The parts of a SuiteLink key: the address value packed from the ZIP+4 and
// the primary number, and the firm name normalised into sorted words.
//
// Word entries are 40 characters, the word left-justified and blank-filled.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

// The primary number (10 characters, blank-filled) as the key reads it:
// leading zeros and blanks dropped, four equal leading digits replaced, a
// lone digit followed by two zeros, a blank-1-x-2 one-half made 9x9.
std::string SuiteLinkKeyPrimary(std::string_view primary);

// zip5 and addOn4 followed by the last 7 digits of the key primary number,
// read as a decimal number N up to the first non-digit; N * 1000 plus 27
// times the value of the first and once that of the second of the last two
// capital letters (A = 1 ... Z = 26, none 0).
std::uint64_t SuiteLinkAddressValue(std::string_view zip5, std::string_view addOn4, std::string_view primary);

// The 40-character entry of a word; a longer word keeps its first 40.
std::string SuiteLinkWordEntry(std::string_view word);
// The entry's text without its trailing blanks.
std::string TrimEntry(const std::string& entry);

// Letters and digits upper-cased, everything else a blank, blanks
// collapsed, split at the blanks; runs of one-character words are merged
// into one word.
void SplitFirmWords(std::string_view firm, std::list<std::string>& words);
// Each word found in the normal list becomes its normal form.
void ApplyNormalWords(std::list<std::string>& words);
// One-character words and noise words go.
void DropNoiseWords(std::list<std::string>& words);
// Sorts the entries and joins their texts with single blanks.
void JoinSortedWords(std::list<std::string>& words, std::string& text);
