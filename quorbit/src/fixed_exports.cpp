// Browse, street-list, city-state and DPV exports that the bridge does not
// back with the engine: a fixed answer, or one that only tells whether the
// calling thread has opened the bridge. z4ctyget checks the ZIP Code text
// and copies it into the record.
#include <cstring>
#include <string_view>

#include "bridge_state.h"
#include "export_guard.h"
#include "platform/ascii.h"
#include "z4/z4.h"

namespace {

constexpr int kNotOpen = 2;
constexpr std::size_t kZipLength = 5;

bool ThreadNotOpened() { return quorbit::ThreadState().notOpened; }

int AddressBrowseAnswer() { return ThreadNotOpened() ? kNotOpen : 0; }
int StreetListAnswer() { return ThreadNotOpened() ? kNotOpen : 1; }

}  // namespace

extern "C" OSTREL_EXPORT int z4adrget(ADDR_REC*, const char*) { return kNotOpen; }
extern "C" OSTREL_EXPORT int z4adrgetByZip(ADDR_REC*, const char*) { return AddressBrowseAnswer(); }
extern "C" OSTREL_EXPORT int z4adrnxt(ADDR_REC*) { return AddressBrowseAnswer(); }
extern "C" OSTREL_EXPORT int z4ctynxt(CITY_REC*) { return StreetListAnswer(); }

// 0 with the digits in the first five bytes of zip_code (zero bytes after a
// shorter text; the sixth byte untouched); 1 for a null record or a text
// that is not one to five digits or is "00000".
extern "C" OSTREL_EXPORT int z4ctyget(CITY_REC* rec, const char* zip) {
  if (rec == nullptr || zip == nullptr) return 1;
  std::size_t length = strnlen(zip, kZipLength + 1);
  std::string_view text(zip, length);
  if (text == "00000" || length > kZipLength || !platform::ascii::IsDigitWord(text)) return 1;
  std::memset(rec->zip_code, 0, kZipLength);
  std::memcpy(rec->zip_code, text.data(), length);
  return 0;
}

// The DPV results of an inquiry reach the host inside its ZIP4_PARM; these
// report nothing of their own. The footnotes are an empty text.
extern "C" OSTREL_EXPORT const char* z4DpvGetFootnotes(void) { return ""; }
extern "C" OSTREL_EXPORT int z4DpvIsConfirmed(int) { return -1; }
extern "C" OSTREL_EXPORT void z4DpvLoadToMemory(int) {}

// Exported with C++ linkage: the names encode the parameter lists.
OSTREL_EXPORT void z4LoadAllScf(int) {}
OSTREL_EXPORT int z4streetNamesByCityZip(ADDR_REC*, CITY_REC*) { return StreetListAnswer(); }
OSTREL_EXPORT int z4streetRangesByStreetName(ADDR_REC*) { return StreetListAnswer(); }
