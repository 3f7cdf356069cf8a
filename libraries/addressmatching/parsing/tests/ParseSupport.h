#pragma once
// Short texts of parse readings for the case tables of the form and street
// rule tests, and helpers that run the token-list processor over a line.
//
// A reading reads as its non-empty parts joined by "; ": "k1" the kind, "P:"
// primary number, "<:" pre-directional, "S:" street, "T:" suffix, ">:"
// post-directional, "U:designator|number" per unit (newest first), "M:" the
// private mailbox as designator|number, "#:" the number-sign designator and
// number, "X:" extra words, "Z:" urbanization. Words are normalised texts.
// For example "k1; P:100; S:MAIN; T:ST; U:APT|5".

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parsing/ParseCandidate.h"
#include "parsing/SemanticStringTable.h"
#include "parsing/TokenListProcessor.h"
#include "parsing/TokenRuleOptions.h"

namespace parsesupport {

namespace P = AddressMatching::Parsing;

inline std::string Words(const P::CPhoneticTokenGroup& group) { return group.GetNormalizedText(' '); }

inline std::string Describe(const P::CParseCandidate& c) {
  std::vector<std::string> parts;
  parts.push_back("k" + std::to_string(c.kind));
  auto add = [&](const char* tag, const P::CPhoneticTokenGroup& group) {
    if (!group.IsEmpty()) parts.push_back(std::string(tag) + Words(group));
  };
  add("P:", c.primaryGroup);
  add("<:", c.preDirectionalGroup);
  add("S:", c.streetGroup);
  add("T:", c.suffixGroup);
  add(">:", c.postDirectionalGroup);
  for (const P::CParsedUnit& u : c.units) parts.push_back("U:" + Words(u.designator) + "|" + Words(u.numberWords));
  if (!c.pmbDesignator.IsEmpty() || !c.pmbNumber.IsEmpty()) {
    parts.push_back("M:" + Words(c.pmbDesignator) + "|" + Words(c.pmbNumber));
  }
  if (!c.numberSignDesignator.IsEmpty() || !c.numberSignNumber.IsEmpty()) {
    parts.push_back("#:" + Words(c.numberSignDesignator) + "|" + Words(c.numberSignNumber));
  }
  add("X:", c.extraWords);
  add("Z:", c.urbanizationGroup);
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += "; ";
    out += p;
  }
  return out;
}

inline std::vector<std::string> DescribeAll(const P::CParseCandidateList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(Describe(list.AtRef(i)));
  return out;
}

inline std::string Joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += "\n  " + t;
  return out;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The index of the first reading with that text; -1 when none.
inline int IndexOf(const P::CParseCandidateList& list, const std::string& text) {
  for (int i = 0; i < list.Count(); ++i) {
    if (Describe(list.AtRef(i)) == text) return i;
  }
  return -1;
}

inline P::CPhoneticTokenGroup Tokens(const std::string& line) {
  P::CTokenListProcessor processor;
  P::CPhoneticTokenGroup group;
  processor.Tokenize(line, group);
  return group;
}

inline P::CParseCandidateList FormRules(const std::string& line, const P::CTokenRuleOptions& options = {}) {
  P::CTokenListProcessor processor;
  P::CParseCandidateList list;
  processor.RunFormRules(options, Tokens(line), list);
  return list;
}

inline P::CParseCandidateList DeliveryLine(const std::string& line, const P::CTokenRuleOptions& options = {}) {
  P::CTokenListProcessor processor;
  P::CParseCandidateList list;
  processor.ParseDeliveryLine(options, Tokens(line), list);
  return list;
}

// The words of a text as an available token list, "#" words kept.
inline P::CAvailableTokenList AllTokens(const std::string& words) {
  P::CAvailableTokenList list;
  list.AssignFrom(Tokens(words), nullptr);
  return list;
}

// A street reading (kind 1) of primary-number words and street words, with
// a suffix (and its suffix id) when one is given.
inline P::CParseCandidate Street(const std::string& primary, const std::string& street,
                                 const std::string& suffix = "") {
  P::CParseCandidate c;
  c.kind = P::CandidateKind::Street;
  if (!primary.empty()) {
    const P::CAvailableTokenList words = AllTokens(primary);
    c.SetPrimaryRange(words, 0, words.GetCount() - 1);
  }
  if (!street.empty()) {
    const P::CAvailableTokenList words = AllTokens(street);
    c.SetStreetRange(words, 0, words.GetCount() - 1);
  }
  if (!suffix.empty()) {
    const P::CPhoneticTokenGroup group = Tokens(suffix);
    const P::CSemanticStringTable* table = P::GetSemanticStringTable();
    c.SetSuffix(group, table != nullptr ? table->GetTokenSuffixId(group.GetAt(0)) : -1);
  }
  return c;
}

// A unit of a designator word (id from the table; none when empty) and
// number words (none when empty).
inline P::CParsedUnit Unit(const std::string& designator, const std::string& number) {
  P::CParsedUnit unit;
  if (!designator.empty()) unit.SetDesignatorToken(P::MakeToken(designator), -1);
  if (!number.empty()) unit.SetNumberGroup(Tokens(number));
  return unit;
}

// The readings in a sorted order, for comparing sets of readings.
inline std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A list that already holds one reading.
inline P::CParseCandidateList ListWith(const P::CParseCandidate& reading) {
  P::CParseCandidateList list;
  list.Add(reading);
  return list;
}

// The readings of the list from index first on.
inline std::vector<std::string> DescribeFrom(const P::CParseCandidateList& list, int first) {
  std::vector<std::string> out;
  for (int i = first; i < list.Count(); ++i) out.push_back(Describe(list.AtRef(i)));
  return out;
}

// One case of a street rule: the reading (primary words, street words,
// suffix, units newest first as designator and number) and the readings the
// rule adds, in any order.
struct RuleCase {
  const char* primary;
  const char* street;
  std::vector<std::string> added;
  const char* suffix = "";
  std::vector<std::pair<const char*, const char*>> units = {};

  P::CParseCandidate Reading() const {
    P::CParseCandidate candidate = Street(primary, street, suffix);
    for (auto it = units.rbegin(); it != units.rend(); ++it) candidate.AddUnitFront(Unit(it->first, it->second));
    return candidate;
  }
};

// Runs a street rule (an operation of the options record) on each case's
// reading over a copy of the context list and compares what it added.
template <typename Rule>
void RunRuleTable(const char* name, Rule rule, const std::vector<RuleCase>& cases, P::CTokenRuleOptions options = {},
                  const P::CParseCandidateList& context = {}) {
  for (const RuleCase& c : cases) {
    P::CParseCandidateList list = context;
    const int before = list.Count();
    (options.*rule)(c.Reading(), list);
    const std::vector<std::string> added = DescribeFrom(list, before);
    EXPECT_EQ(Sorted(added), Sorted(c.added)) << name << ": " << c.primary << " / " << c.street << Joined(added);
  }
}

// Options with the alternative-form (Puerto Rico) or military path, a city,
// state and ZIP text, and flags.
struct Options {
  bool military = false;
  bool alternative = false;
  bool keepHyphenated = false;
  bool noTrailingPair = false;
  int lineMode = 0;
  std::string city = "";
  std::string state = "";
  std::string zip = "";

  P::CTokenRuleOptions Make() const {
    P::CTokenRuleOptions o;
    o.militaryForms = military;
    o.alternativeForms = alternative;
    o.keepHyphenatedPrimary = keepHyphenated;
    o.noTrailingPairTest = noTrailingPair;
    o.lineMode = lineMode;
    o.cityText = city;
    o.stateText = state;
    o.zipText = zip;
    return o;
  }
};

}  // namespace parsesupport
