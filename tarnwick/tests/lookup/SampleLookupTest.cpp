// Whole lookups (LookupTheAddress) over the generated z4 sample written as
// a directory tree and opened with its DPV, SuiteLink and LACSLink sets:
// each inquiry of a kind gets the ZIP+4 that answers.txt gives it. The
// engines search the state names and special words of the open directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "addon_fixture.h"
#include "directory_fixture.h"
#include "lookup/address_lookup_interface.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_result.h"
#include "lookup/zip5.h"
#include "lookup_fixtures.h"
#include "opened_sample_directory.h"
#include "result/addons/dpv_detail_record.h"
#include "result/inquiry/inquiry_formatting.h"
#include "result/record/lookup_classification.h"
#include "sample_lookup_answers.h"
#include "support/fixed_text.h"
#include "support/stopwatch.h"
#include "testing/sample_tarnwick.h"

namespace tarnwicktest {
namespace {

// The secondary walk collects the unit ranges that hold a unit.
// ZIP moves are applied.
// A point DPV does not confirm loses its add-on and delivery point, unless
// the keeping option is set too.
// The option profile z4opencfg chooses without the profile letter 'P'.
constexpr std::uint32_t kSampleInquiryProfile = 9;

// One line of answers.txt: kind|class|ZIP+4|dpbc|dpv.
struct SampleAnswerLine {
  std::string kind, answerClass, zip4, dpbc, dpv;
};

std::vector<SampleAnswerLine> ReadAnswerLines(const std::string& text) {
  std::vector<SampleAnswerLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
      fields.push_back(line.substr(at, bar - at));
    }
    fields.push_back(line.substr(at));
    fields.resize(5);
    lines.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
  }
  return lines;
}

// The ZIP+4 and the delivery-point digits with check digit the inquiry's
// point has.
std::pair<std::string, std::string> PointCodesOf(const testkit::SampleInquiry& q) {
  char text[24];  // room for any two 32-bit numbers
  std::snprintf(text, sizeof text, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
  return {text, q.dpbc};
}

std::string Zip4TextOf(const LookupResult& r) {
  if (r.assignedCodes.zip <= 0 || r.assignedCodes.zip4 <= 0) return "";
  char text[24];  // room for any two 32-bit numbers
  std::snprintf(text, sizeof text, "%05d-%04d", r.assignedCodes.zip, r.assignedCodes.zip4);
  return text;
}

// The result's delivery point as its two digits; empty without one.
std::string DeliveryPointTextOf(const LookupResult& r) {
  if (r.assignedCodes.deliveryPoint < 0) return "";
  char text[16];  // room for any 32-bit number
  std::snprintf(text, sizeof text, "%02d", r.assignedCodes.deliveryPoint);
  return text;
}

// Whether the delivery line spells a directional before the street name.
bool NamesPreDirectional(const std::string& line1) {
  static const std::set<std::string> directionals = {"N", "E", "S", "W", "NORTH", "EAST", "SOUTH", "WEST"};
  std::istringstream words(line1);
  std::string number, word;
  words >> number >> word;
  return directionals.count(word) != 0;
}

// Whether the delivery line spells a directional after the street name
// (a post-directional, before any unit).
bool NamesLaterDirectional(const std::string& line1) {
  static const std::set<std::string> directionals = {"N", "E", "S", "W", "NORTH", "EAST", "SOUTH", "WEST"};
  std::istringstream words(line1);
  std::string number, name, word;
  words >> number >> name;
  while (words >> word) {
    if (directionals.count(word) != 0) return true;
  }
  return false;
}

// Whether the delivery line spells a street suffix after the number, short
// or spelled out (in any case).
bool NamesSuffix(const std::string& line1) {
  static const std::set<std::string> suffixes = {
      "ST",  "STREET", "AVE", "AVENUE", "RD",  "ROAD",      "DR",  "DRIVE",  "LN",  "LANE",    "CT", "COURT",
      "PL",  "PLACE",  "BLVD", "BOULEVARD", "WAY", "CIR", "CIRCLE", "TER", "TERRACE", "HWY", "HIGHWAY"};
  std::istringstream words(line1);
  std::string word;
  words >> word;
  while (words >> word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (suffixes.count(word) != 0) return true;
  }
  return false;
}

// The house number and the street name the line spells (the word after
// the number, or after a directional there), in capitals.
std::pair<std::string, std::string> NumberAndStreetOf(const std::string& line1) {
  static const std::set<std::string> directionals = {"N", "E", "S", "W", "NORTH", "EAST", "SOUTH", "WEST"};
  const auto upper = [](std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
  };
  std::istringstream words(line1);
  std::string number, word;
  words >> number >> word;
  word = upper(word);
  if (directionals.count(word) != 0) {
    words >> word;
    word = upper(word);
  }
  return {number, word};
}

// Which inquiries a case asks: by kind, by whether the line names a
// pre-directional or (when asked) a later one, and by the DPV code of the
// answer line.
struct SampleRows {
  std::set<std::string> kinds;
  bool preDirectional = false;
  std::optional<bool> laterDirectional = std::nullopt;
  std::set<std::string> dpvCodes = {"Y", "N", "S", "D", ""};
  // Asked as z4adrinq asks: under the open's option profile, the result
  // marked as coming from a parameter block.
  bool blockInquiry = false;
  // The lines in the order z4adrinq adds them: the last line, line 1 (the
  // delivery line), then line 2 above it.
  bool blockLineOrder = false;
  // Kinds asked as their answer's range spells its street, with the
  // answer's ZIP+4 in place of the ZIP Code on the last line, which the
  // nine-digit path must answer: the result carries the nine-digit mark
  // and, the lookup ended inside the address processing, no time stamp.
  std::set<std::string> nineDigitKinds = {};
  // Kinds whose DPV confirmation must be the answer's DPV code as well.
  std::set<std::string> dpvCheckedKinds = {};
  // Kinds whose finished result must be classified (exact or default
  // match, or no valid result) as the answer's class.
  std::set<std::string> classCheckedKinds = {};
  // The standardized delivery line must begin with the line's house number
  // and its street name.
  bool lineNamesStreet = false;
  // Kinds LACSLink converts: return code "A ", and the delivery line is the
  // new address's (it no longer names the street asked).
  std::set<std::string> convertedKinds = {};
  // Kinds whose delivery point must be the one of the answer's delivery
  // point digits (their first two).
  std::set<std::string> deliveryPointCheckedKinds = {};
  // The standardized delivery line must end with the unit: the designator
  // of its secondary record and its number.
  bool lineEndsWithUnit = false;
  // Kinds SuiteLink answers: return code "A " and indicator 'Y'.
  std::set<std::string> suiteLinkKinds = {};
  // The unit stands once, at the end of the delivery line, whether it was
  // written on line 1 or on a line 2 of its own: the standardization gives
  // no second line, and the z4 fields written from the inquiry's lines
  // carry the line in dadl1 and leave dadl2 empty.
  bool unitStandsOnceInTheLines = false;
  // When set, only lines that do (true) or do not (false) spell a suffix.
  std::optional<bool> namesSuffix = std::nullopt;
  // The ZIP+4 and delivery point expected are those of the point the
  // inquiry names even where answers.txt leaves them out (a point DPV does
  // not confirm keeps them unless the lookup drops them).
  bool pointKept = false;
  bool Take(const testkit::SampleInquiry& q, const SampleAnswerLine& answer) const {
    return kinds.count(q.kind) != 0 && NamesPreDirectional(q.line1) == preDirectional &&
           (!laterDirectional || NamesLaterDirectional(q.line1) == *laterDirectional) &&
           dpvCodes.count(answer.dpv) != 0 && (!namesSuffix || NamesSuffix(q.line1) == *namesSuffix);
  }
};

// The street line as the answer's range spells it: the point's number,
// then the range's directionals, name and suffix. The inquiry's own line
// when no street range of the answer's ZIP+4 has the name it asks.
std::string RangeSpellingOf(const testkit::SampleModel& model, const testkit::SampleInquiry& q) {
  const std::string name = NumberAndStreetOf(q.line1).second;
  for (const testkit::SampleRange& range : model.ranges) {
    if (range.kind != testkit::SampleKind::kStreet || range.zip != q.answerZip || range.addon != q.answerAddon ||
        range.name != name) {
      continue;
    }
    std::string line = q.pointPrimary;
    for (const std::string* word : {&range.preDir, &range.name, &range.suffix, &range.postDir}) {
      if (!word->empty()) line += " " + *word;
    }
    return line;
  }
  return q.line1;
}

bool EndsWithText(const std::string& line, const std::string& tail) {
  return line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines of a unit inquiry's result, and the z4 fields formatted from
// them with the inquiry's lines 1 and 2. The lookup took line 2 in front
// of line 1, where a block hands in its third line, so line 2 is formatted
// as that line.
void ExpectTheUnitOnceInTheLines(const testkit::SampleInquiry& q, LookupResult& result) {
  const std::string asked = q.line1 + " | " + q.line2;
  const std::string unit = " " + q.pointDesignator + " " + q.pointSecondary;
  EXPECT_EQ(FixedText(result.standardization.secondLine), "") << asked;
  ZIP4_PARM parm{};
  std::snprintf(parm.iadl1, sizeof parm.iadl1, "%s", q.line1.c_str());
  std::snprintf(parm.iadl3, sizeof parm.iadl3, "%s", q.line2.c_str());
  FormatMainFields(parm, result);
  const std::string line1(parm.dadl1, strnlen(parm.dadl1, sizeof parm.dadl1));
  EXPECT_TRUE(EndsWithText(line1, unit)) << asked << " -> " << line1;
  EXPECT_EQ(line1.find(unit), line1.size() - unit.size()) << asked << " -> " << line1;
  EXPECT_EQ(std::string(parm.dadl2, strnlen(parm.dadl2, sizeof parm.dadl2)), "") << asked << " -> " << line1;
}

// The inquiries a case takes, looked up one after the other on one engine
// with DPV, SuiteLink and LACSLink on; every one must get the ZIP+4 of its
// answer line. Answers the matched and asked counts by kind.
std::map<std::string, std::pair<int, int>> ExpectAnswersOfRows(const testkit::SampleDescription& description,
                                                               const SampleRows& rows,
                                                               std::vector<std::string>* askedLines = nullptr) {
  DirectoryScope scope;
  const AddOnStateGuard addOns;
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(scope.Work(), "data", description);
  const std::vector<SampleAnswerLine> answers =
      ReadAnswerLines(testkit::ReadFile(scope.Work().Join("data/answers.txt")));
  EXPECT_EQ(answers.size(), sample.inquiries.size());
  const testkit::SampleModel model =
      rows.nineDigitKinds.empty() ? testkit::SampleModel{} : testkit::GenerateSample(description);
  std::map<std::string, std::pair<int, int>> counts;
  if (rows.blockInquiry) {
    EXPECT_TRUE(lookupOptions.InitProfile(kSampleInquiryProfile));
  }
  {
    OpenedSampleDirectory directory(sample, true);
    EXPECT_TRUE(directory.IsOpen()) << DatabaseErrorText;
    auto engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
    for (std::size_t i = 0; i < sample.inquiries.size() && i < answers.size(); ++i) {
      const testkit::SampleInquiry& q = sample.inquiries[i];
      if (!rows.Take(q, answers[i])) continue;
      auto data = std::make_unique<vqm::LookupData>();
      std::vector<std::string> lines = SampleInquiryLines(q);
      if (rows.blockLineOrder) lines = {q.city + " " + q.state + " " + q.zip, q.line1, q.line2};
      const bool nineDigit = rows.nineDigitKinds.count(q.kind) != 0;
      if (nineDigit) {
        testkit::SampleInquiry spelled = q;
        spelled.line1 = RangeSpellingOf(model, q);
        spelled.zip = answers[i].zip4;
        lines = SampleInquiryLines(spelled);
      }
      for (std::string text : lines) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
      data->result.standardizedFlag = rows.blockInquiry ? 1 : 0;
      engine->LookupTheAddress(data.get(), 0, static_cast<std::int32_t>(i + 1), 0, nullptr, 0);
      const std::string got = Zip4TextOf(data->result);
      const auto [zip4, dpbc] =
          rows.pointKept ? PointCodesOf(q) : std::pair<std::string, std::string>{answers[i].zip4, answers[i].dpbc};
      auto& [matched, asked] = counts[q.kind];
      ++asked;
      if (askedLines != nullptr) askedLines->push_back(q.line1);
      if (got == zip4) ++matched;
      EXPECT_EQ(got, zip4) << q.kind << ": " << q.line1 << " | " << q.line2 << " | " << q.zip;
      if (nineDigit) {
        EXPECT_EQ(data->result.GetNineDigitMatch(), 1) << lines.back() << " | " << lines.front();
        EXPECT_EQ(data->result.pipeline.finishedAt, 0u) << lines.back() << " | " << lines.front();
        // The city is the bottom line up to the state: what follows the
        // city there is not part of it.
        EXPECT_EQ(FixedText(data->result.parsed.parsedCity), q.city) << lines.front();
        const std::string nineLine(FixedText(data->result.nineDigit.lastLine));
        EXPECT_EQ(nineLine.rfind(q.city + " ", 0), 0U) << nineLine;
        EXPECT_NE(nineLine.find(" " + answers[i].zip4 + "-"), std::string::npos) << nineLine;
      }
      if (rows.classCheckedKinds.count(q.kind) != 0) {
        EXPECT_TRUE(HasExpectedClass(q, data->result))
            << q.kind << ": " << q.line1 << " classified " << ClassifyLookupResult(data->result, nullptr)
            << " (record code " << data->result.recordTypeCode << ")";
      }
      if (rows.lineNamesStreet) {
        // The line may add the street's directional before the name.
        const std::string line(data->result.deliveryLine.data());
        const auto [number, name] = NumberAndStreetOf(q.line1);
        EXPECT_EQ(line.rfind(number + " ", 0), 0U) << q.line1 << " -> " << line;
        EXPECT_NE(line.find(" " + name + " "), std::string::npos) << q.line1 << " -> " << line;
      }
      if (rows.convertedKinds.count(q.kind) != 0) {
        const std::string line(data->result.deliveryLine.data());
        EXPECT_EQ(std::string(data->result.lacsStatusText.data()), "A ") << q.line1;
        EXPECT_EQ(line.find(" " + NumberAndStreetOf(q.line1).second + " "), std::string::npos) << q.line1 << " -> " << line;
        EXPECT_FALSE(line.empty()) << q.line1;
      }
      if (rows.lineEndsWithUnit) {
        const std::string line(data->result.deliveryLine.data());
        const std::string unit = " " + q.pointDesignator + " " + q.pointSecondary;
        EXPECT_TRUE(line.size() > unit.size() && line.compare(line.size() - unit.size(), unit.size(), unit) == 0)
            << q.line1 << " | " << q.line2 << " -> " << line;
      }
      if (rows.unitStandsOnceInTheLines) ExpectTheUnitOnceInTheLines(q, data->result);
      if (rows.deliveryPointCheckedKinds.count(q.kind) != 0) {
        EXPECT_EQ(DeliveryPointTextOf(data->result), dpbc.substr(0, 2)) << q.kind << ": " << q.line1;
      }
      if (rows.dpvCheckedKinds.count(q.kind) != 0) {
        EXPECT_EQ(std::string(1, data->result.dpv.Confirmation()), answers[i].dpv) << q.kind << ": " << q.line1;
      }
      if (rows.suiteLinkKinds.count(q.kind) != 0) {
        EXPECT_EQ(std::string(data->result.SuiteLinkReturnCode()), "A ") << q.line1 << " | " << q.line2;
        EXPECT_EQ(data->result.suiteLinkCodes[LookupResult::kSuiteLinkIndicator], 'Y') << q.line1 << " | " << q.line2;
      }
    }
  }
  SelectSampleModules(sample.folders, false);
  return counts;
}

std::map<std::string, std::pair<int, int>> ExpectAnswersOfRows(std::uint64_t seed, const SampleRows& rows) {
  testkit::SampleDescription description;
  description.seed = seed;
  description.inquiriesPerKind = 8;
  return ExpectAnswersOfRows(description, rows);
}

void PrintCounts(const std::map<std::string, std::pair<int, int>>& counts) {
  for (const auto& [kind, c] : counts) std::printf("%s: %d of %d\n", kind.c_str(), c.first, c.second);
}

void ExpectEveryKindAsked(const SampleRows& rows) {
  for (const std::uint64_t seed : {7u, 40u}) {
    SCOPED_TRACE(seed);
    const auto counts = ExpectAnswersOfRows(seed, rows);
    PrintCounts(counts);
    EXPECT_EQ(counts.size(), rows.kinds.size());
  }
}

// For lines only some seeds ask: every kind must be asked under one of the
// seeds at least.
void ExpectEveryKindAskedOverSeeds(const SampleRows& rows, std::initializer_list<std::uint64_t> seeds) {
  std::set<std::string> asked;
  for (const std::uint64_t seed : seeds) {
    SCOPED_TRACE(seed);
    const auto counts = ExpectAnswersOfRows(seed, rows);
    PrintCounts(counts);
    for (const auto& entry : counts) asked.insert(entry.first);
  }
  EXPECT_EQ(asked, rows.kinds);
}

// PO Boxes, and plain street lines whose point DPV confirms: both are
// confirmed by the lookup's DPV step too (a street's house number is no
// unit; a box's ZIP+4 is no default point of the DPV translation file).
TEST(SampleLookupTest, PoBoxAndConfirmedStreetInquiriesGetTheZip4OfTheirAnswers) {
  ExpectEveryKindAsked({.kinds = {"street", "pobox"}, .dpvCodes = {"Y"}, .dpvCheckedKinds = {"street", "pobox"}});
}

// Confirmed street points asked as their range spells the street ("229 S
// LARCHTREE DR"), with their answer's ZIP+4 on the last line in place of
// the ZIP Code, as a z4 block asks them: under the open's profile the
// nine-digit path runs, the ZIP+4's detail records answer the street line,
// DPV confirms the point and the lookup ends there.
TEST(SampleLookupTest, StreetInquiriesWithTheirZipPlusFourAreAnsweredByTheNineDigitPath) {
  ExpectEveryKindAsked({.kinds = {"street"},
                        .dpvCodes = {"Y"},
                        .blockInquiry = true,
                        .nineDigitKinds = {"street"},
                        .dpvCheckedKinds = {"street"}});
}

// Confirmed street lines asked as a z4 block asks them: the open's profile
// composes the line from the matched record's street-name entry, whose
// name and suffix stand in the standardized line.
// The old address of the LACSLink inquiry lies in a range the directory
// marks for LACS; its conversion names the new address, whose ZIP+4 the
// answer gives.
TEST(SampleLookupTest, TheLacsLinkInquiryGetsItsNewAddress) {
  ExpectEveryKindAsked({.kinds = {"lacslink"},
                        .blockInquiry = true,
                        .dpvCheckedKinds = {"lacslink"},
                        .convertedKinds = {"lacslink"}});
}

TEST(SampleLookupTest, StreetInquiriesOfABlockSpellTheirStreetInTheDeliveryLine) {
  ExpectEveryKindAsked({.kinds = {"street"}, .dpvCodes = {"Y"}, .blockInquiry = true, .lineNamesStreet = true});
}

// Streets the ZIP Code does not have, asked as a z4 block asks them: the
// open's profile lets the lookup end in a ZIP-only answer, which for a
// block keeps the ZIP Code alone instead of the default add-on 0001.
TEST(SampleLookupTest, NotFoundInquiriesOfABlockGetNoZip4) {
  ExpectEveryKindAsked({.kinds = {"not-found"}, .blockInquiry = true});
}

// Street points DPV does not confirm (N): the DPV step takes their add-on
// and delivery point away only while option 45 is set and option 71 is
// clear; otherwise they keep the ZIP+4 and delivery point of the point they
// name. answers.txt is written for the z4 open with DPV on, which sets 45,
// and leaves both out.
TEST(SampleLookupTest, UnconfirmedStreetInquiriesLoseTheirZip4OnlyWhenTheDropOptionIsSet) {
  struct Case {
    std::uint8_t drop, keep;
    bool pointKept;
  };
  for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.drop) + "/" + std::to_string(c.keep));
    const OptionScope drop(Option::kDropUnconfirmedAddOn, c.drop);
    const OptionScope keep(Option::kKeepAddOnUnconfirmed, c.keep);
    ExpectEveryKindAsked({.kinds = {"street"},
                          .dpvCodes = {"N"},
                          .dpvCheckedKinds = {"street"},
                          .deliveryPointCheckedKinds = {"street"},
                          .pointKept = c.pointKept});
  }
}

// The default-match classification over finished lookups: confirmed
// street lines and PO Boxes are exact matches, and streets the ZIP Code
// lacks have no valid result.
TEST(SampleLookupTest, FinishedLookupsAreClassifiedAsTheirAnswers) {
  ExpectEveryKindAsked(
      {.kinds = {"street", "pobox"}, .dpvCodes = {"Y"}, .classCheckedKinds = {"street", "pobox"}});
  ExpectEveryKindAsked({.kinds = {"not-found"}, .blockInquiry = true, .classCheckedKinds = {"not-found"}});
}

// Rural routes and highway contracts: a matched box gives its two-digit
// code as the delivery point, so the add-on of its range stays, and DPV
// confirms the box.
TEST(SampleLookupTest, RouteInquiriesGetTheZip4OfTheirAnswers) {
  ExpectEveryKindAsked({.kinds = {"rural-route", "highway-contract"},
                        .dpvCheckedKinds = {"rural-route", "highway-contract"}});
}

// Unit inquiries: the building's floors are unit ranges of an FRM range
// of its number, beside the street range that holds the number too. The
// secondary walk collects the floor holding the unit only with option 35
// (which every profile sets; without it only an add-on written in the
// input confirms a floor).
TEST(SampleLookupTest, UnitInquiriesGetTheZip4OfTheirAnswers) {
  const OptionScope secondaryWalk(Option::kSuffixAndUnitRules, 1);
  ExpectEveryKindAsked({.kinds = {"highrise-unit"}, .laterDirectional = false});
}

// Unit inquiries asked as a z4 block asks them: the secondary record that
// holds the unit gives the add-on, the delivery point read from the unit
// number and its designator, with which DPV confirms the unit (Y) or only
// the building (S), as the answers say; the delivery line ends with that
// designator and the unit number.
TEST(SampleLookupTest, UnitInquiriesOfABlockGetTheZip4DeliveryPointAndDpvCodeOfTheirAnswers) {
  ExpectEveryKindAsked({.kinds = {"highrise-unit"},
                        .laterDirectional = false,
                        .blockInquiry = true,
                        .dpvCheckedKinds = {"highrise-unit"},
                        .deliveryPointCheckedKinds = {"highrise-unit"},
                        .lineEndsWithUnit = true,
                        .unitStandsOnceInTheLines = true});
}

// The same over the tool's sets of 3,000 records and 150 inquiries. In
// seed 2's set the building's street name matches two streets of its ZIP
// Code ("150 BADGERTREE TER # 304" wants 60001-0249, 792, DPV Y): reading
// the house number for the second street empties the choices of the line
// and hands back the number's span alone, so the choices are compared
// again and the unit keeps its choice for the secondary record and DPV.
TEST(SampleLookupTest, UnitInquiriesOfTheToolsSetsKeepTheirUnitWhereTheNameMatchesTwoStreets) {
  std::vector<std::string> lines;
  for (const std::uint64_t seed : {2u, 7u, 40u, 11u}) {
    SCOPED_TRACE(seed);
    PrintCounts(ExpectAnswersOfRows(testkit::SampleDescriptionFor(seed, 3000, 150),
                                    {.kinds = {"highrise-unit"},
                                     .laterDirectional = false,
                                     .blockInquiry = true,
                                     .dpvCheckedKinds = {"highrise-unit"},
                                     .deliveryPointCheckedKinds = {"highrise-unit"},
                                     .lineEndsWithUnit = true},
                                    &lines));
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "150 BADGERTREE TER # 304"), lines.end());
}

// The unit inquiries of the two seeds write the unit on line 1 and on a
// line 2 of its own, so the case above asks both.
TEST(SampleLookupTest, UnitInquiriesWriteTheUnitOnLineOneAndOnLineTwo) {
  int onLineOne = 0, onLineTwo = 0;
  for (const std::uint64_t seed : {7u, 40u}) {
    testkit::SampleDescription description;
    description.seed = seed;
    description.inquiriesPerKind = 8;
    for (const testkit::SampleInquiry& q : testkit::GenerateSample(description).inquiries) {
      if (q.kind != "highrise-unit" || NamesLaterDirectional(q.line1)) continue;
      ++(q.line2.empty() ? onLineOne : onLineTwo);
    }
  }
  EXPECT_GT(onLineOne, 0);
  EXPECT_GT(onLineTwo, 0);
}

// A building's number asked without a unit, as a z4 block asks it: the
// street range answers with its add-on and the house number's delivery
// point, classified as the building's high-rise default (a default match),
// which DPV answers D.
TEST(SampleLookupTest, BuildingsAskedWithoutAUnitOfABlockGetTheirDefaultAnswers) {
  ExpectEveryKindAsked({.kinds = {"street-default"},
                        .blockInquiry = true,
                        .dpvCheckedKinds = {"street-default"},
                        .classCheckedKinds = {"street-default"},
                        .deliveryPointCheckedKinds = {"street-default"}});
}

// Unit lines on a street filed with a post-directional ("150 EAGLELEY
// BLVD W STE 218" wants 60002-0038): the suffix word lets the street-name
// starts reach the name before it. (Only some seeds ask such a line.)
TEST(SampleLookupTest, UnitInquiriesNamingAPostDirectionalGetTheZip4OfTheirAnswers) {
  const OptionScope secondaryWalk(Option::kSuffixAndUnitRules, 1);
  ExpectEveryKindAskedOverSeeds({.kinds = {"highrise-unit"}, .laterDirectional = true}, {7u, 40u});
}

// Street lines naming a pre-directional ("368 W WALNUTFIELD CT", seed 40;
// seed 7 asks none).
TEST(SampleLookupTest, PreDirectionalStreetInquiriesGetTheZip4OfTheirAnswers) {
  ExpectEveryKindAskedOverSeeds({.kinds = {"street"}, .preDirectional = true}, {7u, 40u});
}

// General-delivery inquiries ("GENERAL DELIVERY / ELMBURG IL 60001"): a
// ZIP Code flagged with general delivery answers the line with the add-on
// 9999 and delivery point 99, which DPV confirms.
TEST(SampleLookupTest, GeneralDeliveryInquiriesGetTheZip4OfTheirAnswers) {
  ExpectEveryKindAsked({.kinds = {"general-delivery"}, .dpvCheckedKinds = {"general-delivery"}});
}

// Street lines naming a pre-directional, asked as a z4 block asks them: the
// house number stands alone at the head of the delivery line ("368 W
// WALNUTFIELD CT", never "368W W WALNUTFIELD CT"), the street's name after
// the directional, and DPV confirms the point.
TEST(SampleLookupTest, PreDirectionalStreetInquiriesKeepTheHouseNumberApartFromTheDirectional) {
  ExpectEveryKindAskedOverSeeds({.kinds = {"street"},
                                 .preDirectional = true,
                                 .blockInquiry = true,
                                 .dpvCheckedKinds = {"street"},
                                 .lineNamesStreet = true},
                                {7u, 40u});
}

// Street lines written without their suffix ("233 HAWKLAND" wants HAWKLAND
// LN, 15002-0141, in the set of seed 7 with 3,000 records and 150
// inquiries), with and without a pre-directional, in the test sets and the
// tool's sets of seeds 7 and 40. Among them a name ending like a spelled-out
// suffix (HAWKLAND, whose end reads as LANE).
TEST(SampleLookupTest, StreetInquiriesWithoutTheirSuffixGetTheZip4OfTheirAnswers) {
  std::vector<std::string> lines;
  for (const std::uint64_t seed : {7u, 40u}) {
    testkit::SampleDescription small;
    small.seed = seed;
    small.inquiriesPerKind = 8;
    for (const testkit::SampleDescription& description : {small, testkit::SampleDescriptionFor(seed, 3000, 150)}) {
      SCOPED_TRACE(testing::Message() << seed << " " << description.inquiriesPerKind);
      for (const bool preDirectional : {false, true}) {
        PrintCounts(ExpectAnswersOfRows(
            description, {.kinds = {"street"}, .preDirectional = preDirectional, .dpvCodes = {"Y"}, .namesSuffix = false},
            &lines));
      }
    }
  }
  EXPECT_GE(lines.size(), 4U);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "233 HAWKLAND"), lines.end());
}

// Street lines written with a predirectional and without their suffix,
// whose points DPV does not confirm: "196 E FARMCREST" (E FARMCREST TER,
// seed 40) and "298 N MAGNOLIABROOK" (seed 11) in the tool's sets of 3,000
// records and 150 inquiries. The directional word between the number and
// the name is the street's predirectional, not part of the house number.
TEST(SampleLookupTest, PreDirectionalStreetLinesWithoutTheirSuffixFindTheirStreet) {
  std::vector<std::string> lines;
  for (const std::uint64_t seed : {40u, 11u}) {
    SCOPED_TRACE(seed);
    PrintCounts(ExpectAnswersOfRows(testkit::SampleDescriptionFor(seed, 3000, 150),
                                    {.kinds = {"street"},
                                     .preDirectional = true,
                                     .dpvCodes = {"N"},
                                     .classCheckedKinds = {"street"},
                                     .namesSuffix = false,
                                     .pointKept = true},
                                    &lines));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"196 E FARMCREST", "298 N MAGNOLIABROOK"}));
}

// Military inquiries ("PSC 1001 BOX 900 / APO AE 09001"): the unit name
// keys the search of the military ZIP Code's names, the box number the
// unit's record; also as a z4 block asks them, under the open's profile
// with its quick last line.
TEST(SampleLookupTest, MilitaryInquiriesGetTheZip4OfTheirAnswers) {
  ExpectEveryKindAsked({.kinds = {"military"}});
  ExpectEveryKindAsked({.kinds = {"military"}, .blockInquiry = true});
}


// A street range moved to a ZIP Code of another city, asked with its old
// ZIP Code ("266 DOVEDEN BLVD / ELMBURG IL 60001" wants 43001-0253): with
// ZIP moves on (option 25, which the block's profile sets), the old range's
// record leads to the move record, and the street matched again in the ZIP
// Code moved to gives the new ZIP+4 and delivery point, which DPV confirms;
// as a z4 block asks it, an exact match. (Seed 7 moves a street named with
// a post-directional, "196 ROBINHAVEN RD S", left out here.)
TEST(SampleLookupTest, ZipMoveInquiriesGetTheZip4OfTheRangeTheyMovedTo) {
  {
    const OptionScope zipMoves(Option::kZipMove, 1);
    ExpectEveryKindAskedOverSeeds({.kinds = {"zip-move"},
                                   .laterDirectional = false,
                                   .dpvCheckedKinds = {"zip-move"},
                                   .deliveryPointCheckedKinds = {"zip-move"}},
                                  {7u, 40u});
  }
  ExpectEveryKindAskedOverSeeds(
      {.kinds = {"zip-move"}, .laterDirectional = false, .blockInquiry = true, .classCheckedKinds = {"zip-move"}},
      {7u, 40u});
}

// Firm lines ("151 RIVERMOOR CIR / VERTEX PLASTICS" wants 43002-0247): the
// house number lies in the firm's FRM range beside the street range, and
// the firm line above the delivery line picks the firm's own add-on, one
// lookup after the other on one engine; also as a z4 block asks them.
// (Lines naming a pre-directional wait on the number-and-directional mend.)
TEST(SampleLookupTest, FirmInquiriesGetTheZip4OfTheirFirm) {
  ExpectEveryKindAsked({.kinds = {"firm"}, .blockLineOrder = true, .dpvCheckedKinds = {"firm"}});
  ExpectEveryKindAsked({.kinds = {"firm"}, .blockInquiry = true, .blockLineOrder = true});
}

}  // namespace

// The ZIP Codes the model files under each city.
std::map<int, int> ZipCountsOfCities(const testkit::SampleModel& model) {
  std::map<int, int> counts;
  for (const testkit::SampleZip& z : model.zips) ++counts[z.city];
  return counts;
}

int CityOfZip(const testkit::SampleModel& model, const std::string& zip) {
  for (const testkit::SampleZip& z : model.zips) {
    if (std::to_string(z.zip) == zip) return z.city;
  }
  return -1;
}

// The SuiteLink inquiry names a firm under a building's number without a
// unit: the building's default is looked up in SuiteLink, whose suite for
// the firm gives the unit's record (its add-on and delivery point), DPV
// confirms the unit and the delivery line spells it.
TEST(SampleLookupTest, TheSuiteLinkInquiryGetsTheSuiteOfItsFirm) {
  ExpectEveryKindAsked({.kinds = {"suitelink"},
                        .blockInquiry = true,
                        .blockLineOrder = true,
                        .dpvCheckedKinds = {"suitelink"},
                        .classCheckedKinds = {"suitelink"},
                        .deliveryPointCheckedKinds = {"suitelink"},
                        .lineEndsWithUnit = true,
                        .suiteLinkKinds = {"suitelink"}});
}

namespace {

// The DPV steps one lookup ran: every pass ends with one.
int DpvStepsOfLookup(vqm::AddressLookupInterface& engine, vqm::LookupData& data, std::int32_t sequence) {
  SetStepTiming(true);
  engine.LookupTheAddress(&data, 0, sequence, 0, nullptr, 0);
  const auto& timers = engine.lookupContext.stepTimer.Timers();
  const auto steps = std::count_if(timers.begin(), timers.end(),
                                   [](const auto& timer) { return timer->Name() == std::string("DpvProcessing"); });
  engine.ClearStepTimings();
  SetStepTiming(false);
  return static_cast<int>(steps);
}

// The building inquiries of a seed's sample, asked as a z4 block asks them,
// each with and without the high-rise exception answer; answers how many
// were asked.
int ExpectOneSecondPassForBuildingsOfSeed(std::uint64_t seed) {
  DirectoryScope scope;
  const AddOnStateGuard addOns;
  testkit::SampleDescription description;
  description.seed = seed;
  description.inquiriesPerKind = 8;
  const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(scope.Work(), "data", description);
  const LookupOptions options = lookupOptions;
  EXPECT_TRUE(lookupOptions.InitProfile(kSampleInquiryProfile));
  int asked = 0;
  {
    OpenedSampleDirectory directory(sample, true);
    EXPECT_TRUE(directory.IsOpen()) << DatabaseErrorText;
    auto engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
    for (std::size_t i = 0; i < sample.inquiries.size(); ++i) {
      const testkit::SampleInquiry& q = sample.inquiries[i];
      if (q.kind != "street-default") continue;
      ++asked;
      for (const bool exceptionAsked : {false, true}) {
        SCOPED_TRACE(testing::Message() << q.line1 << (exceptionAsked ? ", exception asked" : ""));
        auto data = std::make_unique<vqm::LookupData>();
        for (std::string text : SampleInquiryLines(q)) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
        data->result.standardizedFlag = 1;
        data->result.dpv.SetRequested(DpvDetailRecord::kHsxRequest, exceptionAsked);
        const int passes = DpvStepsOfLookup(*engine, *data, static_cast<std::int32_t>(i + 1));
        const LookupResult& r = data->result;
        EXPECT_EQ(passes, exceptionAsked ? 2 : 1);
        EXPECT_TRUE(HasExpectedZip4(q, r)) << Zip4TextOf(r);
        // The second pass takes no default entry: the building's number
        // answers by its street range.
        EXPECT_EQ(ClassifyLookupResult(r, nullptr), exceptionAsked ? 4 : 3);
        EXPECT_EQ(r.recordTypeCode & 0x3F, exceptionAsked ? 17 : 33);
        EXPECT_EQ(r.nineDigit.highriseWithoutUnit, exceptionAsked ? 0 : 1);
        EXPECT_EQ(r.dpv.bytes[DpvDetailRecord::kHsxResult], exceptionAsked ? 'N' : ' ');
        EXPECT_EQ(r.pipeline.secondPass, 0);
        EXPECT_NE(r.pipeline.finishedAt, 0u);
      }
    }
  }
  SelectSampleModules(sample.folders, false);
  lookupOptions = options;
  return asked;
}

// A building asked without a unit, as a z4 block asks it: its first pass
// answers the building's high-rise default (classification 3, no unit in
// the DPV key), and with the high-rise exception asked DPV answers it N
// (the sample lists no point there), which calls for the second pass. The
// second pass walks the building's room list without taking its default
// entry, so the number answers by its street range (record type 17, the
// same add-on), and starts no third pass: two passes. Without the
// exception asked, one.
TEST(SampleLookupTest, AnUnconfirmedHighriseDefaultMakesExactlyOneSecondPass) {
  for (const std::uint64_t seed : {7u, 40u}) {
    SCOPED_TRACE(seed);
    EXPECT_GT(ExpectOneSecondPassForBuildingsOfSeed(seed), 0);
  }
}

}  // namespace

// Street lines asked without a ZIP Code ("201 FERNDALE ST / HARWOOD GA"):
// a street the city files in two of its ZIP Codes is a multiple match
// (return code 22, no ZIP Code); a confirmed street of a city with one ZIP
// Code still gets the ZIP+4 of its answer (the sets with one ZIP Code per
// ordinary city hold those).
TEST(SampleLookupTest, StreetLinesWithoutAZipCodeSearchTheZipCodesOfTheirCity) {
  constexpr int kMultipleRetcc = 22;
  const struct {
    std::uint64_t seed;
    int zipsPerCity;
  } sets[] = {{7, 2}, {40, 2}, {7, 1}, {40, 1}};
  int multiples = 0, singles = 0;
  for (const auto& set : sets) {
    SCOPED_TRACE(testing::Message() << set.seed << " " << set.zipsPerCity);
    DirectoryScope scope;
    const AddOnStateGuard addOns;
    testkit::SampleDescription description;
    description.seed = set.seed;
    description.zipsPerCity = set.zipsPerCity;
    description.inquiriesPerKind = 8;
    const testkit::SampleModel model = testkit::GenerateSample(description);
    const std::map<int, int> cityZips = ZipCountsOfCities(model);
    const testkit::TarnwickSample sample = testkit::WriteTarnwickSample(scope.Work(), "data", description);
    const std::vector<SampleAnswerLine> answers =
        ReadAnswerLines(testkit::ReadFile(scope.Work().Join("data/answers.txt")));
    ASSERT_EQ(answers.size(), sample.inquiries.size());
    {
      OpenedSampleDirectory directory(sample, true);
      auto engine = std::make_unique<vqm::AddressLookupInterface>(0, 0);
      for (std::size_t i = 0; i < sample.inquiries.size(); ++i) {
        testkit::SampleInquiry q = sample.inquiries[i];
        const bool multiple = q.kind == "multiple";
        const int city = CityOfZip(model, q.zip);
        const bool single = q.kind == "street" && answers[i].dpv == "Y" && !NamesPreDirectional(q.line1) &&
                            city >= 0 && cityZips.at(city) == 1;
        if (!multiple && !single) continue;
        q.zip.clear();
        auto data = std::make_unique<vqm::LookupData>();
        for (std::string text : SampleInquiryLines(q)) data->lines.AddLine(text.data(), static_cast<int>(text.size()));
        engine->LookupTheAddress(data.get(), 0, static_cast<std::int32_t>(i + 1), 0, nullptr, 0);
        ZIP4_PARM parm{};
        FormatMainFields(parm, data->result);
        if (multiple) {
          ++multiples;
          EXPECT_EQ(parm.retcc, kMultipleRetcc) << q.line1 << " | " << q.city << " " << q.state;
          EXPECT_EQ(data->result.assignedCodes.zip, 0) << q.line1;
        } else {
          ++singles;
          EXPECT_EQ(Zip4TextOf(data->result), answers[i].zip4) << q.line1 << " | " << q.city << " " << q.state;
        }
      }
    }
    SelectSampleModules(sample.folders, false);
  }
  EXPECT_GT(multiples, 0);
  EXPECT_GT(singles, 0);
}

}  // namespace tarnwicktest
