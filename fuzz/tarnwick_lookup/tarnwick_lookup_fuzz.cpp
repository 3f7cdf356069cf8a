// Arbitrary address blocks through tarnwick's whole lookup
// (LookupTheAddress) over a small generated z4 sample written as a
// directory tree and opened with its DPV, SuiteLink and LACSLink sets
// started. The input is at most 800 bytes, its lines split at '\n' (at most
// twelve, the last line first). Whatever the block holds, the lookup comes
// back, its step timers closed, the result's codes in range, and nothing
// reads or writes outside a buffer.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "opened_sample_directory.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kMostLines = 12;
constexpr std::size_t kMostBytes = 800;
constexpr std::int32_t kHighestZip = 99999;

using fuzzing::Check;

// The sample written, opened and given an engine once for the run.
struct LookupFuzzSample {
  LookupFuzzSample() {
    testkit::SampleDescription description;
    description.seed = 7;
    sample = testkit::WriteTarnwickSample(dir, "data", description);
    directory = std::make_unique<tarnwicktest::OpenedSampleDirectory>(sample, true);
    engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
  }
  testkit::TempDir dir;
  testkit::TarnwickSample sample;
  std::unique_ptr<tarnwicktest::OpenedSampleDirectory> directory;
  std::unique_ptr<vqm::AddressLookupInterface> engine;
};

LookupFuzzSample& FuzzSample() {
  static LookupFuzzSample sample;
  Check(sample.directory->IsOpen());
  return sample;
}

void CheckLookup(const vqm::AddressLookupInterface& engine, const LookupResult& r) {
  Check(engine.lookupContext.stepTimer.Depth() == 0);
  Check(r.assignedCodes.zip >= 0 && r.assignedCodes.zip <= kHighestZip);
  Check(r.assignedCodes.zip4 >= 0 && r.assignedCodes.zip4 <= 9999);
  Check(r.assignedCodes.deliveryPoint >= -1 && r.assignedCodes.deliveryPoint <= 99);
  Check(r.terminationCode >= 0 && r.terminationCode < 256);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMostBytes) return 0;
  LookupFuzzSample& sample = FuzzSample();
  auto lookup = std::make_unique<vqm::LookupData>();
  for (std::string line : fuzzing::Lines(data, size, kMostLines)) {
    lookup->lines.AddLine(line.data(), static_cast<int>(line.size()));
  }
  // The exported calls catch what the lookup lets leave; the engine serves
  // the next lookup after it.
  try {
    sample.engine->LookupTheAddress(lookup.get(), 0, 1, 0, nullptr, 0);
  } catch (const std::exception&) {
    return 0;
  }
  CheckLookup(*sample.engine, lookup->result);
  return 0;
}
