// Stand-ins of the geolocator module, one behaviour each (chosen when
// compiled): no geoopen, geoopen answering 1, geoopen answering 2, a lookup
// that claims 60 entries. Otherwise geoopen answers 0 and geolookup answers
// status 'S' with three entries that echo the request: entry i has the code
// "E<i>", the name the request's first 30 bytes and the latitude its last 9
// (each NUL shown as '.'), and a longitude of 12 characters without a
// terminator, which the library must cut.
#include <cstdint>
#include <cstring>

#include "platform/export.h"

namespace {

constexpr std::size_t kStandinRequestSize = 39;
constexpr std::size_t kStandinEntrySize = 59;
constexpr std::size_t kStandinInfoSize = 1752;

#if defined(GEOLOC_STANDIN_COUNT_SIXTY)
constexpr std::int16_t kStandinCount = 60;
#else
constexpr std::int16_t kStandinCount = 3;
#endif

void StandinShow(char* out, const char* request, std::size_t from, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out[i] = request[from + i] == '\0' ? '.' : request[from + i];
}

}  // namespace

extern "C" {

#if !defined(GEOLOC_STANDIN_NO_OPEN)
OSTREL_EXPORT int geoopen(const char*, std::int32_t* out) {
  if (out != nullptr) *out = 7;
#if defined(GEOLOC_STANDIN_OPEN_ONE)
  return 1;
#elif defined(GEOLOC_STANDIN_OPEN_TWO)
  return 2;
#else
  return 0;
#endif
}
#endif

OSTREL_EXPORT int geolookup(const char* request, char* result) {
  result[0] = 'S';
  std::memcpy(result + 2, &kStandinCount, sizeof kStandinCount);
  // The block has room for 50 entries whatever the count claims.
  for (int i = 0; i < 50 && i < kStandinCount; ++i) {
    char* entry = result + 4 + static_cast<std::size_t>(i) * kStandinEntrySize;
    entry[0] = 'E';
    entry[1] = static_cast<char>('0' + i / 10);
    entry[2] = static_cast<char>('0' + i % 10);
    StandinShow(entry + 4, request, 0, 30);
    StandinShow(entry + 35, request, 30, kStandinRequestSize - 30);
    std::memset(entry + 47, 'L', 12);
  }
  return kStandinCount;
}

OSTREL_EXPORT int geogetcodes(char* block) {
  std::strcpy(block, "STANDIN=1");
  block[kStandinInfoSize - 1] = 'x';
  return 0;
}

OSTREL_EXPORT int geoclose(void) { return 0; }

}  // extern "C"
