#pragma once
// The code classes of dictionary matches, as the format analyzer gives them
// to a word's lexicon entries.

namespace tarnwicktest {

inline constexpr int kLexiconSuffix = 0;
inline constexpr int kLexiconDirectional = 1;
inline constexpr int kLexiconUnit = 2;
inline constexpr int kLexiconCodeNine = 9;
inline constexpr int kLexiconLevel = 10;
inline constexpr int kLexiconPmb = 19;

}  // namespace tarnwicktest
