#pragma once
// Decides whether a line of two to six words whose first word is a house
// number is a plain street line (house number, optional predirectional,
// street name words, suffix, optional postdirectional or unit) by fixed
// word patterns, or a two-letter route-marker line. While it tries, it
// attaches lexicon entries to the words it recognises as suffixes,
// directionals, unit words and the like, by looking each up in the
// directory's word tables; a pattern that fails takes every entry back.
//
// The ids of a few common words (two- and three-letter suffixes, one- and
// two-letter directionals) are looked up once per open directory, by its
// first classifier, and published whole; an id the directory lacks is -1
// and never matches.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "control/street_keyword_table.h"
#include "database/access/index_list.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

class AmsDatabase;
class DirectorySearchStep;
class WordSearchMemo;

// The common-word id lists, in this order: two-letter suffixes (LN, DR, RD,
// ST), three-letter suffixes (CIR, TRL, WAY), one-letter directionals (E,
// W, N, S), two-letter directionals (SE, SW, NE, NW).
struct StreetWordCodeLists {
  std::vector<std::int32_t> twoLetterSuffixes;
  std::vector<std::int32_t> threeLetterSuffixes;
  std::vector<std::int32_t> oneLetterDirectionals;
  std::vector<std::int32_t> twoLetterDirectionals;
};

class StreetWordClassifier {
 public:
  // The word-table lookups go through the memo when one is given.
  StreetWordClassifier(InputTextTable* table, IndexList* request, LexiconEntryList* lexicon, AmsDatabase* database,
                       DirectorySearchStep* searchStep, WordSearchMemo* wordSearches = nullptr);

  // Classifies word group g: a street line gets the candidate (0, 18), a
  // route-marker line (3, 18); false (and every entry attached taken back)
  // when no pattern holds.
  bool ClassifyGroup(int g, bool unitOption);

  // The open directory's common-word ids (filled by its first classifier).
  static const StreetWordCodeLists& CommonWordIds();
  // Forgets the ids when the directory is released; the next classifier
  // looks them up in the directory open then. No classifier may be at work.
  static void ForgetCommonWordIds();
  // The id of the dictionary word text in word table `table`: true when the
  // first match is exact.
  bool FindWordId(const std::string& text, std::int32_t& id, int table);

  bool LookupWord(WordAlternative& w, int table, bool allowFlag4, bool strict);
  bool LookupSuffix(WordAlternative& w, bool skipCommon);
  bool LookupDirectional(WordAlternative& w, bool skipCommon);
  bool LookupUnitWord(WordAlternative& w, bool allow, bool unitOption);
  bool LookupTable9(WordAlternative& w, bool allow);
  bool LookupTable12(WordAlternative& w, bool allow);
  bool IsCommonSuffix(WordAlternative& w);
  bool IsCommonDirectional(WordAlternative& w);
  void AddCommonWordEntry(WordAlternative& w, std::int32_t id, int table);
  bool TextIs(const WordAlternative& w, StreetKeyword word) const;

 private:
  static void LoadCommonWordIds(StreetWordClassifier& classifier);
  bool ClassifyThreeWords(bool unitOption);
  bool ClassifyFourWords(bool unitOption);
  bool ClassifyFiveWords(bool unitOption);
  bool ClassifySixWords(bool unitOption);
  bool ClassifyRuralRoute();
  void ResetGroup();
  void MarkStreetLine();
  WordAlternative& W(int i) { return group_->words[static_cast<std::size_t>(i)]; }
  bool Kind(int i, int kind) const { return group_->words[static_cast<std::size_t>(i)].kind == kind; }
  bool SingleO(const WordAlternative& w) const;
  bool ReadsAny(const WordAlternative& w, std::initializer_list<StreetKeyword> words) const;
  // A suffix in table 0 (kind 0, two positions or more, no common suffix).
  void TrySuffixInTable0(WordAlternative& w, bool allow = false);
  // A directional in table 1 (kind 0, no common directional, not a single O).
  void TryDirectionalInTable1(WordAlternative& w);
  bool IsDirectional(WordAlternative& w);
  bool IsSuffix(WordAlternative& w);

  InputTextTable* table_;
  IndexList* request_;
  AmsDatabase* database_;
  LexiconEntryList* lexicon_;
  DirectorySearchStep* searchStep_;
  WordSearchMemo* wordSearches_;
  ::WordGroup* group_ = nullptr;
  int groupIndex_ = 0;
  int savedCount_ = 0;
};
