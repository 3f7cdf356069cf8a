// The street-match records: resets, copies with shared header records,
// exchanges, the filling of a candidate ZIP and the decoded street text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "street/candidates/street_match_records.h"

namespace {

// Checks the plain data records of a street match without an engine: a test sets fields, calls one
// operation such as Reset, ClearMatch, Fill or an exchange, and reads the fields back. The records
// behave as values when copied, except for their header records, which copies hold jointly through
// shared pointers. Several fields rest at 1 or -1 and not at zero, so a reset is more than filling
// with zeros. The tests share no state and can run in any order.
TEST(StreetMatchRecordsTest, AResetStreetNameCandidateHasAnEmptyKeyAndAllowsAVariant) {
  auto entry = std::make_unique<StreetNameCandidate>();
  entry->searchKey = "ABC";
  entry->variantAllowed = 0;
  entry->afterVariantByte = 1;
  entry->searchResult = -10;
  entry->zip = 15201;
  entry->firstMatch.percent = 5;
  entry->lengthChange = 3;
  entry->record.grade = 9;
  entry->detail.texts = {"A"};
  entry->Reset();
  EXPECT_EQ(entry->searchKey, "");
  // A variant is allowed by default, so the reset must put back 1 here and not 0.
  EXPECT_EQ(entry->variantAllowed, 1);
  EXPECT_EQ(entry->afterVariantByte, 0);
  EXPECT_EQ(entry->searchResult, 0);
  EXPECT_EQ(entry->zip, 0);
  EXPECT_EQ(entry->MatchScore(), 0);
  EXPECT_EQ(entry->lengthChange, 0);
  EXPECT_EQ(entry->record.grade, 0);
  EXPECT_TRUE(entry->detail.texts.empty());
  // The resting value is -1, since 0 would look like a real word index.
  EXPECT_EQ(entry->detail.trailingWord1, -1);
}

// ClearMatch(false) drops what belongs to one hit, such as the hit score, and ClearMatch(true)
// also drops the ZIP and the words next to it.
TEST(StreetMatchRecordsTest, ClearingAMatchKeepsTheZipWordsUnlessAllAreAsked) {
  auto entry = std::make_unique<StreetNameCandidate>();
  entry->zip = 15201;
  entry->seventhWord = 3;
  entry->hitScore = 8;
  entry->firstMatch.percent = 70;
  entry->searchKey = "KEY";
  entry->ClearMatch(false);
  EXPECT_EQ(entry->zip, 15201);
  EXPECT_EQ(entry->seventhWord, 3);
  EXPECT_EQ(entry->hitScore, 0);
  // The first match, and the scores the choice rules take from it, stay
  // for the rest of the lookup.
  EXPECT_EQ(entry->MatchScore(), 70);
  EXPECT_EQ(entry->searchKey, "KEY");
  entry->ClearMatch(true);
  EXPECT_EQ(entry->zip, 0);
  EXPECT_EQ(entry->seventhWord, 0);
}

TEST(StreetMatchRecordsTest, CopiesShareHeaderRecordsThatOutliveTheirSource) {
  auto copy = std::make_unique<ZipCandidate>();
  // A weak pointer watches the header without owning it, so the counts below are those of the
  // candidates alone.
  std::weak_ptr<vqm::HeaderInfo> header;
  {
    auto source = std::make_unique<ZipCandidate>();
    source->bestRecord.AddHeaderInfoP(40, 7);
    source->matchDetail.texts = {"NORTH", "MAIN"};
    source->spanScore.score = 33;
    source->searchEntry.directoryNumber = 15201;
    source->addOn = 1234;
    header = source->bestRecord.Header(StreetRecordCandidate::kSlotP);
    *copy = *source;
    EXPECT_EQ(copy->bestRecord.Header(StreetRecordCandidate::kSlotP).get(), header.lock().get());
    // One owner is the source and the other the copy. The temporary from lock() above is already
    // gone when this line runs.
    EXPECT_EQ(header.use_count(), 2);
  }
  ASSERT_FALSE(header.expired());
  // The source died with its block, and the copy is now the sole owner that keeps the header
  // alive.
  EXPECT_EQ(header.use_count(), 1);
  EXPECT_EQ(copy->matchDetail.texts, (std::vector<std::string>{"NORTH", "MAIN"}));
  EXPECT_EQ(copy->spanScore.score, 33);
  EXPECT_EQ(copy->searchEntry.directoryNumber, 15201);
  EXPECT_EQ(copy->addOn, 1234);
  // Assigning through this reference is a self-assignment. It must keep the texts and must not
  // release or double the shared header.
  ZipCandidate& self = *copy;
  *copy = self;
  EXPECT_EQ(copy->matchDetail.texts.size(), 2U);
  EXPECT_EQ(copy->addOn, 1234);
  EXPECT_EQ(header.use_count(), 1);
}

TEST(StreetMatchRecordsTest, AnExchangeSwapsWholeCandidates) {
  auto a = std::make_unique<ZipCandidate>();
  auto b = std::make_unique<ZipCandidate>();
  a->addOn = 1;
  a->matchDetail.texts = {"A"};
  a->spanScore.score = 10;
  a->bestRecord.AddHeaderInfo(1, 1);
  b->addOn = 2;
  b->spanScore.score = 20;
  // The raw address is kept to show that the very same header object moves over to b, not an equal
  // copy.
  const vqm::HeaderInfo* headerOfA = a->bestRecord.Header(StreetRecordCandidate::kSlotD).get();
  ExchangeZipCandidates(*a, *b);
  EXPECT_EQ(a->addOn, 2);
  EXPECT_EQ(b->addOn, 1);
  EXPECT_TRUE(a->matchDetail.texts.empty());
  EXPECT_EQ(b->matchDetail.texts, std::vector<std::string>{"A"});
  EXPECT_EQ(a->spanScore.score, 20);
  EXPECT_EQ(b->spanScore.score, 10);
  EXPECT_EQ(a->bestRecord.Header(StreetRecordCandidate::kSlotD), nullptr);
  EXPECT_EQ(b->bestRecord.Header(StreetRecordCandidate::kSlotD).get(), headerOfA);
  // Exchanging a candidate with itself must leave it as it was.
  ExchangeZipCandidates(*a, *a);
  EXPECT_EQ(a->addOn, 2);
}

// Fill takes the hit into the search entry and parts of it into the match detail, copies the state
// bytes from the scratch entry, and clears the record and flags of an earlier use.
TEST(StreetMatchRecordsTest, FillingRecordsTheHitAndTheScratchEntrysStateBytes) {
  auto zip = std::make_unique<ZipCandidate>();
  EXPECT_EQ(zip->binaryRecord, -1);
  EXPECT_EQ(zip->recordCode, 0);
  auto scratch = std::make_unique<StreetNameCandidate>();
  scratch->stateFlagA = 1;
  scratch->stateFlagE = 1;
  scratch->hasMatchDetail = 1;
  DirectoryMatch hit;
  hit.Reset();
  hit.directoryNumber = 15201;
  hit.keySpaceFlag = 3;
  hit.callerWords[1] = 9;
  hit.nameOffset = 44;
  hit.nameByte = 6;
  // The grade 17 and the flags 0x39 stand for a slot used before, and both must be gone after the
  // fill.
  zip->bestRecord.grade = 17;
  zip->matchFlags = 0x39;
  zip->Fill(*scratch, hit, 0);
  EXPECT_EQ(zip->searchEntry.directoryNumber, 15201);
  // A new candidate has 0 here and a filled one -1, so the two states can be told apart.
  EXPECT_EQ(zip->recordCode, -1);
  EXPECT_EQ(zip->bestRecord.grade, 0);
  EXPECT_EQ(zip->matchFlags, 0U);
  EXPECT_EQ(zip->stateFlagA, 1);
  EXPECT_EQ(zip->stateFlagE, 1);
  EXPECT_EQ(zip->hasMatchDetail, 1);
  EXPECT_EQ(zip->hasSearchFlag80, 1);
  EXPECT_EQ(zip->searchWordB, 9U);
  EXPECT_EQ(zip->matchDetail.referenceWord, 44);
  EXPECT_EQ(zip->matchDetail.nameByte, 6);
  EXPECT_EQ(zip->matchDetail.noKindFlag, 1);
  EXPECT_FALSE(zip->HasRangeWords());
  zip->rangeWordLow = 1;
  zip->rangeWordHigh = 2;
  EXPECT_TRUE(zip->HasRangeWords());
}

TEST(StreetMatchRecordsTest, TheDecodedTextTakesTheLastReadingOfARun) {
  auto detail = std::make_unique<StreetMatchDetail>();
  EXPECT_STREQ(detail->DecodedText(), "");
  // M A (I|L) N: a run opens with bits 10 and closes with bit 0x40.
  const std::uint8_t packed[] = {20, 1, 0x80 | 9, 0x40 | 19, 21};
  std::copy(std::begin(packed), std::end(packed), detail->packedText.begin());
  // The length counts letters, not bytes: the five bytes above make four letters because the run
  // counts as one.
  detail->textLength = 4;
  EXPECT_STREQ(detail->DecodedText(), "MALN");
  detail->textLength = 2;
  EXPECT_STREQ(detail->DecodedText(), "MA");
  // A run left open at the end is read within the text.
  detail->packedText.fill(0);
  // The run opens in the last of the 24 places and has no closing byte. Decoding must stop at the
  // text's length and still give the A.
  detail->packedText[23] = 0x80 | 1;
  detail->packedText[22] = 2;
  detail->textLength = 24;
  const std::string text = detail->DecodedText();
  EXPECT_EQ(text.size(), 24U);
  EXPECT_EQ(text.substr(22), "BA");
}

TEST(StreetMatchRecordsTest, ASummaryResetsEveryMember) {
  auto summary = std::make_unique<StreetMatchSummary>();
  summary->score = 4;
  summary->first.grade = 6;
  summary->bytes[14] = 1;
  summary->recordCode = 3;
  // The copy is taken before the reset, and its grade of 6 afterwards shows that it shares nothing
  // with the summary.
  StreetMatchSummary copy = *summary;
  summary->Reset();
  EXPECT_EQ(summary->score, 0);
  EXPECT_EQ(summary->first.grade, 0);
  EXPECT_EQ(summary->bytes[14], 0);
  EXPECT_EQ(summary->recordCode, 0);
  EXPECT_EQ(copy.first.grade, 6);
  UrbanizationCandidate urbanization{{1, 2, 3, 4, 5}};
  urbanization.Clear();
  EXPECT_EQ(urbanization.fields, (std::array<std::int32_t, 5>{}));
}

}  // namespace
