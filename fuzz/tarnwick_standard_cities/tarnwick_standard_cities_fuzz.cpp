// Writes arbitrary bytes as "standard_cities.txt" into a folder of its own
// and loads it. Whatever the file holds, every record stays within its 33
// characters, the records are as many as the reads of at most 34 characters
// the text gives, and Check answers 0, 1 or 2; in a file whose records are
// in order, every record is found for its own ZIP Code and city.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "database/data_files/standard_cities_file.h"
#include "fuzz_setup.h"

namespace {

using fuzzing::Check;

// A folder of its own for the process, removed when the process ends.
struct CitiesFolderHolder {
  CitiesFolderHolder() {
    char name[] = "/tmp/fuzz_standard_cities_XXXXXX";
    Check(mkdtemp(name) != nullptr);
    path = name;
  }
  ~CitiesFolderHolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& CitiesFolder() {
  static const CitiesFolderHolder folder;
  return folder.path;
}

// The reads a text gives as the loader reads it: a CR before an LF is the
// LF alone, and a read ends after an LF or at 34 characters.
std::int64_t ExpectedReads(const std::uint8_t* data, std::size_t size) {
  std::int64_t reads = 0;
  std::size_t inRead = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == '\r' && k + 1 < size && data[k + 1] == '\n') continue;
    ++inRead;
    if (data[k] == '\n' || inRead == StandardCitiesFile::kReadLength) {
      ++reads;
      inRead = 0;
    }
  }
  return reads + (inRead > 0 ? 1 : 0);
}

void CheckRecords(const StandardCitiesFile& file) {
  bool ordered = true;
  for (std::int32_t i = 0; i < file.recordCount(); ++i) {
    const char* record = file.Record(i);
    const std::size_t length = std::strlen(record);
    Check(length <= StandardCitiesFile::kRecordLength);
    Check(length == 0 || (record[0] != ' ' && record[length - 1] != ' '));
    Check(std::strstr(record, "  ") == nullptr);
    if (i > 0 && CompareZipPrefix(file.Record(i - 1), record) > 0) ordered = false;
  }
  for (std::int32_t i = 0; i < file.recordCount(); ++i) {
    const char* record = file.Record(i);
    const char* city = std::strlen(record) > 5 ? record + 5 : "";
    const int answer = file.Check(record, city);
    Check(answer == 1 || answer == 2);
    if (ordered) Check(answer == 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = CitiesFolder() + "/standard_cities.txt";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr);
  Check(size == 0 || std::fwrite(data, 1, size, out) == size);
  std::fclose(out);

  StandardCitiesFile file(CitiesFolder().c_str());
  if (size == 0) {
    Check(file.state() == StandardCitiesFile::kCannotDetermineSize && file.Check("00000", "") == 0);
    return 0;
  }
  Check(file.state() == StandardCitiesFile::kLoaded && file.message() == nullptr);
  Check(file.recordCount() == ExpectedReads(data, size));
  CheckRecords(file);
  // The input's own first bytes as a question.
  std::string zip(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 5));
  std::string city(reinterpret_cast<const char*>(data) + zip.size(), std::min<std::size_t>(size - zip.size(), 40));
  city = city.substr(0, city.find('\0'));
  zip = zip.substr(0, zip.find('\0'));
  const int answer = file.Check(zip.c_str(), city.c_str());
  Check(answer == 1 || answer == 2);
  file.Release();
  Check(file.state() == StandardCitiesFile::kNotStarted && file.Check(zip.c_str(), city.c_str()) == 0);
  return 0;
}
