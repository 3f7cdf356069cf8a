// z4adrinq over the written sample with a street line and its ZIP+4: when
// the nine-digit path answers from an alias record of the ZIP+4, the
// response stack lists the ZIP+4's detail records with the chosen one in
// entry 0; an answer from the plain street record keeps the single entry.
#include <gtest/gtest.h>

#include "tarnwick/ocr.h"
#include "tarnwick/tarnwick.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "exports/inquiry_input.h"
#include "opened_inquiry_library.h"
#include "reader_object.h"
#include "testing/sample_data.h"

namespace tarnwicktest {
namespace {
namespace nine_digit_stack_test {

// The second alias name the sample's directory gives the first aliased range.
constexpr const char* kSecondAliasName = "KESTRELGATE";
constexpr int kExactRetcc = 31;

std::string Zip4Of(const testkit::SampleInquiry& q) {
  char text[16];
  std::snprintf(text, sizeof text, "%05u-%04d", q.answerZip, q.answerAddon);
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The model's first aliased range: its alias name and its base street's.
struct AliasNames {
  std::string alias, base;
};

AliasNames FirstAliasNames(const OpenedInquiryLibrary::Settings& settings) {
  testkit::SampleDescription description;
  description.seed = settings.seed;
  description.inquiriesPerKind = settings.inquiriesPerKind;
  const testkit::SampleModel model = testkit::GenerateSample(description);
  for (const testkit::SampleRange& a : model.ranges) {
    if (!a.alias) continue;
    for (const testkit::SampleRange& b : model.ranges) {
      if (!b.alias && b.zip == a.zip && b.addon == a.addon && b.primaryLow == a.primaryLow &&
          b.primaryHigh == a.primaryHigh)
        return {a.name, b.name};
    }
  }
  return {};
}

struct StackEntry {
  char detailCode;
  std::string streetName;
  bool operator==(const StackEntry&) const = default;
};

void PrintTo(const StackEntry& e, std::ostream* out) { *out << e.detailCode << ' ' << e.streetName; }

std::vector<StackEntry> StackOf(const ZIP4_PARM& parm) {
  std::vector<StackEntry> entries;
  for (const ADDR_REC& e : parm.stack) {
    if (e.detail_code == '\0') break;
    entries.push_back({e.detail_code, FieldText(e.str_name)});
  }
  return entries;
}

TEST(NineDigitStackInquiryTest, AnAliasRecordOfTheZipPlusFourListsItsDetailRecordsChosenFirst) {
  OpenedInquiryLibrary::Settings settings;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const AliasNames names = FirstAliasNames(settings);
  ASSERT_FALSE(names.alias.empty());
  const testkit::SampleInquiry& alias = library.InquiryOfKind("alias");
  const struct {
    std::string name;               // the street line's name
    std::vector<StackEntry> stack;  // entries as answered
  } cases[] = {
      // The alias record is chosen: entry 0, then the ZIP+4's other detail
      // records in their order.
      {kSecondAliasName, {{'A', kSecondAliasName}, {'D', names.alias}, {'D', names.base}}},
      // A plain detail record keeps the single entry.
      {names.alias, {{'D', names.alias}}},
      {names.base, {{'D', names.base}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::SampleInquiry q = alias;
    q.line1 = Replaced(alias.line1, names.alias, c.name);
    q.zip = Zip4Of(alias);
    ZIP4_PARM parm = InquiryBlockOf(q);
    ASSERT_EQ(z4adrinq(&parm), 0);
    EXPECT_EQ(parm.retcc, kExactRetcc);
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_NINE_DIGIT], 'Y');
    EXPECT_EQ(FieldText(parm.zipc) + "-" + FieldText(parm.addon), Zip4Of(alias));
    // The listing leaves respn as the main fields wrote it.
    EXPECT_EQ(parm.respn, 1);
    EXPECT_EQ(StackOf(parm), c.stack);
  }
}

// The OCR inquiry of the same lines (from the block's fields, the reader
// giving no lines of its own) lists an answer whose ZIP+4 lists its
// records from the result's candidate records instead: a nine-digit
// answer has none, so the stack is left as the caller gave it, and respn
// as the main fields wrote it. A plain detail record keeps the single
// entry.
TEST(NineDigitStackInquiryTest, TheOcrInquiryListsTheCandidateRecordsOfTheAnswer) {
  OpenedInquiryLibrary::Settings settings;
  OpenedInquiryLibrary library(settings);
  ASSERT_EQ(library.OpenCode(), 0);
  const AliasNames names = FirstAliasNames(settings);
  ASSERT_FALSE(names.alias.empty());
  const testkit::SampleInquiry& alias = library.InquiryOfKind("alias");
  constexpr char kCallersByte = '#';
  const struct {
    std::string name;
    std::vector<StackEntry> stack;  // entries as answered; empty: untouched
  } cases[] = {
      {kSecondAliasName, {}},
      {names.alias, {{'D', names.alias}}},
      {names.base, {{'D', names.base}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::SampleInquiry q = alias;
    q.line1 = Replaced(alias.line1, names.alias, c.name);
    q.zip = Zip4Of(alias);
    ZIP4_PARM parm = InquiryBlockOf(q);
    std::memset(&parm.stack, kCallersByte, sizeof parm.stack);
    testkit::OcrBlock block;
    block.kind = 1;
    AdfDataDx candidates = ReaderObjectOf(block);
    ASSERT_EQ(z4pvadrinq("not read", 3, 4, &parm, candidates, nullptr), 0);
    EXPECT_EQ(parm.retcc, kExactRetcc);
    EXPECT_EQ(parm.rsvd4[Z4_RSVD4_NINE_DIGIT], 'Y');
    EXPECT_EQ(FieldText(parm.zipc) + "-" + FieldText(parm.addon), Zip4Of(alias));
    EXPECT_EQ(parm.respn, 1);
    if (c.stack.empty()) {
      const std::string stack(reinterpret_cast<const char*>(&parm.stack), sizeof parm.stack);
      EXPECT_EQ(stack, std::string(sizeof parm.stack, kCallersByte));
    } else {
      EXPECT_EQ(parm.stack[0].detail_code, c.stack[0].detailCode);
      EXPECT_EQ(FieldText(parm.stack[0].str_name), c.stack[0].streetName);
      EXPECT_EQ(parm.stack[1].detail_code, kCallersByte);
    }
  }
}

}  // namespace nine_digit_stack_test
}  // namespace
}  // namespace tarnwicktest
