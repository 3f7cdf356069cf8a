/*
 * Builds an in-memory string table of postal address words and looks up suffix and unit designator
 * numbers in it. Two word lists, one with fixed numbers and one without, are turned into semantic
 * entries indexed by number; unused numbers get filler entries and ambiguous abbreviations go
 * after the last number. Only once the entries are complete are the word maps built, because their
 * keys are the representative spellings found through those entries. The lookups at the end search
 * a table of their own, built on first use, and answer with an index into the same numbering.
 */
#include "testing/sample_dictionary.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

namespace {

using namespace sample_ids;

// Class bits.
constexpr std::uint32_t Bit(int b) { return 1u << b; }
constexpr std::uint32_t kRural = Bit(0);
constexpr std::uint32_t kRoute = Bit(1);
constexpr std::uint32_t kBoxRoute = Bit(2);
constexpr std::uint32_t kGeneral = Bit(4);
constexpr std::uint32_t kMayBeState = Bit(5);
constexpr std::uint32_t kUrbanization = Bit(6) | Bit(10);
constexpr std::uint32_t kMayBeSuffix = Bit(7);
constexpr std::uint32_t kFiller = Bit(11);
// The four two-bit classes below must be tested with (bits & mask) == mask. Bit 5 alone is
// kMayBeState and bit 7 alone is kMayBeSuffix, so a plain nonzero test would take NORTH for a
// state and COUNTY for a suffix.
constexpr std::uint32_t kState = Bit(13) | Bit(5);
constexpr std::uint32_t kSuffix = Bit(14) | Bit(7);
constexpr std::uint32_t kUnitClass = Bit(15) | Bit(8);
constexpr std::uint32_t kDirectional = Bit(16) | Bit(9);
// Set only on the entries for ambiguous abbreviations. KeyTexts relies on it to tell them from
// entries that have a representative word.
constexpr std::uint32_t kAlias = Bit(21);
constexpr std::uint32_t kNumberWord = Bit(20);
constexpr std::uint32_t kOrdinalWord = Bit(22);

// Role bits.
constexpr std::uint16_t kRepresentative = 0x40;          // 6
constexpr std::uint16_t kSuffixAbbreviation = 0x2A;      // 1, 3, 5
constexpr std::uint16_t kDesignatorAbbreviation = 0x0E;  // 1, 2, 3
constexpr std::uint16_t kStateAbbreviation = 0x02;       // 1
constexpr std::uint16_t kPhraseAbbreviation = 0x3E;      // 1 to 5
constexpr std::uint16_t kAliasTarget = 0x80;             // 7

// The highest index of the numbered part, so that part has 2583 slots, 0 to 2582. The alias
// entries start at 2583, and a fixed number above this limit would index past the vectors in
// SampleDictionary.
constexpr std::int32_t kLastNumbered = 2582;

// An entry: its number (-1: a free one), class bits, the representative
// word, the standard abbreviation (empty: the word is its own) and further
// spellings.
struct Word {
  std::int32_t id;
  // An exact value of kState marks a full state, which is what the state loop in SampleDictionary
  // compares against. Adding another bit to a state would drop it from the multi-word map.
  std::uint32_t bits;
  const char* word;
  const char* abbreviation;
  std::vector<const char*> others;
};

// Returns the words whose numbers are fixed by the sample_ids constants or by literals. The order
// of the list does not matter for the numbers, but each number may occur only once, or
// SampleDictionary throws.
std::vector<Word> NumberedWords() {
  std::vector<Word> w;
  auto state = [&](std::int32_t id, const char* name, const char* code) { w.push_back({id, kState, name, code, {}}); };
  state(kAlabama, "ALABAMA", "AL");
  state(kAlaska, "ALASKA", "AK");
  state(kAmericanSamoa, "AMERICAN SAMOA", "AS");
  state(kArizona, "ARIZONA", "AZ");
  state(kArkansas, "ARKANSAS", "AR");
  state(kArmedForcesAmericas, "ARMED FORCES AMERICAS", "AA");
  state(kArmedForcesEurope, "ARMED FORCES EUROPE", "AE");
  state(kArmedForcesPacific, "ARMED FORCES PACIFIC", "AP");
  state(kCalifornia, "CALIFORNIA", "CA");
  state(kColorado, "COLORADO", "CO");
  state(kConnecticut, "CONNECTICUT", "CT");
  state(kDelaware, "DELAWARE", "DE");
  state(kDistrictOfColumbia, "DISTRICT OF COLUMBIA", "DC");
  state(kFlorida, "FLORIDA", "FL");
  state(kGeorgia, "GEORGIA", "GA");
  state(kGuam, "GUAM", "GU");
  state(kHawaii, "HAWAII", "HI");
  state(kIdaho, "IDAHO", "ID");
  state(kIllinois, "ILLINOIS", "IL");
  state(kIndiana, "INDIANA", "IN");
  state(kIowa, "IOWA", "IA");
  state(kKansas, "KANSAS", "KS");
  state(kKentucky, "KENTUCKY", "KY");
  state(kLouisiana, "LOUISIANA", "LA");
  state(kMaine, "MAINE", "ME");
  state(kNorthernMarianaIslands, "NORTHERN MARIANA ISLANDS", "MP");
  state(kMarshallIslands, "MARSHALL ISLANDS", "MH");
  state(kMaryland, "MARYLAND", "MD");
  state(kMassachusetts, "MASSACHUSETTS", "MA");
  state(kMichigan, "MICHIGAN", "MI");
  state(kMicronesia, "FEDERATED STATES OF MICRONESIA", "FM");
  state(kMinnesota, "MINNESOTA", "MN");
  state(kMississippi, "MISSISSIPPI", "MS");
  state(kMissouri, "MISSOURI", "MO");
  state(kMontana, "MONTANA", "MT");
  state(kNebraska, "NEBRASKA", "NE");
  state(kNevada, "NEVADA", "NV");
  state(kNewHampshire, "NEW HAMPSHIRE", "NH");
  state(kNewJersey, "NEW JERSEY", "NJ");
  state(kNewMexico, "NEW MEXICO", "NM");
  state(kNewYork, "NEW YORK", "NY");
  state(kNorthCarolina, "NORTH CAROLINA", "NC");
  state(kNorthDakota, "NORTH DAKOTA", "ND");
  state(kOhio, "OHIO", "OH");
  state(kOklahoma, "OKLAHOMA", "OK");
  state(kOregon, "OREGON", "OR");
  state(kPalau, "PALAU", "PW");
  state(kPennsylvania, "PENNSYLVANIA", "PA");
  state(kPuertoRico, "PUERTO RICO", "PR");
  state(kRhodeIsland, "RHODE ISLAND", "RI");
  state(kSouthCarolina, "SOUTH CAROLINA", "SC");
  state(kSouthDakota, "SOUTH DAKOTA", "SD");
  state(kTennessee, "TENNESSEE", "TN");
  state(kTexas, "TEXAS", "TX");
  state(kUtah, "UTAH", "UT");
  state(kVermont, "VERMONT", "VT");
  state(kVirginIslands, "VIRGIN ISLANDS", "VI");
  state(kVirginia, "VIRGINIA", "VA");
  state(kWashington, "WASHINGTON", "WA");
  state(kWestVirginia, "WEST VIRGINIA", "WV");
  state(kWisconsin, "WISCONSIN", "WI");
  state(kWyoming, "WYOMING", "WY");

  // NORTH, SOUTH and WEST also begin two-word states.
  w.push_back({kEast, kDirectional, "EAST", "E", {}});
  // The extra state bit does not make this a state: bit 13 is missing, so EntryOf still gives the
  // abbreviation N the designator roles and the state loop passes the word over.
  w.push_back({kNorth, kDirectional | kMayBeState, "NORTH", "N", {}});
  w.push_back({kNortheast, kDirectional, "NORTHEAST", "NE", {}});
  w.push_back({kNorthwest, kDirectional, "NORTHWEST", "NW", {}});
  w.push_back({kSouth, kDirectional | kMayBeState, "SOUTH", "S", {}});
  w.push_back({kSoutheast, kDirectional, "SOUTHEAST", "SE", {}});
  w.push_back({kSouthwest, kDirectional, "SOUTHWEST", "SW", {}});
  w.push_back({kWest, kDirectional | kMayBeState, "WEST", "W", {}});

  auto unit = [&](std::int32_t id, const char* word, const char* abbreviation) {
    w.push_back({id, kUnitClass, word, abbreviation, {}});
  };
  unit(kBasement, "BASEMENT", "BSMT");
  unit(kDepartment, "DEPARTMENT", "DEPT");
  unit(kFloor, "FLOOR", "FL");
  unit(kFront, "FRONT", "FRNT");
  unit(kLobby, "LOBBY", "LBBY");
  unit(kLower, "LOWER", "LOWR");
  unit(kOffice, "OFFICE", "OFC");
  unit(kPenthouse, "PENTHOUSE", "PH");
  // An empty abbreviation means the word is its own short form, so EntryOf makes one form that
  // carries both the representative and the abbreviation roles, here 0x40 | 0x0E = 0x4E.
  unit(kRear, "REAR", "");
  unit(kSide, "SIDE", "");
  unit(kUnit, "UNIT", "");
  unit(kUpper, "UPPER", "UPPR");

  // The further spellings become forms without roles. They still lead KeyTexts and the Sample...Id
  // lookups to this entry, so a spelling should belong to one suffix only.
  auto suffix = [&](std::int32_t id, const char* word, const char* abbreviation, std::vector<const char*> others) {
    w.push_back({id, kSuffix, word, abbreviation, std::move(others)});
  };
  suffix(kAvenue, "AVENUE", "AVE", {"AV", "AVEN", "AVENU", "AVN", "AVNUE"});
  suffix(kBoulevard, "BOULEVARD", "BLVD", {"BOUL", "BOULV"});
  suffix(346, "BLUFF", "BLF", {"BLUF"});
  suffix(347, "BLUFFS", "BLFS", {});
  suffix(364, "BROOK", "BRK", {});
  suffix(366, "BROOKS", "BRKS", {});
  suffix(kCenter, "CENTER", "CTR", {"CEN", "CENT", "CENTR", "CENTRE", "CNTER", "CNTR"});
  suffix(455, "CENTERS", "CTRS", {});
  suffix(kCircle, "CIRCLE", "CIR", {"CIRC", "CIRCL", "CRCL", "CRCLE"});
  suffix(515, "CIRCLES", "CIRS", {});
  suffix(535, "CLIFF", "CLF", {});
  suffix(536, "CLIFFS", "CLFS", {});
  suffix(692, "CORNER", "COR", {});
  suffix(693, "CORNERS", "CORS", {});
  suffix(kCourt, "COURT", "CT", {});
  suffix(724, "COURTS", "CTS", {});
  suffix(725, "COVE", "CV", {});
  suffix(728, "COVES", "CVS", {});
  suffix(kCrescent, "CRESCENT", "CRES", {"CRSENT", "CRSNT"});
  suffix(kCrest, "CREST", "CRST", {});
  suffix(kCrossing, "CROSSING", "XING", {"CRSSNG"});
  suffix(kDrive, "DRIVE", "DR", {"DRIV", "DRV"});
  suffix(896, "DRIVES", "DRS", {});
  suffix(999, "ESTATE", "EST", {});
  suffix(1000, "ESTATES", "ESTS", {});
  suffix(kExpressway, "EXPRESSWAY", "EXPY", {"EXP", "EXPR", "EXPRESS", "EXPW"});
  suffix(1049, "EXTENSION", "EXT", {"EXTN", "EXTNSN"});
  suffix(1050, "EXTENSIONS", "EXTS", {});
  suffix(1067, "FALL", "", {});
  suffix(1068, "FALLS", "FLS", {});
  suffix(1095, "FIELD", "FLD", {});
  suffix(1096, "FIELDS", "FLDS", {});
  suffix(1119, "FLAT", "FLT", {});
  suffix(1120, "FLATS", "FLTS", {});
  suffix(1138, "FORD", "FRD", {});
  suffix(1139, "FORDS", "FRDS", {});
  suffix(1147, "FORGE", "FRG", {"FORG"});
  suffix(1148, "FORGES", "FRGS", {});
  suffix(1151, "FORK", "FRK", {});
  suffix(1153, "FORKS", "FRKS", {});
  suffix(1209, "GARDEN", "GDN", {"GARDN", "GRDEN", "GRDN"});
  suffix(1211, "GARDENS", "GDNS", {"GRDNS"});
  suffix(1241, "GLEN", "GLN", {});
  suffix(1242, "GLENS", "GLNS", {});
  suffix(1263, "GREEN", "GRN", {});
  suffix(1265, "GREENS", "GRNS", {});
  suffix(1274, "GROVE", "GRV", {"GROV"});
  suffix(1275, "GROVES", "GRVS", {});
  suffix(1306, "HARBOR", "HBR", {"HARB", "HARBR", "HRBOR"});
  suffix(1307, "HARBORS", "HBRS", {});
  suffix(kHeights, "HEIGHTS", "HTS", {"HT"});
  suffix(kHighway, "HIGHWAY", "HWY", {"HIGHWY", "HIWAY", "HIWY", "HWAY"});
  suffix(1337, "HILL", "HL", {});
  suffix(1338, "HILLS", "HLS", {});
  suffix(1469, "ISLAND", "IS", {"ISLND"});
  suffix(1471, "ISLANDS", "ISS", {"ISLNDS"});
  suffix(1491, "JUNCTION", "JCT", {"JCTION", "JCTN", "JUNCTN", "JUNCTON"});
  suffix(1492, "JUNCTIONS", "JCTS", {"JCTNS"});
  suffix(1500, "KEY", "KY", {});
  suffix(1502, "KEYS", "KYS", {});
  suffix(1513, "KNOLL", "KNL", {"KNOL"});
  suffix(1514, "KNOLLS", "KNLS", {});
  suffix(1520, "LAKE", "LK", {});
  suffix(1521, "LAKES", "LKS", {});
  suffix(kLane, "LANE", "LN", {});
  suffix(1566, "LIGHT", "LGT", {});
  suffix(1568, "LIGHTS", "LGTS", {});
  suffix(1594, "LOCK", "LCK", {});
  suffix(1596, "LOCKS", "LCKS", {});
  suffix(kLoop, "LOOP", "", {"LOOPS"});
  suffix(1640, "MANOR", "MNR", {});
  suffix(1641, "MANORS", "MNRS", {});
  suffix(1671, "MEADOW", "MDW", {});
  suffix(1672, "MEADOWS", "MDWS", {"MEDOWS"});
  suffix(1729, "MILL", "ML", {});
  suffix(1732, "MILLS", "MLS", {});
  suffix(1777, "MOUNT", "MT", {"MNT"});
  suffix(1778, "MOUNTAIN", "MTN", {"MNTAIN", "MNTN", "MOUNTIN", "MTIN"});
  suffix(1779, "MOUNTAINS", "MTNS", {"MNTNS"});
  suffix(1914, "PARK", "", {"PRK"});
  suffix(1915, "PARKS", "", {});
  suffix(1961, "PINE", "PNE", {});
  suffix(1962, "PINES", "PNES", {});
  suffix(1968, "PLAIN", "PLN", {});
  suffix(1969, "PLAINS", "PLNS", {});
  suffix(1984, "POINT", "PT", {});
  suffix(1985, "POINTS", "PTS", {});
  suffix(1990, "PORT", "PRT", {});
  suffix(1992, "PORTS", "PRTS", {});
  suffix(2163, "RIDGE", "RDG", {"RDGE"});
  suffix(2164, "RIDGES", "RDGS", {});
  suffix(kRoad, "ROAD", "RD", {});
  suffix(2167, "ROADS", "RDS", {});
  suffix(kRoute, "ROUTE", "RTE", {});
  suffix(2235, "SHOAL", "SHL", {});
  suffix(2236, "SHOALS", "SHLS", {});
  suffix(2239, "SHORE", "SHR", {"SHOAR"});
  suffix(2240, "SHORES", "SHRS", {"SHOARS"});
  suffix(2285, "SPRING", "SPG", {"SPNG", "SPRNG"});
  suffix(2286, "SPRINGS", "SPGS", {"SPNGS", "SPRNGS"});
  suffix(2289, "SQUARE", "SQ", {"SQR", "SQRE", "SQU"});
  suffix(2290, "SQUARES", "SQS", {"SQRS"});
  suffix(kStation, "STATION", "STA", {"STATN", "STN"});
  suffix(kStreet, "STREET", "ST", {"STR", "STRT"});
  suffix(2319, "STREETS", "STS", {});
  suffix(kTrail, "TRAIL", "TRL", {"TRAILS", "TRLS"});
  suffix(2471, "UNION", "UN", {});
  suffix(2472, "UNIONS", "UNS", {});
  suffix(2493, "VALLEY", "VLY", {"VALLY", "VLLY"});
  suffix(2494, "VALLEYS", "VLYS", {});
  suffix(2511, "VIEW", "VW", {});
  suffix(2512, "VIEWS", "VWS", {});
  suffix(2515, "VILLAGE", "VLG", {"VILL", "VILLAG", "VILLG", "VILLIAGE"});
  suffix(2516, "VILLAGES", "VLGS", {});
  suffix(2545, "WAY", "", {});
  suffix(2546, "WAYS", "", {});
  suffix(2550, "WELL", "WL", {});
  suffix(2551, "WELLS", "WLS", {});

  w.push_back({kCalle, 0, "CALLE", "", {}});
  // Only the weak suffix bit is set on these three, so SampleSuffixId does not find them. The
  // looser test in EntryOf still sees bit 7 and gives the single form the suffix abbreviation
  // roles as well.
  w.push_back({kInterstate, kMayBeSuffix, "INTERSTATE", "", {}});
  w.push_back({kCountry, kMayBeSuffix, "COUNTRY", "", {}});
  w.push_back({kCounty, kMayBeSuffix, "COUNTY", "", {"CNTY"}});

  w.push_back({kBox, kBoxRoute, "BOX", "", {}});
  w.push_back({kDelivery, 0, "DELIVERY", "", {}});
  // The representative holds a space. KeyTexts::Of can return it as one text for HC, whereas
  // OfWords splits the written phrase into two texts, which is why both ways of writing it need a
  // key in the multi-word map.
  w.push_back({kHighwayContract, kRoute, "HIGHWAY CONTRACT", "HC", {}});
  w.push_back({kMailstop, 0, "MAILSTOP", "MSC", {}});
  w.push_back({kPmb, 0, "PMB", "", {}});
  w.push_back({kPoBox, kBoxRoute, "POST OFFICE BOX", "PO BOX", {"POBOX"}});
  w.push_back({kRuralRoute, kRural, "RURAL ROUTE", "RR", {"RFD"}});

  const std::pair<std::int32_t, const char*> spelled[] = {
      {kEight, "EIGHT"},       {kEighteenth, "EIGHTEENTH"},   {kEighth, "EIGHTH"},       {kEleventh, "ELEVENTH"},
      {kFifteenth, "FIFTEENTH"}, {kFifth, "FIFTH"},          {kFirst, "FIRST"},         {kFive, "FIVE"},
      {kFour, "FOUR"},         {kFourteenth, "FOURTEENTH"},   {kFourth, "FOURTH"},       {kNine, "NINE"},
      {kNineteenth, "NINETEENTH"}, {kNinth, "NINTH"},        {kOne, "ONE"},             {kSecond, "SECOND"},
      {kSeven, "SEVEN"},       {kSeventeenth, "SEVENTEENTH"}, {kSeventh, "SEVENTH"},     {kSix, "SIX"},
      {kSixteenth, "SIXTEENTH"}, {kSixth, "SIXTH"},          {kTen, "TEN"},             {kTenth, "TENTH"},
      {kThird, "THIRD"},       {kThirteenth, "THIRTEENTH"},   {kThree, "THREE"},         {kTwelfth, "TWELFTH"},
      {kTwentieth, "TWENTIETH"}, {kTwo, "TWO"}};
  for (const auto& [id, word] : spelled) {
    const std::string_view text(word);
    // The ending is enough to tell the kinds apart within this list: EIGHTH, FIRST, SECOND and
    // THIRD match, while EIGHT ends in HT and does not. A new cardinal such as THOUSAND would
    // match ND and be classed as an ordinal.
    const bool ordinal = text.ends_with("TH") || text.ends_with("ST") || text.ends_with("ND") || text.ends_with("RD");
    w.push_back({id, ordinal ? kOrdinalWord : kNumberWord, word, "", {}});
  }
  return w;
}

// Words without a fixed number.
std::vector<Word> FreeWords() {
  std::vector<Word> w;
  auto suffix = [&](const char* word, const char* abbreviation, std::vector<const char*> others = {}) {
    w.push_back({-1, kSuffix, word, abbreviation, std::move(others)});
  };
  suffix("ALLEY", "ALY", {"ALLEE", "ALLY"});
  suffix("ANNEX", "ANX", {"ANEX", "ANNX"});
  suffix("ARCADE", "ARC");
  suffix("BAYOU", "BYU", {"BAYOO"});
  suffix("BEACH", "BCH");
  suffix("BEND", "BND");
  suffix("BOTTOM", "BTM", {"BOT", "BOTTM"});
  suffix("BRANCH", "BR", {"BRNCH"});
  suffix("BRIDGE", "BRG", {"BRDGE"});
  suffix("BURG", "BG");
  suffix("BURGS", "BGS");
  suffix("BYPASS", "BYP", {"BYPA", "BYPAS", "BYPS"});
  suffix("CAMP", "CP", {"CMP"});
  suffix("CANYON", "CYN", {"CANYN", "CNYN"});
  suffix("CAPE", "CPE");
  suffix("CAUSEWAY", "CSWY", {"CAUSWA"});
  suffix("CLUB", "CLB");
  suffix("COMMON", "CMN");
  suffix("COMMONS", "CMNS");
  suffix("COURSE", "CRSE");
  suffix("CREEK", "CRK");
  suffix("CROSSROAD", "XRD");
  suffix("CROSSROADS", "XRDS");
  suffix("CURVE", "CURV");
  suffix("DALE", "DL");
  suffix("DAM", "DM");
  suffix("DIVIDE", "DV", {"DIV", "DVD"});
  suffix("FERRY", "FRY", {"FRRY"});
  suffix("FOREST", "FRST", {"FORESTS"});
  suffix("FORT", "FT", {"FRT"});
  suffix("FREEWAY", "FWY", {"FREEWY", "FRWAY", "FRWY"});
  suffix("GATEWAY", "GTWY", {"GATEWY", "GATWAY", "GTWAY"});
  suffix("HAVEN", "HVN");
  suffix("HOLLOW", "HOLW", {"HLLW", "HOLLOWS", "HOLWS"});
  suffix("INLET", "INLT");
  suffix("ISLE", "", {"ISLES"});
  suffix("LANDING", "LNDG", {"LNDNG"});
  suffix("LOAF", "LF");
  suffix("LODGE", "LDG", {"LDGE", "LODG"});
  suffix("MALL", "");
  suffix("MEWS", "");
  suffix("MISSION", "MSN", {"MISSN", "MSSN"});
  suffix("MOTORWAY", "MTWY");
  suffix("NECK", "NCK");
  suffix("ORCHARD", "ORCH", {"ORCHRD"});
  suffix("OVAL", "", {"OVL"});
  suffix("OVERPASS", "OPAS");
  suffix("PARKWAY", "PKWY", {"PARKWY", "PKWAY", "PKY"});
  suffix("PASS", "");
  suffix("PASSAGE", "PSGE");
  suffix("PATH", "", {"PATHS"});
  suffix("PIKE", "", {"PIKES"});
  suffix("PLACE", "PL");
  suffix("PLAZA", "PLZ", {"PLZA"});
  suffix("PRAIRIE", "PRR", {"PRAIRE"});
  suffix("RADIAL", "RADL", {"RAD", "RADIEL"});
  suffix("RAMP", "");
  suffix("RANCH", "RNCH", {"RANCHES", "RNCHS"});
  suffix("RAPID", "RPD");
  suffix("RAPIDS", "RPDS");
  suffix("REST", "RST");
  suffix("RIVER", "RIV", {"RVR", "RIVR"});
  suffix("ROW", "");
  suffix("RUE", "");
  suffix("RUN", "");
  suffix("SKYWAY", "SKWY");
  suffix("SPUR", "", {"SPURS"});
  suffix("STRAVENUE", "STRA", {"STRAV", "STRAVEN", "STRAVN", "STRVN", "STRVNUE"});
  suffix("STREAM", "STRM", {"STREME"});
  suffix("SUMMIT", "SMT", {"SUMIT", "SUMITT"});
  suffix("TERRACE", "TER", {"TERR"});
  suffix("THROUGHWAY", "TRWY");
  suffix("TRACE", "TRCE", {"TRACES"});
  suffix("TRACK", "TRAK", {"TRACKS", "TRK", "TRKS"});
  suffix("TRAFFICWAY", "TRFY");
  suffix("TUNNEL", "TUNL", {"TUNEL", "TUNLS", "TUNNELS", "TUNNL"});
  suffix("TURNPIKE", "TPKE", {"TRNPK", "TURNPK"});
  suffix("UNDERPASS", "UPAS");
  suffix("VIADUCT", "VIA", {"VDCT", "VIADCT"});
  suffix("VILLE", "VL");
  suffix("VISTA", "VIS", {"VIST", "VST", "VSTA"});
  suffix("WALK", "", {"WALKS"});
  suffix("WALL", "");

  auto unit = [&](const char* word, const char* abbreviation) {
    w.push_back({-1, kUnitClass, word, abbreviation, {}});
  };
  unit("APARTMENT", "APT");
  unit("BUILDING", "BLDG");
  unit("HANGAR", "HNGR");
  unit("LOT", "");
  unit("PIER", "");
  unit("ROOM", "RM");
  unit("SLIP", "");
  unit("SPACE", "SPC");
  unit("STOP", "");
  unit("SUITE", "STE");
  // A suffix and a unit designator at once.
  w.push_back({-1, kSuffix | kUnitClass, "TRAILER", "TRLR", {}});

  // The first words of the states of more than one word.
  for (const char* first : {"AMERICAN", "ARMED", "DISTRICT", "FEDERATED", "MARSHALL", "NEW", "NORTHERN", "PUERTO",
                            "RHODE", "VIRGIN"}) {
    // Bit 5 alone says that a state may begin here. The full state names, such as NEW YORK, are
    // entries of the numbered list.
    w.push_back({-1, kMayBeState, first, "", {}});
  }
  w.push_back({-1, kGeneral, "GENERAL", "", {}});
  w.push_back({-1, kUrbanization, "URBANIZACION", "URB", {}});
  w.push_back({-1, kRural, "RURAL", "", {}});
  w.push_back({-1, kRoute, "STAR", "", {}});
  for (const char* box : {"BIN", "CALLER", "DRAWER", "PO", "POST"}) w.push_back({-1, kBoxRoute, box, "", {}});
  for (const char* filler : {"AND", "OF", "THE"}) w.push_back({-1, kFiller, filler, "", {}});
  for (const char* number : {"ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN",
                             "EIGHTEEN", "NINETEEN", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY",
                             "EIGHTY", "NINETY"}) {
    w.push_back({-1, kNumberWord, number, "", {}});
  }
  return w;
}

// Ambiguous abbreviations: the text and the words it may stand for.
struct AliasWord {
  const char* text;
  // Written as representative words, not as abbreviations. They are stored as forms without roles
  // behind the ambiguous text.
  std::vector<const char*> meanings;
  // The union of the classes of the meanings: CT may be a suffix (COURT) or a state (CONNECTICUT),
  // so it carries both. SampleDictionary adds kAlias.
  std::uint32_t bits;
};

// The texts here are also abbreviations or codes of ordinary entries, for instance CT of both
// COURT and CONNECTICUT. The alias entries take precedence in KeyTexts because they come later in
// the table.
std::vector<AliasWord> AliasWords() {
  return {{"CT", {"COURT", "CONNECTICUT"}, kSuffix | kState},
          {"FL", {"FLOOR", "FLORIDA"}, kUnitClass | kState},
          {"KY", {"KEY", "KENTUCKY"}, kSuffix | kState},
          {"MT", {"MOUNT", "MOUNTAIN", "MONTANA"}, kSuffix | kState},
          {"NE", {"NORTHEAST", "NEBRASKA"}, kDirectional | kState},
          {"PR", {"PUERTO RICO", "PRAIRIE"}, kSuffix | kState}};
}

// Plain texts of the table, without a semantic entry of their own.
const char* const kPlainWords[] = {"CASA",   "CEDAR", "CHURCH",   "ELM",     "GRND",   "GROUND", "HIGH",
                                   "LLC",    "MAIN",  "MAPLE",    "NUM",     "NUMBER", "OAK",    "SAINT",
                                   "SPRINGFIELD", "STATE", "US", "BLQ", "UP", "NO"};

// Turns a list word into a table entry. The roles for the abbreviation start as those of a suffix,
// and each later test may replace them, so the last match wins. AVENUE becomes AVENUE with 0x40,
// AVE with 0x2A, and AV, AVEN and the rest with 0.
CasSemanticEntry EntryOf(const Word& word) {
  CasSemanticEntry e;
  e.classBits = word.bits;
  // A null abbreviation and an empty one both count as having none.
  const bool abbreviated = word.abbreviation != nullptr && word.abbreviation[0] != '\0';
  std::uint16_t abbreviationRoles = kSuffixAbbreviation;
  if ((word.bits & kUnitClass) == kUnitClass && (word.bits & kSuffix) != kSuffix) {
    abbreviationRoles = kDesignatorAbbreviation;
  }
  if ((word.bits & kDirectional) == kDirectional) abbreviationRoles = kDesignatorAbbreviation;
  // The second half keeps a word that is also a suffix, unit or directional, even by a weak bit,
  // on the roles chosen above. ALABAMA passes, so AL gets role 1 only.
  if ((word.bits & kState) == kState && (word.bits & (kSuffix | kUnitClass | kDirectional)) == 0) {
    abbreviationRoles = kStateAbbreviation;
  }
  // These are chosen by number because their class bits do not lead to the phrase roles: without
  // this test HC, PO BOX and RR would keep the suffix roles.
  if (word.id == kHighwayContract || word.id == kPoBox || word.id == kRuralRoute) {
    abbreviationRoles = kPhraseAbbreviation;
  }
  if (word.id == kMailstop) abbreviationRoles = 0x1E;  // 1 to 4: the PMB designator's short form too
  if (abbreviated) {
    e.forms.push_back({word.word, kRepresentative});
    e.forms.push_back({word.abbreviation, abbreviationRoles});
  } else {
    std::uint16_t roles = kRepresentative;
    // Any shared bit is enough here, unlike in the tests above, so the words with only
    // kMayBeSuffix are included. LOOP and COUNTY both end up with 0x40 | 0x2A = 0x6A, while CALLE,
    // with no class bits, keeps 0x40.
    if ((word.bits & (kSuffix | kUnitClass)) != 0) roles |= abbreviationRoles;
    // PMB and BOX have no suffix or unit bits, so their abbreviation roles are added by number:
    // PMB gets 0x5E and BOX 0x60.
    if (word.id == kPmb) roles |= 0x1E;
    if (word.id == kBox) roles |= 0x20;
    e.forms.push_back({word.word, roles});
  }
  // Role 0 means the spelling is recognised but is neither the representative nor a standard
  // abbreviation. These forms come last, after the ones with roles.
  for (const char* other : word.others) e.forms.push_back({other, 0});
  return e;
}

// The number an entry of no fixed number takes: the first free one after
// the last numbered word that sorts before it, else the first free one.
std::int32_t FreeNumber(const std::string& word, const std::map<std::string, std::int32_t>& numberedByWord,
                        std::vector<bool>& taken) {
  std::int32_t after = -1;
  for (const auto& [text, id] : numberedByWord) {
    // The map is ordered by text, but the numbers need not rise with it, so the largest number is
    // kept instead of that of the last word. With no word before, after stays -1 and the search
    // starts at 0.
    if (text < word) after = std::max(after, id);
  }
  for (std::int32_t pass = 0; pass < 2; ++pass) {
    // The first pass looks only above after; the second starts again at 0 and is reached when
    // nothing above is free.
    for (std::int32_t id = pass == 0 ? after + 1 : 0; id <= kLastNumbered; ++id) {
      if (!taken[static_cast<std::size_t>(id)]) {
        taken[static_cast<std::size_t>(id)] = true;
        return id;
      }
    }
  }
  // Reached only when all 2583 numbers are taken, which means the two lists have outgrown
  // kLastNumbered.
  throw std::logic_error("sample dictionary: no free semantic number left");
}

// The text a word's key names: the representative of its entry when the
// word is another spelling of it, else the word itself.
class KeyTexts {
 public:
  // Links each spelling to the index of its entry. A spelling found in several entries keeps the
  // last one, so the alias entries at the end override the ordinary ones: CT leads to its alias
  // and not to COURT.
  explicit KeyTexts(const std::vector<CasSemanticEntry>& entries) : entries_(entries) {
    for (std::size_t s = 0; s < entries.size(); ++s) {
      const CasSemanticEntry& e = entries[s];
      if ((e.classBits & kAlias) != 0) {
        for (const CasSemanticForm& f : e.forms) {
          if ((f.roles & kAliasTarget) != 0) {
            // Only the ambiguous text itself is linked. The meanings that follow keep their links
            // to their own entries, so COURT still leads to the suffix.
            linked_[f.word] = s;
            break;
          }
        }
        continue;
      }
      for (const CasSemanticForm& f : e.forms) linked_[f.word] = s;
    }
  }

  // For example, ST gives STREET and AL gives ALABAMA. CT stays CT, because an alias has no single
  // representative, and a word no entry knows, such as DAKOTA, comes back unchanged.
  std::string Of(const std::string& word) const {
    const auto it = linked_.find(word);
    if (it == linked_.end()) return word;
    const CasSemanticEntry& e = entries_[it->second];
    // With a single form there is no other spelling to replace, so the word is already its own
    // key.
    if ((e.classBits & kAlias) != 0 || e.forms.size() < 2) return word;
    for (const CasSemanticForm& f : e.forms) {
      if ((f.roles & kRepresentative) != 0) return f.word;
    }
    return word;
  }

  // Splits at spaces and maps each word by itself, so runs of spaces and spaces at either end
  // yield no empty texts. N DAKOTA gives NORTH and DAKOTA; an empty input gives an empty list.
  std::vector<std::string> OfWords(std::string_view words) const {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < words.size()) {
      while (i < words.size() && words[i] == ' ') ++i;
      const std::size_t start = i;
      while (i < words.size() && words[i] != ' ') ++i;
      if (i > start) out.push_back(Of(std::string(words.substr(start, i - start))));
    }
    return out;
  }

 private:
  // Held by reference, so the entries must outlive this object. The links are made once in the
  // constructor, and entries added later would not be known to it.
  const std::vector<CasSemanticEntry>& entries_;
  // Spelling to index in entries_.
  std::map<std::string, std::size_t> linked_;
};

}  // namespace

// The steps depend on each other: fixed numbers are claimed first, then the free words fill gaps,
// then fillers take what is left, then the aliases are appended. Every call builds a new table.
CasStringTable SampleDictionary() {
  CasStringTable table;
  // All numbered slots exist from the start so that entries can be placed by number in any order.
  std::vector<CasSemanticEntry> entries(static_cast<std::size_t>(kLastNumbered) + 1);
  std::vector<bool> taken(entries.size(), false);
  std::map<std::string, std::int32_t> numberedByWord;

  const std::vector<Word> numbered = NumberedWords();
  for (const Word& word : numbered) {
    // The check precedes the assignment, as a repeated number would otherwise silently replace the
    // earlier entry. The index itself is not checked, so fixed numbers must lie between 0 and
    // kLastNumbered.
    if (taken[static_cast<std::size_t>(word.id)]) throw std::logic_error("sample dictionary: a number used twice");
    taken[static_cast<std::size_t>(word.id)] = true;
    entries[static_cast<std::size_t>(word.id)] = EntryOf(word);
    // Only the representatives of fixed words go in here; FreeNumber uses them as landmarks. The
    // free words are never added, so they affect each other only through taken.
    numberedByWord[word.word] = word.id;
  }
  std::vector<Word> free = FreeWords();
  // Sorting makes the numbers independent of the order in FreeWords. Words taken in text order
  // also get rising numbers, as long as FreeNumber does not have to start again from 0.
  std::sort(free.begin(), free.end(), [](const Word& a, const Word& b) { return std::string(a.word) < b.word; });
  for (Word& word : free) {
    word.id = FreeNumber(word.word, numberedByWord, taken);
    entries[static_cast<std::size_t>(word.id)] = EntryOf(word);
  }
  for (std::size_t id = 0; id < entries.size(); ++id) {
    if (taken[id]) continue;
    char filler[32];
    // Pads the number to four digits, so slot 7 would read FILLER0007. The longest text, for 2582,
    // has 10 characters and fits the buffer with room to spare.
    std::snprintf(filler, sizeof filler, "FILLER%04zu", id);
    entries[id].forms.push_back({filler, kRepresentative});
  }
  for (const AliasWord& alias : AliasWords()) {
    CasSemanticEntry e;
    e.classBits = alias.bits | kAlias;
    e.forms.push_back({alias.text, kAliasTarget});
    for (const char* meaning : alias.meanings) e.forms.push_back({meaning, 0});
    // Appended, not placed by number, so CT gets 2583 and the sixth alias, PR, 2588. These indexes
    // lie beyond kLastNumbered, which is how SampleClassWordId leaves them out.
    entries.push_back(e);
  }
  table.semanticEntries = entries;

  for (const char* word : kPlainWords) table.words.push_back(word);
  // The letters E, N, S and W are listed here although they are also abbreviations of directional
  // entries.
  for (char letter = 'A'; letter <= 'Z'; ++letter) table.words.push_back(std::string(1, letter));

  // Word maps, by the keys the table gives each word.
  const KeyTexts keys(table.semanticEntries);
  // Adds one phrase under the given number unless the same key texts are already in the map,
  // whatever their number; the first one added stays.
  auto multiWord = [&](std::int32_t id, std::string_view words) {
    CasWordMapEntry e;
    e.id = id;
    e.texts = keys.OfWords(words);
    for (const CasWordMapEntry& known : table.multiWordMap) {
      if (known.texts == e.texts) return;
    }
    table.multiWordMap.push_back(e);
  };
  for (const Word& word : numbered) {
    // AL and ALABAMA both give the key ALABAMA, so the second is dropped. NY gives the single text
    // NEW YORK, but the written name gives NEW and YORK, so both are kept. CT is an alias and
    // stays CT beside CONNECTICUT.
    if (word.bits != kState) continue;
    multiWord(word.id, word.abbreviation);
    multiWord(word.id, word.word);
  }
  multiWord(kHighwayContract, "HC");
  multiWord(kHighwayContract, "HIGHWAY CONTRACT");
  multiWord(kHighwayContract, "STAR ROUTE");
  multiWord(kPoBox, "PO BOX");
  multiWord(kPoBox, "P O BOX");
  multiWord(kPoBox, "POST OFFICE BOX");
  // The key is the single text POST OFFICE BOX, the representative of this spelling, and differs
  // from the three texts of the phrase above.
  multiWord(kPoBox, "POBOX");
  multiWord(kRuralRoute, "RR");
  multiWord(kRuralRoute, "R R");
  multiWord(kRuralRoute, "RURAL ROUTE");
  // Yields the same single text RURAL ROUTE as RR above, so nothing is added.
  multiWord(kRuralRoute, "RFD");

  std::int32_t urbanization = 0;
  for (const char* name : {"LAS FLORES", "SANTA ROSA", "VILLA CAROLINA", "EL SENORIAL"}) {
    CasWordMapEntry e;
    // Counts from 1, so LAS FLORES is 1 and EL SENORIAL is 4. These numbers are separate from the
    // semantic ones.
    e.id = ++urbanization;
    e.texts = keys.OfWords(name);
    table.urbanizationMap.push_back(e);
  }
  return table;
}

// Fills only the strings; the rest of the result stays as its default construction leaves it.
AddressCas SampleAddressCas() {
  AddressCas cas;
  cas.strings = SampleDictionary();
  return cas;
}

namespace {

// The first numbered entry of the class bits that has word among its forms.
std::int32_t SampleClassWordId(const std::string& word, std::uint32_t classBits) {
  // Built on the first call and kept for the rest of the run, so later lookups only pay for the
  // scan.
  static const CasStringTable table = SampleDictionary();
  for (std::size_t i = 0; i < table.semanticEntries.size() && i <= static_cast<std::size_t>(kLastNumbered); ++i) {
    const CasSemanticEntry& entry = table.semanticEntries[i];
    // Requires all bits of the class, which keeps words with only the weak suffix bit out of the
    // suffix lookup.
    if ((entry.classBits & classBits) != classBits) continue;
    for (const CasSemanticForm& form : entry.forms) {
      if (form.word == word) return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

}  // namespace

// Resolves an abbreviation that is ambiguous elsewhere, since the class decides: MT gives 1777,
// the number of MOUNT, and not that of MONTANA.
std::int32_t SampleSuffixId(const std::string& word) { return SampleClassWordId(word, kSuffix); }

// In the same way FL gives the number of FLOOR here, not that of FLORIDA.
std::int32_t SampleDesignatorId(const std::string& word) { return SampleClassWordId(word, kUnitClass); }

}  // namespace testkit
