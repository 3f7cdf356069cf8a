// The DPV footnote flags of a lookup result: one flag byte per footnote
// code, and the ordered footnote list built from them.

#include <array>
#include <cstddef>
#include <string_view>

#include "lookup/lookup_result.h"

namespace {

struct FootnoteFlag {
  std::string_view code;
  std::size_t byte;
};

// Each code's byte in the result's footnote flags.
constexpr std::array<FootnoteFlag, 18> kFootnoteFlagBytes{{
    {"P3", 0}, {"BB", 1}, {"N1", 2}, {"CC", 3}, {"AA", 4}, {"RR", 5}, {"R1", 6}, {"P1", 7}, {"A1", 8},
    {"M3", 9}, {"M1", 10}, {"G1", 11}, {"F1", 12}, {"U1", 13}, {"R7", 14}, {"TA", 15}, {"PB", 16}, {"C1", 24},
}};

// The order of the footnote list.
constexpr std::array<std::string_view, 18> kFootnoteOrder{"BB", "CC", "N1", "C1", "AA", "RR", "R1", "A1", "M3",
                                                          "M1", "P1", "P3", "G1", "F1", "U1", "R7", "TA", "PB"};

// The same as a == b, by characters: the codes are too short to pay for a
// call of the library's compare.
constexpr bool SameCode(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

constexpr const FootnoteFlag* FootnoteFlagOf(std::string_view code) {
  for (const auto& flag : kFootnoteFlagBytes) {
    if (SameCode(flag.code, code)) return &flag;
  }
  return nullptr;
}

// The flag byte of each code of the footnote list, in the list's order.
constexpr std::array<std::size_t, kFootnoteOrder.size()> FootnoteOrderBytes() {
  std::array<std::size_t, kFootnoteOrder.size()> bytes{};
  for (std::size_t i = 0; i < kFootnoteOrder.size(); ++i) bytes[i] = FootnoteFlagOf(kFootnoteOrder[i])->byte;
  return bytes;
}

constexpr std::array<std::size_t, kFootnoteOrder.size()> kFootnoteOrderBytes = FootnoteOrderBytes();

}  // namespace

std::string LookupResult::SetDpvFootnoteFlag(std::string_view code) {
  SetFixedText(lastDpvFootnoteCode, code.substr(0, 2), 2);
  if (const FootnoteFlag* flag = FootnoteFlagOf(code)) {
    dpvFootnoteFlags[flag->byte] = 1;
    if (code == "AA") dpvFootnoteFlags[FootnoteFlagOf("A1")->byte] = 0;
  }
  return std::string(code);
}

std::uint8_t LookupResult::GetDpvFootnoteFlag(std::string_view code) const {
  const FootnoteFlag* flag = FootnoteFlagOf(code);
  return flag != nullptr ? dpvFootnoteFlags[flag->byte] : 0;
}

void LookupResult::ClearDpvFootnoteFlag(std::string_view code) {
  if (const FootnoteFlag* flag = FootnoteFlagOf(code)) dpvFootnoteFlags[flag->byte] = 0;
}

void LookupResult::AddDpvFootnote(std::string_view code) {
  if (GetDpvFootnoteFlag(code) != 0) return;
  dpvFootnotes.Add(code);
  SetDpvFootnoteFlag(code);
}

void LookupResult::ReplaceDpvFootnote(std::string_view oldCode, std::string_view newCode) {
  if (GetDpvFootnoteFlag(oldCode) == 0) return;
  if (GetDpvFootnoteFlag(newCode) != 0) {
    dpvFootnotes.Remove(oldCode);
  } else {
    dpvFootnotes.Replace(oldCode, newCode);
    SetDpvFootnoteFlag(newCode);
  }
  ClearDpvFootnoteFlag(oldCode);
}

void LookupResult::BuildDpvFootnotes() {
  for (std::size_t i = 0; i < kFootnoteOrder.size(); ++i) {
    if (dpvFootnoteFlags[kFootnoteOrderBytes[i]] != 0) dpvFootnotes.Add(kFootnoteOrder[i]);
  }
}

void LookupResult::SetNoDpvFootnotes() {
  const bool noPrimary = FixedText(parsed.parsedPrimaryNumber).empty();
  bool allAssigned = statusBytes[kZip4MatchFlag] != 0;
  if (terminationCode == 104 && magnetStreet != 0 && noPrimary) allAssigned = true;
  if (terminationCode == 109 && primaryNumber[0] == '-' && noPrimary) allAssigned = true;
  SetDpvFootnoteFlag(allAssigned ? "AA" : "A1");
  if (recordKind != 1 && recordKind != 4 && noPrimary) SetDpvFootnoteFlag("M1");
  for (std::size_t at : DpvDetailRecord::kAssignmentBytes) dpv.bytes[at] = ' ';
}
