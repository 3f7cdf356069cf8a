// Generated address blocks of every delivery form through the parser, as
// blocks and as separate fields: the last line resolves, the delivery line
// is a line no other role took, a plain two-line block delivers its first
// line, and the delivery line the block was built with, reached as the
// matching module moves from line to line, reads as the parts the generator
// put into it (number, directionals, street, suffix, unit, private mailbox,
// route or box, urbanization), but for a short list of forms the parser is
// known to misread.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AddressBlockParserSupport.h"

namespace parsertest {
namespace {

using testkit::DeliveryKind;
using testkit::DeliveryParts;

std::string Upper(const std::string& text) { return platform::ToUpperAscii(text); }

const char* KindName(DeliveryKind kind) {
  switch (kind) {
    case DeliveryKind::Street:
      return "street";
    case DeliveryKind::RuralRoute:
      return "rural route";
    case DeliveryKind::HighwayContract:
      return "highway contract";
    case DeliveryKind::Military:
      return "military";
    case DeliveryKind::PoBox:
      return "PO box";
    case DeliveryKind::GeneralDelivery:
      return "general delivery";
  }
  return "?";
}

const char* CandidateKindName(int kind) {
  switch (kind) {
    case P::CandidateKind::Street:
      return KindName(DeliveryKind::Street);
    case P::CandidateKind::RuralRoute:
      return KindName(DeliveryKind::RuralRoute);
    case P::CandidateKind::HighwayContract:
      return KindName(DeliveryKind::HighwayContract);
    case P::CandidateKind::Military:
      return KindName(DeliveryKind::Military);
    case P::CandidateKind::PoBox:
      return KindName(DeliveryKind::PoBox);
    case P::CandidateKind::GeneralDelivery:
      return KindName(DeliveryKind::GeneralDelivery);
  }
  return "none";
}

// The box words as the parser reads them: P and O written apart are the one
// word PO.
std::string BoxWordsAsRead(const std::string& street) {
  return street.rfind("P O ", 0) == 0 ? "PO " + street.substr(4) : street;
}

// The route words as the parser reads them: a route phrase of several words
// and the letters R R written apart are the one word of the route.
std::string RouteWordsAsRead(const std::string& street) {
  for (const auto& [phrase, word] : {std::pair<const char*, const char*>{"RURAL ROUTE ", "RR "},
                                     {"R R ", "RR "},
                                     {"HIGHWAY CONTRACT ", "HC "},
                                     {"STAR ROUTE ", "HC "}}) {
    if (street.rfind(phrase, 0) == 0) return word + street.substr(std::string(phrase).size());
  }
  return street;
}

// The parts as one text: the kind, then each part present as "tag:words",
// separated by "; ". Units are "designator|number".
std::string PartsText(const char* kind, const DeliveryParts& p, const std::vector<std::string>& units) {
  std::string out = kind;
  auto add = [&out](const char* tag, const std::string& words) {
    if (!words.empty()) out += std::string("; ") + tag + words;
  };
  add("P:", p.primary);
  add("<:", p.preDirectional);
  add("S:", p.street);
  add("T:", p.suffix);
  add(">:", p.postDirectional);
  for (const std::string& unit : units) add("U:", unit);
  if (!p.pmbNumber.empty()) add("M:", "PMB|" + p.pmbNumber);
  add("Z:", p.urbanization);
  return out;
}

std::string ExpectedText(const DeliveryParts& p) {
  std::vector<std::string> units;
  if (!p.unitDesignator.empty()) units.push_back(p.unitDesignator + "|" + p.unitNumber);
  if (p.kind == DeliveryKind::PoBox || p.kind == DeliveryKind::RuralRoute || p.kind == DeliveryKind::HighwayContract) {
    DeliveryParts read = p;
    read.street = p.kind == DeliveryKind::PoBox ? BoxWordsAsRead(p.street) : RouteWordsAsRead(p.street);
    return PartsText(KindName(p.kind), read, units);
  }
  return PartsText(KindName(p.kind), p, units);
}

// What the parser answers for the current reading, in the shape of
// ExpectedText: the reading's words, every unit the unit slots walk through
// (and a number-sign unit), the mailbox and the urbanization.
std::string ParsedText(P::CAddressBlockParser& parser) {
  const P::CParseCandidate* reading = parser.GetSelectedParts();
  if (reading == nullptr) return "no reading";
  DeliveryParts p;
  p.primary = reading->primaryGroup.GetNormalizedText(' ');
  p.preDirectional = reading->preDirectionalGroup.GetNormalizedText(' ');
  p.street = reading->streetGroup.GetNormalizedText(' ');
  p.suffix = reading->suffixGroup.GetNormalizedText(' ');
  p.postDirectional = reading->postDirectionalGroup.GetNormalizedText(' ');
  std::vector<std::string> units;
  for (bool more = parser.SelectFirstUnit(); more; more = parser.SelectNextUnit()) {
    std::string designator;
    parser.GetUnitDesignatorText(designator);
    AddressMatching::DataTypes::CAddressNumber number;
    parser.GetUnitNumber(number);
    units.push_back(Upper(designator) + "|" + number.Format());
  }
  std::pair<std::string, std::string> pound;
  parser.GetPoundUnit(pound);
  if (!pound.first.empty() || !pound.second.empty()) units.push_back(pound.first + "|" + pound.second);
  std::string mailbox;
  parser.GetMailboxNumber(mailbox);
  const int mailboxId = parser.GetMailboxDesignatorId();
  if (mailboxId != -1 && mailboxId != testkit::sample_ids::kPmb) mailbox = "designator " + std::to_string(mailboxId);
  p.pmbNumber = mailbox;
  parser.GetUrbanization(p.urbanization);
  return PartsText(CandidateKindName(reading->kind), p, units);
}

// The matching module tries the chosen line first and moves up line by line
// after a failed attempt (in field input never to the firm line). This
// walks those moves until the delivery line the block was built with is
// selected, with its first reading; whether it was reached. A repair of
// field input may have moved the delivery line to the other address line or
// cut a repeated text from it: there the line holds part of it (box words
// as the parser reads them).
bool WalkToDeliveryLine(testkit::ParserHarness& harness, const std::string& deliveryLine, bool block) {
  const std::string wanted = Upper(deliveryLine);
  const auto isDelivery = [&](const std::string& text) {
    const std::string line = Upper(text);
    if (line == wanted) return true;
    return !block && harness.repaired && line.find(' ') != std::string::npos &&
           (wanted.find(line) != std::string::npos || BoxWordsAsRead(wanted).find(line) != std::string::npos ||
            RouteWordsAsRead(wanted).find(line) != std::string::npos);
  };
  while (!isDelivery(harness.DeliveryText())) {
    if (!harness.Parser().ChooseNextLine(block)) return false;
  }
  return harness.Parser().SelectFirstAlternative();
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

bool IsOrdinalNumber(const std::string& word) {
  return word.size() > 2 && word[0] >= '0' && word[0] <= '9' &&
         (word.ends_with("ST") || word.ends_with("ND") || word.ends_with("RD") || word.ends_with("TH"));
}

bool IsDoubledStreetLine(const testkit::AddressBlock& b) {
  const std::string& line = b.deliveryLine;
  const std::size_t half = line.size() / 2;
  return b.expected.kind == DeliveryKind::Street && line.size() % 2 == 1 && line[half] == ' ' &&
         line.compare(0, half, line, half + 1) == 0;
}

// Forms of delivery line the parser does not yet read as USPS reads them.
// Each is the reading the parse rules give: route and box forms start only
// at a route word (HIGHWAY, R and a bare BOX are none); where the right
// reading is made but not first, a reading with more units or directionals
// sorts before it (TRLR, CALLE 5, CALLE E, SE 117TH); doubled lines and
// trailing last lines are repaired in field input only.
// The parts of a block an entry covers are not compared in that input mode;
// instead each covered block must still be misread, so an entry leaves the
// list with the fault it stands for.
struct KnownMisreading {
  const char* what;
  bool block;   // misread as a block
  bool fields;  // misread as field input
  std::function<bool(const testkit::AddressBlock&)> covers;
};

const std::vector<KnownMisreading>& KnownMisreadings() {
  using B = testkit::AddressBlock;
  static const std::vector<KnownMisreading> list = {
      // Read as a street HIGHWAY CONTRACT n with a unit BOX m.
      {"HIGHWAY CONTRACT spelled out", true, true,
       [](const B& b) { return StartsWith(b.deliveryLine, "HIGHWAY CONTRACT "); }},
      // Read as a street named BOX n without a number.
      {"BOX and a number without PO", true, true, [](const B& b) { return StartsWith(b.deliveryLine, "BOX "); }},
      // "332 CALLE 5": the first reading is street CALLE with unit 5.
      {"house number before a numbered CALLE", true, true,
       [](const B& b) {
         return b.form == "puertorico" && StartsWith(b.deliveryLine, (b.expected.primary + " CALLE ").c_str());
       }},
      // "CALLE E 13": E is read as a post-directional.
      {"CALLE E", true, true, [](const B& b) { return b.expected.street == "CALLE E"; }},
      // A street line written twice: the second copy is read into the street
      // name (or as a second unit). Route, box and general-delivery lines
      // are read right; field input repairs the line when the other address
      // line is empty (never in Puerto Rico).
      {"street line written twice (block)", true, false, IsDoubledStreetLine},
      {"street line written twice (fields)", false, true,
       [](const B& b) { return IsDoubledStreetLine(b) && (!b.secondLine.empty() || b.form == "puertorico"); }},
      // City, state and ZIP Code after a street line are read into the
      // street name, unless a private mailbox ends the address before them.
      {"last line at the end of a street line", true, true,
       [](const B& b) {
         return b.expected.kind == DeliveryKind::Street && b.expected.pmbNumber.empty() &&
                b.deliveryLine.ends_with(" " + b.city + " " + b.state + " " + b.zip);
       }},
      // "5011 NE SAINT PAUL C/O ACCOUNTS PAYABLE": the care-of words join the
      // street name when no suffix ends it.
      {"care-of words after a street without suffix", true, true,
       [](const B& b) { return b.deliveryLine.find(" C/O ") != std::string::npos && b.expected.suffix.empty(); }},
      // "... KING TRLR PMB 5475": TRLR without a number is read as a unit
      // designator, not as the suffix (a trailer unit needs a number).
      {"suffix TRLR", true, true, [](const B& b) { return b.expected.suffix == "TRLR"; }},
      // "5421 SE 117TH": after a directional of more than one letter the
      // ordinal is read as a unit number of a street SE ("165 W 64TH" is
      // read right).
      {"directional word and an ordinal street without suffix", true, true,
       [](const B& b) {
         return b.expected.preDirectional.size() > 1 && b.expected.suffix.empty() && IsOrdinalNumber(b.expected.street);
       }},
  };
  return list;
}

// The entry that covers the block in that input mode; null when none.
const KnownMisreading* MisreadingOf(const testkit::AddressBlock& b, bool block) {
  for (const KnownMisreading& m : KnownMisreadings()) {
    if ((block ? m.block : m.fields) && m.covers(b)) return &m;
  }
  return nullptr;
}

// The parts read from the delivery line are those the block was built with,
// or the block is one of the known misreadings and still misread.
void ExpectParts(P::CAddressBlockParser& parser, const testkit::AddressBlock& b, bool block, const std::string& name,
                 std::map<std::string, int>& misread) {
  const std::string parsed = ParsedText(parser);
  const std::string expected = ExpectedText(b.expected);
  const KnownMisreading* known = MisreadingOf(b, block);
  if (known == nullptr) {
    EXPECT_EQ(parsed, expected) << (block ? "block" : "fields") << " " << name;
    return;
  }
  ++misread[known->what];
  EXPECT_NE(parsed, expected) << "now read right, no longer a known misreading (" << known->what
                              << "): " << (block ? "block" : "fields") << " " << name;
}

TEST_F(ParserTest, GeneratedBlocks) {
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(600, 20261214);
  int plain = 0;
  std::map<std::string, int> misread;
  for (const testkit::AddressBlock& b : blocks) {
    std::string name = b.form + ":";
    for (const std::string& line : b.lines) name += " | " + line;

    const bool chosen = harness->ParseBlockLines(b.lines);
    EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound()) << name;
    ASSERT_TRUE(chosen) << name;
    const int delivery = Parser().GetSelectedLine();
    for (const P::CLastLineComponent& c : Parser().GetLastLineComponents()) EXPECT_NE(c.line, delivery) << name;
    EXPECT_FALSE(Parser().IsLineMarkedUsed(delivery)) << name;
    if (b.lines.size() == 2 && Upper(b.lines[0]) == Upper(b.deliveryLine)) {
      ++plain;
      EXPECT_EQ(Upper(harness->DeliveryText()), Upper(b.deliveryLine)) << name;
    }
    ASSERT_TRUE(WalkToDeliveryLine(*harness, b.deliveryLine, true)) << name;
    ExpectParts(Parser(), b, true, name, misread);

    const testkit::ParserFields fields{b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                       b.city + " " + b.state + " " + b.zip};
    EXPECT_TRUE(harness->ParseFields(fields)) << name;
    EXPECT_TRUE(Parser().GetLastLineInfo().IsCityFound()) << name;
    EXPECT_GE(Parser().GetSelectedLine(), 1) << name;
    EXPECT_LE(Parser().GetSelectedLine(), 3) << name;
    ASSERT_TRUE(WalkToDeliveryLine(*harness, b.deliveryLine, false)) << name;
    ExpectParts(Parser(), b, false, name, misread);
  }
  EXPECT_GT(plain, 50);
  // Each known misreading still shows, and together they cover less than a
  // fifth of the readings compared (a block and its fields each).
  int total = 0;
  for (const KnownMisreading& m : KnownMisreadings()) {
    EXPECT_GT(misread[m.what], 0) << m.what;
    total += misread[m.what];
  }
  EXPECT_LT(total, 2 * static_cast<int>(blocks.size()) / 5);
}

// One parser reset between addresses answers as a new parser for each: the
// preferred and firm line, the layout map and the lines marked used of the
// address before are forgotten.
TEST_F(ParserTest, AResetParserReadsAsANewOne) {
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(150, 11);
  auto reading = [](testkit::ParserHarness& h, const testkit::AddressBlock& b, bool block) {
    const bool chosen = block ? h.ParseBlockLines(b.lines)
                              : h.ParseFields({b.urbanization, b.firm, b.deliveryLine, b.secondLine,
                                               b.city + " " + b.state + " " + b.zip});
    std::string out = std::to_string(chosen) + " " + std::to_string(h.Parser().GetSelectedLine()) + " " +
                      std::to_string(h.Parser().GetFirmLine()) + " " + std::to_string(h.Parser().GetPreferredLine());
    for (int line = 0; line < h.Parser().GetLineCount(); ++line) out += h.Parser().IsLineTaken(line) ? "t" : "-";
    return out + " " + ParsedText(h.Parser());
  };
  for (const testkit::AddressBlock& b : blocks) {
    for (bool block : {true, false}) {
      // The address before leaves a preferred line, a layout map and used
      // lines behind.
      harness->ParseBlock("X-X-X-X13:0:1,20:2:1\nACME\n123 MAIN ST\nSPRINGFIELD IL 62704");
      Parser().SetPreferredLine(1);
      Parser().MarkLineUsed(0);
      const std::string reused = reading(*harness, b, block);
      testkit::ParserHarness fresh(processor, &cityState);
      EXPECT_EQ(reused, reading(fresh, b, block)) << b.form << " " << b.deliveryLine << (block ? " block" : " fields");
    }
  }
}

// What the matching module reads of the unit or mailbox line beside the
// chosen line: the line, its units (early or not), number sign and mailbox.
std::string SecondaryLineText(P::CAddressBlockParser& parser) {
  std::string out = "unit line " + std::to_string(parser.GetUnitLine()) + " mailbox line " +
                    std::to_string(parser.GetMailboxLine());
  const P::CParseCandidate* secondary = parser.GetSecondaryLineParts();
  if (secondary == nullptr) return out + " none";
  for (const P::CParsedUnit& unit : secondary->units) {
    out += " unit " + unit.designator.GetText(' ') + "|" + unit.numberWords.GetText(' ');
  }
  out += " early " + std::to_string(parser.IsEarlyUnitLine()) + " first " + std::to_string(secondary->unitLineFirst);
  out += " sign " + secondary->numberSignDesignator.GetText(' ') + "|" + secondary->numberSignNumber.GetText(' ');
  out += " mailbox " + std::to_string(secondary->pmbId) + "|" + secondary->pmbNumber.GetText(' ');
  return out + " extra " + secondary->extraWords.GetText(' ');
}

// A line's reading as a unit or mailbox line is kept with the line for the
// addresses after it; kept, it answers as a new one. The address before
// leaves units, a number sign, a mailbox and the marks of a unit line read
// ahead of the delivery line (field input, firm line) on the lines the next
// address reads as unit lines or not at all.
TEST_F(ParserTest, AUnitLineReadsAsNewAfterTheUnitLinesOfTheAddressBefore) {
  const std::vector<testkit::ParserFields> before = {
      {"", "STE 200", "123 MAIN ST", "", "SPRINGFIELD IL 62704"},
      {"", "MS 12 # 4", "123 MAIN ST", "", "SPRINGFIELD IL 62704"},
      {"", "", "123 MAIN ST", "PMB 12 # 7", "SPRINGFIELD IL 62704"},
  };
  std::vector<std::vector<std::string>> blocks = {
      {"123 MAIN ST", "MS 7 # 5 B", "SPRINGFIELD IL 62704"},
      {"123 MAIN ST", "# 9 MS 4 X", "SPRINGFIELD IL 62704"},
      {"ACME", "APT 3 # 2 MS 1", "123 MAIN ST", "SPRINGFIELD IL 62704"},
      {"123 MAIN ST", "SPRINGFIELD IL 62704"},
  };
  for (const testkit::AddressBlock& b : testkit::GenerateAddressBlocks(150, 12)) blocks.push_back(b.lines);
  const auto reading = [](testkit::ParserHarness& h, const std::vector<std::string>& lines) {
    const bool chosen = h.ParseBlockLines(lines);
    return std::to_string(chosen) + " " + std::to_string(h.Parser().GetSelectedLine()) + " " +
           ParsedText(h.Parser()) + " / " + SecondaryLineText(h.Parser());
  };
  for (const testkit::ParserFields& address : before) {
    for (const std::vector<std::string>& lines : blocks) {
      harness->ParseFields(address);
      harness->ParseBlockLines({"ACME", "STE 9 # 3", "PMB 5", "1 ELM ST", "SPRINGFIELD IL 62704"});
      harness->ParseFields(address);
      const std::string reused = reading(*harness, lines);
      testkit::ParserHarness fresh(processor, &cityState);
      std::string name = address.firm + address.line2 + " then";
      for (const std::string& line : lines) name += " | " + line;
      EXPECT_EQ(reused, reading(fresh, lines)) << name;
    }
  }
}

std::string Lower(const std::string& text) { return platform::ToLowerAscii(text); }

// Each word with a capital first letter and the rest in lower case.
std::string Mixed(const std::string& text) {
  std::string out = Lower(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i == 0 || out[i - 1] == ' ') out[i] = platform::ToUpperAscii(out[i]);
  }
  return out;
}

// The readings of a block as typed in capitals, in lower case and in mixed
// case are the same: words are compared in capitals whatever case arrives.
TEST_F(ParserTest, GeneratedBlocksReadTheSameInAnyLetterCase) {
  const std::vector<testkit::AddressBlock> blocks = testkit::GenerateAddressBlocks(300, 7);
  for (const testkit::AddressBlock& b : blocks) {
    std::string name = b.form + ":";
    for (const std::string& line : b.lines) name += " | " + line;
    std::vector<std::string> readings;
    for (std::string (*recase)(const std::string&) : {&Upper, &Lower, &Mixed}) {
      std::vector<std::string> lines;
      for (const std::string& line : b.lines) lines.push_back(recase(line));
      ASSERT_TRUE(harness->ParseBlockLines(lines)) << name;
      ASSERT_TRUE(WalkToDeliveryLine(*harness, recase(b.deliveryLine), true)) << name;
      std::string reading = Upper(ParsedText(Parser()));
      reading += " / " + std::to_string(Parser().GetSelectedLine()) + " " + Components();
      const testkit::ParserFields fields{recase(b.urbanization), recase(b.firm), recase(b.deliveryLine),
                                         recase(b.secondLine), recase(b.city + " " + b.state + " " + b.zip)};
      ASSERT_TRUE(harness->ParseFields(fields)) << name;
      ASSERT_TRUE(WalkToDeliveryLine(*harness, recase(b.deliveryLine), false)) << name;
      reading += " / " + Upper(ParsedText(Parser())) + " " + Components();
      readings.push_back(reading);
    }
    EXPECT_EQ(readings[1], readings[0]) << "lower case: " << name;
    EXPECT_EQ(readings[2], readings[0]) << "mixed case: " << name;
  }
}

}  // namespace
}  // namespace parsertest
