/*
 * Converts an old address to its new one through the LACSLink tables. Convert builds a
 * blank-filled key of ZIP Code and address line, TestKeyPresence digests it and asks the presence
 * table, and LookupAndConvert fetches the code and applies the address change. If the key is
 * missing, RetryWithoutSecondary cuts the unit from the line and runs the same two steps once
 * more. The steps pass their results through members, chiefly keyDigest_ and status_, so their
 * order matters. The digest kind, the data date and the open flag are shared by the whole process.
 */
#include "addons/lacslink/lookup.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "addons/lacslink/table_lookup.h"
#include "database/data_files/file_mapper.h"

namespace lacs {

namespace {

constexpr std::uint32_t kLookupTranslationsFile = 9;
constexpr std::uint32_t kLookupPresenceFile = 51;
constexpr std::uint32_t kLookupHeaderFile = 7;
constexpr std::uint32_t kLookupStreetsFile = 36;
constexpr std::uint32_t kLookupLcdFile = 16;
constexpr std::int32_t kLookupTableMode = ncla::FileMapper::kProcessDefault;
constexpr std::string_view kUnreadDate = "99999999";
constexpr std::string_view kCodeNine = "00000000009";
constexpr std::size_t kLookupZipLength = 5;

// The process-wide LACSLink state. The header read and the updates of the
// date and the digest kind run under the guard, so lookups built at once on
// several threads read the header once and never see half a date.
struct LacsState {
  std::mutex guard;
  std::atomic<bool> LacsTablesOpen{false};
  std::atomic<bool> LacsHeaderRead{false};
  std::atomic<bool> LacsUsesSha256{false};
  std::string LacsDate = "        ";
};

LacsState& State() {
  static LacsState state;
  return state;
}

template <std::size_t N>
void SetField(std::array<char, N>& field, std::string_view text) {
  // Longer text is cut to the field and shorter text is filled up with blanks.
  field.fill(' ');
  std::copy_n(text.begin(), std::min(N, text.size()), field.begin());
}

template <std::size_t N>
bool IsBlank(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

template <std::size_t N>
std::string TrimmedField(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  // For an all-blank field the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string WithoutTrailingSpaces(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

std::string_view LacsStatusText(std::int32_t status) {
  switch (status) {
    case kLacsConverted: return "A ";
    case kLacsNoRecord: return "00";
    case kLacsNoNewAddress: return "14";
    case kLacsConvertedWithoutSecondary: return "92";
    case kLacsCodeNine: return "09";
    default: return "Invalid";
  }
}

void AddressZip::SetZip(std::string_view zip) {
  std::fill_n(chars_.begin(), kZipWidth, ' ');
  std::copy_n(zip.begin(), std::min(kZipWidth, zip.size()), chars_.begin());
}

void AddressZip::SetAddress(std::string_view line) {
  std::fill(chars_.begin() + kZipWidth, chars_.end(), ' ');
  std::copy_n(line.begin(), std::min(kAddressWidth, line.size()), chars_.begin() + kZipWidth);
}

Lookup::Lookup(bool expectSha256, bool abbreviateCity)
    : translations_(kLookupTranslationsFile, kLookupTableMode),
      presence_(kLookupPresenceFile, kLookupTableMode),
      header_(kLookupHeaderFile, kLookupTableMode),
      streets_(kLookupStreetsFile, kLookupTableMode),
      abbreviateCity_(abbreviateCity),
      lcd_(kLookupLcdFile, kLookupTableMode) {
  keyDigest_.fill(' ');
  primary_.fill(' ');
  designator_.fill(' ');
  secondary_.fill(' ');
  convertedCode_.fill(' ');
  hint_.fill(' ');
  output_.returnCode.clear();
  ReadHeaderOnce(expectSha256);
}

Lookup::~Lookup() = default;

void Lookup::ReadHeaderOnce(bool expectSha256) {
  LacsState& state = State();
  // A first test without the guard keeps later lookups cheap; the second one under the guard stops
  // a thread that waited from reading the header again.
  if (state.LacsHeaderRead.load()) return;
  const std::lock_guard<std::mutex> hold(state.guard);
  if (state.LacsHeaderRead.load()) return;
  if (!header_.IsOpen()) {
    // The read flag stays false on this path and the next, so the next lookup built tries the
    // header again.
    state.LacsDate = kUnreadDate;
    return;
  }
  if (!header_.ReadHeaderRecords()) {
    state.LacsDate = kUnreadDate;
    return;
  }
  const bool sha256 = header_.NamesSha256();
  state.LacsDate = header_.DataDate();
  state.LacsUsesSha256.store(sha256);
  // Only the date reports the mismatch; the digest kind stays the one the header names, and the
  // header counts as read.
  if (sha256 != expectSha256) state.LacsDate = kUnreadDate;
  // Set last, because a lookup that sees this flag skips the guard and relies on the digest kind
  // being in place.
  state.LacsHeaderRead.store(true);
}

std::string Lookup::DataDate() {
  LacsState& state = State();
  const std::lock_guard<std::mutex> hold(state.guard);
  return state.LacsDate;
}

bool Lookup::UsesSha256() { return State().LacsUsesSha256.load(); }

void Lookup::ResetState() {
  LacsState& state = State();
  const std::lock_guard<std::mutex> hold(state.guard);
  state.LacsTablesOpen.store(false);
  state.LacsHeaderRead.store(false);
  state.LacsUsesSha256.store(false);
  state.LacsDate = "        ";
}

// Once the tables were found open, the answer holds for the process until ResetState; a negative
// answer is tested again at the next call. The translations table is not among those required.
bool Lookup::TablesAreOpen() {
  LacsState& state = State();
  if (state.LacsTablesOpen.load()) return true;
  const bool open = presence_.IsOpen() && header_.IsOpen() && lcd_.IsOpen() && streets_.IsOpen();
  state.LacsTablesOpen.store(open);
  return open;
}

void Lookup::PrepareKey() {
  if (zipText_.size() < kLookupZipLength) return;
  if (!IsBlank(designator_) && !IsBlank(secondary_)) {
    const std::string designator = TrimmedField(designator_);
    const std::size_t at = designator.empty() ? std::string::npos : addressLine_.rfind(designator);
    // The position was found in addressLine_, but it fits workingLine_ because the two are still
    // equal here. "123 MAIN ST APT 4" with designator "APT" becomes "123 MAIN ST # 4"; the last
    // occurrence is taken, so the same letters earlier in the street name stay.
    if (at != std::string::npos) workingLine_.replace(at, designator.size(), "#");
  }
  addressZip_.SetAddress(workingLine_);
  addressZip_.SetZip(zipText_);
}

bool Lookup::Convert(const std::string& addressLine, const std::string& primary, const std::string& secondary,
                     const std::string& designator, const std::string& zip, Zip4ReverseLookup* directory) {
  zipText_ = zip;
  addressLine_ = addressLine;
  workingLine_ = addressLine;
  SetField(primary_, primary);
  SetField(designator_, designator);
  SetField(secondary_, secondary);
  directory_ = directory;
  convertedCode_.fill(' ');
  status_ = kLacsInvalid;
  if (!TablesAreOpen()) return false;
  PrepareKey();
  if (TestKeyPresence()) {
    LookupAndConvert();
  } else {
    RetryWithoutSecondary();
  }
  output_.returnCode = std::string(LacsStatusText(status_));
  // Judged by status_ and not by the results of the steps, since LookupAndConvert returns false
  // even when the retry it started has converted the address.
  return status_ == kLacsConverted || status_ == kLacsConvertedWithoutSecondary;
}

bool Lookup::TestKeyPresence() {
  // The digest covers all 55 characters, trailing blanks included, so the blank filling is part of
  // the key. It stays in keyDigest_ for LookupAndConvert.
  keyDigest_ = DigestKey(addressZip_.data(), addressZip_.size(), State().LacsUsesSha256.load());
  if (!presence_.IsOpen()) {
    status_ = kLacsNoRecord;
    return false;
  }
  return presence_.Contains(keyDigest_.data());
}

bool Lookup::LookupAndConvert() {
  const TableLookup table(keyDigest_, State().LacsUsesSha256.load());
  if (!table.IsFound()) {
    // This function and RetryWithoutSecondary call each other; the flag ends that after one retry.
    if (secondAttempt_) {
      status_ = kLacsNoRecord;
    } else {
      RetryWithoutSecondary();
    }
    return false;
  }
  SetField(convertedCode_, std::string_view(table.GetCode()).substr(0, convertedCode_.size()));
  SetField(hint_, table.GetHint());
  // This code is settled before any address change is tried, and it returns true so that a retry
  // keeps the status too.
  if (std::string_view(convertedCode_.data(), convertedCode_.size()) == kCodeNine) {
    status_ = kLacsCodeNine;
    return true;
  }
  const std::string code(convertedCode_.data(), convertedCode_.size());
  if (ApplyAddressChange(output_, code) || ConvertThroughTranslations()) {
    // The retry sets its own status before it calls here, and that must survive a success.
    if (status_ != kLacsConvertedWithoutSecondary) status_ = kLacsConverted;
    return true;
  }
  status_ = kLacsNoNewAddress;
  return false;
}

void Lookup::RetryWithoutSecondary() {
  secondAttempt_ = true;
  if (IsBlank(designator_) && IsBlank(secondary_)) {
    status_ = kLacsNoRecord;
    return;
  }
  // Cuts the original line, not the one with "#": "123 MAIN ST APT 4" becomes "123 MAIN ST". The
  // ZIP Code part of the key stays as PrepareKey left it.
  std::string line = addressLine_;
  if (!IsBlank(designator_)) {
    const std::string designator = TrimmedField(designator_);
    const std::size_t at = designator.empty() ? std::string::npos : addressLine_.rfind(designator);
    if (at != std::string::npos) line = addressLine_.substr(0, at);
  }
  cutLine_ = WithoutTrailingSpaces(line);
  addressZip_.SetAddress(cutLine_);
  // The unit is no longer part of the key, so its fields are blanked to match.
  designator_.fill(' ');
  secondary_.fill(' ');
  if (TestKeyPresence()) {
    status_ = kLacsConvertedWithoutSecondary;
    if (LookupAndConvert()) return;
  }
  // Reached also when the shorter key was found but gave no new address, so a failed retry reports
  // "00" and not "14".
  status_ = kLacsNoRecord;
}

}  // namespace lacs
