#include <algorithm>
#include <string>

#include "addons/dpv/acquisition.h"
#include "addons/dpv/data_set_checks.h"
#include "lookup/zip_code_triple.h"

namespace dpv {
namespace {

constexpr std::uint8_t kHsrRequiresUnit = 6;
constexpr std::uint8_t kHsrVoids = 3;

template <std::size_t N>
bool FieldBlank(const std::array<char, N>& field) {
  return std::all_of(field.begin(), field.end(), [](char c) { return c == ' '; });
}

// Trailing spaces are ignored, so "0" followed by nine spaces is zero, while a blank field, "00"
// or a "0" after a leading space is not.
bool UnitIsZero(const std::array<char, 10>& unit) {
  std::size_t end = unit.size();
  while (end > 0 && unit[end - 1] == ' ') --end;
  return end == 1 && unit[0] == '0';
}

void SetConfirmation(DpvDetailRecord& record, char letter) {
  record.bytes[DpvDetailRecord::kConfirmation] = letter;
  record.bytes[DpvDetailRecord::kConfirmationCopy] = letter;
}

char Answer(bool hit) { return hit ? 'Y' : 'N'; }

}  // namespace

bool Acquisition::ProbeDeliveryPoint(DpvDetailRecord& record, bool& found) const {
  found = BuildDeliveryPointKey(record, translation_.get());
  const KeyDigestBytes digest = DpvDigest(record.deliveryPointKey.data(), record.deliveryPointKey.size());
  record.keyDigest = digest;
  const ShadEmdpLookup* probe = probes_[kTableHsa].get();
  return probe != nullptr && probe->ContainsDigest(digest, &SharedTables.tables[kTableHsa].stream);
}

// Sets 'Y' for a hit, 'D' for a hit whose unit is blank where the conditions below call for one,
// 'S' for a hit with unit zero in a highrise or a hit only after dropping the unit, and 'N'
// otherwise.
void Acquisition::ConfirmDeliveryPoint(DpvDetailRecord& record, int recordType, bool keepY) const {
  // This exit comes before any key is built, so the record's digest stays as it was.
  if (recordType == kTypeRuralRoute && FieldBlank(record.primaryNumber)) return SetConfirmation(record, 'N');
  bool found = false;
  if (ProbeDeliveryPoint(record, found)) {
    if (UnitIsZero(record.unitNumber) && (recordType == kTypeHighrise || recordType == kTypeHighriseDefault)) {
      return SetConfirmation(record, 'S');
    }
    SetConfirmation(record, 'Y');
    const bool unitBlank = FieldBlank(record.unitDesignator) && FieldBlank(record.unitNumber);
    // The mask test turns away a type only when bits 16 and 1 are both set: 17 and 19 are
    // excluded, while 16 or 1 alone passes.
    if ((found || recordType == kTypeHighrise) && unitBlank && recordType != kTypeStreetCheck &&
        (recordType & 17) != 17 && !keepY) {
      SetConfirmation(record, 'D');
    }
    return;
  }
  SetConfirmation(record, 'N');
  if (FieldBlank(record.unitDesignator) && FieldBlank(record.unitNumber)) {
    record.unitDroppedRetry = false;
    return;
  }
  // The retry without a unit works on a copy, so if it misses too, the record keeps its unit and
  // the digest of the full key.
  DpvDetailRecord copy = record;
  copy.unitDesignator.fill(' ');
  copy.unitNumber.fill(' ');
  bool copyFound = false;
  if (ProbeDeliveryPoint(copy, copyFound)) {
    // Taking over the copy also takes its digest, so the attribute probes then ask about the
    // address without its unit.
    record = copy;
    SetConfirmation(record, 'S');
  }
  // Set after the assignment above, which would overwrite it. It tells that the retry was made,
  // whether or not it hit.
  record.unitDroppedRetry = true;
}

bool Acquisition::ProbeTable(DpvTableId table, const DpvDetailRecord& record) const {
  const ShadEmdpLookup* probe = probes_[table].get();
  if (probe == nullptr) return false;
  return probe->ContainsDigest(record.keyDigest, &SharedTables.tables[table].stream);
}

void Acquisition::ProbeMembership(DpvTableId table, DpvDetailRecord& record, std::size_t request,
                                  std::size_t result) const {
  // When nothing was requested the result byte keeps its earlier value.
  if (record.Requested(request)) record.bytes[result] = Answer(ProbeTable(table, record));
}

void Acquisition::ProbeHsy(DpvDetailRecord& record) const {
  if (!record.Requested(DpvDetailRecord::kHsyRequest)) return;
  if (!ProbeTable(kTableHsy, record)) {
    record.bytes[DpvDetailRecord::kHsyResult] = 'N';
    return;
  }
  record.bytes[DpvDetailRecord::kHsyResult] = 'Y';
  const ShadEmdpLookup* hsz = probes_[kTableHsz].get();
  const std::uint8_t value = hsz == nullptr ? 0 : hsz->ByteValueOfDigest(record.keyDigest, &SharedTables.tables[kTableHsz].stream);
  record.bytes[DpvDetailRecord::kHszValue] = static_cast<char>(value);
}

void Acquisition::ProbeHsr(DpvDetailRecord& record) const {
  const ShadEmdpLookup* hsr = probes_[kTableHsr].get();
  const std::uint8_t code = hsr == nullptr ? 0 : hsr->NibbleValueOfDigest(record.keyDigest, &SharedTables.tables[kTableHsr].stream);
  record.bytes[DpvDetailRecord::kHsrCode] = static_cast<char>(code);
  if (code == kHsrRequiresUnit) record.hsrRequiresUnit = true;
  if (code == kHsrVoids) record.hsrVoidsConfirmation = true;
}

bool Acquisition::ConfirmLocked(DpvDetailRecord& record, int recordType, bool keepY, bool attributes) {
  // A ZIP+4 with a space in it is turned down before the lock is taken, with the record unchanged.
  if (std::find(record.zip4Text.begin(), record.zip4Text.end(), ' ') != record.zip4Text.end()) return false;
  const std::lock_guard<std::mutex> hold(*queryMutex_);
  currentZip4_ = record.zip4Text;
  // SelectSegment reads currentZip4_, so the ZIP+4 must be stored first. One beginning with "12"
  // selects segment 12, and the lock must cover the probing too, since another query could replace
  // the shared segment.
  if (split_) SelectSegment();
  ConfirmDeliveryPoint(record, recordType, keepY);
  // True means that the query ran, not that the address was confirmed.
  if (!attributes || record.Confirmation() == 'N') return true;
  ProbeMembership(kTableHsc, record, DpvDetailRecord::kHscRequest, DpvDetailRecord::kHscResult);
  ProbeMembership(kTableHsv, record, DpvDetailRecord::kHsvRequest, DpvDetailRecord::kHsvResult);
  ProbeMembership(kTableHsx, record, DpvDetailRecord::kHsxRequest, DpvDetailRecord::kHsxResult);
  // This reads the result byte set by the probe just before, so the two must stay in this order.
  if (record.Requested(DpvDetailRecord::kHsxRequest) && record.Requested(DpvDetailRecord::kHsrRequest) &&
      record.bytes[DpvDetailRecord::kHsxResult] == 'Y') {
    ProbeHsr(record);
  }
  ProbeMembership(kTableHsp, record, DpvDetailRecord::kHspRequest, DpvDetailRecord::kHspResult);
  ProbeMembership(kTableHsu, record, DpvDetailRecord::kHsuRequest, DpvDetailRecord::kHsuResult);
  ProbeMembership(kTableHsn, record, DpvDetailRecord::kHsnRequest, DpvDetailRecord::kHsnResult);
  ProbeMembership(kTableHst, record, DpvDetailRecord::kHstRequest, DpvDetailRecord::kHstResult);
  ProbeHsy(record);
  ProbeMembership(kTableHsd, record, DpvDetailRecord::kHsdRequest, DpvDetailRecord::kHsdResult);
  return true;
}

bool Acquisition::QueryDeliveryPoint(DpvDetailRecord& record, int recordType, bool keepY) {
  return ConfirmLocked(record, recordType, keepY, true);
}

bool Acquisition::ConfirmUnderLock(DpvDetailRecord& record, int recordType, bool keepY) {
  return ConfirmLocked(record, recordType, keepY, false);
}

void Acquisition::QueryAttributes(DpvDetailRecord& record) const {
  if (record.Confirmation() == 'N') return;
  ProbeMembership(kTableHsc, record, DpvDetailRecord::kHscRequest, DpvDetailRecord::kHscResult);
  ProbeMembership(kTableHsv, record, DpvDetailRecord::kHsvRequest, DpvDetailRecord::kHsvResult);
  if (record.Requested(DpvDetailRecord::kHsxRequest)) {
    ProbeMembership(kTableHsx, record, DpvDetailRecord::kHsxRequest, DpvDetailRecord::kHsxResult);
    if (record.Requested(DpvDetailRecord::kHsrRequest) && record.bytes[DpvDetailRecord::kHsxResult] == 'Y') {
      ProbeHsr(record);
    }
    // A voiding code withdraws the confirmation and blanks the three results already written. Only
    // the main letter changes; the confirmation copy keeps its value.
    if (record.hsrVoidsConfirmation) {
      record.bytes[DpvDetailRecord::kConfirmation] = 'N';
      record.bytes[DpvDetailRecord::kHscResult] = ' ';
      record.bytes[DpvDetailRecord::kHsvResult] = ' ';
      record.bytes[DpvDetailRecord::kHsxResult] = ' ';
    }
  }
  // Tested outside the request block, so a flag raised earlier also ends the query here.
  if (record.hsrVoidsConfirmation) return;
  // A space anywhere in the carrier route code skips this probe and leaves its result byte alone.
  if (record.Requested(DpvDetailRecord::kHspRequest) && !std::count(record.carrierRouteCode.begin(),
                                                                     record.carrierRouteCode.end(), ' ')) {
    ProbeMembership(kTableHsp, record, DpvDetailRecord::kHspRequest, DpvDetailRecord::kHspResult);
  }
  ProbeMembership(kTableHsu, record, DpvDetailRecord::kHsuRequest, DpvDetailRecord::kHsuResult);
  ProbeMembership(kTableHsn, record, DpvDetailRecord::kHsnRequest, DpvDetailRecord::kHsnResult);
  ProbeMembership(kTableHst, record, DpvDetailRecord::kHstRequest, DpvDetailRecord::kHstResult);
  ProbeHsy(record);
  ProbeMembership(kTableHsd, record, DpvDetailRecord::kHsdRequest, DpvDetailRecord::kHsdResult);
}

// Returns true for every input; the answer is in the indicator, which stays ' ' when the text has
// neither 9 nor 11 characters. A table hit gives 'N' and a miss gives 'Y'.
bool RdiLookup(const ZipCodeTriple& triple, char& indicator) {
  indicator = ' ';
  std::string text;
  triple.Format(text, 0);
  const auto probe = [](const ShadEmdpLookup* table, const std::string& key, StreamSlot slot) {
    if (table == nullptr) return false;
    return table->ContainsDigest(DpvDigest(key.data(), key.size()), slot);
  };
  if (text.size() == 9 || text.size() == 11) {
    // The 9-character prefix is tried first, and a hit settles the answer, so an 11-character text
    // reaches its own table only after a miss here.
    if (probe(SharedTables.rdi9Probe.get(), text.substr(0, 9), &SharedTables.tables[kTableRdi9].stream)) {
      indicator = 'N';
      return true;
    }
    indicator = 'Y';
  }
  if (text.size() == 11) {
    indicator = probe(SharedTables.rdi11Probe.get(), text, &SharedTables.tables[kTableRdi11].stream) ? 'N' : 'Y';
  }
  return true;
}

}  // namespace dpv
