// Damaged LACSLink.cas containers fed to the LACSLink engine: Init with its
// checks, every table 0-23, and Process for addresses that convert, are
// not found, have no new address, or convert once their unit is dropped.
// Every input must end in answers or in the engine's error object; nothing
// may read outside the file, loop without end or raise out of Process.
//
// One small container is written once; the input is applied to it as
// testkit::DamageFile describes, with a region at each table's data.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "errorhandling/GenericError.h"
#include "lacslink/LACSLinkEngine.h"
#include "matchinglogic/DPVConfirmation.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "platform/text.h"
#include "testing/damage.h"
#include "testing/lacslink_cas.h"
#include "testing/tempdir.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;
namespace W = testkit::lacslink;

// The delivery line as the components joined by blanks.
class FuzzLineMatcher final : public LACSLink::IComponentMatcher {
 public:
  void Run(const ML::CMatchingInput& input, std::int32_t resultType, const ML::CMatchingPrefs&,
           ML::CMatchingOutput& output) override {
    output.ZipCode = input.ZipCode;
    output.PrimaryNumber = input.PrimaryNumber;
    output.StreetName = input.StreetName;
    output.MatchType = resultType;
    std::string line;
    for (const std::string* part : {&input.PrimaryNumber, &input.PreDirectional, &input.StreetName, &input.Suffix,
                                    &input.PostDirectional, &input.UnitDesignator, &input.UnitNumber}) {
      if (part->empty()) continue;
      if (!line.empty()) line += ' ';
      line += *part;
    }
    output.AddressLine1 = line;
  }
};

// Confirms every other address it is asked about.
class FuzzDPV final : public ML::IDPVConfirmationLookup {
 public:
  void LookupDPV(const ML::CMatchingInput&, const ML::CDPVQuery&, ML::CDPVResultBlock& result) override {
    result.confirmation = (count_++ % 2) == 0 ? 'Y' : 'N';
  }

 private:
  unsigned count_ = 0;
};

W::AddressRecord FuzzRange(std::uint32_t zip4, const char* low, const char* high, char oddEven, const char* street) {
  W::AddressRecord r;
  r.zip4 = zip4;
  r.primaryLow = low;
  r.primaryHigh = high;
  r.primaryOddEven = oddEven;
  r.streetName = street;
  r.suffix = "ST";
  r.lastLineKey = "C00001";
  r.secondaryLow = "1A";
  r.secondaryHigh = "1A";
  r.designator = "APT";
  return r;
}

struct FuzzSample {
  std::vector<std::uint8_t> bytes;
  std::vector<std::size_t> regions;
};

FuzzSample MakeFuzzSample() {
  W::LacsLinkData d;
  d.lastLines = {{"C00001", "NY", "SPRINGFLD", "SPRINGFIELD"}};
  d.streets = {{"12345", "", "OLD", "RD", ""}};
  d.addresses = {FuzzRange(123456789, "100", "198", 'E', "MAIN"), FuzzRange(123456789, "200", "298", 'E', "MAIN"),
                 FuzzRange(123450001, "1A", "1F", 'B', "PINE")};
  d.conversions = {{"12345", "12 OLD RD", 12345678900, 1},
                   {"12345", "5 ELM ST", 12345000101, 2},
                   {"12345", "9 GONE RD", 9},
                   {"12345", "3 LOOP RD", 12345678943}};
  d.alternates = {{"12345678943", "12345678900"}};
  d.hints = {"1/2", "B"};
  d.lcd = {{123456789, 12}};
  d.urbanizations = {{"123456789", "URB LAS FLORES"}};
  d.lookupFilterSize = 64;
  d.addressFilterSize = 64;
  d.digitTableSize = 64;
  W::CasContainer c;
  c.tables = W::BuildLacsLinkTables(d);
  FuzzSample s{W::WriteCasContainer(c), {0}};
  for (std::size_t i = 0; i < c.tables.size(); ++i) s.regions.push_back(W::CasEntryDataOffset(c, i) - 8);
  return s;
}

ML::CMatchingOutput FuzzAddress(const char* primary, const char* street, const char* suffix, const char* unit) {
  ML::CMatchingOutput o;
  o.ZipCode = "12345";
  o.PrimaryNumber = primary;
  o.StreetName = street;
  o.Suffix = suffix;
  o.CarrierRoute = "C001";
  o.MatchType = 14;
  o.PreDSFState.AddOn = "0001";
  o.PreDSFState.MatchType = 14;
  o.LACSCoded = 1;
  if (*unit != 0) {
    o.UnitDesignator = "APT";
    o.UnitNumber = unit;
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzSample sample = MakeFuzzSample();
  static const testkit::TempDir dir;
  const std::vector<std::uint8_t> bytes = testkit::DamageFile(sample.bytes, sample.regions, data, size);
  const std::string path = dir.WriteFile("LACSLink.cas", std::vector<unsigned char>(bytes.begin(), bytes.end()));

  LACSLink::CLACSLinkEngine engine(std::make_unique<FuzzLineMatcher>());
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  const bool opened = !engine.Init(location).IsError();
  if (size == 0 && !opened) std::abort();

  FuzzDPV dpv;
  ML::CMatchingOutput converted;
  const ML::CMatchingOutput addresses[] = {FuzzAddress("12", "OLD", "RD", ""), FuzzAddress("5", "ELM", "ST", "7"),
                                           FuzzAddress("9", "GONE", "RD", ""), FuzzAddress("3", "LOOP", "RD", ""),
                                           FuzzAddress("1", "NONE", "ST", "")};
  bool first = true;
  for (const ML::CMatchingOutput& address : addresses) {
    const ErrorHandling::CGenericError error = engine.ProcessAddress(ML::CMatchingInput(), address, converted, &dpv);
    // The undamaged container converts its first address.
    if (size == 0 && first && (error.IsError() || converted.LACSLinkResultCode != 2)) std::abort();
    first = false;
  }
  ML::CMatchingOutput unlisted = addresses[0];
  unlisted.PreDSFState.AddOn.clear();
  (void)engine.ProcessAddress(ML::CMatchingInput(), unlisted, converted, nullptr);
  for (int number = 0; number < LACSLink::ContainerTable::kCount; ++number) {
    try {
      (void)engine.GetTable(number);
    } catch (const ErrorHandling::CGenericError&) {
      // a table that cannot be loaded is the damage's to report
    }
  }
  return 0;
}
