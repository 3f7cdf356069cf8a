/*
 * Expands a sample model into the detail records and city lists of a data set. Each range becomes
 * one record per add-on, which NcoaRecordsFrom sorts by key and hands out one by one; each ZIP
 * Code becomes a city line and a ZIP Code line. Records and city lines meet through the last line
 * number, L and the five-digit ZIP Code, which both sides must build alike.
 */
#include "testing/ncoalink_sample.h"

#include <cstdio>
#include <string>

namespace testkit {
namespace {

char NcoaSampleRecordType(SampleKind kind) {
  switch (kind) {
    case SampleKind::kStreet: return 'S';
    case SampleKind::kHighRise: return 'H';
    case SampleKind::kFirm: return 'F';
    case SampleKind::kPoBox:
    case SampleKind::kMilitary: return 'P';
    case SampleKind::kRuralRoute:
    case SampleKind::kHighwayContract: return 'R';
    case SampleKind::kGeneralDelivery: return 'G';
  }
  return ' ';
}

// The street text of a range: its name, or the name its kind gives.
std::string NcoaSampleStreet(const SampleRange& range) {
  if (!range.name.empty()) return range.name;
  switch (range.kind) {
    case SampleKind::kPoBox: return "PO BOX";
    case SampleKind::kRuralRoute: return "RR " + std::to_string(range.route);
    case SampleKind::kHighwayContract: return "HC " + std::to_string(range.route);
    case SampleKind::kMilitary: return "PSC " + std::to_string(range.route);
    case SampleKind::kGeneralDelivery: return "GENERAL DELIVERY";
    default: return "";
  }
}

std::string NcoaSampleZipText(std::uint32_t zip) {
  char text[8];
  std::snprintf(text, sizeof text, "%05u", zip);
  return text;
}

}  // namespace

std::vector<NcoaDetailRecord> NcoaSampleRecords(const SampleModel& model) {
  std::vector<NcoaDetailRecord> records;
  for (const SampleRange& range : model.ranges) {
    NcoaDetailRecord r;
    r.recordType = NcoaSampleRecordType(range.kind);
    r.preDirectional = range.preDir;
    // A range without a low number holds just its high number.
    r.primaryLow = range.primaryLow.empty() ? range.primaryHigh : range.primaryLow;
    r.primaryHigh = range.primaryHigh;
    // parity 0 to 3 picks blank, O, E or B; the mask keeps the index inside the string.
    r.primaryOddEven = " OEB"[range.parity & 3];
    r.unitDesignator = range.unit;
    r.secondaryLow = range.secondaryLow;
    r.secondaryHigh = range.secondaryHigh;
    r.secondaryOddEven = range.unit.empty() ? ' ' : 'B';
    r.streetName = NcoaSampleStreet(range);
    r.postDirectional = range.postDir;
    r.suffix = range.suffix;
    r.carrierRoute = range.carrierRoute;
    r.lastLineNumber = "L" + NcoaSampleZipText(range.zip);
    // Without a low end the range is the single add-on; a low end above addon yields no record at
    // all.
    const int low = range.addonLow > 0 ? range.addonLow : range.addon;
    for (int addon = low; addon <= range.addon; ++addon) {
      // ZIP Code 10467 with add-on 1930 gives 104671930; even 99999 with 9999 stays within 32
      // bits.
      r.key = range.zip * 10000u + static_cast<std::uint32_t>(addon);
      r.addonLow = r.addonHigh = static_cast<std::uint16_t>(addon);
      records.push_back(r);
    }
  }
  return records;
}

NcoaDataSet NcoaSampleSet(const SampleModel& model) {
  NcoaDataSet set;
  set.records = NcoaRecordsFrom(NcoaSampleRecords(model));
  for (const SampleZip& zip : model.zips) {
    // zip.city has to be a valid index into model.cities.
    const SampleCity& city = model.cities[static_cast<std::size_t>(zip.city)];
    const std::string text = NcoaSampleZipText(zip.zip);
    set.cityStateLines.push_back({"L" + text, city.state, city.name});
    set.zipCities.push_back({text, city.state, city.name});
  }
  return set;
}

}  // namespace testkit
