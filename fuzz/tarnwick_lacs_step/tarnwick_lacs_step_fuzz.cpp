// The engine's LACSLink step over arbitrary input. One small LACSLink set
// is written once from the format and preloaded into memory. The input
// starts with the values the step reads (record type, codes, termination
// codes, line class and number, the urbanization span, the street-match
// workspace's positions and counts, flags, short texts cut from the input
// and terminated) and ends with up to six input lines separated by
// newlines, scanned as an inquiry's lines. Each run sends the result
// through the step; afterwards the texts it writes must still hold their
// terminator and a converted result must carry one of its record types.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "addons/lacslink/lookup.h"
#include "addons/lacslink/preload_data.h"
#include "database/access/coded_words.h"
#include "database/data_files/data_file_registry.h"
#include "database/data_files/file_mapper_tables.h"
#include "database/data_files/ncoalink_file_sets.h"
#include "fuzz_setup.h"
#include "lacslink_sample_set.h"
#include "control/format_analyzer.h"
#include "lookup/candidate_list.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/result_addons_stage.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"
#include "testing/tempdir.h"

namespace {

using fuzzing::CheckTerminated;

// Adds two ways of drawing a 32-bit value to the byte reader, so that FillStep can aim at chosen
// values and still reach odd ones.
class StepInput : public fuzzing::ByteReader {
 public:
  using ByteReader::ByteReader;
  // A small number, or one of the ends of the range.
  std::int32_t Wide() {
    const std::uint8_t kind = Byte();
    // Three bytes in four lead to Small. Multiples of 4 give an extreme: 4 and 12 have bit 2 set
    // and give the largest value, 0 and 8 the smallest.
    if (kind % 4 != 0) return Small();
    return (kind & 4) != 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  }
  template <std::size_t N>
  std::int32_t Pick(const std::array<std::int32_t, N>& values) {
    const std::uint8_t b = Byte();
    // A byte below N is an index and a larger one is the value itself, so the answer need not be
    // in the table. With the eight entries of kTypes, byte 3 gives 36 and byte 200 gives 200.
    return b < N ? values[b] : static_cast<std::int32_t>(b);
  }
};

// Members are destroyed in reverse order, so the preloaded tables go before the directory that
// holds their files. Keep preload declared last.
struct StepSet {
  testkit::TempDir dir;
  std::unique_ptr<lacs::PreloadData> preload;
};

void WriteStepFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Old addresses "RR 1 BOX 1" to "RR 1 BOX 12" in 15201, a code nine, a
// code without a range, and streets for the pre-check.
StepSet& Set() {
  // The lambda runs on the first call only. The files, word tables, options and preloaded data it
  // sets up serve every later run.
  static const std::unique_ptr<StepSet> set = [] {
    auto made = std::make_unique<StepSet>();
    tarnwicktest::LacsLinkSample sample = tarnwicktest::MakeLacsLinkSample(12);
    sample.lookup.hashedBytes = 256;
    sample.lookup.presenceBytes = 1024;
    sample.lookup.addresses.emplace_back("15201", "PO BOX 3", 9);
    sample.lookup.addresses.emplace_back("15201", "100 OAK ST", 15299000001ull);
    sample.lookup.streets = {
        {"15201", "", "RR 1", "", ""}, {"15201", "", "PO BOX", "", ""}, {"15201", "", "OAK", "ST", ""}};
    // These files join lookup.files before LacsLinkLookupFiles is called, because the loop below
    // writes just what that call returns.
    for (const auto& [name, bytes] : testkit::LacsLinkAddressChangeFiles(sample.change))
      sample.lookup.files[name] = bytes;
    for (const auto& [name, bytes] : testkit::LacsLinkLookupFiles(sample.lookup)) {
      WriteStepFile(made->dir.path() + "/" + name, bytes);
    }
    // CheckTables prints the paths of missing files, so standard output is sent away before it
    // runs.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    LoadDirectionalTable();
    LoadSuffixTable();
    lookupOptions.Set(Option::kLacsLinkInMemory, 1);
    lookupOptions.Set(Option::kLacsReverseNine, 1);
    // The old registry and images go first, then the folder and file names are set, and only then
    // is PreloadData built, so that it looks for this set's files.
    ncla::ClearDataFileRegistry();
    ncla::ClearFileImages();
    SetLacsLinkFolder(made->dir.path() + "/");
    ncla::UseLacsLinkFileNames();
    lacs::Lookup::ResetState();
    made->preload = std::make_unique<lacs::PreloadData>(lacs::PreloadData::kInMemory);
    if (made->preload->CheckTables()) made->preload->PreloadHints();
    return made;
  }();
  return *set;
}

void FillStep(StepInput& in, LookupResult& r, ZIP5& engine) {
  static constexpr std::array<std::int32_t, 8> kTypes{0, 17, 20, 36, 48, 35, 50, 20 | 0x40};
  static constexpr std::array<std::int32_t, 6> kTermcodes{0, 72, 104, 123, 160, 105};
  static constexpr std::array<std::int32_t, 3> kZips{15201, 15299, 0};
  r.recordTypeCode = in.Pick(kTypes);
  r.recordTypeLetter = "SHPRG "[in.Byte() % 6];
  r.recordKind = in.Byte() % 9;
  r.assignedCodes.zip = in.Pick(kZips);
  r.assignedCodes.zip4 = in.Small() * 40;
  r.assignedCodes.deliveryPoint = in.Small();
  r.suffixCode = in.Byte();
  r.nineDigit.lacsListed = in.Byte() & 1;
  r.urbanizationTrailsStreetLine = in.Byte() & 1;
  r.dualAddress = in.Byte() & 1;
  r.pmbKind = in.Byte() % 6;
  SetFixedText(r.primaryNumber, in.Text(12));
  SetFixedText(r.streetName, in.Text(40));
  SetFixedText(r.deliveryLine, in.Text(140));
  SetFixedText(r.stateName, in.Text(3));
  SetFixedText(r.pmbNumber, in.Text(12));
  SetFixedText(r.inputZip, in.Text(8));
  SetFixedText(r.urbanization, in.Text(34));
  SetFixedText(r.nineDigit.matchedPrimaryNumber, in.Text(12));
  SetFixedText(r.nineDigit.matchedSecondaryNumber, in.Text(12));
  SetFixedText(r.parsed.parsedStreetName, in.Text(34));
  SetFixedText(r.parsed.parsedPrimaryNumber, in.Text(12));
  SetFixedText(r.parsed.parsedUnitDesignator, in.Text(12));
  SetFixedText(r.parsed.parsedPreDirectionalWord, in.Text(4));
  SetFixedText(r.parsed.parsedPostDirectionalWord, in.Text(4));
  StandardizationFields& f = r.standardization;
  f.routeText = in.Text(12);
  SetFixedText(f.secondaryNumber, in.Text(14));
  SetFixedText(r.numberText, in.Text(12));
  f.unitDesignatorCode = in.Byte();
  f.streetLineIndex = in.Small() % 4;
  f.secondaryLineIndex = in.Small() % 4;
  f.pmbLineIndex = in.Small() % 4;
  r.SetPmbNumber(in.Text(20));
  BFBUF& bf = engine.Bfbuf();
  bf.match.termcode = in.Pick(kTermcodes);
  bf.secondTermcode = in.Pick(kTermcodes);
  bf.match.zip = in.Pick(kZips);
  bf.best[0] = in.Byte() % 16;
  bf.best[2] = in.Small() % 16;
  bf.lineResult = in.Small();
  AFBUF& af = engine.Afbuf();
  af.fiveDigitZip = in.Pick(kZips);
  af.urbanization_word = in.Wide();
  af.urbanization_word2 = in.Wide();
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  ws.spanState.designatorStart = in.Small();
  ws.spanState.designatorEntry = in.Byte() % 3;
  ws.spanState.levelEntry = in.Byte() % 3;
  ws.spanState.levelStart = in.Small();
  ws.startPosition = in.Small();
  ws.matchWordCount = in.Wide();
  engine.lookupContext.nineDigitHandled = in.Byte() & 1;
  engine.BinaryWorkspace().currentRecord.boxFlag = in.Byte() & 1;
  engine.FormatAnalysis().markerFlag = in.Byte() & 1;
  engine.BinaryWorkspace().currentRecord.recordFlag = in.Byte() & 1;
  engine.lookupContext.lacsLinkThisCall = (in.Byte() & 7) != 0 ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Set();
  static ZIP5& engine = *new ZIP5();
  engine.standardizationInputs = StandardizationInputs();
  engine.Afbuf().Clear();
  engine.Bfbuf().Clear();
  engine.lookupContext.lacsConversionKind = 0;
  ncla::UseLacsLinkFileNames();
  vqm::LookupData lookup;
  StepInput in(data, size);
  FillStep(in, lookup.result, engine);
  const std::string text = in.Rest();
  std::string_view rest = text;
  for (int n = 0; n < 6 && !rest.empty(); ++n) {
    std::string line(fuzzing::NextLine(rest));
    lookup.lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  engine.Candidates().ScanLines(lookup.lines);
  engine.Addons().LacsProcessing(&lookup);
  const LookupResult& r = lookup.result;
  CheckTerminated(r.deliveryLine);
  CheckTerminated(r.lacsStatusText);
  CheckTerminated(r.streetName);
  CheckTerminated(r.primaryNumber);
  CheckTerminated(r.standardization.thirdLine);
  CheckTerminated(r.standardization.secondaryNumber);
  const std::int32_t kind = engine.lookupContext.lacsConversionKind;
  if (kind != 0 && kind != 1 && kind != 2 && kind != 4) std::abort();
  if (kind != 0 && r.recordTypeCode != 17 && r.recordTypeCode != 36 && r.recordTypeCode != 48 &&
      r.recordTypeCode != 50) {
    std::abort();
  }
  return 0;
}
