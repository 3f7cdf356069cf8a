#pragma once
// The sample dictionary: a string table (texts, semantic entries, word maps)
// built from public USPS addressing standards (Publication 28: street
// suffixes and their abbreviations, secondary unit designators, directionals,
// state and territory abbreviations; spelled numbers and ordinals). Tests,
// the example host and the benchmarks write it into an Address.cas (or a
// string-table file) with the writer of address_cas.h.
//
// Semantic entries are numbered 0..2582 (their semantic ids) plus a few alias
// entries behind them (indexes 2583 and up, whose semantic id is -1). Every
// id that the parse rules test sits at its number (see sample_ids below);
// the other words of the dictionary take free numbers near their
// alphabetical place, and the remaining numbers hold filler entries
// "FILLER0000" ... (one form, no class bits). Find a word's number through
// the table (FindEntry) rather than assuming it.
//
// Word-class bits (bit numbers):
//   0 rural-route words (RR, RURAL ROUTE, RURAL)
//   1 further route-type words (HC, HIGHWAY CONTRACT, STAR)
//   2 further route-type words that take a box number (BOX, PO, POST OFFICE
//     BOX, DRAWER, CALLER, BIN). The rules that call bit 2 an "address-number
//     word" see the same words: a line that starts with one is followed by
//     a box or route number. POST is one too, so that POST OFFICE BOX
//     begins a box form.
//   4 general delivery (GENERAL); 5 may be a state (every state, and the
//     first words of two-word states such as NEW, NORTH, RHODE); 6
//     urbanization (URB, URBANIZACION); 7 may be a street suffix; 8 may be a
//     unit designator; 9 may be a directional; 10 words left out of
//     urbanization names (URB, URBANIZACION); 11 name fillers (OF, THE, AND);
//     13 state; 14 street suffix; 15 unit designator; 16 directional; 20
//     a number written as a word (ONE ... NINETY); 21 alias entry; 22 an
//     ordinal written as a word (FIRST ... TWENTIETH). Bits 13 to 16 always
//     come with 5, 7, 8 and 9. No word carries bit 3, 12, 17, 18 or 19.
//
// Role bits of the forms: 1 the USPS abbreviation (the two-letter state
// code, the standard suffix, designator or directional abbreviation); 2 the
// unit designator abbreviation; 3 the standard abbreviation; 4 the short
// form a PMB designator takes; 5 the box-designator abbreviation (for
// suffixes, their standard abbreviation); 6 the representative (full) word;
// 7 what an alias entry stands for.
//
// Ambiguous USPS abbreviations are alias entries whose forms are the words
// they may mean: CT (COURT, CONNECTICUT), FL (FLOOR, FLORIDA), KY (KEY,
// KENTUCKY), MT (MOUNT, MOUNTAIN, MONTANA), NE (NORTHEAST, NEBRASKA) and PR
// (PUERTO RICO, PRAIRIE).
//
// Word maps: the multi-word map ("MWRD") maps each state's abbreviation and
// full name to the state's id, and the phrases of the route and box forms to
// 1336 (HC, HIGHWAY CONTRACT, STAR ROUTE), 1994 (PO BOX, P O BOX, POST
// OFFICE BOX, POBOX) and 2181 (RR, R R, RURAL ROUTE, RFD). Its sequences
// hold each word's key as the table gives it (the representative's id for
// an abbreviation). The urbanization set ("URB ") holds LAS FLORES (1), SANTA
// ROSA (2), VILLA CAROLINA (3) and EL SENORIAL (4).

#include <cstdint>
#include <string>

#include "testing/address_cas.h"

namespace testkit {

namespace sample_ids {

// States and territories (class 13): full name, abbreviation.
constexpr std::int32_t kAlabama = 76, kAlaska = 78, kAmericanSamoa = 107, kArizona = 161, kArkansas = 162;
constexpr std::int32_t kArmedForcesAmericas = 166, kArmedForcesEurope = 167, kArmedForcesPacific = 168;
constexpr std::int32_t kCalifornia = 385, kColorado = 574, kConnecticut = 638, kDelaware = 794;
constexpr std::int32_t kDistrictOfColumbia = 867, kFlorida = 1129, kGeorgia = 1231, kGuam = 1276, kHawaii = 1313;
constexpr std::int32_t kIdaho = 1370, kIllinois = 1373, kIndiana = 1401, kIowa = 1466, kKansas = 1496;
constexpr std::int32_t kKentucky = 1499, kLouisiana = 1607, kMaine = 1628, kNorthernMarianaIslands = 1650;
constexpr std::int32_t kMarshallIslands = 1660, kMaryland = 1661, kMassachusetts = 1664, kMichigan = 1711;
constexpr std::int32_t kMicronesia = 1718, kMinnesota = 1740, kMississippi = 1746, kMissouri = 1747;
constexpr std::int32_t kMontana = 1761, kNebraska = 1804, kNevada = 1815, kNewHampshire = 1816;
constexpr std::int32_t kNewJersey = 1817, kNewMexico = 1818, kNewYork = 1819, kNorthCarolina = 1827;
constexpr std::int32_t kNorthDakota = 1828, kOhio = 1850, kOklahoma = 1851, kOregon = 1871, kPalau = 1898;
constexpr std::int32_t kPennsylvania = 1932, kPuertoRico = 2066, kRhodeIsland = 2162, kSouthCarolina = 2265;
constexpr std::int32_t kSouthDakota = 2266, kTennessee = 2389, kTexas = 2396, kUtah = 2489, kVermont = 2503;
constexpr std::int32_t kVirginIslands = 2518, kVirginia = 2519, kWashington = 2541, kWestVirginia = 2553;
constexpr std::int32_t kWisconsin = 2563, kWyoming = 2577;

// Directionals (class 16): EAST E, NORTH N ...
constexpr std::int32_t kEast = 910, kNorth = 1826, kNortheast = 1829, kNorthwest = 1832;
constexpr std::int32_t kSouth = 2264, kSoutheast = 2267, kSouthwest = 2270, kWest = 2552;

// Unit designators (class 15). Those that stand without a number: BASEMENT
// BSMT, FRONT FRNT, LOBBY LBBY, LOWER LOWR, OFFICE OFC, PENTHOUSE PH, REAR,
// SIDE, UPPER UPPR.
constexpr std::int32_t kBasement = 253, kFront = 1190, kLobby = 1590, kLower = 1609, kOffice = 1847;
constexpr std::int32_t kPenthouse = 1935, kRear = 2099, kSide = 2242, kUpper = 2485;
constexpr std::int32_t kDepartment = 808, kFloor = 1125;
// UNIT: a unit designator and the military designator (UNIT 2050 BOX 4190).
constexpr std::int32_t kUnit = 2475;

// Street suffixes (class 14) the rules name.
constexpr std::int32_t kAvenue = 224, kBoulevard = 323, kCenter = 454, kCircle = 514, kCourt = 722;
constexpr std::int32_t kCrescent = 751, kCrest = 752, kCrossing = 753, kDrive = 895, kExpressway = 1047;
constexpr std::int32_t kHeights = 1324, kHighway = 1335, kLane = 1531, kLoop = 1605, kRoad = 2166;
constexpr std::int32_t kRoute = 2173, kStation = 2299, kStreet = 2318, kTrail = 2431;
// Road words that are not USPS suffixes: CALLE (no class bits); INTERSTATE,
// COUNTRY and COUNTY (may be a suffix: class bit 7 only, so that the
// numbered-road test walks over them).
constexpr std::int32_t kCalle = 387, kInterstate = 1455, kCountry = 665, kCounty = 718;

// Box, route, mail-stop and general-delivery words.
constexpr std::int32_t kBox = 375;             // BOX (class 2)
constexpr std::int32_t kDelivery = 799;        // DELIVERY, after GENERAL (class 4)
constexpr std::int32_t kHighwayContract = 1336;  // HIGHWAY CONTRACT, HC (class 1)
constexpr std::int32_t kMailstop = 1627;       // MAILSTOP, MSC
constexpr std::int32_t kPmb = 1982;            // PMB
constexpr std::int32_t kPoBox = 1994;          // POST OFFICE BOX, PO BOX, POBOX (class 2)
constexpr std::int32_t kRuralRoute = 2181;     // RURAL ROUTE, RR, RFD (class 0)

// Spelled numbers and ordinals (class bit 20 or 22).
constexpr std::int32_t kEight = 926, kEighteenth = 927, kEighth = 928, kEleventh = 949, kFifteenth = 1097;
constexpr std::int32_t kFifth = 1098, kFirst = 1112, kFive = 1117, kFour = 1165, kFourteenth = 1167;
constexpr std::int32_t kFourth = 1168, kNine = 1821, kNineteenth = 1822, kNinth = 1823, kOne = 1853;
constexpr std::int32_t kSecond = 2206, kSeven = 2221, kSeventeenth = 2222, kSeventh = 2223, kSix = 2247;
constexpr std::int32_t kSixteenth = 2248, kSixth = 2249, kTen = 2388, kTenth = 2390, kThird = 2403;
constexpr std::int32_t kThirteenth = 2404, kThree = 2407, kTwelfth = 2458, kTwentieth = 2459, kTwo = 2461;

// The first index after the numbered entries, where the alias entries begin.
constexpr std::int32_t kFirstAliasIndex = 2583;

}  // namespace sample_ids

// The sample dictionary as the writer takes it.
CasStringTable SampleDictionary();

// An Address.cas description holding only the sample dictionary (no finance
// areas, cities or counties); add data to it as a test needs.
AddressCas SampleAddressCas();

// The semantic id of a street suffix (class 14) or of a unit designator
// (class 15) written in any of its forms; -1 when no entry of that class
// has the form. Only entries of the class count, so an abbreviation that
// also names a state finds the suffix or designator: CT is COURT, KY KEY,
// MT MOUNT and FL FLOOR here, never CONNECTICUT, KENTUCKY, MONTANA or
// FLORIDA.
std::int32_t SampleSuffixId(const std::string& word);
std::int32_t SampleDesignatorId(const std::string& word);

}  // namespace testkit
