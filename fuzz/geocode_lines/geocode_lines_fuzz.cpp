// Arbitrary lines through the geographic builder: each line under the code
// of its fields, a partial pass after every line that begins with '#', then
// the full pass; the file is opened again and asked for the code of every
// line. Refused lines are errors; the written file always opens and every
// lookup ends in a record or none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "geodata/GeoDataImp.h"
#include "geodata/GeocodeBuilder.h"
#include "platform/text.h"
#include "testing/tempdir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::TempDir dir;
  const std::string path = dir.Join("Geocode.cas");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  GeoData::US::GeocodeBuilder builder;
  if (builder.Create(path, {{2026, 11, 1}, {2026, 11, 15}}).IsError()) std::abort();
  std::vector<std::string> codes;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.front() == '#') {
      if (builder.PartialPass().IsError()) std::abort();
      continue;
    }
    codes.push_back(GeoData::US::GeocodeBuilder::CodeOfLine(line));
    (void)builder.AddLine(line);
  }
  if (builder.Finish().IsError()) std::abort();
  FileHandling::CFileLocation location;
  location.SetFullPath(platform::NarrowToWide(path));
  GeoData::US::GeoDataImp geo;
  if (geo.OpenFile(location).IsError()) std::abort();
  for (const std::string& code : codes) {
    const auto record = geo.Lookup(code);
    if (record != nullptr && (record->CodeLength < 2 || record->CodeLength > 9)) std::abort();
  }
  return 0;
}
