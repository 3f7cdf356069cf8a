// The browse exports' walks and the header dates.
#include "exports/browse_frame.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "data/address_file.h"
#include "data/file_layer.h"
#include "lookup/engine_state.h"
#include "platform/ascii.h"
#include "result/stack_entries.h"

namespace zemmitt {
namespace {

// current is replaced only when a record is delivered, and its block and offset are where the next
// 'N' or 'P' starts. A step that finds nothing leaves the position as it was.
struct AddressBrowseState {
  bool started = false;
  ADDR_DETAIL current{};
};
AddressBrowseState g_address_browse;

constexpr std::size_t kBrowseKeyDigits = 6;
constexpr int kFiveDigitCodedDays = 180;

// Records flagged as not for delivery to a browsing host.
bool BrowseSkips(const ADDR_DETAIL& d) {
  return (d.flags_c & 0x80) != 0 || (d.flags_f & 0x40) != 0 || (d.flags_d & (0x08 | 0x20 | 0x40)) != 0 ||
         d.flags_e != 0;
}

// Packs up to six characters two to a byte, high half first: "123456" becomes 12 34 56 in hex. The
// rest of the key stays zero, so the short key "12" gives 12 00 00 and starts the search at the
// lowest number with that beginning.
void BrowseSearchKey(const char* text, std::uint8_t* key) {
  std::memset(key, 0, ADDRESS_SEARCH_KEY_SIZE);
  const std::size_t length = text != nullptr ? strnlen(text, kBrowseKeyDigits) : 0;
  for (std::size_t i = 0; i < length; ++i) {
    const auto nibble = static_cast<std::uint8_t>(text[i] & 0x0F);
    key[i / 2] = static_cast<std::uint8_t>(key[i / 2] | (i % 2 == 0 ? nibble << 4 : nibble));
  }
}

// The header value when it is exactly "YYYYMMDD" of digits, else null.
const char* HeaderDateValue(const char* key) {
  const char* value = read_file_header_value("CTYSTATE", key);
  // PlusDays and the reformatting below index the eight characters without further tests, so they
  // rely on this check.
  if (value == nullptr || std::strlen(value) != 8 || !platform::ascii::AllDigits(value)) return nullptr;
  return value;
}

// The date of value plus days as "MM/DD/YYYY"; false for a date that is
// not in the calendar.
bool PlusDays(const char* value, int days, char* text, std::size_t size) {
  using namespace std::chrono;
  const int year = (value[0] - '0') * 1000 + (value[1] - '0') * 100 + (value[2] - '0') * 10 + (value[3] - '0');
  const unsigned month = static_cast<unsigned>((value[4] - '0') * 10 + (value[5] - '0'));
  const unsigned day = static_cast<unsigned>((value[6] - '0') * 10 + (value[7] - '0'));
  const year_month_day date{std::chrono::year{year} / month / day};
  // The test must come before the conversion to days, which would quietly turn February 30 into a
  // day in March. A good date such as "20240115" plus 180 days gives "07/13/2024".
  if (!date.ok()) return false;
  const year_month_day later{sys_days{date} + std::chrono::days{days}};
  std::snprintf(text, size, "%02u/%02u/%04d", static_cast<unsigned>(later.month()),
                static_cast<unsigned>(later.day()), static_cast<int>(later.year()));
  return true;
}

}  // namespace

int address_browse_step(int letter, ADDR_REC* out, const char* key) {
  if (!zemmitt::engine_is_open()) return 2;
  AddressBrowseState& b = g_address_browse;
  ADDR_DETAIL detail{};
  int status = 1;
  if (letter == 'G') {
    std::uint8_t searchKey[ADDRESS_SEARCH_KEY_SIZE];
    BrowseSearchKey(key, searchKey);
    b.started = true;
    status = address_file_op('G', searchKey, &detail);
  } else if (b.started) {
    const ADDRESS_POSITION at{b.current.block, b.current.offset};
    status = address_file_op(letter, &at, &detail);
  }
  // Skipping keeps the direction of the walk. After 'P' it must go on backwards, or it would
  // return to the record the browse came from; after 'G' and 'N' it goes forwards.
  const int onward = letter == 'P' ? 'P' : 'N';
  while (status == 0 && BrowseSkips(detail)) {
    // Goes on from the record just passed over, not from b.current, which still names the last one
    // delivered.
    const ADDRESS_POSITION at{detail.block, detail.offset};
    status = address_file_op(onward, &at, &detail);
  }
  if (status != 0) return 1;
  // The position moves even when out is null, so such a call steps over a record.
  b.current = detail;
  if (out != nullptr) format_address_entry(out, &detail);
  return 0;
}

void address_browse_reset() { g_address_browse = AddressBrowseState{}; }

int frame_data_date(char* out) {
  if (!zemmitt::engine_is_open()) return 2;
  if (out != nullptr) std::memcpy(out, engine_state().data_date, ENGINE_DATE_SIZE);
  return 0;
}

void header_date_text(HeaderDate which, char* out, int length) {
  if (out == nullptr || length <= 0) return;
  // Emptied first, so that each early return below leaves an empty string.
  out[0] = '\0';
  static constexpr const char* kKeys[] = {"EXPDATE_C", "LASTMAILDATE_C", "PRODDATE_C"};
  // The enumerator is the index into kKeys, so the two must keep the same order.
  const char* value = HeaderDateValue(kKeys[static_cast<int>(which)]);
  if (value == nullptr) return;
  char text[16] = {};
  if (which == HeaderDate::kFiveDigitCoded) {
    if (!PlusDays(value, kFiveDigitCodedDays, text, sizeof text)) return;
  } else {
    // Picks month, day and year by position: "20240115" becomes "01/15/2024".
    std::snprintf(text, sizeof text, "%.2s/%.2s/%.4s", value + 4, value + 6, value);
  }
  std::snprintf(out, static_cast<std::size_t>(length), "%s", text);
}

}  // namespace zemmitt
