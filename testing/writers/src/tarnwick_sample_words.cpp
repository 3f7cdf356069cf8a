// The coded words and the state order of the tarnwick sample directory.
#include "testing/tarnwick_sample_words.h"

#include <array>
#include <stdexcept>

namespace testkit {

namespace {

// A row holds a short form, the full word and a code, as in AVE, AVENUE, 1. The second string is
// empty where the short form is already the whole word, as with LOOP or MALL. Three rows carry a
// fourth string, a plural such as PARKWAYS beside PKWY. Singular and plural otherwise have rows
// and codes of their own: BLUFF is 5 and BLUFFS 208. The codes do not follow the row order, so a
// new row needs its code stated and cannot take it from its place. The highest is 254, so they all
// fit in one byte.
constexpr std::array<TarnwickSampleWord, 203> kTarnwickSampleSuffixRows = {{
    {"ALY", "ALLEY", 141}, {"ANX", "ANNEX", 145}, {"ARC", "ARCADE", 164}, {"AVE", "AVENUE", 1},
    {"BYU", "BAYOU", 2}, {"BCH", "BEACH", 3}, {"BND", "BEND", 4}, {"BLF", "BLUFF", 5}, {"BLFS", "BLUFFS", 208},
    {"BTM", "BOTTOM", 144}, {"BLVD", "BOULEVARD", 6}, {"BR", "BRANCH", 147}, {"BRG", "BRIDGE", 7},
    {"BRK", "BROOK", 8}, {"BRKS", "BROOKS", 209}, {"BG", "BURG", 9}, {"BYP", "BYPASS", 148}, {"CP", "CAMP", 10},
    {"CYN", "CANYON", 11}, {"CPE", "CAPE", 12}, {"CSWY", "CAUSEWAY", 143}, {"CTR", "CENTER", 154},
    {"CTRS", "CENTERS", 211}, {"CIR", "CIRCLE", 14}, {"CIRS", "CIRCLES", 212}, {"CLFS", "CLIFFS", 15},
    {"CLF", "CLIFF", 213}, {"CLB", "CLUB", 151}, {"COR", "CORNER", 203}, {"CORS", "CORNERS", 16},
    {"CRSE", "COURSE", 17}, {"CT", "COURT", 18}, {"CTS", "COURTS", 19}, {"CV", "COVE", 20}, {"CVS", "COVES", 215},
    {"CRK", "CREEK", 21}, {"CRES", "CRESCENT", 22}, {"XING", "CROSSING", 23}, {"DL", "DALE", 24},
    {"DM", "DAM", 25}, {"DV", "DIVIDE", 26}, {"DR", "DRIVE", 27}, {"DRS", "DRIVES", 216}, {"ESTS", "ESTATES", 28},
    {"EST", "ESTATE", 217}, {"EXPY", "EXPRESSWAY", 29}, {"EXT", "EXTENSION", 30}, {"EXTS", "EXTENSIONS", 218},
    {"FALL", "", 31}, {"FLS", "FALLS", 32}, {"FRY", "FERRY", 33}, {"FLD", "FIELD", 34}, {"FLDS", "FIELDS", 35},
    {"FLTS", "FLATS", 36}, {"FLT", "FLAT", 219}, {"FRD", "FORD", 37}, {"FRDS", "FORDS", 220},
    {"FRST", "FOREST", 38}, {"FRG", "FORGE", 39}, {"FRGS", "FORGES", 221}, {"FRK", "FORK", 40},
    {"FRKS", "FORKS", 41}, {"FT", "FORT", 42}, {"FWY", "FREEWAY", 43}, {"GDN", "GARDEN", 44},
    {"GDNS", "GARDENS", 155}, {"GTWY", "GATEWAY", 46}, {"GLN", "GLEN", 47}, {"GLNS", "GLENS", 222},
    {"GRN", "GREEN", 48}, {"GRNS", "GREENS", 223}, {"GRV", "GROVE", 49}, {"GRVS", "GROVES", 224},
    {"HBR", "HARBOR", 50}, {"HBRS", "HARBORS", 225}, {"HVN", "HAVEN", 51}, {"HTS", "HEIGHTS", 52},
    {"HWY", "HIGHWAY", 53}, {"HL", "HILL", 54}, {"HLS", "HILLS", 55}, {"HOLW", "HOLLOW", 56},
    {"INLT", "INLET", 57}, {"IS", "ISLAND", 58}, {"ISS", "ISLANDS", 59}, {"ISLE", "", 60}, {"JCT", "JUNCTION", 61},
    {"JCTS", "JUNCTIONS", 226}, {"KY", "KEY", 62}, {"KYS", "KEYS", 227}, {"KNLS", "KNOLLS", 63},
    {"KNL", "KNOLL", 228}, {"LK", "LAKE", 229}, {"LKS", "LAKES", 64}, {"LNDG", "LANDING", 65}, {"LN", "LANE", 66},
    {"LGT", "LIGHT", 67}, {"LGTS", "LIGHTS", 230}, {"LF", "LOAF", 68}, {"LCKS", "LOCKS", 69}, {"LCK", "LOCK", 231},
    {"LDG", "LODGE", 142}, {"LOOP", "", 146}, {"MALL", "", 183}, {"MNR", "MANOR", 156}, {"MNRS", "MANORS", 232},
    {"MDWS", "MEADOWS", 71}, {"MDW", "MEADOW", 233}, {"MEWS", "", 205}, {"ML", "MILL", 72}, {"MLS", "MILLS", 73},
    {"MSN", "MISSION", 74}, {"MT", "MOUNT", 75}, {"MTN", "MOUNTAIN", 76}, {"MTNS", "MOUNTAINS", 234},
    {"NCK", "NECK", 77}, {"ORCH", "ORCHARD", 78}, {"OVAL", "", 79}, {"PARK", "", 157}, {"PARKS", "", 235},
    {"PKWY", "PARKWAY", 81, "PARKWAYS"}, {"PASS", "", 82}, {"PATH", "", 83}, {"PIKE", "", 84}, {"PNES", "PINES", 85},
    {"PNE", "PINE", 237}, {"PL", "PLACE", 158}, {"PLN", "PLAIN", 87}, {"PLNS", "PLAINS", 88},
    {"PLZ", "PLAZA", 159}, {"PT", "POINT", 90}, {"PTS", "POINTS", 238}, {"PRT", "PORT", 91},
    {"PRTS", "PORTS", 239}, {"PR", "PRAIRIE", 92}, {"RADL", "RADIAL", 93}, {"RNCH", "RANCH", 94},
    {"RPDS", "RAPIDS", 95}, {"RPD", "RAPID", 240}, {"RST", "REST", 96}, {"RDG", "RIDGE", 97},
    {"RDGS", "RIDGES", 241}, {"RIV", "RIVER", 152}, {"RD", "ROAD", 98}, {"RDS", "ROADS", 242}, {"ROW", "", 99},
    {"RUN", "", 100}, {"SHL", "SHOAL", 101}, {"SHLS", "SHOALS", 243}, {"SHR", "SHORE", 244},
    {"SHRS", "SHORES", 102}, {"SPG", "SPRING", 103}, {"SPGS", "SPRINGS", 104}, {"SPUR", "", 245, "SPURS"},
    {"SQ", "SQUARE", 160}, {"SQS", "SQUARES", 246}, {"STA", "STATION", 149}, {"STRA", "STRAVENUE", 106},
    {"STRM", "STREAM", 107}, {"ST", "STREET", 108}, {"STS", "STREETS", 247}, {"SMT", "SUMMIT", 109},
    {"TER", "TERRACE", 161}, {"TRCE", "TRACE", 111}, {"TRAK", "TRACK", 112}, {"TRL", "TRAIL", 113},
    {"TRLR", "TRAILER", 114}, {"TUNL", "TUNNEL", 115}, {"TPKE", "TURNPIKE", 116}, {"UN", "UNION", 150},
    {"UNS", "UNIONS", 248}, {"VLY", "VALLEY", 117}, {"VLYS", "VALLEYS", 249}, {"VIA", "VIADUCT", 118},
    {"VW", "VIEW", 119}, {"VWS", "VIEWS", 250}, {"VL", "VILLE", 120}, {"VLG", "VILLAGE", 197},
    {"VLGS", "VILLAGES", 251}, {"VIS", "VISTA", 121}, {"WALK", "", 122, "WALKS"}, {"WAY", "", 123}, {"WAYS", "", 253},
    {"WLS", "WELLS", 124}, {"WL", "WELL", 254}, {"CMN", "COMMON", 126}, {"CRST", "CREST", 127},
    {"XRD", "CROSSROAD", 128}, {"CURV", "CURVE", 129}, {"LAND", "", 130}, {"MTWY", "MOTORWAY", 139},
    {"PSGE", "PASSAGE", 131}, {"RAMP", "", 132}, {"RTE", "ROUTE", 133}, {"SKWY", "SKYWAY", 134},
    {"TRWY", "THROUGHWAY", 135}, {"TRFY", "TRAFFICWAY", 136}, {"UPAS", "UNDERPASS", 137}, {"WALL", "", 138},
    {"RUE", "", 140}, {"CMNS", "COMMONS", 214}, {"BGS", "BURGS", 210}, {"XRDS", "CROSSROADS", 202},
    {"OPAS", "OVERPASS", 201}}};

// The codes are plain numbers and not combinations of bits: N is 1 and E is 3, but NE is 5. The
// declared size has to grow with the rows; too many rows do not compile, while too few leave
// value-initialised rows at the end that callers would see through the span.
constexpr std::array<TarnwickSampleWord, 8> kTarnwickSampleDirectionalRows = {{{"N", "NORTH", 1},
                                                                  {"S", "SOUTH", 2},
                                                                  {"E", "EAST", 3},
                                                                  {"W", "WEST", 4},
                                                                  {"NE", "NORTHEAST", 5},
                                                                  {"NW", "NORTHWEST", 6},
                                                                  {"SE", "SOUTHEAST", 7},
                                                                  {"SW", "SOUTHWEST", 8}}};

// These codes are a numbering of their own, apart from the suffix codes: TRLR is 9 here and 114
// among the suffixes. They run from 2 to 21 with gaps, and the rows follow the alphabet and not
// the codes, so a code cannot serve as an index into the array.
constexpr std::array<TarnwickSampleWord, 17> kTarnwickSampleUnitRows = {{{"APT", "APARTMENT", 8},
                                                                  {"BLDG", "BUILDING", 21},
                                                                  {"DEPT", "DEPARTMENT", 17},
                                                                  {"FRNT", "FRONT", 2},
                                                                  {"HNGR", "HANGAR", 10},
                                                                  {"LOT", "", 7},
                                                                  {"OFC", "OFFICE", 11},
                                                                  {"PIER", "", 12},
                                                                  {"REAR", "", 3},
                                                                  {"RM", "ROOM", 4},
                                                                  {"SIDE", "", 13},
                                                                  {"SLIP", "", 14},
                                                                  {"SPC", "SPACE", 6},
                                                                  {"STE", "SUITE", 5},
                                                                  {"STOP", "", 15},
                                                                  {"TRLR", "TRAILER", 9},
                                                                  {"UNIT", "", 16}}};

// The level codes overlap the unit codes: 2 is BSMT here and FRNT among the units, and 8 is UPPR
// here and APT there. A bare code is therefore ambiguous, and TarnwickSampleDesignatorByte adds a
// different mark for each table.
constexpr std::array<TarnwickSampleWord, 6> kTarnwickSampleLevelRows = {{{"FL", "FLOOR", 1},
                                                                  {"BSMT", "BASEMENT", 2},
                                                                  {"LBBY", "LOBBY", 4},
                                                                  {"LOWR", "LOWER", 5},
                                                                  {"PH", "PENTHOUSE", 7},
                                                                  {"UPPR", "UPPER", 8}}};

// Scans from the front and returns the first row whose text matches exactly, upper and lower case
// being distinct. A linear search asks nothing of the row order, so rows may be added anywhere.
// The span lets arrays of different sizes share the function. The result points into the table
// passed in and is null when no row matches, so callers test it before reading the code.
const TarnwickSampleWord* TarnwickSampleFindWord(std::span<const TarnwickSampleWord> words, const std::string& text) {
  for (const TarnwickSampleWord& w : words) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

}  // namespace

// The four accessors hand out views of constant arrays that live as long as the program, so a
// caller may keep a span or a pointer to a row without copying. Rows come in the order written
// above.
std::span<const TarnwickSampleWord> TarnwickSampleSuffixWords() { return kTarnwickSampleSuffixRows; }
std::span<const TarnwickSampleWord> TarnwickSampleDirectionalWords() { return kTarnwickSampleDirectionalRows; }
// The codes come without the unit mark; TarnwickSampleDesignatorByte gives the byte that includes
// it.
std::span<const TarnwickSampleWord> TarnwickSampleUnitDesignators() { return kTarnwickSampleUnitRows; }
// As with the units, the mark is left off, so a code from this span must not be mixed with one
// from the other.
std::span<const TarnwickSampleWord> TarnwickSampleLevelDesignators() { return kTarnwickSampleLevelRows; }

// Turns a designator into one byte by looking it up in the unit table, then in the level table,
// and combining the code with the mark of the table that held it. "STE" is found among the units
// with code 5 and gives the unit mark with 5; "FL" is missed there, found among the levels and
// gives the level mark with 1.
std::uint8_t TarnwickSampleDesignatorByte(const std::string& text) {
  // An address without a designator is valid input and gets 0; without this test the empty text
  // would go through both lookups as if it were a word.
  if (text.empty()) return 0;
  // No text stands in both tables, so the order of the two lookups does not affect today's result.
  // A word later added to both would be taken as a unit.
  if (const TarnwickSampleWord* unit = TarnwickSampleFindWord(kTarnwickSampleUnitRows, text)) {
    // The OR keeps code and mark readable only while their bits do not overlap, which a new row's
    // code has to respect. The cast is needed because the OR is computed as int.
    return static_cast<std::uint8_t>(kTarnwickSampleUnitDesignatorMark | unit->code);
  }
  if (const TarnwickSampleWord* level = TarnwickSampleFindWord(kTarnwickSampleLevelRows, text)) {
    return static_cast<std::uint8_t>(kTarnwickSampleLevelDesignatorMark | level->code);
  }
  // An unknown word stops the writer here, so it cannot pass for the 0 of an address without a
  // designator. The message carries the text so that the faulty sample row can be found.
  throw std::invalid_argument("sample designator without a directory code: " + text);
}

}  // namespace testkit
