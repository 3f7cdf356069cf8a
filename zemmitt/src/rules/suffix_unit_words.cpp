/*
 * Recognises street suffixes and unit designators in text and gives the wording of a numbered
 * entry. Two tables of spellings are the source: an automaton is built from each at compile time,
 * and the match functions run their input through the one for their vocabulary, with a
 * letter-class table that both share. The text functions read the rows themselves, so wording and
 * recognition cannot drift apart. Entries are numbered from 1 in table order, which makes the
 * order of the rows part of the interface. The tables are constants, so nothing has to be set up
 * before the first call.
 */
#include "rules/suffix_unit_words.h"

#include <array>
#include <cstdint>

#include "rules/word_automaton.h"

namespace zemmitt {

namespace suffix_unit_words_detail {

namespace wa = word_automaton;

// Long form, standard abbreviation, further spellings. The abbreviations of
// PARKS, PARKWAYS, RANCHES, SPURS and WALKS are those of the singular and
// are recognised as the singular.
constexpr wa::VocabularyRow kSuffixRows[] = {
    {"ALLEY", "ALY", "ALLEE,ALLY", true},                               // 1
    {"ANNEX", "ANX", "ANEX,ANNX", true},                                // 2
    {"ARCADE", "ARC", "ARCD", true},                                    // 3
    {"AVENUE", "AVE", "AV,AVEN,AVENU,AVN,AVNUE", true},                 // 4
    {"BAYOU", "BYU", "BAYOO", true},                                    // 5
    {"BEACH", "BCH", nullptr, true},                                    // 6
    {"BEND", "BND", nullptr, true},                                     // 7
    {"BLUFF", "BLF", "BLUF", true},                                     // 8
    {"BLUFFS", "BLFS", nullptr, true},                                  // 9
    {"BOTTOM", "BTM", "BOT,BOTTM", true},                               // 10
    {"BOULEVARD", "BLVD", "BOUL,BOULV", true},                          // 11
    {"BRANCH", "BR", "BRCH,BRNCH", true},                               // 12
    {"BRIDGE", "BRG", "BDG,BRDGE", true},                               // 13
    {"BROOK", "BRK", nullptr, true},                                    // 14
    {"BROOKS", "BRKS", nullptr, true},                                  // 15
    {"BURG", "BG", nullptr, true},                                      // 16
    {"BURGS", "BGS", nullptr, true},                                    // 17
    {"BYPASS", "BYP", "BYPA,BYPAS,BYPS", true},                         // 18
    {"CAMP", "CP", "CMP", true},                                        // 19
    {"CANYON", "CYN", "CANYN,CNYN", true},                              // 20
    {"CAPE", "CPE", nullptr, true},                                     // 21
    {"CAUSEWAY", "CSWY", "CAUSWAY", true},                              // 22
    {"CENTER", "CTR", "CEN,CENT,CENTR,CENTRE,CNTER,CNTR", true},        // 23
    {"CENTERS", "CTRS", nullptr, true},                                 // 24
    {"CIRCLE", "CIR", "CIRC,CIRCL,CRCL,CRCLE", true},                   // 25
    {"CIRCLES", "CIRS", nullptr, true},                                 // 26
    {"CLIFF", "CLF", nullptr, true},                                    // 27
    {"CLIFFS", "CLFS", nullptr, true},                                  // 28
    {"CLUB", "CLB", nullptr, true},                                     // 29
    {"COMMON", "CMN", "CMMN", true},                                    // 30
    {"COMMONS", "CMNS", "CMMNS", true},                                 // 31
    {"CORNER", "COR", "CORNR", true},                                   // 32
    {"CORNERS", "CORS", "CORNRS", true},                                // 33
    {"COURSE", "CRSE", "CRS", true},                                    // 34
    {"COURT", "CT", "CRT", true},                                       // 35
    {"COURTS", "CTS", "CRTS", true},                                    // 36
    {"COVE", "CV", nullptr, true},                                      // 37
    {"COVES", "CVS", nullptr, true},                                    // 38
    {"CREEK", "CRK", nullptr, true},                                    // 39
    {"CRESCENT", "CRES", "CRSENT,CRSNT", true},                         // 40
    {"CREST", "CRST", nullptr, true},                                   // 41
    {"CROSSING", "XING", "CRSSNG", true},                               // 42
    {"CROSSROAD", "XRD", "CROSSRD,XROAD", true},                        // 43
    {"CROSSROADS", "XRDS", "CROSSRDS,XROADS", true},                    // 44
    {"CURVE", "CURV", nullptr, true},                                   // 45
    {"DALE", "DL", nullptr, true},                                      // 46
    {"DAM", "DM", nullptr, true},                                       // 47
    {"DIVIDE", "DV", "DIV,DVD", true},                                  // 48
    {"DRIVE", "DR", "DRIV,DRV", true},                                  // 49
    {"DRIVES", "DRS", nullptr, true},                                   // 50
    {"ESTATE", "EST", nullptr, true},                                   // 51
    {"ESTATES", "ESTS", nullptr, true},                                 // 52
    {"EXPRESSWAY", "EXPY", "EXP,EXPR,EXPRESS,EXPRSSWY,EXPW", true},     // 53
    {"EXTENSION", "EXT", "EXTN,EXTNSN", true},                          // 54
    {"EXTENSIONS", "EXTS", nullptr, true},                              // 55
    {"FALL", "FALL", nullptr, true},                                    // 56
    {"FALLS", "FLS", nullptr, true},                                    // 57
    {"FERRY", "FRY", "FRRY", true},                                     // 58
    {"FIELD", "FLD", nullptr, true},                                    // 59
    {"FIELDS", "FLDS", nullptr, true},                                  // 60
    {"FLAT", "FLT", nullptr, true},                                     // 61
    {"FLATS", "FLTS", nullptr, true},                                   // 62
    {"FORD", "FRD", nullptr, true},                                     // 63
    {"FORDS", "FRDS", nullptr, true},                                   // 64
    {"FOREST", "FRST", "FORESTS", true},                                // 65
    {"FORGE", "FRG", "FORG", true},                                     // 66
    {"FORGES", "FRGS", nullptr, true},                                  // 67
    {"FORK", "FRK", nullptr, true},                                     // 68
    {"FORKS", "FRKS", nullptr, true},                                   // 69
    {"FORT", "FT", "FRT", true},                                        // 70
    {"FREEWAY", "FWY", "FREEWY,FRWAY,FRWY", true},                      // 71
    {"GARDEN", "GDN", "GARDN,GRDEN,GRDN", true},                        // 72
    {"GARDENS", "GDNS", "GRDNS", true},                                 // 73
    {"GATEWAY", "GTWY", "GATEWY,GATWAY,GTWAY", true},                   // 74
    {"GLEN", "GLN", nullptr, true},                                     // 75
    {"GLENS", "GLNS", nullptr, true},                                   // 76
    {"GREEN", "GRN", nullptr, true},                                    // 77
    {"GREENS", "GRNS", nullptr, true},                                  // 78
    {"GROVE", "GRV", "GROV", true},                                     // 79
    {"GROVES", "GRVS", nullptr, true},                                  // 80
    {"HARBOR", "HBR", "HARB,HARBR,HRBOR", true},                        // 81
    {"HARBORS", "HBRS", nullptr, true},                                 // 82
    {"HAVEN", "HVN", nullptr, true},                                    // 83
    {"HEIGHTS", "HTS", "HT", true},                                     // 84
    {"HIGHWAY", "HWY", "HGHWAY,HGHWY,HIGHWY,HIWAY,HIWY,HWAY", true},    // 85
    {"HILL", "HL", nullptr, true},                                      // 86
    {"HILLS", "HLS", nullptr, true},                                    // 87
    {"HOLLOW", "HOLW", "HLLW,HOLLOWS,HOLWS", true},                     // 88
    {"INLET", "INLT", nullptr, true},                                   // 89
    {"ISLAND", "IS", "ISLND", true},                                    // 90
    {"ISLANDS", "ISS", "ISLNDS", true},                                 // 91
    {"ISLE", "ISLE", "ISL,ISLES", true},                                // 92
    {"JUNCTION", "JCT", "JC,JCTION,JCTN,JUNCTN,JUNCTON", true},         // 93
    {"JUNCTIONS", "JCTS", "JCTNS", true},                               // 94
    {"KEY", "KY", nullptr, true},                                       // 95
    {"KEYS", "KYS", nullptr, true},                                     // 96
    {"KNOLL", "KNL", "KNOL", true},                                     // 97
    {"KNOLLS", "KNLS", nullptr, true},                                  // 98
    {"LAKE", "LK", nullptr, true},                                      // 99
    {"LAKES", "LKS", nullptr, true},                                    // 100
    {"LAND", "LAND", nullptr, true},                                    // 101
    {"LANDING", "LNDG", "LNDNG", true},                                 // 102
    {"LANE", "LN", nullptr, true},                                      // 103
    {"LIGHT", "LGT", "LIT", true},                                      // 104
    {"LIGHTS", "LGTS", "LITS", true},                                   // 105
    {"LOAF", "LF", nullptr, true},                                      // 106
    {"LOCK", "LCK", nullptr, true},                                     // 107
    {"LOCKS", "LCKS", nullptr, true},                                   // 108
    {"LODGE", "LDG", "LDGE,LODG", true},                                // 109
    {"LOOP", "LOOP", "LOOPS", true},                                    // 110
    {"MALL", "MALL", nullptr, true},                                    // 111
    {"MANOR", "MNR", nullptr, true},                                    // 112
    {"MANORS", "MNRS", nullptr, true},                                  // 113
    {"MEADOW", "MDW", nullptr, true},                                   // 114
    {"MEADOWS", "MDWS", "MEDOWS", true},                                // 115
    {"MEWS", "MEWS", nullptr, true},                                    // 116
    {"MILL", "ML", nullptr, true},                                      // 117
    {"MILLS", "MLS", nullptr, true},                                    // 118
    {"MISSION", "MSN", "MISSN,MSSN", true},                             // 119
    {"MOTORWAY", "MTWY", nullptr, true},                                // 120
    {"MOUNT", "MT", "MNT", true},                                       // 121
    {"MOUNTAIN", "MTN", "MNTAIN,MNTN,MOUNTIN,MTIN", true},              // 122
    {"MOUNTAINS", "MTNS", "MNTNS", true},                               // 123
    {"NECK", "NCK", nullptr, true},                                     // 124
    {"ORCHARD", "ORCH", "ORCHRD", true},                                // 125
    {"OVAL", "OVL", nullptr, true},                                     // 126
    {"OVERPASS", "OPAS", nullptr, true},                                // 127
    {"PARK", "PARK", "PRK", true},                                      // 128
    {"PARKS", "PARK", nullptr, false},                                  // 129
    {"PARKWAY", "PKWY", "PARKWY,PKWAY,PKY", true},                      // 130
    {"PARKWAYS", "PKWY", "PKWYS", false},                               // 131
    {"PASS", "PASS", nullptr, true},                                    // 132
    {"PASSAGE", "PSGE", nullptr, true},                                 // 133
    {"PATH", "PATH", "PATHS", true},                                    // 134
    {"PIKE", "PIKE", "PIKES", true},                                    // 135
    {"PINE", "PNE", nullptr, true},                                     // 136
    {"PINES", "PNES", nullptr, true},                                   // 137
    {"PLACE", "PL", nullptr, true},                                     // 138
    {"PLAIN", "PLN", nullptr, true},                                    // 139
    {"PLAINS", "PLNS", nullptr, true},                                  // 140
    {"PLAZA", "PLZ", "PLZA", true},                                     // 141
    {"POINT", "PT", nullptr, true},                                     // 142
    {"POINTS", "PTS", nullptr, true},                                   // 143
    {"PORT", "PRT", nullptr, true},                                     // 144
    {"PORTS", "PRTS", nullptr, true},                                   // 145
    {"PRAIRIE", "PR", "PRR", true},                                     // 146
    {"RADIAL", "RADL", "RAD,RADIEL", true},                             // 147
    {"RAMP", "RAMP", nullptr, true},                                    // 148
    {"RANCH", "RNCH", nullptr, true},                                   // 149
    {"RANCHES", "RNCH", "RNCHS", false},                                // 150
    {"RAPID", "RPD", nullptr, true},                                    // 151
    {"RAPIDS", "RPDS", nullptr, true},                                  // 152
    {"REST", "RST", nullptr, true},                                     // 153
    {"RIDGE", "RDG", "RDGE", true},                                     // 154
    {"RIDGES", "RDGS", nullptr, true},                                  // 155
    {"RIVER", "RIV", "RIVR,RVR", true},                                 // 156
    {"ROAD", "RD", nullptr, true},                                      // 157
    {"ROADS", "RDS", nullptr, true},                                    // 158
    {"ROUTE", "RTE", "RT", true},                                       // 159
    {"ROW", "ROW", nullptr, true},                                      // 160
    {"RUE", "RUE", nullptr, true},                                      // 161
    {"RUN", "RUN", nullptr, true},                                      // 162
    {"SHOAL", "SHL", nullptr, true},                                    // 163
    {"SHOALS", "SHLS", nullptr, true},                                  // 164
    {"SHORE", "SHR", "SHOAR,SHOR", true},                               // 165
    {"SHORES", "SHRS", "SHOARS,SHORS", true},                           // 166
    {"SKYWAY", "SKWY", nullptr, true},                                  // 167
    {"SPRING", "SPG", "SPNG,SPRNG", true},                              // 168
    {"SPRINGS", "SPGS", "SPNGS,SPRNGS", true},                          // 169
    {"SPUR", "SPUR", nullptr, true},                                    // 170
    {"SPURS", "SPUR", nullptr, false},                                  // 171
    {"SQUARE", "SQ", "SQR,SQRE,SQU", true},                             // 172
    {"SQUARES", "SQS", "SQRS", true},                                   // 173
    {"STATION", "STA", "STATN,STN", true},                              // 174
    {"STRAVENUE", "STRA", "STRAV,STRAVEN,STRAVN,STRVN,STRVNUE", true},  // 175
    {"STREAM", "STRM", "STREME", true},                                 // 176
    {"STREET", "ST", "STR,STRET,STRT", true},                           // 177
    {"STREETS", "STS", nullptr, true},                                  // 178
    {"SUMMIT", "SMT", "SUMIT,SUMITT", true},                            // 179
    {"TERRACE", "TER", "TERR", true},                                   // 180
    {"THROUGHWAY", "TRWY", nullptr, true},                              // 181
    {"TRACE", "TRCE", "TRACES", true},                                  // 182
    {"TRACK", "TRAK", "TRACKS,TRK,TRKS", true},                         // 183
    {"TRAFFICWAY", "TRFY", nullptr, true},                              // 184
    {"TRAIL", "TRL", "TRAILS,TRLS", true},                              // 185
    {"TRAILER", "TRLR", "TRLRS", true},                                 // 186
    {"TUNNEL", "TUNL", "TUNEL,TUNLS,TUNNELS,TUNNL", true},              // 187
    {"TURNPIKE", "TPKE", "TRNPK,TURNPK", true},                         // 188
    {"UNDERPASS", "UPAS", nullptr, true},                               // 189
    {"UNION", "UN", nullptr, true},                                     // 190
    {"UNIONS", "UNS", nullptr, true},                                   // 191
    {"VALLEY", "VLY", "VALLY,VLLY", true},                              // 192
    {"VALLEYS", "VLYS", nullptr, true},                                 // 193
    {"VIADUCT", "VIA", "VDCT,VIADCT", true},                            // 194
    {"VIEW", "VW", nullptr, true},                                      // 195
    {"VIEWS", "VWS", nullptr, true},                                    // 196
    {"VILLAGE", "VLG", "VILL,VILLAG,VILLG,VILLIAGE", true},             // 197
    {"VILLAGES", "VLGS", nullptr, true},                                // 198
    {"VILLE", "VL", nullptr, true},                                     // 199
    {"VISTA", "VIS", "VIST,VST,VSTA", true},                            // 200
    {"WALK", "WALK", nullptr, true},                                    // 201
    {"WALKS", "WALK", nullptr, false},                                  // 202
    {"WALL", "WALL", nullptr, true},                                    // 203
    {"WAY", "WAY", "WY", true},                                         // 204
    {"WAYS", "WAYS", nullptr, true},                                    // 205
    {"WELL", "WL", nullptr, true},                                      // 206
    {"WELLS", "WLS", nullptr, true},                                    // 207
};
// Ties the 207 rows above to SUFFIX_COUNT, so a row added or removed stops the build until the
// constant is changed too. The check does not notice a change of order. A new row before BEND, now
// 7, would make BEND 8 and shift the rows below it as well, and numbers that callers had kept
// would then mean other words. The numbers in the row comments have to be moved by hand.
static_assert(std::size(kSuffixRows) == SUFFIX_COUNT);
// The constant is what DistinctSpellings gives for the rows as they stand, so an edit that changes
// the result stops the build until 574 is changed with it. Look for clashes before changing it: a
// spelling under two rows would give one input two possible suffixes. CRST, for example, belongs
// to CREST, while CRESCENT has CRES, CRSENT and CRSNT.
static_assert(wa::DistinctSpellings(kSuffixRows) == 574, "every spelling stands for one suffix");

// Keeps a designator's words and its number rule in one row, so that an edit to the table cannot
// leave the two out of step. UnitDesignatorWords takes the words out again for the automaton,
// which has no use for the flag.
struct UnitDesignator {
  // The same kind of row as in the suffix table. Its last member is false there for the five
  // plurals that borrow the singular's abbreviation; the designators share no abbreviations among
  // themselves, so it is true in all the rows below.
  wa::VocabularyRow words;
  // True for a designator that can stand without a number after it, such as REAR or PENTHOUSE, and
  // false for one such as SUITE or LOT. unit_designator_without_number hands it out.
  bool without_number;
};

// Numbered from 1, left to right and then down: APARTMENT is 1, BASEMENT 2, BUILDING 3 and UPPER
// 24. KEY and TRAILER are suffixes too, with the numbers 95 and 186 there but 8 and 22 here, so a
// number means nothing without knowing which vocabulary it came from. A word with no shorter form,
// such as LOT or UNIT, has the same text in both columns.
constexpr UnitDesignator kUnitDesignators[] = {
    {{"APARTMENT", "APT", nullptr, true}, false}, {{"BASEMENT", "BSMT", nullptr, true}, true},
    {{"BUILDING", "BLDG", nullptr, true}, false}, {{"DEPARTMENT", "DEPT", nullptr, true}, false},
    {{"FLOOR", "FL", nullptr, true}, false},      {{"FRONT", "FRNT", nullptr, true}, true},
    {{"HANGER", "HNGR", nullptr, true}, false},   {{"KEY", "KEY", nullptr, true}, false},
    {{"LOBBY", "LBBY", nullptr, true}, true},     {{"LOT", "LOT", nullptr, true}, false},
    {{"LOWER", "LOWR", nullptr, true}, true},     {{"OFFICE", "OFC", nullptr, true}, true},
    {{"PENTHOUSE", "PH", nullptr, true}, true},   {{"PIER", "PIER", nullptr, true}, false},
    {{"REAR", "REAR", nullptr, true}, true},      {{"ROOM", "RM", nullptr, true}, false},
    {{"SIDE", "SIDE", nullptr, true}, true},      {{"SLIP", "SLIP", nullptr, true}, false},
    {{"SPACE", "SPC", nullptr, true}, false},     {{"STOP", "STOP", nullptr, true}, false},
    {{"SUITE", "STE", nullptr, true}, false},     {{"TRAILER", "TRLR", nullptr, true}, false},
    {{"UNIT", "UNIT", nullptr, true}, false},     {{"UPPER", "UPPR", nullptr, true}, true},
};
// The constant also sizes the array in UnitDesignatorWords and bounds the id test in
// unit_designator_without_number. If it were larger than the table's 24 rows, both would index
// past the end, so the two must agree.
static_assert(std::size(kUnitDesignators) == UNIT_DESIGNATOR_COUNT);

// Copies the words out of the designator table, because the flag lies between them there and the
// automaton is built from an array of bare vocabulary rows. The order must be kept: SUITE, number
// 21, is at index 20 in the copy and in the original. unit_designator_text reads the copy and
// unit_designator_without_number the original, so a sorted or filtered copy would make one id mean
// two different designators.
constexpr std::array<wa::VocabularyRow, UNIT_DESIGNATOR_COUNT> UnitDesignatorWords() {
  // The braces give the array a value from the start; before C++20 a constexpr function may not
  // declare a local variable that is left uninitialised.
  std::array<wa::VocabularyRow, UNIT_DESIGNATOR_COUNT> words{};
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = kUnitDesignators[i].words;
  return words;
}
// This has to be constexpr, since the state count computed from it below is a template argument
// and must be known to the compiler. It is also needed at run time, as the source of the text for
// unit_designator_text.
constexpr auto kUnitDesignatorWords = UnitDesignatorWords();

// One table serves both vocabularies because both automata are built with the same
// Letters::kAnyCase. The three definitions have to change together: a table made for another
// letter setting would sort the input into classes that the automata were not built for.
constexpr auto kAnyCaseClasses = wa::ClassTable(wa::Letters::kAnyCase);
// The rows are used twice, first to work out the number of states, which is part of the
// automaton's type, and then to fill it. Both uses must name the same table. A new spelling
// therefore resizes the automaton by itself, at the price of compile time and not of start-up
// time.
constexpr auto kSuffixAutomaton = wa::Build<wa::StateCount(kSuffixRows), wa::Letters::kAnyCase>(kSuffixRows);
// Built from the copy without flags, and kept apart from the suffix automaton because the
// vocabularies overlap: in a joint one, KEY or TRLR would have to stand for both a suffix and a
// designator.
constexpr auto kUnitDesignatorAutomaton =
    wa::Build<wa::StateCount(kUnitDesignatorWords), wa::Letters::kAnyCase>(kUnitDesignatorWords);

}  // namespace suffix_unit_words_detail

// Gives one of the two standard forms of a suffix; for id 4 these are AVENUE and AVE. The further
// spellings are for recognition. An abbreviation does not always lead back to its id: PARKS, 129,
// has the abbreviation PARK, which is recognised as 128, so callers that must keep the plural
// should keep the id.
const char* suffix_text(int id, int abbreviated) {
  // The id is passed on without a range test, so WordText decides what an id outside 1 to 207
  // gives. The designators' number rule below tests the range itself, because it indexes its table
  // directly.
  return word_automaton::WordText(suffix_unit_words_detail::kSuffixRows, id, abbreviated);
}

// Looks a suffix up by any spelling in its row, so AV, AVEN and AVENUE share one result. Many
// spellings begin with another one: PARK is the start of PARKS and of PARKWAY, which are different
// rows. The result alone therefore does not tell how much of the text was used, and callers that
// go on reading after the word need matched_length for that.
int suffix_match(const char* text, int length, int whole, int* matched_length) {
  // The arguments go through as given, with no test for a null pointer or a negative length here;
  // Recognise settles those cases for both vocabularies alike.
  return word_automaton::Recognise(suffix_unit_words_detail::kSuffixAutomaton,
                                   suffix_unit_words_detail::kAnyCaseClasses, text, length, whole, matched_length);
}

// The counterpart of suffix_text for designators, with its own numbering: id 5 is FLOOR or FL
// here, but BAYOU or BYU there. Passing an id from the wrong match function raises no error; it
// just gives another word.
const char* unit_designator_text(int id, int abbreviated) {
  // Reads the flagless copy, the same array the automaton was built from, so the text agrees with
  // what unit_designator_match recognises.
  return word_automaton::WordText(suffix_unit_words_detail::kUnitDesignatorWords, id, abbreviated);
}

// Works as suffix_match does, on the designator automaton. A designator has no further spellings,
// so just the long form and the abbreviation are known: APARTMENT and APT, for instance. Text such
// as KEY or TRLR matches in both vocabularies, and which reading applies is for the caller to
// decide from the words around it.
int unit_designator_match(const char* text, int length, int whole, int* matched_length) {
  return word_automaton::Recognise(suffix_unit_words_detail::kUnitDesignatorAutomaton,
                                   suffix_unit_words_detail::kAnyCaseClasses, text, length, whole, matched_length);
}

// Answers 1 for a designator that can stand alone and 0 for one that takes a number. Id 2,
// BASEMENT, gives 1; id 21, SUITE, gives 0. An id outside the table gives 0 as well, so the result
// cannot be used to test whether an id is valid.
int unit_designator_without_number(int id) {
  // Has to come before the lookup: id 0 would index slot -1, and id 25 would index slot 24, one
  // past the last row.
  if (id < 1 || id > UNIT_DESIGNATOR_COUNT) return 0;
  // Ids start at 1 and the array at 0, hence the subtraction.
  return suffix_unit_words_detail::kUnitDesignators[id - 1].without_number ? 1 : 0;
}

}  // namespace zemmitt
