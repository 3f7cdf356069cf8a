/*
 * Holds the address vocabulary: written state names, abbreviations, unit words and message texts.
 * LoadStateNames derives from the state rows a name-sorted index, a look-up from last words to
 * rows, and a sorted list of distinct codes; LoadVocabulary measures the abbreviation pairs and
 * gathers the word lists. Each builds its tables aside and moves them into a holder when complete.
 * The accessors fall back to an empty object before loading and after unloading, and the
 * references they give to loaded tables end with the next load or unload. ConstantTexts needs no
 * load step.
 */
#include "plenzor/modules/reference_lists.h"

#include <memory>

#include "platform/text.h"
#include "plenzor/modules/words.h"

namespace plenzor::shared {

namespace {

// One written form and its two-letter code. A code may have many rows, WV has eight, misspellings
// among them, so a name leads to one code while a code does not lead to one name. The position of
// a row is its identity: the sort index and the word references store row numbers.
struct StateRow {
  const char* code;
  const char* name;
};

// The written forms of state, territory, military and province names with
// their codes, in row order.
const StateRow kStateRows[] = {
    {"AL", "ALA"},
    {"AL", "ALABAMA"},
    {"AL", "ALABAMBA"},
    {"AK", "ALASKA"},
    {"AB", "ALB"},
    {"AB", "ALBERTA"},
    {"AB", "ALTA"},
    {"AZ", "ARIZ"},
    {"AZ", "ARIZONA"},
    {"AR", "ARK"},
    {"AR", "ARKANSAS"},
    {"AA", "ARMED FORCES AMERICAS"},
    {"AE", "ARMED FORCES EUROPE"},
    {"AP", "ARMED FORCES PACIFIC"},
    {"AS", "AMERICAN SAMOA"},
    {"BC", "B COL"},
    {"BC", "British Columbia"},
    {"CA", "CAL"},
    {"CA", "CALIF"},
    {"CA", "CALIFORNIA"},
    {"CO", "COLARADO"},
    {"CO", "COLO"},
    {"CO", "COLORADO"},
    {"CT", "CONN"},
    {"CT", "CONNECTICUT"},
    {"CT", "CONNECTICUTT"},
    {"CT", "CONNETICUT"},
    {"DE", "DEL"},
    {"DE", "DELA"},
    {"DE", "DELAWARE"},
    {"DC", "DIST COL"},
    {"DC", "DIST COLUMBIA"},
    {"DC", "DISTRICT OF COLUMBIA"},
    {"FM", "MICRONESIA"},
    {"FM", "FEDERATED STATES OF MICRONESIA"},
    {"FL", "FLA"},
    {"FL", "FLOR"},
    {"FL", "FLORIDA"},
    {"GA", "GEO"},
    {"GA", "GEORGIA"},
    {"GU", "GUAM"},
    {"HI", "HAW"},
    {"HI", "HAWAI"},
    {"HI", "HAWAII"},
    {"ID", "IDA"},
    {"ID", "IDAHO"},
    {"IL", "ILL"},
    {"IL", "ILLINOIS"},
    {"IN", "IND"},
    {"IN", "INDIANA"},
    {"IA", "IOWA"},
    {"KS", "KAN"},
    {"KS", "KANSAS"},
    {"KY", "KEN"},
    {"KY", "KENTUCKY"},
    {"NF", "LABR"},
    {"NF", "LABRADOR"},
    {"LA", "LOUISIANA"},
    {"LA", "LOUISIANNA"},
    {"ME", "MAINE"},
    {"MB", "MAN"},
    {"MB", "MANITOBA"},
    {"MH", "MARSHALL ISLANDS"},
    {"MD", "MARYLAND"},
    {"MA", "MASS"},
    {"MA", "MASSACHUSETTES"},
    {"MA", "MASSACHUSETTS"},
    {"MI", "MICH"},
    {"MI", "MICHIGAN"},
    {"MN", "MINN"},
    {"MN", "MINNESOTA"},
    {"MS", "MISS"},
    {"MS", "MISSIPPI"},
    {"MS", "MISSISSIPPI"},
    {"MO", "MISSOURI"},
    {"MT", "MONT"},
    {"MT", "MONTANA"},
    {"NC", "N CAR"},
    {"NC", "N CAROLINA"},
    {"ND", "N DAK"},
    {"ND", "N DAKOTA"},
    {"NH", "N HAMP"},
    {"NH", "N HAMPSHIRE"},
    {"NJ", "N JER"},
    {"NJ", "N JERSEY"},
    {"NM", "N MEX"},
    {"NM", "N MEXICO"},
    {"NS", "N SCOTIA"},
    {"NY", "N YORK"},
    {"NE", "NEB"},
    {"NE", "NEBR"},
    {"NE", "NEBRASKA"},
    {"NV", "NEV"},
    {"NV", "NEVADA"},
    {"NB", "NEW BRUNSWICK"},
    {"NH", "NEW HAMP"},
    {"NH", "NEW HAMPSHIRE"},
    {"NJ", "NEW JERSEY"},
    {"NM", "NEW MEX"},
    {"NM", "NEW MEXICO"},
    {"NY", "NEW YORK"},
    {"NF", "NEWFOUNDLAND"},
    {"NF", "NEWFOUNDLAND AND LABRADOR"},
    {"NF", "NFLD"},
    {"NC", "NO CAROLINA"},
    {"NC", "N CAR"},
    {"NC", "NO CAR"},
    {"ND", "NO DAK"},
    {"ND", "NO DAKOTA"},
    {"ND", "N DAK"},
    {"NS", "NO SCOTIA"},
    {"NC", "NORTH CAROLINA"},
    {"ND", "NORTH DAKOTA"},
    {"NS", "NOVA SCOTIA"},
    {"NU", "NUNAVUT"},
    {"NT", "NORTHWEST TERRITORIES"},
    {"NT", "NWT"},
    {"OH", "OHIO"},
    {"OK", "OKLA"},
    {"OK", "OKLAHOMA"},
    {"ON", "ONT"},
    {"ON", "ONTARIO"},
    {"OR", "ORE"},
    {"OR", "OREGON"},
    {"PR", "P RICO"},
    {"PW", "PALAU"},
    {"PA", "PENN"},
    {"PA", "PENNA"},
    {"PA", "PENNS"},
    {"PA", "PENNSYLVANIA"},
    {"PA", "PENSYLVANIA"},
    {"PE", "PRINCE EDWARD ISLAND"},
    {"PR", "PUERTO RICO"},
    {"QC", "PQ"},
    {"QC", "QUE"},
    {"QC", "QUEBEC"},
    {"RI", "R IS"},
    {"RI", "R ISLAND"},
    {"RI", "RHODE IS"},
    {"RI", "RHODE ISLAND"},
    {"SC", "S CAR"},
    {"SC", "S CAROLINA"},
    {"SD", "S DAK"},
    {"SD", "S DAKOTA"},
    {"SK", "SASK"},
    {"SK", "SASKATCHEWAN"},
    {"SK", "SASKATCHUAN"},
    {"SC", "SO CAR"},
    {"SC", "SO CAROLINA"},
    {"SD", "SO DAK"},
    {"SD", "SO DAKOTA"},
    {"SC", "SOUTH CAROLINA"},
    {"SD", "SOUTH DAKOTA"},
    {"TN", "TENESEE"},
    {"TN", "TENESSEE"},
    {"TN", "TENN"},
    {"TN", "TENNESEE"},
    {"TN", "TENNESSEE"},
    {"TX", "TEX"},
    {"TX", "TEXAS"},
    {"UT", "UTAH"},
    {"VI", "V IS"},
    {"VT", "VER"},
    {"VT", "VERMONT"},
    {"VA", "VIR"},
    {"VA", "VIRG"},
    {"VI", "VIRGIN IS"},
    {"VI", "VIRGIN ISLANDS"},
    {"VA", "VIRGINIA"},
    {"WV", "W VA"},
    {"WV", "W VIR"},
    {"WV", "W VIRG"},
    {"WV", "W VIRGINIA"},
    {"WA", "WASH"},
    {"WA", "WASHINGTON"},
    {"WV", "WEST VA"},
    {"WV", "WEST VIR"},
    {"WV", "WEST VIRGINIA"},
    {"WV", "WEST VIRGINA"},
    {"WI", "WIS"},
    {"WI", "WISC"},
    {"WI", "WISCONSIN"},
    {"WY", "WYOM"},
    {"WY", "WYOMING"},
    {"YT", "YUKON"},
};
// Abbreviation pairs as stored: each word with a blank before and after it.
const WordPair kAbbreviationPairs[] = {
    {" PKY ", " PARKWAY "},
    {" BYP ", " BYPASS "},
    {" CV ", " COVE "},
    {" BCH ", " BEACH "},
    {" MTN ", " MOUNTAIN "},
    {" PK ", " PARK "},
    {" SHR ", " SHORE "},
    {" RDG ", " RIDGE "},
    {" BRK ", " BROOK "},
    {" BOX ", " # "},
    {" SQ ", " SQUARE "},
    {" CTR ", " CENTER "},
    {" HL ", " HILL "},
    {" VIS ", " VISTA "},
    {" ORCH ", " ORCHARD "},
    {" FWY ", " FREEWAY "},
    {" FRWY ", " FREEWAY "},
    {" HWY ", " HIGHWAY "},
    {" HYW ", " HIGHWAY "},
    {" HIW ", " HIGHWAY "},
    {" HGWY ", " HIGHWAY "},
    {" EXPWY ", " EXPRESSWAY "},
    {" EXPRWY ", " EXPRESSWAY "},
    {" LP ", " LOOP "},
    {" FRST ", " FOREST "},
    {" SMT ", " SUMMIT "},
    {" SPG ", " SPRING "},
    {" CLL ", " CALLE "},
    {" CR ", " CIRCLE "},
    {" CI ", " CIRCLE "},
    {" CIRR ", " CIRCLE "},
    {" CIRCE", " CIRCLE "},
    {" CK ", " CREEK "},
    {" LK ", " LAKE "},
    {" PY ", " PARKWAY "},
    {" PTE ", " POINT "},
    {" TNPK ", " TURNPIKE "},
    {" BLVDE ", " BOULEVARD "},
    {" PKE ", " PIKE "},
    {" GOV ", " GOVERNOR "},
    {" TWP ", " TOWNSHIP "},
    {" SR ", " STATE ROAD "},
    {" PR ", " PRIVATE ROAD "},
    {" CNTY ", " COUNTY "},
    {" CTY ", " COUNTY "},
    {" CO ", " COUNTY "},
    {" MT ", " MOUNT "},
    {" WTPT ", " WATERPORT "},
    {" ROUT ", " ROUTE "},
    {" MEM ", " MEMORIAL "},
    {" NYS ", " STATE "},
    {" CH ", " CHURCH "},
    {" SP ", " SPC "},
    {" MTRWY ", " MOTORWAY "},
    {" RAOD ", " ROAD "},
    {" INDUSTRIAL ", " IND "},
    {" ARIZ ", " ARIZONA "},
    {" PT ", " POINT "},
    {" ACC ", " ACCESS "},
    {" PRKWY ", " PARKWAY "},
    {" HD ", " HEAD "},
    {" CAPT ", " CAPTAIN "},
    {" PRIN ", " PRINCESS. With each pair goes a length record (short length, long length, long minus short), computed at load "},
};
// Unlike the abbreviation pairs, these words carry no blanks at the ends and get no length
// records. The left word need not be shorter: CUTY and CITY both have four letters.
const WordPair kNamePlacePairs[] = {
    {"CHAS", "CHARLES"},
    {"CINTI", "CINCINNATI"},
    {"EDW", "EDWARD"},
    {"GEO", "GEORGE"},
    {"JAS", "JAMES"},
    {"JOS", "JOSEPH"},
    {"ROBT", "ROBERT"},
    {"WM", "WILLIAM"},
    {"CUTY", "CITY"},
    {"CATY", "CITY"},
    {"ROGURS", "ROGERS"},
    {"COLUMBIS", "COLUMBUS"},
    {"SPNGS", "SPRINGS"},
};
// In the first three strings every word, the first and last too, has a blank on both sides, so a
// search for a word with its blanks hits whole words only: EAST with blanks is not found in
// NORTHEAST. LoadVocabulary counts strings 1 and 2, so their positions are fixed.
const char* const kWordStrings[] = {" NORTHEAST NORTHWEST SOUTHEAST SOUTHWEST ", " NORTH SOUTH EAST WEST LANE BAY WAY LOOP PARK ", " HIGHWAY CIRCLE BOULEVARD PLACE COURT PARKWAY EXPRESSWAY TURNPIKE SQUARE TRAIL VISTA HEIGHTS TERRACE COVE PATH ", "OF"};
// Codes in groups, separated by blanks. The groups overlap: the last string repeats the codes of
// the first three. NL and MP occur here and in no state row, so a code added here does not show up
// in StateCodes, nor the other way round.
const char* const kStateCodeStrings[] = {"AA AE AP", "CT MA ME NH NJ RI VT", "PR VI", "AB BC MB NB NF NL NS NT NU ON PE QC SK YT", "AA AE AK AL AP AR AS AZ CA CO CT DC DE FM FL GA GU HI IA ID IL IN KS KY LA MA MD ME MH MI MN MO MP MS MT NC ND NE NH NJ NM NV NY OH OK OR PA PR PW RI SC SD TN TX UT VA VI VT WA WI WV WY"};
const char* const kFloorWords[] = {"FL", "FLO", "FLOOR", "FLR"};
// Longer and variant spellings; FLO, FLOOR and FLR are in kFloorWords too, so a change to the
// floor forms touches both lists.
const char* const kUnitWords[] = {"#", "APART", "APARTMENT", "APARTMNT", "APARTMT", "BASEMENT", "BASEMNT", "BASEMT", "BASMNT", "BASMT", "BLD", "BSMNT", "BUILDING", "DEPARTMENT", "FLO", "FLOOR", "FLR", "FRONT", "HANGER", "HANGR", "LOBBY", "LOWER", "LT", "OFFC", "OFFICE", "PEIR", "PENTHOUS", "PENTHOUSE", "PENTHSE", "PMB", "PNTHS", "PNTHSE", "ROOM", "SDE", "SLP", "SMT", "STP", "SUITE", "TRAILER", "TRLRS", "UNT", "UPPER", "FRONT"};
// This list and the next share no entry, so a form found here settles which kind of unit it is.
const char* const kUnitsWithNumber[] = {"APT", "BLDG", "DEPT", "FL", "HNGR", "LOT", "PIER", "RM", "SLIP", "SPC", "STOP", "STE", "TRLR", "UNIT"};
const char* const kUnitsWithoutNumber[] = {"BSMT", "FRNT", "KEY", "LBBY", "LOWR", "OFC", "PH", "REAR", "SIDE", "UPPR"};
const char* const kEngineNames[] = {"Jevra", "AMS", "Jevra", ""};
const char* const kEngineErrorCategories[] = {"Error opening a file", "Error reading a file", "Error writing to a file", "Error finding a file", "Data files are not syncronized", "Compatibility error", "Memory error", "DPV error", "SuiteLink error", "Abbreviated street error"};
// Reserved at index 5 keeps the later texts in place: without it, DPV Resolved Multiple Response
// would move from 6 to 5.
const char* const kResultTexts[] = {"Firm Too Long", "Firm Abbreviated", "Address Too Long", "Address Not Standardized", "Address Abbreviated", "Reserved", "DPV Resolved Multiple Response", "SuiteLink Exact Match", "5-Digit ZIP Code Latitude/Longitude Assignment", "9-Digit ZIP Code Latitude/Longitude Assignment"};
const char* const kInputTexts[] = {"Delivery Address Line Used", "Alternate Address Line 1 Used", "Alternate Address Line 2 Used", "Firm Line Used", "Parsed Address Fields Used", "Apt/Suite Field Used", "Urbanization Assigned", "Urbanization Changed", "Urbanization Abbreviated", "County Name Abbreviated"};
// Twenty-six texts, as many as there are letters. Reserved at index 22 holds a place so that
// Unique ZIP Code Default stays at 23.
const char* const kFootnoteTexts[] = {"ZIP Code Corrected", "City/State Corrected", "Invalid City/State/ZIP", "Non-Deliverable Address", "ZIP Assigned for Mult Response", "Address Not Found", "Firm Used in Address", "Missing Apt/Ste Number", "Insufficient/Incorrect Data", "Dual Address Identified", "Cardinal Rule Multiple Response", "Delivery Address Component Chg", "Street Name Spelling Changed", "Delivery Address Standardized", "Plus 4/CRRT Multiple Response", "Better Delivery Address Exists", "Early Warning System Match", "City Abbreviated", "Incorrect Secondary Number", "Magnet Street Multiple Response", "Unofficial PO Name", "Unverifiable City/State", "Reserved", "Unique ZIP Code Default", "ZIP Code Removed", "ZIP Move Match"};
const char* const kRecordTypes[] = {"Multi-Carrier", "Firm", "General Delivery", "Highrise or Apt Bld", "Military", "PO Box", "Route (RR/HC)", "Street", "Unique 5-Digit"};
const char* const kReturnTexts[] = {"Invalid Address", "Invalid City/State/ZIP", "Invalid State", "Invalid City", "Insufficient Data", "Address Not Found", "Multiple Responses", "Single Response", "Default Response", "Non-Deliverable", "Non-USPS ZIP"};
const char* const kDataPathNames[] = {"ADDRESS1", "ADDRINDEX", "CITYSTATE", "CROSSREF", "SYSTEM", "EWS", "LTRAVEL"};
// Indexes 2 to 9 are the destination kinds and 10 to 17 the origin kinds. Origin Courtesy Reply
// Cards is last at 17, apart from its letters and flats at 10 and 11, so a card's index cannot be
// reckoned from that of its letters.
const char* const kMailCategories[] = {"Destination", "Origin", "Destination First Class Letters", "Destination First Class Flats", "Destination Standard Letters", "Destination Standard Flats", "Destination Periodical Letters", "Destination Periodical Flats", "Destination First Class Cards", "Destination Standard Cards", "Origin Courtesy Reply Letters", "Origin Courtesy Reply Flats", "Origin Business Reply Letters", "Origin Business Reply Flats", "Origin Business Reply Cards", "Origin QBRM Letters", "Origin QBRM Cards", "Origin Courtesy Reply Cards"};
// The first message is at index 1, so File open error is 8 and Invalid handle 13.
const char* const kHashErrors[] = {"", "Internal error", "Invalid hash type", "Invalid buffer", "Invalid buffer size", "Invalid digest", "Invalid key", "Invalid file name", "File open error", "File seek error", "File read error", "Not a keyed hash type", "Too many open handles", "Invalid handle"};
const char* const kDpvFootnoteCodes[] = {"", "", "BB", "U1", "F1", "G1", "N1", "CC", "RR", "R1", "NL", "R7", "PB"};
const char* const kDpvFootnoteCodes2[] = {"", "AA", "A1", "M1", "M3", "P1", "P3"};
const char* const kDpvFileStems[] = {"dph", "dphe", "", ""};
// Goes by the same index as kFieldTypeShortNames: 3 is Logical and BOOL, 13 is Auto increment
// (long) and AUTOINC. A type must be added to both at the same place.
const char* const kFieldTypeNames[] = {"Char string", "Number", "Memo (blob)", "Logical", "Date", "Float", "LOCKINFO", "OLE object (blob)", "Binary data (blob)", "Bytes", "Long (Integer)", "DateTime", "Double", "Auto increment (long)"};
const char* const kFieldTypeShortNames[] = {"CHAR", "NUMBER", "MEMO", "BOOL", "DATE", "FLOAT", "LOCK", "OLEBLOB", "BINARY", "BYTES", "LONG", "DATETIME", "DOUBLE", "AUTOINC"};

constexpr std::size_t kTotalStates = 185;
// Adding or removing a row without changing kTotalStates stops the build. The number also has to
// stay at 192 or below for the row sets, and at 256 or below for the one-byte sort index.
static_assert(std::size(kStateRows) == kTotalStates, "TOTALSTATES <> NrStates");

struct StateTables {
  std::vector<TStateInfo> infos;
  // Row numbers in order of name, ignoring case; infos itself keeps the row order.
  std::vector<std::uint8_t> sortIndex;
  // One entry for each distinct last word of the names with two or more words, with the set of
  // rows that end in it.
  std::vector<TMultiWordRef> multiWordRefs;
  TStringList codes;
};

std::unique_ptr<StateTables>& States() {
  static std::unique_ptr<StateTables> tables;
  return tables;
}

const StateTables& StatesOrEmpty() {
  static const StateTables empty;
  return States() ? *States() : empty;
}

void AddToMultiWordRefs(StateTables& tables, const std::string& name, std::size_t row) {
  const std::string_view delimiters = " ,";
  if (WordCount(name, delimiters) < 2) return;
  // The last word is the key. British Columbia at row 16 creates the entry, and DIST COLUMBIA at
  // 31 and DISTRICT OF COLUMBIA at 32 then match it regardless of case, so one entry holds rows
  // 16, 31 and 32.
  const std::string last = ExtractWord(WordCount(name, delimiters), name, delimiters);
  for (TMultiWordRef& ref : tables.multiWordRefs) {
    if (platform::EqualsNoCaseAscii(ref.Word, last)) {
      // Rows from 192 up are left out of the set, though their word would still get an entry; with
      // 185 rows the test always passes.
      if (row < 192) ref.States.set(row);
      return;
    }
  }
  TMultiWordRef ref{last, {}};
  if (row < 192) ref.States.set(row);
  tables.multiWordRefs.push_back(std::move(ref));
}

// Sorts by exchange: every later position whose key is smaller swaps with
// the current one, so equal keys keep the order the exchanges leave.
template <typename T, typename Less>
void ExchangeSort(std::vector<T>& items, Less less) {
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      if (less(items[j], items[i])) std::swap(items[i], items[j]);
    }
  }
}

struct VocabularyState {
  AddressVocabulary vocabulary;
  // Same order and count as kAbbreviationPairs, so an index describes the pair at that index. Kept
  // next to the vocabulary so that both are replaced and freed together.
  std::vector<PairLengths> lengths;
};

std::unique_ptr<VocabularyState>& VocabularyHolder() {
  static std::unique_ptr<VocabularyState> state;
  return state;
}

}  // namespace

void LoadStateNames() {
  auto tables = std::make_unique<StateTables>();
  tables->infos.reserve(kTotalStates);
  for (const StateRow& row : kStateRows) {
    tables->infos.push_back({std::string(row.code).substr(0, 2), row.name});
    AddToMultiWordRefs(*tables, row.name, tables->infos.size() - 1);
  }
  for (std::size_t row = 0; row < tables->infos.size(); ++row) tables->sortIndex.push_back(static_cast<std::uint8_t>(row));
  const auto& infos = tables->infos;
  // Moves row numbers, not rows, so the rows recorded in multiWordRefs stay right. The 185 entries
  // take 185 times 184 / 2, or 17020, comparisons.
  ExchangeSort(tables->sortIndex, [&infos](std::uint8_t a, std::uint8_t b) {
    return platform::CompareNoCaseAscii(infos[a].Name, infos[b].Name) < 0;
  });
  // Done after all rows are in, because AddToMultiWordRefs scans the list from the front and
  // appends new words at its end.
  ExchangeSort(tables->multiWordRefs, [](const TMultiWordRef& a, const TMultiWordRef& b) {
    return platform::CompareNoCaseAscii(a.Word, b.Word) < 0;
  });
  for (const TStateInfo& info : tables->infos) {
    // Only the first row of a code adds it; ALA adds AL, while ALABAMA and ALABAMBA find it there.
    if (tables->codes.IndexOf(info.Code) < 0) tables->codes.Add(info.Code);
  }
  tables->codes.SetSorted(true);
  // Nothing is published before this point, so an exception above leaves the earlier tables in
  // use.
  States() = std::move(tables);
}

void UnloadStateNames() { States().reset(); }

const std::vector<TStateInfo>& StateInfos() { return StatesOrEmpty().infos; }
const std::vector<std::uint8_t>& StateSortIndex() { return StatesOrEmpty().sortIndex; }
const std::vector<TMultiWordRef>& MultiWordRefs() { return StatesOrEmpty().multiWordRefs; }
const TStringList& StateCodes() { return StatesOrEmpty().codes; }

void LoadVocabulary() {
  auto state = std::make_unique<VocabularyState>();
  for (const WordPair& pair : kAbbreviationPairs) {
    const int shortLength = static_cast<int>(std::string_view(pair.shortForm).size());
    const int longLength = static_cast<int>(std::string_view(pair.longForm).size());
    // Lengths include the blanks: PKY to PARKWAY is 5, 9 and 4. The difference is negative where
    // the long form is the shorter one, as for BOX to # with 5, 3 and -2, so it must stay signed.
    state->lengths.push_back({shortLength, longLength, longLength - shortLength});
  }
  AddressVocabulary& v = state->vocabulary;
  v.abbreviationPairs = kAbbreviationPairs;
  v.abbreviationLengths = state->lengths;
  v.namePlacePairs = kNamePlacePairs;
  v.wordStrings = kWordStrings;
  // The two counts are nine and fifteen with the present strings and follow any change to them.
  v.streetWordCount = WordCount(kWordStrings[1], " ");
  v.streetTypeCount = WordCount(kWordStrings[2], " ");
  v.stateCodeStrings = kStateCodeStrings;
  v.floorWords = kFloorWords;
  v.unitWords = kUnitWords;
  v.unitsWithNumber = kUnitsWithNumber;
  v.unitsWithoutNumber = kUnitsWithoutNumber;
  VocabularyHolder() = std::move(state);
}

void UnloadVocabulary() { VocabularyHolder().reset(); }

const AddressVocabulary& Vocabulary() {
  static const AddressVocabulary empty;
  return VocabularyHolder() ? VocabularyHolder()->vocabulary : empty;
}

const TextLists& ConstantTexts() {
  // The arguments go by position in the order of TextLists, not in the order of the arrays above:
  // kHashErrors comes before kMailCategories here, though defined after it.
  static const TextLists lists{kEngineNames,      kEngineErrorCategories, kResultTexts,       kInputTexts,
                               kFootnoteTexts,    kRecordTypes,           kReturnTexts,       kDataPathNames,
                               kDpvFootnoteCodes, kDpvFootnoteCodes2,     kDpvFileStems,      kHashErrors,
                               kMailCategories,   kFieldTypeNames,        kFieldTypeShortNames};
  return lists;
}

}  // namespace plenzor::shared
