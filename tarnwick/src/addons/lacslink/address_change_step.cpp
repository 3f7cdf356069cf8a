// The steps of a LACSLink conversion that build the new address: the
// address change for a delivery-point code, the copy of its record into the
// output with the last line, and the urbanization of the code's ZIP+4.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addons/lacslink/address_change.h"
#include "addons/lacslink/lookup.h"
#include "addons/lacslink/record_tables.h"
#include "database/data_files/file_mapper.h"

namespace {

constexpr std::uint32_t kChangeUrbanizationFile = 30;
constexpr std::size_t kChangeZip4Width = 9;
// A city name of up to 13 characters, such as "SAN FRANCISCO", is kept in full in the last line.
constexpr std::size_t kLongestPlainCity = 13;

// The target may be narrower than the source, which is then cut at the right; a wider target does
// not compile, as its tail would have no source.
template <std::size_t N, std::size_t M>
void CopyChangeField(std::array<char, N>& to, const std::array<char, M>& from) {
  static_assert(N <= M);
  std::copy_n(from.begin(), N, to.begin());
}

// The view points into the field, so the field must outlive it. An all-blank field gives an empty
// view.
template <std::size_t N>
std::string_view TrimmedChangeField(const std::array<char, N>& field) {
  const std::string_view text(field.data(), N);
  const std::size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace

namespace lacs {

// Returns false with the output untouched when no address results. Once the address is filled in,
// the answer is true whatever becomes of the urbanization, which is an optional extra.
bool Lookup::ApplyAddressChange(LookupOutput& output, const std::string& code) {
  std::array<char, 11> key{};
  key.fill(' ');
  // A shorter code is followed by blanks and a longer one is cut at 11 characters.
  std::copy_n(code.begin(), std::min(key.size(), code.size()), key.begin());
  const ncla::AddressChange change(key.data(), hint_.data(), directory_, UsesSha256() ? 1 : 0);
  if (change.Status() != ncla::kAddressChanged || !change.GetResult()) return false;
  FillOutput(output, change);
  const std::string_view zip4(key.data(), kChangeZip4Width);
  if (zip4.find_first_not_of(' ') == std::string_view::npos) return true;
  ncla::Urbanization urbanizations(kChangeUrbanizationFile, ncla::FileMapper::kProcessDefault);
  if (!urbanizations.IsOpen()) return true;
  urbanizations.SelectKeyField(std::string(ncla::CharsField<kChangeZip4Width>::kName));
  if (urbanizations.Find(std::string(zip4), true)) {
    const std::string_view name = urbanizations.FieldText<2>();
    // Takes the full width of output.urbanization from the field, which must be at least that
    // wide. After a miss the output keeps what it held.
    std::copy_n(name.begin(), output.urbanization.size(), output.urbanization.begin());
  }
  return true;
}

void Lookup::FillOutput(LookupOutput& output, const ncla::AddressChange& change) {
  // This shared pointer keeps the record alive while the views below point into it.
  const std::shared_ptr<ncla::TRecord> found = change.GetResult();
  if (!found) return;
  const ncla::TRecord& record = *found;
  CopyChangeField(output.deliveryLine, record.deliveryLine);
  CopyChangeField(output.primaryNumber, record.primaryNumber);
  CopyChangeField(output.preDirectional, record.preDirectional);
  CopyChangeField(output.streetName, record.streetName);
  CopyChangeField(output.suffix, record.suffix);
  CopyChangeField(output.postDirectional, record.postDirectional);
  CopyChangeField(output.unitDesignator, record.secondaryDescriptor);
  CopyChangeField(output.secondaryNumber, record.secondaryNumber);
  CopyChangeField(output.carrierRoute, record.carrierRoute);
  output.recordTypeLetter = record.recordType[0];
  std::string_view city = TrimmedChangeField(record.cityName);
  // Shortens the name in the last line only; output.city still receives the full name below.
  if (abbreviateCity_ && city.size() > kLongestPlainCity) city = TrimmedChangeField(record.cityAbbreviation);
  const std::string_view zip(record.zip.data(), record.zip.size());
  // Unlike the record's own last line, this one has no comma and ends with the delivery point: key
  // 12345678901 gives "ANYTOWN IL 12345-6789-01".
  std::string line(city);
  line += ' ';
  line.append(record.state.data(), record.state.size());
  line += ' ';
  line += zip.substr(0, 5);
  line += '-';
  line += zip.substr(5, 4);
  line += '-';
  line += zip.substr(9, 2);
  // Blanks first, as the line is usually shorter than the field and would otherwise leave old
  // characters behind it.
  output.lastLine.fill(' ');
  std::copy_n(line.begin(), std::min(line.size(), output.lastLine.size()), output.lastLine.begin());
  CopyChangeField(output.city, record.cityName);
  CopyChangeField(output.state, record.state);
  CopyChangeField(output.zipBlock, record.zip);
  output.zipCodes.fill(' ');
  CopyChangeField(output.zipCodes, record.zip);
}

}  // namespace lacs
