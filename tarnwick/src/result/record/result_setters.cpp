// Settling the lookup result after the street step: a result of the ZIP
// Code alone, the saved result restored around the chosen candidate with
// the choice of its city name, and the candidate marked used.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/access/directory_accessors.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"

namespace {

constexpr std::int32_t kZipOnlyResultCode = 50;
constexpr int kKeyCityOption = 26;
constexpr int kFromTheLastLine = 1;

// The five characters as a ZIP Code, or 0 when one is not a digit.
std::int32_t ZipOfText(const std::array<char, 6>& text) {
  for (int k = 0; k < 5; ++k)
    if (std::isdigit(static_cast<unsigned char>(text[static_cast<std::size_t>(k)])) == 0) return 0;
  return static_cast<std::int32_t>(std::strtol(std::string(text.data(), 5).c_str(), nullptr, 10));
}

}  // namespace

void ZIP5::SetZipOnlyResult(std::int32_t zip) {
  Bfbuf().match.record_type_code = 0;
  if (currentResult == nullptr) return;
  LookupResult& result = *currentResult;
  result.assignedCodes.zip = zip;
  result.assignedCodes.zip4 = 0;
  result.assignedCodes.deliveryPoint = -1;
  result.assignedCodes.Normalize();
  result.deliveryPointValid = 0;
  result.deliveryPointCopy = -1;
  result.recordTypeCode = 0;
  result.resultCode = kZipOnlyResultCode;
}

int ZIP5::MarkCandidateUsed() {
  BFBUF& bfbuf = Bfbuf();
  bfbuf.candidateUsed = 1;
  bfbuf.candidateTaken = 1;
  bfbuf.candidateZip = currentResult != nullptr ? currentResult->assignedCodes.zip : 0;
  bfbuf.match.Reset();
  const InputTextTable& table = TextTable();
  const int g = bfbuf.candidateWordGroup;
  const int groupStart = g >= 0 && g < std::min(table.groupCount, kMaxWordGroups) ? table.GroupStart(g) : 0;
  return std::max(Afbuf().street_start, groupStart);
}

void ZIP5::RestoreResultWithCandidate(const LookupResult& saved) {
  if (currentResult == nullptr) return;
  LookupResult& result = *currentResult;
  const MatchRecord& candidate = Bfbuf().match;
  LookupResult restored = saved;
  if (candidate.zip > 0) restored.headers = result.headers;
  result = restored;
  if (candidate.zip > 0) {
    result.SetZip(candidate.zip);
    result.assignedCodes.zip4 = candidate.addon;
    result.assignedCodes.Normalize();
    result.SetDeliveryPoint(candidate.delivery_point);
    result.deliveryPointValid = result.hasDeliveryPoint;
    result.deliveryPointCopy = candidate.delivery_point;
  }
  if (chooseResultCity != 0 && Afbuf().city.CityEntry() >= 0) ChooseCandidateCity();
}

bool ZIP5::KeyCityAgreesWithInputZip(std::int32_t city, std::int32_t state) {
  const AFBUF& afbuf = Afbuf();
  for (const std::int32_t zip : {afbuf.matchedZip, ZipOfText(afbuf.zipText)}) {
    if (zip > 0 && DirectoryImageAccessors::ZipHasCity(city, state, zip) > 0) return true;
  }
  return false;
}

void ZIP5::ChooseCandidateCity() {
  LookupResult& result = *currentResult;
  const AFBUF& afbuf = Afbuf();
  const std::int32_t zip = result.assignedCodes.zip;
  const std::int32_t c = afbuf.city.CityEntry();
  const std::int32_t s = afbuf.city.StateIndex();
  std::int32_t keyCity = -1;
  std::int32_t keyState = -1;
  const bool found =
      DirectoryImageAccessors::FindZipCityByKey(zip, Bfbuf().match.code.code, &keyCity, &keyState) >= 0 && keyCity >= 0;
  const bool skipped = found && afbuf.skipMarkedCities != 0 && DirectoryImageAccessors::GetTrailerMark(keyCity) == 1;
  const auto take = [&result](std::int32_t city, std::int32_t state) {
    if (city < 0) return;
    result.SetCityFromRecord(city, state, true);
    result.SetNameFromCodeIndex(state);
  };
  if (afbuf.zip_kind == kFromTheLastLine) {
    if (found) {
      if (!skipped) take(keyCity, keyState);
      return;
    }
    take(DirectoryImageAccessors::ResolveZipCityArgs(c, s, zip), s);
    return;
  }
  const std::int32_t resolved = DirectoryImageAccessors::ResolveZipCityArgs(c, s, zip);
  if (lookupOptions.Get(kKeyCityOption) != 0 && DirectoryImageAccessors::ZipCityHasFlag40(c, s, zip) == 0) {
    if (found && !skipped && Bfbuf().candidateUsed == 0) {
      take(keyCity, keyState);
    } else {
      take(resolved, s);
    }
    return;
  }
  if (!found || keyCity == resolved || skipped || afbuf.fiveDigitZip != 0) return;
  if (KeyCityAgreesWithInputZip(keyCity, keyState)) take(keyCity, keyState);
}
