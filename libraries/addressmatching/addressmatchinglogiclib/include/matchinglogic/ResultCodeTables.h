#pragma once
// The tables behind the result and error codes of a match: the change table
// over six changed-component flags, the last-line table over the statuses of
// city, state and ZIP Code, and the error codes of a DPV failure.

#include <cstdint>
#include <string_view>

namespace AddressMatching::MatchingLogic {

// What a match changed, each 0 or 1, and the code the change table gives.
struct CChangeRecord {
  std::uint8_t streetName = 0;
  std::uint8_t suffix = 0;
  std::uint8_t directional = 0;
  std::uint8_t city = 0;
  std::uint8_t state = 0;
  std::uint8_t zip = 0;
  std::int32_t code = 0;
};

// Fills record.code from the change table and returns it: 0 when nothing
// changed, else one of 21-27 and 31-86.
std::int32_t LookUpChangeCode(CChangeRecord& record);

// Status of one last-line part.
enum class LastLinePartStatus : int { Missing = 0, Valid = 1, Invalid = 2 };

// The error code of a status triple (111-220), -1 when the table has no row.
std::int32_t LastLineErrorCode(LastLinePartStatus city, LastLinePartStatus state, LastLinePartStatus zip);

// The code of a DPV failure from the normalised footnote text: decided by the
// first letter of the second footnote (M 491, N 493, P 494, C 492 when "CC"
// occurs after the first character, else 496); -1 for a text of fewer than
// four characters or any other letter.
std::int32_t DPVFailureCode(std::string_view footnotes);

}  // namespace AddressMatching::MatchingLogic
