/*
 * Turns the two word lists into recognisers while compiling and answers lookups in both
 * directions, from id to text and from text to id. Each list feeds three things: the text lookup,
 * which reads the rows directly, a character class table and an automaton built from the same
 * rows. A match hands the automaton and its class table together to the shared recogniser, so both
 * must be built for the same letters. The data is constant, so calls share no changing state and
 * need no set-up call first.
 */
#include "rules/directional_firm_words.h"

#include "rules/word_automaton.h"

namespace zemmitt {

namespace directional_firm_words_detail {

namespace wa = word_automaton;

// A row's position is its id, counted from 1: NORTH is 1, NORTHEAST is 5, SOUTHWEST is 8. Moving a
// row or inserting one before the end changes the ids that directional_text and directional_match
// exchange with their callers. There are no variants here, hence the null third field, so a spaced
// form such as S E is not SOUTHEAST.
constexpr wa::VocabularyRow kDirectionals[] = {
    {"NORTH", "N", nullptr, true},      {"EAST", "E", nullptr, true},       {"SOUTH", "S", nullptr, true},
    {"WEST", "W", nullptr, true},       {"NORTHEAST", "NE", nullptr, true}, {"SOUTHEAST", "SE", nullptr, true},
    {"NORTHWEST", "NW", nullptr, true}, {"SOUTHWEST", "SW", nullptr, true},
};
// Ties the published id range to the rows: an added or dropped directional stops the build until
// DIRECTIONAL_COUNT in the header agrees.
static_assert(std::size(kDirectionals) == DIRECTIONAL_COUNT);

// Long form, short form, variants. A blank in a variant stands for one or
// more blanks or tabs. The short form PHARM of PHARMACY is recognised as
// PHARMACIST, whose variant it is.
constexpr wa::VocabularyRow kFirmWords[] = {
    {"ADMINISTRATION", "ADMIN", "AD,ADM,ADMINIST,ADMINISTRATI,ADMINISTRATN,ADMN,ADMSTRN", true},  // 1
    {"ADVERTISING", "ADVTSNG", "ADV,ADVERT,ADVERTISIN,ADVERTISNG,ADVG,ADVR,ADVTG,ADVTNG", true},  // 2
    {"AGENCY", "AGCY", "AGE,AGENC,AGNCY", true},                                                  // 3
    {"AMERICAN", "AMERCN", "AMER", true},                                                         // 4
    {"ANESTHESIOLOGY", "ANSTHSLGY", nullptr, true},                                               // 5
    {"ASSISTANT", "ASSIST", "ASST,AST", true},                                                    // 6
    {"ASSOCIATION", "ASSN", "ASSCO,ASSOC", true},                                                 // 7
    {"BANK", "BK", nullptr, true},                                                                // 8
    {"BAZAAR", "BZR", nullptr, true},                                                             // 9
    {"BEAUTY", "BTY", "BUTY", true},                                                              // 10
    {"BRANCH", "BR", "BRCH,BRNCH", true},                                                         // 11
    {"BUREAU", "BUR", nullptr, true},                                                             // 12
    {"CENTER", "CTR", "CEN,CENT,CENTR,CNTR", true},                                               // 13
    {"CHILDREN", "CHLD", "CHLDRN", true},                                                         // 14
    {"CHILDRENS", "CHLDS", "CHILD", true},                                                        // 15
    {"CLERK", "CLRK", "CK,CL,CLK", true},                                                         // 16
    {"COLLABORATIVE", "CLLBRTV", "COLL", true},                                                   // 17
    {"COMMUNICATE", "COMMUN", "CCOMMNCTE,COMM,COMMUNICAT", true},                                 // 18
    {"COMMUNITY", "CMNTY", "CMMNTY,CMTY,COM,COMNTY,CTY", true},                                   // 19
    {"COMPANY", "CO", "COMP,COMPAN,COMPNY", true},                                                // 20
    {"CONTROL", "CNTRL", "CONTRL,CTL,CTRL", true},                                                // 21
    {"CORPORATION", "CORP", "CORPORATIN,CORPORATIO", true},                                       // 22
    {"COURT", "CT", "CRT", true},                                                                 // 23
    {"CREATION", "CREAT", nullptr, true},                                                         // 24
    {"CUSTODIAN", "CUSTDN", "CUST", true},                                                        // 25
    {"DATABASE", "DB", nullptr, true},                                                            // 26
    {"DEPARTMENT", "DEPT", "DEP,DEPART,DEPARTM,DEPARTMNT,DPT", true},                             // 27
    {"DISTRICT", "DIST", "DST", true},                                                            // 28
    {"DIVISION", "DIV", "DIVSN", true},                                                           // 29
    {"DOCTOR", "DR", "DO,MD,PHD,M D,PH D", true},                                                 // 30
    {"ELECTRIC", "ELECTR", "ELC,ELEC,ELECT", true},                                               // 31
    {"ENTERPRISE", "ENTRPRS", "ENT,ENTER,ENTERP,ENTERPRS,ENTP,ENTPR,ENTPS,ENTRPR", true},         // 32
    {"EXCHANGE", "EXCH", "ECHANGE", true},                                                        // 33
    {"FACILITY", "FACLTY", "FAC", true},                                                          // 34
    {"FAMILY", "FMLY", "FAM", true},                                                              // 35
    {"FASTENER", "FAS", nullptr, true},                                                           // 36
    {"FEDERATION", "FEDRN", nullptr, true},                                                       // 37
    {"FLOORING", "FLRNG", "FLRG", true},                                                          // 38
    {"FOOTBALL", "FTBLL", nullptr, true},                                                         // 39
    {"FOOTWEAR", "FTWR", nullptr, true},                                                          // 40
    {"FRIED", "FRD", nullptr, true},                                                              // 41
    {"FRUIT", "FRT", nullptr, true},                                                              // 42
    {"GATEWAY", "GTWY", nullptr, true},                                                           // 43
    {"GLOBAL", "GLBL", nullptr, true},                                                            // 44
    {"GOVERNMENT", "GOVT", "GOV,GOVERMT", true},                                                  // 45
    {"GREAT", "GRT", nullptr, true},                                                              // 46
    {"GREATER", "GRTR", nullptr, true},                                                           // 47
    {"GREENHOUSE", "GRNHS", "GRNHSE", true},                                                      // 48
    {"GROUP", "GRP", "GP", true},                                                                 // 49
    {"HEADACHE", "HDCH", nullptr, true},                                                          // 50
    {"HEADQUARTERS", "HDQTRS", "HDQS,HQ,HQS,HQTS", true},                                         // 51
    {"HORIZON", "HRZN", nullptr, true},                                                           // 52
    {"HOSPICE", "HSPC", "HOSP,HOSPI", true},                                                      // 53
    {"HOTEL", "HTL", "HOT,HT", true},                                                             // 54
    {"IMPROVEMENT", "IMPRVMT", "IMPRV,IMPRVMNT", true},                                           // 55
    {"INCORPORATED", "INC", "INCOR,INCORP", true},                                                // 56
    {"INVESTMENT", "INVSTMNT", "INV,INVESTMNT,INVESTMT,INVST,INVSTMT", true},                     // 57
    {"ISLAND", "ISLE", "IS,ISL", true},                                                           // 58
    {"LABORATORY", "LAB", nullptr, true},                                                         // 59
    {"LANDMARK", "LNDMRK", nullptr, true},                                                        // 60
    {"LEATHER", "LTHR", "LEA", true},                                                             // 61
    {"LEGION", "LGN", nullptr, true},                                                             // 62
    {"LIMITED", "LTD", "LMTD", true},                                                             // 63
    {"MAINTENANCE", "MNTNC", "MAINT,MTNCE", true},                                                // 64
    {"MANAGEMENT", "MGMT", "MANAGE,MANGMNT,MGMENT,MGT,MNGMNT,MNGMT,MNGN", true},                  // 65
    {"MANPOWER", "MNPWR", nullptr, true},                                                         // 66
    {"MANUFACTURER", "MFGR", "MFR", true},                                                        // 67
    {"MANUFACTURING", "MFG", "MANUFACTURI,MFGNG", true},                                          // 68
    {"MAJESTIC", "MJSTC", nullptr, true},                                                         // 69
    {"MARITIME", "MRTM", nullptr, true},                                                          // 70
    {"MATERIAL", "MTRL", "MATL,MTL", true},                                                       // 71
    {"MAYOR", "MAY", "MYR", true},                                                                // 72
    {"MEASURE", "MSR", nullptr, true},                                                            // 73
    {"MERCANTILE", "MERCTL", "MERC", true},                                                       // 74
    {"MOLDED", "MLD", nullptr, true},                                                             // 75
    {"MOLDING", "MLDG", nullptr, true},                                                           // 76
    {"MONUMENT", "MNMT", "MONU", true},                                                           // 77
    {"MORTGAGE", "MRTG", "MORTG,MORTGE,MRTGE,MTG,MTGE", true},                                    // 78
    {"MUNICIPAL", "MNCPL", nullptr, true},                                                        // 79
    {"NATIONAL", "NATL", "NTL", true},                                                            // 80
    {"NATURAL", "NTRL", nullptr, true},                                                           // 81
    {"NEPHROLOGY", "NEPH", nullptr, true},                                                        // 82
    {"NOTION", "NOT", nullptr, true},                                                             // 83
    {"NURSERY", "NRSY", "NURS", true},                                                            // 84
    {"OFFICE", "OFC", "OFCE,OFF,OFFC", true},                                                     // 85
    {"OPHTHALMIC", "OPHT", nullptr, true},                                                        // 86
    {"PACKAGE", "PKG", nullptr, true},                                                            // 87
    {"PANCAKE", "PNCK", nullptr, true},                                                           // 88
    {"PARTNERSHIP", "PRTNRSHP", nullptr, true},                                                   // 89
    {"PERSONAL", "PRSNL", "PER,PERS", true},                                                      // 90
    {"PERSONNEL", "PRSN", "PRSNNL", true},                                                        // 91
    {"PHARMACEUTICAL", "PHARML", "PHARNL,PHRM", true},                                            // 92
    {"PHARMACIST", "PHRMST", "PHARM", true},                                                      // 93
    {"PHARMACY", "PHARM", "PHRMCY", false},                                                       // 94
    {"PRINCE", "PRNC", "PR", true},                                                               // 95
    {"PRIVATE", "PVT", nullptr, true},                                                            // 96
    {"PROFESSIONAL", "PRO", "PROF,PROFL", true},                                                  // 97
    {"PROJECT", "PROJ", "PRJ", true},                                                             // 98
    {"RADIATOR", "RADTR", "RAD", true},                                                           // 99
    {"RAINBOW", "RNBW", nullptr, true},                                                           // 100
    {"REGISTRAR", "REGR", "REG", true},                                                           // 101
    {"RELATED", "RLTD", nullptr, true},                                                           // 102
    {"RESEARCH", "RSRCH", "RES,RSCH", true},                                                      // 103
    {"RETAIL", "RTL", nullptr, true},                                                             // 104
    {"RETIREMENT", "RTRMNT", nullptr, true},                                                      // 105
    {"SECURITY", "SEC", "SCRTY", true},                                                           // 106
    {"SERVICE", "SVC", "SER,SERV,SERVIC,SRV,SV,SVCE", true},                                      // 107
    {"SOLICITOR", "SOLCR", nullptr, true},                                                        // 108
    {"SOLUTION", "SLTN", nullptr, true},                                                          // 109
    {"SPEEDY", "SPDY", nullptr, true},                                                            // 110
    {"SYSTEM", "SYST", "SYS", true},                                                              // 111
    {"STOCK", "STCK", nullptr, true},                                                             // 112
    {"SUBWAY", "SBWY", nullptr, true},                                                            // 113
    {"SUPREME", "SPRM", nullptr, true},                                                           // 114
    {"SURGICAL", "SURGCL", nullptr, true},                                                        // 115
    {"TAILOR", "TLR", nullptr, true},                                                             // 116
    {"TELEGRAPH", "TELG", nullptr, true},                                                         // 117
    {"TEMPORARY", "TEMPY", "TEMP", true},                                                         // 118
    {"TERRACE", "TER", "TERR", true},                                                             // 119
    {"TOBACCO", "TOB", nullptr, true},                                                            // 120
    {"TRANSIT", "TRAN", "TRNST", true},                                                           // 121
    {"TRAVEL", "TRVL", nullptr, true},                                                            // 122
    {"TRIPLE", "TRPL", nullptr, true},                                                            // 123
    {"UNITED", "UNTD", nullptr, true},                                                            // 124
    {"WEIGHT", "WGHT", "WT", true},                                                               // 125
    {"YOUTH", "YTH", nullptr, true},                                                              // 126
};
// The row numbers in the remarks above are the ids, and this keeps the last one equal to
// FIRM_WORD_COUNT. It checks the number of rows but not their order. The rows are not strictly
// alphabetical (MAJESTIC follows MANUFACTURING, SYSTEM precedes STOCK), so sorting them would
// renumber words, and a search that expects sorted rows would not work on this table.
static_assert(std::size(kFirmWords) == FIRM_WORD_COUNT);
// A text can yield just one id, so no spelling may belong to two rows. PHARM is the case to watch:
// it is written as the short form of row 94 and as a variant of row 93, and the false in row 94
// leaves it to row 93. Adding or removing a spelling changes the total, so this number has to be
// updated together with the table; check then that the new spelling is not already listed under
// another word.
static_assert(wa::DistinctSpellings(kFirmWords) == 411, "every spelling stands for one firm word");

// Directionals take both cases, so north and nW are recognised like NORTH and NW. The letter
// setting has to equal the one given to Build for kDirectionalAutomaton, because the recogniser
// uses this table to read characters for that automaton.
constexpr auto kDirectionalClasses = wa::ClassTable(wa::Letters::kAnyCase);
// Blanks need a place among the classes here because the DOCTOR variants M D and PH D contain one.
// Lower case is left out, so in BANKer the match stops after BANK with id 8 and length 4. This
// setting too must stay equal to the one used for kFirmWordAutomaton.
constexpr auto kFirmWordClasses = wa::ClassTable(wa::Letters::kUpperCaseAndBlanks);
// StateCount works out the size of the automaton from the rows and Build then fills it, both as
// constant expressions. The size therefore follows the vocabulary by itself: a changed row needs
// no hand-kept number of states.
constexpr auto kDirectionalAutomaton = wa::Build<wa::StateCount(kDirectionals), wa::Letters::kAnyCase>(kDirectionals);
// Many firm words share a beginning but not an id, and the automaton must keep them apart: COM is
// COMMUNITY (19), COMM is COMMUNICATE (18), COMP is COMPANY (20). A longer form can also return to
// an earlier id: CHILD is 15, CHILDREN is 14 and CHILDRENS is 15 again. So the id belongs to the
// complete form reached, not to its first letters.
constexpr auto kFirmWordAutomaton = wa::Build<wa::StateCount(kFirmWords), wa::Letters::kUpperCaseAndBlanks>(kFirmWords);

}  // namespace directional_firm_words_detail

// Reads the row directly and does not involve the automaton. Id 5 gives NORTHEAST, or NE when
// short_form is non-zero. Because 0 gives null, the result of a failed directional_match can be
// passed in, but the caller must then check for null before using the text.
const char* directional_text(int id, int short_form) {
  return word_automaton::WordText(directional_firm_words_detail::kDirectionals, id, short_form);
}

// The longest form wins, so NORTHWEST gives 7 with length 9 and not 1 with length 5. The match
// need not end at a word boundary: NORTHERN gives 1 with length 5 when whole is 0. With whole set
// the same text gives 0, yet matched_length still receives 5, so a length above zero alone does
// not prove a match.
int directional_match(const char* text, int length, int whole, int* matched_length) {
  // The automaton and the class table must come from the same vocabulary; the firm word pair below
  // is built for different letters and cannot be mixed with this one.
  return word_automaton::Recognise(directional_firm_words_detail::kDirectionalAutomaton,
                                   directional_firm_words_detail::kDirectionalClasses, text, length, whole,
                                   matched_length);
}

// Text and match are not exact inverses. Id 94 with short_form set gives PHARM, but
// firm_word_match reads PHARM as 93, whose short form is PHRMST. Code that shortens a name and
// scans it again can therefore end with another word, so keep the id where the word itself
// matters.
const char* firm_word_text(int id, int short_form) {
  // Variants are for recognition; the text returned is the long or the short form. INCORP, for
  // example, is recognised as 56, and 56 gives INCORPORATED or INC.
  return word_automaton::WordText(directional_firm_words_detail::kFirmWords, id, short_form);
}

// Short variants make accidental prefixes likely: DOCK starts with DO and gives DOCTOR (30) with
// length 2 when whole is 0. Plurals are separate texts as well: SERVICES gives 107 with length 7,
// and 0 when whole is set. A caller that has already cut out a single word should therefore set
// whole, and one that scans running text should check what follows the matched length.
int firm_word_match(const char* text, int length, int whole, int* matched_length) {
  // The length limits what whole has to cover. CORPORATION with length 4 is considered as CORP,
  // which is a complete form, and gives 22 even with whole set. With length 5 it is CORPO: the
  // longest form is still CORP, so whole turns the id into 0 while the matched length stays 4.
  return word_automaton::Recognise(directional_firm_words_detail::kFirmWordAutomaton,
                                   directional_firm_words_detail::kFirmWordClasses, text, length, whole,
                                   matched_length);
}

}  // namespace zemmitt
