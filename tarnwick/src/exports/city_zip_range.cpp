/*
 * Turns a caller's city line into that city's ZIP Code range and finance number by way of one
 * address lookup. RunLookup loads the line, sets the switches, runs the lookup and gives the city
 * it finds in the interface's buffer to WriteAnswer, which queries the database.
 * CityZipRangeInquiry turns any exception on that path into a log line and a failure answer.
 */
#include "exports/city_zip_range.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "exports/address_inquiry.h"
#include "exports/export_log.h"
#include "exports/open_state.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "result/inquiry/inquiry_field_copy.h"
#include "support/fixed_text.h"

namespace {
namespace city_zip_range_parts {

constexpr int kAnswered = 0;
constexpr int kFailed = 1;
constexpr std::size_t kRangeZipDigits = 5;
constexpr std::size_t kRangeFinanceDigits = 6;
constexpr std::size_t kCityCharacters = 32;

// The caller's line as the one input line of the lookup.
void AddInputLine(vqm::LookupData& data, const GET_ZIPCODE_STRUCT& block) {
  const std::string_view text = inquiry_fields::FieldText(block.input_cityst);
  std::vector<char> line(text.begin(), text.end());
  // The NUL is stored but not counted: "AUSTIN TX" goes in as ten characters with length 9.
  line.push_back('\0');
  data.lines.AddLine(line.data(), static_cast<int>(text.size()));
}

// This lookup's switches, on its own interface and result only.
void SetLookupSwitches(vqm::AddressLookupInterface& lookup, LookupResult& result) {
  result.standardizedFlag = 1;
  lookup.candidateList = false;
  lookup.lookupContext.dpvThisCall = 0;
  for (const std::size_t request : DpvDetailRecord::kRequests) result.dpv.SetRequested(request, false);
  result.dpv.rdiRequested = false;
}

// The city the lookup found and its state code.
struct FoundCity {
  std::int32_t city = -1;
  std::int32_t state = -1;
};

// Reads the interface's buffer, not the lookup data, so it must run after the lookup and while the
// interface is still held.
FoundCity FoundCityOf(vqm::AddressLookupInterface& lookup) {
  const RecordLocator& city = lookup.Afbuf().city;
  return {city.CityEntry(), city.StateIndex()};
}

void WriteAnswer(GET_ZIPCODE_STRUCT& block, const LookupResult& result, const FoundCity& found) {
  const std::string city(FixedText(result.cityName).substr(0, kCityCharacters));
  const std::string state(FixedText(result.stateName));
  inquiry_fields::CopyBounded(block.output_cityst, city + " " + state);
  const std::int32_t highest = AmsDatabase::GetHighestCityZip(found.city, found.state);
  inquiry_fields::CopyBounded(block.high_zipcode, inquiry_fields::PaddedNumber(highest, kRangeZipDigits));
  // Needs highest from the call above, because the finance number is that of the segment holding
  // this ZIP Code. The state comes before the city here, while the highest and lowest ZIP Code
  // calls take the city first.
  const std::int32_t finance = AmsDatabase::FindSegmentForZip(found.state, found.city, highest);
  inquiry_fields::CopyBounded(block.finance_num, inquiry_fields::PaddedNumber(finance, kRangeFinanceDigits));
  const std::int32_t lowest = AmsDatabase::GetLowestCityZip(found.city, found.state);
  inquiry_fields::CopyBounded(block.low_zipcode, inquiry_fields::PaddedNumber(lowest, kRangeZipDigits));
}

int RunLookup(GET_ZIPCODE_STRUCT& block, vqm::AddressLookupInterface& lookup) {
  const auto data = std::make_shared<vqm::LookupData>();
  PublishInquiryLookupData(data);
  AddInputLine(*data, block);
  SetLookupSwitches(lookup, data->result);
  const std::uint32_t sequence = NextInquirySequence();
  // The returned list is dropped and not attached to the interface; the call only places an empty
  // entry under this sequence number.
  CacheInquiryCandidates(sequence);
  lookup.LookupTheAddress(data.get(), 0, static_cast<std::int32_t>(sequence), 0, nullptr, 0);
  WriteAnswer(block, data->result, FoundCityOf(lookup));
  return kAnswered;
}

}  // namespace city_zip_range_parts
}  // namespace

int CityZipRangeInquiry(GET_ZIPCODE_STRUCT& block, vqm::AddressLookupInterface& lookup) {
  using namespace city_zip_range_parts;
  try {
    return RunLookup(block, lookup);
  } catch (...) {
    // WriteAnswer fills the block field by field, so fields written before an exception keep their
    // new values.
    LogLookupException();
    return kFailed;
  }
}
