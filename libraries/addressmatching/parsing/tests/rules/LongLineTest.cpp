// Very long lines (thousands of words, route words, unit designators, a long
// run of digits or letters in one word) through every operation of the
// token-list processor, on each of its three paths, in bounded time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ParseSupport.h"
#include "SampleTable.h"
#include "parsing/TokenListProcessor.h"

namespace {

namespace P = AddressMatching::Parsing;
using parsesupport::Options;
using parsesupport::Tokens;

std::string Repeat(const std::string& words, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += words + " ";
  return out;
}

std::string Glued(const std::string& word, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += word;
  return out;
}

// Generous: a linear parse of these lines takes under half a second on one
// idle core even with the sanitizers (the slowest, 3,000 number signs, about
// 0.5 s; twice the signs take twice the time), but a loaded machine slows
// that tenfold. A quadratic parse takes far longer still.
constexpr double kLimitSeconds = 15.0;

// A reading a long line should give: one of that kind whose primary number
// is the number the line starts with and whose street starts with its first
// street words. Kind None: the line has no house or box number, and no
// reading has one.
struct Expected {
  int kind;
  const char* primary;      // the primary number's words
  const char* streetStart;  // the first words of the reading's street
};

// A long line, the reading it should give, and the line type the candidate
// matcher is given.
struct LongLine {
  const char* name;
  std::string text;
  Expected reading;
  int lineType;
  // The reading on the military path when it differs: a military form at
  // the start of the line is read first there.
  std::optional<Expected> militaryReading = std::nullopt;
  // A known fault: the line still gives a reading with a primary number it
  // does not have (to be fixed; the test fails once it is gone).
  const char* knownSpuriousNumber = nullptr;
};

// A line's readings do not multiply with its length.
constexpr int kMostReadings = 64;

void ExpectReadings(const P::CParseCandidateList& list, const Expected& expected, const char* knownSpuriousNumber,
                    const std::string& where) {
  EXPECT_LE(list.Count(), kMostReadings) << where;
  bool found = false;
  int numbered = -1;
  for (int i = 0; i < list.Count(); ++i) {
    const P::CParseCandidate& c = list.AtRef(i);
    if (c.HasPrimaryNumber() && numbered == -1) numbered = i;
    found = found || (c.kind == expected.kind && parsesupport::Words(c.primaryGroup) == expected.primary &&
                      parsesupport::Words(c.streetGroup).starts_with(expected.streetStart));
  }
  const std::string first = list.Count() > 0 ? parsesupport::Describe(list.AtRef(0)).substr(0, 200) : "no reading";
  if (expected.kind != P::CandidateKind::None) {
    EXPECT_TRUE(found) << where << ": " << first;
  } else if (knownSpuriousNumber != nullptr) {
    EXPECT_NE(numbered, -1) << where << ": no longer " << knownSpuriousNumber;
  } else {
    EXPECT_EQ(numbered, -1) << where << ": "
                            << parsesupport::Describe(list.AtRef(std::max(numbered, 0))).substr(0, 200);
  }
}

TEST(LongLineTest, ParsesInBoundedTime) {
  sampletable::LoadSample();
  const int n = 3000;
  constexpr int kStreet = P::CandidateKind::Street;
  constexpr Expected kNothing{P::CandidateKind::None, "", ""};
  constexpr int kPlain = P::LineType::Plain;
  const std::vector<LongLine> lines = {
      {"words", "100 " + Repeat("MAIN", n) + "ST", {kStreet, "100", "MAIN MAIN"}, kPlain},
      {"route words", Repeat("RR", n), kNothing, P::LineType::RuralRoute, std::nullopt,
       "read as rural route RR with box number RR"},
      {"routes after a street", "100 MAIN " + Repeat("RR 2", n), {kStreet, "100", "MAIN"}, kPlain},
      {"box words", Repeat("BOX", n), kNothing, kPlain},
      {"PO boxes", Repeat("PO BOX 1", n), {P::CandidateKind::PoBox, "1", "PO BOX"}, P::LineType::PoBox},
      {"units", "100 MAIN ST " + Repeat("APT 5", n), {kStreet, "100", "MAIN"}, kPlain},
      {"designators", "100 MAIN ST " + Repeat("APT", n), {kStreet, "100", "MAIN"}, kPlain},
      {"number signs", "100 MAIN ST " + Repeat("APT #", n), {kStreet, "100", "MAIN"}, kPlain},
      {"glued number signs", Glued("#", n) + "1", kNothing, kPlain},
      {"number signs before a unit", "100 MAIN ST " + Repeat("#", n) + "5", {kStreet, "100", "MAIN"}, kPlain},
      {"number signs in runs of letters and digits",
       "100 MAIN " + Glued("2B1", n / 4) + Glued("#", n / 4) + "1" + Glued("2B1", n / 4),
       {kStreet, "100", "MAIN"},
       kPlain},
      {"digit run", "100 MAIN ST " + std::string(50000, '7'), {kStreet, "100", "MAIN"}, kPlain},
      {"digit word", std::string(50000, '7'), kNothing, kPlain},
      {"letter run", "100 MAIN " + std::string(50000, 'A'), {kStreet, "100", "MAIN"}, kPlain},
      {"glued designators", "100 MAIN " + Glued("APT", 10000) + "5", {kStreet, "100", "MAIN"}, kPlain},
      {"letters and digits", "100 MAIN " + Repeat("12B", n), {kStreet, "100", "MAIN"}, kPlain},
      {"directionals", "100 " + Repeat("N", n), {kStreet, "100", "N"}, kPlain},
      {"suffixes", "100 " + Repeat("ST", n), {kStreet, "100", "ST"}, kPlain},
      {"mail stops", "100 MAIN ST " + Repeat("MSC 1", n), {kStreet, "100", "MAIN"}, kPlain},
      {"general delivery",
       Repeat("GENERAL DELIVERY", n),
       {P::CandidateKind::GeneralDelivery, "", "GENERAL DELIVERY"},
       kPlain},
      {"floors", "100 MAIN ST " + Repeat("3 FL", n), {kStreet, "100", "MAIN"}, kPlain},
      {"mixed",
       Repeat("100 N MAIN ST APT 5 PMB 4 RR 2 BOX 3 PSC 1 CALLE 5 BLQ 3 CASA 4", n / 4),
       {kStreet, "100", "MAIN"},
       kPlain},
      {"military forms",
       "PSC 1 BOX 3 " + Repeat("ACME", n),
       {kStreet, "", "PSC 1"},
       P::LineType::MilitaryPsc,
       Expected{P::CandidateKind::Military, "3", "PSC 1"}},
      {"urbanizations", "100 CALLE SOL " + Repeat("URB LAS FLORES", n), {kStreet, "100", "CALLE SOL"}, kPlain},
      {"santa", "100 CALLE " + Repeat("STA ROSA", n), {kStreet, "100", "CALLE"}, kPlain},
      {"punctuation", Repeat(", ; . - #", n), kNothing, kPlain},
      // No suffix, unit or post-directional: the street's unknown last words
      // are taken off one by one, each leaving a reading split at the
      // directional.
      {"unknown words after a directional", "100 N " + Repeat("XQZ", n), {kStreet, "100", "N XQZ"}, kPlain},
  };
  P::CTokenListProcessor processor;
  for (const LongLine& line : lines) {
    for (int path = 0; path < 3; ++path) {
      const Options options{.military = path == 1, .alternative = path == 2, .city = "SPRINGFIELD", .state = "IL",
                            .zip = "62701"};
      const auto start = std::chrono::steady_clock::now();
      P::CPhoneticTokenGroup group;
      processor.Tokenize(line.text, group);
      P::CParseCandidateList list;
      processor.ParseDeliveryLine(options.Make(), group, list);
      for (int i = 0; i < list.Count(); ++i) {
        list.AtRef(i).GetStreetKeyList();
        list.AtRef(i).primaryNumber.Format();
      }
      P::CParseCandidateList second;
      processor.ParseLine(options.Make(), group, second);
      P::CLastLineParts parts;
      processor.ParseLastLine(group, parts);
      P::CParseCandidate unitLine;
      processor.ParseUnitLine(options.Make(), group, unitLine, path == 1);
      int lineType = 0;
      processor.ClassifyLine(line.text, lineType);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, kLimitSeconds) << line.name << ", path " << path;

      const std::string where = std::string(line.name) + ", path " + std::to_string(path);
      const Expected& expected = path == 1 && line.militaryReading ? *line.militaryReading : line.reading;
      ExpectReadings(list, expected, line.knownSpuriousNumber, where + ", full parse");
      ExpectReadings(second, expected, line.knownSpuriousNumber, where + ", short parse");
      EXPECT_EQ(lineType, line.lineType) << line.name;
    }
  }
}

// The readings of a long line begin as those of its ordinary start.
TEST(LongLineTest, LongLineStillReadsItsStreet) {
  sampletable::LoadSample();
  const P::CParseCandidateList list = parsesupport::FormRules("100 MAIN ST " + std::string(20000, '7'));
  EXPECT_NE(parsesupport::IndexOf(list, "k1; P:100; S:MAIN ST; U:|" + std::string(20000, '7')), -1)
      << parsesupport::Joined(parsesupport::DescribeAll(list));
}

}  // namespace
