#pragma once
// The directory street name a street-name match stands for, as the match
// evaluation reads it: decoded from its packed six-bit text, and the fields
// of a directory-search match under the names the evaluation gives them.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "addons/dirsearch/search_results.h"

// The most codes a decoded directory name keeps.
inline constexpr int kMostDirectoryNameCodes = 32;

// The counted text at offset of the record: its count byte, then the codes
// as the directory stores them (the name's last character first). The raw
// codes (at most 32, and never past the record's end) go to codes and their
// number to count; the output gets one character per code, turned into
// reading order when reverse is set. Answers the output.
std::string& DecodePackedText(std::string& out, std::span<const std::uint8_t> record, std::size_t offset,
                              std::string& codes, std::int32_t& count, std::uint8_t reverse);

// Letters a reading device takes for digits, for the street-number matching:
// S 5, I 1, l 1, O 0, B 8, Z 2, D 0. Built once, read only afterwards.
const std::map<char, char>& OcrSubstitutionMap();

// Whether a reading device takes a for b: S 5, I 1, l 1, O 0, B 8, Z 2, D 0.
bool IsOcrSubstitutionPair(char a, char b);

// The fields of a directory-search match the evaluation reads, by the
// evaluation's names. The search keeps the matched length in the key
// index, the street (its name's number in the ZIP Code's list) in the
// group number, the ZIP Code in the directory number and the percentage
// in the caller value.
inline std::int32_t MatchLength(const DirectoryMatch& m) { return m.keyIndex; }
inline std::int32_t MatchStreetId(const DirectoryMatch& m) { return m.groupNumber; }
inline std::int32_t MatchZip(const DirectoryMatch& m) { return m.directoryNumber; }
inline std::int32_t MatchPenalty(const DirectoryMatch& m) { return m.idealScore - m.score; }
inline bool MatchIsExact(const DirectoryMatch& m) { return (m.flags & kMatchWhole) != 0; }
// The first-character indicator marks a special match, the last-character
// indicator is the second mark.
inline std::int32_t MatchMarkA(const DirectoryMatch& m) { return m.firstCharacterIndicator; }
inline std::int32_t MatchMarkB(const DirectoryMatch& m) { return m.status; }
// The search's count of key spans that are the wildcard alone.
inline std::int32_t MatchCandidateWord(const DirectoryMatch& m) { return m.callerWords[0]; }
// Score bytes 8, 9 and 10: transpositions, digit substitutions and the
// shifted blank.
inline std::int32_t MatchSearchByte8(const DirectoryMatch& m) { return m.transpositions; }
inline std::int32_t MatchSearchByte9(const DirectoryMatch& m) { return m.digitSubstitutions; }
inline std::int32_t MatchSearchByte10(const DirectoryMatch& m) { return m.spaceShifted; }

// One change: one directory character missing, nothing unreadable or
// mismatched.
inline bool IsSingleChange(const DirectoryMatch& m) { return m.changeA == 0 && m.changeB == 0 && m.changeC == 1; }
// One unreadable or mismatched character, as many blanks skipped as
// characters missing, and a shifted blank.
inline bool IsBalancedChange(const DirectoryMatch& m) {
  return m.changeA + m.changeB == 1 && m.changeC == m.changeD && MatchSearchByte10(m) != 0;
}
