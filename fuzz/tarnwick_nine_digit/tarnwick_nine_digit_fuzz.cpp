// The nine-digit path over the nine-digit sample directory, opened once in
// memory. An input is a head byte, then parts separated by 0x1E: the first
// part is the address lines above the ZIP Code line (split at line ends),
// every further part replaces one text field of one detail record. Head
// bits: 0-2 pick the ZIP+4 of the sample whose records are loaded, bit 3
// takes the nine-digit text from the second line of the first part
// instead, bit 4 runs the lenient run first. Both runs work on the loaded,
// damaged list; the result's fixed texts must keep their bounds. The last
// byte, signed and times four, is a position where the street analysis is
// asked to start before the format analysis runs over the lines. The
// byte before it, signed and times three, is where the matched word lies
// (flag set) when the runs ask whether a firm line was used; after each
// run the outcome checks are asked and the result is reset for leaving
// the path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "control/address_component_builder.h"
#include "control/format_analyzer.h"
#include "control/last_line/last_line_stage.h"
#include "database/access/coded_words.h"
#include "database/open/ams_database.h"
#include "database/reverse/zip4_detail_record.h"
#include "database/reverse/zip4_reverse_lookup.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/input_lines.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "nine_digit_memory_engine.h"
#include "result/record/result_finishing_stage.h"
#include "testing/directory_writer.h"
#include "testing/tempdir.h"

namespace {

constexpr std::uint32_t kAddOns[] = {1001, 1002, 1003, 1004, 1010, 1011, 100, 200};
constexpr std::size_t kFields = 12;

void Damage(Zip4DetailRecord& r, std::size_t field, const std::string& text) {
  std::string* fields[kFields] = {&r.Type,     &r.PrimaryLow,  &r.PrimaryHigh, &r.PreDirection,
                                  &r.PrimaryName, &r.Suffix,  &r.PostDirection, &r.RoomKeyword,
                                  &r.RoomLow,  &r.RoomHigh,    &r.FirmName,    &r.CarrierRoute};
  *fields[field % kFields] = text;
  if (field / kFields % 2 == 1) r.LastLineKey = text;
}

template <std::size_t N>
void CheckBound(const std::array<char, N>& field) {
  if (field[N - 1] != '\0') std::abort();
}

void CheckResult(const LookupResult& r) {
  CheckBound(r.deliveryLine);
  CheckBound(r.nineDigit.lastLine);
  CheckBound(r.primaryNumber);
  CheckBound(r.nineDigit.matchedSecondaryNumber);
  CheckBound(r.nineDigit.matchedUnitDesignator);
  CheckBound(r.parsed.parsedSecondaryText);
  CheckBound(r.parsed.parsedStreetName);
  CheckBound(r.streetName);
  CheckBound(r.carrierRoute);
  if (r.assignedCodes.deliveryPoint < -1 || r.assignedCodes.deliveryPoint > 99) std::abort();
}

// The street analysis starts at a line of the input or nowhere (-1), for a
// position the input chose and for one derived from it as the city's; the
// format analysis then ends within one step a line.
void CheckAnalysisSteps(ZIP5& engine, std::int8_t choice) {
  const InputTextTable& table = engine.TextTable();
  const std::int32_t position = choice * 4;
  AFBUF& afbuf = engine.Afbuf();
  afbuf.last_line_position = position;
  afbuf.zip_kind = choice & 3;
  for (const std::int32_t asked : {position, 0}) {
    const std::int32_t start = engine.LastLine().SetAnalysisStart(asked);
    if (start != afbuf.street_start || start < -1 || start >= table.positionCount) std::abort();
  }
  engine.FormatAnalysis().Reset();
  int answer = 0;
  for (int step = 0; step <= table.groupCount && answer == 0; ++step) answer = engine.RunFormatAnalysisStep();
  if (answer != 1 && answer != 2) std::abort();
}

// The checks of the outcome answer for any buffers, and leaving the path
// keeps every fixed text within its bound.
void CheckOutcome(ZIP5& engine, LookupResult& result) {
  if (result.nineDigit.firmLineUsed != (engine.ResultFinishing().IsFirmLineUsed() ? 1 : 0)) std::abort();
  (void)engine.ResultFinishing().IsStateChanged();
  (void)engine.ResultFinishing().IsCityStateZipInvalid();
  (void)engine.ResultFinishing().IsWithinPreviousStreetSpan();
  engine.ResetForNineDigitPath();
  if (result.nineDigit.nineDigitPathReset != 1 || engine.lookupContext.nineDigitHandled != 0) std::abort();
  CheckResult(result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 2048) return 0;
  // Detail records are read at the open (option position 48).
  lookupOptions.Set(Option::kReverseLookup, 1);
  tarnwicktest::NineDigitMemoryEngine& o = tarnwicktest::NineDigitMemoryEngineOnce();
  const std::uint8_t head = data[0];
  const std::vector<std::string> parts =
      fuzzing::Split(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), '\x1e');
  std::vector<std::string> lines = fuzzing::Split(parts[0], '\n');
  const std::uint32_t addOn = kAddOns[head & 7];
  char zipLine[32];
  std::snprintf(zipLine, sizeof zipLine, "PITTSBURGH PA 15201-%04u", addOn);
  char nine[16];
  std::snprintf(nine, sizeof nine, "15201%04u", addOn);
  std::string nineText = nine;
  if ((head & 8) != 0 && lines.size() > 1) nineText = lines[1];

  ZIP5& engine = *o.engine;
  Zip4ReverseLookup& details = *engine.Database().ReverseLookup();
  lookupOptions.Set(Option::kReverseLookup, 1);
  details.Lookup(tarnwicktest::Zip4Of(addOn), false);
  std::vector<Zip4DetailRecord>& records = details.GetResults();
  for (std::size_t i = 1; i < parts.size() && !records.empty(); ++i) {
    Damage(records[(i - 1) % records.size()], i - 1 + (head >> 5), parts[i]);
  }
  // Without option position 48 the normal run keeps the damaged list.
  lookupOptions.Set(Option::kReverseLookup, 0);

  InputLines input;
  std::string bottom = zipLine;
  input.AddLine(bottom.data(), static_cast<int>(bottom.size()));
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) input.AddLine(line->data(), static_cast<int>(line->size()));
  engine.TextTable().Reset();
  if (engine.Candidates().ScanLines(input) && engine.TextTable().groupCount > 0) {
    engine.Afbuf().Clear();
    engine.Afbuf().nine_digit_text = nineText;
    engine.Afbuf().matched_word_flag = 1;
    engine.Afbuf().matched_word_position = size > 1 ? static_cast<std::int8_t>(data[size - 2]) * 3 : 0;
    for (const std::uint8_t lenient : {static_cast<std::uint8_t>((head >> 4) & 1), static_cast<std::uint8_t>(((head >> 4) & 1) ^ 1)}) {
      LookupResult result;
      engine.lookupContext.currentResult = &result;
      const bool accepted =
          engine.ComponentBuilder().NineDigitZipProcessor(engine.TextTable().GroupStart(0), lenient);
      CheckResult(result);
      if (accepted) CheckOutcome(engine, result);
      engine.lookupContext.currentResult = nullptr;
    }
    CheckAnalysisSteps(engine, static_cast<std::int8_t>(data[size - 1]));
  }
  lookupOptions.Set(Option::kReverseLookup, 1);
  return 0;
}
