// The data set of the z4 benchmarks.
#include "testing/sample_bench.h"

namespace testkit {

// Fixes the seed and sizes of the benchmark sample: 20 cities of 5 ZIP Codes with 175 streets each
// ask for 17,500 streets. StreetsPerZipDescription varies it for scaling runs.
SampleDescription SampleBenchDescription() {
  SampleDescription d;
  d.seed = 40;
  d.cities = 20;
  d.zipsPerCity = 5;
  d.streetsPerZip = 175;
  d.blocksPerStreet = 3;
  d.highRises = 20;
  d.firms = 20;
  d.poBoxRuns = 10;
  d.ruralRoutes = 5;
  d.highwayContracts = 3;
  d.generalDeliveries = 3;
  d.militaryBoxes = 3;
  d.puertoRicoStreets = 5;
  d.uniqueZips = 3;
  d.aliases = 5;
  d.zipMoves = 5;
  d.inquiriesPerKind = 200;
  return d;
}

SampleDescription StreetsPerZipDescription(int factor) {
  SampleDescription d = SampleBenchDescription();
  d.cities = 4;
  // Only this size follows the factor: 4 asks for 700 streets per ZIP Code.
  d.streetsPerZip = 175 * factor;
  d.blocksPerStreet = 1;
  d.inquiriesPerKind = 50;
  return d;
}

}  // namespace testkit
