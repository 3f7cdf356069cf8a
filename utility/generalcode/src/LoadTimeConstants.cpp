/*
 * Defines the constants and a few shared objects that the library sets up while it loads. The
 * string_view tables are built at compile time, whereas the std::string domains, the state map and
 * the promise are constructed at load time, in the order written here. Code that runs in another
 * unit's static initialisers can therefore count on the first kind but not on the second. The
 * locks, the promise and the future are mutable state for the whole process.
 */
#include "generalcode/LoadTimeConstants.h"

#include "platform/text.h"

namespace {
// Domain names are lower-cased once here because the logger keeps its levels in a map with exact
// string keys, where "DPV" and "dpv" would be two domains.
std::string Domain(const char* name) { return platform::ToLowerAscii(name); }
}  // namespace

const std::string moduleLogDomain = Domain("Tolvane");
const std::string dataFileInfoRegLogDomain = Domain("DataFileInfoReg");
// The dot matters: the logger takes the text before the first one as the parent, so this domain
// inherits from "usimplementation" when it has no level of its own.
const std::string batchLogDomain = Domain("USImplementation.USBatchImplementation");
const std::string browserLogDomain = Domain("USBrowser");
const std::string matchingModuleLogDomain = Domain("MatchingModule");
// With two dots the parent is still the text before the first, "property", and not "property.us".
const std::string propertyAccessLogDomain = Domain("Property.US.Access");
const std::string dataFilesLogDomain = Domain("DataFiles");
const std::string usMatchingLogDomain = Domain("USMatching");
const std::string dataFileInfoLogDomain = Domain("DataFileInfo");
const std::string dataFileInfoIniLogDomain = Domain("DataFileInfoINI");
const std::string singleLogDomain = Domain("USImplementation.USSingleImplementation");
const std::string assertLogDomain = Domain("Assert");
const std::string dpvLogDomain = Domain("DPV");
const std::string cassTotalsLogDomain = Domain("CASSTotals");

// The texts and lists below are constant-initialised, so units that read them
// while the library loads never see them unbuilt.
constinit const std::array<std::string_view, 25> lacsLinkFileNames{
    "llk_X11",
    "llk_CLN.DAT",
    "llk_HINT.LST",
    "llk_crd.dat",
    "llk.HSL",
    "llk.HSA",
    "llk_dsc.dat",
    "LLK.hs1",
    "LLK.hs2",
    "LLK.hs3",
    "LLK.hs4",
    "LLK.hs5",
    "LLK.hs6",
    "llk_LCD",
    "llk_lln.dat",
    "llk_pno.dat",
    "llk_RV9.esd",
    "llk_sno.dat",
    "llk_nam.dat",
    "llk_Suf.Dat",
    "llkhdr01.dat",
    "llk_LeftRite.txt",
    "llk_STRNAME.TXT",
    "llk_URBX.LST",
    "llk_CZP.DAT"};

constinit const std::array<std::string_view, 6> positionWords{"EAST", "WEST", "NORTH", "SOUTH", "UPPER", "LOWER"};
// The nine entries line up by position with the replacements below, so order and length of the two
// arrays must be changed together.
constinit const std::array<std::string_view, 9> repeatedDigitWords{"1111", "2222", "3333", "4444", "5555",
                                                                    "6666", "7777", "8888", "9999"};
// "1111" stands opposite "2345" and "5555" opposite "6789". From "6666" on the runs start again at
// "2345", since a run from 7 would go past 9.
constinit const std::array<std::string_view, 9> repeatedDigitReplacements{"2345", "3456", "4567", "5678", "6789",
                                                                           "2345", "3456", "4567", "5678"};
// Entries are padded with blanks to four characters. A trimmed "PH" is not equal to "PH  ", so a
// comparison has to use the padded form.
constinit const std::array<std::string_view, 9> rangelessUnitDesignators{"BSMT", "FRNT", "LBBY", "LOWR", "OFC ",
                                                                          "PH  ", "REAR", "SIDE", "UPPR"};
constinit const std::string_view poBoxText = "PO BOX";
constinit const std::string_view openBracketText = "[";
constinit const std::string_view closeBracketText = "]";
constinit const std::string_view hyphenText = "-";

// The long form comes first here and in the park table, but second in the mount and suffix tables,
// so a reader has to know which column to match. This table also has no blank last row, unlike the
// other three.
constinit const std::array<AbbreviationRow, 1> heightAbbreviation{AbbreviationRow{"HEIGHT", "HTS"}};
// The blank last row counts towards the declared size, so a loop over the whole array meets it as
// well.
constinit const std::array<AbbreviationRow, 2> mountAbbreviations{AbbreviationRow{"MT", "MOUNT"}, AbbreviationRow{"", ""}};
constinit const std::array<AbbreviationRow, 2> parkAbbreviations{AbbreviationRow{"PARK", "PK"}, AbbreviationRow{"", ""}};
// The first column is not sorted ("BYU" comes before "BCH"), so it cannot be searched by halves.
// Several short forms may share one long form, as "BLF" and "BLUF" do, which makes the reverse
// lookup ambiguous. "MT" gives "MOUNTAIN" here but "MOUNT" in the mount table. A new row needs a
// larger size in the type and belongs before the blank row.
constinit const std::array<AbbreviationRow, 86> streetSuffixExpansions{
    AbbreviationRow{"ARC", "ARCADE"},
    AbbreviationRow{"BYU", "BAYOU"},
    AbbreviationRow{"BCH", "BEACH"},
    AbbreviationRow{"BND", "BEND"},
    AbbreviationRow{"BLF", "BLUFF"},
    AbbreviationRow{"BLUF", "BLUFF"},
    AbbreviationRow{"BLFS", "BLUFFS"},
    AbbreviationRow{"BTM", "BOTTOM"},
    AbbreviationRow{"BR", "BRANCH"},
    AbbreviationRow{"BRG", "BRIDGE"},
    AbbreviationRow{"BRK", "BROOK"},
    AbbreviationRow{"BRKS", "BROOKS"},
    AbbreviationRow{"CP", "CAMP"},
    AbbreviationRow{"CYN", "CANYON"},
    AbbreviationRow{"CPE", "CAPE"},
    AbbreviationRow{"CTR", "CENTER"},
    AbbreviationRow{"CLF", "CLIFF"},
    AbbreviationRow{"CLB", "CLUB"},
    AbbreviationRow{"CMNS", "COMMONS"},
    AbbreviationRow{"COR", "CORNER"},
    AbbreviationRow{"CT", "COURT"},
    AbbreviationRow{"CV", "COVE"},
    AbbreviationRow{"CRK", "CREEK"},
    AbbreviationRow{"CRES", "CRESCENT"},
    AbbreviationRow{"CRST", "CREST"},
    AbbreviationRow{"XING", "CROSSING"},
    AbbreviationRow{"DL", "DALE"},
    AbbreviationRow{"DV", "DIVIDE"},
    AbbreviationRow{"EST", "ESTATE"},
    AbbreviationRow{"FLS", "FALLS"},
    AbbreviationRow{"FRY", "FERRY"},
    AbbreviationRow{"FLD", "FIELD"},
    AbbreviationRow{"FLT", "FLAT"},
    AbbreviationRow{"FLTS", "FLATS"},
    AbbreviationRow{"FRST", "FOREST"},
    AbbreviationRow{"FRK", "FORK"},
    AbbreviationRow{"FRKS", "FORKS"},
    AbbreviationRow{"GDN", "GARDEN"},
    AbbreviationRow{"GTWY", "GATEWAY"},
    AbbreviationRow{"GLN", "GLEN"},
    AbbreviationRow{"GRN", "GREEN"},
    AbbreviationRow{"GRV", "GROVE"},
    AbbreviationRow{"HBR", "HARBOR"},
    AbbreviationRow{"HTS", "HEIGHTS"},
    AbbreviationRow{"HLS", "HILLS"},
    AbbreviationRow{"HOLW", "HOLLOW"},
    AbbreviationRow{"IS", "ISLAND"},
    AbbreviationRow{"KYS", "KEYS"},
    AbbreviationRow{"LK", "LAKE"},
    AbbreviationRow{"LKS", "LAKES"},
    AbbreviationRow{"LNDG", "LANDING"},
    AbbreviationRow{"LF", "LOAF"},
    AbbreviationRow{"LDG", "LODGE"},
    AbbreviationRow{"MNR", "MANOR"},
    AbbreviationRow{"MDW", "MEADOW"},
    AbbreviationRow{"MDWS", "MEADOWS"},
    AbbreviationRow{"ML", "MILL"},
    AbbreviationRow{"MSN", "MISSION"},
    AbbreviationRow{"MT", "MOUNTAIN"},
    AbbreviationRow{"MTN", "MOUNTAIN"},
    AbbreviationRow{"ORCH", "ORCHARD"},
    AbbreviationRow{"PNE", "PINE"},
    AbbreviationRow{"PNES", "PINES"},
    AbbreviationRow{"PLN", "PLAIN"},
    AbbreviationRow{"PLZ", "PLAZA"},
    AbbreviationRow{"PT", "POINT"},
    AbbreviationRow{"PRT", "PORT"},
    AbbreviationRow{"PR", "PRAIRIE"},
    AbbreviationRow{"RNCH", "RANCH"},
    AbbreviationRow{"RPDS", "RAPIDS"},
    AbbreviationRow{"RDG", "RIDGE"},
    AbbreviationRow{"RIV", "RIVER"},
    AbbreviationRow{"SHL", "SHOAL"},
    AbbreviationRow{"SHRS", "SHORES"},
    AbbreviationRow{"SPG", "SPRING"},
    AbbreviationRow{"STRM", "STREAM"},
    AbbreviationRow{"SMT", "SUMMIT"},
    AbbreviationRow{"ST", "STREET"},
    AbbreviationRow{"TERR", "TERRACE"},
    AbbreviationRow{"TRAK", "TRACK"},
    AbbreviationRow{"VLY", "VALLEY"},
    AbbreviationRow{"VW", "VIEW"},
    AbbreviationRow{"VLG", "VILLAGE"},
    AbbreviationRow{"VIS", "VISTA"},
    AbbreviationRow{"WL", "WELL"},
    AbbreviationRow{"", ""}};

// Maps postal state codes to numeric FIPS codes. The military codes AA, AE and AP carry 0 and ZZ
// carries -1, so a caller must not take every hit for a real state number. The map is const, which
// rules out operator[]; an unknown code has to be handled through find or at.
const std::map<platform::CString, std::int32_t> stateFipsCodes{
    {"AA", 0},
    {"AE", 0},
    {"AK", 2},
    {"AL", 1},
    {"AP", 0},
    {"AR", 5},
    {"AS", 60},
    {"AZ", 4},
    {"CA", 6},
    {"CO", 8},
    {"CT", 9},
    {"DC", 11},
    {"DE", 10},
    {"FL", 12},
    {"FM", 64},
    {"GA", 13},
    {"GU", 66},
    {"HI", 15},
    {"IA", 19},
    {"ID", 16},
    {"IL", 17},
    {"IN", 18},
    {"KS", 20},
    {"KY", 21},
    {"LA", 22},
    {"MA", 25},
    {"MD", 24},
    {"ME", 23},
    {"MH", 68},
    {"MI", 26},
    {"MN", 27},
    {"MO", 29},
    {"MP", 69},
    {"MS", 28},
    {"MT", 30},
    {"NC", 37},
    {"ND", 38},
    {"NE", 31},
    {"NH", 33},
    {"NJ", 34},
    {"NM", 35},
    {"NV", 32},
    {"NY", 36},
    {"OH", 39},
    {"OK", 40},
    {"OR", 41},
    {"PA", 42},
    {"PR", 72},
    {"PW", 70},
    {"RI", 44},
    {"SC", 45},
    {"SD", 46},
    {"TN", 47},
    {"TX", 48},
    {"UT", 49},
    {"VA", 51},
    {"VI", 78},
    {"VT", 50},
    {"WA", 53},
    {"WI", 55},
    {"WV", 54},
    {"WY", 56},
    {"ZZ", -1}};

constinit const std::string_view unitedStatesCode = "US";

const std::string registrySectionName = "Registry";

// A std::mutex is constant-initialised, so this lock can be taken even before the objects built at
// load time exist.
std::mutex jsonConfigurationLock;

std::mutex semanticStringTableLock;
SemanticStringTableHolder semanticStringTableHolder;

// A promise takes one value and gives out one future. A second round therefore needs a fresh
// promise assigned here.
std::promise<std::int32_t> browseDialogPromise;
// Starts without shared state, so it must be assigned from a promise before anything waits on it.
std::future<std::int32_t> browseDialogFuture;

// Built ahead of the objects without a priority, so that the engine library's
// font preparation, which runs among those, always finds it.
__attribute__((init_priority(1000))) std::map<std::int32_t, platform::LogFont> browserFontDescriptions;
