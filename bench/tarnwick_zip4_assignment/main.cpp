// ZIP5::AssignZip4 over written street records in memory, one core, the
// same record assigned again and again:
//
//   BM_NumericHit: a type-0 record of 20 entries; the number lies in the
//   15th entry.
//   BM_NumericMiss: the same record; the number lies beyond every entry.
//   BM_NumericConflict: a type-0 record of 20 entries whose last holds a
//   list of two entries giving different add-ons on one carrier route.
//   BM_Grid: a type-1 record of 20 grid ranges; N123W456 in the 12th.
//   BM_Room: a default record whose room list holds 30 units; the unit
//   designator's entry is the last.
//   BM_TextHit, BM_TextLetter, BM_TextMiss: a type-2 record of 20 text
//   ranges of the bound patterns 1, 3 and 5 in turn; N2650 lies in the
//   17th (pattern 3), 27C in the 18th (pattern 5), N9950 in none.
//
// Each reports assignments per second; goal at least 1,000,000 per core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lookup/zip5.h"
#include "street/assignment/street_record_detail.h"
#include "street/assignment/zip4_assignment.h"
#include "street/assignment/zip4_assignment_stage.h"
#include "street/binary/street_search_input.h"
#include "testing/directory_writer.h"
#include "text_number_readings.h"
#include "zip4_assignment_streets.h"

namespace {

constexpr double kGoal = 1e6;
constexpr int kEntries = 20;
constexpr int kUnits = 30;

std::uint32_t Bcd(std::uint32_t value) {
  std::uint32_t bcd = 0;
  for (int shift = 0; value > 0; shift += 4, value /= 10) bcd |= (value % 10) << shift;
  return bcd;
}

testkit::StreetRecord NumericRecord(bool conflict) {
  testkit::StreetRecord record{};
  for (int i = 0; i < kEntries; ++i) {
    const auto low = static_cast<std::uint32_t>(100 * (i + 1));
    record.ranges.push_back({.numbers = testkit::GrossNumbers0(Bcd(low), Bcd(low + 98)),
                             .addOn = static_cast<std::uint16_t>(Bcd(static_cast<std::uint32_t>(1000 + i))),
                             .flags = 0x30});
  }
  if (conflict) {
    testkit::StreetGrossRange& last = record.ranges.back();
    last.addOn = 0;
    last.flags = 0x30;
    last.subRanges = {{0x000, 0x098, 0x30, 0, 0x01}, {0x040, 0x060, 0x30, 0, 0x02}};
  }
  return record;
}

testkit::StreetRecord GridRecord() {
  testkit::StreetRecord record{};
  record.grossType = 1;
  for (int i = 0; i < kEntries; ++i) {
    const std::string prefix = "N" + std::to_string(112 + i) + "W4";
    record.ranges.push_back({.numbers = testkit::GrossNumbers1(testkit::GridNumber(prefix + "00"),
                                                               testkit::GridNumber(prefix + "98")),
                             .addOn = static_cast<std::uint16_t>(Bcd(static_cast<std::uint32_t>(2000 + i))),
                             .flags = 0x30});
  }
  return record;
}

testkit::StreetRecord RoomRecord() {
  testkit::StreetGrossRange room{.numbers = testkit::GrossNumbers0(0x500, 0x598), .frm = true};
  for (int u = 0; u < kUnits - 1; ++u)
    room.holdouts.push_back({.addOn = static_cast<std::uint16_t>(Bcd(static_cast<std::uint32_t>(3000 + u))),
                             .firm = true});
  room.holdouts.push_back({.addOn = 0x3100, .designator = 5});
  testkit::StreetRecord record{};
  record.ranges = {room};
  return record;
}

// Text ranges: 1000-1098, N1100-N1199, 12A-12F, 1300-1398, ...
testkit::StreetRecord TextRecord() {
  testkit::StreetRecord record{};
  record.grossType = 2;
  for (int i = 0; i < kEntries; ++i) {
    const std::string base = std::to_string(10 + i);
    const std::string low = i % 3 == 0 ? base + "00" : i % 3 == 1 ? "N" + base + "00" : base + "A";
    const std::string high = i % 3 == 0 ? base + "98" : i % 3 == 1 ? "N" + base + "99" : base + "F";
    record.ranges.push_back({.numbers = testkit::TextRangeNumbers(low, high, ' '),
                             .addOn = static_cast<std::uint16_t>(Bcd(static_cast<std::uint32_t>(4000 + i))),
                             .flags = 0x30});
  }
  return record;
}

// The text form of a number whose letters read as no digit.
StreetSearchInput TextNumberInput(const std::string& letters, const std::string& digits) {
  StreetSearchInput input;
  tarnwicktest::WriteReadings(input, letters, digits, static_cast<int>(letters.size()));
  return input;
}

class Streets {
 public:
  Streets() {
    const auto files = testkit::DirectoryWriter(tarnwicktest::AssignmentDirectory(
                                                    {NumericRecord(false), NumericRecord(true), GridRecord(),
                                                     RoomRecord(), TextRecord()},
                                                    {{3000, 3099, 7}}))
                           .Files();
    tarnwicktest::PlaceAssignmentStreets(files, tarnwicktest::ImageEnd::kSpareZero);
    engine.Database().SelectZipStreetHeader(tarnwicktest::kAssignmentZip);
    engine.CandidatePool().header.zip = tarnwicktest::kAssignmentZip;
  }
  const std::uint8_t* Record(std::int32_t street) {
    std::int32_t count = 0;
    return engine.Database().GetStreetListRecord(street, count, 0);
  }
  ZIP5 engine;
};

Streets& TheStreets() {
  static Streets streets;
  return streets;
}

// The binary match hands the assignment one working detail and the
// inquiry's number input for every record; the fields the assignment reads
// back are set as a new record finds them.
void Run(benchmark::State& state, std::int32_t street, StreetSearchInput input, int expected,
         std::int32_t designator = 0) {
  Streets& streets = TheStreets();
  const std::uint8_t* record = streets.Record(street);
  streets.engine.BinaryWorkspace().designatorCode = designator;
  StreetRecordDetail detail;
  std::uint64_t kept = 0;
  int code = 0;
  for (auto _ : state) {
    detail.addOn = 0;
    detail.deliveryPoint = -1;
    detail.noRoom = detail.inputConfirmed = detail.alternativesStarted = 0;
    detail.addOnAlternatives.clear();
    input.numberText.fill('\0');
    std::uint8_t moreForms = 0;
    code = streets.engine.Zip4Assignment().AssignZip4(record, detail, input, moreForms, nullptr, nullptr, nullptr);
    kept += detail.addOn;
    benchmark::DoNotOptimize(kept);
  }
  if (code != expected) state.SkipWithError("unexpected result code");
  const double rate = static_cast<double>(state.iterations());
  state.counters["assignments_per_second"] = benchmark::Counter(rate, benchmark::Counter::kIsRate);
  state.counters["goal_per_second"] = kGoal;
}

void BM_NumericHit(benchmark::State& state) { Run(state, 0, tarnwicktest::HouseNumberInput(4, 0x1523), kZip4FromRange); }
void BM_NumericMiss(benchmark::State& state) { Run(state, 0, tarnwicktest::HouseNumberInput(4, 0x2523), kNoZip4); }
void BM_NumericConflict(benchmark::State& state) {
  Run(state, 1, tarnwicktest::HouseNumberInput(4, 0x2050), kZip4FromRange);
}
void BM_Grid(benchmark::State& state) { Run(state, 2, tarnwicktest::GridNumberInput("N123W456"), kZip4FromRange); }
void BM_Room(benchmark::State& state) {
  Run(state, 3, tarnwicktest::HouseNumberInput(3, 0x523), kZip4FromRoomList, 5);
}

void BM_TextHit(benchmark::State& state) { Run(state, 4, TextNumberInput("N2650", "?2650"), kZip4FromRange); }
void BM_TextLetter(benchmark::State& state) { Run(state, 4, TextNumberInput("27C", "27?"), kZip4FromRange); }
void BM_TextMiss(benchmark::State& state) { Run(state, 4, TextNumberInput("N9950", "?9950"), kNoZip4); }

}  // namespace

BENCHMARK(BM_NumericHit);
BENCHMARK(BM_NumericMiss);
BENCHMARK(BM_NumericConflict);
BENCHMARK(BM_Grid);
BENCHMARK(BM_Room);
BENCHMARK(BM_TextHit);
BENCHMARK(BM_TextLetter);
BENCHMARK(BM_TextMiss);

BENCHMARK_MAIN();
