// The street-name variant generators. Each answers true when its variants
// found nothing and false as soon as one found answers.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/NormStringKey.h"
#include "matchinglogic/StreetVariants.h"
#include "parsing/AvailableTokenList.h"
#include "parsing/LookupLists.h"
#include "parsing/NumberWords.h"
#include "parsing/ParseToken.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"
#include "platform/text.h"

namespace AddressMatching::MatchingLogic {

using DataFiles::CNormStringKey;
using DataFiles::CNormStringKeyList;
using DataTypes::CPhoneticKey;
using Parsing::CAvailableTokenList;
using Parsing::CParseToken;

namespace {

// The views point to string literals, so a pair owns no memory and can sit in a constant table.
struct StreetWordPair {
  std::string_view singular;
  std::string_view plural;
};

// In alphabetical order of the singular.
constexpr std::array<StreetWordPair, 58> kStreetWordPairs = {{
    {"BLUFF", "BLUFFS"},         {"BROOK", "BROOKS"},
    {"BURG", "BURGS"},           {"CENTER", "CENTERS"},
    {"CIRCLE", "CIRCLES"},       {"CLIFF", "CLIFFS"},
    {"COMMON", "COMMONS"},       {"CORNER", "CORNERS"},
    {"COURT", "COURTS"},         {"COVE", "COVES"},
    {"CROSSROAD", "CROSSROADS"}, {"DRIVE", "DRIVES"},
    {"ESTATE", "ESTATES"},       {"EXTENSION", "EXTENSIONS"},
    {"FALL", "FALLS"},           {"FIELD", "FIELDS"},
    {"FLAT", "FLATS"},           {"FORD", "FORDS"},
    {"FORGE", "FORGES"},         {"FORK", "FORKS"},
    {"GARDEN", "GARDENS"},       {"GLEN", "GLENS"},
    {"GREEN", "GREENS"},         {"GROVE", "GROVES"},
    {"HARBOR", "HARBORS"},       {"HEIGHT", "HEIGHTS"},
    {"HILL", "HILLS"},           {"ISLAND", "ISLANDS"},
    {"JUNCTION", "JUNCTIONS"},   {"KEY", "KEYS"},
    {"KNOLL", "KNOLLS"},         {"LAKE", "LAKES"},
    {"LIGHT", "LIGHTS"},         {"LOCK", "LOCKS"},
    {"MANOR", "MANORS"},         {"MEADOW", "MEADOWS"},
    {"MILL", "MILLS"},           {"MOUNTAIN", "MOUNTAINS"},
    {"PARK", "PARKS"},           {"PINE", "PINES"},
    {"PLAIN", "PLAINS"},         {"POINT", "POINTS"},
    {"PORT", "PORTS"},           {"RAPID", "RAPIDS"},
    {"RIDGE", "RIDGES"},         {"ROAD", "ROADS"},
    {"SHOAL", "SHOALS"},         {"SHORE", "SHORES"},
    {"SPRING", "SPRINGS"},       {"SQUARE", "SQUARES"},
    {"STREET", "STREETS"},       {"VALLEY", "VALLEYS"},
    {"VIEW", "VIEWS"},           {"VILLAGE", "VILLAGES"},
    {"WALK", "WALKS"},           {"WAY", "WAYS"},
    {"WELL", "WELLS"},           {"WOOD", "WOODS"},
}};

// Also the order of the search: the first prefix that finds answers ends it.
constexpr std::array<std::string_view, 13> kPuertoRicoPrefixes = {
    "CALLE", "URB", "AVE", "VILLA", "BDA", "EXT", "CAMINO", "CALLEJON", "CARR", "COND", "JARD", "REPTO", "RES"};

constexpr std::array<std::string_view, 3> kLetterEndings = {"E", "S", "Y"};

// The spelled ordinals 1 to 20. Twelve is written TWELFTH, as USPS street
// names carry it; TWELVETH is searched only when TWELFTH finds nothing.
constexpr std::array<std::string_view, 20> kOrdinalWords = {
    "FIRST",     "SECOND",    "THIRD",       "FOURTH",     "FIFTH",      "SIXTH",      "SEVENTH",
    "EIGHTH",    "NINTH",     "TENTH",       "ELEVENTH",   "TWELFTH",    "THIRTEENTH", "FOURTEENTH",
    "FIFTEENTH", "SIXTEENTH", "SEVENTEENTH", "EIGHTEENTH", "NINETEENTH", "TWENTIETH"};
constexpr std::string_view kTwelfthOtherSpelling = "TWELVETH";
constexpr int kTwelve = 12;

// Links the semantic id of a spelled ordinal to its numeric writing, the opposite direction to
// kOrdinalWords.
struct SpelledOrdinal {
  int semanticId;
  std::string_view numeric;
};

constexpr std::array<SpelledOrdinal, 20> kSpelledOrdinals = {{
    {927, "18TH"}, {928, "8TH"},   {949, "11TH"}, {1097, "15TH"}, {1098, "5TH"},  {1112, "1ST"},  {1167, "14TH"},
    {1168, "4TH"}, {1822, "19TH"}, {1823, "9TH"}, {2206, "2ND"},  {2222, "17TH"}, {2223, "7TH"},  {2248, "16TH"},
    {2249, "6TH"}, {2390, "10TH"}, {2403, "3RD"}, {2404, "13TH"}, {2458, "12TH"}, {2459, "20TH"},
}};

// The suffixes (HEIGHTS, TRAIL) whose tolerant spelling is tried after the
// first word.
constexpr int kHeightsSuffixId = 1324;
constexpr int kTrailSuffixId = 2431;
// CENTER, CRESCENT, CREST, CROSSING: a lone word tried as its key's text.
constexpr std::array<int, 4> kLooseWordIds = {454, 751, 752, 753};
// ROAD, the second word of a county-road phrase.
constexpr int kRoadWordId = 2166;
// The suffix class bit and the roles of a suffix's short and full forms.
constexpr int kSuffixClassBit = 7;
constexpr int kSuffixShortRole = 5;
constexpr int kSuffixFullRole = 6;
constexpr int kStateAbbreviationRole = 1;
// The largest number for which TryOrdinalForms builds an ordinal key; higher ones are not tried
// there.
constexpr int kMostOrdinalKey = 499;

bool VariantTokenHasId(const CParseToken& token) { return !token.IsAlias() && token.GetSemanticId() != -1; }

// An alias token answers -1, so it can equal none of the word ids listed above.
int VariantTokenId(const CParseToken& token) { return token.IsAlias() ? -1 : token.GetSemanticId(); }

}  // namespace

// Works in both directions: LAKE gives LAKES and LAKES gives LAKE. The comparison is exact and in
// capitals; a word that is not listed, or is shorter than three letters, gives an empty text.
std::string CStreetVariants::StreetWordCounterpart(const std::string& word) {
  if (word.size() < 3) return std::string();
  for (const StreetWordPair& pair : kStreetWordPairs) {
    // Skips to the word's initial and stops after it. This needs the table grouped by first letter
    // in rising order, and works for plurals as they share the singular's initial. A pair added
    // out of order could be missed.
    if (pair.singular[0] < word[0]) continue;
    if (pair.singular[0] > word[0]) break;
    if (word == pair.singular) return std::string(pair.plural);
    if (word == pair.plural) return std::string(pair.singular);
  }
  return std::string();
}

// ---------------------------------------------------------------------------
// Two-word names.

bool CStreetVariants::TryJoinedForms(const CAvailableTokenList& words) {
  const Parsing::CSemanticStringTable* table = Table();
  // A word count the variant does not handle answers true, which tells the caller that nothing was
  // found and the next variant may be tried.
  if (words.GetCount() != 2 || table == nullptr) return true;
  const CParseToken& first = words.GetAt(0);
  const CParseToken& second = words.GetAt(1);
  std::string firstForm;
  std::string secondForm;
  if (VariantTokenHasId(second)) {
    secondForm = table->GetFormText(second.GetKey());
    // Joins the two words without a blank in up to three ways: first word as typed with the
    // second's table form, the reverse, and both table forms. The first hit ends the attempts.
    if (!TryWordAsStreet(first.GetText() + secondForm)) return false;
  }
  if (VariantTokenHasId(first)) {
    firstForm = table->GetFormText(first.GetKey());
    if (!TryWordAsStreet(firstForm + second.GetText())) return false;
  }
  // A form is empty if its word has no id, and then the joint attempt would only repeat a half
  // already tried.
  if (!firstForm.empty() && !secondForm.empty()) return TryWordAsStreet(firstForm + secondForm);
  return true;
}

// Goes further than TryJoinedForms: the typed first word is joined with each form the table lists
// for the second word, until one finds answers.
bool CStreetVariants::TryJoinedAllForms(const CAvailableTokenList& words) {
  const Parsing::CSemanticStringTable* table = Table();
  if (words.GetCount() != 2 || table == nullptr) return true;
  std::vector<std::string> forms;
  table->GetAllFormTexts(words.GetAt(1).GetKey(), forms);
  for (const std::string& form : forms) {
    if (!TryWordAsStreet(words.GetAt(0).GetText() + form)) return false;
  }
  return true;
}

bool CStreetVariants::TryStreetWord(const CAvailableTokenList& words) {
  // ST counts as part of the name only if the parser has found a suffix besides it. OAK and ST are
  // then searched as OAK STREET.
  if (words.GetCount() != 2 || words.GetAt(1).GetText() != "ST" || Parser().GetSuffixId() == -1) return true;
  return TryTextKeys(words.GetAt(0).GetText() + " STREET", CPhoneticKey());
}

bool CStreetVariants::TrySingularPlural(const CAvailableTokenList& words) {
  if (words.GetCount() != 2) return true;
  const std::string& w0 = words.GetAt(0).GetText();
  const std::string& w1 = words.GetAt(1).GetText();
  const std::string p0 = StreetWordCounterpart(w0);
  const std::string p1 = StreetWordCounterpart(w1);
  // The second word is changed first, then the first, then both: LAKE PARK is tried as LAKE PARKS,
  // LAKES PARK and LAKES PARKS. A word without a counterpart drops the attempts that need it.
  if (!p1.empty() && !TryTextKeys(w0 + " " + p1, CPhoneticKey())) return false;
  if (!p0.empty() && !TryTextKeys(p0 + " " + w1, CPhoneticKey())) return false;
  if (!p0.empty() && !p1.empty()) return TryTextKeys(p0 + " " + p1, CPhoneticKey());
  return true;
}

bool CStreetVariants::TrySuffixWord(const CAvailableTokenList& words) {
  const Parsing::CSemanticStringTable* table = Table();
  if (words.GetCount() != 2 || table == nullptr || Parser().GetSuffixId() == -1) return true;
  const std::string& w0 = words.GetAt(0).GetText();
  const std::string& w1 = words.GetAt(1).GetText();
  // A word already known as a suffix needs no tolerant lookup, and words under four letters are
  // too short to be compared loosely.
  if (words.GetAt(1).HasClassBit(kSuffixClassBit) || w0.size() < 4 || w1.size() < 4) return true;
  std::string suffix;
  if (!Parsing::GetTokenSuffixLookupList().FindSimilar(w1, suffix)) return true;
  const std::int32_t id = table->GetSuffixId(suffix);
  // The lookup may suggest other suffixes, but only these two are accepted. If it answers HEIGHTS
  // for HIEGHTS, CEDAR HIEGHTS is searched as CEDAR HEIGHTS.
  if (id != kHeightsSuffixId && id != kTrailSuffixId) return true;
  const bool goOn = TryTextKeys(w0 + " " + suffix, CPhoneticKey());
  // The stack is marked only after the search has found answers, so a failed attempt leaves the
  // flag as it was.
  if (!goOn) Stack().SetSecondaryLineFlag(true);
  return goOn;
}

// ---------------------------------------------------------------------------
// Names of any length.

bool CStreetVariants::TryPuertoRicoPrefixes(const CAvailableTokenList&) {
  const Parsing::CSemanticStringTable* table = Table();
  CNormStringKeyList street;
  // The street comes from the parser's keys, not from the word list, which is why the parameter
  // has no name.
  Parser().GetStreetKeys(street);
  if (street.IsEmpty() || table == nullptr) return true;
  for (const std::string_view prefix : kPuertoRicoPrefixes) {
    CNormStringKey key;
    table->LookupWordKey(std::string(prefix), key);
    // A street that already starts with this word is not given it twice: CALLE SOL is not searched
    // as CALLE CALLE SOL.
    if (key.GetId() == street.GetAt(0).GetId()) continue;
    CNormStringKeyList keys;
    keys.Add(key);
    keys.AppendList(street);
    // The prefix is now the first word of the name, so the phonetic key is made from it and not
    // from the old street.
    if (!TryStreetKeys(CPhoneticKey(std::string(prefix)), keys)) return false;
  }
  return true;
}

bool CStreetVariants::TryLooseStreet(const CAvailableTokenList& words) {
  const Parsing::CSemanticStringTable* table = Table();
  if (words.GetCount() == 1 && table != nullptr) {
    const CParseToken& first = words.GetAt(0);
    const int id = VariantTokenId(first);
    for (const int loose : kLooseWordIds) {
      // A listed lone word is decided by this one search, and its result is returned without
      // trying the first-letter key below.
      if (id == loose) return TryWordAsStreet(table->GetKeyText(first.GetKey()));
    }
  }
  std::string text;
  Parser().GetStreetText(text);
  // Cuts the name to its capital initial, so Maple gives M. A text of one letter or none is used
  // as it is.
  if (text.size() > 1) text = platform::ToUpperAscii(text.substr(0, 1));
  const CPhoneticKey letterKey(text);
  CPhoneticKey own;
  Parser().GetStreetPhoneticKey(own);
  // With equal phonetic keys the search would use the same street keys and the same phonetic key
  // as the parser's own, so it is skipped.
  if (letterKey == own) return true;
  CNormStringKeyList keys;
  Parser().GetStreetKeys(keys);
  return TryStreetKeys(letterKey, keys);
}

// ---------------------------------------------------------------------------
// Route names.

std::string CStreetVariants::StateWord() const {
  const Parsing::CSemanticStringTable* table = Table();
  return table != nullptr ? table->GetWordForm(LastLine().GetStateId(), kStateAbbreviationRole) : std::string();
}

void CStreetVariants::AddPhrase(std::vector<RouteCandidate>& out, const CNormStringKeyList& phrase,
                                const CPhoneticKey& key) const {
  // An empty phrase is left out, since TryRouteForms would otherwise search for the bare route
  // number.
  if (!phrase.IsEmpty()) out.push_back({phrase, key});
}

void CStreetVariants::AddStatePhrase(std::vector<RouteCandidate>& out, const std::string& state,
                                     const std::string& word) const {
  CNormStringKeyList keys;
  const Parsing::CSemanticStringTable* table = Table();
  // Adds nothing without a state, without a table or if the phrase cannot be turned into keys. For
  // FL and HIGHWAY the phrase is FL HIGHWAY, with the phonetic key made from FL.
  if (state.empty() || table == nullptr || !table->NormalizeToKeyList(state + " " + word, keys)) return;
  out.push_back({keys, CPhoneticKey(state)});
}

// Chooses full route phrases by the first word alone; the number is added later by TryRouteForms.
// The order of the list matters, because the first candidate with answers ends the search. An
// unknown first word gives an empty list.
std::vector<CStreetVariants::RouteCandidate> CStreetVariants::TwoWordRouteCandidates(
    const CAvailableTokenList& words) const {
  using namespace DataFiles;
  std::vector<RouteCandidate> out;
  const std::string& w0 = words.GetAt(0).GetText();
  const std::string state = StateWord();
  if (w0 == "ROUTE") {
    AddPhrase(out, GetRoadTypeKeyListUS_ROUTE(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListSTATE_ROUTE(), stateKey_);
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_ROUTE(), countKey_);
    AddStatePhrase(out, state, "ROUTE");
  } else if (w0 == "I") {
    AddPhrase(out, GetRoadTypeKeyListINTERSTATE(), interstateKey_);
  } else if (w0 == "IH" && stack_->IsEmpty()) {
    // Tried only while the stack is still empty, so it cannot add to answers found before.
    AddPhrase(out, GetRoadTypeKeyListINTERSTATE_HIGHWAY(), interstateKey_);
  } else if (w0 == "HWY" || w0 == "HIGHWAY") {
    AddPhrase(out, GetRoadTypeKeyListUS_HIGHWAY(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListU_S_HIGHWAY(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListSTATE_HIGHWAY(), stateKey_);
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_HIGHWAY(), countKey_);
    // Only the full word also gets the short phrase; someone who typed HWY has already named it.
    if (w0 == "HIGHWAY") AddPhrase(out, GetRoadTypeKeyListHWY(), hwyKey_);
    AddStatePhrase(out, state, "HIGHWAY");
  } else if (w0 == "US") {
    AddPhrase(out, GetRoadTypeKeyListUS_HIGHWAY(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListU_S_HIGHWAY(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListUS_ROUTE(), usKey_);
  } else if (w0 == "SR") {
    AddPhrase(out, GetRoadTypeKeyListSTATE_ROUTE(), stateKey_);
    AddPhrase(out, GetRoadTypeKeyListSTATE_ROAD(), stateKey_);
  } else if (w0 == "CR") {
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_ROAD(), countKey_);
    AddPhrase(out, GetRoadTypeKeyListCOUNTRY_ROAD(), countKey_);
  } else if (w0 == "CTY" || w0 == "COUNTY" || w0 == "CO" || w0 == "CTH") {
    AddPhrase(out, GetRoadTypeKeyListCOUNTRY_ROAD(), countKey_);
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_HIGHWAY(), countKey_);
  } else if (!state.empty() && w0 == state) {
    // Reached only by states that no branch above has claimed: CO is taken as a county word there.
    // TX 35 is tried as TX HIGHWAY 35 and then TX ROUTE 35.
    AddStatePhrase(out, state, "HIGHWAY");
    AddStatePhrase(out, state, "ROUTE");
  }
  return out;
}

std::vector<CStreetVariants::RouteCandidate> CStreetVariants::ThreeWordRouteCandidates(
    const CAvailableTokenList& words) const {
  using namespace DataFiles;
  std::vector<RouteCandidate> out;
  const std::string& w0 = words.GetAt(0).GetText();
  const std::string& w1 = words.GetAt(1).GetText();
  // ROAD is recognized by its word id, so other spellings that carry the id count too, while RO is
  // accepted only after CO. Such a phrase is tried as COUNTY ROAD and then as COUNTRY ROAD.
  const bool countyRoad = (VariantTokenId(words.GetAt(1)) == kRoadWordId && (w0 == "CNTY" || w0 == "CTY" || w0 == "CO")) ||
                          (w1 == "RO" && w0 == "CO");
  if (countyRoad) {
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_ROAD(), countKey_);
    AddPhrase(out, GetRoadTypeKeyListCOUNTRY_ROAD(), countKey_);
  } else if (w0 == "CTY") {
    // CTY takes this branch whatever follows it, so a second word not listed here leaves the
    // candidates empty.
    if (w1 == "TRK" || w1 == "TK" || w1 == "LINE") {
      AddPhrase(out, GetRoadTypeKeyListCOUNTY_ROAD(), countKey_);
      AddPhrase(out, GetRoadTypeKeyListCOUNTY_HIGHWAY(), countKey_);
    }
  } else if (w1 == "HIGHWAY" || w1 == "HWY") {
    // The first word is not checked for these four phrases, so any word before HIGHWAY or HWY gets
    // them. COUNTY and STATE then add their road phrase as a last try.
    AddPhrase(out, GetRoadTypeKeyListCOUNTY_HIGHWAY(), countKey_);
    AddPhrase(out, GetRoadTypeKeyListSTATE_HIGHWAY(), stateKey_);
    AddPhrase(out, GetRoadTypeKeyListUS_HIGHWAY(), usKey_);
    AddPhrase(out, GetRoadTypeKeyListU_S_HIGHWAY(), usKey_);
    if (w0 == "COUNTY") AddPhrase(out, GetRoadTypeKeyListCOUNTY_ROAD(), countKey_);
    if (w0 == "STATE") AddPhrase(out, GetRoadTypeKeyListSTATE_ROAD(), stateKey_);
  }
  return out;
}

bool CStreetVariants::TryRouteForms(const CAvailableTokenList& words) {
  const int n = words.GetCount();
  // The last word has to look like a route number or letter, because it is carried over unchanged
  // behind each phrase.
  if ((n != 2 && n != 3) || !words.GetAt(n - 1).IsShortOrNumbered()) return true;
  const std::vector<RouteCandidate> candidates =
      n == 2 ? TwoWordRouteCandidates(words) : ThreeWordRouteCandidates(words);
  CNormStringKey number;
  if (candidates.empty() || !WordKey(words.GetAt(n - 1).GetText(), number)) return true;
  bool found = false;
  for (const RouteCandidate& candidate : candidates) {
    // A copy of the phrase gets the number at its end: SR 20 becomes STATE ROUTE 20 and, if that
    // finds nothing, STATE ROAD 20.
    CNormStringKeyList keys = candidate.keys;
    keys.Add(number);
    // Success is read from the stack: a count that differs after the search means the candidate
    // brought answers. The count must therefore be taken before each search.
    const int count = Stack().Count();
    Parser().SetStreetKeys(keys, candidate.key);
    SearchStreet();
    found = Stack().Count() != count;
    if (found) break;
  }
  // The trial keys are replaced by empty ones after a hit as well as after a miss, so none of them
  // stays set in the parser for a later search.
  Parser().SetStreetKeys(CNormStringKeyList(), CPhoneticKey());
  return !found;
}

// ---------------------------------------------------------------------------
// Ordinals, letters and numbers.

bool CStreetVariants::TryOrdinalForms(CAvailableTokenList& words) {
  const int n = words.GetCount();
  if (n == 0) return true;
  const CParseToken& first = words.GetAt(0);
  std::int32_t ordinal = -1;
  // A numeric ordinal from 1 to 20 is tried in words: 3 takes entry 2 of the table, THIRD. The
  // range check keeps the index inside the array.
  if (DataFiles::NormStringIdToOrdinal(first.GetKey().GetId(), ordinal) && ordinal >= 1 && ordinal <= 20) {
    const bool goOn = TryConvertedFirstWord(std::string(kOrdinalWords[static_cast<std::size_t>(ordinal - 1)]), words);
    // Only twelve goes on after a miss, to its second spelling. For the other ordinals this one
    // search is the whole attempt.
    if (!goOn || ordinal != kTwelve) return goOn;
    return TryConvertedFirstWord(std::string(kTwelfthOtherSpelling), words);
  }
  const int id = VariantTokenId(first);
  for (const SpelledOrdinal& spelled : kSpelledOrdinals) {
    // The way back from words to figures: the id of a spelled third gives 3RD. The search result
    // is returned directly, so the number handling below is not reached.
    if (spelled.semanticId == id) return TryConvertedFirstWord(std::string(spelled.numeric), words);
  }
  // Held as a copy, so that it stays valid when the word list is shortened below.
  const std::string w0 = first.GetText();
  const platform::CString word(w0);
  if (n == 1) {
    // A lone 21ST is tried as 21 by dropping its two-letter ending, and a lone 21 is tried as 21ST
    // on the next line.
    if (Parsing::IsOrdinalNumber(word)) return TryWordAsStreet(w0.substr(0, w0.size() - 2));
    if (Parsing::IsNumericWord(word)) return TryWordAsStreet(std::string(Parsing::MakeOrdinal(word)));
    return true;
  }
  if (!Parsing::IsNumericWord(word)) return true;
  // An ordinal ending may have been split off as a word of its own. 42 ND is tried as 42, and with
  // more words, as in 42 ND PARK, the ending is dropped so that PARK follows the number.
  if (Parsing::IsOrdinalSuffix(platform::CString(words.GetAt(1).GetText()))) {
    if (n == 2 && !TryWordAsStreet(w0)) return false;
    // Shortens the caller's list, which is why this method takes it without const. Later users of
    // the same list see it without the ending.
    words.RemoveRange(1, 1);
  }
  std::int32_t value = 0;
  std::int32_t ordinalId = -1;
  // At most three digits get through, so stoi can neither fail nor overflow.
  if (w0.size() > 3 || !platform::ascii::IsDigitWord(w0)) return true;
  value = std::stoi(w0);
  if (value > kMostOrdinalKey || !DataFiles::OrdinalToNormStringId(value, ordinalId)) return true;
  CNormStringKeyList keys;
  keys.AddId(ordinalId);
  // Starts at the second word, because the ordinal id takes the place of the first. 42 PARK gives
  // the ordinal key of 42 followed by PARK, while the phonetic key is still made from 42.
  for (int i = 1; i < words.GetCount(); ++i) keys.Add(words.GetAt(i).GetKey());
  return TryStreetKeys(CPhoneticKey(w0), keys);
}

bool CStreetVariants::TryLetterEndings(const CAvailableTokenList& words) {
  const Parsing::CSemanticStringTable* table = Table();
  if (words.GetCount() != 1 || table == nullptr) return true;
  for (const std::string_view ending : kLetterEndings) {
    // Each ending is tried on the word alone: GREEN becomes GREENE, GREENS and GREENY, in that
    // order.
    const std::string text = words.GetAt(0).GetText() + std::string(ending);
    CNormStringKey key;
    // Words the table does not know are passed over, so invented spellings cost no street search.
    if (table->FindEntry(text) == nullptr || !table->LookupWordKey(text, key)) continue;
    CNormStringKeyList keys;
    keys.Add(key);
    if (!TryStreetKeys(CPhoneticKey(text), keys)) return false;
  }
  return true;
}

bool CStreetVariants::TryNumberWords(const CAvailableTokenList& words) {
  const int n = words.GetCount();
  if (n == 0) return true;
  const CParseToken& first = words.GetAt(0);
  const std::string digits = Parsing::NumberWordToDigits(first.GetText());
  // A first word such as FIVE is tried as 5 with the other words kept. This works for names of any
  // length; what follows needs exactly two words.
  if (!digits.empty() && !TryConvertedFirstWord(platform::ToUpperAscii(digits), words)) return false;
  if (n != 2) return true;
  const CParseToken& second = words.GetAt(1);
  std::string ordinal;
  // Handles a first word whose spelled text is an ordinal such as 1ST, followed by the second word
  // as it stands.
  if (Parsing::SpelledTokenText(first, ordinal) && Parsing::IsOrdinalNumber(platform::CString(ordinal))) {
    CNormStringKey key;
    if (WordKey(ordinal, key)) {
      CNormStringKeyList keys;
      keys.Add(key);
      keys.Add(second.GetKey());
      if (!TryStreetKeys(CPhoneticKey(ordinal), keys)) return false;
      const Parsing::CSemanticStringTable* table = Table();
      if (second.HasClassBit(kSuffixClassBit) && table != nullptr) {
        const std::string shortForm = table->GetWordForm(VariantTokenId(second), kSuffixShortRole);
        const std::string fullForm = table->GetWordForm(VariantTokenId(second), kSuffixFullRole);
        // Swaps the suffix between its two writings: the full form becomes the short one, and
        // anything else becomes the full one if there is any. With STREET and ST as the forms,
        // each is tried as the other.
        const std::string other = second.GetText() == fullForm ? shortForm
                                  : !fullForm.empty()          ? fullForm
                                                               : second.GetText();
        CNormStringKey otherKey;
        if (WordKey(other, otherKey)) {
          CNormStringKeyList otherKeys;
          otherKeys.Add(key);
          otherKeys.Add(otherKey);
          if (!TryStreetKeys(CPhoneticKey(ordinal), otherKeys)) return false;
        }
      }
    }
  }
  // The two words may together spell one number, as TWENTY ONE does. An empty result means they do
  // not, and the method ends without a hit.
  const std::string composed = Parsing::ComposeTensAndUnits(first.GetText(), second.GetText());
  if (composed.empty()) return true;
  CNormStringKey key;
  if (!WordKey(platform::ToUpperAscii(composed), key)) return true;
  CNormStringKeyList keys;
  // The composed number replaces both words, so the street searched consists of this single key.
  keys.Add(key);
  return TryStreetKeys(CPhoneticKey(composed), keys);
}

bool CStreetVariants::TryOrdinalLastWord(const CAvailableTokenList& words) {
  const int n = words.GetCount();
  if (n < 2) return true;
  const platform::CString last(words.GetAt(n - 1).GetText());
  if (!Parsing::IsNumericWord(last)) return true;
  CNormStringKey key;
  // Turns a plain number at the end into its ordinal and keeps the words before it: AVENUE 5 is
  // searched as AVENUE 5TH.
  if (!WordKey(std::string(Parsing::MakeOrdinal(last)), key)) return true;
  CNormStringKeyList keys;
  // Stops before the last word, whose key is replaced by the ordinal one added after the loop.
  for (int i = 0; i < n - 1; ++i) keys.Add(words.GetAt(i).GetKey());
  keys.Add(key);
  return TryStreetKeys(CPhoneticKey(), keys);
}

// Exchanges the last two of exactly three words: OAK HILL LAKE is searched as OAK LAKE HILL.
bool CStreetVariants::TrySwappedWords(const CAvailableTokenList& words) {
  if (words.GetCount() != 3) return true;
  return TryTextKeys(words.GetAt(0).GetText() + " " + words.GetAt(2).GetText() + " " + words.GetAt(1).GetText(),
                     CPhoneticKey());
}

}  // namespace AddressMatching::MatchingLogic
