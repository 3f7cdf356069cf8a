// Prints every answer field of two address sets, one line per address:
//   pipeline: the street corpus (2,000 generated streets, every address once)
//             through CMatchingModule::ProcessRecord with DPV on;
//   road:     the stage cases (10,000, or the count given as the second
//             argument) through libTolvane.so's single-address interface,
//             every field readable by id.
// Usage: bench_answer_dump pipeline|road [count] > answers.txt. Compare the
// files of two builds with cmp: a speed change must leave them identical.
// The environment variable ANSWER_DUMP_LIBRARY names another copy of the
// library for the road.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/MatchingPrefs.h"
#include "testing/corpus_folder.h"
#include "testing/environment.h"
#include "testing/stage_test.h"
#include "testing/street_corpus.h"
#include "testing/tempdir.h"

namespace {

namespace ML = AddressMatching::MatchingLogic;

// Appends one "|name=value" piece to the line of the current address. DumpNumber, DumpChar,
// DumpOutput and DumpRoad all write through it, so a change of the format here changes every
// answer file, and two files compare only if both were written with the same format.
void DumpText(std::string& line, std::string_view name, std::string_view value) {
  line += '|';
  line += name;
  line += '=';
  // Line breaks inside a value are replaced, since an address must stay on one output line: a
  // value "A\nB" is written as A/B.
  for (char c : value) line += (c == '\n' ? '/' : c == '\r' ? '\\' : c);
}

// Flags, codes and counts come here widened to long long, so a true flag is written as 1.
void DumpNumber(std::string& line, std::string_view name, long long value) {
  DumpText(line, name, std::to_string(value));
}

// The view has length one and needs no terminator; DumpText copies the character before the
// parameter goes out of scope.
void DumpChar(std::string& line, std::string_view name, char value) {
  DumpText(line, name, std::string_view(&value, 1));
}

// Builds the answer part of a pipeline line: first the stored fields in a fixed order, then the
// texts that the output object makes on request. Empty fields are written too, so each line
// carries the same labels in the same order and a difference points to a value.
std::string DumpOutput(ML::CMatchingOutput& o) {
  std::string line;
// The label is the member's own name, turned into text by the preprocessor. Renaming a member
// therefore changes the label in the file even when the answers are the same.
#define ANSWER_DUMP_TEXT(field) DumpText(line, #field, o.field);
// The explicit cast lets flags, integers and enumerations share one path. Each macro ends with its
// own semicolon, which is why the list below has no separators.
#define ANSWER_DUMP_NUMBER(field) DumpNumber(line, #field, static_cast<long long>(o.field));
#define ANSWER_DUMP_CHAR(field) DumpChar(line, #field, o.field);
  ANSWER_DUMP_NUMBER(MatchAttempted) ANSWER_DUMP_NUMBER(MatchSucceeded) ANSWER_DUMP_NUMBER(OutcomeCode)
  ANSWER_DUMP_TEXT(PrimaryNumber) ANSWER_DUMP_TEXT(PreDirectional) ANSWER_DUMP_TEXT(StreetName)
  ANSWER_DUMP_TEXT(Suffix) ANSWER_DUMP_TEXT(PostDirectional) ANSWER_DUMP_NUMBER(UnitDesignatorCode)
  ANSWER_DUMP_TEXT(UnitDesignator) ANSWER_DUMP_TEXT(UnitNumber) ANSWER_DUMP_TEXT(PMBDesignator)
  ANSWER_DUMP_TEXT(PMBNumber) ANSWER_DUMP_TEXT(Urbanization) ANSWER_DUMP_TEXT(RecordName) ANSWER_DUMP_TEXT(City)
  ANSWER_DUMP_TEXT(CityAbbreviated) ANSWER_DUMP_TEXT(CityZip4) ANSWER_DUMP_TEXT(CityFullName)
  ANSWER_DUMP_TEXT(State) ANSWER_DUMP_TEXT(ZipCode) ANSWER_DUMP_TEXT(AddOn) ANSWER_DUMP_TEXT(CassZipPlus4)
  ANSWER_DUMP_TEXT(InputZipPlus4) ANSWER_DUMP_NUMBER(POBoxDeliveryOnlyZip) ANSWER_DUMP_NUMBER(LastLineFlag)
  ANSWER_DUMP_NUMBER(AddOnSuppressed) ANSWER_DUMP_NUMBER(PMBAdded) ANSWER_DUMP_NUMBER(PMBInLine)
  ANSWER_DUMP_TEXT(Country) ANSWER_DUMP_NUMBER(CountrySource) ANSWER_DUMP_TEXT(MatcherText)
  ANSWER_DUMP_TEXT(AddressLine1) ANSWER_DUMP_TEXT(AddressLine2) ANSWER_DUMP_TEXT(Business)
  ANSWER_DUMP_TEXT(UrbanizationLine) ANSWER_DUMP_TEXT(LastLine) ANSWER_DUMP_TEXT(AddressBlock)
  ANSWER_DUMP_TEXT(AddressBlockElements) ANSWER_DUMP_TEXT(VanityAddressBlock)
  ANSWER_DUMP_TEXT(VanityAddressBlockElements) ANSWER_DUMP_TEXT(LastLineElements)
  ANSWER_DUMP_TEXT(AddressSuggestionList) ANSWER_DUMP_TEXT(DeliveryPoint) ANSWER_DUMP_NUMBER(DeliveryPointNumber)
  ANSWER_DUMP_TEXT(CheckDigit) ANSWER_DUMP_TEXT(CarrierRoute) ANSWER_DUMP_TEXT(CassOrigDeliveryPoint)
  ANSWER_DUMP_TEXT(CountyName) ANSWER_DUMP_NUMBER(CountyNumber) ANSWER_DUMP_TEXT(FIPSCountyCode)
  ANSWER_DUMP_TEXT(AddOnLow) ANSWER_DUMP_TEXT(AddOnHigh) ANSWER_DUMP_NUMBER(RecordKindCode)
  ANSWER_DUMP_TEXT(CongressionalDistrict) ANSWER_DUMP_TEXT(RecordCodeText) ANSWER_DUMP_TEXT(LotNumber)
  ANSWER_DUMP_NUMBER(TwoPoundSigns) ANSWER_DUMP_NUMBER(SecondaryFound) ANSWER_DUMP_TEXT(DPVEnhancedIndicator)
  ANSWER_DUMP_TEXT(DPVNoStatReason) ANSWER_DUMP_TEXT(DPVNonDeliveryDays) ANSWER_DUMP_TEXT(DPVFootnotes)
  ANSWER_DUMP_TEXT(LACSLinkFootnote) ANSWER_DUMP_TEXT(SuiteLinkFootnote) ANSWER_DUMP_TEXT(LACSLinkIndicator)
  ANSWER_DUMP_NUMBER(LACSLinkResultCode) ANSWER_DUMP_NUMBER(ZipPlus4Withdrawn) ANSWER_DUMP_CHAR(DPVConfirmation)
  ANSWER_DUMP_CHAR(DPVCMRA) ANSWER_DUMP_CHAR(DPVVacant) ANSWER_DUMP_CHAR(DPVNonDeliveryDay)
  ANSWER_DUMP_CHAR(DPVNoStat) ANSWER_DUMP_CHAR(DPVPBSA) ANSWER_DUMP_CHAR(DPVDrop) ANSWER_DUMP_CHAR(DPVThrowback)
  ANSWER_DUMP_CHAR(DPVDoorNotAccessible) ANSWER_DUMP_CHAR(DPVNoSecureLocation) ANSWER_DUMP_CHAR(DPVIndicator10)
  ANSWER_DUMP_NUMBER(DPVCoded) ANSWER_DUMP_NUMBER(AddressFlag) ANSWER_DUMP_NUMBER(Coded)
  ANSWER_DUMP_NUMBER(MatchedToDefault) ANSWER_DUMP_NUMBER(CityKept) ANSWER_DUMP_NUMBER(DefaultRecord)
  ANSWER_DUMP_NUMBER(DPVFallback) ANSWER_DUMP_NUMBER(Status5Flag) ANSWER_DUMP_NUMBER(MatchType)
  ANSWER_DUMP_NUMBER(SavedMatchType) ANSWER_DUMP_NUMBER(ResultCode) ANSWER_DUMP_TEXT(AddressCorrectionFootnotes)
  ANSWER_DUMP_NUMBER(JobFileStatusCode) ANSWER_DUMP_NUMBER(MatchCodeWord) ANSWER_DUMP_NUMBER(DPVSecondaryTested)
  ANSWER_DUMP_TEXT(MatcherText2) ANSWER_DUMP_TEXT(MatcherText3) ANSWER_DUMP_TEXT(LeftoverSecondaryText)
  ANSWER_DUMP_TEXT(ExtraInfo) ANSWER_DUMP_TEXT(RemainderAddress) ANSWER_DUMP_TEXT(ExtraneousSecondary)
  ANSWER_DUMP_TEXT(ExtraneousPMB) ANSWER_DUMP_TEXT(ZipPlus4RawData) ANSWER_DUMP_TEXT(PMBInfo)
  ANSWER_DUMP_TEXT(SecondaryText) ANSWER_DUMP_TEXT(DualAddressLine) ANSWER_DUMP_TEXT(ExtraBlockLine)
  ANSWER_DUMP_TEXT(PrimaryAddressLine) ANSWER_DUMP_TEXT(FirmLine) ANSWER_DUMP_TEXT(AlternateInputLine1)
  ANSWER_DUMP_TEXT(AlternateInputLine2) ANSWER_DUMP_TEXT(RemainderLine) ANSWER_DUMP_TEXT(SecondaryAddressLine)
  ANSWER_DUMP_TEXT(MatchedTypeText) ANSWER_DUMP_TEXT(DeliveryAddressLine) ANSWER_DUMP_NUMBER(TypeTwoOrThree)
  ANSWER_DUMP_TEXT(PreCorrectionParsedElements)
#undef ANSWER_DUMP_TEXT
#undef ANSWER_DUMP_NUMBER
#undef ANSWER_DUMP_CHAR
  DumpText(line, "ZipPlus4Text", o.GetZipPlus4Text());
  // These values come from calls, so their labels are written by hand. The calls run after the
  // fields were copied into the line; whatever a call does to the object, the field values above
  // stay as ProcessRecord left them.
  DumpText(line, "Barcode", o.GetDeliveryPointBarcode());
  DumpText(line, "DPVFootnotesOut", o.FormatDPVFootnotes());
  DumpText(line, "AddressKey", o.GetAddressKey("~"));
  DumpText(line, "ComponentKey", o.GetComponentKey("~"));
  DumpText(line, "CorrectionFootnotes", o.GetAddressCorrectionFootnotes());
  return line;
}

// Runs every corpus address through one module and returns the exit code: 1 if the corpus does not
// open, otherwise 0, even when single records fail.
int DumpPipeline() {
  // Declared before the module so that it is destroyed after it; the corpus reference below also
  // points into this object.
  const testkit::CorpusFolder files(2000);
  const testkit::StreetCorpus& corpus = files.corpus;
  ML::CMatchingModule module;
  if (!files.Open(module)) {
    // Messages go to stderr because stdout is normally redirected into the answer file.
    std::fprintf(stderr, "the corpus did not open\n");
    return 1;
  }
  ML::CMatchingPrefs prefs;
  prefs.CASING = 0;
  prefs.dpvEnabled = true;
  for (const testkit::StreetCorpusAddress& a : corpus.addresses) {
    // Input and output are made anew for each address, so no field of an earlier answer can show
    // up in a later line.
    ML::CMatchingInput input;
    input.AddressLine1 = a.line1;
    input.AddressLine2 = a.line2;
    input.LastLine = a.lastLine;
    ML::CMatchingOutput output;
    // An error does not end the run: it is kept as a flag and the output is dumped anyway, so that
    // changes in failing records show as well.
    const bool failed = module.ProcessRecord(input, 5, prefs, output).IsError();
    // No separator stands before the last %s because DumpOutput's text begins with its own '|',
    // giving for example "...|failed=0|MatchAttempted=1".
    std::printf("%s|%s|%s|failed=%d%s\n", a.line1.c_str(), a.line2.c_str(), a.lastLine.c_str(), failed ? 1 : 0,
                DumpOutput(output).c_str());
  }
  return 0;
}

// Prepares one engine object and reuses it for all cases. The declaration order matters: locals
// are destroyed in reverse, so the engine goes first, then the library, then the temporary folder.
int DumpRoad(std::size_t count) {
  testkit::TempDir dir;
  const std::string folder = dir.MakeDir("data");
  const testkit::SampleDataSet set = testkit::WriteSampleDataSet(folder, 3000);
  const std::vector<testkit::StageCase> cases = testkit::BuildStageCases(set, count);
  // An unset variable gives null and selects the path built in through the macro of the same name.
  const char* other = std::getenv("ANSWER_DUMP_LIBRARY");
  const testkit::LoadedLibrary library(other != nullptr ? other : ANSWER_DUMP_LIBRARY);
  // The function types are spelled out by hand and must match the library's exports, as a lookup
  // by name does not check them.
  auto createSettings = library.Function<ITolvaneSettings*()>("CreateTolvaneSettings");
  auto createSingle = library.Function<ITolvaneSingle*(ITolvaneSettings*)>("CreateTolvaneSingle");
  ITolvaneSettings* settings = createSettings();
  settings->SetStringProperty(7294, folder.c_str());
  settings->SetBoolProperty(7322, true);
  settings->SetStringProperty(7323, dir.MakeDir("logs").c_str());
  std::unique_ptr<ITolvaneSingle> single(createSingle(settings));
  delete settings;
  // The null test comes first, so PrepareTask is called only on an existing object; any result but
  // 0 ends the run.
  if (!single || single->PrepareTask() != 0) {
    std::fprintf(stderr, "the engine could not be prepared\n");
    return 1;
  }
  for (const testkit::StageCase& c : cases) {
    // The same object serves all cases, so it is cleared before the three lines are set.
    single->ClearFields();
    single->SetAddressLine1(c.line1.c_str());
    single->SetAddressLine2(c.line2.c_str());
    single->SetLastLine(c.lastLine.c_str());
    // CheckAddress runs here, while the line is being put together, and so before the fields are
    // read below. Its result is recorded, not tested.
    std::string line = c.line1 + "|" + c.line2 + "|" + c.lastLine + "|check=" + std::to_string(single->CheckAddress());
    // Asks for each id from 0 to 639 and writes only those with text, labelled by number. A field
    // that turns empty in another build loses its label, which cmp still reports.
    for (int id = 0; id < 640; ++id) {
      IKvString* value = single->GetFieldValue(id);
      if (value != nullptr && value->GetString()[0] != '\0') DumpText(line, std::to_string(id), value->GetString());
      // The caller owns each returned value. Deleting null does nothing, so this needs no test.
      delete value;
    }
    std::printf("%s\n", line.c_str());
  }
  // Releases the engine while its library is still loaded, as its code is needed for the
  // destruction.
  single.reset();
  return 0;
}

}  // namespace

// Exit codes: 0 for a finished dump, 1 when the setup failed, 2 for a missing or unknown mode.
int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "";
  if (which == "pipeline") return DumpPipeline();
  // The count is read for the road only; text without leading digits gives 0, not the default.
  if (which == "road") return DumpRoad(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000);
  std::fprintf(stderr, "usage: bench_answer_dump pipeline|road [count]\n");
  return 2;
}
