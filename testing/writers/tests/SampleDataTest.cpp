// The seeded sample generator: its answer rules against hand-worked values,
// its counts per kind, its determinism, and its inquiries against the AMS
// description it renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_models.h"
#include "testing/sample_ams.h"
#include "testing/sample_data.h"
#include "testing/sample_states.h"
#include "testing/tempdir.h"

namespace {

using testkit::SampleClass;
using testkit::SampleDescription;
using testkit::SampleKind;
using testkit::SampleModel;

struct TextCase {
  const char* input;
  const char* expected;
};

// The last two digits count, with a leading zero when there is only one: 7 gives 07. A letter next
// to the digits is passed over (12A gives 12), a hyphenated number uses the part after the hyphen,
// and a part without digits, a fraction or an empty number gives 99.
TEST(SampleRulesTest, DeliveryPointDigitsOfPrimaryNumbers) {
  const TextCase cases[] = {{"123", "23"}, {"7", "07"},   {"12A", "12"}, {"12-14", "14"}, {"12-A", "99"},
                            {"1/2", "99"}, {"", "99"},    {"A", "99"},   {"1234 5", "34"}, {"N12", "12"}};
  for (const TextCase& c : cases) EXPECT_EQ(testkit::SampleDpDigitsOfNumber(c.input), c.expected) << c.input;
}

// Single letters run from A as 73 to Z as 73 + 25 = 98. Longer numbers add a multiple of 25 to
// their last two digits: 123 is 23 + 25, 203 is 3 + 50, and 1234 is 34 + 75 = 109, kept as 09. A
// letter before or after the digits gives the same result, and here an empty number or a fraction
// gives 00, not 99.
TEST(SampleRulesTest, DeliveryPointDigitsOfSecondaryNumbers) {
  const TextCase cases[] = {{"A", "73"},     {"Z", "98"},     {"5", "05"},  {"123", "48"}, {"1234", "09"},
                            {"10005", "05"}, {"20100", "25"}, {"A1", "11"}, {"1A", "11"},  {"B12", "22"},
                            {"12B", "22"},   {"1/2", "00"},   {"203", "53"}, {"", "00"}};
  for (const TextCase& c : cases) EXPECT_EQ(testkit::SampleDpDigitsOfSecondary(c.input), c.expected) << c.input;
}

TEST(SampleRulesTest, CheckDigitCompletesTheDigitSumToTen) {
  // The digits add up to 15 + 30 + 5 = 50, already a multiple of ten, so the digit is 0 and not
  // 10. The next case sums to 16 + 1 + 18 = 35 and needs 5.
  EXPECT_EQ(testkit::SampleCheckDigit("12345", "6789", "23"), '0');
  EXPECT_EQ(testkit::SampleCheckDigit("62701", "0001", "99"), '5');
  EXPECT_EQ(testkit::SampleCheckDigit("00000", "0000", "01"), '9');
}

// Keys are not unique: ROSS and ROW share one, so a search by key still has to compare names. When
// a name holds digits, the key keeps only those, one to each hex digit from the right: A12 gives
// 0x12 and 5TH gives 0x05.
TEST(SampleRulesTest, NameKeysOfLettersAndDigits) {
  const struct {
    const char* name;
    std::uint32_t key;
  } cases[] = {{"MAIN", 0xD4200000}, {"SMITH", 0xE2240000}, {"CEDAR", 0xC3430000}, {"HILL", 0xC8800000},
               {"SCIENCE", 0xE2020000}, {"LLOYD", 0xD3400000}, {"ROSS", 0xD9000000}, {"ROW", 0xD9000000},
               {"1-2", 0x00000012}, {"5TH", 0x00000005}, {"A12", 0x00000012}, {"GINGER", 0xC7263000}};
  for (const auto& c : cases) EXPECT_EQ(testkit::SampleNameKey(c.name), c.key) << c.name;
}

int CountOf(const SampleModel& m, SampleKind kind) {
  int n = 0;
  for (const testkit::SampleRange& r : m.ranges) n += r.kind == kind ? 1 : 0;
  return n;
}

// A kind with no inquiries has no entry at all, so comparing the whole map also catches a kind
// that should not be there.
std::map<std::string, int> InquiriesByKind(const SampleModel& m) {
  std::map<std::string, int> kinds;
  for (const testkit::SampleInquiry& q : m.inquiries) ++kinds[q.kind];
  return kinds;
}

// Every setting has a small value of its own, so the totals can be worked out by hand from the
// products below.
TEST(SampleGeneratorTest, CountsFollowTheDescription) {
  SampleDescription d;
  d.cities = 3;
  d.zipsPerCity = 2;
  d.streetsPerZip = 4;
  d.blocksPerStreet = 2;
  d.highRises = 3;
  d.floorsPerHighRise = 4;
  d.firms = 2;
  d.poBoxRuns = 5;
  d.ruralRoutes = 2;
  d.highwayContracts = 1;
  d.generalDeliveries = 9;  // one per ZIP Code at most: 6
  d.militaryBoxes = 3;
  d.puertoRicoStreets = 2;
  d.uniqueZips = 2;
  d.aliases = 2;
  d.zipMoves = 2;
  d.sharedStreets = 2;
  d.sharedStreetZips = 3;
  d.inquiriesPerKind = 3;
  const SampleModel m = testkit::GenerateSample(d);
  // Three cities with two ZIP Codes each, four streets, two blocks and two sides of the street
  // make 96 ranges.
  const int ordinary = 3 * 2 * 4 * 2 * 2;
  const int puertoRico = 2 * 2 * 2 * 2;  // two urbanizations, two blocks, two sides
  const int moves = 2 * 2 * 2 * 2;       // moved and target street
  // Two street names, each in three ZIP Codes with two blocks and two sides, make 24 ranges.
  const int shared = 2 * 3 * 2 * 2;
  const int unique = 2;
  const int alias = 2;
  const int military = 3 * 2;
  // Six features of the description end up as street ranges, so this count is 96 + 16 + 16 + 24 +
  // 2 + 2 = 156.
  EXPECT_EQ(CountOf(m, SampleKind::kStreet), ordinary + puertoRico + moves + shared + unique + alias);
  EXPECT_EQ(CountOf(m, SampleKind::kHighRise), 3 * 4);
  EXPECT_EQ(CountOf(m, SampleKind::kFirm), 2);
  EXPECT_EQ(CountOf(m, SampleKind::kPoBox), 5);
  EXPECT_EQ(CountOf(m, SampleKind::kRuralRoute), 2 * 2);
  EXPECT_EQ(CountOf(m, SampleKind::kHighwayContract), 2);
  // Nine were asked for, but the cap leaves one in each of the six ordinary ZIP Codes.
  EXPECT_EQ(CountOf(m, SampleKind::kGeneralDelivery), 6);
  EXPECT_EQ(CountOf(m, SampleKind::kMilitary), military);
  int aliases = 0, uniques = 0, moved = 0, urbanized = 0;
  for (const testkit::SampleRange& r : m.ranges) {
    aliases += r.alias;
    uniques += r.uniqueZip;
    moved += r.movedTo != 0;
    urbanized += r.urbanization >= 0;
  }
  EXPECT_EQ(aliases, 2);
  EXPECT_EQ(uniques, 2);
  // A move writes the street twice, in the old place and in the new one, and only the ranges in
  // the old place carry movedTo.
  EXPECT_EQ(moved, moves / 2);
  EXPECT_EQ(urbanized, puertoRico);
  EXPECT_EQ(m.urbanizations.size(), 4u);
  // Ordinary, Puerto Rico, military and shared cities; their ZIP Codes.
  EXPECT_EQ(m.cities.size(), 3u + 3u);
  EXPECT_EQ(m.zips.size(), 6u + 2u + 1u + 1u + 3u);

  // Each kind stops at the three asked for or at what the model offers, whichever is less: two
  // firms allow two inquiries and one highway contract allows one.
  const std::map<std::string, int> expected = {
      {"street", 3},      {"highrise-unit", 3}, {"street-default", 3},   {"firm", 2},
      {"pobox", 3},       {"rural-route", 2},   {"highway-contract", 1}, {"general-delivery", 3},
      {"military", 3},    {"puerto-rico", 2},   {"unique-zip", 2},       {"alias", 2},
      {"zip-move", 2},    {"multiple", 2},      {"not-found", 3}};
  EXPECT_EQ(InquiriesByKind(m), expected);
}

// Numbered streets are ordinals numbered on through a city's ZIP Codes (no
// name in two of them), every third from 1ST a HWY, with the blocks of any
// street; a description that asks for none gets no name with a digit.
TEST(SampleGeneratorTest, NumberedStreetsAreOrdinalsNumberedOnThroughACitysZipCodes) {
  SampleDescription d;
  // Two ZIP Codes with six numbered streets each take the names 1ST to 12TH, six in the first and
  // six in the second, and each city starts again at 1ST.
  d.cities = 2;
  d.zipsPerCity = 2;
  d.blocksPerStreet = 2;
  d.numberedStreets = 6;
  const SampleModel m = testkit::GenerateSample(d);
  std::map<std::string, std::set<std::uint32_t>> zipsByCityAndName;
  std::map<std::string, std::string> suffixes;
  int ranges = 0;
  for (const testkit::SampleRange& r : m.ranges) {
    // A leading digit marks a numbered street. Ranges without a name have to be passed over first,
    // since name[0] says nothing about them.
    if (r.name.empty() || r.name[0] < '0' || r.name[0] > '9') continue;
    ++ranges;
    EXPECT_EQ(r.kind, SampleKind::kStreet);
    // A range knows only its ZIP Code. The city comes from the ZIP Code's entry, and it has to be
    // part of the key because both cities have a 1ST.
    const auto zip = std::find_if(m.zips.begin(), m.zips.end(), [&](const auto& z) { return z.zip == r.zip; });
    ASSERT_NE(zip, m.zips.end());
    zipsByCityAndName[std::to_string(zip->city) + " " + r.name].insert(r.zip);
    suffixes[r.name] = r.suffix;
  }
  EXPECT_EQ(ranges, 2 * 2 * 6 * 2 * 2);  // cities, ZIP Codes, streets, blocks, sides
  // Two cities with twelve names each: fewer would mean that a city's second ZIP Code had started
  // again at 1ST.
  EXPECT_EQ(zipsByCityAndName.size(), 2u * 12u);
  for (const auto& [name, zips] : zipsByCityAndName) EXPECT_EQ(zips.size(), 1u) << name;
  // Every third street from 1ST is a highway: 1, 4, 7 and 10. The last two names also check that
  // 11 and 12 end in TH, not in ST and ND.
  const std::pair<const char*, bool> names[] = {{"1ST", true}, {"2ND", false}, {"3RD", false},  {"4TH", true},
                                                {"7TH", true}, {"10TH", true}, {"11TH", false}, {"12TH", false}};
  for (const auto& [name, highway] : names) {
    ASSERT_EQ(suffixes.count(name), 1u) << name;
    EXPECT_EQ(suffixes[name] == "HWY", highway) << name;
  }

  // Only this setting changes, so digits in names can come from nothing but the numbered streets.
  d.numberedStreets = 0;
  for (const testkit::SampleRange& r : testkit::GenerateSample(d).ranges) {
    EXPECT_EQ(r.name.find_first_of("0123456789"), std::string::npos) << r.name;
  }
}

// Every state, district and territory has a city when the description asks
// for it: the ordinary cities' states (IL, OH), Puerto Rico and the military
// code AE have theirs, every other one (AA and AP aside) gets a city whose
// one ZIP Code is the state's first, with streets.
TEST(SampleGeneratorTest, EveryStateHasACityWhenAskedFor) {
  SampleDescription d;
  d.cities = 2;
  d.everyState = true;
  const SampleModel m = testkit::GenerateSample(d);
  // Only ordinary street ranges count here: a state's ZIP Code has to hold streets, not merely
  // exist.
  std::set<std::uint32_t> streetZips;
  for (const testkit::SampleRange& r : m.ranges) {
    if (r.kind == SampleKind::kStreet) streetZips.insert(r.zip);
  }
  for (const testkit::SampleState& state : testkit::SampleStates()) {
    const std::string code(state.code);
    SCOPED_TRACE(code);
    // The four states that have a city anyway may use any ZIP Codes. Every other state needs a
    // city whose list is exactly its first ZIP Code.
    const auto city = std::find_if(m.cities.begin(), m.cities.end(), [&](const testkit::SampleCity& c) {
      return c.state == code && (code == "IL" || code == "OH" || code == "PR" || code == "AE" ||
                                 c.zips == std::vector<std::uint32_t>{state.firstZip});
    });
    // The comparison works both ways: AA and AP must have no such city, and every other code must
    // have one.
    EXPECT_EQ(city != m.cities.end(), code != "AA" && code != "AP");
    // AE has a city but is left out here, as are the two codes without one.
    if (code != "AA" && code != "AP" && code != "AE") {
      EXPECT_EQ(streetZips.count(state.firstZip), 1u);
    }
  }
  d.everyState = false;
  // Six codes gain no city from the setting: IL, OH, PR and AE have theirs already, and AA and AP
  // get none. The difference is therefore the number of states less 6.
  EXPECT_EQ(testkit::GenerateSample(d).cities.size(), m.cities.size() - (testkit::SampleStates().size() - 6));
}

TEST(SampleGeneratorTest, DescriptionsItCannotHoldAreRefused) {
  SampleDescription negative;
  negative.firms = -1;
  SampleDescription noStreets;
  noStreets.streetsPerZip = 0;
  // One city with one ZIP Code, one street and one block is too little room for both a high-rise
  // and a firm.
  SampleDescription tooManySites;
  tooManySites.cities = 1;
  tooManySites.zipsPerCity = 1;
  tooManySites.streetsPerZip = 1;
  tooManySites.blocksPerStreet = 1;
  tooManySites.highRises = 1;
  tooManySites.firms = 1;
  // A moved street needs another city to move to, so a single city clashes with the default number
  // of moves. The box number test, which also has one city, sets zipMoves to 0 for this reason.
  SampleDescription oneCityMove;
  oneCityMove.cities = 1;
  // A hundred runs of boxes in a single ZIP Code ask for more add-ons than the generator will give
  // out there.
  SampleDescription tooManyAddons;
  tooManyAddons.cities = 1;
  tooManyAddons.zipsPerCity = 1;
  tooManyAddons.poBoxRuns = 100;
  for (const SampleDescription& d : {negative, noStreets, tooManySites, oneCityMove, tooManyAddons}) {
    EXPECT_THROW(testkit::GenerateSample(d), std::invalid_argument);
  }
}

// Every file below a folder, by relative name.
std::map<std::string, std::string> FilesBelow(const std::string& root, const std::string& relative = "") {
  std::map<std::string, std::string> files;
  const std::string here = relative.empty() ? root : root + "/" + relative;
  for (const std::string& name : testkit::ListDir(here)) {
    const std::string path = relative.empty() ? name : relative + "/" + name;
    if (!std::filesystem::is_directory(root + "/" + path)) {
      files[path] = testkit::ReadFile(root + "/" + path);
    } else {
      // Paths from a subfolder begin with its name and so cannot clash with keys already present;
      // merge would leave a duplicate behind.
      files.merge(FilesBelow(root, path));
    }
  }
  return files;
}

TEST(SampleGeneratorTest, TheSameSeedWritesTheSameBytesAndAnotherSeedOthers) {
  SampleDescription d;
  d.seed = 42;
  testkit::TempDir one, two, three;
  // The two runs go to separate folders, so equal trees also show that the folder's path does not
  // get into the data.
  const testkit::AmsSample a = testkit::WriteAmsSample(one, "data", d);
  const testkit::AmsSample b = testkit::WriteAmsSample(two, "data", d);
  d.seed = 43;
  const testkit::AmsSample c = testkit::WriteAmsSample(three, "data", d);

  const std::map<std::string, std::string> filesA = FilesBelow(one.Join("data"));
  const std::map<std::string, std::string> filesC = FilesBelow(three.Join("data"));
  for (const char* name : {"addr/zadrfle.dat", "addrndx/zadrfle.ndx", "cs/ctystate.dat", "cs/zip5fle.dat",
                           "xref/zxrefdtl.dat", "inquiries.txt", "answers.txt"}) {
    // Two trees that lack the same file would compare equal below, so the expected names are
    // checked first.
    EXPECT_TRUE(filesA.count(name)) << name;
  }
  // The maps are compared whole, which covers the list of files as well as the bytes of each one.
  EXPECT_EQ(filesA, FilesBelow(two.Join("data")));
  EXPECT_EQ(a.inquiryText, b.inquiryText);
  EXPECT_EQ(a.answerText, b.answerText);
  EXPECT_EQ(filesA.at("inquiries.txt"), a.inquiryText);
  EXPECT_EQ(filesA.at("answers.txt"), a.answerText);
  // A generator that ignored its seed would pass the checks above; these differences rule that
  // out.
  EXPECT_NE(a.inquiryText, c.inquiryText);
  EXPECT_NE(filesA.at("addr/zadrfle.dat"), filesC.at("addr/zadrfle.dat"));
  EXPECT_NE(filesA.at("cs/ctystate.dat"), filesC.at("cs/ctystate.dat"));
}

std::vector<std::string> Fields(const std::string& line) {
  // Starting with one empty field gives a line one more field than it has bars, so a trailing bar
  // yields an empty last field and the field counts stay fixed.
  std::vector<std::string> fields(1);
  for (char ch : line) {
    if (ch == '|') {
      fields.emplace_back();
    } else {
      fields.back().push_back(ch);
    }
  }
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(SampleGeneratorTest, FilesHoldOneLinePerInquiryInTheirFormats) {
  SampleDescription d;
  const SampleModel m = testkit::GenerateSample(d);
  const std::vector<std::string> inquiries = Lines(testkit::SampleInquiryText(m.inquiries));
  const std::vector<std::string> answers = Lines(testkit::SampleAnswerText(m.inquiries));
  ASSERT_EQ(inquiries.size(), m.inquiries.size());
  ASSERT_EQ(answers.size(), m.inquiries.size());
  for (std::size_t i = 0; i < m.inquiries.size(); ++i) {
    const std::vector<std::string> in = Fields(inquiries[i]);
    const std::vector<std::string> out = Fields(answers[i]);
    // The counts are asserted because the checks that follow index into both lists.
    ASSERT_EQ(in.size(), 6u) << inquiries[i];
    ASSERT_EQ(out.size(), 4u) << answers[i];
    EXPECT_EQ(in[0], m.inquiries[i].line1);
    EXPECT_EQ(out[0], m.inquiries[i].kind);
    const bool answered = out[1] == "exact" || out[1] == "default";
    // An answered inquiry has a ZIP+4 of 5 + 1 + 4 = 10 characters and three digits for the
    // delivery point and its check digit. Otherwise both fields stay empty, but their bars remain.
    EXPECT_EQ(out[2].size(), answered ? 10u : 0u) << answers[i];
    EXPECT_EQ(out[3].size(), answered ? 3u : 0u) << answers[i];
    // The sixth field is filled for Puerto Rico inquiries and for no other kind.
    EXPECT_EQ(!in[5].empty(), m.inquiries[i].kind == "puerto-rico") << inquiries[i];
  }
  // No kind asks the same thing twice.
  EXPECT_EQ(std::set<std::string>(inquiries.begin(), inquiries.end()).size(), inquiries.size());
}

// ZIP+4 codes of a rendered description: each record's ZIP Code with every
// add-on of its range.
std::multimap<std::string, const testkit::AmsAddressRecord*> Zip4Codes(const testkit::AmsDataSet& set) {
  // The values point into the address list of the set passed in, so the set has to outlive the
  // map. It is a multimap because several records can share one ZIP+4.
  std::multimap<std::string, const testkit::AmsAddressRecord*> codes;
  for (const testkit::AmsAddressRecord& r : set.addresses) {
    // Such values do not fit the four digits of an add-on, so they form no ZIP+4.
    if (r.addonHigh >= 10000) continue;
    // A low add-on of 0 means that the record covers the high one alone. A record with 5 and 8 is
    // entered four times, as 0005 to 0008.
    const int low = r.addonLow != 0 ? r.addonLow : r.addonHigh;
    for (int addon = low; addon <= r.addonHigh; ++addon) {
      char code[16];
      std::snprintf(code, sizeof code, "%s-%04d", r.zip.c_str(), addon);
      codes.emplace(code, &r);
    }
  }
  return codes;
}

// Streets, military and Puerto Rico addresses, unique ZIP Codes, aliases and moves share the value
// 32, so the type alone cannot tell them apart. The kinds multiple and not-found have no entry and
// would make at() throw; the caller passes only inquiries that have an answer.
std::uint8_t TypeBitsOf(const std::string& kind) {
  static const std::map<std::string, std::uint8_t> bits = {
      {"street", 32},   {"street-default", 32}, {"highrise-unit", 64}, {"firm", 128},      {"pobox", 4},
      {"rural-route", 16}, {"highway-contract", 8}, {"general-delivery", 1}, {"military", 32}, {"puerto-rico", 32},
      {"unique-zip", 32}, {"alias", 32},         {"zip-move", 32}};
  return bits.at(kind);
}

// The inquiry's primary number: its first word, the box number of boxes
// and routes.
std::string SampleInquiryNumber(const testkit::SampleInquiry& q) {
  // These four kinds end with their box number, so the last word is taken. In the others the
  // number comes first.
  if (q.kind == "pobox" || q.kind == "rural-route" || q.kind == "highway-contract" || q.kind == "military") {
    return q.line1.substr(q.line1.rfind(' ') + 1);
  }
  return q.line1.substr(0, q.line1.find(' '));
}

// The inquiry's primary number lies in the record's range, and the
// delivery point the answer names is that number (with the unit asked, in
// the record's unit range, for a high-rise unit).
bool NumberFits(const testkit::SampleInquiry& q, const testkit::AmsAddressRecord& r) {
  // A record without a high number fits only a general delivery inquiry whose delivery point has
  // no number either.
  if (r.primaryHigh.empty()) return q.kind == "general-delivery" && q.pointPrimary.empty();
  const std::string word = SampleInquiryNumber(q);
  if (q.pointPrimary != word) return false;
  if (q.kind == "highrise-unit") {
    // Units are compared as numbers, since as text 10 would sort before 9.
    const int unit = std::stoi(q.pointSecondary);
    if (q.pointDesignator != r.unit || unit < std::stoi(r.secondaryLow) || unit > std::stoi(r.secondaryHigh)) {
      return false;
    }
  } else if (!q.pointDesignator.empty() || !q.pointSecondary.empty()) {
    return false;
  }
  const int n = std::stoi(word);
  // An empty low number means the record holds a single number, its high one.
  const int low = r.primaryLow.empty() ? std::stoi(r.primaryHigh) : std::stoi(r.primaryLow);
  // Parity 0 or 3 admits both sides of the street, 1 only odd numbers and the remaining value only
  // even ones: 7 with parity 1 passes and 8 does not.
  const bool parity = r.primaryParity == 3 || r.primaryParity == 0 || (n % 2 == 1) == (r.primaryParity == 1);
  return n >= low && n <= std::stoi(r.primaryHigh) && parity;
}

// Takes each answered inquiry to the rendered records that carry its ZIP+4 and looks for one of
// the right type whose range holds the number. The data thus proves the answer independently of
// the rules that chose it.
void ExpectAnswersInTheData(const SampleDescription& d) {
  const SampleModel m = testkit::GenerateSample(d);
  const testkit::AmsDataSet set = testkit::RenderAmsSample(m);
  const auto codes = Zip4Codes(set);
  std::set<std::string> kinds;
  for (const testkit::SampleInquiry& q : m.inquiries) {
    kinds.insert(q.kind);
    // The other answers name no ZIP+4; the multiple and not-found inquiries have a test of their
    // own.
    if (q.answer != SampleClass::kExact && q.answer != SampleClass::kDefault) continue;
    char code[16];
    std::snprintf(code, sizeof code, "%05u-%04d", q.answerZip, q.answerAddon);
    bool found = false;
    // One fitting record among those that share the code is enough.
    for (auto [it, end] = codes.equal_range(code); it != end; ++it) {
      const testkit::AmsAddressRecord& r = *it->second;
      // The 0x08 flag has to be set for an alias inquiry and clear for every other kind, so an
      // ordinary record cannot pass for an alias.
      found |= r.typeBits == TypeBitsOf(q.kind) && ((r.flagsD & 0x08) != 0) == (q.kind == "alias") && NumberFits(q, r);
    }
    EXPECT_TRUE(found) << q.kind << " " << q.line1 << " " << code;
    // Adds the digits of the ZIP+4 and of the barcode field, passing over the hyphen. With the
    // check digit included, the sum must be a multiple of ten.
    int sum = 0;
    for (char c : std::string(code) + q.dpbc) sum += c >= '0' && c <= '9' ? c - '0' : 0;
    EXPECT_EQ(sum % 10, 0) << code << " " << q.dpbc;
  }
  // The count test lists the same fifteen kinds, so a kind that yields no inquiry fails here.
  EXPECT_EQ(kinds.size(), 15u);
}

TEST(SampleGeneratorTest, EveryAnswerIsARecordOfItsKindHoldingTheNumber) {
  SampleDescription d;
  d.inquiriesPerKind = 20;
  ExpectAnswersInTheData(d);
}

TEST(SampleGeneratorTest, TensOfThousandsOfRecordsKeepTheirAnswers) {
  SampleDescription d;
  d.seed = 7;
  d.cities = 12;
  d.zipsPerCity = 3;
  d.streetsPerZip = 80;
  d.blocksPerStreet = 5;
  d.highRises = 200;
  d.firms = 200;
  d.aliases = 50;
  d.poBoxRuns = 40;
  d.militaryBoxes = 50;
  d.puertoRicoStreets = 60;
  d.zipMoves = 20;
  d.inquiriesPerKind = 30;
  const SampleModel m = testkit::GenerateSample(d);
  // The ordinary streets alone give 12 x 3 x 80 x 5 x 2 = 28800 ranges, and the other features
  // carry the total past 30000.
  EXPECT_GT(m.ranges.size(), 30000u);
  ExpectAnswersInTheData(d);
  testkit::TempDir dir;
  const testkit::AmsSample written = testkit::WriteAmsSample(dir, "big", d);
  EXPECT_EQ(written.inquiries.size(), m.inquiries.size());
  // Each range becomes one address record, however many blocks they fill.
  EXPECT_EQ(written.address.records, static_cast<std::int64_t>(m.ranges.size()));
  // The file is made of whole blocks of 2048 bytes, with the last one filled up.
  EXPECT_EQ(testkit::ReadFile(dir.Join("big/addr/zadrfle.dat")).size(), 2048u * static_cast<std::size_t>(written.address.blocks));
}

// The first word after the number that is not a directional.
std::string StreetNameOf(const std::string& line) {
  std::vector<std::string> words(1);
  for (char c : line) {
    if (c == ' ') {
      words.emplace_back();
    } else {
      words.back().push_back(c);
    }
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] != "N" && words[i] != "E" && words[i] != "S" && words[i] != "W") return words[i];
  }
  return "";
}

TEST(SampleGeneratorTest, MultipleAndNotFoundInquiriesHoldTrue) {
  SampleDescription d;
  d.sharedStreetZips = 4;
  d.inquiriesPerKind = 10;
  const SampleModel m = testkit::GenerateSample(d);
  const testkit::AmsDataSet set = testkit::RenderAmsSample(m);
  for (const testkit::SampleInquiry& q : m.inquiries) {
    if (q.kind != "multiple" && q.kind != "not-found") continue;
    EXPECT_TRUE(q.pointPrimary.empty()) << q.line1;
    const std::string name = StreetNameOf(q.line1);
    // Conversion stops at the first space, so this reads just the house number in front.
    const int number = std::stoi(q.line1);
    std::set<std::string> zips;
    std::set<int> addons;
    for (const testkit::AmsAddressRecord& r : set.addresses) {
      if (r.streetName != name) continue;
      zips.insert(r.zip);
      // Counts a record only if the number lies in its range and on its side of the street, so
      // each ZIP Code contributes the add-on that would answer there.
      const bool odd = number % 2 == 1;
      if (number >= std::stoi(r.primaryLow) && number <= std::stoi(r.primaryHigh) && (r.primaryParity == 1) == odd) {
        addons.insert(r.addonHigh);
      }
    }
    if (q.kind == "multiple") {
      EXPECT_TRUE(q.zip.empty());
      // The shared street lies in the four ZIP Codes set above, and the inquiry names none of
      // them.
      EXPECT_EQ(zips.size(), 4u) << q.line1;
      // Each ZIP Code answers with an add-on of its own: no candidate wins.
      EXPECT_EQ(addons.size(), 4u) << q.line1;
    } else {
      // No record anywhere has the name, whatever its number or ZIP Code.
      EXPECT_TRUE(zips.empty()) << q.line1;
    }
  }
}

// Names are compared from their end: the last four letters of a not-found
// name hold no letter of any street of the sample, so no street comes near
// it (seeds 1, 3, 5 and 8 once asked for ZABMERE next to OAKMERE, XENWICK
// next to WRENWICK, ZABVIEW, XENFIELD and XANCREST).
TEST(SampleGeneratorTest, NotFoundNamesEndInLettersNoStreetHolds) {
  for (const std::uint64_t seed : {1u, 3u, 5u, 8u, 11u, 40u}) {
    const SampleModel m = testkit::GenerateSample(testkit::SampleDescriptionFor(seed, 3000, 150));
    std::set<std::string> streets;
    for (const testkit::SampleRange& r : m.ranges) {
      // Boxes and general delivery have no street name, and the set keeps each of the others once.
      if (!r.name.empty()) streets.insert(r.name);
    }
    int missing = 0;
    for (const testkit::SampleInquiry& q : m.inquiries) {
      if (q.kind != "not-found") continue;
      ++missing;
      const std::string name = StreetNameOf(q.line1);
      // Also guards the substr below, which would throw once the start wrapped round for a shorter
      // name.
      ASSERT_GE(name.size(), 4u) << q.line1;
      const std::string ending = name.substr(name.size() - 4);
      for (const std::string& street : streets) {
        // This searches for any one of the four letters, not for the ending as a whole, so a
        // single shared letter anywhere in a street name fails.
        EXPECT_EQ(street.find_first_of(ending), std::string::npos) << "seed " << seed << ": " << q.line1 << " / " << street;
      }
    }
    EXPECT_GT(missing, 0) << "seed " << seed;
  }
}

TEST(SampleAmsTest, RecordsComeInSearchKeyOrderWithTheirSpecialKeysAndFlags) {
  SampleDescription d;
  const SampleModel m = testkit::GenerateSample(d);
  const testkit::AmsDataSet set = testkit::RenderAmsSample(m);
  ASSERT_EQ(set.addresses.size(), m.ranges.size());
  for (std::size_t i = 1; i < set.addresses.size(); ++i) {
    // Equal keys are allowed, since many ranges lie on one street; the key just must not fall.
    EXPECT_LE(testkit::AmsAddressSearchKey(set.addresses[i - 1]), testkit::AmsAddressSearchKey(set.addresses[i]));
  }
  // Collects the first key byte for each type. Comparing with a whole set then shows that a type
  // uses that one value and no other.
  std::map<std::uint8_t, std::set<std::uint8_t>> keyStarts;
  for (const testkit::AmsAddressRecord& r : set.addresses) {
    keyStarts[r.typeBits].insert(r.streetKey[0]);
    EXPECT_TRUE(r.groupToggle);  // a search reads on past the first range of its key
  }
  EXPECT_EQ(keyStarts[4], std::set<std::uint8_t>{0x99});
  EXPECT_EQ(keyStarts[1], std::set<std::uint8_t>{0xF1});
  EXPECT_EQ(keyStarts[16], std::set<std::uint8_t>{0xFF});
  EXPECT_EQ(keyStarts[8], std::set<std::uint8_t>{0xF0});
  // Type 32 also holds the ordinary streets, whose keys start in many ways, so only the presence
  // of this value can be asked for.
  EXPECT_TRUE(keyStarts[32].count(0xF3));
  for (const testkit::AmsAddressRecord& r : set.addresses) {
    // In a moved range the county field holds the new ZIP Code instead.
    if (!r.countyAsText) continue;
    // A moved range names its new ZIP Code in BCD: a street of that name
    // lies there.
    char zip[8];
    // Three bytes give five digits: 0x06, 0x27, 0x01 read as 62701. The casts keep a byte of 0x80
    // or more from becoming negative and printing as a long hex number.
    std::snprintf(zip, sizeof zip, "%01X%02X%02X", static_cast<unsigned char>(r.county[0]),
                  static_cast<unsigned char>(r.county[1]), static_cast<unsigned char>(r.county[2]));
    bool target = false;
    for (const testkit::AmsAddressRecord& t : set.addresses) {
      // The target must not be a moved range itself, so one move always ends at a real record and
      // never at another move.
      target |= t.zip == zip && t.streetName == r.streetName && t.primaryLow == r.primaryLow && !t.countyAsText;
    }
    EXPECT_TRUE(target) << r.streetName << " to " << zip;
    EXPECT_NE(r.zip, zip);
  }
}

TEST(SampleAmsTest, BoxNumbersAreUniqueInAPostOfficeAcrossItsZipCodes) {
  SampleDescription d;
  d.cities = 1;
  d.zipsPerCity = 3;
  d.poBoxRuns = 5;
  // With a single city there is no other one for a street to move to.
  d.zipMoves = 0;
  const testkit::AmsDataSet set = testkit::RenderAmsSample(testkit::GenerateSample(d));
  std::vector<std::pair<int, int>> boxes;
  std::set<std::string> zips;
  for (const testkit::AmsAddressRecord& r : set.addresses) {
    if (r.typeBits != 4) continue;
    boxes.push_back({std::stoi(r.primaryLow), std::stoi(r.primaryHigh)});
    zips.insert(r.zip);
  }
  ASSERT_EQ(boxes.size(), 5u);
  // The five runs are spread over all three ZIP Codes; runs in just one would prove nothing across
  // them.
  EXPECT_EQ(zips.size(), 3u);
  std::sort(boxes.begin(), boxes.end());
  // In sorted order it is enough that each run starts after the one before it has ended. A shared
  // box number would already fail.
  for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_GT(boxes[i].first, boxes[i - 1].second);
}

TEST(SampleAmsTest, CrossReferenceBuiltFromTheAddressesEqualsTheStreamsGivenByHand) {
  testkit::AmsDataSet built;
  for (int addon : {5, 6, 7, 10}) {
    testkit::AmsAddressRecord r;
    r.finance = 123456;
    r.streetKey = {0xD4, 0x20, 0, 0};
    r.zip = "12345";
    r.primaryHigh = std::to_string(100 + addon);
    r.streetName = "MAIN";
    r.addonHigh = static_cast<std::uint16_t>(addon);
    r.carrierRoute = "C001";
    built.addresses.push_back(r);
  }
  // The fourth record now covers 8 to 10, so together the four fill 5 to 10 without a gap and must
  // come out as a single entry.
  built.addresses[3].addonLow = 8;  // 8-10 joins 5-7
  testkit::AmsZip5Record z;
  z.zip = 12345;
  z.finance = 123456;
  built.zips = {z};
  testkit::AmsCityRecord city;
  city.state = "IL";
  city.name = "SPRINGFIELD";
  city.zips = {12345};
  city.finances = {123456};
  built.cities = {city};
  // The copy has to be taken before the next line, so that the flag is set in one of the two sets
  // only.
  testkit::AmsDataSet given = built;
  built.xrefFromAddresses = true;
  testkit::AmsXrefStream stream;
  // The merged run as written by hand, from add-on 5 to 10.
  stream.entries = {{0, 5, 10}};
  given.xref = {{12345, stream}};
  testkit::TempDir one, two;
  testkit::WriteAmsDataSet(one, "d", built);
  testkit::WriteAmsDataSet(two, "d", given);
  for (const char* name : {"d/xref/zxrefdtl.dat", "d/cs/zip5fle.dat"}) {
    EXPECT_EQ(testkit::ReadFile(one.Join(name)), testkit::ReadFile(two.Join(name))) << name;
  }
}

// Each code gets the state number of the record coding: 1 AL ... 56 WY, 58
// AA, 59 AE, 60 AP, 61 FM, 62 MH, 63 MP, 64 PW (none is 0, 6 or 57).
TEST(SampleAmsTest, EveryStateTerritoryAndMilitaryCodeGetsItsStateNumber) {
  const std::map<std::string, int> numbers = {
      {"AL", 1},  {"AK", 2},  {"AZ", 3},  {"AR", 4},  {"CA", 5},  {"CO", 7},  {"CT", 8},  {"DE", 9},
      {"DC", 10}, {"FL", 11}, {"GA", 12}, {"GU", 13}, {"HI", 14}, {"ID", 15}, {"IL", 16}, {"IN", 17},
      {"IA", 18}, {"KS", 19}, {"KY", 20}, {"LA", 21}, {"ME", 22}, {"MD", 23}, {"MA", 24}, {"MI", 25},
      {"MN", 26}, {"MS", 27}, {"MO", 28}, {"MT", 29}, {"NE", 30}, {"NV", 31}, {"NH", 32}, {"NJ", 33},
      {"NM", 34}, {"NY", 35}, {"NC", 36}, {"ND", 37}, {"OH", 38}, {"OK", 39}, {"OR", 40}, {"PA", 41},
      {"PR", 42}, {"RI", 43}, {"AS", 44}, {"SC", 45}, {"SD", 46}, {"TN", 47}, {"TX", 48}, {"UT", 49},
      {"VT", 50}, {"VA", 51}, {"VI", 52}, {"WA", 53}, {"WV", 54}, {"WI", 55}, {"WY", 56}, {"AA", 58},
      {"AE", 59}, {"AP", 60}, {"FM", 61}, {"MH", 62}, {"MP", 63}, {"PW", 64}};
  // Equal sizes tie this table to the shared list of codes: a code added there needs its number
  // here.
  ASSERT_EQ(numbers.size(), sampletest::AllStateCodes().size());
  for (const auto& [code, number] : numbers) {
    SCOPED_TRACE(code);
    // Each code gets a model with one city and one street, so the single record can only carry
    // that code's number.
    const testkit::AmsDataSet set = testkit::RenderAmsSample(sampletest::HandModel({code}, {{"", "OAK", "ST", ""}}));
    ASSERT_EQ(set.addresses.size(), 1u);
    EXPECT_EQ(set.addresses[0].stateCode, number);
    ASSERT_EQ(set.cities.size(), 1u);
    EXPECT_EQ(set.cities[0].state, code);
  }
  EXPECT_THROW(testkit::RenderAmsSample(sampletest::HandModel({"ZZ"}, {{"", "OAK", "ST", ""}})),
               std::invalid_argument);
}

// A numbered street is filed as its number with the ordinal flag of the
// name (flag value 2, bit 6 of the length byte), keyed as that number;
// other names, and words whose ending is not the number's, are filed as
// written.
TEST(SampleAmsTest, NumberedStreetsAreFiledAsTheirNumberWithTheOrdinalFlag) {
  struct Case {
    const char* name;
    const char* filed;
    int flags;
  } cases[] = {
      {"1ST", "1", 2},     {"2ND", "2", 2},     {"3RD", "3", 2},          {"4TH", "4", 2},     {"11TH", "11", 2},
      {"12TH", "12", 2},   {"13TH", "13", 2},   {"21ST", "21", 2},        {"100TH", "100", 2}, {"OLD 3RD", "OLD 3", 2},
      {"MAPLE", "MAPLE", 0}, {"1TH", "1TH", 0}, {"11ST", "11ST", 0},     {"12", "12", 0},
  };
  std::vector<sampletest::HandStreet> streets;
  for (const Case& c : cases) streets.push_back({"", c.name, "ST", ""});
  const testkit::AmsDataSet set = testkit::RenderAmsSample(sampletest::HandModel({"IL"}, streets));
  ASSERT_EQ(set.addresses.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const auto record = std::find_if(set.addresses.begin(), set.addresses.end(),
                                     [&](const testkit::AmsAddressRecord& r) { return r.addonHigh == i + 1; });
    ASSERT_NE(record, set.addresses.end());
    EXPECT_EQ(record->streetName, c.filed);
    EXPECT_EQ(record->streetNameFlags, c.flags);
    // The key is taken from the filed name, so 21ST has to be found under the key of 21.
    const std::uint32_t key = testkit::SampleNameKey(c.filed);
    // The key is stored with its highest byte first: 0xD4200000 becomes D4, 20, 00, 00. This makes
    // comparing the bytes the same as comparing the numbers.
    EXPECT_EQ(record->streetKey, (std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(key >> 24),
                                                              static_cast<std::uint8_t>(key >> 16),
                                                              static_cast<std::uint8_t>(key >> 8),
                                                              static_cast<std::uint8_t>(key)}));
  }
}

// A sample tool's count of inquiries says how many it wrote of each kind,
// beside the number asked for and the most a kind can have.
TEST(SampleGeneratorTest, TheInquiryCountsGiveEachKindAgainstTheNumberAskedFor) {
  std::vector<testkit::SampleInquiry> inquiries(3);
  inquiries[0].kind = "street";
  inquiries[1].kind = "firm";
  inquiries[2].kind = "street";
  // The closing figure is the largest count of any kind, here the two street inquiries, and the
  // kinds are listed by name, not in order of appearance.
  EXPECT_EQ(testkit::SampleInquiryCounts(inquiries, 30),
            "3 inquiries (30 asked for; each kind has as many as the model holds, at most 2): firm 1, street 2");
  // The model of the tools' sizes holds fewer features than some kinds ask.
  const SampleModel m = testkit::GenerateSample(testkit::SampleDescriptionFor(7, 3000, 150));
  const std::string counts = testkit::SampleInquiryCounts(m.inquiries, 150);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the text and leaves the individual counts open.
  EXPECT_EQ(counts.rfind(std::to_string(m.inquiries.size()) + " inquiries (150 asked for; each kind has as many as "
                                                              "the model holds, at most 10): alias ",
                         0),
            0u)
      << counts;
}

}  // namespace
