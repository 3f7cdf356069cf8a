#pragma once
// The work table of the street matching for a span of several input words
// whose words may each be found alone: the span is cut into at most six
// pieces, each piece's directory hits are merged into one entry per
// directory record, and every entry is scored by how much of the span its
// non-overlapping pieces cover. One table per engine, built once.

#include <array>
#include <cstdint>
#include <vector>

#include "database/access/index_list.h"

class DirectorySearchStep;
class InputTextTable;
struct LexiconEntryList;

// One directory hit of a piece.
struct WordSpanHit {
  std::int32_t matchedLength = 0;
  std::int32_t recordKey = 0;  // -1 once merged into an entry
  std::int64_t value = 0;
  std::int32_t extra = 0;
};

inline constexpr int kWordSpanPieces = 6;
inline constexpr int kWordSpanHits = 1024;

struct WordSpanPiece {
  std::int32_t start = 0;
  std::int32_t hitCount = 0;
  // The hits the search reported; above 1023 with none held: too many.
  std::int32_t totalHits = 0;
  std::array<WordSpanHit, kWordSpanHits> hits{};
};

// A piece's part in a merged entry.
struct WordSpanPieceEntry {
  std::int32_t valueLow = 0;
  std::int32_t valueHigh = 0;
  std::int32_t start = 0;
  std::int32_t matchedLength = 0;
};

// One directory record hit by one or several pieces.
struct WordSpanMatch {
  std::int32_t pieceMatches = 0;
  std::int32_t coveredLength = 0;
  std::int32_t score = 0;
  std::int32_t recordKey = -1;
  std::int32_t pieceEntries = 0;
  std::int32_t extra = 0;
  std::array<WordSpanPieceEntry, kWordSpanPieces> pieces{};
};

// What the evaluation of a span reads of the input line, taken apart from
// its searches: each piece's start and search key (the packed text from the
// piece's start to the span's end; no key: the piece is not searched), and
// what the scores weigh. The searches and the scores read nothing else of
// the line, so an evaluation over this gives what it would have given when
// the input was taken, whatever the line holds by then.
struct WordSpanInput {
  std::int32_t pieceCount = 0;
  std::array<std::int32_t, kWordSpanPieces> starts{};
  // Piece k's key is keyLength[k] bytes of keys from keyAt[k].
  std::array<std::int32_t, kWordSpanPieces> keyAt{};
  std::array<std::int32_t, kWordSpanPieces> keyLength{};
  std::vector<std::uint8_t> keys;
  std::int32_t skippedCount = 0;
  std::int32_t alternativesLeft = 0;
  // The span's length less its alternatives and skipped words.
  std::int32_t usable = 0;
  // Three usable letters in a group of more than two words whose second
  // word may read as a join ("&86?/"): a score of more than 65 % counts.
  bool joinReadable = false;
  bool penalties = false;
};

class WordSpanMatchTable {
 public:
  WordSpanMatchTable();
  WordSpanMatchTable(const WordSpanMatchTable&) = delete;
  WordSpanMatchTable& operator=(const WordSpanMatchTable&) = delete;

  // The header, the match count and the trailing words cleared; the hit
  // list emptied. Answers the size of the refilled order vector.
  std::int32_t Reset();
  // Takes the word group, alternatives and lengths of start position p;
  // false for a position outside the table.
  bool Init(const InputTextTable& table, std::int32_t p);
  // Cuts the span into pieces; answers their number.
  std::int32_t BuildPieces(const InputTextTable& table, const LexiconEntryList& lexicon);
  // Merges the pieces' hits into one entry per record; answers the count.
  std::int32_t MergeHits();
  // Scores every entry; answers the highest score, at least 0.
  std::int32_t ScoreEntries(const InputTextTable& table);
  // What the evaluation of the span that starts at position p reads of the
  // line: the pieces (built again only for another start), their keys and
  // the score's values. No piece for a position outside the table.
  WordSpanInput TakeInput(const InputTextTable& table, const LexiconEntryList& lexicon, std::int32_t p);
  // The evaluation of a span's input in one ZIP Code: each piece's
  // street-name search in that ZIP Code's list, the hits merged and scored.
  // Answers the entry of the highest score (the first of equal ones), or
  // null when no piece found a name.
  const WordSpanMatch* Evaluate(const WordSpanInput& input, DirectorySearchStep& step, std::int32_t zip);

  std::int32_t active = 0;
  std::int32_t wordGroup = 0;
  std::int32_t alternativesLeft = 0;
  std::int32_t lastAlternative = 0;
  std::int32_t startAlternative = 0;
  std::int32_t groupLength = 0;
  std::int32_t skippedLength = 0;
  std::int32_t lastPosition = 0;
  std::int32_t startPosition = 0;
  std::int32_t skippedCount = 0;
  std::int32_t codeCount = 0;
  std::array<std::uint8_t, 6> codes{};
  std::array<std::int32_t, 3> spareWords{};
  std::int32_t pieceCount = 0;
  std::array<WordSpanPiece, kWordSpanPieces> pieces{};
  std::int32_t matchCount = 0;
  std::array<WordSpanMatch, kWordSpanHits> matches{};
  IndexList hitList{kWordSpanHits};
  std::array<std::int32_t, 2> trailingWords{};

 private:
  void ClearHeader();
  bool AddPiece(std::int32_t start);
  void NewEntry(const WordSpanHit& hit, std::int32_t start);
  void JoinPiece(WordSpanPiece& piece, std::int32_t start);
  void TakePieceKey(const InputTextTable& table, int k, WordSpanInput& input) const;
  void TakeScoreValues(const InputTextTable& table, WordSpanInput& input) const;
  std::int32_t MergeHits(const WordSpanInput& input);
  std::int32_t ScoreEntries(const WordSpanInput& input);
  void FillPiece(WordSpanPiece& piece, const WordSpanInput& input, int k, DirectorySearchStep& step, std::int32_t zip);
  std::int32_t ScoreEntry(WordSpanMatch& entry, const WordSpanInput& input) const;

  // The entries from this one on are as a fresh table holds them: a merge
  // clears only those before it.
  std::int32_t entriesUsed_ = 0;
};
