#include "database/reverse/zip4_detail_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "database/access/directory_lookups.h"
#include "database/open/directory_path.h"
#include "platform/fileio.h"

namespace {

constexpr std::size_t kRangePlaces = 10;
constexpr std::size_t kRoomPlaces = 8;
constexpr std::uint32_t kNoZip4State = 1000000000;
constexpr std::uint32_t kPrefixDivisor = 1000000;
constexpr std::size_t kPrefixes = 1000;
constexpr std::uint8_t kPrefixWithoutState = 255;
constexpr char kDetailRouteLetters[] = " BCRPDHG";
constexpr std::uint8_t kDistrictAtLarge = 0;
constexpr std::uint8_t kDistrictUnknownMark = '>';

using StatePrefixTable = std::array<std::uint8_t, kPrefixes>;

// The mutex guards the pointer, so loading, releasing and looking up all take it first.
struct SharedPrefixTable {
  std::mutex mutex;
  std::shared_ptr<const StatePrefixTable> table;
};

// Made when the library is loaded, so that it goes after every object made
// later: a directory closed by a static object's destructor at exit (or at
// unload) still releases its table, and an unloaded library leaves nothing
// behind.
SharedPrefixTable sharedPrefixTable;

SharedPrefixTable& PrefixTable() { return sharedPrefixTable; }

bool DigitsAndBlanks(const std::string& text) {
  // Also true for empty text, so callers that care must test for that themselves.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '0' && c <= '9'); });
}

std::size_t CommonPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// With 8 leading characters in common, 2 of the 10 places differ; equal texts give 0.
std::uint8_t TailWidth(std::size_t common) {
  return static_cast<std::uint8_t>(common >= kRangePlaces ? 0 : kRangePlaces - common);
}

// The width is only a minimum: 0x5 at width 2 gives 05, but 0x123 at width 2 stays 123.
std::string Hex(std::uint32_t value, int width = 0) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", width, value);
  return text;
}

// Returns a table in every case, and read tells whether the file could be read into it.
std::shared_ptr<StatePrefixTable> ReadPrefixTable(const std::string& path, bool& read) {
  auto table = std::make_shared<StatePrefixTable>();
  table->fill(kPrefixWithoutState);
  read = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return table;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
    read = platform::ReadFullyAt(fd, table->data(), table->size(), 0) >= 0;
  ::close(fd);
  return table;
}

// Compares two texts byte by byte as signed characters; a proper prefix
// comes first.
int CompareSigned(const std::string& a, const std::string& b) {
  // Bytes from 0x80 up count as negative, so 0xC9 comes before 'A'. Comparing the strings with
  // their own operator would order such texts the other way.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareSigned(std::uint8_t a, std::uint8_t b) {
  const auto x = static_cast<signed char>(a), y = static_cast<signed char>(b);
  return x == y ? 0 : (x < y ? -1 : 1);
}

}  // namespace

// Brings numeric range ends to ten places, 123 becoming 0000000123, so that they can be compared
// and merged place by place. Shorter text with other characters, such as 12A, stays as it is; from
// ten characters on, such text only loses up to ten leading blanks.
std::string NormaliseRangeText(const std::string& text) {
  const bool plain = DigitsAndBlanks(text);
  if (text.empty()) return text;
  if (text.size() < kRangePlaces) return plain ? std::string(kRangePlaces - text.size(), '0') + text : text;
  if (plain) return text;
  std::size_t blanks = 0;
  while (blanks < kRangePlaces && text[blanks] == ' ') ++blanks;
  return text.substr(blanks);
}

void Zip4DetailRecord::Clear() {
  // GetTypeLetter has no case for this value and gives 'D' through its default.
  DetailCode = 'D';
  Zip4 = 0;
  for (std::string* text : {&Type, &CarrierRoute, &PrimaryLow, &PrimaryLowKey, &PrimaryHigh, &PrimaryHighKey,
                            &PreDirection, &PrimaryName, &Suffix, &SuffixAlt, &PostDirection, &RoomKeyword, &RoomLow,
                            &RoomHigh, &AddonLow, &AddonHigh, &FinanceNumber, &CityName, &PreferredCityName,
                            &StateName, &StateAbbreviation, &ExtraText, &FirmName, &LastLineKey,
                            &AlternateLastLineKey})
    text->clear();
  // With no gross range set there is no tail to keep to, and the merges then print a value at its
  // natural width.
  KeyTailWidth = 0;
  PrimaryOddEvenFlag3 = HasDefault = RoomOddEvenFlag = BaseAlternate = LacsIndicator = ' ';
  AliasType = ' ';
  PreferredCityEntry = 0;
  CountyCode = 0;
}

// Loads the table once for all records; further calls return true without touching the path. The
// lock is held through the read so that two callers cannot both load. The table is stored even
// when the read fails, so a later call does not try again until CloseNameFiles has run.
bool Zip4DetailRecord::OpenNameFiles(const std::string& directoryPath) {
  SharedPrefixTable& shared = PrefixTable();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  if (shared.table) return true;
  if (directoryPath.empty()) return false;  // no directory: nothing is loaded
  bool read = false;
  shared.table = ReadPrefixTable(MakeDirectoryPath(directoryPath, "//out//scfst.ndx"), read);
  return read;
}

// Releases the table for every record, not just for one caller; until the next OpenNameFiles,
// StateOfPrefix gives -1.
void Zip4DetailRecord::CloseNameFiles() {
  SharedPrefixTable& shared = PrefixTable();
  const std::lock_guard<std::mutex> lock(shared.mutex);
  shared.table.reset();
}

// Gives -1 for a prefix outside 0 to 999, when no table is loaded, and for a table value that is
// not below the state count.
std::int32_t Zip4DetailRecord::StateOfPrefix(std::int32_t prefix) {
  if (prefix < 0 || static_cast<std::size_t>(prefix) >= kPrefixes) return -1;
  SharedPrefixTable& shared = PrefixTable();
  // Held while the table is read, since CloseNameFiles may otherwise release it in between.
  const std::lock_guard<std::mutex> lock(shared.mutex);
  if (!shared.table) return -1;
  const std::int32_t state = (*shared.table)[static_cast<std::size_t>(prefix)];
  return state < GetStateCount() ? state : -1;
}

// Types beginning with G or P also replace PrimaryName, so a name set before this call is lost;
// other types leave it alone.
void Zip4DetailRecord::SetType(const std::string& type) {
  Type = type;
  if (type.starts_with('G')) PrimaryName = "GENERAL DELIVERY";
  else if (type.starts_with('P')) PrimaryName = "PO BOX";
}

void Zip4DetailRecord::SetCarrierRoute(std::uint16_t code) {
  const std::size_t top = code >> 12;
  const char letter = top < sizeof kDetailRouteLetters - 1 ? kDetailRouteLetters[top] : ' ';
  char text[16];
  std::snprintf(text, sizeof text, "%c%03d", letter, code & 0x0FFF);
  CarrierRoute = text;
}

void Zip4DetailRecord::SetPrimaryName(const std::string& text) {
  // Keeps what follows the last bar: A|MAIN gives MAIN, and text without a bar is taken whole.
  const std::size_t bar = text.rfind('|');
  PrimaryName = bar == std::string::npos ? text : text.substr(bar + 1);
}

void Zip4DetailRecord::SetLeftTrimmedField(const std::string& text) {
  // Text of blanks alone gives an empty keyword.
  const std::size_t first = text.find_first_not_of(' ');
  RoomKeyword = first == std::string::npos ? std::string() : text.substr(first);
}

// Pads plain numbers to eight places, 12 becoming 00000012; empty text, text with letters and text
// of eight or more characters come back unchanged.
std::string Zip4DetailRecord::RoomNumberText(const std::string& text) {
  if (text.empty() || text.size() >= kRoomPlaces || !DigitsAndBlanks(text)) return text;
  return std::string(kRoomPlaces - text.size(), '0') + text;
}

void Zip4DetailRecord::SetAddonLow(std::int32_t number) {
  char text[16];
  // Keeps the low 16 bits and pads to at least four digits: 57 gives 0057.
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(number & 0xFFFF));
  AddonLow = text;
}

void Zip4DetailRecord::SetAddonHigh(std::int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u", static_cast<unsigned>(number & 0xFFFF));
  AddonHigh = text;
}

void Zip4DetailPlaceFields::SetFinanceNumber(std::int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", number);
  FinanceNumber = text;
}

void Zip4DetailPlaceFields::SetCongressionalDistrict(std::uint8_t district) {
  if (district == kDistrictAtLarge) {
    CongressionalDistrict = "AL";
    return;
  }
  if (district == kDistrictUnknownMark) {
    CongressionalDistrict = "99";
    return;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%02d", district);
  CongressionalDistrict = text;
}

void Zip4DetailPlaceFields::SetStateByIndex(std::int32_t index) {
  if (index < 0 || index >= GetStateCount()) {
    StateIndex = -1;
    return;
  }
  StateIndex = static_cast<std::int16_t>(index);
  const std::string_view full = GetStateSpelling(index, 1);
  StateAbbreviation = std::string(GetStateSpelling(index, 0));
  StateName = full.empty() ? StateAbbreviation : std::string(full);
}

void Zip4DetailRecord::SetZip4(std::uint32_t number) {
  Zip4 = number;
  if (number >= kNoZip4State) return;
  SetStateByIndex(StateOfPrefix(static_cast<std::int32_t>(number / kPrefixDivisor)));
}

void Zip4DetailRecord::SetGrossLow(const std::string& text) {
  // The key keeps the gross end while PrimaryLow may be narrowed later. If the high end is not set
  // yet or has another length, the whole ten places count as tail; SetGrossHigh then works out the
  // width again.
  PrimaryLowKey = PrimaryLow = NormaliseRangeText(text);
  KeyTailWidth = static_cast<std::uint8_t>(kRangePlaces);
  if (!PrimaryLowKey.empty() && PrimaryLowKey.size() == PrimaryHighKey.size())
    KeyTailWidth = TailWidth(CommonPrefix(PrimaryLowKey, PrimaryHighKey));
}

void Zip4DetailRecord::SetGrossHigh(const std::string& text) {
  PrimaryHighKey = PrimaryHigh = NormaliseRangeText(text);
  // Ends 0000000101 and 0000000199 share 8 places, so the tail is 2 wide. Ends of different length
  // cannot be lined up and get 0.
  KeyTailWidth = PrimaryLowKey.size() != PrimaryHighKey.size() ? 0 : TailWidth(CommonPrefix(PrimaryLowKey, PrimaryHighKey));
}

void Zip4DetailRecord::SetPrimaryLowText(const std::string& text) { PrimaryLow = NormaliseRangeText(text); }

void Zip4DetailRecord::SetPrimaryHighText(const std::string& text) {
  std::string high = NormaliseRangeText(text);
  // Puts the leading places of the gross high end back in front of a short number. With key
  // 0000000199 and tail 2, the text 50 is padded to 0000000050 and becomes 0000000150. Text with
  // letters is left as given.
  if (DigitsAndBlanks(high) && !PrimaryHighKey.empty() && PrimaryHighKey.size() > KeyTailWidth) {
    const std::size_t kept = std::min(PrimaryHighKey.size() - KeyTailWidth, high.size());
    high.replace(0, kept, PrimaryHighKey, 0, kept);
  }
  PrimaryHigh = high;
}

void Zip4DetailRecord::SetPrimaryLowHex(std::uint32_t value) { SetPrimaryLowText(Hex(value)); }
void Zip4DetailRecord::SetPrimaryHighHex(std::uint32_t value) { SetPrimaryHighText(Hex(value)); }

// Writes the value's digits over the end of the current PrimaryLow: 0000000101 with tail 2 and
// value 0x50 gives 0000000150. The base is the present text and not the key, so a second merge
// builds on the first.
void Zip4DetailRecord::MergePrimaryLow(std::uint32_t value) {
  const std::string tail = Hex(value, KeyTailWidth);
  // A value as long as the text, or an empty text, leaves nothing to merge into, so the value
  // stands alone.
  if (tail.size() >= PrimaryLow.size()) {
    SetPrimaryLowText(Hex(value));
    return;
  }
  std::string low = PrimaryLow;
  low.replace(low.size() - tail.size(), tail.size(), tail);
  SetPrimaryLowText(low);
}

// Works like the low merge but reads PrimaryLow, which must therefore be up to date. With low
// 0000012001, high 0000012099, tail 2 and value 0x50, the result is 0000012050.
void Zip4DetailRecord::MergePrimaryHigh(std::uint32_t value) {
  const std::string tail = Hex(value, KeyTailWidth);
  const long long lowNumber = std::strtoll(PrimaryLow.c_str(), nullptr, 10);
  if (tail.size() >= PrimaryHigh.size() || lowNumber < static_cast<long long>(value)) {
    SetPrimaryHighText(Hex(value));
    return;
  }
  std::string high = PrimaryHigh;
  high.replace(high.size() - tail.size(), tail.size(), tail);
  SetPrimaryHighText(high);
}

char Zip4DetailRecord::GetTypeLetter() const {
  switch (DetailCode) {
    case 3: return 'A';
    case 4: return 'P';
    case 5: return 'C';
    case 6: return 'O';
    default: return 'D';
  }
}

std::int32_t Zip4DetailPlaceFields::GetCountyCode() const { return CongressionalDistrict == "99" ? 999 : CountyCode; }

// Parity, add-ons and firm name are left out, so records that differ only in those count as equal.
bool Zip4DetailRecord::IsEqual(const Zip4DetailRecord& o) const {
  return PrimaryName == o.PrimaryName && PrimaryLow == o.PrimaryLow && PrimaryHigh == o.PrimaryHigh &&
         PreDirection == o.PreDirection && Suffix == o.Suffix && CityName == o.CityName && RoomLow == o.RoomLow &&
         RoomHigh == o.RoomHigh && RoomKeyword == o.RoomKeyword && Type == o.Type && DetailCode == o.DetailCode;
}

bool Zip4DetailRecord::IsBefore(const Zip4DetailRecord& o) const {
  // The first differing text decides. Range ends compare correctly as text because
  // NormaliseRangeText pads numbers: 0000000099 comes before 0000000100.
  const std::string* texts[][2] = {{&PrimaryName, &o.PrimaryName}, {&PrimaryLow, &o.PrimaryLow},
                                   {&PrimaryHigh, &o.PrimaryHigh}, {&PreDirection, &o.PreDirection},
                                   {&Suffix, &o.Suffix},           {&CityName, &o.CityName},
                                   {&RoomLow, &o.RoomLow},         {&RoomHigh, &o.RoomHigh},
                                   {&RoomKeyword, &o.RoomKeyword}};
  for (const auto& pair : texts)
    if (const int c = CompareSigned(*pair[0], *pair[1]); c != 0) return c < 0;
  // Reached only when all nine texts agree. BaseAlternate is not part of IsEqual, so two records
  // can be equal there and still have an order here.
  const std::uint8_t bytes[][2] = {{static_cast<std::uint8_t>(BaseAlternate), static_cast<std::uint8_t>(o.BaseAlternate)},
                                   {AliasType, o.AliasType},
                                   {DetailCode, o.DetailCode}};
  for (const auto& pair : bytes)
    if (const int c = CompareSigned(pair[0], pair[1]); c != 0) return c < 0;
  // Two records that agree in everything compared give false both ways, as a sort requires.
  return CompareSigned(Type, o.Type) < 0;
}
