// The word tables behind the directory's codes: each table against this
// file's own copy of its rows, the lookups both ways over the loaded
// indexes, and the coded word.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "lookup_fixtures.h"

namespace {

// The suffix rows in table order as the directory's word list gives them:
// code, abbreviation and full name, the first spelling in brackets where it
// differs from the abbreviation; code and first spelling alone for a row
// without name and abbreviation.
constexpr const char* kSuffixRowText =
    "141 ALY ALLEY; 145 ANX ANNEX; 164 ARC ARCADE; 1 AVE AVENUE; 2 BYU BAYOU; 3 BCH BEACH; 4 BND BEND; "
    "5 BLF BLUFF; 208 BLFS BLUFFS; 144 BTM BOTTOM; 6 BLVD BOULEVARD; 147 BR BRANCH; 7 BRG BRIDGE; "
    "8 BRK BROOK; 209 BRKS BROOKS; 9 BG BURG; 148 BYP BYPASS; 10 CP CAMP; 11 CYN CANYON; 12 CPE CAPE; "
    "143 CSWY CAUSEWAY; 154 CTR CENTER; 211 CTRS CENTERS; 14 CIR CIRCLE; 212 CIRS CIRCLES; "
    "15 CLFS CLIFFS; 213 CLF CLIFF; 151 CLB CLUB; 203 COR CORNER; 16 CORS CORNERS; 17 CRSE COURSE; "
    "18 CT COURT; 19 CTS COURTS; 20 CV COVE; 215 CVS COVES; 21 CRK CREEK; 22 CRES CRESCENT; "
    "23 XING CROSSING; 206 (CUTOFF); 24 DL DALE; 25 DM DAM; 26 DV DIVIDE; 27 DR DRIVE; 216 DRS DRIVES; "
    "28 ESTS ESTATES; 217 EST ESTATE; 29 EXPY EXPRESSWAY; 30 EXT EXTENSION; 218 EXTS EXTENSIONS; "
    "31 FALL FALL [FL]; 32 FLS FALLS; 33 FRY FERRY; 34 FLD FIELD; 35 FLDS FIELDS; 36 FLTS FLATS; "
    "219 FLT FLAT; 200 (FM); 37 FRD FORD; 220 FRDS FORDS; 38 FRST FOREST; 39 FRG FORGE; 221 FRGS FORGES; "
    "40 FRK FORK; 41 FRKS FORKS; 42 FT FORT; 43 FWY FREEWAY; 44 GDN GARDEN; 155 GDNS GARDENS; "
    "46 GTWY GATEWAY; 47 GLN GLEN; 222 GLNS GLENS; 48 GRN GREEN; 223 GRNS GREENS; 49 GRV GROVE; "
    "224 GRVS GROVES; 50 HBR HARBOR; 225 HBRS HARBORS [HRBS]; 51 HVN HAVEN; 52 HTS HEIGHTS; "
    "53 HWY HIGHWAY; 53 (INTERSTATE); 200 (I H); 54 HL HILL; 55 HLS HILLS; 56 HOLW HOLLOW; "
    "57 INLT INLET; 58 IS ISLAND; 59 ISS ISLANDS; 60 ISLE ISLE; 61 JCT JUNCTION; 226 JCTS JUNCTIONS; "
    "62 KY KEY; 227 KYS KEYS; 63 KNLS KNOLLS; 228 KNL KNOLL; 229 LK LAKE; 64 LKS LAKES; 65 LNDG LANDING; "
    "66 LN LANE; 66 (LA); 67 LGT LIGHT; 230 LGTS LIGHTS; 68 LF LOAF; 69 LCKS LOCKS; 231 LCK LOCK; "
    "142 LDG LODGE; 146 LOOP LOOP; 183 MALL MALL; 156 MNR MANOR; 232 MNRS MANORS; 71 MDWS MEADOWS; "
    "233 MDW MEADOW; 205 MEWS MEWS; 72 ML MILL; 73 MLS MILLS; 74 MSN MISSION; 75 MT MOUNT; "
    "76 MTN MOUNTAIN; 234 MTNS MOUNTAINS [MNTNS]; 77 NCK NECK; 78 ORCH ORCHARD; 79 OVAL OVAL; "
    "157 PARK PARK; 235 PARKS PARKS; 81 PKWY PARKWAY; 236 PKWY PARKWAYS; 82 PASS PASS; 83 PATH PATH; "
    "84 PIKE PIKE; 85 PNES PINES; 237 PNE PINE; 158 PL PLACE; 87 PLN PLAIN; 88 PLNS PLAINS; "
    "159 PLZ PLAZA; 90 PT POINT; 238 PTS POINTS; 91 PRT PORT; 239 PRTS PORTS; 92 PR PRARIE; "
    "93 RADL RADIAL; 94 RNCH RANCH; 95 RPDS RAPIDS; 240 RPD RAPID; 96 RST REST; 97 RDG RIDGE; "
    "241 RDGS RIDGES; 152 RIV RIVER; 98 RD ROAD; 242 RDS ROADS; 99 ROW ROW; 100 RUN RUN; 207 (SC); "
    "101 SHL SHOAL; 243 SHLS SHOALS; 244 SHR SHORE; 102 SHRS SHORES; 103 SPG SPRING; 104 SPGS SPRINGS; "
    "245 SPUR SPUR; 245 SPUR SPURS; 160 SQ SQUARE; 246 SQS SQUARES; 149 STA STATION; 106 STRA STRAVENUE; "
    "107 STRM STREAM; 108 ST STREET; 247 STS STREETS; 109 SMT SUMMIT; 161 TER TERRACE; 111 TRCE TRACE; "
    "112 TRAK TRACK; 113 TRL TRAIL; 113 (TL); 114 TRLR TRAILER; 115 TUNL TUNNEL; 116 TPKE TURNPIKE; "
    "150 UN UNION; 248 UNS UNIONS; 117 VLY VALLEY; 249 VLYS VALLEYS; 118 VIA VIADUCT; 119 VW VIEW; "
    "250 VWS VIEWS; 120 VL VILLE; 197 VLG VILLAGE; 251 VLGS VILLAGES; 121 VIS VISTA; 122 WALK WALK; "
    "252 WALK WALKS [WALKS]; 123 WAY WAY; 253 WAYS WAYS; 124 WLS WELLS; 254 WL WELL; 126 CMN COMMON; "
    "127 CRST CREST; 128 XRD CROSSROAD; 129 CURV CURVE; 130 LAND LAND; 139 MTWY MOTORWAY; "
    "131 PSGE PASSAGE; 132 RAMP RAMP; 133 RTE ROUTE; 134 SKWY SKYWAY; 135 TRWY THROUGHWY; "
    "136 TRFY TRAFFICWY; 137 UPAS UNDERPASS; 138 WALL WALL; 140 RUE RUE; 214 CMNS COMMONS; "
    "210 BGS BURGS; 202 XRDS CROSSROADS; 201 OPAS OVERPASS.";

// The strings own their text, because the regex submatches they are copied from live only as long
// as the parsed text. A row without name and abbreviation leaves both empty, and that is what the
// table is expected to hold as well.
struct SuffixRow {
  int code;
  std::string abbreviation, name, firstSpelling;
};

// Parses the text above into one entry per regex match, keeping table order. The iterator skips
// over anything that does not fit the pattern without an error, so a mistyped row shows up as a
// wrong row count in the table test.
std::vector<SuffixRow> ListedSuffixRows() {
  std::vector<SuffixRow> rows;
  // The match iterators point into this string, so it has to outlive the loop.
  const std::string text = kSuffixRowText;
  // Group 1 is the code, 2 a bracketed spelling standing alone, 3 and 4 abbreviation and name, 5
  // the bracketed first spelling. The bracket alternative has to come first: "200 (I H); " would
  // also fit the other one, as abbreviation "(I" and name "H)".
  const std::regex row(R"((\d+) (?:\((.+?)\)|(\S+) (\S+)(?: \[(\S+)\])?)(?:; |\.$))");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), row); match != std::sregex_iterator(); ++match) {
    const auto& m = *match;
    if (m[2].matched) {
      rows.push_back({std::stoi(m[1]), "", "", m[2]});
    } else {
      // "225 HBRS HARBORS [HRBS]" gives the first spelling HRBS; "1 AVE AVENUE" has no group 5 and
      // falls back to AVE.
      rows.push_back({std::stoi(m[1]), m[3], m[4], m[5].matched ? m[5].str() : m[3].str()});
    }
  }
  return rows;
}

struct DesignatorRow {
  int code;
  const char* spelling;
  // True for a word spelled backwards, such as MOOR or ETIUS. The table marks such a row with 'I'.
  bool reversed;
};

class CodedWordsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the indexes are filled before a body runs
  // and emptied after it. A test may therefore load twice or clear them without disturbing the
  // next one.
  tarnwicktest::LoadedWordTables tables_;
};

TEST_F(CodedWordsTest, TheSuffixTableHoldsTheListedRows) {
  const std::vector<SuffixRow> listed = ListedSuffixRows();
  // Both sizes are asserted before the loop: the first catches a row the parser skipped, the
  // second keeps the index within the table.
  ASSERT_EQ(listed.size(), 213u);
  ASSERT_EQ(SuffixTable().size(), 213u);
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const WordRow& row = SuffixTable()[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + listed[i].firstSpelling);
    EXPECT_EQ(row.kind, kSuffixWord);
    EXPECT_EQ(row.code, listed[i].code);
    // EXPECT_STREQ tells a null pointer from an empty string, so a row such as 206 must hold ""
    // for abbreviation and name, not null.
    EXPECT_STREQ(row.abbreviation, listed[i].abbreviation.c_str());
    EXPECT_STREQ(row.name, listed[i].name.c_str());
    EXPECT_STREQ(row.firstSpelling, listed[i].firstSpelling.c_str());
  }
}

// Rows are compared by position, not as a set, because the order decides which row answers when
// several share a code or a spelling.
TEST_F(CodedWordsTest, TheOtherTablesHoldTheListedRows) {
  const std::vector<std::pair<int, const char*>> directionals = {
      {1, "N"},     {1, "NO"},      {2, "S"},        {3, "E"},       {4, "W"},        {5, "NE"},
      {6, "NW"},    {7, "SE"},      {8, "SW"},       {1, "NORTE"},   {2, "SUR"},      {3, "EST"},
      {4, "OESTE"}, {5, "NORESTE"}, {6, "NOROESTE"}, {7, "SURESTE"}, {8, "SUROESTE"}, {8, "SWE"}};
  const std::vector<DesignatorRow> units = {
      {2, "FRNT", false},  {3, "REAR", false},  {4, "MOOR", true},   {4, "RM", false},    {5, "STE", false},
      {5, "ETIUS", true},  {6, "SPC", false},   {6, "CPS", true},    {7, "LOT", false},   {7, "TOL", true},
      {8, "APT", false},   {8, "TPA", true},    {1, "NUM", false},   {9, "TRLR", false},  {10, "HNGR", false},
      {11, "OFC", false},  {12, "PIER", false}, {13, "SIDE", false}, {14, "SLIP", false}, {15, "STOP", false},
      {16, "UNIT", false}, {17, "DEPT", false}, {18, "BLQ", false},  {19, "CASA", false}, {20, "CONDO", false},
      {21, "BLDG", false}};
  const std::vector<DesignatorRow> levels = {{1, "FL", false},   {1, "ROOLF", true}, {2, "BSMT", false},
                                             {3, "CC", false},   {4, "LBBY", false}, {5, "LOWR", false},
                                             {6, "MEZZ", false}, {7, "PH", false},   {8, "UPPR", false}};
  ASSERT_EQ(DirectionalTable().size(), directionals.size());
  for (std::size_t i = 0; i < directionals.size(); ++i) {
    EXPECT_EQ(DirectionalTable()[i].kind, kDirectionalWord);
    EXPECT_EQ(DirectionalTable()[i].code, directionals[i].first) << i;
    EXPECT_STREQ(DirectionalTable()[i].firstSpelling, directionals[i].second) << i;
  }
  // One list of table, expected rows and kind lets both designator tables run through the same
  // checks. The vectors are held by reference and outlive the loop.
  const struct {
    std::span<const WordRow> table;
    const std::vector<DesignatorRow>& listed;
    std::uint8_t kind;
  } designatorTables[] = {{UnitDesignatorTable(), units, kUnitDesignatorWord},
                          {LevelDesignatorTable(), levels, kLevelDesignatorWord}};
  for (const auto& t : designatorTables) {
    ASSERT_EQ(t.table.size(), t.listed.size());
    for (std::size_t i = 0; i < t.listed.size(); ++i) {
      SCOPED_TRACE(t.listed[i].spelling);
      EXPECT_EQ(t.table[i].kind, t.kind);
      EXPECT_EQ(t.table[i].code, t.listed[i].code);
      EXPECT_STREQ(t.table[i].firstSpelling, t.listed[i].spelling);
      // Checked in both directions: a backward spelling must carry the mark and a forward one must
      // not.
      EXPECT_EQ(t.table[i].mark == 'I', t.listed[i].reversed);
    }
  }
}

TEST_F(CodedWordsTest, CodesWithoutARowGiveNothing) {
  // 13 and 45 are gaps inside the listed codes, and 255 lies just above the highest one, 254. 256
  // would turn into 0 if a code were narrowed to a byte.
  for (const int code : {0, -1, 13, 45, 255, 256}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(GetSuffixAbbreviation(code), nullptr);
    EXPECT_EQ(GetSuffixFirstSpelling(code), nullptr);
    EXPECT_EQ(GetSuffixName(code), nullptr);
    EXPECT_FALSE(IsSuffixCode(code));
    // The preset text shows that an unknown code leaves both outputs as they were instead of
    // clearing them.
    std::string name = "kept", abbreviation = "kept";
    GetSuffixNameAndAbbreviation(code, name, abbreviation);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(abbreviation, "kept");
    // The coded word turns the missing row into an empty text, where the plain lookups return
    // null.
    EXPECT_EQ(CodedWord(code, kSuffixWord).GetText(), "");
    // An unknown code has to be refused before any comparison. A known code with an empty name,
    // such as 206, matches every text.
    EXPECT_FALSE(TextBeginsWithSuffix("STREET", code));
  }
  // 9 is one past the last code of both tables, as directionals and levels each use 1 to 8.
  for (const int code : {0, -1, 9, 255}) {
    EXPECT_EQ(GetDirectionalText(code), nullptr) << code;
    EXPECT_FALSE(IsDirectionalCode(code)) << code;
    EXPECT_EQ(GetLevelDesignatorText(code), nullptr) << code;
  }
  for (const int code : {0, -1, 22, 255}) EXPECT_EQ(GetUnitDesignatorText(code), nullptr) << code;
}

TEST_F(CodedWordsTest, TheFirstRowOfACodeAnswers) {
  // Codes 53, 66, 113, 200 and 245 have two rows or more, and the earlier one must answer: 66
  // gives LN, not LA. Codes 31 and 225 have a first spelling that differs from the abbreviation.
  // Code 200 has a row without name and abbreviation, so it gives empty strings and still counts
  // as a suffix code, unlike the nulls of an unknown code.
  const struct {
    int code;
    const char *abbreviation, *name, *firstSpelling;
  } cases[] = {{31, "FALL", "FALL", "FL"},    {225, "HBRS", "HARBORS", "HRBS"}, {252, "WALK", "WALKS", "WALKS"},
               {53, "HWY", "HIGHWAY", "HWY"}, {66, "LN", "LANE", "LN"},         {200, "", "", "FM"},
               {245, "SPUR", "SPUR", "SPUR"}, {113, "TRL", "TRAIL", "TRL"},     {236, "PKWY", "PARKWAYS", "PKWY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(GetSuffixAbbreviation(c.code), c.abbreviation);
    EXPECT_STREQ(GetSuffixName(c.code), c.name);
    EXPECT_STREQ(GetSuffixFirstSpelling(c.code), c.firstSpelling);
    EXPECT_TRUE(IsSuffixCode(c.code));
    std::string name, abbreviation;
    GetSuffixNameAndAbbreviation(c.code, name, abbreviation);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(abbreviation, c.abbreviation);
  }
  // These three arrays are indexed by code minus one, so their order is the order of the codes and
  // not that of the table rows. NUM leads the units although its row comes after APT.
  const char* directionals[] = {"N", "S", "E", "W", "NE", "NW", "SE", "SW"};
  const char* units[] = {"NUM",  "FRNT", "REAR", "RM",   "STE",  "SPC",  "LOT", "APT",  "TRLR",  "HNGR", "OFC",
                         "PIER", "SIDE", "SLIP", "STOP", "UNIT", "DEPT", "BLQ", "CASA", "CONDO", "BLDG"};
  const char* levels[] = {"FL", "BSMT", "CC", "LBBY", "LOWR", "MEZZ", "PH", "UPPR"};
  // One loop serves both tables because each has exactly the codes 1 to 8.
  for (int code = 1; code <= 8; ++code) {
    EXPECT_STREQ(GetDirectionalText(code), directionals[code - 1]);
    EXPECT_TRUE(IsDirectionalCode(code));
    EXPECT_STREQ(GetLevelDesignatorText(code), levels[code - 1]);
  }
  // Code 4 must give RM although MOOR is the earlier row in the table, so the lookup from code to
  // text cannot simply take the first row here. The backward spellings are found from text to
  // code, as MOOR is in the next test.
  for (int code = 1; code <= 21; ++code) EXPECT_STREQ(GetUnitDesignatorText(code), units[code - 1]);
}

// The key of these lookups is the first spelling, compared whole and with case. FALL is both
// abbreviation and name of code 31 but gives 0, since that row's first spelling is FL. "n" and "ST
// " fail on case and on the trailing blank. PKWY belongs to 81 and 236, and the earlier row wins.
// One text can be known to several tables: EST is suffix 217 and directional 3.
TEST_F(CodedWordsTest, TextsAreFoundExactly) {
  const struct {
    const char* text;
    int suffix, directional, unit, level;
  } cases[] = {
      {"PKWY", 81, 0, 0, 0}, {"FL", 31, 0, 0, 1},    {"I H", 200, 0, 0, 0},    {"LA", 66, 0, 0, 0},
      {"FALL", 0, 0, 0, 0},  {"AVENUE", 0, 0, 0, 0}, {"SPUR", 245, 0, 0, 0},   {"ST", 108, 0, 0, 0},
      {"N", 0, 1, 0, 0},     {"NO", 0, 1, 0, 0},     {"NORTH", 0, 0, 0, 0},    {"EST", 217, 3, 0, 0},
      {"SWE", 0, 8, 0, 0},   {"n", 0, 0, 0, 0},      {"MOOR", 0, 0, 4, 0},     {"RM", 0, 0, 4, 0},
      {"ETIUS", 0, 0, 5, 0}, {"ROOLF", 0, 0, 0, 1},  {"PH", 0, 0, 0, 7},       {"", 0, 0, 0, 0},
      {"ST ", 0, 0, 0, 0},   {"APT", 0, 0, 8, 0},    {"CUTOFF", 206, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(GetSuffixCode(c.text), c.suffix);
    EXPECT_EQ(GetDirectionalCode(c.text), c.directional);
    // Zero is no directional code, so the yes-or-no lookup must agree with a nonzero result.
    EXPECT_EQ(IsDirectionalWord(c.text), c.directional != 0);
    EXPECT_EQ(GetUnitDesignatorCode(c.text), c.unit);
    EXPECT_EQ(GetLevelDesignatorCode(c.text), c.level);
  }
  // Exactly the first spellings of the directional table are directional
  // words.
  int words = 0;
  for (const WordRow& row : DirectionalTable()) words += IsDirectionalWord(row.firstSpelling) ? 1 : 0;
  EXPECT_EQ(words, 18);
}

// The text matches if the suffix's name or its first spelling is a prefix of it, with no check for
// a word end: STONE begins with ST and so matches 108. FLAT matches 31 through FL, FALLS through
// FALL, and FEL through neither. Code 206 has an empty name, which is a prefix of everything, so
// ANYTHING matches, as the empty text does for 200.
TEST_F(CodedWordsTest, ATextBeginsWithASuffixByNameOrFirstSpelling) {
  const struct {
    const char* text;
    int code;
    bool begins;
  } cases[] = {{"STREET NORTH", 108, true}, {"STONE", 108, true}, {"MAIN ST", 108, false},
               {"ANYTHING", 206, true},     {"", 200, true},      {"", 108, false},
               {"FLAT", 31, true},          {"FALLS", 31, true},  {"FEL", 31, false}};
  for (const auto& c : cases) {
    // Passed as a named string so that the last check can show the call left it unchanged.
    std::string text = c.text;
    EXPECT_EQ(TextBeginsWithSuffix(text, c.code), c.begins) << c.text << " " << c.code;
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(CodedWordsTest, CodedWordsGiveTheTextOfTheirKind) {
  // For suffixes the text is the abbreviation, not the first spelling: 200 gives "" although its
  // row is spelled FM. Codes 1 and 4 have a row in each of the four tables, so it is the kind 9
  // that leaves those two empty.
  const struct {
    std::int32_t code, kind;
    std::string text;
  } cases[] = {{4, kUnitDesignatorWord, "RM"},
               {53, kSuffixWord, "HWY"},
               {200, kSuffixWord, ""},
               {4, 9, ""},
               {1, 9, ""},
               {8, kDirectionalWord, "SW"},
               {1, kLevelDesignatorWord, "FL"},
               {0, kSuffixWord, ""},
               {0, kDirectionalWord, ""},
               {5, kUnitDesignatorWord, "STE"},
               {9, kDirectionalWord, ""},
               {108, kSuffixWord, "ST"}};
  for (const auto& c : cases) {
    CodedWord word(c.code, c.kind);
    EXPECT_EQ(word.GetText(), c.text) << c.code << " of kind " << c.kind;
    // Asked a second time because the word keeps its text after the first answer, and the kept
    // text must be the same.
    EXPECT_EQ(word.GetText(), c.text) << c.code << " of kind " << c.kind;
  }
}

// A word keeps the text it found; the tables need not stay loaded.
TEST(CodedWordCacheTest, AWordKeepsItsTextOnceFound) {
  // Both words are built while the indexes are empty, which shows that building one looks nothing
  // up. The lookup waits for the first GetText.
  CodedWord street(108, kSuffixWord);
  CodedWord unloaded(53, kSuffixWord);
  {
    const tarnwicktest::LoadedWordTables tables;
    EXPECT_EQ(street.GetText(), "ST");
  }
  EXPECT_EQ(street.GetText(), "ST");
  // This word was not asked while the tables were loaded, so it has nothing kept and finds nothing
  // now.
  EXPECT_EQ(unloaded.GetText(), "");
  // Confirms that the indexes really are empty here, so the ST above can only have come from the
  // word itself.
  EXPECT_EQ(GetSuffixAbbreviation(108), nullptr);
}

TEST_F(CodedWordsTest, IndexesHoldEveryRowAndLoadingAgainAddsCopiesBehind) {
  EXPECT_EQ(SuffixByCode.size(), 213u);
  // Keyed by first spelling in spite of its name: INTERSTATE, its last key below, comes from a row
  // without an abbreviation. That is why it has an entry for every row.
  EXPECT_EQ(SuffixByAbbreviation.size(), 213u);
  EXPECT_EQ(DirectionalByCode.size(), 18u);
  EXPECT_EQ(DirectionalByWord.size(), 18u);
  EXPECT_EQ(DesignatorByCode.size(), 26u);
  EXPECT_EQ(DesignatorByWord.size(), 26u);
  EXPECT_EQ(LevelByCode.size(), 9u);
  EXPECT_EQ(LevelByWord.size(), 9u);
  // The name index holds just these three names, so a full name such as AVENUE cannot be found
  // through it.
  ASSERT_EQ(SuffixByName.size(), 3u);
  EXPECT_EQ(SuffixByName.find("BYPASS")->second.code, 148);
  EXPECT_EQ(SuffixByName.find("LOOP")->second.code, 146);
  EXPECT_EQ(SuffixByName.find("MALL")->second.code, 183);
  // Rows of one code keep table order.
  const auto lanes = SuffixByCode.equal_range(66);
  // The distance is asserted before the first row is read. Equal keys stay in insertion order,
  // which puts LN before LA and makes the first row the answer for code 66.
  ASSERT_EQ(std::distance(lanes.first, lanes.second), 2);
  EXPECT_STREQ(lanes.first->second.firstSpelling, "LN");
  // Texts order by length first.
  EXPECT_EQ(SuffixByAbbreviation.begin()->first.size(), 2u);
  // At ten letters this is the longest first spelling. Plain byte order would have put XRDS last.
  EXPECT_EQ(SuffixByAbbreviation.rbegin()->first, "INTERSTATE");
  // A second load appends instead of replacing, so 213 rows become 426 and three names become six.
  // The copies land behind the rows already there, and lookups that take the first match answer as
  // before.
  LoadSuffixTable();
  LoadUnitDesignatorTable();
  EXPECT_EQ(SuffixByCode.size(), 426u);
  EXPECT_EQ(SuffixByName.size(), 6u);
  EXPECT_STREQ(GetSuffixAbbreviation(31), "FALL");
  EXPECT_STREQ(GetUnitDesignatorText(4), "RM");
  EXPECT_EQ(GetSuffixCode("PKWY"), 81);
}

TEST_F(CodedWordsTest, ClearingEmptiesTheIndexes) {
  // The four tables are emptied by two separate calls. This one covers suffixes and directionals
  // and must leave the designators alone, which the APT lookup below checks.
  ClearSuffixAndDirectionalTables();
  EXPECT_TRUE(SuffixByCode.empty() && SuffixByAbbreviation.empty() && SuffixByName.empty());
  EXPECT_TRUE(DirectionalByCode.empty() && DirectionalByWord.empty());
  EXPECT_STREQ(GetUnitDesignatorText(8), "APT");
  ClearDesignatorTables();
  EXPECT_TRUE(DesignatorByCode.empty() && DesignatorByWord.empty() && LevelByCode.empty() && LevelByWord.empty());
  // On empty indexes the lookups keep their usual results for a miss: null for a text, 0 for a
  // code.
  EXPECT_EQ(GetSuffixAbbreviation(108), nullptr);
  EXPECT_EQ(GetDirectionalCode("N"), 0);
  EXPECT_EQ(GetUnitDesignatorText(8), nullptr);
  EXPECT_EQ(GetLevelDesignatorCode("FL"), 0);
}

// Length decides before content, so ZZ sorts ahead of AAA. Equal texts must compare false both
// ways, or a map using this order could not recognise a key it already holds.
TEST(LengthFirstLessTest, ShorterTextsComeFirstThenBytesUnsigned) {
  const LengthFirstLess less;
  EXPECT_TRUE(less("ZZ", "AAA"));
  EXPECT_FALSE(less("AAA", "ZZ"));
  EXPECT_TRUE(less("AB", "AC"));
  EXPECT_FALSE(less("AB", "AB"));
  // 0xC9 is 201 as an unsigned byte and follows A, which is 65. As a signed char it would be -55
  // and come first, so the order would depend on the platform's char.
  EXPECT_TRUE(less("A", "\xC9"));
  EXPECT_FALSE(less("\xC9", "A"));
}

}  // namespace
