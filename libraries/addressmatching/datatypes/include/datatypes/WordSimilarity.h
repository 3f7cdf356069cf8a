#pragma once
// Whether a written word is a misspelling or an abbreviation of a known word:
// an edit distance with adjacent transpositions, an abbreviation test and a
// letter-order similarity score. All work on byte texts and are
// case-sensitive (callers pass capitals).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace AddressMatching::DataTypes {

// The result of one edit-distance computation.
struct EditDistanceResult {
  int firstLength = 0;   // the input word or name (what the parser read)
  int secondLength = 0;  // the candidate (from the data files)
  int distance = 0;

  // distance * 100 / the shorter length; 100 when the shorter length is 0.
  int Percentage() const;
  // Every field alike.
  bool operator==(const EditDistanceResult&) const = default;
};

// Edit-distance calculator. A first text of up to 64 bytes needs no matrix
// (one machine word per column); longer ones use a matrix that is kept
// between calls and reallocated only when a pair needs more cells than any
// before it.
class CEditDistance {
 public:
  // The matrix grows in steps of max(step, 1024) cells.
  explicit CEditDistance(std::size_t step = 0);

  // An adjacent swap costs one edit when transpositions are allowed. Raises
  // the class library's memory exception when the matrix cannot grow.
  EditDistanceResult Compute(std::string_view first, std::string_view second, bool allowTransposition);
  int GetDistance(std::string_view first, std::string_view second, bool allowTransposition) {
    return Compute(first, second, allowTransposition).distance;
  }
  // For callers that only use distances up to limit: the distance when it is
  // at most limit, otherwise limit + 1. Lengths further apart than limit
  // stop at once. Long texts whose letter counts differ by more than limit
  // stop too; otherwise only their cells within limit of the diagonal are
  // computed, two rows at a time without the matrix, until a whole row is
  // above limit. A negative limit gives the full distance.
  EditDistanceResult ComputeWithin(std::string_view first, std::string_view second, bool allowTransposition,
                                   int limit);
  // Releases the matrix; the next computation allocates again.
  void FreeMatrix();

  std::size_t GetAllocatedCells() const { return allocated_; }

  // The larger of the numbers of letters (with repetitions) that one text
  // has and the other lacks: never above the distance.
  static int LetterCountBound(std::string_view first, std::string_view second);

 private:
  std::size_t allocated_ = 0;
  std::size_t step_;
  std::unique_ptr<std::int32_t[]> matrix_;
};

// A first text of 1 to 64 bytes prepared once for the bit-parallel distance
// (the table of the rows each byte occupies), for a text measured against
// many others.
class CEditDistancePattern {
 public:
  static constexpr std::size_t kLongest = 64;

  // Prepares first in place of the text prepared before.
  void Prepare(std::string_view first);
  // A first text of 1 to kLongest bytes.
  bool IsUsable() const { return length_ >= 1 && length_ <= kLongest; }
  // CEditDistance::ComputeWithin of the prepared text and second, for a
  // limit of 0 or more; the pattern must be usable.
  EditDistanceResult Within(std::string_view second, bool allowTransposition, int limit) const;

 private:
  std::uint64_t rowsOf_[256] = {};
  std::string text_;
  std::size_t length_ = 0;
};

// How often each capital A-Z occurs in a text, every other byte counted in
// one slot together: taken once per text, it bounds the edit distance of two
// texts without another pass over them. A count stops at 255; stopped
// counts only lower the bound, which stays below the distance.
class CLetterCounts {
 public:
  CLetterCounts() = default;
  explicit CLetterCounts(std::string_view text);

  // A lower bound of the edit distance of the two texts: the larger of the
  // counts that one has above the other, summed over the slots. Never above
  // CEditDistance::LetterCountBound, which keeps every byte apart.
  // Merging bytes into one slot can only lower a surplus: the surplus of a
  // sum of differences is at most the sum of their surpluses. Inline: a sift
  // bounds many names against one input.
  static int Bound(const CLetterCounts& a, const CLetterCounts& b) {
    const int surplus = Surplus(a, b);
    const int shortage = Surplus(b, a);
    return surplus > shortage ? surplus : shortage;
  }
  // A lower bound of Bound(a, b) for every b whose counts lie between least
  // and most in every slot: the larger of a's counts above most and of
  // least's counts above a, summed over the slots. Each slot of b is as far
  // from a as those at least, towards the same side.
  static int BoundWithin(const CLetterCounts& a, const CLetterCounts& least, const CLetterCounts& most) {
    const int surplus = Surplus(a, most);
    const int shortage = Surplus(least, a);
    return surplus > shortage ? surplus : shortage;
  }
  // The smaller and the larger count of the two in every slot.
  static CLetterCounts Least(const CLetterCounts& a, const CLetterCounts& b);
  static CLetterCounts Most(const CLetterCounts& a, const CLetterCounts& b);

 private:
  // The counts of a above those of b, summed over the slots.
  static int Surplus(const CLetterCounts& a, const CLetterCounts& b) {
#if defined(__SSE2__)
    // Byte-wise differences cut at 0, summed eight bytes at a time.
    static_assert(kSlots == 32);
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.counts_));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a.counts_ + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.counts_));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.counts_ + 16));
    const __m128i zero = _mm_setzero_si128();
    const __m128i over =
        _mm_add_epi64(_mm_sad_epu8(_mm_subs_epu8(a0, b0), zero), _mm_sad_epu8(_mm_subs_epu8(a1, b1), zero));
    return _mm_cvtsi128_si32(over) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(over, over));
#else
    int surplus = 0;
    for (std::size_t i = 0; i < kSlots; ++i) {
      const std::uint8_t x = a.counts_[i];
      const std::uint8_t y = b.counts_[i];
      surplus += static_cast<std::uint8_t>(x > y ? x - y : 0);
    }
    return surplus;
#endif
  }

  // 27 slots in use; the rest stay 0, so a bound runs over whole machine
  // words.
  static constexpr std::size_t kSlots = 32;
  static constexpr std::size_t kOtherSlot = 26;
  std::uint8_t counts_[kSlots] = {};
};

// Which capitals A-Z occur in a text, every other byte counted as one more
// letter: a weaker bound of the edit distance than the counts, in a word.
class CLetterSet {
 public:
  CLetterSet() = default;
  explicit CLetterSet(std::string_view text) {
    for (const char c : text) bits_ |= c >= 'A' && c <= 'Z' ? 1u << static_cast<unsigned>(c - 'A') : kOtherByte;
  }

  // How many of this set's letters the other lacks: at most the number of
  // letters (with repetitions) this text has beyond the other's.
  int CountMissingFrom(const CLetterSet& other) const { return CountBits(bits_ & ~other.bits_); }

 private:
  static constexpr std::uint32_t kOtherByte = 1u << 26;
  // The set bits, counted in place: the baseline x86-64 instruction set has
  // no population count, and std::popcount calls into the runtime library
  // there, once for every word pair a street walk bounds.
  static int CountBits(std::uint32_t x) {
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>((x * 0x01010101u) >> 24);
  }
  std::uint32_t bits_ = 0;
};

// The word's letters occur in the candidate in the same order, starting with
// the same first letter (STE and SUTE are abbreviations of SUITE).
bool IsAbbreviationOf(std::string_view word, std::string_view candidate);

// How well the candidate follows the word's letter order, in percent of the
// word's best possible score; 0 when either is empty, their first letters
// differ or either holds a digit.
int WordSimilarityScore(std::string_view word, std::string_view candidate);
// A score WordSimilarityScore(word, candidate) never exceeds, from the texts'
// lengths and first letters and the number of the word's letters that the
// candidate lacks (counted with their repetitions; any smaller number only
// loosens the bound).
int WordSimilarityScoreBound(std::string_view word, std::string_view candidate, int lacking);

}  // namespace AddressMatching::DataTypes
