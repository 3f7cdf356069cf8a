/*
 * Guards the constant tables and process-wide objects of the library against accidental edits.
 * Lookups go through small helpers, Fips for the state codes and Expand for the abbreviation rows,
 * and sample entries are compared with literal values. Beyond single values, the tests hold the
 * tables to the shape their users depend on: padded words, parallel lists and closing empty rows.
 * The last two tests check that the shared objects start empty and that the table holder calls its
 * stored function.
 */
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cstdio>
#include <string>

#include "generalcode/LoadTimeConstants.h"

namespace {

using platform::CString;

// The code stored for an abbreviation, or nullopt when it has no row.
std::optional<std::int32_t> Fips(const char* abbreviation) {
  // An optional is needed because -1 is itself a stored code: ZZ gives -1, while XX has no row and
  // gives nullopt.
  const auto found = stateFipsCodes.find(abbreviation);
  if (found == stateFipsCodes.end()) return std::nullopt;
  return found->second;
}

template <typename Rows>
std::string Expand(const Rows& rows, std::string_view token) {
  // The first matching row wins, and a token without a row gives an empty text. A template lets
  // the same search serve tables of different types.
  for (const AbbreviationRow& row : rows) {
    if (row.first == token) return std::string(row.second);
  }
  return "";
}

TEST(LoadTimeConstantsTest, LogDomainsAreLowerCase) {
  EXPECT_EQ(usMatchingLogDomain, "usmatching");
  EXPECT_EQ(moduleLogDomain, "tolvane");
  EXPECT_EQ(batchLogDomain, "usimplementation.usbatchimplementation");
  EXPECT_EQ(dataFileInfoIniLogDomain, "datafileinfoini");
  EXPECT_EQ(cassTotalsLogDomain, "casstotals");
  // Unlike the log domains above, this is a section name and keeps its capital; the default JSON
  // configuration spells its section the same way.
  EXPECT_EQ(registrySectionName, "Registry");
}

TEST(LoadTimeConstantsTest, FipsCodesByAbbreviation) {
  EXPECT_EQ(stateFipsCodes.size(), 63u);
  EXPECT_EQ(Fips("ZZ"), -1);
  EXPECT_EQ(Fips("AA"), 0);
  EXPECT_EQ(Fips("XX"), std::nullopt);
  EXPECT_EQ(Fips("AL"), 1);
  EXPECT_EQ(Fips("DC"), 11);
  EXPECT_EQ(Fips("PR"), 72);
  EXPECT_EQ(Fips("VI"), 78);
  EXPECT_EQ(Fips("WY"), 56);
  EXPECT_EQ(Fips("ca"), std::nullopt);  // exact lookup
  // The container is ordered by abbreviation, so its first and last entries are the alphabetical
  // extremes.
  EXPECT_EQ(stateFipsCodes.begin()->first, "AA");
  EXPECT_EQ(stateFipsCodes.rbegin()->first, "ZZ");
}

TEST(LoadTimeConstantsTest, WordListsCompareByteForByte) {
  const auto contains = [](const auto& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
  };
  // The designators are padded with blanks to four characters, and the blanks take part in the
  // comparison. A caller has to pad its word too: OFC without the blank is not found.
  EXPECT_TRUE(contains(rangelessUnitDesignators, "OFC "));
  EXPECT_FALSE(contains(rangelessUnitDesignators, "OFC"));
  EXPECT_TRUE(contains(rangelessUnitDesignators, "PH  "));
  for (std::string_view unit : rangelessUnitDesignators) EXPECT_EQ(unit.size(), 4u) << unit;
  EXPECT_TRUE(contains(positionWords, "UPPER"));
  EXPECT_FALSE(contains(positionWords, "upper"));

  // The two lists are parallel: the word at index i is replaced by the text at the same index, so
  // an entry inserted into only one of them would shift the pairs after it. A value that is not
  // listed comes back unchanged, as 111 and 12345 show.
  const auto replace = [](std::string_view value) {
    for (std::size_t i = 0; i < repeatedDigitWords.size(); ++i) {
      if (repeatedDigitWords[i] == value) return std::string(repeatedDigitReplacements[i]);
    }
    return std::string(value);
  };
  EXPECT_EQ(replace("1111"), "2345");
  EXPECT_EQ(replace("5555"), "6789");
  EXPECT_EQ(replace("6666"), "2345");
  EXPECT_EQ(replace("9999"), "5678");
  EXPECT_EQ(replace("12345"), "12345");
  EXPECT_EQ(replace("111"), "111");

  EXPECT_EQ(poBoxText, "PO BOX");
  EXPECT_EQ(unitedStatesCode, "US");
  // The constants work with the class library's strings as well.
  EXPECT_TRUE(CString("PO BOX") == CString(poBoxText));
}

TEST(LoadTimeConstantsTest, AbbreviationTables) {
  EXPECT_EQ(streetSuffixExpansions.front().first, "ARC");
  EXPECT_EQ(Expand(streetSuffixExpansions, "BLF"), "BLUFF");
  EXPECT_EQ(Expand(streetSuffixExpansions, "BLUF"), "BLUFF");
  // The same token means different things in different tables: MT is MOUNTAIN as a street suffix
  // but MOUNT in mountAbbreviations.
  EXPECT_EQ(Expand(streetSuffixExpansions, "MT"), "MOUNTAIN");
  EXPECT_EQ(Expand(streetSuffixExpansions, "MTN"), "MOUNTAIN");
  EXPECT_EQ(Expand(streetSuffixExpansions, "WL"), "WELL");
  EXPECT_EQ(Expand(mountAbbreviations, "MT"), "MOUNT");
  // This table works in the other direction, from the full word to its short form, as does the
  // HEIGHT row below.
  EXPECT_EQ(Expand(parkAbbreviations, "PARK"), "PK");
  EXPECT_EQ(heightAbbreviation[0].first, "HEIGHT");
  EXPECT_EQ(heightAbbreviation[0].second, "HTS");
  // The tables the parser walks to the end close with a row of empty texts.
  for (const AbbreviationRow& last : {streetSuffixExpansions.back(), mountAbbreviations.back(),
                                      parkAbbreviations.back()}) {
    EXPECT_TRUE(last.first.empty());
    EXPECT_TRUE(last.second.empty());
  }
  // Leaves out the closing row and requires text in both halves of the others, since an empty row
  // further up would end a walk through the table too early. Writing i + 1 < size() also avoids
  // the unsigned wrap that size() - 1 would give for an empty table.
  for (std::size_t i = 0; i + 1 < streetSuffixExpansions.size(); ++i) {
    EXPECT_FALSE(streetSuffixExpansions[i].first.empty()) << i;
    EXPECT_FALSE(streetSuffixExpansions[i].second.empty()) << i;
  }
}

TEST(LoadTimeConstantsTest, LacsLinkFileNamesKeepTheirCase) {
  EXPECT_EQ(lacsLinkFileNames.front(), "llk_X11");
  EXPECT_EQ(lacsLinkFileNames[7], "LLK.hs1");
  EXPECT_EQ(lacsLinkFileNames.back(), "llk_CZP.DAT");
}

TEST(LoadTimeConstantsTest, ProcessWideObjectsStartEmpty) {
  // The holder test below resets the holder again, so this check passes whichever of the two runs
  // first.
  EXPECT_EQ(semanticStringTableHolder.get(), nullptr);
  EXPECT_TRUE(browserFontDescriptions.empty());
  EXPECT_FALSE(browseDialogFuture.valid());
}

int destroyedTables = 0;
void CountDestruction(AddressMatching::Parsing::CSemanticStringTable*) { ++destroyedTables; }

TEST(LoadTimeConstantsTest, HolderDestroysTheTableThroughItsStoredFunction) {
  int stand_in = 0;
  // The address serves only as an identity to compare. CountDestruction neither reads nor frees
  // what it points to, which is why a local int is enough.
  auto* table = reinterpret_cast<AddressMatching::Parsing::CSemanticStringTable*>(&stand_in);
  // The holder is empty before this assignment, so nothing is destroyed here and the count of 1
  // comes from the reset alone.
  semanticStringTableHolder = SemanticStringTableHolder(table, {&CountDestruction});
  EXPECT_EQ(semanticStringTableHolder.get(), table);
  semanticStringTableHolder.reset();
  EXPECT_EQ(destroyedTables, 1);
}

}  // namespace
