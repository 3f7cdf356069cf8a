#include "parsing/LookupLists.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "parsing/AvailableTokenList.h"
#include "datatypes/WordSimilarity.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "common/EditDistanceWorkArea.h"
#include "common/RememberedWordTable.h"

namespace AddressMatching::Parsing {

using DataTypes::IsAbbreviationOf;
using DataTypes::WordSimilarityScore;

// Fill recognises the marker by its characters, not by its address, so this text can never be a
// list word except in first place.
const char* const kWordListEndMarker = "~~**~~ The End ~~**~~";

namespace {

// Words up to this long are searched with the length bound of SearchSimilar
// (its score arithmetic stays exact well beyond).
constexpr std::size_t kLongestBoundedWord = 1000;

// The order here has no effect, because the words go into a sorted set. Short and long forms such
// as BLVD and BOULEVARD are separate members, and a similarity search reports whichever acceptable
// one sorts first.
const char* const kSuffixWords[] = {
    "ALLEY",      "ANNEX",      "ARCADE",    "AVENUE",     "BAYOU",      "BEACH",     "BEND",       "BLUFF",
    "BLUFFS",     "BLVD",       "BOTTOM",    "BOULEVARD",  "BRANCH",     "BRIDGE",    "BROOK",      "BROOKS",
    "BURG",       "BURGS",      "BYPASS",    "CAMP",       "CANYON",     "CAPE",      "CAUSEWAY",   "CENTER",
    "CENTERS",    "CIRCLE",     "CIRCLES",   "CLIFF",      "CLIFFS",     "CLUB",      "COMMON",     "COMMONS",
    "CORNER",     "CORNERS",    "COURSE",    "COURT",      "COURTS",     "COVE",      "COVES",      "CREEK",
    "CRESCENT",   "CREST",      "CROSSING",  "CROSSROAD",  "CROSSROADS", "CURVE",     "DALE",       "DAM",
    "DIVIDE",     "DR",         "DRIVE",     "DRIVES",     "ESTATE",     "ESTATES",   "EXPRESSWAY", "EXTENSION",
    "EXTENSIONS", "FALL",       "FALLS",     "FERRY",      "FIELD",      "FIELDS",    "FLAT",       "FLATS",
    "FORD",       "FORDS",      "FOREST",    "FORGE",      "FORGES",     "FORK",      "FORKS",      "FORT",
    "FREEWAY",    "GARDEN",     "GARDENS",   "GATEWAY",    "GLEN",       "GLENS",     "GREEN",      "GREENS",
    "GROVE",      "GROVES",     "HARBOR",    "HARBORS",    "HAVEN",      "HEIGHTS",   "HIGHWAY",    "HILL",
    "HILLS",      "HOLLOW",     "INLET",     "ISLAND",     "ISLANDS",    "ISLE",      "JUNCTION",   "JUNCTIONS",
    "KEY",        "KEYS",       "KNOLL",     "KNOLLS",     "LAKE",       "LAKES",     "LAND",       "LANDING",
    "LANE",       "LIGHT",      "LIGHTS",    "LOAF",       "LOCK",       "LOCKS",     "LODGE",      "LOOP",
    "MALL",       "MANOR",      "MANORS",    "MEADOW",     "MEADOWS",    "MEWS",      "MILL",       "MILLS",
    "MISSION",    "MOTORWAY",   "MOUNT",     "MOUNTAIN",   "MOUNTAINS",  "NECK",      "ORCHARD",    "OVAL",
    "OVERPASS",   "PARK",       "PARKWAY",   "PASS",       "PASSAGE",    "PATH",      "PIKE",       "PINE",
    "PINES",      "PKWY",       "PLACE",     "PLAIN",      "PLAINS",     "PLAZA",     "POINT",      "POINTS",
    "PORT",       "PORTS",      "PRAIRIE",   "RADIAL",     "RAMP",       "RANCH",     "RAPID",      "RAPIDS",
    "REST",       "RIDGE",      "RIDGES",    "RIVER",      "ROAD",       "ROADS",     "ROUTE",      "ROW",
    "RUE",        "RUN",        "SHOAL",     "SHOALS",     "SHORE",      "SHORES",    "SKYWAY",     "SPRING",
    "SPRINGS",    "SPUR",       "SQUARE",    "SQUARES",    "STATION",    "STRAVENUE", "STREAM",     "STREET",
    "STREETS",    "SUMMIT",     "TERRACE",   "THROUGHWAY", "TRACE",      "TRACK",     "TRAFFICWAY", "TRAIL",
    "TRAILER",    "TUNNEL",     "TURNPIKE",  "UNDERPASS",  "UNION",      "UNIONS",    "VALLEY",     "VALLEYS",
    "VIADUCT",    "VIEW",       "VIEWS",     "VILLAGE",    "VILLAGES",   "VILLE",     "VISTA",      "WALK",
    "WALL",       "WAY",        "WAYS",      "WELL",       "WELLS",      "XING",      kWordListEndMarker};

const char* const kDirectionWords[] = {"EAST",      "NORTH",     "NORTHEAST", "NORTHWEST", "SOUTH",
                                       "SOUTHEAST", "SOUTHWEST", "WEST",      kWordListEndMarker};

const char* const kEndWords[] = {
    "AVE",    "BOULEVARD", "CIRCLE",  "COURT",   "CREEK", "CRESCENT", "CROSSING", "EXPRESSWAY", "FORK",
    "GARDENS", "GROVE",    "HIGHWAY", "LANE",    "LOOP",  "MALL",     "MANOR",    "MOUNTAIN",   "PARK",
    "PATH",   "PIKE",      "PLACE",   "PLAZA",   "POINT", "RIDGE",    "ROW",      "RUN",        "SQUARE",
    "TERRACE", "TRAIL",    "TURNPIKE", "VILLAGE", "WAY",  kWordListEndMarker};

const char* const kStartWords[] = {"EAST", "NORTH", "SOUTH", "WEST", kWordListEndMarker};

const char* const kUnitWords[] = {"APARTMENT", "APT",   "BASEMENT", "BUILDING", "CONDO",  "DEPARTMENT", "FLOOR",
                                  "FRONT",     "HANGAR", "LOBBY",   "LOT",      "LOWER",  "LT",         "NUMBER",
                                  "OFFICE",    "PENTHOUSE", "PIER", "REAR",     "ROOM",   "SIDE",       "SLIP",
                                  "SPACE",     "STOP",  "SUITE",    "TRAILER",  "UNIT",   "UPPER",      "VILLA",
                                  kWordListEndMarker};

// FindSimilar answers a thread remembers per list; past this many words a
// list's answers are forgotten whole.
constexpr std::size_t kRememberedSimilarWords = 4096;

// Refusals are kept as well as matches: found is false and match empty, so a word that resembles
// nothing is also searched only once while it is remembered.
struct SimilarWordAnswer {
  bool found = false;
  std::string match;
};
using SimilarWordAnswers = CRememberedWordTable<SimilarWordAnswer, kRememberedSimilarWords>;

// The map is per thread, so it needs no lock, but each thread has to learn the answers for itself.
// References into an unordered_map survive later insertions, so the returned table stays valid
// when another list is added.
SimilarWordAnswers& RememberedSimilarWords(std::uint64_t listIdentity) {
  thread_local std::unordered_map<std::uint64_t, SimilarWordAnswers> remembered;
  return remembered[listIdentity];
}

// The static belongs to the List type, not to the words argument: a second call for the same type
// with another table would still return the first one's words. C++ guarantees that the
// initialisation runs once even when threads arrive together.
template <typename List>
const List& FilledList(const char* const* words) {
  static const List list = [words] {
    List l;
    l.Fill(words);
    return l;
  }();
  return list;
}

}  // namespace

// Pre-increment makes 1 the first identity handed out. The counter is atomic so that lists filled
// at the same time on different threads cannot get the same number and mix their remembered
// answers.
std::uint64_t CSimpleLookupList::NewWordsIdentity() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

// Words are stored exactly as spelled, so a table must be in upper case for Contains to find its
// members. A table ends at a null pointer or at the marker, and needs at least one word before the
// marker.
void CSimpleLookupList::Fill(const char* const* words) {
  // A list can be filled only once: later calls leave words and identity alone, which keeps the
  // answers remembered under that identity true.
  if (!words_.empty() || words == nullptr || words[0] == nullptr) return;
  wordsIdentity_ = NewWordsIdentity();
  for (std::size_t i = 0; words[i] != nullptr; ++i) {
    if (i > 0 && std::strcmp(words[i], kWordListEndMarker) == 0) break;
    words_.insert(words[i]);
    // For the suffix table this ends at 10, the length of CROSSROADS and EXPRESSWAY.
    longest_ = std::max(longest_, static_cast<int>(std::strlen(words[i])));
  }
}

bool CSimpleLookupList::Contains(const std::string& word) const {
  // Most words arrive in capitals already.
  if (std::none_of(word.begin(), word.end(), platform::ascii::IsLower)) return ContainsCapitals(word);
  return ContainsCapitals(platform::ToUpperAscii(word));
}

// The word is taken by value, so a caller may pass one string as both arguments: clearing match
// cannot empty the word being searched. The case is not changed here, so a lower-case word meets
// no upper-case member. On failure match is left empty.
bool CSimpleLookupList::FindSimilar(std::string word, std::string& match) const {
  match.clear();
  if (word.size() <= 1) return false;
  // Members begin with a letter: any other word is answered at once.
  if (!platform::ascii::IsLetter(word[0])) return SearchSimilar(word, match);
  // Words that do not begin with a letter have already returned, so house numbers take up no
  // places in this table.
  SimilarWordAnswers& answers = RememberedSimilarWords(wordsIdentity_);
  if (const SimilarWordAnswer* known = answers.Find(word)) {
    match = known->match;
    return known->found;
  }
  const bool found = SearchSimilar(word, match);
  answers.Add(word, SimilarWordAnswer{found, match});
  return found;
}

// Returns the first member in sorted order that passes a test, not the closest one, so adding a
// word to a list can change the answer for words that used to match a later member. The word must
// not be empty; FindSimilar lets through only words of two characters or more.
bool CSimpleLookupList::SearchSimilar(const std::string& word, std::string& match) const {
  const char first = word[0];
  // A member shorter than three quarters of the word cannot be taken: the
  // word abbreviates no shorter member, the similarity score gives at most
  // two points per member letter against two per word letter, and the
  // lengths alone differ by more than the edit distance allows. (An
  // underscore in the word can match a member letter twice in the score, so
  // such words, and very long ones, are compared with every member.)
  const bool shortMembersFail = word.size() <= kLongestBoundedWord && word.find('_') == std::string::npos;
  // A one-letter string sorts before every longer string with the same first letter, so
  // lower_bound lands on the first candidate and the loop can stop at the first member with
  // another initial.
  for (auto it = words_.lower_bound(std::string(1, first)); it != words_.end() && !it->empty() && (*it)[0] == first;
       ++it) {
    const std::string& member = *it;
    // For a word of 8 letters a member of 6 is still tried (24 against 24), while one of 5 is
    // skipped (20 against 24).
    if (shortMembersFail && 4 * member.size() < 3 * word.size()) continue;
    bool accepted = IsAbbreviationOf(word, member) || WordSimilarityScore(word, member) >= 75;
    if (!accepted) {
      // The distance is at least the difference in length: a member far
      // longer or shorter is refused without computing it.
      const std::size_t shorter = std::min(word.size(), member.size());
      const std::size_t longer = std::max(word.size(), member.size());
      // Both tests use whole-number percentages of the shorter length. A distance of 2 over 7
      // letters gives 28 and passes; over 6 letters it gives 33 and fails. The check for zero has
      // to stay in front of the divisions.
      accepted = shorter > 0 && (longer - shorter) * 100 / shorter < 30 &&
                 static_cast<std::size_t>(EditDistance(word, member, true).distance) * 100 / shorter < 30;
    }
    if (accepted) {
      match = member;
      return true;
    }
  }
  return false;
}

// Stricter than FindSimilar: only the abbreviation test counts, and the member must be longer than
// the word, so a word is not a shortening of itself. Answers are not remembered, and the word's
// case is used as given.
bool CSimpleLookupList::IsShorteningOfMember(const std::string& word) const {
  if (word.size() <= 1) return false;
  for (auto it = words_.lower_bound(std::string(1, word[0])); it != words_.end() && (*it)[0] == word[0]; ++it) {
    if (it->size() > word.size() && IsAbbreviationOf(word, *it)) return true;
  }
  return false;
}

bool CSimpleLookupList::IsSimilar(const std::string& word) const {
  std::string match;
  return FindSimilar(word, match);
}

// Returns the index of the first token that resembles a member, with that member in match. The
// order of the tokens decides, not how close each match is. A null list or no match gives -1 and
// an empty match.
int CSimpleLookupList::FindSimilarInTokens(const CAvailableTokenList* tokens, std::string& match) const {
  match.clear();
  if (tokens == nullptr) return -1;
  for (int i = 0; i < tokens->GetCount(); ++i) {
    if (FindSimilar(tokens->GetAt(i).GetText(), match)) return i;
  }
  match.clear();
  return -1;
}

bool CSimpleLookupList::FindSimilarRef(const std::string& word, std::string& match) const {
  return FindSimilar(word, match);
}

// Each getter pairs its own list type with one table, as FilledList requires. A new list needs a
// new type as well as a new table.
const CTokenSuffixLookupList& GetTokenSuffixLookupList() { return FilledList<CTokenSuffixLookupList>(kSuffixWords); }
const CTokenDirLookupList& GetTokenDirLookupList() { return FilledList<CTokenDirLookupList>(kDirectionWords); }
const CTokenEndLookupList& GetTokenEndLookupList() { return FilledList<CTokenEndLookupList>(kEndWords); }
const CTokenStartLookupList& GetTokenStartLookupList() { return FilledList<CTokenStartLookupList>(kStartWords); }
const CTokenUnitLookupList& GetTokenUnitLookupList() { return FilledList<CTokenUnitLookupList>(kUnitWords); }

}  // namespace AddressMatching::Parsing
