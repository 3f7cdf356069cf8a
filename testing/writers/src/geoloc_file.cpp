/*
 * Produces a text file with a date line followed by fixed-width record lines. Every column is cut
 * or padded with spaces, so a record line has 68 characters and a newline whatever the field
 * lengths.
 */
#include "testing/geoloc_file.h"

#include <algorithm>

namespace testkit {
namespace {

// Columns of a geoloc.dat record line, after the nine-digit key.
constexpr std::size_t kGeolocWriterKey = 9;
constexpr std::size_t kGeolocWriterCode = 4;
constexpr std::size_t kGeolocWriterName = 31;
constexpr std::size_t kGeolocWriterCoordinate = 12;

std::string GeolocWriterColumn(const std::string& text, std::size_t width) {
  std::string column = text.substr(0, width);
  column.resize(width, ' ');
  return column;
}

}  // namespace

std::string GeolocRecordLine(const GeolocRecord& record) {
  return GeolocWriterColumn(record.zip4, kGeolocWriterKey) + GeolocWriterColumn(record.code, kGeolocWriterCode) +
         GeolocWriterColumn(record.name, kGeolocWriterName) +
         GeolocWriterColumn(record.latitude, kGeolocWriterCoordinate) +
         GeolocWriterColumn(record.longitude, kGeolocWriterCoordinate) + "\n";
}

std::string BuildGeolocFile(const GeolocDataSet& set) {
  std::vector<GeolocRecord> records = set.records;
  // Without sort the records keep the given order, even if it is not ascending. The stable sort
  // compares keys as text and leaves records with equal keys in input order.
  if (set.sort) {
    std::stable_sort(records.begin(), records.end(),
                     [](const GeolocRecord& a, const GeolocRecord& b) { return a.zip4 < b.zip4; });
  }
  std::string text = set.date + "\n";
  for (const GeolocRecord& record : records) text += GeolocRecordLine(record);
  return text;
}

}  // namespace testkit
