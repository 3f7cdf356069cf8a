/*
 * Finds the street record in one ZIP Code that best fits a run of words by searching for parts of
 * the run separately. TakeInput cuts the run into pieces, copies their search keys and gathers the
 * values for scoring; Evaluate then searches each piece, joins hits on the same record into one
 * entry, scores the entries and returns the best. The pieces, the shared hit list and the entries
 * belong to the table and are overwritten by the next evaluation, so TakeInput has to come first
 * and a result must be used before the following call. The piece layout is kept between calls for
 * the same word group and start position.
 */
#include "street/search/word_span_match_table.h"

#include <algorithm>

#include "addons/dirsearch/search_results.h"
#include "addons/dirsearch/search_key.h"
#include "database/access/directory_search_query.h"
#include "database/access/directory_search_step.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"
#include "lookup/word_lexicon.h"

namespace {

constexpr int kSpanSkipClass = 8;
constexpr int kSpanValueSelector = 6;
constexpr int kSpanMostLeadingSkips = 3;
constexpr std::int32_t kSpanPenaltyScore = -5;
constexpr std::int32_t kSpanTooManyHits = 1023;
// A piece's search is the street-name search of a ZIP Code's list: its
// request value and comparator setting, and room for half the hit list (a
// search of ZIP Codes takes twice its room).
constexpr std::int32_t kSpanPieceSelector = 5;
constexpr std::int32_t kSpanPieceComparator = 1;
constexpr std::int32_t kSpanPieceRoom = kWordSpanHits / 2;

bool SpanIsSkippedLeadingValue(int v) { return v == 22 || v == 51 || v == 59; }

// Looks at the two ends of the new span: start 4 with length 3 ends at 6, which lies inside a
// piece covering 6 and 7, so they overlap.
bool SpanSpansOverlap(std::int32_t start, std::int32_t length, const WordSpanPieceEntry& piece) {
  const std::int32_t last = start + length - 1;
  const std::int32_t pieceLast = piece.start + piece.matchedLength - 1;
  const auto inside = [&](std::int32_t p) { return p >= piece.start && p <= pieceLast; };
  return inside(start) || inside(last);
}

WordSpanPieceEntry SpanPieceEntryOf(const WordSpanHit& hit, std::int32_t start) {
  // The value is made unsigned before it is split, so the shift brings in no sign bits. The low
  // half comes first: 0x0000000200000005 gives 5 and 2.
  const auto value = static_cast<std::uint64_t>(hit.value);
  return {static_cast<std::int32_t>(value & 0xFFFFFFFFU), static_cast<std::int32_t>(value >> 32), start,
          hit.matchedLength};
}

}  // namespace

WordSpanMatchTable::WordSpanMatchTable() {
  ClearHeader();
  hitList.RestoreSortedOrder();
}

// Leaves the pieces, the entries and entriesUsed_ as they are. Zero counts hide the old contents,
// and entriesUsed_ still tells MergeHits how many entries to wipe.
void WordSpanMatchTable::ClearHeader() {
  active = 0;
  wordGroup = 0;
  alternativesLeft = 0;
  lastAlternative = 0;
  startAlternative = 0;
  groupLength = 0;
  skippedLength = 0;
  lastPosition = 0;
  startPosition = 0;
  skippedCount = 0;
  codeCount = 0;
  codes.fill(0);
  spareWords.fill(0);
  pieceCount = 0;
  matchCount = 0;
  trailingWords.fill(0);
}

std::int32_t WordSpanMatchTable::Reset() {
  ClearHeader();
  hitList.RestoreSortedOrder();
  return hitList.capacity;
}

// Sets the header for the words from p to the end of its group. skippedCount is not touched here;
// BuildPieces sets it, so the two belong together.
bool WordSpanMatchTable::Init(const InputTextTable& table, std::int32_t p) {
  if (p < 0 || p > table.positionCount || p >= kInputTextSize) return false;
  const int g = std::clamp(table.WordAt(p), 0, kMaxWordGroups - 1);
  const ::WordGroup& group = *table.WordGroup(g);
  const std::int32_t a = table.PositionEntry(p)->word;
  const std::int32_t n = group.wordCount;
  wordGroup = g;
  startPosition = p;
  startAlternative = a;
  lastAlternative = n - 1;
  // The starting word is included: word 1 of 4 leaves 3.
  alternativesLeft = n - a;
  groupLength = group.charCount;
  // Gives the last position itself, not the one behind it: 12 characters from position 10 end at
  // 21.
  lastPosition = group.charCount + group.words[0].first - 1;
  pieceCount = 0;
  spareWords[2] = 0;
  codeCount = 0;
  skippedLength = 0;
  return true;
}

// Storage is reused, so both counts are cleared; the old hits stay in the array but lie beyond
// hitCount.
bool WordSpanMatchTable::AddPiece(std::int32_t start) {
  if (pieceCount >= kWordSpanPieces) return false;
  WordSpanPiece& piece = pieces[static_cast<std::size_t>(pieceCount++)];
  piece.start = start;
  piece.hitCount = 0;
  piece.totalHits = 0;
  return true;
}

// Appends to the pieces present and adds to skippedLength, so Init must have set both to zero
// first. The walk uses its own copy of the remaining count because scoring needs alternativesLeft
// unchanged.
std::int32_t WordSpanMatchTable::BuildPieces(const InputTextTable& table, const LexiconEntryList& lexicon) {
  const ::WordGroup& group = *table.WordGroup(std::clamp(wordGroup, 0, kMaxWordGroups - 1));
  const int words = std::min(group.wordCount, kMaxGroupWords);
  int at = startAlternative;
  int remaining = alternativesLeft;
  skippedCount = 0;
  codeCount = 0;
  const auto current = [&]() -> const WordAlternative* {
    return at >= 0 && at < words ? &group.words[static_cast<std::size_t>(at)] : nullptr;
  };
  if (current() != nullptr && current()->HasLexiconCode(lexicon, kSpanSkipClass, 1) != 0) {
    for (int j = 1; j <= kSpanMostLeadingSkips && current() != nullptr && j <= current()->lexiconCount; ++j) {
      const int v = current()->LexiconEntryValue(lexicon, kSpanSkipClass, j, kSpanValueSelector);
      // Stored before it is tested but counted only when the word is skipped, so a value that does
      // not count is overwritten by the next.
      codes[static_cast<std::size_t>(codeCount)] = static_cast<std::uint8_t>(v);
      if (!SpanIsSkippedLeadingValue(v)) continue;
      skippedLength += current()->length;
      ++skippedCount;
      ++codeCount;
      --remaining;
      ++at;
    }
  }
  if (group.wordCount > 2 && current() != nullptr) {
    const int v = current()->LexiconEntryValue(lexicon, kSpanSkipClass, 1, kSpanValueSelector);
    // This word is stepped over without entering skippedCount or skippedLength, so the score still
    // treats it as part of the text.
    if (v == 91 || v == 12) {
      --remaining;
      ++at;
    }
  }
  for (; remaining > 0 && current() != nullptr && pieceCount < kWordSpanPieces; --remaining, ++at) {
    const WordAlternative& word = *current();
    // Such a word gets no piece but still uses up one of the remaining words, since the loop's
    // step runs on continue.
    if (word.kind == kWordUnrecognised || word.kind == kWordPunctuation) continue;
    AddPiece(word.first);
    // The text behind a slash becomes a further piece: a word at 10 of length 5 with a slash at 12
    // gives pieces at 10 and 13. The last character is left out, so a closing slash starts no
    // empty piece.
    for (int q = word.first; q < word.first + word.length - 1 && q + 1 < kInputTextSize; ++q) {
      if (q >= 0 && table.PositionEntry(q)->cls == kClassSlash) AddPiece(q + 1);
    }
  }
  return pieceCount;
}

void WordSpanMatchTable::NewEntry(const WordSpanHit& hit, std::int32_t start) {
  if (matchCount >= kWordSpanHits) return;
  WordSpanMatch& entry = matches[static_cast<std::size_t>(matchCount++)];
  // Remembers the highest number of entries filled, which bounds the clearing at the next merge.
  entriesUsed_ = std::max(entriesUsed_, matchCount);
  entry.pieceMatches = 1;
  entry.coveredLength = hit.matchedLength;
  entry.score = 0;
  entry.recordKey = hit.recordKey;
  entry.extra = hit.extra;
  entry.pieceEntries = 1;
  entry.pieces[0] = SpanPieceEntryOf(hit, start);
}

// Each hit joins the first entry of its record that none of its span
// overlaps; the hits left over start entries of their own.
void WordSpanMatchTable::JoinPiece(WordSpanPiece& piece, std::int32_t start) {
  const int held = std::clamp(piece.hitCount, 0, kWordSpanHits);
  for (int h = 0; h < held; ++h) {
    WordSpanHit& hit = piece.hits[static_cast<std::size_t>(h)];
    // A hit that has joined an entry is marked with -1, so the second loop passes over it. This
    // changes the piece's hits, and a second merge would need them filled again.
    if (hit.recordKey == -1) continue;
    for (int e = 0; e < matchCount; ++e) {
      WordSpanMatch& entry = matches[static_cast<std::size_t>(e)];
      if (entry.recordKey != hit.recordKey || entry.pieceEntries >= kWordSpanPieces) continue;
      const auto used = entry.pieces.begin() + entry.pieceEntries;
      const bool overlaps = std::any_of(entry.pieces.begin(), used, [&](const WordSpanPieceEntry& p) {
        return SpanSpansOverlap(start, hit.matchedLength, p);
      });
      // An overlap rules out this entry alone; a later entry of the same record can still take the
      // hit.
      if (overlaps) continue;
      ++entry.pieceMatches;
      entry.coveredLength += hit.matchedLength;
      entry.pieces[static_cast<std::size_t>(entry.pieceEntries++)] = SpanPieceEntryOf(hit, start);
      hit.recordKey = -1;
      hit.extra = 0;
      break;
    }
  }
  // New entries are made after all hits have tried to join, so hits of one piece cannot join
  // entries that the same piece has just started.
  for (int h = 0; h < held; ++h) {
    const WordSpanHit& hit = piece.hits[static_cast<std::size_t>(h)];
    if (hit.recordKey != -1) NewEntry(hit, start);
  }
}

std::int32_t WordSpanMatchTable::MergeHits() {
  WordSpanInput input;
  input.pieceCount = std::clamp(pieceCount, 0, kWordSpanPieces);
  for (int k = 0; k < input.pieceCount; ++k) {
    input.starts[static_cast<std::size_t>(k)] = pieces[static_cast<std::size_t>(k)].start;
  }
  return MergeHits(input);
}

std::int32_t WordSpanMatchTable::MergeHits(const WordSpanInput& input) {
  // Clears the entries in use instead of the whole array, taking the larger count in case either
  // one is behind.
  const int used = std::clamp(std::max(entriesUsed_, matchCount), 0, kWordSpanHits);
  std::fill(matches.begin(), matches.begin() + used, WordSpanMatch());
  entriesUsed_ = 0;
  matchCount = 0;
  const int count = std::clamp(input.pieceCount, 0, kWordSpanPieces);
  if (count == 0) return 0;
  const WordSpanPiece& first = pieces[0];
  for (int h = 0; h < std::clamp(first.hitCount, 0, kWordSpanHits); ++h) {
    NewEntry(first.hits[static_cast<std::size_t>(h)], input.starts[0]);
  }
  for (int k = 1; k < count; ++k) {
    WordSpanPiece& piece = pieces[static_cast<std::size_t>(k)];
    if (piece.hitCount > 0) {
      JoinPiece(piece, input.starts[static_cast<std::size_t>(k)]);
    } else if (piece.totalHits > kSpanTooManyHits) {
      for (int e = 0; e < matchCount; ++e) ++matches[static_cast<std::size_t>(e)].pieceMatches;
    }
  }
  return matchCount;
}

std::int32_t WordSpanMatchTable::ScoreEntry(WordSpanMatch& entry, const WordSpanInput& input) const {
  const std::int32_t c = entry.coveredLength;
  const std::int32_t m = entry.pieceMatches;
  const std::int32_t usable = input.usable;
  // With 10 covered characters, 2 matches, no skipped words and 2 words left this gives 10 + 4 - 5
  // + 0 - 2 = 7; if usable is 10 as well, full coverage lifts it to 39.
  std::int32_t score = c + 2 * m - 5 + input.skippedCount - input.alternativesLeft;
  const std::int32_t percent = c * 100 / usable;
  // The division drops the remainder and the limits are exclusive: 7 of 10 is 70 and gains 12 only
  // through joinReadable. Coverage above 100 also gets 12, not 32.
  if (percent == 100) {
    score += 32;
  } else if (percent > 70) {
    score += 12;
  } else if (percent > 65 && input.joinReadable) {
    score += 12;
  }
  if (input.penalties) {
    const std::int32_t n = input.alternativesLeft;
    // Picks the piece entry to look at from the number of words: 4 words with 3 pieces give 1, and
    // 4 words with 4 pieces give 2.
    const std::int32_t j = input.pieceCount < n && n > 3 ? n - 3 : n - 2;
    // A piece entry past the six an entry has means no piece: the rule does
    // not apply.
    const bool pieceStartsAtZero = j >= 0 && j < kWordSpanPieces && entry.pieces[static_cast<std::size_t>(j)].start == 0;
    // Replaces the score outright when not all words matched and at most 60 percent is covered, so
    // earlier bonuses do not survive.
    if (n >= 2 && m != n - input.skippedCount && pieceStartsAtZero && percent <= 60 && c < usable) {
      score = kSpanPenaltyScore;
    }
    // One exact case: a single match covering 6 of 14 in a two-word run, where 600 / 14 is cut to
    // 42.
    if (n == 2 && input.skippedCount == 0 && percent == 42 && m == 1 && c == 6 && usable == 14) {
      score = kSpanPenaltyScore;
    }
  }
  entry.score = score;
  return score;
}

std::int32_t WordSpanMatchTable::ScoreEntries(const InputTextTable& table) {
  WordSpanInput input;
  input.pieceCount = pieceCount;
  TakeScoreValues(table, input);
  return ScoreEntries(input);
}

std::int32_t WordSpanMatchTable::ScoreEntries(const WordSpanInput& input) {
  // Keeps ScoreEntry from dividing by zero; the entries then keep the score of 0 they were created
  // with. The best value also starts at 0, so a negative score is not returned.
  if (input.usable <= 0) return 0;
  std::int32_t best = 0;
  for (int e = 0; e < std::clamp(matchCount, 0, kWordSpanHits); ++e) {
    best = std::max(best, ScoreEntry(matches[static_cast<std::size_t>(e)], input));
  }
  return best;
}

void WordSpanMatchTable::TakeScoreValues(const InputTextTable& table, WordSpanInput& input) const {
  input.skippedCount = skippedCount;
  input.alternativesLeft = alternativesLeft;
  // Takes off one character for each word left as well as the skipped words: 14 characters with 2
  // words left and nothing skipped give 12.
  input.usable = groupLength - alternativesLeft - skippedLength;
  input.penalties = lookupOptions.Get(Option::kWordSpanPenalties) != 0;
  const ::WordGroup& group = *table.WordGroup(std::clamp(wordGroup, 0, kMaxWordGroups - 1));
  if (input.usable != 3 || group.wordCount <= 2) return;
  const int p = group.words[1].first;
  input.joinReadable = p >= 0 && p < kInputTextSize &&
                       std::any_of(std::begin("&86?/"), std::end("&86?/") - 1,
                                   [&](char ch) { return table.CanReadAs(p, ch, false); });
}

// The piece's key is the packed text from its start to the span's end
// (at most 33 positions); a piece outside the scanned positions has none.
void WordSpanMatchTable::TakePieceKey(const InputTextTable& table, int k, WordSpanInput& input) const {
  const auto at = static_cast<std::size_t>(k);
  const std::int32_t start = pieces[at].start;
  input.starts[at] = start;
  // All keys share one buffer and are found by offset, because a pointer would go stale when the
  // buffer grows. A length of 0 marks a piece without a key, which FillPiece leaves unsearched.
  input.keyAt[at] = static_cast<std::int32_t>(input.keys.size());
  input.keyLength[at] = 0;
  if (start < 0 || start >= std::min(table.positionCount, kMaxScanPositions)) return;
  const int k0 = table.positions[static_cast<std::size_t>(start)].packedIndex;
  const int k1 = table.SpanEndPackedIndex(start, false);
  if (k0 < 0 || k1 < k0 || k1 >= kInputTextSize) return;
  input.keys.insert(input.keys.end(), table.packedText.begin() + k0, table.packedText.begin() + k1 + 1);
  // Both ends are included, so packed indexes 5 to 9 make a key of 5 bytes.
  input.keyLength[at] = k1 - k0 + 1;
}

WordSpanInput WordSpanMatchTable::TakeInput(const InputTextTable& table, const LexiconEntryList& lexicon,
                                            std::int32_t p) {
  WordSpanInput input;
  if (p < 0 || p >= table.positionCount) return input;
  // The pieces are rebuilt when the group or start position differs. The text itself is not
  // compared, so after a change of text Reset must clear active before this is called again.
  if (active == 0 || wordGroup != table.WordAt(p) || startPosition != p) {
    if (!Init(table, p)) return input;
    BuildPieces(table, lexicon);
    active = 1;
  }
  input.pieceCount = std::clamp(pieceCount, 0, kWordSpanPieces);
  for (int k = 0; k < input.pieceCount; ++k) TakePieceKey(table, k, input);
  TakeScoreValues(table, input);
  return input;
}

// The piece's hits are the matches of the street-name search of its key in
// the one ZIP Code, as the search leaves them: each names its record by its
// name's number and keeps the name's offset and its score.
void WordSpanMatchTable::FillPiece(WordSpanPiece& piece, const WordSpanInput& input, int k, DirectorySearchStep& step,
                                   std::int32_t zip) {
  piece.hitCount = 0;
  piece.totalHits = 0;
  const auto at = static_cast<std::size_t>(k);
  if (input.keyLength[at] == 0) return;
  // The hit list is shared by all pieces, so its order is restored before each search and the hits
  // are copied out before the next one.
  hitList.RestoreSortedOrder();
  const std::array<ZipSearchPair, 1> zips{{{zip, 1}}};
  DirectorySearchCandidateList list;
  list.candidates = std::span<DirectoryMatch>(hitList.matches);
  list.second = &hitList.resultBlock;
  list.zips = zips;
  list.order = hitList.order;
  DirectorySearchQuery query;
  query.key = input.keys.data() + input.keyAt[at];
  query.keyLength = input.keyLength[at];
  query.kind = dse::kKindSeveralZips;
  query.secondSelector = kSpanPieceSelector;
  query.zipCount = 1;
  query.candidates = &list;
  // A failed search leaves both counts at 0, the same as a search without matches.
  if (step.Run(query, kSpanPieceRoom, true, false, kSpanPieceComparator, nullptr) != 0) return;
  // The total keeps the full count for the too-many-hits rule in MergeHits, while the hits copied
  // below are limited to the room in the piece and the list.
  piece.totalHits = list.count;
  const int held = std::clamp(list.count, 0, std::min(kWordSpanHits, static_cast<int>(hitList.matches.size())));
  for (int h = 0; h < held; ++h) {
    const DirectoryMatch& match = hitList.matches[static_cast<std::size_t>(h)];
    WordSpanHit& hit = piece.hits[static_cast<std::size_t>(piece.hitCount++)];
    hit.matchedLength = match.keyIndex;
    hit.recordKey = match.nameNumber;
    hit.value = match.nameOffset;
    hit.extra = match.score;
  }
}

// Returns null when no piece has a hit to start an entry. Otherwise the pointer leads into the
// table's own entries and holds until the next merge.
const WordSpanMatch* WordSpanMatchTable::Evaluate(const WordSpanInput& input, DirectorySearchStep& step,
                                                  std::int32_t zip) {
  for (int k = 0; k < input.pieceCount; ++k) FillPiece(pieces[static_cast<std::size_t>(k)], input, k, step, zip);
  if (MergeHits(input) == 0) return nullptr;
  ScoreEntries(input);
  const WordSpanMatch* best = nullptr;
  for (int e = 0; e < std::clamp(matchCount, 0, kWordSpanHits); ++e) {
    const WordSpanMatch& entry = matches[static_cast<std::size_t>(e)];
    // A later entry must score strictly higher, so the earliest of equal entries wins.
    if (best == nullptr || entry.score > best->score) best = &entry;
  }
  return best;
}
