// The engine's work buffers over arbitrary input. The first byte picks the
// part (bit 0): 0 scans the rest, split at line feeds, as input lines and
// runs the ZIP Code, add-on and delivery-point readers at positions the
// next bytes choose (anywhere, also outside the table), then the military
// completion, the add-on and check digit, the directory search of a span
// over a written group directory (or a plain text), and the saved last
// line; 1 reads
// ZIP move records from a written record file damaged by the rest, at
// record numbers the input chooses (also past the file). Nothing may read
// outside a buffer, and the barcode text stays twelve characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/last_line/last_line_stage.h"
#include "database/access/directory_search_step.h"
#include "database/access/index_list.h"
#include "database/access/zip_move_record.h"
#include "fuzz_setup.h"
#include "lookup/input_lines.h"
#include "lookup/zip5.h"
#include "lookup/zip_code_triple.h"
#include "testing/damage.h"
#include "testing/tarnwick_name_lists.h"
#include "testing/zip_move_file.h"

namespace {

using fuzzing::Check;

ZIP5& Engine() {
  static ZIP5* engine = new ZIP5();
  return *engine;
}

// A written group directory of a few names the lines may hold.
const std::vector<std::uint8_t>& SpanNames() {
  static const std::vector<std::uint8_t> names = testkit::TarnwickGroupDirectory(
      {testkit::TarnwickDirectoryGroup::Names({"MAIN", "MAPLE", "BROADWAY", "12345", "NEW YORK"})});
  return names;
}

void SearchSpan(ZIP5& engine, int position, std::uint8_t mode) {
  static IndexList list(32);
  std::int32_t found = -5;
  const std::uint8_t plain[] = "MAIN ST";
  const std::int32_t answer = list.SearchDirectoryForSpan(
      &found, 0, 0, position, mode & 1, (mode >> 1) & 1, engine.SearchStep(), engine.TextTable(),
      (mode & 4) != 0 ? plain : nullptr, 7, SpanNames(), nullptr);
  Check(answer != 0 || (found >= 0 && found <= 32));
  Check(answer == 0 || found == -5);
  Check(list.resultBlock.matchCount >= 0 && list.resultBlock.matchCount <= 32);
}

int PositionFrom(std::uint8_t a, std::uint8_t b) {
  return static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(a << 8 | b)));
}

void Readers(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return;
  const std::uint8_t* choice = data;
  ZIP5& engine = Engine();
  AFBUF& b = engine.Afbuf();
  b.Clear();
  InputLines lines;
  for (std::string& line : fuzzing::Lines(data + 8, size - 8)) {
    lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  if (!engine.Candidates().ScanLines(lines)) return;
  const int count = engine.TextTable().positionCount;
  const auto near = [count](std::uint8_t a, std::uint8_t c) {
    const int p = PositionFrom(a, c);
    return (a & 0x80) != 0 ? p : (count > 0 ? (p & 0x7FFF) % (count + 2) : p);
  };
  const int zip = engine.LastLine().ReadZipDigits(near(choice[0], choice[1]));
  Check(b.zip3_count >= 0 && b.zip3_count <= 12);
  Check(b.zip2_count >= 0 && b.zip2_count <= 4);
  Check(zip <= 4);
  engine.LastLine().PackZipReadings();
  engine.LastLine().ReadAddonDigits(near(choice[2], choice[3]));
  engine.LastLine().ReadDeliveryPointDigits(near(choice[4], choice[5]));
  Check(b.addon_count >= 0 && b.addon_count <= 8);
  Check(b.dp_count >= 0 && b.dp_count <= 8);
  Check(b.barcode_digits[12] == '\0');
  const std::uint8_t military = choice[6];
  const std::int32_t completed =
      engine.LastLine().CompleteMilitaryZip([military](std::int32_t z) { return (z & 0xFF) == military; });
  Check(completed >= 0 && completed <= 99999);
  b.addon_read = choice[7] & 1;
  b.dp_read = (choice[7] >> 1) & 1;
  ZipCodeTriple result((choice[7] & 4) != 0 ? 0 : 12345, 0, -1, 0);
  engine.LastLine().AddonFromReadings(result);
  Check(result.zip4 >= 0 && result.zip4 <= 9999);
  SearchSpan(engine, near(choice[6], choice[0]), choice[7] >> 3);
  b.SaveLastLine();
  b.Clear();
  b.RestoreLastLine();
  Check(std::strlen(b.barcode_digits) <= 12);
}

void ZipMoves(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  testkit::ZipMoveFields first;
  first.newZip = "12345";
  first.newAddonLow = "0100";
  first.number = "000042";
  testkit::ZipMoveFields second;
  second.designator = "STE";
  second.flag2 = ' ';
  second.packedA = "ABCDEF";
  const std::string written = testkit::ZipMoveFile({first, second, testkit::ZipMoveFields()});
  std::vector<std::uint8_t> file(written.begin(), written.end());
  const std::int64_t number = static_cast<std::int8_t>(data[0]);
  file = testkit::DamageFile(file, {0, 47, 94, 141}, data + 1, size - 1);
  // The damaged bytes in a buffer of their own size.
  auto bytes = std::make_unique<std::uint8_t[]>(file.size() + 1);
  std::memcpy(bytes.get(), file.data(), file.size());
  ZipMoveRecord record;
  const bool parsed = record.ParseRecordOf({bytes.get(), file.size()}, number);
  Check(parsed || !record.HasNewZip());
  // A text field ends at its width, or earlier at a zero byte of the file.
  Check(record.Designator().size() <= 4 && record.Code().size() <= 2 && record.PackedB().size() <= 6);
  static_cast<void>(record.NewZip() + record.NewAddonLow() + record.NewAddonHigh() + record.Number());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if ((data[0] & 1) == 0) {
    Readers(data + 1, size - 1);
  } else {
    ZipMoves(data + 1, size - 1);
  }
  return 0;
}
