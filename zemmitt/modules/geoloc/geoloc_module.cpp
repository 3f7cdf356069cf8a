// libgeoloc.so: the geolocator module that libZemmitt.so loads from its own
// folder. It offers four functions over geoloc.dat (geoloc_dat.md) and keeps
// one open file per process; the host calls it from one thread at a time.
// No exception leaves the module.
#include <cstdint>
#include <cstring>

#include "modules/geoloc/geoloc_data.h"
#include "platform/export.h"

namespace {

constexpr const char* kGeolocModuleVersion = "1.0.0";
constexpr std::size_t kInfoSize = 1752;
constexpr std::size_t kRequestZip = 0;
constexpr std::size_t kRequestAddon = 6;
constexpr std::size_t kResultCount = 2;
constexpr std::size_t kResultEntries = 4;

zemmitt::geoloc::GeolocData& module_data() {
  static zemmitt::geoloc::GeolocData data;
  return data;
}

// Appends "KEY=value" and its NUL when it fits with the closing empty text.
std::size_t put_code(char* block, std::size_t at, const char* key, const char* value) {
  const std::size_t length = std::strlen(key) + 1 + std::strlen(value) + 1;
  if (at + length + 1 > kInfoSize) return at;
  std::strcpy(block + at, key);
  std::strcat(block + at, "=");
  std::strcat(block + at, value);
  return at + length;
}

// A request text of at most width - 1 characters, cut at its terminator.
void request_text(const char* request, std::size_t at, std::size_t width, char* out) {
  const std::size_t length = strnlen(request + at, width - 1);
  std::memcpy(out, request + at, length);
  out[length] = '\0';
}

}  // namespace

extern "C" {

OSTREL_EXPORT int geoopen(const char* folder, std::int32_t* records) {
  try {
    const int answer = zemmitt::geoloc::geoloc_open_folder(module_data(), folder != nullptr ? folder : "");
    if (records != nullptr) {
      *records = answer == 0 ? static_cast<std::int32_t>(module_data().records) : 0;
    }
    return answer;
  } catch (...) {
    return zemmitt::geoloc::kGeolocMissingData;
  }
}

OSTREL_EXPORT int geolookup(const char* request, char* result) {
  if (result == nullptr) return 0;
  try {
    zemmitt::geoloc::GeolocEntry entries[zemmitt::geoloc::kGeolocMaxEntries];
    int count = 0;
    if (request != nullptr) {
      char zip[6];
      char addon[5];
      request_text(request, kRequestZip, sizeof zip, zip);
      request_text(request, kRequestAddon, sizeof addon, addon);
      count = zemmitt::geoloc::geoloc_find(module_data(), zip, addon, entries, zemmitt::geoloc::kGeolocMaxEntries);
    }
    result[0] = count > 0 ? 'Y' : 'N';
    const auto count16 = static_cast<std::int16_t>(count);
    std::memcpy(result + kResultCount, &count16, sizeof count16);
    std::memcpy(result + kResultEntries, entries, static_cast<std::size_t>(count) * sizeof entries[0]);
    return count;
  } catch (...) {
    result[0] = 'N';
    return 0;
  }
}

OSTREL_EXPORT int geogetcodes(char* block) {
  if (block == nullptr) return 0;
  std::memset(block, 0, kInfoSize);
  std::size_t at = put_code(block, 0, "VERSION", kGeolocModuleVersion);
  put_code(block, at, "DATE", module_data().date);
  return 0;
}

OSTREL_EXPORT int geoclose(void) {
  zemmitt::geoloc::geoloc_close(module_data());
  return 0;
}

}  // extern "C"
