// The finishing steps of a lookup over the nine-digit sample directory,
// opened once in memory. An input is a block of fields, then the address
// lines (split at line ends): the fields give the result's codes, flags,
// texts and record type, the buffers' words and locators, the keys, the
// street-match candidates and the options 22 and 38. The lines are scanned
// and analysed first, as a lookup does before its finishing; then every
// finishing step runs once. The result's fixed texts must keep their
// terminators, the route text its four characters, and a cleared ZIP Code
// must leave no delivery point.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "control/format_analyzer.h"
#include "database/access/coded_words.h"
#include "database/open/ams_database.h"
#include "fuzz_setup.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "nine_digit_memory_engine.h"
#include "result/record/result_finishing_stage.h"
#include "support/fixed_text.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

// The fields take a fixed share of the input, so the address lines start at byte 96 however many
// field bytes are drawn. Full-length texts draw more than 96 bytes in all, and the last buffer
// fields then read as zero.
constexpr std::size_t kFieldBytes = 96;
// Result, buffers and alternate list draw from these same four values, so equal ZIP Codes in
// several places are common, and zero reaches the cleared-ZIP check in CheckResult.
constexpr std::int32_t kZips[] = {0, 15201, 15299, 99999};
constexpr std::int32_t kTermcodes[] = {0, 50, 53, 104, 167};

// Hands out the field bytes in call order. Adding, removing or moving a draw shifts the meaning of
// the bytes after it in saved inputs. It holds a view, so the input must outlive it.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}
  // Past the end this gives 0 and stays there, so a draw cannot fail.
  std::uint8_t Byte() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
  // Sign-extends the byte: 0xFF gives -1 and 0x80 gives -128, so fields filled from it can be
  // negative.
  std::int32_t Small() { return static_cast<std::int8_t>(Byte()); }
  std::int32_t Word() { return Byte() << 8 | Byte(); }
  // Costs one length byte plus one byte per character, for 0 to 5 characters from '0' to 'Z',
  // including the marks between '9' and 'A'. A length byte of 8 gives two characters, and a
  // character byte of 17 gives 'A'.
  template <std::size_t N>
  void Text(std::array<char, N>& field) {
    const std::size_t length = Byte() % 6;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + Byte() % 43);
    SetFixedText(field, text);
  }
  // The caller's array must have room for seven bytes; they go in raw, zeros included.
  void Key(std::uint8_t* code) {
    for (int i = 0; i < 7; ++i) code[i] = Byte();
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Looks at the last element alone: a shorter text passes whatever lies between its end and that
// element.
template <std::size_t N>
void CheckBound(const std::array<char, N>& field) {
  if (field[N - 1] != '\0') std::abort();
}

void FillResult(Fields& f, LookupResult& r) {
  r.assignedCodes.zip = kZips[f.Byte() % 4];
  r.assignedCodes.zip4 = f.Word() % 10000;
  // The remainder keeps the sign, so this ranges from -99 to 99: byte 0x80 is -128 and gives -28.
  r.assignedCodes.deliveryPoint = f.Small() % 100;
  r.terminationCode = kTermcodes[f.Byte() % 5];
  const std::uint8_t flags = f.Byte();
  r.defaultRouteFlag = flags & 1;
  r.zipDefaultFlag = (flags >> 1) & 1;
  r.dpvZipOnFile = (flags >> 2) & 1;
  r.zipMoveMark = (flags >> 3) & 1;
  r.stateChanged = (flags >> 4) & 1;
  r.thirdLineGiven = (flags >> 5) & 1;
  r.urbanizationGiven = (flags >> 6) & 1;
  r.recordTypeLetter = static_cast<char>(f.Byte());
  r.stateIndex = f.Small() % 4;
  f.Text(r.stateName);
  f.Text(r.streetName);
  f.Text(r.preferredStreetName);
  f.Text(r.primaryNumber);
  f.Text(r.numberText);
  f.Text(r.preferredStreet.number);
  f.Text(r.alternateLine);
  r.preDirectionalCode = f.Small();
  r.postDirectionalCode = f.Small();
  r.preferredStreet.suffixCode = f.Small();
  r.standardization.unitDesignatorCode = f.Word() % 260;
  r.nineDigit.streetLine = f.Small() % 4;
}

// Overwrites part of what the scan and analysis left in the buffers, so it must come after them;
// fields not set here keep the analysed values.
void FillBuffers(Fields& f, ZIP5& engine) {
  AFBUF& a = engine.Afbuf();
  a.line_class = f.Byte() % 5;
  a.city.Init(f.Small(), f.Small());
  a.result_city.Init(f.Small(), f.Small());
  f.Key(a.city.Key().code);
  f.Key(a.result_city.Key().code);
  f.Key(a.code.code);
  a.urbanization_flag = f.Byte() & 1;
  a.zip_input_word = kZips[f.Byte() % 4];
  a.zip_present = f.Byte() & 1;
  a.zip = kZips[f.Byte() % 4];
  a.zip_spans.count = f.Byte() % 3;
  a.address_line_word = f.Byte() & 1;
  a.class_one_word = f.Byte() & 1;
  a.alternate_state_word = f.Byte() & 1;
  a.zip_source_word = f.Small();
  BFBUF& b = engine.Bfbuf();
  f.Key(b.match.code.code);
  b.match.record_type_code = f.Byte();
  b.zip4MatchWord = f.Byte() & 1;
  const std::int32_t alternates = f.Byte() % 3;
  // Entries may repeat: bytes 1 and 5 both pick 15201.
  for (std::int32_t i = 0; i < alternates; ++i) b.alternateZips.Append(ZipIndexEntry().Init(kZips[f.Byte() % 4], 0));
  engine.StreetWorkspace().firstRankedCandidate = f.Small();
  engine.StreetWorkspace().wordGroup = f.Small();
  engine.BinaryWorkspace().lacsByte = f.Byte();
  engine.streetNameStart = f.Small();
}

// Runs the steps in one fixed order, each regardless of what the earlier ones found. The engine's
// current result must already point to data.result, so that the steps and the flag stored here
// concern the same result.
void Finish(ZIP5& engine, vqm::LookupData& data) {
  engine.ResultFinishing().AssignCarrierRoute();
  engine.ResultFinishing().ClearZipOnFile();
  data.result.alternateZipFlag = engine.ResultFinishing().CheckAlternateZip() ? 1 : 0;
  engine.ResultFinishing().AssignZipClass();
  engine.ResultFinishing().AssignCityKey();
  engine.ResultFinishing().AssignUrbanizationKey();
  engine.ResultFinishing().CopyLineFormTexts();
  engine.ResultFinishing().CheckCityMatched();
  engine.ResultFinishing().CheckMagnetStreet();
  engine.ResultFinishing().CheckCityOfZip();
  engine.ResultFinishing().AssignCountyCode();
  engine.ResultFinishing().AssignCongressionalDistrict();
  engine.ResultFinishing().CheckAlternateCandidate();
  engine.ResultFinishing().AssignUnitDesignator();
  engine.ResultFinishing().AssignLacsIndicator();
  engine.ResultFinishing().CheckUniqueZipDefault();
  engine.ResultFinishing().RefineTerminationCode();
  engine.ResultFinishing().CopyLinesIntoResult(&data);
}

void CheckResult(const LookupResult& r) {
  CheckBound(r.carrierRoute);
  CheckBound(r.unitDesignator);
  CheckBound(r.alternateLine);
  CheckBound(r.standardization.secondLine);
  for (const auto& text : r.lineFormTexts) CheckBound(text);
  if (r.assignedCodes.zip == 0 && r.hasDeliveryPoint != 0) std::abort();
  // An empty route must be zero in all four places; a zero followed by leftover characters aborts.
  if (r.carrierRoute[0] == '\0' && (r.carrierRoute[1] | r.carrierRoute[2] | r.carrierRoute[3]) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An input of exactly 96 bytes is accepted and simply has no address lines.
  if (size < kFieldBytes || size > 2048) return 0;
  tarnwicktest::NineDigitMemoryEngine& o = tarnwicktest::NineDigitMemoryEngineOnce();
  ZIP5& engine = *o.engine;
  Fields fields(std::string_view(reinterpret_cast<const char*>(data), kFieldBytes));
  const std::uint8_t options = fields.Byte();
  lookupOptions.Set(Option::kPartialProfileRules, options & 1);
  lookupOptions.Set(Option::kProfileNineRules, (options >> 1) & 1);

  vqm::LookupData lookup;
  std::string_view text(reinterpret_cast<const char*>(data + kFieldBytes), size - kFieldBytes);
  // Text beyond the line limit is ignored.
  while (!text.empty() && lookup.lines.count < InputLines::kMaxLines) {
    std::string line(fuzzing::NextLine(text));
    lookup.lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  // The engine is shared by all inputs, so leftovers must go before the scan, or a failure could
  // depend on earlier inputs.
  engine.TextTable().Reset();
  engine.Afbuf().Clear();
  engine.Bfbuf().Clear();
  engine.StreetWorkspace().ResetForLookup();
  if (engine.Candidates().ScanLines(lookup.lines)) {
    engine.FormatAnalysis().Reset();
    // Stops at the first nonzero step result and at the latest after groupCount + 1 steps: with
    // three groups, four calls. Finishing follows even when the scan fails and this is skipped.
    for (int step = 0; step <= engine.TextTable().groupCount && engine.RunFormatAnalysisStep() == 0; ++step) {
    }
  }
  // The result lives on this call's stack, so the pointer is cleared again before returning;
  // otherwise the shared engine would keep a dangling one.
  engine.lookupContext.currentResult = &lookup.result;
  FillResult(fields, lookup.result);
  FillBuffers(fields, engine);
  Finish(engine, lookup);
  CheckResult(lookup.result);
  engine.lookupContext.currentResult = nullptr;
  // This member belongs to the engine itself, and the next input's scan and analysis run before
  // FillBuffers sets it again.
  engine.streetNameStart = 0;
  lookupOptions.Set(Option::kPartialProfileRules, 0);
  lookupOptions.Set(Option::kProfileNineRules, 0);
  return 0;
}
