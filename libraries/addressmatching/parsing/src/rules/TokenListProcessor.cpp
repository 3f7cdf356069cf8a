#include "parsing/TokenListProcessor.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "parsing/WordSplitting.h"
#include "platform/ascii.h"
#include "rules/RuleSupport.h"

namespace ascii = platform::ascii;

namespace AddressMatching::Parsing {

using ErrorHandling::CGenericError;
using namespace rules;

namespace {

// Punctuation around a word with a digit that is no part of an address
// number: quotes, parentheses and the like go ("(233" is 233, "5'" is 5);
// hyphens, slashes (1/2), periods and number signs stay.
bool IsStrayNumberPunctuation(char c) {
  return ascii::IsPunctuation(c) && c != '-' && c != '/' && c != '.' && c != '#';
}

// A word of a line as the tokenizer reads it: the text without stray
// punctuation around a number, whether it holds a digit and where its first
// hyphen stands (npos: none), from one pass over its characters.
struct LineWord {
  std::string_view text;
  bool hasDigit = false;
  std::size_t hyphen = std::string_view::npos;
};

LineWord ReadLineWord(std::string_view word) {
  LineWord read{word};
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (ascii::IsDigit(c)) read.hasDigit = true;
    if (c == '-' && read.hyphen == std::string_view::npos) read.hyphen = i;
  }
  if (!read.hasDigit) return read;
  // Stray punctuation is no hyphen: cutting it keeps every hyphen, only
  // shifted by what went at the front.
  std::size_t first = 0;
  std::size_t end = word.size();
  while (first < end && IsStrayNumberPunctuation(word[first])) ++first;
  while (end > first && IsStrayNumberPunctuation(word[end - 1])) --end;
  read.text = word.substr(first, end - first);
  if (read.hyphen != std::string_view::npos) read.hyphen -= first;
  return read;
}

// Appends the token of a word, classified as MakeToken classifies it, and
// answers it.
const CParseToken& AddWordToken(CPhoneticTokenGroup& group, const LineWord& word) {
  const SharedToken* known = word.hasDigit ? nullptr : RememberedTokenWithoutDigits(word.text);
  if (known != nullptr) {
    group.AddToken(*known);
  } else {
    group.AddToken(NewSharedToken(std::string(word.text)));
  }
  return group.GetLastToken();
}

// The single letters P and O stand just before the last word.
bool LettersPoBeforeLast(const CPhoneticTokenGroup& group) {
  const int n = group.GetCount();
  return n >= 3 && std::string_view(group.GetAt(n - 3).GetText()) == "P" &&
         std::string_view(group.GetAt(n - 2).GetText()) == "O";
}

// P and O written apart ("P O BOX", "P. O. BOX") before the box word just
// appended are the one word PO, so that every spelling of the box words
// reads as PO BOX does.
void JoinLettersOfPoBeforeBox(CPhoneticTokenGroup& group) {
  if (!LettersPoBeforeLast(group)) return;
  const int n = group.GetCount();
  const CParseToken& box = group.GetAt(n - 1);
  if (!box.IsBoxWord() || IsHashToken(box)) return;
  SharedToken kept = group.GetSharedAt(n - 1);
  group.RemoveTokenAt(n - 1);
  group.RemoveTokenAt(n - 2);
  group.RemoveTokenAt(n - 3);
  group.AddToken(MakeToken("PO"));
  group.AddToken(std::move(kept));
}

// The letters of RR or HC written apart ("R R 2") before the route number
// just appended are the one word, so that the route reads as RR 2 does.
void JoinLettersOfRouteBeforeNumber(CPhoneticTokenGroup& group) {
  const int n = group.GetCount();
  if (n < 3 || group.GetAt(n - 3).GetText().size() != 1 || !IsAllDigitsToken(group.GetAt(n - 1))) return;
  const std::string joined = group.GetAt(n - 3).GetText() + group.GetAt(n - 2).GetText();
  if (joined != "RR" && joined != "HC") return;
  SharedToken number = group.GetSharedAt(n - 1);
  group.RemoveTokenAt(n - 1);
  group.RemoveTokenAt(n - 2);
  group.RemoveTokenAt(n - 3);
  group.AddToken(MakeToken(joined));
  group.AddToken(std::move(number));
}

bool IsOrdinalEnding(const std::string& piece) {
  const std::string upper = platform::ToUpperAscii(piece);
  return upper == "ST" || upper == "ND" || upper == "TH" || upper == "RD";
}

}  // namespace

DataFiles::CNormStringKeyList TextToKeyList(const std::string& text) {
  DataFiles::CNormStringKeyList keys;
  const CSemanticStringTable* table = Table();
  if (table == nullptr || !table->NormalizeToKeyList(text, keys)) keys.Clear();
  return keys;
}

void CTokenListProcessor::Tokenize(const std::string& lineText, CPhoneticTokenGroup& group) const {
  group.Clear();
  // Room for every word at once (a word ends at each blank at the most).
  group.Reserve(static_cast<int>(std::count(lineText.begin(), lineText.end(), ' ')) + 1);
  const std::string_view line(lineText);
  int position = 0;
  int length = 0;
  int hashEnd = -1;  // where a "#" word ended, -1 when the last word was none
  while (NextListWordSpan(line, position, length)) {
    const LineWord read =
        ReadLineWord(line.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
    const std::string_view word = read.text;
    const bool afterHash = hashEnd == position;
    position += length;
    hashEnd = word == "#" ? position : -1;
    // "#" ends a word of its own, so #-4 arrives as # and -4: the hyphen
    // after the number sign goes as it does after any box word.
    if (afterHash && word.size() > 1 && word[0] == '-') {
      CParseToken after = MakeToken(std::string(word.substr(1)));
      if (IsAllDigitsToken(after) || IsSingleLetter(after)) {
        group.AddToken(std::move(after));
        continue;
      }
    }
    const std::size_t hyphen = read.hyphen;
    if (hyphen != std::string_view::npos && hyphen > 0) {
      CParseToken before = MakeToken(std::string(word.substr(0, hyphen)));
      CParseToken after = MakeToken(std::string(word.substr(hyphen + 1)));
      if (before.IsPossibleUnitDesignator() && (IsAllDigitsToken(after) || IsSingleLetter(after))) {
        group.AddToken(std::move(before));
        JoinLettersOfPoBeforeBox(group);
        group.AddToken(std::move(after));
        continue;
      }
    }
    const int n = group.GetCount();
    const CParseToken& token = AddWordToken(group, read);
    if (n >= 2 && token.IsHighwayAbbreviation() && group.GetAt(n - 2).GetText() == "U" &&
        group.GetAt(n - 1).GetText() == "S") {
      // U S before a highway word is one word.
      SharedToken highway = group.GetSharedAt(n);
      group.RemoveTokenAt(n);
      group.RemoveTokenAt(n - 1);
      group.RemoveTokenAt(n - 2);
      group.AddToken(MakeToken("US"));
      group.AddToken(std::move(highway));
    }
    if (LettersPoBeforeLast(group)) JoinLettersOfPoBeforeBox(group);
    JoinLettersOfRouteBeforeNumber(group);
  }
}

bool CTokenListProcessor::SplitLetterDigitRuns(const CPhoneticTokenGroup& source, CPhoneticTokenGroup& target) const {
  target.Clear();
  bool splitSeen = false;
  for (int d = 0; d < source.GetCount(); ++d) {
    const CParseToken& token = source.GetAt(d);
    const std::string& text = token.GetInputText();
    int position = 0;
    int length = 0;
    const bool any = NextWordSpan(text, IsPunctuationExceptSlash, position, length, true);
    if (!any || (position == 0 && length == static_cast<int>(text.size()))) {
      if (!target.IsEmpty()) target.AddToken(token);
      continue;
    }
    if (!splitSeen) {
      splitSeen = true;
      target.AppendRange(source, 0, d - 1);
    }
    bool previousAllDigits = false;
    while (position >= 0) {
      std::string piece = text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
      const bool pieceAllDigits = ascii::IsDigitWord(piece);
      if (previousAllDigits && IsOrdinalEnding(piece) && !target.IsEmpty()) {
        piece = target.GetLastToken().GetInputText() + piece;
        target.RemoveTokenAt(target.GetCount() - 1);
      }
      target.AddToken(MakeToken(piece));
      previousAllDigits = pieceAllDigits;
      position += length;
      if (!NextWordSpan(text, IsPunctuationExceptSlash, position, length, true)) break;
    }
  }
  return !target.IsEmpty();
}

bool CTokenListProcessor::ParseGeneralFormFromNew(const CTokenRuleOptions& options, CAvailableTokenList& tokens,
                                                  CParseCandidateList& list) const {
  // The reading the general form starts from, kept per thread so that its
  // storage serves line after line; a run inside a run gets one of its own.
  struct KeptReading {
    CParseCandidate reading;
    bool inUse = false;
  };
  thread_local KeptReading kept;
  if (kept.inUse) {
    CParseCandidate candidate;
    return ParseGeneralForm(options, tokens, candidate, list);
  }
  struct InUse {
    explicit InUse(bool& flag) : flag_(flag) { flag_ = true; }
    ~InUse() { flag_ = false; }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    bool& flag_;
  } inUse(kept.inUse);
  kept.reading.ClearAsNew();
  return ParseGeneralForm(options, tokens, kept.reading, list);
}

bool CTokenListProcessor::RunFormRules(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                       CParseCandidateList& list) const {
  // The rules read the group's words through a view (the group stays as it
  // is while they run) and share them with readings.
  CAvailableTokenList& tokens = RenewedThreadTokenList(ThreadTokenList::FormRules);
  tokens.AssignViewOf(group, [](const CParseToken& t) { return t.IsIgnorablePunctuation(); });
  if (tokens.GetCount() == 0) return false;
  bool result = false;
  if (options.militaryForms) {
    result = ParseMilitaryForm(options, tokens, list);
  } else if (options.alternativeForms) {
    result = ParsePuertoRicoForms(options, tokens, list);
  } else {
    result = ParseGeneralFormFromNew(options, tokens, list);
  }
  list.Sort();
  return result;
}

CGenericError CTokenListProcessor::ParseDeliveryLine(const CTokenRuleOptions& options,
                                                     const CPhoneticTokenGroup& group,
                                                     CParseCandidateList& list) const {
  RunFormRules(options, group, list);
  CTokenRuleOptions rules;
  rules.RunStreetRules(true, options, list);
  const bool routeForm = list.firstFormKind == CandidateKind::RuralRoute ||
                         list.firstFormKind == CandidateKind::HighwayContract;
  const bool incomplete = list.pairFlag == 0 || list.hasFirstForm == 0 || list.hasSecondForm == 0;
  if (routeForm && incomplete && group.ContainsBoxToken() && group.AllTokensAlphanumeric()) return CGenericError();
  rules.RunStreetRules(false, options, list);
  CPhoneticTokenGroup split;
  if (SplitLetterDigitRuns(group, split)) {
    CTokenRuleOptions splitOptions = options;
    splitOptions.derivedOnEmit = false;
    RunFormRules(splitOptions, split, list);
  }
  return CGenericError();
}

CGenericError CTokenListProcessor::ParseLine(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                             CParseCandidateList& list) const {
  RunFormRules(options, group, list);
  CTokenRuleOptions rules;
  rules.RunStreetRules(true, options, list);
  return CGenericError();
}

CGenericError CTokenListProcessor::ParseUnitLine(const CTokenRuleOptions& options, const CPhoneticTokenGroup& group,
                                                 CParseCandidate& candidate, bool deliveryHasUnit) const {
  ParseUnitLineTokens(options, group, candidate, deliveryHasUnit);
  return CGenericError();
}

CGenericError CTokenListProcessor::ClassifyLine(const std::string& text, int& lineType) const {
  lineType = LineType::Empty;
  CPhoneticTokenGroup group;
  Tokenize(text, group);
  const int n = group.GetCount();
  if (n == 0) return CGenericError();
  lineType = LineType::Plain;
  const CParseToken& first = group.GetAt(0);
  if (n == 2 && TextIs(first, {"ROAD", "ROUTE"}) && IsAllDigitsToken(group.GetAt(1))) return CGenericError();

  if (first.IsRouteWord()) {
    DataFiles::CNormStringKeyList keys;
    const int longest = LongestPhrase();
    for (int i = 0; i < n && i < longest; ++i) {
      const CParseToken& token = group.GetAt(i);
      if (token.GetKey().IsEmpty()) break;
      keys.Add(token.GetKey());
      const std::int32_t id = MultiWordId(keys);
      if (id == -1) continue;
      if (id == 1336) {
        lineType = LineType::HighwayContract;
      } else if (id == 2181) {
        lineType = LineType::RuralRoute;
      } else if (id == 1994) {
        const bool boxLike = n == 1 || group.GetAt(1).IsNumberLike(false) || group.GetAt(1).GetText() == "BOX" ||
                             group.GetAt(1).GetText().starts_with('#');
        if (boxLike) lineType = LineType::PoBox;
      }
      break;
    }
    return CGenericError();
  }

  if (first.IsMilitaryWord()) {
    const std::string& t = first.GetText();
    if (t == "CPR" || t == "CMR") {
      lineType = LineType::MilitaryCmr;
    } else if (t == "PSC") {
      lineType = LineType::MilitaryPsc;
    } else if (t == "UNIT") {
      lineType = LineType::MilitaryUnit;
    } else if (t == "UMR" || t == "UPR") {
      lineType = LineType::MilitaryUmr;
    } else if (t == "OMC" || t == "OPC") {
      lineType = LineType::MilitaryOmc;
    } else {
      lineType = LineType::Military;
    }
  }
  return CGenericError();
}

}  // namespace AddressMatching::Parsing
