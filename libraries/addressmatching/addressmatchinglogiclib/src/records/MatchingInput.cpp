/*
 * Holds the input record's handling of its text fields: emptying them, trimming and upper-casing
 * them, and building one last line from city, state and ZIP code. TextsButCountry is the shared
 * list behind Clear and Normalize, so a text field left out of it is neither emptied nor
 * normalized.
 */
#include "matchinglogic/MatchingInput.h"

#include <utility>

#include "generalcode/StringUtilities.h"
#include "parsing/TextUtilities.h"
#include "platform/cstring.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

namespace {

// b joined to a with one blank, white space at the join dropped; an empty
// or blank side adds nothing.
std::string JoinLastLineParts(const std::string& a, const std::string& b) {
  platform::CString joined(a);
  GeneralCode::AppendWordWithSpace(joined, platform::CString(b));
  return std::move(joined.str());
}

// The tail must be the whole city or follow a blank: "DAYTON OH" ends with "OH", but "SHILOH" does
// not.
bool CityEndsWithTail(const std::string& city, const std::string& tail) {
  if (city.size() < tail.size()) return false;
  if (city == tail) return true;
  const std::size_t at = city.size() - tail.size();
  return at > 0 && city[at - 1] == ' ' && city.compare(at, std::string::npos, tail) == 0;
}

}  // namespace

std::array<std::string*, 18> CMatchingInput::TextsButCountry() {
  return {&AddressBlock,   &AddressLine1, &AddressLine2, &Business,        &Urbanization,   &PrimaryNumber,
          &PreDirectional, &StreetName,   &Suffix,       &PostDirectional, &UnitDesignator, &UnitNumber,
          &ExtraComponent, &LastLine,     &City,         &State,           &ZipCode,        &FullName};
}

void CMatchingInput::Clear() {
  for (std::string* text : TextsButCountry()) text->clear();
  SourceRecord = nullptr;
}

void CMatchingInput::Normalize() {
  for (std::string* text : TextsButCountry()) {
    Parsing::TrimString(*text);
    *text = platform::ToUpperAscii(*text);
  }
}

bool CMatchingInput::HasNoAddressFields() const {
  return AddressLine1.empty() && AddressLine2.empty() && Business.empty() && Urbanization.empty() && LastLine.empty() &&
         City.empty() && State.empty() && ZipCode.empty();
}

std::string CMatchingInput::GetLastLine() const {
  // A last line given by the caller wins over the separate city, state and ZIP code.
  if (!LastLine.empty()) return LastLine;
  const std::string tail = JoinLastLineParts(State, ZipCode);
  // Keeps state and ZIP code from appearing twice when City already carries them: City "DAYTON OH"
  // with State "OH" and no ZIP code stays "DAYTON OH". A state that isn't two characters long
  // skips this test.
  const bool cityHoldsTail =
      !City.empty() && !tail.empty() && (State.empty() || State.size() == 2) && CityEndsWithTail(City, tail);
  return cityHoldsTail ? City : JoinLastLineParts(City, tail);
}

}  // namespace AddressMatching::MatchingLogic
