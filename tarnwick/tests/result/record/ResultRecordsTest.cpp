// The small records a lookup result keeps: its fourteen street texts, a
// street as codes, a matched-record reference, the DPV footnote list and
// the LACSLink output record.
#include <gtest/gtest.h>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

#include "lookup_fixtures.h"
#include "result/addons/dpv_footnotes.h"
#include "result/addons/lacs_lookup_output.h"
#include "result/record/result_texts.h"

namespace {

TEST(ResultRecordsTest, StreetTextsAreCopiedWholeAndSelfAssignmentKeepsThem) {
  LookupResultTexts texts;
  for (auto& text : texts.texts) EXPECT_TRUE(text.empty());
  EXPECT_EQ(texts.marker, ' ');
  // Each slot gets its own letter and length, so a text copied into the wrong slot would show.
  // Slot 13 gets 13 + 20 = 33 times 'a' + 13, which is 'n'.
  for (std::size_t k = 0; k < LookupResultTexts::kCount; ++k) texts.texts[k] = std::string(k + 20, 'a' + static_cast<char>(k));
  texts.marker = 'M';
  LookupResultTexts& self = texts;
  // An assignment that emptied its target before reading the source would lose the texts here,
  // since both sides are one object.
  texts = self;
  EXPECT_EQ(texts.texts[13], std::string(33, 'n'));
  EXPECT_EQ(texts.marker, 'M');
  LookupResultTexts copy;
  copy = texts;
  EXPECT_EQ(copy.texts, texts.texts);
  EXPECT_EQ(copy.marker, 'M');
  // Assigning a fresh object must also overwrite with empty texts and the blank marker, not merely
  // skip what is empty.
  copy = LookupResultTexts{};
  for (auto& text : copy.texts) EXPECT_TRUE(text.empty());
  EXPECT_EQ(copy.marker, ' ');
}

TEST(ResultRecordsTest, AClearedStreetHasNoSpelling) {
  tarnwicktest::LoadedWordTables tables;
  SuffixField field;
  field.suffixCode = GetSuffixCode("AVE");
  // Clear leaves code 0, so the later checks would prove nothing if AVE had that code.
  ASSERT_NE(field.suffixCode, 0);
  field.preDirectionalCode = 3;
  field.name[0] = 'X';
  field.number[15] = '9';
  std::string spelling = "old";
  EXPECT_EQ(field.FirstSpelling(spelling), GetSuffixFirstSpelling(field.suffixCode));
  EXPECT_FALSE(spelling.empty());
  EXPECT_EQ(&field.Clear(), &field);
  EXPECT_EQ(field.suffixCode, 0);
  EXPECT_EQ(field.preDirectionalCode, 0);
  EXPECT_EQ(field.name[0], '\0');
  EXPECT_EQ(field.number[15], '\0');
  EXPECT_EQ(field.FirstSpelling(spelling), "");
  // A code other than 0 that has no spelling must also give the empty text.
  field.suffixCode = 30000;
  EXPECT_EQ(field.FirstSpelling(spelling), "");
  field.Reset();
  EXPECT_EQ(field.suffixCode, 0);
}

TEST(ResultRecordsTest, AMatchedRecordReferenceCopiesItsThreeValues) {
  const int record = 5;
  const char* text = "OAK";
  MatchedRecordRef ref(&record, 12, text);
  MatchedRecordRef other(nullptr, 0, nullptr);
  EXPECT_EQ(&other.CopyThreeWords(ref), &other);
  // The pointers themselves are compared, here and for the text: the copy shares what they point
  // at, so that data must outlive both references.
  EXPECT_EQ(other.pointer, &record);
  EXPECT_EQ(other.number, 12);
  EXPECT_EQ(other.text, text);
  other.CopyThreeWords(other);
  EXPECT_EQ(other.number, 12);
}

TEST(ResultRecordsTest, TheFootnoteListKeepsItsOrderAndChanges) {
  dpv::Footnotes notes;
  EXPECT_FALSE(notes.Changed());
  notes.Add("AA");
  notes.Add("N1");
  notes.Add("AA");
  EXPECT_TRUE(notes.Changed());
  notes.MarkRead();
  // AA was added twice and both go. Removing does not count as a change, so the list still reads
  // as unchanged after MarkRead.
  notes.Remove("AA");
  EXPECT_EQ(notes.Codes(), std::list<std::string>{"N1"});
  EXPECT_FALSE(notes.Changed());
  notes.Replace("N1", "M1");
  EXPECT_EQ(notes.Codes(), std::list<std::string>{"M1"});
  EXPECT_TRUE(notes.Changed());
  notes.MarkRead();
  // ZZ is not in the list, so the replacement is appended at the end instead of being dropped.
  notes.Replace("ZZ", "CC");
  EXPECT_EQ(notes.Codes(), (std::list<std::string>{"M1", "CC"}));
  notes.MarkRead();
  // Clearing a list that holds codes sets the changed state, unlike Remove.
  notes.Clear();
  EXPECT_TRUE(notes.Codes().empty());
  EXPECT_TRUE(notes.Changed());
}

// The first codes, read in place, are those a copy of the list reads with
// Next: sorted when the list changed, else in the list's order; for rooms
// smaller than, as large as and larger than the list.
TEST(ResultRecordsTest, TheFirstFootnotesAreThoseACopyReads) {
  // The sizes are 0, 1, 4 with a code repeated, and 12. Room 10 therefore cuts only the last list,
  // while room 20 exceeds them all.
  const std::vector<std::vector<std::string>> lists = {
      {}, {"N1"}, {"N1", "AA", "CC", "AA"}, {"TA", "R7", "M3", "BB", "CC", "N1", "C1", "AA", "RR", "R1", "A1", "P3"}};
  for (const auto& list : lists) {
    for (const bool read : {false, true}) {
      dpv::Footnotes notes;
      for (const std::string& code : list) notes.Add(code);
      if (read) {
        notes.MarkRead();
        // ZZ is in none of the lists, so the codes stay as they were and the list remains
        // unchanged after MarkRead. It is then read in its own order, for instance N1 first in the
        // third list.
        notes.Remove("ZZ");
      }
      for (const std::size_t room : {0u, 1u, 3u, 10u, 20u}) {
        // Next is run on a new copy for each room, so reading cannot disturb the list that
        // FirstCodes is checked on.
        dpv::Footnotes copy = notes;
        std::vector<std::string> expected;
        std::string code;
        while (expected.size() < room && copy.Next(code)) expected.push_back(code);
        std::vector<const std::string*> first(room, nullptr);
        // The size of the vector is the room. The pointers refer to strings held by the list, so
        // they are used before it changes, and only the first count of them are dereferenced.
        const std::size_t count = notes.FirstCodes(first);
        std::vector<std::string> got;
        for (std::size_t n = 0; n < count; ++n) got.push_back(*first[n]);
        EXPECT_EQ(got, expected) << list.size() << " codes, read " << read << ", room " << room;
      }
      // Five calls of FirstCodes have not marked the list as read: one that was changed before
      // still is.
      EXPECT_EQ(notes.Changed(), !read && !list.empty());
    }
  }
}

TEST(ResultRecordsTest, TheLacsOutputResetsToBlanksAndInvalid) {
  lacs::LookupOutput output;
  output.city.fill('C');
  output.zipCodes.fill('1');
  output.recordTypeLetter = 'S';
  output.returnCode = "A";
  lacs::LookupOutput copy = output;
  // The copy was made before the reset. Index 27 is the last of the 28 city characters.
  EXPECT_EQ(copy.city[27], 'C');
  output.Reset();
  // The whole array is compared because the fields are padded with blanks and have no terminating
  // null.
  EXPECT_EQ(std::string(output.city.begin(), output.city.end()), std::string(28, ' '));
  EXPECT_EQ(std::string(output.zipCodes.begin(), output.zipCodes.end()), std::string(11, ' '));
  EXPECT_EQ(output.recordTypeLetter, ' ');
  EXPECT_EQ(output.returnCode, "Invalid");
}

}  // namespace
