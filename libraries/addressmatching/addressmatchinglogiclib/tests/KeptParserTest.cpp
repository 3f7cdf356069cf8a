// A module processes its records with one kept parser: each record must be
// answered exactly as a module that never saw another record answers it.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "PipelineFixtures.h"

namespace {

using namespace pipeline_fixtures;

// Every answer field a host reads, one text.
std::string AnswerText(const ML::CMatchingOutput& o, const ErrorHandling::CGenericError& error) {
  std::string text = o.GetAddressKey("|") + "#" + o.GetComponentKey("|");
  for (const std::string* field :
       {&o.AddOn, &o.CarrierRoute, &o.DeliveryPoint, &o.CheckDigit, &o.AddressBlock, &o.AddressBlockElements,
        &o.PrimaryAddressLine, &o.DeliveryAddressLine, &o.SecondaryAddressLine,
        &o.LastLineElements, &o.MatcherText, &o.DPVFootnotes, &o.LACSLinkFootnote, &o.SuiteLinkFootnote,
        &o.CountyName, &o.CityAbbreviated, &o.ExtraneousSecondary, &o.ExtraneousPMB, &o.RemainderAddress,
        &o.AddressSuggestionList}) {
    text += "|" + *field;
  }
  text += "|" + std::to_string(o.ResultCode) + "|" + std::to_string(o.MatchType) + "|" +
          std::to_string(o.MatchCodeWord) + "|" + std::to_string(o.LastLineFlag) + "|" + o.DPVConfirmation;
  text += "|" + std::to_string(error.code);
  return text;
}

struct Record {
  std::string name;
  ML::CMatchingInput input;
};

// The answer a module gives a record in a new output record.
std::string AnsweredBy(ML::CMatchingModule& module, const Record& record, const ML::CMatchingPrefs& prefs) {
  ML::CMatchingOutput output;
  const ErrorHandling::CGenericError error = module.ProcessRecord(record.input, 5, prefs, output);
  return AnswerText(output, error);
}

// Records that leave different state behind in a parser, a drill-down and
// an answer stack: plain and unit addresses, a unit on the second line, a
// block, a block that repeats a line in other case, a firm line, an address that matches nothing, a last line alone, a
// line with two '#' signs, one without a suffix that two streets answer and
// a street the last line's city lacks (its search goes on to the street
// variants).
std::vector<Record> VariedRecords(const testkit::StreetCorpus& corpus) {
  std::vector<Record> records;
  for (const testkit::StreetCorpusAddress& a : corpus.addresses) {
    records.push_back({a.line1 + " / " + a.line2, PipelineInput(a.line1, a.lastLine, a.line2)});
    if (records.size() == 4) break;
  }
  const testkit::StreetCorpusAddress& first = corpus.addresses.front();
  ML::CMatchingInput block;
  block.AddressBlock = first.line1 + "\r\n" + first.lastLine;
  records.push_back({"block", block});
  ML::CMatchingInput repeated;
  repeated.AddressBlock = "ACME WIDGETS\r\n" + first.line1 + "\r\n  acme widgets \r\n" + first.lastLine;
  records.push_back({"block with a repeated line", repeated});
  ML::CMatchingInput firm = PipelineInput(first.line1, first.lastLine);
  firm.Business = "ACME WIDGETS";
  records.push_back({"firm", firm});
  records.push_back({"nothing", PipelineInput("98765 NOWHERE LOOP", "ZZYZX QQ 00001")});
  records.push_back({"last line alone", PipelineInput("", first.lastLine)});
  records.push_back({"two pound signs", PipelineInput(first.line1 + " # 1 # 2", first.lastLine)});
  records.push_back({"unit word", PipelineInput(first.line1 + " APT 5", first.lastLine, "C/O SMITH")});
  records.push_back({"unit line", PipelineInput(first.line1, first.lastLine, "STE 200")});
  records.push_back({"two streets", PipelineInput("150 MAIN", "SPRINGFIELD IL 62704")});
  records.push_back({"no such street", PipelineInput("98765 NOWHERE LOOP", "SPRINGFIELD IL 62704")});
  return records;
}

TEST(KeptParserTest, EachRecordAfterOthersIsAnsweredAsAlone) {
  CorpusFolder data(40);
  ML::CMatchingPrefs prefs = PipelinePrefs();
  prefs.suggestionListRequested = true;
  const std::vector<Record> records = VariedRecords(data.corpus);
  ASSERT_EQ(records.size(), 14u);

  std::vector<std::string> alone;
  for (const Record& record : records) {
    ML::CMatchingModule fresh;
    ASSERT_TRUE(data.Open(fresh));
    alone.push_back(AnsweredBy(fresh, record, prefs));
  }
  // The table must hold answers that differ, or it shows nothing.
  ASSERT_NE(alone.front(), alone[records.size() - 4]);

  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  // Forwards, backwards, then each record straight after every other one.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < records.size(); ++i) order.push_back(i);
  for (std::size_t i = records.size(); i-- > 0;) order.push_back(i);
  for (std::size_t i = 0; i < records.size(); ++i) {
    for (std::size_t j = 0; j < records.size(); ++j) {
      if (i != j) order.insert(order.end(), {i, j});
    }
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Record& record = records[order[k]];
    SCOPED_TRACE(record.name + (k > 0 ? " after " + records[order[k - 1]].name : std::string()));
    EXPECT_EQ(AnsweredBy(module, record, prefs), alone[order[k]]);
  }
}

// A host that hands the module one output record for all its records gets
// each answer as a new record would hold it.
TEST(KeptParserTest, OneOutputRecordForARowOfRecordsHoldsEachAnswerAsANewOne) {
  CorpusFolder data(40);
  ML::CMatchingPrefs prefs = PipelinePrefs();
  prefs.suggestionListRequested = true;
  const std::vector<Record> records = VariedRecords(data.corpus);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  ML::CMatchingOutput reused;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const std::size_t at = round == 0 ? i : records.size() - 1 - i;
      SCOPED_TRACE(records[at].name + (round == 0 ? " forwards" : " backwards"));
      const ErrorHandling::CGenericError error = module.ProcessRecord(records[at].input, 5, prefs, reused);
      ML::CMatchingOutput expected;
      const ErrorHandling::CGenericError expectedError = module.ProcessRecord(records[at].input, 5, prefs, expected);
      EXPECT_EQ(AnswerText(reused, error), AnswerText(expected, expectedError));
    }
  }
}

// Two threads on one module (one with the kept parser, one with parsers of
// its own) answer as a module alone, and share the prepared names of the
// street groups: both threads' walks meet a group under one serial number,
// so the module keeps the names of as many groups as a module of one thread.
TEST(KeptParserTest, TwoThreadsOnOneModuleAnswerAsAloneAndShareTheGroupsNames) {
  CorpusFolder data(40);
  const ML::CMatchingPrefs prefs = PipelinePrefs();
  const std::vector<Record> records = VariedRecords(data.corpus);
  ML::CMatchingModule single;
  ASSERT_TRUE(data.Open(single));
  std::vector<std::string> alone;
  for (const Record& record : records) alone.push_back(AnsweredBy(single, record, prefs));
  const std::size_t groups = single.GetTokenProcessor().GetStreetGroupNames().GetGroupCount();
  ASSERT_GT(groups, 0u);

  ML::CMatchingModule shared;
  ASSERT_TRUE(data.Open(shared));
  auto run = [&](std::vector<std::string>& answers) {
    for (int round = 0; round < 3; ++round) {
      for (const Record& record : records) {
        const std::string answer = AnsweredBy(shared, record, prefs);
        if (round == 2) answers.push_back(answer);
      }
    }
  };
  std::vector<std::string> first, second;
  std::thread a([&] { run(first); });
  std::thread b([&] { run(second); });
  a.join();
  b.join();
  EXPECT_EQ(first, alone);
  EXPECT_EQ(second, alone);
  EXPECT_EQ(shared.GetTokenProcessor().GetStreetGroupNames().GetGroupCount(), groups);
}

// Closing and opening the files again drops the kept parser; the answers
// stay those of a new module.
TEST(KeptParserTest, AnswersAfterTheFilesAreOpenedAgainAreThoseOfANewModule) {
  CorpusFolder data(40);
  const ML::CMatchingPrefs prefs = PipelinePrefs();
  const std::vector<Record> records = VariedRecords(data.corpus);
  ML::CMatchingModule module;
  ASSERT_TRUE(data.Open(module));
  for (const Record& record : records) AnsweredBy(module, record, prefs);
  module.ResetComponents();
  ASSERT_TRUE(data.Open(module));
  for (std::size_t i = records.size(); i-- > 0;) {
    SCOPED_TRACE(records[i].name);
    const std::string reopened = AnsweredBy(module, records[i], prefs);
    ML::CMatchingModule alone;
    ASSERT_TRUE(data.Open(alone));
    EXPECT_EQ(reopened, AnsweredBy(alone, records[i], prefs));
  }
}

}  // namespace
