/*
 * Formats ZIP and city pairs as text in fixed columns, optionally ordered by ZIP;
 * StandardCitiesText sorts its own copy of the lines and joins what StandardCitiesLine makes of
 * each.
 */
#include "testing/standard_cities_writer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testkit {

namespace {

constexpr std::size_t kStandardCityZipWidth = 5;

}  // namespace

std::string StandardCitiesLine(const StandardCityLine& line, bool padded) {
  // Cutting and then padding the ZIP to five columns makes the city start in column six even for a
  // short or empty ZIP.
  std::string text = line.zip.substr(0, kStandardCityZipWidth);
  text.resize(kStandardCityZipWidth, ' ');
  text += line.city;
  if (padded && line.city.size() < kStandardCityNameWidth) text.append(kStandardCityNameWidth - line.city.size(), ' ');
  return text;
}

std::string StandardCitiesText(std::vector<StandardCityLine> lines, const StandardCitiesLayout& layout) {
  if (layout.sorted) {
    // Only the ZIP columns are compared, so cities of one ZIP keep their given order.
    std::stable_sort(lines.begin(), lines.end(), [](const StandardCityLine& a, const StandardCityLine& b) {
      return StandardCitiesLine(a, false).substr(0, kStandardCityZipWidth) <
             StandardCitiesLine(b, false).substr(0, kStandardCityZipWidth);
    });
  }
  const std::string end = layout.crLf ? "\r\n" : "\n";
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    text += StandardCitiesLine(lines[k], layout.padded);
    if (k + 1 < lines.size() || layout.lastLineEnd) text += end;
  }
  return text;
}

}  // namespace testkit
