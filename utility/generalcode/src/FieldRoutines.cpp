/*
 * Keeps lists of record field ids, tells which fields the engine fills, and tidies ZIP codes and
 * printer names. FieldIdList holds an id in names_ for the duplicate test and in order_ for access
 * by position, so the two must change together. The engine check searches a table that is sorted
 * at compile time. The ZIP and printer functions share no state with the rest.
 */
#include "generalcode/FieldRoutines.h"

#include <algorithm>
#include <array>

#include "generalcode/RecordFieldNames.h"
#include "platform/ascii.h"
#include "platform/printers.h"
#include "platform/text.h"

namespace ascii = platform::ascii;

namespace {

constexpr std::array engineFilledFields{
    FLD_FIRST_NAME, FLD_LAST_NAME, FLD_PRIMARY_NUMBER, FLD_PRE_DIRECTIONAL, FLD_POST_DIRECTIONAL,
    FLD_STREET_NAME, FLD_SUFFIX, FLD_UNIT_NUMBER, FLD_UNIT_DESIGNATOR, FLD_COUNTY_NAME,
    FLD_COUNTY_CODE, FLD_URBANIZATION, FLD_BUSINESS, FLD_CARRIER_ROUTE, FLD_ADDRESSLINE1,
    FLD_ADDRESSLINE2, FLD_CITY, FLD_STATE, FLD_ZIPCODE, FLD_LASTLINE,
    FLD_DPC, FLD_EXTRA_INFO, FLD_CASSDATE, FLD_ERRORCODE, FLD_LOT_NUMBER,
    FLD_SHORT_ERROR_STRING, FLD_LONG_ERROR_STRING, FLD_DP_BARCODE, FLD_SKIPPED_CERTIFY, FLD_RECORD_TYPE,
    FLD_MATCHED_TO_DEFAULT, FLD_ORIG_ADDRESSLINE1, FLD_ORIG_ADDRESSLINE2, FLD_ORIG_CITY, FLD_ORIG_STATE,
    FLD_ORIG_ZIPCODE, FLD_ADDRESS_BLOCK, FLD_ORIG_DPC, FLD_ORIG_CARRIER_ROUTE, FLD_ORIG_PRIMARY_NUMBER,
    FLD_ORIG_PRE_DIRECTIONAL, FLD_ORIG_POST_DIRECTIONAL, FLD_ORIG_STREET_NAME, FLD_ORIG_SUFFIX,
    FLD_ORIG_UNIT_NUMBER, FLD_ORIG_UNIT_DESIGNATOR, FLD_IS_RESIDENCE, FLD_ORIG_URBANIZATION,
    FLD_ORIG_BUSINESS, FLD_ORIG_FULL_NAME, FLD_ORIG_FIRSTNAME, FLD_ORIG_LASTNAME, FLD_ORIG_MIDDLENAME,
    FLD_ORIG_PREFIXTITLE, FLD_ORIG_SUFFIXTITLE, FLD_ORIG_LASTLINE, FLD_LACS_CODED, FLD_EWS_CODED,
    FLD_CONGRESSIONAL_DISTRICT, FLD_PMB_NUMBER, FLD_CITY_ABBREVIATED, FLD_VANITY_ADDRESS_BLOCK,
    FLD_PRIMARY_ADDRESS_LINE, FLD_SECONDARY_ADDRESS_LINE, FLD_DUAL_ADDRESS_LINE,
    FLD_ADDRESS_CORRECTION_FOOTNOTE, FLD_VANITY_ADDRESS_BLOCK_ELEMENTS, FLD_DELIVERY_ADDRESS_LINE,
    FLD_PRE_CORRECTION_PARSED_ELEMENTS, FLD_EXTRAN_SEC, FLD_EXTRAN_PMB, FLD_EXTRAN_SECONDARIES,
    FLD_CITY_ZIP4, FLD_PMB_INFO, FLD_CITY_FULLNAME, FLD_ORIG_ADDRESS_BLOCK, FLD_PO_BOX_DELIVERY_ONLY_ZIP,
    FLD_ADDRESS_BLOCK_ELEMENTS, FLD_ADDRESS_SUGGESTION_LIST, FLD_CASS_ZIP_PLUS4, FLD_INPUT_ZIP_PLUS4,
    FLD_ZIP_PLUS4, FLD_IS_FIVE_DIGIT_CODED, FLD_CASS_ORIG_DP};
// The array takes its size from the list, so an added or dropped id fails the build until this
// count is changed too.
static_assert(engineFilledFields.size() == 84);

// The same ids in ascending order, for a binary search per field of every
// record a batch writes.
constexpr auto SortedEngineFilledFields() {
  auto sorted = engineFilledFields;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}
constexpr auto sortedEngineFilledFields = SortedEngineFilledFields();

}  // namespace

namespace GeneralCode {

bool FieldIdList::Add(std::int32_t id) {
  if (names_.count(id) != 0) return false;
  platform::CString name = RecordFieldNameFromId(id);
  // An id without a name is refused before either container is touched, so a listed id has a name.
  if (name.IsEmpty()) return false;
  names_.emplace(id, std::move(name));
  order_.push_back(id);
  return true;
}

bool FieldIdList::ResetToGeocodeFields() {
  names_.clear();
  order_.clear();
  bool added = false;
  for (std::int32_t id : {FLD_GEOCODE_LATITUDE, FLD_GEOCODE_LONGITUDE, FLD_GEOCODE_FOOTNOTE, FLD_GEOCODE_MSA_CODE,
                          FLD_GEOCODE_CENSUS_TRACT, FLD_GEOCODE_CENSUS_BLOCK}) {
    added = Add(id);
  }
  return added;
}

std::int32_t FieldIdList::GetIdAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= order_.size()) return -1;
  return order_[static_cast<std::size_t>(index)];
}

// An empty list gives -1, the same value GetIdAt returns for a position outside the list.
std::int32_t FieldIdList::GetLastIndex() const { return static_cast<std::int32_t>(order_.size()) - 1; }

bool IsEngineFilledField(std::int32_t id) {
  return std::binary_search(sortedEngineFilledFields.begin(), sortedEngineFilledFields.end(), id);
}

// Leaves five digits, five digits with a hyphen and four more, or an empty string. "12345 - 6789"
// and "123456789" both become "12345-6789", while "1234" and "12345-67" are emptied.
void NormalizeZipText(platform::CString& text) {
  text.TrimLeft();
  if (text.IsEmpty()) return;
  text.TrimRight();
  std::string& s = text.str();
  if (s.size() < 5 || !ascii::AllDigits(std::string_view(s).substr(0, 5))) {
    s.clear();
    return;
  }
  // Blanks and hyphens after the fifth digit are dropped in any mix, so "12345-" ends up as plain
  // "12345".
  std::size_t end = 5;
  while (end < s.size() && (s[end] == ' ' || s[end] == '-')) ++end;
  s.erase(5, end - 5);
  if (s.size() == 5) return;
  if (s.size() == 9 && ascii::AllDigits(std::string_view(s).substr(5, 4))) {
    s.insert(5, 1, '-');
    return;
  }
  s.clear();
}

bool ListPrinters(std::vector<platform::CString>& names) {
  names.clear();
  const std::vector<std::string> printers = platform::InstalledPrinters();
  if (printers.empty()) return false;
  names.assign(printers.begin(), printers.end());
  return true;
}

bool IsInstalledPrinter(const platform::CString& name) {
  std::vector<platform::CString> printers;
  // The result can be ignored: without printers the vector stays empty and the loop finds no
  // match.
  ListPrinters(printers);
  // Both sides are folded to upper case, so names that differ only in ASCII case match.
  const std::string wanted = platform::ToUpperAscii(name.str());
  for (const platform::CString& printer : printers) {
    if (platform::ToUpperAscii(printer.str()) == wanted) return true;
  }
  return false;
}

}  // namespace GeneralCode
