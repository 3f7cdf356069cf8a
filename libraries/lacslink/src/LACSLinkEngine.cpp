// The LACSLink engine's work on one address: whether it is a LACSLink
// candidate, its lookup through the filter and digit tables, the building
// of the new address and its standardization, and the status with its
// return code and indicator.

#include "lacslink/LACSLinkEngine.h"

#include <array>
#include <exception>
#include <new>
#include <optional>

#include "lacslink/AddressBuilder.h"
#include "lacslink/Sha256Key.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/MatchingPrefs.h"
#include "platform/ascii.h"
#include "platform/byteorder.h"
#include "platform/text.h"

namespace LACSLink {

namespace ML = AddressMatching::MatchingLogic;
using ErrorHandling::CGenericError;

namespace {

constexpr int kEngineFilterProbes = 9;
// Together the two widths make a lookup key of 55 characters. The hashes depend on each blank, so
// a change to either width would make existing containers unreadable by key.
constexpr std::size_t kEngineKeyZipWidth = 5;
constexpr std::size_t kEngineKeyLineWidth = 50;
// Compared with the whole decoded value, not with a single digit: the digit bytes 10, 1, 1, 1, 1
// decode to 9.
constexpr std::uint64_t kEngineNoNewAddress = 9;
constexpr std::int32_t kEngineRematchType = 17;
constexpr std::int32_t kEngineRecordHighRise = 2;
constexpr std::int32_t kEngineRecordStreet = 5;

namespace Status {
constexpr std::int32_t NotLookedUp = 0;
constexpr std::int32_t NoRecord = 1;
constexpr std::int32_t Converted = 2;
constexpr std::int32_t NotBuilt = 3;
constexpr std::int32_t ConvertedWithoutUnit = 4;
constexpr std::int32_t NoNewAddress = 6;
}  // namespace Status

struct StatusTexts {
  std::int32_t status;
  const char* code;
  const char* indicator;
};

// One row per status above. There is none for 5, and a status without a row yields empty texts.
constexpr std::array<StatusTexts, 6> kEngineStatusTexts = {{
    {Status::NotLookedUp, "", ""},
    {Status::NoRecord, "00", "N"},
    {Status::Converted, "A", "Y"},
    {Status::NotBuilt, "14", "Y"},
    {Status::ConvertedWithoutUnit, "92", "S"},
    {Status::NoNewAddress, "09", "N"},
}};

const StatusTexts* EngineStatusTexts(std::int32_t status) {
  for (const StatusTexts& texts : kEngineStatusTexts) {
    if (texts.status == status) return &texts;
  }
  return nullptr;
}

std::string EngineTrimLeadingZeros(const std::string& text) {
  std::string trimmed = TrimmedText(text);
  TrimLeftChar(trimmed, '0');
  return trimmed;
}

// A failure of the matcher or of the DPV lookup, carried past the engine's
// handling of a damaged container so that the caller gets it as it was
// raised.
struct OutsideFailure {
  // Holds the original exception, so that rethrowing it gives the caller its own type and
  // contents.
  std::exception_ptr raised;
};

// Calls made through here leave as OutsideFailure. Without that, the catch-all in ProcessAddress
// would report a matcher failure as a corrupt container.
template <typename Call>
void RunOutside(Call&& call) {
  try {
    call();
  } catch (...) {
    throw OutsideFailure{std::current_exception()};
  }
}

// Passes DPV calls through RunOutside, because the address builder makes them deep inside the
// lookup. It keeps a reference only, so the wrapped lookup must outlive it; ProcessAddress creates
// one per call.
class OutsideDPVLookup final : public ML::IDPVConfirmationLookup {
 public:
  explicit OutsideDPVLookup(ML::IDPVConfirmationLookup& lookup) : lookup_(lookup) {}
  void LookupDPV(const ML::CMatchingInput& input, const ML::CDPVQuery& query, ML::CDPVResultBlock& result) override {
    RunOutside([&] { lookup_.LookupDPV(input, query, result); });
  }

 private:
  ML::IDPVConfirmationLookup& lookup_;
};

// Puts the static matcher call behind an interface, so that the engine can be constructed with
// another matcher.
class CandidateMatcherRun final : public IComponentMatcher {
 public:
  void Run(const ML::CMatchingInput& input, std::int32_t resultType, const ML::CMatchingPrefs& prefs,
           ML::CMatchingOutput& output) override {
    ML::CZip4CandidateMatcher::Run(input, resultType, prefs, output);
  }
};

}  // namespace

std::unique_ptr<IComponentMatcher> MakeCandidateMatcherRun() { return std::make_unique<CandidateMatcherRun>(); }

std::string LACSLinkReturnCodeText(std::int32_t status) {
  const StatusTexts* texts = EngineStatusTexts(status);
  return texts == nullptr ? std::string() : texts->code;
}

std::string LACSLinkIndicatorText(std::int32_t status) {
  const StatusTexts* texts = EngineStatusTexts(status);
  return texts == nullptr ? std::string() : texts->indicator;
}

std::unique_ptr<ML::ILACSLinkEngine> MakeLACSLinkEngine() { return std::make_unique<CLACSLinkEngine>(); }

CLACSLinkEngine::CLACSLinkEngine() : CLACSLinkEngine(MakeCandidateMatcherRun()) {}

CLACSLinkEngine::CLACSLinkEngine(std::unique_ptr<IComponentMatcher> matcher) : matcher_(std::move(matcher)) {}

CLACSLinkEngine::~CLACSLinkEngine() {
  // Same order as in Close: first refuse new loads, then release the tables.
  open_ = false;
  (void)CloseTables();
}

void CLACSLinkEngine::Close() {
  if (!open_) return;
  open_ = false;
  (void)CloseTables();
}

CGenericError CLACSLinkEngine::Process(const ML::CMatchingInput& input, const ML::CMatchingOutput& output,
                                       ML::CMatchingOutput& converted,
                                       const AddressMatching::DataFiles::CDataFileModule& files) {
  AddressMatching::DataFiles::CDPVFileInterface* reader = files.GetDPVReader();
  // Without a DPV reader the address is still processed; the builder is then given a null lookup
  // and has to cope with that.
  if (reader == nullptr) return ProcessAddress(input, output, converted, nullptr);
  ML::CDPVReaderAdapter adapter(*reader);
  return ProcessAddress(input, output, converted, &adapter);
}

CGenericError CLACSLinkEngine::ProcessAddress(const ML::CMatchingInput& input, const ML::CMatchingOutput& output,
                                              ML::CMatchingOutput& converted, ML::IDPVConfirmationLookup* dpv) {
  std::optional<OutsideDPVLookup> outsideDpv;
  if (dpv != nullptr) outsideDpv.emplace(*dpv);
  // The order of the handlers matters: outside failures and lack of memory are passed on, and what
  // remains counts as damage to the container. Each path clears the output, so a half-filled
  // address does not reach the caller.
  try {
    DoProcess(input, output, converted, outsideDpv ? &*outsideDpv : nullptr);
    return CGenericError();
  } catch (const OutsideFailure& failure) {
    converted.Clear();
    std::rethrow_exception(failure.raised);
  } catch (const std::bad_alloc&) {
    converted.Clear();
    throw;
  } catch (...) {
    // What is left was raised by reading the container: a table that cannot
    // be read where the directory puts it, or whose contents make no sense.
  }
  converted.Clear();
  return CorruptContainerError();
}

void CLACSLinkEngine::DoProcess(const ML::CMatchingInput& dpvContext, const ML::CMatchingOutput& output,
                                ML::CMatchingOutput& converted, ML::IDPVConfirmationLookup* dpv) {
  converted.Clear();
  // An address that is not a candidate leaves with a cleared output, without status, return code
  // or indicator.
  if (!open_ || !IsCandidate(output)) return;
  CLACSLinkLookupResult result;

  ML::CMatchingInput input;
  input.PrimaryNumber = EngineTrimLeadingZeros(output.PrimaryNumber);
  input.PreDirectional = output.PreDirectional;
  input.StreetName = output.StreetName;
  input.Suffix = output.Suffix;
  input.PostDirectional = output.PostDirectional;
  input.UnitDesignator = output.UnitDesignator;
  input.UnitNumber = EngineTrimLeadingZeros(output.UnitNumber);
  input.City = TrimmedText(output.City);
  input.State = TrimmedText(output.State);
  input.ZipCode = TrimmedText(output.ZipCode);
  // The designator is made uniform when there is a unit number, so "APT 5" and "STE 5" are both
  // rematched as "# 5". A designator without a number is kept.
  if (!input.UnitDesignator.empty() && !input.UnitNumber.empty()) input.UnitDesignator = "#";

  ML::CMatchingPrefs prefs;
  prefs.SetCasing(0);
  const auto rematch = [this, &prefs](const ML::CMatchingInput& in, std::int32_t type, ML::CMatchingOutput& out) {
    RunOutside([&] { matcher_->Run(in, type, prefs, out); });
  };
  ML::CMatchingOutput rematched;
  // The lookup key comes from the rematched address, not from the caller's, so spelling and order
  // are those the matcher produces.
  rematch(input, output.PreDSFState.MatchType, rematched);
  RunLookup(dpvContext, rematched, result, dpv);

  const std::int32_t recordType = output.GetRecordType();
  const bool unitKind = recordType == kEngineRecordStreet || recordType == kEngineRecordHighRise;
  // Second attempt without the unit, made only if the first found no record, the address is of
  // street or high-rise type, and it had a unit to drop.
  if (result.status == Status::NoRecord && unitKind && (!output.UnitDesignator.empty() || !output.UnitNumber.empty())) {
    input.UnitDesignator.clear();
    input.UnitNumber.clear();
    rematch(input, output.MatchType, rematched);
    // Whatever the first attempt left in the result must not mix with the second.
    result.Reset();
    RunLookup(dpvContext, rematched, result, dpv);
    // Marks that the unit was lost on the way. The other outcomes of the second attempt keep their
    // own status.
    if (result.status == Status::Converted) result.status = Status::ConvertedWithoutUnit;
  }

  if (result.status == Status::Converted || result.status == Status::ConvertedWithoutUnit) {
    const CLACSLinkAddressRecord& c = result.converted;
    // The same input is used again for the new address; clearing it keeps parts of the old one
    // from surviving.
    input.Clear();
    input.PrimaryNumber = TrimmedText(c.primaryNumber);
    input.UnitNumber = TrimmedText(c.secondaryNumber);
    input.UnitDesignator = TrimmedText(c.secondaryDesignator);
    input.PreDirectional = TrimmedText(c.preDirectional);
    input.StreetName = TrimmedText(c.streetName);
    input.Suffix = TrimmedText(c.suffix);
    input.PostDirectional = TrimmedText(c.postDirectional);
    input.Urbanization = TrimmedText(c.urbanization);
    input.City = TrimmedText(c.city);
    input.State = TrimmedText(c.state);
    input.ZipCode = result.zip4Text;
    rematch(input, kEngineRematchType, converted);
  }
  // Set after the rematch, which writes to the same output. When nothing was converted, these
  // fields are all that the cleared output receives.
  converted.CityAbbreviated = output.CityAbbreviated;
  converted.LACSLinkFootnote = LACSLinkReturnCodeText(result.status);
  converted.SetLACSLinkResultCode(result.status);
  converted.LACSLinkIndicator = LACSLinkIndicatorText(result.status);
}

bool CLACSLinkEngine::IsCandidate(const ML::CMatchingOutput& output) {
  // Without an add-on the street list alone decides, whatever LACSCoded says. With one, a
  // LACS-coded address qualifies at once, and match types 6 to 9 still have to pass the street
  // list.
  if (output.PreDSFState.AddOn.empty()) return IsStreetInNameList(output);
  if (output.LACSCoded != 0) return true;
  const std::int32_t type = output.PreDSFState.MatchType;
  if (type >= 6 && type <= 9) return IsStreetInNameList(output);
  return false;
}

bool CLACSLinkEngine::IsStreetInNameList(const ML::CMatchingOutput& output) {
  CLACSStreetNameLookup* streets = GetStreetNameLookup();
  // Without a street list no address qualifies by its street. The parts of the street are put in
  // upper case for the comparison.
  return streets != nullptr &&
         streets->Contains(output.ZipCode, platform::ToUpperAscii(output.PreDirectional),
                           platform::ToUpperAscii(output.StreetName), platform::ToUpperAscii(output.Suffix),
                           platform::ToUpperAscii(output.PostDirectional));
}

namespace {

// The ZIP Code and the delivery line, each cut or padded with blanks to its
// width.
std::string EngineLookupKey(const ML::CMatchingOutput& output) {
  // Starting from blanks gives the padding, since copy writes no terminator: "12345" and "12 MAIN
  // ST" fill 15 characters and leave 40 blanks. Longer text is cut.
  std::string key(kEngineKeyZipWidth + kEngineKeyLineWidth, ' ');
  output.ZipCode.copy(key.data(), kEngineKeyZipWidth);
  output.AddressLine1.copy(key.data() + kEngineKeyZipWidth, kEngineKeyLineWidth);
  return key;
}

}  // namespace

void CLACSLinkEngine::RunLookup(const ML::CMatchingInput& dpvContext, const ML::CMatchingOutput& rematched,
                                CLACSLinkLookupResult& result, ML::IDPVConfirmationLookup* dpv) {
  auto* filter = dynamic_cast<CGenericFlatTable*>(GetTable(ContainerTable::kLookupFilter));
  if (filter == nullptr) ThrowCorruptContainer();
  CSha256Key key;
  (void)key.SetFromString(EngineLookupKey(rematched));
  const auto& digest = key.GetDigest();
  // One clear bit proves that the address is not in the container, and the lookup ends with the
  // status untouched. Nine set bits only make it possible, so FindRecord can still come back
  // without a record. The probes start at digest bytes 0, 2, 4 and so on up to 16.
  for (int j = 0; j < kEngineFilterProbes; ++j) {
    const auto [byte, bit] = ProbeOf(digest.data() + 2 * j, filter->GetSize());
    if (!filter->TestBit(byte, bit)) {
      // TestBit also returns false when it could not seek, and that must not pass for an address
      // without a record.
      if (filter->GetLastError().IsError()) ThrowCorruptContainer();
      return;
    }
  }
  if (!FindRecord(rematched, result)) return;
  // The record exists but carries no new address, so there is nothing to build.
  if (result.value == kEngineNoNewAddress) {
    result.status = Status::NoNewAddress;
    return;
  }
  CAddressBuilder builder;
  (void)builder.LoadTables(*this);
  // Reached only with a record found, so a failure here means that the new address could not be
  // built, not that the old one is unknown.
  result.status = builder.Build(dpvContext, result, dpv) ? Status::Converted : Status::NotBuilt;
}

bool CLACSLinkEngine::FindRecord(const ML::CMatchingOutput& rematched, CLACSLinkLookupResult& result) {
  CSha256Key first;
  (void)first.SetFromString(EngineLookupKey(rematched));
  // The second hash is taken from the first 20 bytes of the first. The two 20-byte pieces together
  // give the digit probes 40 bytes to draw on.
  CSha256Key second;
  (void)second.SetFromBytes(first.GetDigest().data(), 20);
  std::array<std::uint8_t, 40> buffer{};
  std::copy_n(first.GetDigest().begin(), 20, buffer.begin());
  std::copy_n(second.GetDigest().begin(), 20, buffer.begin() + 20);

  std::array<std::uint32_t, 6> digits{};
  for (int i = 0; i < 6; ++i) {
    auto* table = dynamic_cast<CGenericFlatTable*>(GetTable(ContainerTable::kFirstDigit + i));
    if (table == nullptr) ThrowCorruptContainer();
    // Digit i starts at byte 1 + 4i, so at 1, 5, 9, 13, 17 and 21. Each retry moves on by one
    // byte, so neighbouring attempts share three of their four bytes.
    for (std::size_t cursor = 1 + 4 * static_cast<std::size_t>(i);; ++cursor) {
      // Four bytes are read from the cursor, so 36 is the last usable position; beyond it the
      // address counts as not found.
      if (cursor + 4 > buffer.size()) return false;
      // The mask replaces a modulo and relies on the power-of-two size that CheckTableRanges
      // enforced when the container was opened.
      const std::uint32_t index = platform::LoadU32BE(buffer.data() + cursor) & (table->GetSize() - 1);
      std::uint8_t byte = 0;
      if (!table->ReadBytes(index, 1, &byte)) ThrowCorruptContainer();
      // 0 means that there is no entry for this key, and 255 sends the search to the next
      // position. The remaining bytes, 1 to 254, are digits.
      if (byte == 0) return false;
      if (byte == 255) continue;
      digits[static_cast<std::size_t>(i)] = byte;
      break;
    }
  }
  std::uint64_t value = 0;
  std::uint64_t scale = 1;
  // The first five digits form a number in base 254, lowest first, each stored one higher because
  // 0 is taken. The bytes 3, 2, 1, 1, 1 give 2 + 1 * 254 = 256.
  for (int i = 0; i < 5; ++i, scale *= 254) value += (digits[static_cast<std::size_t>(i)] - 1) * scale;
  result.value = value;
  result.SplitValue();
  // The sixth digit is not part of the value. It is kept as stored, from 1 to 254, which fits the
  // hint table, where lines are numbered from 1.
  result.hintIndex = static_cast<std::uint8_t>(digits[5]);
  if (auto* hints = dynamic_cast<CGenericKeyedTable*>(GetTable(ContainerTable::kHints))) {
    // The hint is optional: an index without a line yields an empty text, and the lookup goes on.
    hints->FindByNumber(result.hintIndex, result.hintText);
  }
  return CollectAddressRecords(result);
}

bool CLACSLinkEngine::CollectAddressRecords(CLACSLinkLookupResult& result) {
  CReverse9Table* table = GetReverse9Table();
  if (table == nullptr) ThrowCorruptContainer();
  // Every record under the ZIP+4 value is collected as a candidate for the builder to choose from.
  // An empty list still returns true, so that case ends in the builder and not as an address
  // without a record.
  for (const CReverse9Entry& entry : table->FindRecords(result.zip4Value)) {
    CLACSLinkAddressRecord record;
    DecodeAddressRecord(entry, *this, record);
    result.candidates.push_back(std::move(record));
  }
  return true;
}

}  // namespace LACSLink
