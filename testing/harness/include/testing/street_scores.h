#pragma once
// Two street-name scores alike field by field, as GoogleTest expectations
// naming the case. For test programs that link the address data types;
// include only from them (it reports through GoogleTest).

#include <gtest/gtest.h>

#include <string>

#include "datatypes/StreetMatchScore.h"

namespace testkit {

inline void ExpectSameStreetScore(const AddressMatching::DataTypes::CStreetMatchScore& a,
                                  const AddressMatching::DataTypes::CStreetMatchScore& b, const std::string& what) {
  EXPECT_EQ(a.kind, b.kind) << what;
  EXPECT_EQ(a.textDistance.firstLength, b.textDistance.firstLength) << what;
  EXPECT_EQ(a.textDistance.secondLength, b.textDistance.secondLength) << what;
  EXPECT_EQ(a.textDistance.distance, b.textDistance.distance) << what;
  EXPECT_EQ(a.codeDistance.firstLength, b.codeDistance.firstLength) << what;
  EXPECT_EQ(a.codeDistance.secondLength, b.codeDistance.secondLength) << what;
  EXPECT_EQ(a.codeDistance.distance, b.codeDistance.distance) << what;
  EXPECT_EQ(a.wordCount, b.wordCount) << what;
  EXPECT_EQ(a.wordCountDifference, b.wordCountDifference) << what;
  EXPECT_EQ(a.letterOrderAverage, b.letterOrderAverage) << what;
  EXPECT_EQ(a.letterOrderWeight, b.letterOrderWeight) << what;
  EXPECT_EQ(a.pluralWords, b.pluralWords) << what;
  EXPECT_EQ(a.abbreviatedWords, b.abbreviatedWords) << what;
  EXPECT_EQ(a.aliasWords, b.aliasWords) << what;
  EXPECT_EQ(a.droppedLastWord, b.droppedLastWord) << what;
  EXPECT_EQ(a.droppedWord, b.droppedWord) << what;
  EXPECT_EQ(a.compareType, b.compareType) << what;
  EXPECT_EQ(a.strict, b.strict) << what;
}

}  // namespace testkit
