// Very long lines (thousands of words, route words, unit designators, a long
// run of digits or letters in one word) through every operation of the
// token-list processor, on each of its three paths, in bounded time.

#include <gtest/gtest.h>

#include <chrono>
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

// Generous: a linear parse of these lines takes well under a second even
// with the sanitizers; a quadratic one takes far longer.
constexpr double kLimitSeconds = 5.0;

TEST(LongLineTest, ParsesInBoundedTime) {
  sampletable::LoadSample();
  const int n = 3000;
  const std::vector<std::pair<const char*, std::string>> lines = {
      {"words", "100 " + Repeat("MAIN", n) + "ST"},
      {"route words", Repeat("RR", n)},
      {"routes after a street", "100 MAIN " + Repeat("RR 2", n)},
      {"box words", Repeat("BOX", n)},
      {"PO boxes", Repeat("PO BOX 1", n)},
      {"units", "100 MAIN ST " + Repeat("APT 5", n)},
      {"designators", "100 MAIN ST " + Repeat("APT", n)},
      {"number signs", "100 MAIN ST " + Repeat("APT #", n)},
      {"digit run", "100 MAIN ST " + std::string(50000, '7')},
      {"digit word", std::string(50000, '7')},
      {"letter run", "100 MAIN " + std::string(50000, 'A')},
      {"glued designators", "100 MAIN " + Glued("APT", 10000) + "5"},
      {"letters and digits", "100 MAIN " + Repeat("12B", n)},
      {"directionals", "100 " + Repeat("N", n)},
      {"suffixes", "100 " + Repeat("ST", n)},
      {"mail stops", "100 MAIN ST " + Repeat("MSC 1", n)},
      {"general delivery", Repeat("GENERAL DELIVERY", n)},
      {"floors", "100 MAIN ST " + Repeat("3 FL", n)},
      {"mixed", Repeat("100 N MAIN ST APT 5 PMB 4 RR 2 BOX 3 PSC 1 CALLE 5 BLQ 3 CASA 4", n / 4)},
      {"urbanizations", "100 CALLE SOL " + Repeat("URB LAS FLORES", n)},
      {"santa", "100 CALLE " + Repeat("STA ROSA", n)},
      {"punctuation", Repeat(", ; . - #", n)},
  };
  P::CTokenListProcessor processor;
  for (const auto& [name, text] : lines) {
    for (int path = 0; path < 3; ++path) {
      const Options options{.military = path == 1, .alternative = path == 2, .city = "SPRINGFIELD", .state = "IL",
                            .zip = "62701"};
      const auto start = std::chrono::steady_clock::now();
      P::CPhoneticTokenGroup group;
      processor.Tokenize(text, group);
      P::CParseCandidateList list;
      EXPECT_FALSE(processor.ParseDeliveryLine(options.Make(), group, list).IsError());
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
      processor.ClassifyLine(text, lineType);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, kLimitSeconds) << name << ", path " << path;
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
