/*
 * Translates between address words and their numeric codes for street suffixes, directionals, unit
 * designators and level designators. Constant rows hold the words; the Load functions copy them
 * into global indexes by code and by first spelling, and the lookups search those indexes, so they
 * find nothing before loading or after clearing. Where rows share a code or a spelling the earlier
 * row answers, except that the unit designator text passes over reversed spellings. Table order is
 * therefore part of the data. CodedWord::GetText uses the same lookups to fill in its text when
 * first asked.
 */
#include "database/access/coded_words.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The indexes are changeable globals which the lookups read without a lock, so loading or clearing
// them must not overlap a lookup on another thread.
WordsByCode DirectionalByCode;
WordsByText DirectionalByWord;
WordsByCode SuffixByCode;
WordsByText SuffixByAbbreviation;
WordsByText SuffixByName;
WordsByCode DesignatorByCode;
WordsByText DesignatorByWord;
WordsByCode LevelByCode;
WordsByText LevelByWord;

namespace {

constexpr std::uint8_t kPlain = ' ';

// The builders fix the kind of a row, so that a table entry gives just its code and words. A
// suffix may differ in its columns: 31 has the first spelling FL but the abbreviation FALL.
constexpr WordRow Suffix(std::uint8_t code, const char* first, const char* name, const char* abbreviation) {
  return {kSuffixWord, kPlain, code, first, name, abbreviation};
}
// Name and abbreviation are empty strings rather than null, so code that reads them as text needs
// no null test.
constexpr WordRow Directional(std::uint8_t code, const char* first) {
  return {kDirectionalWord, kPlain, code, first, "", ""};
}
// The mark is plain unless a row gives another. Rows marked kReversedSpelling hold a word written
// backwards, such as ETIUS for SUITE, and carry the same code as the ordinary spelling.
constexpr WordRow Unit(std::uint8_t code, const char* first, std::uint8_t mark = kPlain) {
  return {kUnitDesignatorWord, mark, code, first, "", ""};
}
constexpr WordRow Level(std::uint8_t code, const char* first, std::uint8_t mark = kPlain) {
  return {kLevelDesignatorWord, mark, code, first, "", ""};
}

// Code, first spelling, full name, abbreviation. The spellings are the
// directory's own (PRARIE, THROUGHWY and TRAFFICWY included).
constexpr WordRow kSuffixRows[] = {
    Suffix(141, "ALY", "ALLEY", "ALY"),
    Suffix(145, "ANX", "ANNEX", "ANX"),
    Suffix(164, "ARC", "ARCADE", "ARC"),
    Suffix(1, "AVE", "AVENUE", "AVE"),
    Suffix(2, "BYU", "BAYOU", "BYU"),
    Suffix(3, "BCH", "BEACH", "BCH"),
    Suffix(4, "BND", "BEND", "BND"),
    Suffix(5, "BLF", "BLUFF", "BLF"),
    Suffix(208, "BLFS", "BLUFFS", "BLFS"),
    Suffix(144, "BTM", "BOTTOM", "BTM"),
    Suffix(6, "BLVD", "BOULEVARD", "BLVD"),
    Suffix(147, "BR", "BRANCH", "BR"),
    Suffix(7, "BRG", "BRIDGE", "BRG"),
    Suffix(8, "BRK", "BROOK", "BRK"),
    Suffix(209, "BRKS", "BROOKS", "BRKS"),
    Suffix(9, "BG", "BURG", "BG"),
    Suffix(148, "BYP", "BYPASS", "BYP"),
    Suffix(10, "CP", "CAMP", "CP"),
    Suffix(11, "CYN", "CANYON", "CYN"),
    Suffix(12, "CPE", "CAPE", "CPE"),
    Suffix(143, "CSWY", "CAUSEWAY", "CSWY"),
    Suffix(154, "CTR", "CENTER", "CTR"),
    Suffix(211, "CTRS", "CENTERS", "CTRS"),
    Suffix(14, "CIR", "CIRCLE", "CIR"),
    Suffix(212, "CIRS", "CIRCLES", "CIRS"),
    Suffix(15, "CLFS", "CLIFFS", "CLFS"),
    Suffix(213, "CLF", "CLIFF", "CLF"),
    Suffix(151, "CLB", "CLUB", "CLB"),
    Suffix(203, "COR", "CORNER", "COR"),
    Suffix(16, "CORS", "CORNERS", "CORS"),
    Suffix(17, "CRSE", "COURSE", "CRSE"),
    Suffix(18, "CT", "COURT", "CT"),
    Suffix(19, "CTS", "COURTS", "CTS"),
    Suffix(20, "CV", "COVE", "CV"),
    Suffix(215, "CVS", "COVES", "CVS"),
    Suffix(21, "CRK", "CREEK", "CRK"),
    Suffix(22, "CRES", "CRESCENT", "CRES"),
    Suffix(23, "XING", "CROSSING", "XING"),
    Suffix(206, "CUTOFF", "", ""),
    Suffix(24, "DL", "DALE", "DL"),
    Suffix(25, "DM", "DAM", "DM"),
    Suffix(26, "DV", "DIVIDE", "DV"),
    Suffix(27, "DR", "DRIVE", "DR"),
    Suffix(216, "DRS", "DRIVES", "DRS"),
    Suffix(28, "ESTS", "ESTATES", "ESTS"),
    Suffix(217, "EST", "ESTATE", "EST"),
    Suffix(29, "EXPY", "EXPRESSWAY", "EXPY"),
    Suffix(30, "EXT", "EXTENSION", "EXT"),
    Suffix(218, "EXTS", "EXTENSIONS", "EXTS"),
    Suffix(31, "FL", "FALL", "FALL"),
    Suffix(32, "FLS", "FALLS", "FLS"),
    Suffix(33, "FRY", "FERRY", "FRY"),
    Suffix(34, "FLD", "FIELD", "FLD"),
    Suffix(35, "FLDS", "FIELDS", "FLDS"),
    Suffix(36, "FLTS", "FLATS", "FLTS"),
    Suffix(219, "FLT", "FLAT", "FLT"),
    Suffix(200, "FM", "", ""),
    Suffix(37, "FRD", "FORD", "FRD"),
    Suffix(220, "FRDS", "FORDS", "FRDS"),
    Suffix(38, "FRST", "FOREST", "FRST"),
    Suffix(39, "FRG", "FORGE", "FRG"),
    Suffix(221, "FRGS", "FORGES", "FRGS"),
    Suffix(40, "FRK", "FORK", "FRK"),
    Suffix(41, "FRKS", "FORKS", "FRKS"),
    Suffix(42, "FT", "FORT", "FT"),
    Suffix(43, "FWY", "FREEWAY", "FWY"),
    Suffix(44, "GDN", "GARDEN", "GDN"),
    Suffix(155, "GDNS", "GARDENS", "GDNS"),
    Suffix(46, "GTWY", "GATEWAY", "GTWY"),
    Suffix(47, "GLN", "GLEN", "GLN"),
    Suffix(222, "GLNS", "GLENS", "GLNS"),
    Suffix(48, "GRN", "GREEN", "GRN"),
    Suffix(223, "GRNS", "GREENS", "GRNS"),
    Suffix(49, "GRV", "GROVE", "GRV"),
    Suffix(224, "GRVS", "GROVES", "GRVS"),
    Suffix(50, "HBR", "HARBOR", "HBR"),
    Suffix(225, "HRBS", "HARBORS", "HBRS"),
    Suffix(51, "HVN", "HAVEN", "HVN"),
    Suffix(52, "HTS", "HEIGHTS", "HTS"),
    Suffix(53, "HWY", "HIGHWAY", "HWY"),
    Suffix(53, "INTERSTATE", "", ""),
    Suffix(200, "I H", "", ""),
    Suffix(54, "HL", "HILL", "HL"),
    Suffix(55, "HLS", "HILLS", "HLS"),
    Suffix(56, "HOLW", "HOLLOW", "HOLW"),
    Suffix(57, "INLT", "INLET", "INLT"),
    Suffix(58, "IS", "ISLAND", "IS"),
    Suffix(59, "ISS", "ISLANDS", "ISS"),
    Suffix(60, "ISLE", "ISLE", "ISLE"),
    Suffix(61, "JCT", "JUNCTION", "JCT"),
    Suffix(226, "JCTS", "JUNCTIONS", "JCTS"),
    Suffix(62, "KY", "KEY", "KY"),
    Suffix(227, "KYS", "KEYS", "KYS"),
    Suffix(63, "KNLS", "KNOLLS", "KNLS"),
    Suffix(228, "KNL", "KNOLL", "KNL"),
    Suffix(229, "LK", "LAKE", "LK"),
    Suffix(64, "LKS", "LAKES", "LKS"),
    Suffix(65, "LNDG", "LANDING", "LNDG"),
    Suffix(66, "LN", "LANE", "LN"),
    Suffix(66, "LA", "", ""),
    Suffix(67, "LGT", "LIGHT", "LGT"),
    Suffix(230, "LGTS", "LIGHTS", "LGTS"),
    Suffix(68, "LF", "LOAF", "LF"),
    Suffix(69, "LCKS", "LOCKS", "LCKS"),
    Suffix(231, "LCK", "LOCK", "LCK"),
    Suffix(142, "LDG", "LODGE", "LDG"),
    Suffix(146, "LOOP", "LOOP", "LOOP"),
    Suffix(183, "MALL", "MALL", "MALL"),
    Suffix(156, "MNR", "MANOR", "MNR"),
    Suffix(232, "MNRS", "MANORS", "MNRS"),
    Suffix(71, "MDWS", "MEADOWS", "MDWS"),
    Suffix(233, "MDW", "MEADOW", "MDW"),
    Suffix(205, "MEWS", "MEWS", "MEWS"),
    Suffix(72, "ML", "MILL", "ML"),
    Suffix(73, "MLS", "MILLS", "MLS"),
    Suffix(74, "MSN", "MISSION", "MSN"),
    Suffix(75, "MT", "MOUNT", "MT"),
    Suffix(76, "MTN", "MOUNTAIN", "MTN"),
    Suffix(234, "MNTNS", "MOUNTAINS", "MTNS"),
    Suffix(77, "NCK", "NECK", "NCK"),
    Suffix(78, "ORCH", "ORCHARD", "ORCH"),
    Suffix(79, "OVAL", "OVAL", "OVAL"),
    Suffix(157, "PARK", "PARK", "PARK"),
    Suffix(235, "PARKS", "PARKS", "PARKS"),
    Suffix(81, "PKWY", "PARKWAY", "PKWY"),
    Suffix(236, "PKWY", "PARKWAYS", "PKWY"),
    Suffix(82, "PASS", "PASS", "PASS"),
    Suffix(83, "PATH", "PATH", "PATH"),
    Suffix(84, "PIKE", "PIKE", "PIKE"),
    Suffix(85, "PNES", "PINES", "PNES"),
    Suffix(237, "PNE", "PINE", "PNE"),
    Suffix(158, "PL", "PLACE", "PL"),
    Suffix(87, "PLN", "PLAIN", "PLN"),
    Suffix(88, "PLNS", "PLAINS", "PLNS"),
    Suffix(159, "PLZ", "PLAZA", "PLZ"),
    Suffix(90, "PT", "POINT", "PT"),
    Suffix(238, "PTS", "POINTS", "PTS"),
    Suffix(91, "PRT", "PORT", "PRT"),
    Suffix(239, "PRTS", "PORTS", "PRTS"),
    Suffix(92, "PR", "PRARIE", "PR"),
    Suffix(93, "RADL", "RADIAL", "RADL"),
    Suffix(94, "RNCH", "RANCH", "RNCH"),
    Suffix(95, "RPDS", "RAPIDS", "RPDS"),
    Suffix(240, "RPD", "RAPID", "RPD"),
    Suffix(96, "RST", "REST", "RST"),
    Suffix(97, "RDG", "RIDGE", "RDG"),
    Suffix(241, "RDGS", "RIDGES", "RDGS"),
    Suffix(152, "RIV", "RIVER", "RIV"),
    Suffix(98, "RD", "ROAD", "RD"),
    Suffix(242, "RDS", "ROADS", "RDS"),
    Suffix(99, "ROW", "ROW", "ROW"),
    Suffix(100, "RUN", "RUN", "RUN"),
    Suffix(207, "SC", "", ""),
    Suffix(101, "SHL", "SHOAL", "SHL"),
    Suffix(243, "SHLS", "SHOALS", "SHLS"),
    Suffix(244, "SHR", "SHORE", "SHR"),
    Suffix(102, "SHRS", "SHORES", "SHRS"),
    Suffix(103, "SPG", "SPRING", "SPG"),
    Suffix(104, "SPGS", "SPRINGS", "SPGS"),
    Suffix(245, "SPUR", "SPUR", "SPUR"),
    Suffix(245, "SPUR", "SPURS", "SPUR"),
    Suffix(160, "SQ", "SQUARE", "SQ"),
    Suffix(246, "SQS", "SQUARES", "SQS"),
    Suffix(149, "STA", "STATION", "STA"),
    Suffix(106, "STRA", "STRAVENUE", "STRA"),
    Suffix(107, "STRM", "STREAM", "STRM"),
    Suffix(108, "ST", "STREET", "ST"),
    Suffix(247, "STS", "STREETS", "STS"),
    Suffix(109, "SMT", "SUMMIT", "SMT"),
    Suffix(161, "TER", "TERRACE", "TER"),
    Suffix(111, "TRCE", "TRACE", "TRCE"),
    Suffix(112, "TRAK", "TRACK", "TRAK"),
    Suffix(113, "TRL", "TRAIL", "TRL"),
    Suffix(113, "TL", "", ""),
    Suffix(114, "TRLR", "TRAILER", "TRLR"),
    Suffix(115, "TUNL", "TUNNEL", "TUNL"),
    Suffix(116, "TPKE", "TURNPIKE", "TPKE"),
    Suffix(150, "UN", "UNION", "UN"),
    Suffix(248, "UNS", "UNIONS", "UNS"),
    Suffix(117, "VLY", "VALLEY", "VLY"),
    Suffix(249, "VLYS", "VALLEYS", "VLYS"),
    Suffix(118, "VIA", "VIADUCT", "VIA"),
    Suffix(119, "VW", "VIEW", "VW"),
    Suffix(250, "VWS", "VIEWS", "VWS"),
    Suffix(120, "VL", "VILLE", "VL"),
    Suffix(197, "VLG", "VILLAGE", "VLG"),
    Suffix(251, "VLGS", "VILLAGES", "VLGS"),
    Suffix(121, "VIS", "VISTA", "VIS"),
    Suffix(122, "WALK", "WALK", "WALK"),
    Suffix(252, "WALKS", "WALKS", "WALK"),
    Suffix(123, "WAY", "WAY", "WAY"),
    Suffix(253, "WAYS", "WAYS", "WAYS"),
    Suffix(124, "WLS", "WELLS", "WLS"),
    Suffix(254, "WL", "WELL", "WL"),
    Suffix(126, "CMN", "COMMON", "CMN"),
    Suffix(127, "CRST", "CREST", "CRST"),
    Suffix(128, "XRD", "CROSSROAD", "XRD"),
    Suffix(129, "CURV", "CURVE", "CURV"),
    Suffix(130, "LAND", "LAND", "LAND"),
    Suffix(139, "MTWY", "MOTORWAY", "MTWY"),
    Suffix(131, "PSGE", "PASSAGE", "PSGE"),
    Suffix(132, "RAMP", "RAMP", "RAMP"),
    Suffix(133, "RTE", "ROUTE", "RTE"),
    Suffix(134, "SKWY", "SKYWAY", "SKWY"),
    Suffix(135, "TRWY", "THROUGHWY", "TRWY"),
    Suffix(136, "TRFY", "TRAFFICWY", "TRFY"),
    Suffix(137, "UPAS", "UNDERPASS", "UPAS"),
    Suffix(138, "WALL", "WALL", "WALL"),
    Suffix(140, "RUE", "RUE", "RUE"),
    Suffix(214, "CMNS", "COMMONS", "CMNS"),
    Suffix(210, "BGS", "BURGS", "BGS"),
    Suffix(202, "XRDS", "CROSSROADS", "XRDS"),
    Suffix(201, "OPAS", "OVERPASS", "OPAS"),
};

// The short form of each code must stay ahead of its other spellings, since GetDirectionalText
// answers the first row. NO and NORTE both give code 1, and 1 gives back N. EST is code 3 here and
// a suffix in the other table; the separate indexes keep the two apart.
constexpr WordRow kDirectionalRows[] = {
    Directional(1, "N"),        Directional(1, "NO"),      Directional(2, "S"),        Directional(3, "E"),
    Directional(4, "W"),        Directional(5, "NE"),      Directional(6, "NW"),       Directional(7, "SE"),
    Directional(8, "SW"),       Directional(1, "NORTE"),   Directional(2, "SUR"),      Directional(3, "EST"),
    Directional(4, "OESTE"),    Directional(5, "NORESTE"), Directional(6, "NOROESTE"), Directional(7, "SURESTE"),
    Directional(8, "SUROESTE"), Directional(8, "SWE"),
};

// The engine addresses these rows by their position.
constexpr WordRow kUnitDesignatorRows[] = {
    Unit(2, "FRNT"),
    Unit(3, "REAR"),
    Unit(4, "MOOR", kReversedSpelling),
    Unit(4, "RM"),
    Unit(5, "STE"),
    Unit(5, "ETIUS", kReversedSpelling),
    Unit(6, "SPC"),
    Unit(6, "CPS", kReversedSpelling),
    Unit(7, "LOT"),
    Unit(7, "TOL", kReversedSpelling),
    Unit(8, "APT"),
    Unit(8, "TPA", kReversedSpelling),
    Unit(1, "NUM"),
    Unit(9, "TRLR"),
    Unit(10, "HNGR"),
    Unit(11, "OFC"),
    Unit(12, "PIER"),
    Unit(13, "SIDE"),
    Unit(14, "SLIP"),
    Unit(15, "STOP"),
    Unit(16, "UNIT"),
    Unit(17, "DEPT"),
    Unit(18, "BLQ"),
    Unit(19, "CASA"),
    Unit(20, "CONDO"),
    Unit(21, "BLDG"),
};

// FL must stay ahead of ROOLF: the level lookup takes the first row of a code and does not look at
// the mark, so the other order would give the reversed word as the text of code 1.
constexpr WordRow kLevelDesignatorRows[] = {
    Level(1, "FL"),   Level(1, "ROOLF", kReversedSpelling),
    Level(2, "BSMT"), Level(3, "CC"),
    Level(4, "LBBY"), Level(5, "LOWR"),
    Level(6, "MEZZ"), Level(7, "PH"),
    Level(8, "UPPR"),
};

// The suffixes the directory names in full, with the codes it gives them.
constexpr struct {
  // Name and code must both agree with a row of kSuffixRows, or LoadSuffixTable passes the entry
  // over without a word.
  std::string_view name;
  std::uint8_t code;
} kSuffixesByName[] = {{"BYPASS", 148}, {"LOOP", 146}, {"MALL", 183}};

// Rows go in by table order, and the lookups depend on it where keys repeat. Code 66 is first LN,
// then LA, so its text is LN. PKWY is spelt by both 81 and 236, so the word gives 81. The indexes
// hold their own copies of the rows.
void Load(std::span<const WordRow> rows, WordsByCode& byCode, WordsByText& byText) {
  for (const WordRow& row : rows) byCode.emplace(row.code, row);
  for (const WordRow& row : rows) byText.emplace(row.firstSpelling, row);
}

// The first row of the code, in table order.
const WordRow* FirstOfCode(const WordsByCode& index, int code) {
  // lower_bound stops at the first key not below the code, which may belong to another code. No
  // suffix has code 13, so the search lands on 14, and the comparison turns that into null.
  const auto found = index.lower_bound(code);
  return found != index.end() && found->first == code ? &found->second : nullptr;
}

// The first row spelt exactly as the text, in table order.
const WordRow* FirstOfText(const WordsByText& index, std::string_view text) {
  // The match is exact, case included: ST is found, while St or a text with a trailing blank is
  // not.
  const auto found = index.lower_bound(text);
  return found != index.end() && found->first == text ? &found->second : nullptr;
}

// 0 can stand for an unknown word because no row in the four tables has code 0.
int CodeOf(const WordsByText& index, std::string_view text) {
  const WordRow* row = FirstOfText(index, text);
  return row != nullptr ? row->code : 0;
}

// The answer points to a string literal, not into the index, so it stays valid after the tables
// are cleared.
const char* FirstSpellingOf(const WordsByCode& index, int code) {
  const WordRow* row = FirstOfCode(index, code);
  return row != nullptr ? row->firstSpelling : nullptr;
}

}  // namespace

// The four spans view the constant rows themselves and can be read before any Load call. They show
// the rows in table order, reversed spellings included.
std::span<const WordRow> SuffixTable() { return kSuffixRows; }
std::span<const WordRow> DirectionalTable() { return kDirectionalRows; }
std::span<const WordRow> UnitDesignatorTable() { return kUnitDesignatorRows; }
std::span<const WordRow> LevelDesignatorTable() { return kLevelDesignatorRows; }

// Orders by length first and by characters among equal lengths, so ZZ comes before AAA. Two texts
// rank as equal just when they are identical, which a sorted index needs to tell its keys apart.
bool LengthFirstLess::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return a.size() < b.size();
  return a.compare(b) < 0;
}

void LoadSuffixTable() {
  // The index by abbreviation is keyed by the first spelling, not by the abbreviation column. For
  // code 225 the key is therefore HRBS, although its abbreviation reads HBRS.
  Load(kSuffixRows, SuffixByCode, SuffixByAbbreviation);
  for (const auto& named : kSuffixesByName) {
    for (const WordRow& row : kSuffixRows) {
      // The code picks the row and the name confirms it, so three rows reach SuffixByName: BYPASS,
      // LOOP and MALL.
      if (row.code == named.code && row.name == named.name) SuffixByName.emplace(row.name, row);
    }
  }
}

void LoadDirectionalTable() { Load(kDirectionalRows, DirectionalByCode, DirectionalByWord); }
void LoadUnitDesignatorTable() { Load(kUnitDesignatorRows, DesignatorByCode, DesignatorByWord); }
void LoadLevelDesignatorTable() { Load(kLevelDesignatorRows, LevelByCode, LevelByWord); }

// Suffixes and directionals are dropped together, and the unit and level words together in the
// function below. Row pointers from FirstOfCode or FirstOfText point into the indexes and end
// here; the texts the lookups gave out do not.
void ClearSuffixAndDirectionalTables() {
  SuffixByCode.clear();
  SuffixByAbbreviation.clear();
  SuffixByName.clear();
  DirectionalByCode.clear();
  DirectionalByWord.clear();
}

void ClearDesignatorTables() {
  DesignatorByCode.clear();
  DesignatorByWord.clear();
  LevelByCode.clear();
  LevelByWord.clear();
}

// Null means an unknown code, while a known one may give an empty string: 206 has CUTOFF as its
// first spelling and no abbreviation. Callers have to tell the two apart.
const char* GetSuffixAbbreviation(int code) {
  const WordRow* row = FirstOfCode(SuffixByCode, code);
  return row != nullptr ? row->abbreviation : nullptr;
}

// Differs from the abbreviation for a few codes: 31 gives FL here and FALL there, 252 gives WALKS
// here and WALK there.
const char* GetSuffixFirstSpelling(int code) { return FirstSpellingOf(SuffixByCode, code); }

// The first row of a code decides. 53 gives HIGHWAY, since the INTERSTATE row comes later, and 200
// gives an empty name.
const char* GetSuffixName(int code) {
  const WordRow* row = FirstOfCode(SuffixByCode, code);
  return row != nullptr ? row->name : nullptr;
}

void GetSuffixNameAndAbbreviation(int code, std::string& name, std::string& abbreviation) {
  const WordRow* row = FirstOfCode(SuffixByCode, code);
  // Both strings keep what they held when the code is unknown, so a caller can preset them.
  if (row == nullptr) return;
  name = row->name;
  abbreviation = row->abbreviation;
}

bool IsSuffixCode(int code) { return FirstOfCode(SuffixByCode, code) != nullptr; }

// Takes the first spelling: AVE gives 1, AVENUE gives 0. Going from code to abbreviation and back
// can change the code, as 252 gives WALK and WALK gives 122.
int GetSuffixCode(std::string_view text) { return CodeOf(SuffixByAbbreviation, text); }

bool TextBeginsWithSuffix(std::string text, int code) {
  // Just the first row of the code is compared, so for 53 HIGHWAY and HWY count but INTERSTATE
  // does not. An unknown code matches nothing.
  const WordRow* row = FirstOfCode(SuffixByCode, code);
  if (row == nullptr) return false;
  return text.starts_with(row->name) || text.starts_with(row->firstSpelling);
}

const char* GetDirectionalText(int code) { return FirstSpellingOf(DirectionalByCode, code); }
bool IsDirectionalCode(int code) { return FirstOfCode(DirectionalByCode, code) != nullptr; }
// Spanish and English words share codes, so SUROESTE gives 8, which GetDirectionalText turns into
// SW.
int GetDirectionalCode(std::string_view text) { return CodeOf(DirectionalByWord, text); }
bool IsDirectionalWord(std::string_view text) { return FirstOfText(DirectionalByWord, text) != nullptr; }

const char* GetUnitDesignatorText(int code) {
  // The first row will not do here, because code 4 lists MOOR ahead of RM. The walk over the rows
  // of the code skips the reversed one and answers RM; null is left for a code without a plain
  // spelling.
  for (auto row = DesignatorByCode.lower_bound(code); row != DesignatorByCode.end() && row->first == code; ++row) {
    if (row->second.mark != kReversedSpelling) return row->second.firstSpelling;
  }
  return nullptr;
}

// Reversed spellings are found as well: ETIUS gives 5 just as STE does, and the code alone does
// not tell which was written.
int GetUnitDesignatorCode(std::string_view text) { return CodeOf(DesignatorByWord, text); }
const char* GetLevelDesignatorText(int code) { return FirstSpellingOf(LevelByCode, code); }
int GetLevelDesignatorCode(std::string_view text) { return CodeOf(LevelByWord, text); }

namespace {

// The text of a code of a kind; null for another kind.
const char* TextOfCode(std::int32_t kind, int code) {
  switch (kind) {
    case kSuffixWord:
      // A suffix gives its abbreviation while the other kinds give their first spelling, so code
      // 31 reads FALL, not FL.
      return GetSuffixAbbreviation(code);
    case kDirectionalWord:
      return GetDirectionalText(code);
    case kUnitDesignatorWord:
      return GetUnitDesignatorText(code);
    case kLevelDesignatorWord:
      return GetLevelDesignatorText(code);
    default:
      return nullptr;
  }
}

}  // namespace

std::string CodedWord::GetText() {
  // Text already present wins over the code, and code 0 has nothing to look up. Otherwise the text
  // found is kept for the next call. A code that is unknown or has an empty text leaves text_
  // empty, so the lookup runs again each time; a word asked for before the tables are loaded can
  // thus still get its text later. As the call may write text_, one object must not be shared
  // between threads without a lock.
  if (code_ == 0 || !text_.empty()) return text_;
  if (const char* found = TextOfCode(kind_, code_); found != nullptr) text_ = found;
  return text_;
}
