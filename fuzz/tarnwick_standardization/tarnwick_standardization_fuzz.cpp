// The standardization builder over arbitrary input. The input starts with
// the result fields (codes, indices, steering bytes, short texts cut from
// the input and terminated) and ends with up to six input lines separated
// by newlines, which are scanned as an inquiry's lines. The full build
// (or, for a LACSLink-converted result, the copy of its converted fields)
// runs; afterwards every output line and fixed text must still hold its
// terminator: a write past a member ends the run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "control/route_matching.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "result/addons/lacs_lookup_output.h"
#include "result/standardization/standardization_builder.h"
#include "street/binary/binary_match_workspace.h"
#include "street/binary/header_info.h"
#include "support/fixed_text.h"

namespace {

using fuzzing::CheckTerminated;

using Input = fuzzing::ByteReader;

// Drives StandardizationBuilder::Build with values drawn one by one, so the codes, texts and
// indexes need not agree with each other. FillResult consumes the reader first and sets the
// result, its standardization fields, the engine's buffers and the process-wide options; what it
// leaves over becomes the input lines. These are scanned, the build runs once, and the texts are
// checked. The reads follow one fixed sequence, so adding or moving one changes the meaning of the
// bytes after it.
void FillResult(Input& in, LookupResult& r, StandardizationFields& f, ZIP5& engine) {
  // The factor spreads one byte over the five-digit range: the largest gives 255 * 391 = 99705.
  r.assignedCodes = ZipCodeTriple(in.Byte() * 391, in.Small() * 80, in.Small(), 32);
  r.recordTypeCode = in.Byte();
  // An even byte gives 53; an odd one lets the next byte choose freely.
  r.resultCode = in.Byte() % 2 == 0 ? 53 : in.Byte();
  r.pmbKind = in.Byte() % 6;
  r.suffixCode = in.Byte();
  r.preDirectionalCode = in.Byte() % 10;
  r.postDirectionalCode = in.Byte() % 10;
  // The remainder has to match the six characters of the string: 0 gives the blank, 5 the R.
  r.dpv.bytes[DpvDetailRecord::kConfirmation] = " DNSYR"[in.Byte() % 6];
  // One byte is read for each code whether or not it is added, so any subset can appear and the
  // later reads keep their place.
  for (const char* code : {"RR", "R1", "CC", "C1", "BB"}) {
    if ((in.Byte() & 1) != 0) r.AddDpvFootnote(code);
  }
  SetFixedText(r.primaryNumber, in.Text(12));
  SetFixedText(r.streetName, in.Text(40));
  SetFixedText(r.pmbNumber, in.Text(12));
  SetFixedText(r.urbanization, in.Text(40));
  r.SetPmbNumber(in.Text(20));
  f.routeText = in.Text(12);
  SetFixedText(f.secondaryNumber, in.Text(14));
  SetFixedText(f.extraText, in.Text(70));
  f.trailingText = in.Text(20);
  SetFixedText(r.numberText, in.Text(12));
  SetFixedText(engine.BinaryWorkspace().currentRecord.routeText, in.Text(6));
  SetFixedText(f.thirdLine, in.Text(40));
  SetFixedText(r.cityName, in.Text(40));
  SetFixedText(r.stateName, in.Text(4));
  SetFixedText(r.preferredStreet.name, in.Text(40));
  f.unitDesignatorCode = in.Byte();
  f.pmbDesignatorCode = in.Byte();
  f.addressKind = in.Byte() % 6;
  r.aliasTypeCode = "OA "[in.Byte() % 3];
  f.alternateNameFlag = in.Byte() & 1;
  f.generalDeliveryFlag = in.Byte() & 1;
  f.dualLineFlagA = in.Byte() & 1;
  f.dualLineFlagB = in.Byte() & 1;
  f.dualLineFlagC = in.Byte() & 1;
  f.breakPositionA = in.Small();
  // The remainder keeps these four indexes within 7 of zero. At most six lines are given, so 6 and
  // 7 name none of them.
  f.streetLineIndex = in.Small() % 8;
  f.secondaryLineIndex = in.Small() % 8;
  f.pmbLineIndex = in.Small() % 8;
  f.poBoxLineIndex = in.Small() % 8;
  StandardizationInputs& s = engine.standardizationInputs;
  s.lineLengthSwitch = in.Byte() & 1;
  // The steps' values the output reads where the steps keep them.
  engine.Bfbuf().result_code = in.Byte() % 2 == 0 ? 33 : 0;
  engine.BinaryWorkspace().boxNumberPosition = in.Small() * 3;
  engine.Afbuf().urbanization_flag = in.Byte() & 1;
  engine.Afbuf().urbanization_word = in.Small();
  engine.Afbuf().last_line_position = in.Small();
  const int group = in.Small() % 8;
  if ((in.Byte() & 1) != 0) {
    engine.Bfbuf().po_box_line = group;
  } else {
    engine.BinaryWorkspace().route.lineGroup = group;
  }
  // Bits 0 to 4 pick the header records: 0x05 sets headers 0 and 2. A record left out reads
  // nothing, so the reads after the loop shift with the number chosen.
  const std::uint8_t records = in.Byte();
  for (int k = 0; k < 5; ++k) {
    if ((records & (1 << k)) == 0) continue;
    auto record = std::make_shared<vqm::HeaderInfo>();
    record->number = in.Small();
    record->dataOffset = in.Small();
    if (k == 0) r.SetHeader0(record);
    if (k == 1) r.SetHeader1(record);
    if (k == 2) r.SetHeader2(record);
    if (k == 3) r.SetHeader3(record);
    if (k == 4) r.SetHeader4(record);
  }
  if ((in.Byte() & 7) == 0) {
    f.lacsConverted = 1;
    lacs::LookupOutput& out = r.lacsOutput;
    // Raw bytes fill each field to its very end, so the copy of the converted fields cannot count
    // on a terminator.
    for (auto* field : {&out.streetName, &out.city}) {
      for (char& c : *field) c = static_cast<char>(in.Byte());
    }
    for (char& c : out.zipCodes) c = static_cast<char>(in.Byte());
  }
  const std::uint8_t options = in.Byte();
  // Set for each input, zero included, so none of these four carries over from the one before.
  lookupOptions.Set(Option::kInputAddOnRules, options & 1);
  lookupOptions.Set(Option::kProfileNineRules, (options >> 1) & 1);
  lookupOptions.Set(Option::kSuffixAndUnitRules, (options >> 2) & 1);
  lookupOptions.Set(Option::kKeepInputCity, (options >> 3) & 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Created once and never deleted, so its destructor does not run at exit.
  static ZIP5& engine = *new ZIP5();
  // Has to come before FillResult, which sets lineLengthSwitch in these same inputs.
  engine.standardizationInputs = StandardizationInputs();
  engine.lineSplit = LineSplitRecord();
  vqm::LookupData lookup;
  Input in(data, size);
  FillResult(in, lookup.result, lookup.result.standardization, engine);
  // The loop below takes its lines from a view into this string, so the string must outlive it.
  const std::string text = in.Rest();
  std::string_view rest = text;
  for (int n = 0; n < 6 && !rest.empty(); ++n) {
    std::string line(fuzzing::NextLine(rest));
    lookup.lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  // The answer is not used: the build runs whatever the scan makes of the lines.
  engine.Candidates().ScanLines(lookup.lines);
  StandardizationBuilder::Build(lookup, engine, 1, nullptr, 0);
  const LookupResult& r = lookup.result;
  const StandardizationFields& f = r.standardization;
  CheckTerminated(r.deliveryLine);
  CheckTerminated(r.urbanizationOut);
  CheckTerminated(r.unitDesignatorText);
  CheckTerminated(f.secondLine);
  CheckTerminated(f.thirdLine);
  CheckTerminated(f.lastLine);
  CheckTerminated(f.outputCity);
  CheckTerminated(f.outputState);
  CheckTerminated(f.extraText);
  CheckTerminated(f.secondaryNumber);
  CheckTerminated(f.unitDesignatorOut);
  // cityText carries its own length, so its size is checked instead of a terminator: 127
  // characters pass, 128 abort.
  if (f.cityText.size() > 127) std::abort();
  return 0;
}
