// The sample model rendered as an AMS data set.
#include "testing/sample_ams.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "testing/sample_states.h"

namespace testkit {

namespace {

// Turns a generated sample model into AMS address, city and ZIP Code records and writes them out
// with the inquiry and answer texts. RenderAmsSample first builds lookup tables that the three
// record passes share: ZIP Codes by number, and the key texts of cities and urbanizations by
// index. Those key texts tie the record kinds together, so each pass takes them from the tables.
// Addresses and cities are put in key order, while ZIP Code records keep the model's order.
std::string SampleAmsKeyText(char letter, std::size_t index) {
  char text[8];
  std::snprintf(text, sizeof text, "%c%05u", letter, static_cast<unsigned>(index + 1));
  return text;
}

// Puts the high byte first, so that comparing the bytes orders keys as their numbers do:
// 0x01020304 gives 01 02 03 04.
std::vector<std::uint8_t> SampleAmsKeyBytes(std::uint32_t key) {
  return {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
          static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

// Packs the last two decimal digits into one byte and drops any higher ones, so 47 gives 0x47 and
// 12345 gives 0x45. Callers rely on the drop when they cut a long number into pairs. The value
// must not be negative.
std::uint8_t SampleAmsBcd(int value) { return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10); }

std::array<std::uint8_t, 4> SampleAmsStreetKey(const SampleRange& r) {
  switch (r.kind) {
    case SampleKind::kRuralRoute:
    case SampleKind::kHighwayContract:
      // The route goes in as four decimal digits: rural route 1234 gives FF 00 12 34.
      return {static_cast<std::uint8_t>(r.kind == SampleKind::kRuralRoute ? 0xFF : 0xF0), 0x00,
              SampleAmsBcd(r.route / 100), SampleAmsBcd(r.route % 100)};
    case SampleKind::kPoBox:
      return {0x99, 0x99, 0x99, 0x99};
    case SampleKind::kGeneralDelivery:
      return {0xF1, 0xF1, 0xF1, 0xF1};
    case SampleKind::kMilitary:
      // Three bytes hold the last six digits of the number, each call keeping only its lowest
      // pair: 12345 gives F3 01 23 45.
      return {0xF3, SampleAmsBcd(r.route / 10000), SampleAmsBcd(r.route / 100), SampleAmsBcd(r.route)};
    default: {
      // Only the name enters the key. Streets that differ just in directional or suffix share it,
      // and so do the high-rises and firms on them.
      const std::uint32_t key = SampleNameKey(r.name);
      return {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
              static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
    }
  }
}

std::uint8_t SampleAmsTypeBits(SampleKind kind) {
  switch (kind) {
    case SampleKind::kHighRise:
      return 64;
    case SampleKind::kFirm:
      return 128;
    case SampleKind::kPoBox:
      return 4;
    case SampleKind::kRuralRoute:
      return 16;
    case SampleKind::kHighwayContract:
      return 8;
    case SampleKind::kGeneralDelivery:
      return 1;
    // Plain streets and military ranges both end here.
    default:
      return 32;
  }
}

// The ending English gives the ordinal of a number: 1ST, 2ND, 3RD, 4TH,
// 11TH, 12TH, 13TH, 21ST ...
std::string_view SampleAmsOrdinalEnding(std::string_view digits) {
  // The digits must not be empty; SampleAmsOrdinalDigits checks that before it calls.
  const char last = digits.back();
  // A tens digit of 1 overrides the last digit, so 112 takes TH although it ends in 2.
  const bool teen = digits.size() > 1 && digits[digits.size() - 2] == '1';
  if (!teen && last == '1') return "ST";
  if (!teen && last == '2') return "ND";
  if (!teen && last == '3') return "RD";
  return "TH";
}

// The digits of a numbered street word written with its ordinal ending
// ("2" of 2ND, "100" of 100TH); empty for any other word.
std::string_view SampleAmsOrdinalDigits(std::string_view word) {
  std::size_t digits = 0;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
  // Exactly two characters must follow the digits, which turns away a bare number such as 100 and
  // a word without digits.
  if (digits == 0 || word.size() != digits + 2) return {};
  const std::string_view number = word.substr(0, digits);
  // The ending has to be the right one for the number: 2TH is no ordinal and stays a plain word.
  return word.substr(digits) == SampleAmsOrdinalEnding(number) ? number : std::string_view{};
}

// A street name as the records file it: each numbered word as its number,
// with the ordinal flag (bit 6 of the name's length byte, flag value 2) set
// when the name holds one, so that 2ND ST is filed as the street 2.
struct SampleAmsFiledName {
  std::string name;
  int flags = 0;
};

// Splits the name at blanks and rejoins it word by word: OLD 2ND becomes OLD 2 with flag value 2,
// and a name without ordinals comes back with flag 0.
SampleAmsFiledName SampleAmsFileName(const std::string& name) {
  constexpr int kOrdinalFlag = 2;
  SampleAmsFiledName filed;
  std::size_t start = 0;
  while (start <= name.size()) {
    // The last word has no blank after it; find then gives npos, which min cuts to the name's
    // length. The next start lies beyond the end and stops the loop.
    const std::size_t end = std::min(name.find(' ', start), name.size());
    const std::string_view word = std::string_view(name).substr(start, end - start);
    const std::string_view digits = SampleAmsOrdinalDigits(word);
    if (!filed.name.empty()) filed.name += ' ';
    filed.name += digits.empty() ? word : digits;
    if (!digits.empty()) filed.flags = kOrdinalFlag;
    start = end + 1;
  }
  return filed;
}

// The made-up names also pass through SampleAmsFileName, which leaves them alone: the 5 of RR 5
// has no ordinal ending.
std::string SampleAmsStreetName(const SampleRange& r) {
  switch (r.kind) {
    case SampleKind::kPoBox:
      return "PO BOX";
    case SampleKind::kRuralRoute:
      return "RR " + std::to_string(r.route);
    case SampleKind::kHighwayContract:
      return "HC " + std::to_string(r.route);
    case SampleKind::kGeneralDelivery:
      return "GENERAL DELIVERY";
    case SampleKind::kMilitary:
      return "PSC " + std::to_string(r.route);
    default:
      return r.name;
  }
}

struct SampleAmsPlaces {
  // Points into the model's own ZIP Code list, so the model must outlive the tables and its list
  // must not change meanwhile.
  std::unordered_map<std::uint32_t, const SampleZip*> zips;
  // Holds one key text per city at the city's model index; urbanizationKeys does the same for
  // urbanizations.
  std::vector<std::string> cityKeys;
  std::vector<std::string> urbanizationKeys;
};

// Fills a fresh record in place (the records are large; building them where
// they stay saves a copy of each).
void FillSampleAmsRecord(AmsAddressRecord& a, const SampleModel& model, const SampleAmsPlaces& places,
                         const SampleRange& r) {
  // A range whose ZIP Code the model does not list makes at() throw std::out_of_range.
  const SampleZip& zip = *places.zips.at(r.zip);
  const SampleCity& city = model.cities[static_cast<std::size_t>(zip.city)];
  a.finance = city.finance;
  a.streetKey = SampleAmsStreetKey(r);
  a.typeBits = SampleAmsTypeBits(r.kind);
  a.addonHigh = static_cast<std::uint16_t>(r.addon);
  a.addonLow = static_cast<std::uint16_t>(r.addonLow);
  char zipText[8];
  // Keeps leading zeros: 501 becomes 00501.
  std::snprintf(zipText, sizeof zipText, "%05u", static_cast<unsigned>(r.zip));
  a.zip = zipText;
  a.primaryLow = r.primaryLow;
  a.primaryHigh = r.primaryHigh;
  // Without a high number the record has no number range, so the model's parity is not passed on.
  a.primaryParity = r.primaryHigh.empty() ? 0 : r.parity;
  // Every record reads on to the next one of its key, so that a search
  // meets all ranges at and after its number.
  a.groupToggle = true;
  const SampleAmsFiledName filed = SampleAmsFileName(SampleAmsStreetName(r));
  a.streetName = filed.name;
  a.streetNameFlags = filed.flags;
  a.secondaryName = r.firm;
  a.secondaryLow = r.secondaryLow;
  a.secondaryHigh = r.secondaryHigh;
  // The model has no parity for units, so a unit range takes in odd and even alike.
  a.secondaryParity = r.secondaryHigh.empty() ? 0 : 3;
  a.preDir1 = r.preDir;
  a.postDir2 = r.postDir;
  a.suffix2 = r.suffix;
  a.unit = r.unit;
  a.carrierRoute = r.carrierRoute;
  a.county = "001";
  // The same text stands as cityKey in the city record and as lastLineKey in the ZIP Code entry; a
  // different text here would break the link between them.
  a.lastLine = places.cityKeys[static_cast<std::size_t>(zip.city)];
  // A negative index means the range has no urbanization.
  if (r.urbanization >= 0) a.urbanization = places.urbanizationKeys[static_cast<std::size_t>(r.urbanization)];
  a.stateCode = SampleStateOf(city.state).amsNumber;
  if (r.alias) a.flagsD = 0x08;
  // This assignment must stay ahead of the LACSLink line, which adds its bit to it: a range with
  // both ends up with 0x21.
  if (r.uniqueZip) a.flagsF = 0x01;
  if (r.lacsLink) a.flagsF |= 0x20;
  if (r.movedTo != 0) {
    // For a moved range the county field carries the new ZIP Code instead, as three bytes of two
    // decimal digits: 12345 gives 01 23 45. Built from a character list, the string keeps zero
    // bytes, so 00501 still has length three.
    a.countyAsText = true;
    a.county = std::string{static_cast<char>(SampleAmsBcd(static_cast<int>(r.movedTo / 10000))),
                           static_cast<char>(SampleAmsBcd(static_cast<int>(r.movedTo / 100 % 100))),
                           static_cast<char>(SampleAmsBcd(static_cast<int>(r.movedTo % 100)))};
  }
}

// The search key the record of a range gets, without building the record:
// finance number, street key, number key.
std::array<std::uint8_t, 12> SampleAmsSearchKey(const SampleModel& model, const SampleAmsPlaces& places,
                                                const SampleRange& r) {
  const std::uint32_t finance = model.cities[static_cast<std::size_t>(places.zips.at(r.zip)->city)].finance;
  std::array<std::uint8_t, 12> key{};
  // Six digits of the finance number fill three bytes: 123456 gives 12 34 56.
  key[0] = SampleAmsBcd(static_cast<int>(finance / 10000));
  key[1] = SampleAmsBcd(static_cast<int>(finance / 100 % 100));
  key[2] = SampleAmsBcd(static_cast<int>(finance % 100));
  // Uses the same function as the record itself, so the order worked out here agrees with the
  // street key that is stored.
  const std::array<std::uint8_t, 4> street = SampleAmsStreetKey(r);
  std::copy(street.begin(), street.end(), key.begin() + 3);
  if (r.primaryHigh.empty()) {
    const bool boxed = r.kind == SampleKind::kRuralRoute || r.kind == SampleKind::kHighwayContract ||
                       r.kind == SampleKind::kMilitary;
    // Routes and military ranges without a number get the highest number key and sort behind the
    // others of their street key; other kinds get zeros and sort first.
    std::fill(key.begin() + 7, key.end(), boxed ? 0xFF : 0x00);
  } else {
    // The high number is the key, because a search reads on from its own number: 150 lands on the
    // range 100 to 198 through the key of 198.
    const std::array<std::uint8_t, 5> number = AmsNumberKey(r.primaryHigh);
    std::copy(number.begin(), number.end(), key.begin() + 7);
  }
  return key;
}

// Records in search-key order: the keys first, then each record built once
// into its place.
void SampleAmsAddresses(const SampleModel& model, const SampleAmsPlaces& places, AmsDataSet& set) {
  // Runs parallel to model.ranges; the sort moves indexes only, so both lists can still be read by
  // the same index.
  std::vector<std::array<std::uint8_t, 12>> keys;
  keys.reserve(model.ranges.size());
  for (const SampleRange& r : model.ranges) keys.push_back(SampleAmsSearchKey(model, places, r));
  std::vector<std::size_t> order(model.ranges.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Being stable, the sort leaves ranges with equal keys in model order, which keeps the output
  // the same from run to run.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  // Room for all records up front keeps emplace_back from moving the large records already filled.
  set.addresses.reserve(order.size());
  for (std::size_t i : order) FillSampleAmsRecord(set.addresses.emplace_back(), model, places, model.ranges[i]);
}

// Urbanizations go into the same list as cities, so the sort must come after both loops to merge
// them into one key order.
void SampleAmsCities(const SampleModel& model, const SampleAmsPlaces& places, AmsDataSet& set) {
  for (std::size_t c = 0; c < model.cities.size(); ++c) {
    const SampleCity& city = model.cities[c];
    AmsCityRecord r;
    r.state = city.state;
    r.soundCode = SampleAmsKeyBytes(SampleNameKey(city.name));
    r.classCode = city.military ? 2 : 0;
    r.zips = city.zips;
    // Set only when the city has more than one ZIP Code.
    r.zipList = city.zips.size() > 1;
    r.finances = {city.finance};
    r.cityKey = places.cityKeys[c];
    r.name = city.name;
    set.cities.push_back(r);
  }
  for (std::size_t u = 0; u < model.urbanizations.size(); ++u) {
    const SampleUrbanization& urb = model.urbanizations[u];
    set.cities.push_back(
        AmsUrbanizationRecord(urb.name, SampleAmsKeyBytes(SampleNameKey(urb.name)), places.urbanizationKeys[u]));
  }
  std::stable_sort(set.cities.begin(), set.cities.end(),
                   [](const AmsCityRecord& a, const AmsCityRecord& b) { return AmsCityKey(a) < AmsCityKey(b); });
}

int SampleAmsZipClass(SampleZipClass zipClass) {
  switch (zipClass) {
    case SampleZipClass::kMilitary:
      return 2;
    case SampleZipClass::kUnique:
      return 3;
    default:
      return 0;
  }
}

// Each ZIP Code's first entry is its city, the mailing name; its urbanizations follow.
void SampleAmsZips(const SampleModel& model, const SampleAmsPlaces& places, AmsDataSet& set) {
  for (const SampleZip& zip : model.zips) {
    const SampleCity& city = model.cities[static_cast<std::size_t>(zip.city)];
    AmsZip5Record z;
    z.zip = zip.zip;
    z.finance = city.finance;
    z.zipClass = SampleAmsZipClass(zip.zipClass);
    z.countyNo = "001";
    z.countyName = "SAMPLE";
    AmsZip5Entry e;
    e.name = city.name;
    e.mailingName = true;
    e.state = city.state;
    // Must be the key text that SampleAmsCities gave the same city.
    e.lastLineKey = places.cityKeys[static_cast<std::size_t>(zip.city)];
    z.entries.push_back(e);
    for (int u : zip.urbanizations) {
      z.entries.push_back(AmsUrbanizationEntry(model.urbanizations[static_cast<std::size_t>(u)].name,
                                               places.urbanizationKeys[static_cast<std::size_t>(u)]));
    }
    set.zips.push_back(z);
  }
}

}  // namespace

// The three passes index the key texts without a check, so the tables have to be complete before
// the first pass runs.
AmsDataSet RenderAmsSample(const SampleModel& model) {
  SampleAmsPlaces places;
  for (const SampleZip& z : model.zips) places.zips[z.zip] = &z;
  for (std::size_t c = 0; c < model.cities.size(); ++c) places.cityKeys.push_back(SampleAmsKeyText('C', c));
  for (std::size_t u = 0; u < model.urbanizations.size(); ++u) {
    places.urbanizationKeys.push_back(SampleAmsKeyText('U', u));
  }
  AmsDataSet set;
  set.cityValues = {{"DBDATE_C", "20240115"}, {"FILEDATE_C", "20240101"}};
  set.xrefFromAddresses = true;
  SampleAmsAddresses(model, places, set);
  SampleAmsCities(model, places, set);
  SampleAmsZips(model, places, set);
  return set;
}

AmsSample WriteAmsSample(const TempDir& dir, const std::string& relative, const SampleDescription& description) {
  SampleModel model = GenerateSample(description);
  AmsSample sample;
  // The call also fills sample.address through the pointer.
  sample.settings = WriteAmsDataSet(dir, relative, RenderAmsSample(model), &sample.address);
  sample.inquiryText = SampleInquiryText(model.inquiries);
  sample.answerText = SampleAnswerText(model.inquiries);
  dir.WriteFile(relative + "/inquiries.txt", sample.inquiryText);
  dir.WriteFile(relative + "/answers.txt", sample.answerText);
  // Comes last because both texts are made from the model's inquiries, which the move takes away.
  sample.inquiries = std::move(model.inquiries);
  return sample;
}

}  // namespace testkit
