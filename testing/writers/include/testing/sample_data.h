#pragma once
// A seeded sample data set of neutral US addresses, an inquiry list drawn
// from it and the answers those inquiries must get.
//
// The model is plain postal data: cities with their finance numbers and ZIP
// Codes, and delivery ranges (street ranges with parity, high-rise units,
// firms, PO Box runs, rural and highway-contract routes, general delivery,
// military boxes, Puerto Rico streets in urbanizations, a unique ZIP Code,
// street aliases, streets that moved to another ZIP Code). It holds nothing
// of any engine's file layout: renderers turn it into an engine's files
// (sample_ams.h for the AMS files), so one seed gives the same data and the
// same inquiries to every engine.
//
// The description is a handful of counts and a seed; the same description
// gives the same model, inquiries and answers, byte for byte. Generation is
// linear in the counts (a million ranges take a few seconds).
//
// Inquiry file (SampleInquiryText), one inquiry a line:
//   line1|line2|city|state|ZIP|urbanization
// (the urbanization field is empty except for Puerto Rico inquiries).
// Answer file (SampleAnswerText), line n answering inquiry n:
//   kind|class|ZIP+4|dpbc
// kind: street, highrise-unit, street-default, firm, pobox, rural-route,
// highway-contract, general-delivery, military, puerto-rico, unique-zip,
// alias, zip-move, multiple, not-found. class: exact (retcc 31), default
// (32), multiple (22), notfound (21). ZIP+4: "12345-6789", empty for
// multiple and notfound. dpbc: the two delivery-point digits and the check
// digit, empty where there is no ZIP+4.
//
// What each kind asks. street: a number of an odd or an even range, in
// turn as filed, with directionals and suffix spelled out, the same in mixed
// case, without the suffix, without the directional; highrise-unit: the
// building's number with a unit (on line 1, on line 2, after "#", with the
// designator spelled out); street-default: the building's number without a
// unit (the street range answers as a default); firm: the firm's number with
// its name on line 2; pobox, rural-route, highway-contract, military: a box
// of a range (PO BOX, P O BOX, Po Box, POST OFFICE BOX; RR or RURAL ROUTE n
// BOX b; HC or HIGHWAY CONTRACT n BOX b; PSC n BOX b in APO AE);
// general-delivery; puerto-rico: a number on a street that two urbanizations
// of one ZIP Code hold, with one of them; unique-zip: a number on the unique
// ZIP Code's street; alias: a number of the aliased range under the alias
// name; zip-move: a number of a moved street with its old ZIP Code (answered
// in the new one); multiple: a number on a street of every ZIP Code of one
// city, with city and state only; not-found: a street name that no street of
// the city sounds like.
// Asked for, every state, district and territory but Puerto Rico (which has
// cities of its own) that no ordinary city is in gets a city of one ZIP
// Code, numbered from the state's first ZIP Code, with the streets of an
// ordinary ZIP Code; the inquiries and features treat it as ordinary.
// Numbered streets (none unless the description asks) get no inquiries:
// their names are the ordinals 1ST, 2ND, 3RD ..., numbered on through the
// ZIP Codes of a city, with the suffix HWY on 1ST, 4TH, 7TH and every third
// after.
//
// The answers are worked out from the model alone with the inquiry rules
// (result classes, add-on of a box run, delivery-point digits of primary and
// secondary numbers, check digit), never by asking an engine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

struct SampleDescription {
  std::uint64_t seed = 1;
  int cities = 3;                 // ordinary cities
  int zipsPerCity = 2;            // their ZIP Codes
  int streetsPerZip = 6;          // ordinary streets of each ZIP Code
  int blocksPerStreet = 3;        // each block an odd and an even range
  int highRises = 2;              // buildings on ordinary streets
  int floorsPerHighRise = 3;      // one unit range a floor
  int firms = 2;                  // firms on ordinary streets
  int poBoxRuns = 2;              // runs of 100 boxes, numbered through a city
  int ruralRoutes = 1;            // two box ranges each
  int highwayContracts = 1;       // two box ranges each
  int generalDeliveries = 1;      // ZIP Codes with general delivery
  int militaryBoxes = 1;          // PSC numbers, two box ranges each (APO AE)
  int puertoRicoStreets = 1;      // each in two urbanizations of one ZIP Code
  int uniqueZips = 1;             // a unique ZIP Code each
  int aliases = 1;                // alias names of a street block
  int zipMoves = 1;               // streets moved to a ZIP Code of another city
  int sharedStreets = 1;          // streets in every ZIP Code of one city
  int sharedStreetZips = 2;       // ZIP Codes of that city
  int numberedStreets = 0;        // numbered streets (1ST, 2ND ...) of each ordinary ZIP Code
  // Streets named by a suffix word (CENTER, RIVER ...), filed last: with a
  // directional before and after the name in an ordinary city's first ZIP
  // Code, and under the same name with another suffix and no directional in
  // its second (at most one a city, at most as many as there are names).
  int bothDirectionalStreets = 0;
  // Pairs of cities filed after those, one ZIP Code each, whose names differ
  // only by a suffix word written in full in one and abbreviated in the
  // other ("APACHE JUNCTION", "APACHE JCT"), each filing a street of the same
  // name with another suffix (at most four pairs).
  int abbreviatedCityPairs = 0;
  bool everyState = false;        // a city in each other state, district and territory (not PR)
  int inquiriesPerKind = 4;
};

enum class SampleKind {
  kStreet,
  kHighRise,
  kFirm,
  kPoBox,
  kRuralRoute,
  kHighwayContract,
  kGeneralDelivery,
  kMilitary,
};

enum class SampleZipClass { kStandard, kUnique, kMilitary };

struct SampleCity {
  std::string name;
  std::string state;        // two letters
  std::uint32_t finance = 0;  // six digits
  std::vector<std::uint32_t> zips;  // ascending
  bool military = false;
};

struct SampleZip {
  std::uint32_t zip = 0;
  int city = 0;  // index into cities
  SampleZipClass zipClass = SampleZipClass::kStandard;
  std::vector<int> urbanizations;  // indexes into urbanizations
};

struct SampleUrbanization {
  std::string name;
  std::uint32_t zip = 0;
};

// One deliverable range with its ZIP+4 add-on (a PO Box run: one add-on per
// box, from addonLow at the low box).
struct SampleRange {
  SampleKind kind = SampleKind::kStreet;
  std::uint32_t zip = 0;
  std::string preDir, name, suffix, postDir;  // street kinds
  int route = 0;            // rural route or highway contract number; PSC number
  std::string primaryLow;   // empty: a single number or none
  std::string primaryHigh;  // empty: no primary number
  int parity = 0;           // 0 none, 1 odd, 2 even, 3 both
  std::string unit, secondaryLow, secondaryHigh;
  std::string firm;
  int addon = 0;      // 1-9999; of a PO Box run the add-on of the high box
  int addonLow = 0;   // of a PO Box run the add-on of the low box, else 0
  std::string carrierRoute;  // type letter and three digits
  int urbanization = -1;     // index into urbanizations
  bool alias = false;
  bool uniqueZip = false;
  std::uint32_t movedTo = 0;  // ZIP Code the range moved to, or 0
  bool lacsLink = false;      // its addresses were converted (LACSLink); the generator sets none
};

enum class SampleClass { kExact, kDefault, kMultiple, kNotFound };

struct SampleInquiry {
  std::string line1, line2, city, state, zip, urbanization;
  std::string kind;  // the kind names of the answer file
  SampleClass answer = SampleClass::kNotFound;
  std::uint32_t answerZip = 0;  // with answerAddon: the expected ZIP+4
  int answerAddon = 0;
  std::string dpbc;  // expected delivery-point digits and check digit
  // The delivery point the answer names (empty primary: none, as for
  // general delivery, multiple and not-found): its primary number, unit
  // designator and secondary number as the answer's record spells them.
  std::string pointPrimary, pointDesignator, pointSecondary;
};

struct SampleModel {
  SampleDescription description;
  std::vector<SampleCity> cities;
  std::vector<SampleZip> zips;  // ascending
  std::vector<SampleUrbanization> urbanizations;
  std::vector<SampleRange> ranges;
  std::vector<SampleInquiry> inquiries;
};

// The model and its inquiries. Throws std::invalid_argument for a
// description it cannot hold (negative counts, more ZIP Codes or add-ons
// than the ZIP Code ranges allow, features placed on too few streets).
SampleModel GenerateSample(const SampleDescription& description);

// A description of about records ZIP+4 records and inquiries inquiries
// (spread over the kinds), on four cities of three ZIP Codes each: the
// sizes the command-line sample tools take.
SampleDescription SampleDescriptionFor(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries);
// A decimal count of a command line; false for anything else.
bool ParseSampleCount(std::string_view text, std::uint64_t& value);
// The main of a command-line sample tool "<name> <seed> <records>
// <inquiries> <folder>": parses the counts, runs write and turns a thrown
// error into a message. 2 for a bad command line, 1 for an error.
using SampleFolderWriter = int (*)(std::uint64_t seed, std::uint64_t records, std::uint64_t inquiries,
                                   const std::string& folder);
int RunSampleTool(int argc, char** argv, const char* name, SampleFolderWriter write);

// What a sample tool wrote, against what it was asked for: "45 inquiries
// (150 asked for; each kind has as many as the model holds, at most 10):
// alias 1, firm 4, ..." (by kind name). The generator makes fewer inquiries
// of a kind than asked when the model holds fewer of its features.
std::string SampleInquiryCounts(const std::vector<SampleInquiry>& inquiries, std::uint64_t asked);

std::string SampleInquiryText(const std::vector<SampleInquiry>& inquiries);
std::string SampleAnswerText(const std::vector<SampleInquiry>& inquiries);
const char* SampleClassName(SampleClass answer);

// The rules the answers use, exposed for their tests. Delivery-point digits
// of a primary number: the digit before the last digit and the last digit
// ("99" when the number has no digit, a '/', or a '-' after its last digit).
std::string SampleDpDigitsOfNumber(const std::string& number);
// Delivery-point digits of a secondary number ("%02d" of its value).
std::string SampleDpDigitsOfSecondary(const std::string& secondary);
// The check digit over ZIP Code, add-on and delivery-point digits.
char SampleCheckDigit(const std::string& zip, const std::string& addon, const std::string& digits);
// The four-byte key of a street or city name: a letter code and five sound
// codes, or the digits packed right-aligned.
std::uint32_t SampleNameKey(const std::string& name);

}  // namespace testkit
