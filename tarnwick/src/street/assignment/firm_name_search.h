#pragma once
// The search for a firm name in the word groups of the input line that
// follow the street: each word of such a group is searched in the ZIP
// Code's firm-name data, the hits are kept by their length and score, the
// best-scoring firm records are listed in the binary-match workspace and
// the engine's street record choice picks one of them; the chosen record's
// firm name, the words matched and its secondary range go to the lookup
// result. One object serves one run.

#include <cstdint>
#include <span>

class AmsDatabase;
class BinaryMatchWorkspace;
class InputTextTable;
class LookupResult;
class ZIP5;
struct FirmSearchArea;
struct LexiconEntryList;
struct StreetSearchInput;

class FirmNameSearch {
 public:
  // The threshold of a match by its length (0 to 32): a match is kept
  // while 2 x length + percentage reaches it.
  static int Threshold(int length);
  static constexpr int kGroupRetries = 3;

  FirmNameSearch(std::int32_t startGroup, ZIP5& engine, StreetSearchInput& input, AmsDatabase& database);

  // 0 nothing done or found, -1 a search failed, -3 the walk reached a
  // group that cannot hold the name, else the selection's status.
  std::int32_t Run();
  // The first position of the next group after g that can hold a firm
  // name, or 0.
  std::int32_t NextNameGroup(std::int32_t g) const;
  // The group's best classification is a name (kind 7).
  bool IsNameGroup(std::int32_t g) const;
  // The matches kept over the area's words; 0 without firm-name data, -1
  // on a search failure.
  std::int32_t SearchGroupWords();
  // Keeps the control's results that reach their threshold as matches of
  // word w; answers how many were kept.
  std::int32_t CollectWordMatches(std::int32_t w);
  // Lists the best-scoring firm records and lets the engine choose among
  // them; the status of the choice, or 0.
  std::int32_t SelectBestRecords();

 private:
  const InputTextTable& table_;
  StreetSearchInput& input_;
  BinaryMatchWorkspace& workspace_;
  AmsDatabase& database_;
  FirmSearchArea& area_;
  const LexiconEntryList* lexicon_;
  std::int32_t startGroup_;
  ZIP5& engine_;
  // The best entry of the last selection, and the firm-name data searched.
  std::int32_t bestEntry_ = -1;
  std::span<const std::uint8_t> data_;
  // The words matched by the best entry, last first, to the result.
  void GiveMatchedWords(LookupResult& result) const;
};
