// Arbitrary lines through the geographic builder: each line under the code
// of its fields, a partial pass after every line that begins with '#', then
// the full pass; the file is opened again and asked for the code of every
// line. Refused lines are errors; the written file always opens and every
// lookup ends in a record or none. Where a ZIP Code holds a single accepted
// line with a nine-digit code and coordinates, a nine-digit answer for it
// carries that line's latitude and longitude.

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_setup.h"
#include "geodata/GeoDataImp.h"
#include "geodata/GeocodeBuilder.h"
#include "geodata/GeoPostalPointsData.h"
#include "platform/text.h"
#include "testing/tempdir.h"

namespace {

struct AcceptedLines {
  int count = 0;
  GeoData::US::GeoPostalPointsData record;
};

void NoteAccepted(std::map<std::string, AcceptedLines>& byZip, const std::string& code, std::string_view line) {
  AcceptedLines& seen = byZip[code.substr(0, 5)];
  ++seen.count;
  seen.record.ParseLine(line);
}

bool HasCheckableCoordinates(const GeoData::US::GeoPostalPointsData& record) {
  return record.CodeLength == 9 && std::isfinite(record.Latitude) && std::isfinite(record.Longitude) &&
         record.Latitude != 0.0f && record.Longitude != 0.0f;
}

void CheckCoordinates(const std::map<std::string, AcceptedLines>& byZip, const std::string& code,
                      const GeoData::US::GeoPostalPointsData& found) {
  const auto seen = byZip.find(code.substr(0, 5));
  if (found.CodeLength != 9 || seen == byZip.end() || seen->second.count != 1) return;
  const GeoData::US::GeoPostalPointsData& line = seen->second.record;
  if (!HasCheckableCoordinates(line)) return;
  if (found.Latitude != line.Latitude || found.Longitude != line.Longitude) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  const std::string path = dir.Join("Geocode.cas");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GeoData::US::GeocodeBuilder builder;
  if (builder.Create(path, {{2026, 11, 1}, {2026, 11, 15}}).IsError()) std::abort();
  std::vector<std::string> codes;
  std::map<std::string, AcceptedLines> byZip;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view line = fuzzing::NextLine(rest);
    if (!line.empty() && line.front() == '#') {
      if (builder.PartialPass().IsError()) std::abort();
      continue;
    }
    codes.push_back(GeoData::US::GeocodeBuilder::CodeOfLine(line));
    if (!builder.AddLine(line).IsError()) NoteAccepted(byZip, codes.back(), line);
  }
  if (builder.Finish().IsError()) std::abort();
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  GeoData::US::GeoDataImp geo;
  if (geo.OpenFile(location).IsError()) std::abort();
  for (const std::string& code : codes) {
    const auto record = geo.Lookup(code);
    if (record == nullptr) continue;
    if (record->CodeLength < 2 || record->CodeLength > 9) std::abort();
    CheckCoordinates(byZip, code, *record);
  }
  return 0;
}
