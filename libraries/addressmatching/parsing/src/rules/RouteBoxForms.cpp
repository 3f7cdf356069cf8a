// Rural routes, highway contracts, PO boxes and military addresses.

#include <mutex>
#include <string>

#include "parsing/TokenListProcessor.h"
#include "rules/RuleSupport.h"

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

// Reads a token list as a rural route, highway contract, PO box or military address and gives the
// readings to a candidate list. The route and box path finds its phrase through the semantic
// string table, takes any box part behind it, then takes the phrase as the street; the military
// path looks for a military or box word and hands the line to the general form when the reading
// fails. Tokens that have been read are removed from the shared token list, so the order of
// removals matters: an index stays good only while nothing before it is taken out.
constexpr std::int32_t kHighwayContractPhrase = 1336;
constexpr std::int32_t kPoBoxPhrase = 1994;
constexpr std::int32_t kRuralRoutePhrase = 2181;

// An id of -1, which MultiWordId returns when no table is loaded or the key list is empty, is no
// form phrase, so callers need no test of their own for it.
bool IsFormPhrase(std::int32_t id) {
  return id == kHighwayContractPhrase || id == kPoBoxPhrase || id == kRuralRoutePhrase;
}

bool IsFraction(const CParseToken& token) { return token.IsCommonFraction(); }

// The keys and phonetic key that stand for the street of a route or box
// reading.
struct PhraseKeys {
  DataFiles::CNormStringKeyList keys;
  DataTypes::CPhoneticKey phonetic;
};

struct FormPhrases {
  PhraseKeys ruralRoute;
  PhraseKeys highwayContract;
  PhraseKeys poBox;
};

// The phrase may have several words: PO BOX is passed whole both times, giving a key list and one
// phonetic key.
PhraseKeys KeysOf(const char* phrase) {
  PhraseKeys p;
  p.keys = TextToKeyList(phrase);
  p.phonetic.SetFromWord(phrase);
  return p;
}

FormPhrases BuildPhrases() { return FormPhrases{KeysOf("RR"), KeysOf("HC"), KeysOf("PO BOX")}; }

// The reference is to this thread's own value, which a later call may rebuild in place when the
// table has changed or none is loaded. Copy the keys out, as ParseRouteOrBoxForm does, instead of
// keeping the reference.
const FormPhrases& Phrases() { return OfPublishedTable<FormPhrases, BuildPhrases>(); }

// Works in both directions, so CPR gives CMR and CMR gives CPR. The comparison is exact, and
// nullptr tells ParseMilitaryForm that there is no second reading to add.
const char* TwinOf(const std::string& text) {
  if (text == "CPR") return "CMR";
  if (text == "CMR") return "CPR";
  if (text == "UPR") return "UMR";
  if (text == "UMR") return "UPR";
  if (text == "OPC") return "OMC";
  if (text == "OMC") return "OPC";
  return nullptr;
}

// The words of the phrase search so far, joined and as keys. The search
// runs nothing that searches again, so one area per thread serves every
// line and its storage is kept.
struct PhraseSearchArea {
  std::string joined;
  DataFiles::CNormStringKeyList keys;
  DataFiles::CNormStringKeyList joinedKeys;
};

// Another call on the same thread empties what the first caller still refers to, so a search calls
// this once, at its start.
PhraseSearchArea& EmptiedPhraseSearchArea() {
  thread_local PhraseSearchArea area;
  area.joined.clear();
  area.keys.Clear();
  area.joinedKeys.Clear();
  return area;
}

}  // namespace

// The marks are set before Add, so that the list sees the finished reading. Whether the list
// accepted it is not passed back.
void CTokenListProcessor::FinishCandidate(int kind, const CTokenRuleOptions& options, CParseCandidate& candidate,
                                          CParseCandidateList& list) const {
  MarkFinished(kind, options, candidate);
  list.Add(candidate);
}

void CTokenListProcessor::MarkFinished(int kind, const CTokenRuleOptions& options, CParseCandidate& candidate) {
  candidate.joinedLine = options.joinedLine;
  // clearDerived wins: with both options set the result is 0.
  candidate.derived = options.clearDerived ? 0 : (options.derivedOnEmit ? 1 : 0);
  candidate.kind = kind;
  candidate.role = options.secondForm;
  candidate.formFound = options.formFound ? 1 : 0;
}

bool CTokenListProcessor::IsMilitaryOrBoxWord(const CParseToken& token) {
  return token.IsMilitaryWord() || token.IsBoxWord();
}

// Sets the primary range from the first box word found from start on and removes everything from
// start through the end of that range. The tokens behind it move down to start, which callers rely
// on when they go on reading.
bool CTokenListProcessor::ParseBoxNumber(const CTokenRuleOptions&, CAvailableTokenList& tokens, int start,
                                         CParseCandidate& candidate) const {
  const int b = tokens.FindFirst([](const CParseToken& t) { return t.IsBoxWord(); }, false, start);
  if (b == -1) {
    if (start >= 0 && start < tokens.GetCount()) tokens.RemoveRange(start, LastIndex(tokens));
    return false;
  }
  int e = b;
  if (b + 1 < tokens.GetCount() && IsFraction(tokens.GetAt(b + 1))) e = b + 1;
  // Takes one more token only when exactly one is left after e. For RR 2 BOX 15 with start 2, b
  // and e are 2 and 4 - 1 - 2 is 1, so e becomes 3 and the range covers BOX and 15.
  if (tokens.GetCount() - 1 - e == 1 && tokens.GetAt(e + 1).IsShortOrNumbered()) ++e;
  int numberStart = b;
  // The misspelling 6OX holds a digit of its own, so it is kept out of the range: 6OX 15 gives 15
  // alone, while BOX 15 gives both tokens. The removal below still begins at start and takes 6OX
  // too.
  if (b < e && tokens.GetAt(b).GetText() == "6OX" && IsAllDigitsToken(tokens.GetAt(b + 1))) numberStart = b + 1;
  candidate.SetPrimaryRange(tokens, numberStart, e);
  tokens.RemoveRange(start, e);
  return true;
}

// Each false return comes before the first removal, so a refused line leaves tokens unchanged and
// the caller can try another form. True means that the form was recognised, not that the list took
// the reading, as the result of Offer is not looked at.
bool CTokenListProcessor::ParseRouteOrBoxForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                              int start, CParseCandidateList& list) const {
  const int count = tokens.GetCount();
  if (start < 0 || start >= count) return false;
  const CSemanticStringTable* table = Table();
  // This is 0 while no table is loaded; the search loop then does not run, and the test for a
  // rural word with a number after it is what is left.
  const int longest = LongestPhrase();
  int n = -1;
  std::int32_t id = -1;
  PhraseSearchArea& area = EmptiedPhraseSearchArea();
  std::string& joined = area.joined;
  DataFiles::CNormStringKeyList& keys = area.keys;
  DataFiles::CNormStringKeyList& joinedKeys = area.joinedKeys;  // emptied for each word
  // A match does not end the search: a later one overwrites n and id, so the longest phrase wins.
  // Digits end it, because they belong to the number: RURAL ROUTE 2 is searched up to index 1.
  for (int i = start; i < count && i - start < longest; ++i) {
    const CParseToken& token = tokens.GetAt(i);
    if (IsAllDigitsToken(token)) break;
    joined += token.GetText();
    joinedKeys.Clear();
    DataFiles::CNormStringKey joinedKey;
    // joinedKeys holds at most one key, that of all the words so far run together, so a phrase the
    // table knows as one word is found when the line writes it in pieces.
    if (table != nullptr && table->LookupWordKey(joined, joinedKey) && !joinedKey.IsEmpty()) joinedKeys.Add(joinedKey);
    // A word without a key leaves the sequence as it was; the phrase the
    // sequence names then ends before that word, not at it.
    const bool keyed = !token.GetKey().IsEmpty();
    if (keyed) keys.Add(token.GetKey());
    const std::int32_t sequenceId = keyed ? MultiWordId(keys) : -1;
    const std::int32_t joinedId = MultiWordId(joinedKeys);
    if (IsFormPhrase(sequenceId)) {
      n = i;
      id = sequenceId;
    } else if (IsFormPhrase(joinedId)) {
      n = i;
      id = joinedId;
    }
  }

  if (id == -1) {
    // A rural word can stand for the route phrase by itself, but only with digits directly after
    // it.
    if (start + 1 < count && IsAllDigitsToken(tokens.GetAt(start + 1)) && tokens.GetAt(start).IsRuralWord()) {
      id = kRuralRoutePhrase;
      n = start;
    } else {
      return false;
    }
  }

  // n moves on to the route number below, so the end of the phrase is kept apart: 1 for RURAL
  // ROUTE 2, 0 for RR 2. Only the first is later renamed to its one-word form.
  const int phraseEnd = n;
  if (id == kHighwayContractPhrase || id == kRuralRoutePhrase) {
    int next = n + 1;
    while (next < count && IsHashToken(tokens.GetAt(next))) ++next;
    // A route needs a number of its own, so a line that ends here or goes straight on to the box
    // is refused. For RR # 2, next passes the hash and n becomes 2, so the street range runs from
    // 0 to 2.
    if (next >= count || tokens.GetAt(next).IsBoxWord()) return false;
    n = next;
  } else {
    // The two tokens PO BOX may stand alone. Otherwise the next token must look like a number, or
    // be a last word of three letters that the table does not know; failing that,
    // IsThreeWordShortPoBox decides.
    const bool phraseAlone = start == 0 && n == 1 && count == 2;
    if (!phraseAlone) {
      bool accepted = false;
      if (n + 1 < count) {
        const CParseToken& after = tokens.GetAt(n + 1);
        const bool onlyUnknownThreeLetters = n + 2 == count && IsAllLettersToken(after) &&
                                             after.GetText().size() == 3 && after.GetSemanticId() == -1;
        accepted = after.IsShortOrNumbered() || onlyUnknownThreeLetters;
      }
      if (!accepted && !IsThreeWordShortPoBox(tokens)) return false;
    }
  }

  // The reading is made in a kept reading's storage and handed to the list.
  CVariantCopy held(list);
  CParseCandidate& candidate = *held;
  // The box part goes first because it lies behind the phrase: removing it leaves start to n where
  // they were, and n is still used below for the key, the street range and the removal.
  if (n + 1 < tokens.GetCount()) ParseBoxNumber(options, tokens, n + 1, candidate);
  const FormPhrases& phrases = Phrases();
  int kind = CandidateKind::PoBox;
  const PhraseKeys* phrase = &phrases.poBox;
  if (id == kHighwayContractPhrase) {
    kind = CandidateKind::HighwayContract;
    phrase = &phrases.highwayContract;
  } else if (id == kRuralRoutePhrase) {
    kind = CandidateKind::RuralRoute;
    phrase = &phrases.ruralRoute;
  }
  candidate.streetKeys = phrase->keys;
  candidate.streetPhoneticKey = phrase->phonetic;
  // The key of the token at n is added so that routes with different numbers get different street
  // keys; a PO box has the phrase keys alone.
  if (kind != CandidateKind::PoBox) candidate.streetKeys.Add(tokens.GetAt(n).GetKey());
  candidate.SetStreetRange(tokens, start, n);
  // A route phrase of several words (RURAL ROUTE, STAR ROUTE) is named by
  // its one word, as the data names the route (RR 2, HC 3).
  if (kind != CandidateKind::PoBox && phraseEnd > start) {
    CPhoneticTokenGroup named;
    named.AddToken(MakeToken(kind == CandidateKind::RuralRoute ? "RR" : "HC"));
    named.AddToken(tokens.GetAt(n));
    candidate.SetStreetGroup(named);
  }
  candidate.kind = kind;
  tokens.RemoveRange(start, n);
  MarkFinished(kind, options, candidate);
  held.Offer();
  return true;
}

// The form was removed from start on, so whatever now stands at start is the rest of the line. It
// is given to the readings added since before was noted, and leaves tokens empty from start on.
bool CTokenListProcessor::ParseRouteOrBoxWithRest(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                                  int start, CParseCandidateList& list) const {
  const int before = list.Count();
  if (!ParseRouteOrBoxForm(options, tokens, start, list)) return false;
  if (start < tokens.GetCount()) {
    CAvailableTokenList rest;
    tokens.CopyRangeTo(rest, start, LastIndex(tokens));
    tokens.RemoveRange(start, LastIndex(tokens));
    list.AddTokensToRange(rest, before, list.Count() - 1);
  }
  return true;
}

// Looks at the length of the third word and not at its meaning, so a three-letter word that the
// table knows also passes. PO BOX ABC is accepted, PO BOX ABCD is not.
bool CTokenListProcessor::IsThreeWordShortPoBox(const CAvailableTokenList& tokens) {
  return tokens.GetCount() == 3 && tokens.GetAt(0).GetText() == "PO" && tokens.GetAt(1).GetText() == "BOX" &&
         tokens.GetAt(2).GetText().size() <= 3;
}

// True for a line without a route word. False when the first route word opens the line or is POBOX
// or PO before BOX, when the first token is not short or numbered, and for up to two tokens with a
// route word; the rest is decided by position and length.
bool CTokenListProcessor::IsPoBoxLine(const CAvailableTokenList& tokens) {
  const int count = tokens.GetCount();
  const int a = tokens.FindFirst([](const CParseToken& t) { return t.IsRouteWord(); }, true, 0);
  if (a == -1) return true;
  if (a == 0 || !tokens.GetAt(0).IsShortOrNumbered() || count <= 2) return false;
  const CParseToken& route = tokens.GetAt(a);
  if (route.GetText() == "POBOX") return false;
  if (route.GetText() == "PO" && a + 1 < count) {
    if (tokens.GetAt(a + 1).GetText() == "BOX") return false;
    // With a at 2, index 3 is a + 1, which the enclosing test has shown to exist.
    if (a == 2 && IsAllDigitsToken(tokens.GetAt(0)) && tokens.GetAt(1).GetSemanticId() != -1 &&
        IsAllLettersToken(tokens.GetAt(3)) && tokens.GetAt(3).GetText() != "BOX") {
      return true;
    }
  }
  const int last = LastIndex(tokens);
  // The positions are -1 for a class the line does not have. As a is at least 1 here, comparisons
  // such as a < s are then false without a separate test.
  const int s = tokens.FindLast([](const CParseToken& t) { return t.HasClassBit(WordClass::MayBeSuffix); }, true, last);
  const int u = tokens.FindLast(
      [](const CParseToken& t) { return t.HasClassBit(WordClass::Unit) || t.GetText() == "#"; }, true, last);
  const auto directional = [](const CParseToken& t) { return t.HasClassBit(WordClass::MayBeDirectional); };
  const int d1 = tokens.FindLast(directional, true, last);
  const int d0 = tokens.FindFirst(directional, true, 0);
  if (count == 3) return a < s;
  if (u != -1 && u < a) return false;
  // Each recognised part raises the length the line may have. With a at 1, a suffix at 3 and no
  // unit or directional, g is 3 and limit is 5, so four tokens pass and five do not.
  int g = 2;
  if (a < s) ++g;
  if (a < u) {
    ++g;
    if (u + 1 < count && tokens.GetAt(u + 1).IsNumberLike(false)) ++g;
  }
  const int limit = g + (a < d1 ? 1 : 0) + (d0 != -1 && d0 < a ? 1 : 0) + 2;
  return count < limit;
}

bool CTokenListProcessor::ParseMilitaryForm(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                            CParseCandidateList& list) const {
  // ParseBoxNumber removes tokens before it is known whether the military reading holds, so the
  // line is saved for fallBack to put back.
  const CAvailableTokenList original = CopyOf(tokens);
  const int lineCount = tokens.GetCount();
  const auto fallBack = [&]() {
    original.CopyAllTo(tokens);
    // A new candidate, because the one of the military reading may already have a primary range.
    CParseCandidate fresh;
    return ParseGeneralForm(options, tokens, fresh, list);
  };

  const int a = tokens.FindFirst(IsMilitaryOrBoxWord, true, 0);
  if (a == -1) return fallBack();
  // A military form begins the line, with its military word or the box part
  // before it; only the three words of a box number, a military word and its
  // number ("5 PSC 1234") have a word before it. Words before a military
  // word otherwise are a street's ("123 MAIN ST UNIT 5"): the general form
  // reads the line.
  const bool numberBefore = lineCount == 3 && a == 1 && tokens.GetAt(1).IsMilitaryWord() &&
                            tokens.GetAt(0).IsShortOrNumbered();
  if (a > 0 && !numberBefore) return fallBack();
  CParseCandidate candidate;
  bool boxExpected = true;
  // Fewer than two tokens after the military word leave no room for both its number and a box. In
  // 5 PSC 1234 the word is at 1 and one token follows, so 5 becomes the primary range and PSC 1234
  // the street.
  if (tokens.GetAt(a).IsMilitaryWord() && tokens.GetCount() - 1 - a < 2) {
    if (numberBefore) {
      candidate.SetPrimaryRange(tokens, 0, 0);
      candidate.SetStreetRange(tokens, 1, 2);
      tokens.RemoveRange(0, 2);
      FinishCandidate(CandidateKind::Military, options, candidate, list);
      return true;
    }
    boxExpected = false;
  }
  if (boxExpected) {
    if (!tokens.GetAt(a).IsMilitaryWord()) {
      ParseBoxNumber(options, tokens, a, candidate);
      // Removing the box tokens moves the rest down, so the military word must now stand at the
      // index where the box began.
      if (a >= tokens.GetCount() || !tokens.GetAt(a).IsMilitaryWord()) return fallBack();
    } else if (tokens.GetCount() - 1 - a >= 2) {
      // Starts two further on to pass over the military word and its number: in PSC 1234 BOX 15
      // the box is looked for from index 2, and PSC 1234 stays for the street.
      ParseBoxNumber(options, tokens, a + 2, candidate);
    }
  }

  const int m = a;
  const bool last = m == LastIndex(tokens);
  if (last || tokens.GetAt(m + 1).IsBoxWord()) {
    // lineCount is the length of the line as it came in, not of what ParseBoxNumber has left.
    if (!last && lineCount == 3) {
      candidate.SetStreetRange(tokens, m, m);
      FinishCandidate(CandidateKind::Military, options, candidate, list);
      return true;
    }
    return fallBack();
  }
  candidate.SetStreetRange(tokens, m, m + 1);
  tokens.RemoveRange(m, m + 1);
  // Runs after the street tokens are removed, so the extra words are what neither the box nor the
  // street used.
  candidate.AppendExtraWords(tokens);
  FinishCandidate(CandidateKind::Military, options, candidate, list);
  // The street must be just the word and its number, as both are read by index. CPR 1234 then
  // gives a second reading, CMR 1234, with the same box and extra words.
  if (candidate.streetGroup.GetCount() == 2) {
    if (const char* twin = TwinOf(candidate.streetGroup.GetAt(0).GetText())) {
      CVariantCopy copyHeld(list, candidate);
      CParseCandidate& copy = *copyHeld;
      CPhoneticTokenGroup street;
      street.AddToken(MakeToken(twin));
      street.AddToken(candidate.streetGroup.GetAt(1));
      copy.SetStreetGroup(street);
      // Adds the copy without Offer, so copyHeld still owns it and returns its storage to the list
      // at the end of the scope.
      FinishCandidate(CandidateKind::Military, options, copy, list);
    }
  }
  return true;
}

}  // namespace AddressMatching::Parsing
