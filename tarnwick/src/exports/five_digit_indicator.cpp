/*
 * Decides the five-digit indicator in two stages: FiveDigitFactsOf gathers plain values from the
 * block, the result and the lookup interface, and DecideFiveDigitIndicator works on those values
 * alone. The city's ZIP Codes are fetched through the collector passed in, and only when the
 * decision reaches a known city, so the rules can run without a directory.
 */
#include "exports/five_digit_indicator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "database/access/directory_accessors.h"
#include "database/access/zip_index_list.h"
#include "exports/inquiry_block.h"
#include "exports/inquiry_input.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_result.h"
#include "support/fixed_text.h"

namespace {
namespace five_digit_parts {

constexpr int kRetccNoZip4 = 10;
constexpr int kRetccNoZip4Other = 11;
constexpr int kRetccCityZip = 21;
constexpr int kRetccZipOnly = 22;
constexpr std::size_t kCityWidth = 32;
constexpr std::int32_t kCityNotFound = -1;

// Only the first 32 characters count; longer names that differ after that are the same city.
bool SameCity(const std::string& a, const std::string& b) {
  return a.substr(0, kCityWidth) == b.substr(0, kCityWidth);
}

// With several ZIP Codes the result's own must be among them: for 10001 and 10002, a result of
// 10002 gives 'Y' and 10003 gives 'N'. An empty list gives 'N'.
char FromCityZips(const FiveDigitFacts& f, const std::vector<std::int32_t>& zips, std::int32_t& newZip) {
  if (zips.size() >= 2) {
    if (f.resultZip <= 0) return 'N';
    const bool listed = std::find(zips.begin(), zips.end(), f.resultZip) != zips.end();
    return f.resultZip >= zips.front() && listed ? 'Y' : 'N';
  }
  // The test for an empty name keeps two blank cities from passing as equal.
  if (zips.size() == 1 && !f.resultCity.empty() && SameCity(f.resultCity, f.inputCity)) {
    newZip = zips.front();
    return 'Y';
  }
  return 'N';
}

char FromCity(const FiveDigitFacts& f, const CityZipCollector& cityZips, std::int32_t& newZip) {
  if (f.stateNumber < 1) return 'N';
  if (f.cityNumber > 0) return FromCityZips(f, cityZips(f.cityNumber, f.stateNumber), newZip);
  if (f.cityNumber == kCityNotFound) {
    // With the city not found, 'Y' needs a result ZIP equal to the one in the input.
    return f.resultZip > 0 && f.resultZip == f.lastLineZip && !f.resultCity.empty() ? 'Y' : 'N';
  }
  return 'N';
}

}  // namespace five_digit_parts
}  // namespace

std::vector<std::int32_t> CollectDirectoryCityZips(std::int32_t city, std::int32_t state) {
  using namespace five_digit_parts;
  ZipIndexList list;
  std::vector<std::int32_t> zips;
  // A failed collection returns an empty list, which ends as 'N'.
  if (DirectoryImageAccessors::CollectCityZips(list, city, state) < 0) return zips;
  for (auto entry = list.Begin(); entry != list.End(); ++entry) zips.push_back(entry->Zip());
  return zips;
}

FiveDigitAnswer DecideFiveDigitIndicator(const FiveDigitFacts& f, const CityZipCollector& cityZips) {
  using namespace five_digit_parts;
  FiveDigitAnswer answer;
  // The order of the branches counts: footnote A1 is settled first, so an add-on or footnote AA
  // matters only without it. If none applies, the indicator stays blank.
  if (f.check && f.footnoteA1) {
    if (f.retcc == kRetccCityZip || f.retcc == kRetccNoZip4 || f.retcc == kRetccNoZip4Other) {
      answer.indicator = FromCity(f, cityZips, answer.newZip);
    } else if (f.retcc == kRetccZipOnly) {
      answer.indicator = f.resultZip != 0 ? 'Y' : 'N';
    } else {
      answer.indicator = 'N';
    }
  } else if (f.footnoteA1) {
    answer.indicator = 'N';
  } else if (f.addonGiven || f.footnoteAA) {
    answer.indicator = 'Y';
  }
  return answer;
}

FiveDigitFacts FiveDigitFactsOf(const ZIP4_PARM& parm, const LookupResult& result,
                                vqm::AddressLookupInterface& lookup) {
  FiveDigitFacts f;
  f.check = lookup.fiveDigitCheck;
  f.footnoteA1 = result.GetDpvFootnoteFlag("A1") != 0;
  f.footnoteAA = result.GetDpvFootnoteFlag("AA") != 0;
  f.retcc = parm.retcc;
  f.addonGiven = !FieldText(parm.addon).empty();
  f.stateNumber = lookup.Afbuf().city.StateIndex();
  f.cityNumber = lookup.Afbuf().city.CityEntry();
  f.resultZip = result.assignedCodes.zip;
  // Text that does not start with a number becomes 0, which can never equal a result ZIP above 0.
  f.lastLineZip = std::atoi(FieldText(result.inputZip.data(), 5).c_str());
  f.resultCity = std::string(FixedText(result.cityName));
  f.inputCity = std::string(FixedText(result.parsed.parsedCity));
  return f;
}
