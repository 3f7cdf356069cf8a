// Puerto Rico delivery lines: an urbanization name at the end of the line,
// house numbers after BLQ, CASA, NUM or NO, and CALLE streets.

#include "parsing/TokenListProcessor.h"
#include "rules/RuleSupport.h"

namespace AddressMatching::Parsing {

using namespace rules;

namespace {

struct SantaKeys {
  DataFiles::CNormStringKey sta;
  DataFiles::CNormStringKey santa;
};

SantaKeys BuildSantaKeys() {
  SantaKeys keys;
  // Without a table both keys stay as constructed; IsUrbanizationNameWithSanta tests for empty
  // keys before using them.
  if (const CSemanticStringTable* table = Table()) {
    table->LookupWordKey("STA", keys.sta);
    table->LookupWordKey("SANTA", keys.santa);
  }
  return keys;
}

const SantaKeys& Santa() { return OfPublishedTable<SantaKeys, BuildSantaKeys>(); }

bool IsClass10(const CParseToken& token) { return token.HasClassBit(WordClass::Class10); }

int LastUrbanizationWord(const CAvailableTokenList& tokens, int start) {
  return tokens.FindLast([](const CParseToken& t) { return t.IsUrbanizationWord(); }, true, start);
}

}  // namespace

// Tries the name as written, then once more with the first STA replaced by SANTA, so STA ROSA is
// also found under SANTA ROSA. Later occurrences of STA stay as they are, and without a
// replacement there is no second search.
bool CTokenListProcessor::IsUrbanizationNameWithSanta(const DataFiles::CNormStringKeyList& keys) {
  const CSemanticStringTable* table = Table();
  if (table == nullptr) return false;
  if (table->IsUrbanizationName(keys)) return true;
  const SantaKeys& santa = Santa();
  if (santa.sta.IsEmpty() || santa.santa.IsEmpty()) return false;
  DataFiles::CNormStringKeyList replaced;
  bool done = false;
  for (const DataFiles::CNormStringKey& key : keys.GetKeys()) {
    if (!done && key == santa.sta) {
      replaced.Add(santa.santa);
      done = true;
    } else {
      replaced.Add(key);
    }
  }
  return done && table->IsUrbanizationName(replaced);
}

bool CTokenListProcessor::ParsePuertoRicoForms(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                               CParseCandidateList& list) const {
  CParseCandidate candidate;
  DataFiles::CNormStringKeyList known;
  // Parsing may remove words from tokens, so the search for names runs on this copy and restores
  // tokens from it before each new attempt.
  CAvailableTokenList work = CopyOf(tokens);
  const int before = list.Count();
  ParsePuertoRicoLine(options, tokens, candidate, list);

  const CSemanticStringTable* table = Table();
  const int longest = table != nullptr ? table->GetUrbanizationSet().GetLongest() : 0;
  int u = LastUrbanizationWord(work, LastIndex(work));
  // An index above 1 leaves at least two words in front of the name for the delivery line.
  if (u > 1 && !work.GetAt(u).HasClassBit(WordClass::MayBeDirectional)) {
    while (u > 1 && u < work.GetCount()) {
      candidate.units.clear();
      DataFiles::CNormStringKeyList keys;
      work.GetStringKey(u, LastIndex(work), keys, IsClass10);
      if (keys.IsEmpty()) break;
      // known holds the name already cut off to the right, so the words tested here extend it to
      // the left. If B was found and A stands before it, the next test is for A B.
      keys.AppendList(known);
      // Going further left just makes the name longer, so no later test could match either.
      if (keys.GetCount() > longest) break;
      if (IsUrbanizationNameWithSanta(keys)) {
        known = keys;
        candidate.PrependUrbanizationRange(work, u, LastIndex(work));
        work.RemoveRange(u, LastIndex(work));
        work.CopyAllTo(tokens);
        // The same candidate serves all attempts: its urbanization words build up, while extra
        // words of the attempt before must not reach the next reading.
        candidate.extraWords.Clear();
        ParsePuertoRicoLine(options, tokens, candidate, list);
        while (work.GetCount() > 2 && IsClass10(work.GetAt(LastIndex(work)))) {
          candidate.PrependUrbanizationRange(work, LastIndex(work), LastIndex(work));
          work.RemoveRange(LastIndex(work), LastIndex(work));
          work.CopyAllTo(tokens);
          candidate.extraWords.Clear();
          candidate.units.clear();
          ParsePuertoRicoLine(options, tokens, candidate, list);
          // Keeps u equal to the number of words left, so that the next search starts at the last
          // remaining word.
          --u;
        }
      }
      u = LastUrbanizationWord(work, u - 1);
    }
  }
  return list.Count() > before;
}

void CTokenListProcessor::ParsePuertoRicoLine(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                              CParseCandidate& candidate, CParseCandidateList& list) const {
  if (tokens.GetCount() == 0) return;
  const CParseToken& first = tokens.GetAt(0);
  if ((first.IsShortOrNumbered() && first.GetText() != "BO") || first.HasClassBit(WordClass::BoxRoute)) {
    ParseGeneralForm(options, tokens, candidate, list);
    return;
  }
  if (first.IsRouteWord()) {
    const int before = list.Count();
    ParseRouteOrBoxWithRest(options, tokens, 0, list);
    // A route that yields no new reading falls through to the forms below.
    if (list.Count() > before) return;
  }
  if (ParseCalleForm(candidate, tokens, list, options)) return;
  ParseGeneralForm(options, tokens, candidate, list);
}

bool CTokenListProcessor::ParseCalleForm(CParseCandidate& candidate, CAvailableTokenList& tokens,
                                         CParseCandidateList& list, const CTokenRuleOptions& options) const {
  const int n = tokens.GetCount();
  const int lastBlq = tokens.FindLast([](const CParseToken& t) { return t.IsBlqWord(); }, true, n - 1);
  const int lastHouseWord = tokens.FindLast([](const CParseToken& t) { return t.IsNumberWordPR(); }, true, n - 1);
  int b = -1;
  if (n > 2 && (lastBlq == n - 2 || lastHouseWord == n - 2)) {
    // Both a block and a house word are present, as in BLQ A NUM 5. The house word at n - 2 is
    // removed, which leaves BLQ A 5; the two words after BLQ, A 5, become the house number, and
    // the cut starts at BLQ.
    if (n > 4 && lastBlq == n - 4) {
      tokens.RemoveRange(n - 2, n - 2);
      candidate.SetPrimaryRange(tokens, lastBlq + 1, lastBlq + 2);
      b = lastBlq;
    } else {
      candidate.SetPrimaryRange(tokens, n - 1, n - 1);
      b = n - 2;
    }
  } else if (n >= 2 && tokens.GetAt(n - 2).GetText() != "CALLE" &&
             !(tokens.GetAt(0).GetSemanticId() == 375 && !tokens.GetAt(0).IsAlias()) &&
             tokens.GetAt(n - 1).ContainsDigit()) {
    // A word of one or two letters before the digits belongs to the house number, so an ending SOL
    // B 12 gives B 12. Directly after CALLE it is the name of the street instead, so CALLE B 12
    // gives just 12.
    if (n > 2 && IsAllDigitsToken(tokens.GetAt(n - 1)) && IsAllLettersToken(tokens.GetAt(n - 2)) &&
        tokens.GetAt(n - 2).GetText().size() <= 2 && tokens.GetAt(n - 3).GetText() != "CALLE") {
      b = n - 2;
    } else {
      b = n - 1;
    }
    candidate.SetPrimaryRange(tokens, b, n - 1);
  } else {
    // Nothing has been changed up to here, so the caller can still try the general form on the
    // full line.
    return false;
  }
  // The house number and any block or house word before it are cut off together; the words left in
  // front are the street.
  tokens.RemoveRange(b, LastIndex(tokens));
  return AddStreetAndEmit(options, tokens, 0, LastIndex(tokens), candidate, list);
}

}  // namespace AddressMatching::Parsing
