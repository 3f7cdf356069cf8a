/*
 * Splits an address number into typed parts, decides from them whether it lies in a range, and
 * rewrites it the way the range is written. test_number_in_range drives the work: RunTest parses
 * number, low and high with one hyphen setting, aligns hyphens when just one side has them, checks
 * parity, ends and shape, and compares positions last. That order matters, because reparsing and
 * rotation replace the parts that later steps read. The return value gives the outcome, while the
 * RANGE_TEST block carries the mark and the rewritten number. Parts hold their own copies of the
 * text, so they stay valid after block->number is overwritten.
 */
#include "scan/address_number_range.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

namespace zemmitt {

namespace address_number_range_detail {

namespace ascii = platform::ascii;

// Stands in for a position past the end of a parts table. Its kind and text are zero bytes, so it
// equals no real kind and sorts before a written part, which is what puts 12 before 12A.
constexpr NUMBER_PART kNoPart{};

// Lets callers step past the end, or ask for the last part of an empty number (index -1). The
// fallback has static storage, so format_number_like_range may keep a pointer to the result.
const NUMBER_PART& PartAt(const NUMBER_PARTS& parts, int index) {
  return index >= 0 && index < parts.nparts ? parts.parts[index] : kNoPart;
}

// The length is bounded by RANGE_FIELD_SIZE, so a field without a terminator is not read beyond
// that. The view points into the field and does not survive an overwrite of it.
std::string_view FieldText(const char* field) { return {field, strnlen(field, RANGE_FIELD_SIZE)}; }

bool HasHyphen(const char* field) { return FieldText(field).find('-') != std::string_view::npos; }

// ---------------------------------------------------------------------------
// Parsing.

class NumberParser {
 public:
  NumberParser(std::string_view text, NUMBER_PARTS* parts, bool split_hyphens)
      : text_(text), parts_(parts), split_hyphens_(split_hyphens) {}

  // The character at i chooses the kind of part, and a failing Add method ends the parse. Without
  // splitting, 12-34 becomes one number 1234 with a hyphen after 2 digits; with split_hyphens it
  // becomes 12, a hyphen part and 34.
  bool Run() {
    // The counters are only incremented and comparisons read whole text fields, so the table has
    // to start at zero. Parity stays 'A' when no number follows.
    std::memset(parts_, 0, sizeof *parts_);
    parts_->parity = 'A';
    for (std::size_t i = 0; i < text_.size();) {
      if (parts_->nparts == NUMBER_PARTS_MAX) return false;
      const char c = text_[i];
      if (ascii::IsSpace(c)) {
        ++i;
      } else if (ascii::IsLetter(c) || c == '.' || c == '-') {
        AddLetter(i++);
      } else if (ascii::IsDigit(c) && At(i + 1) == '/') {
        if (!AddFraction(i)) return false;
        i += 3;
      } else if (ascii::IsDigit(c)) {
        if (!AddNumberWithZeros(&i)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  // Keeps the numerator out of the number before it: in 11/2 the first 1 becomes a number and 1/2
  // a fraction.
  bool StartsFraction(std::size_t i) const { return ascii::IsDigit(At(i)) && At(i + 1) == '/'; }

  // The caller must have made sure that a slot is free; nparts is not checked here. The slot is
  // still zero from Run, so fields left unset read as 0.
  NUMBER_PART& NewPart(std::size_t start, std::size_t length, char kind) {
    NUMBER_PART& part = parts_->parts[parts_->nparts++];
    part.start = static_cast<std::int16_t>(start);
    part.len = static_cast<std::int16_t>(length);
    part.kind = kind;
    return part;
  }

  void AddLetter(std::size_t i) {
    NUMBER_PART& part = NewPart(i, 1, PART_LETTER);
    part.text[0] = text_[i];
    if (text_[i] == '-') {
      part.ishyph = 'Y';
      ++parts_->nhyph;
    }
  }

  bool AddFraction(std::size_t i) {
    const char numerator = text_[i];
    const char denominator = At(i + 2);
    // A denominator larger than the numerator cannot be 0, so the division below is defined and
    // its result stays under 100. One digit is read on each side, so 1/16 is taken as 1/1 and
    // fails.
    if (!ascii::IsDigit(denominator) || denominator <= numerator) return false;
    NUMBER_PART& part = NewPart(i, 3, PART_FRACTION);
    std::memcpy(part.text, text_.data() + i, 3);
    // 1/2 gives 50 and 2/3 gives 200 / 3 = 66. The two digits are stored without a terminator and
    // compared as bytes.
    const int hundredths = (numerator - '0') * 100 / (denominator - '0');
    part.pct[0] = static_cast<char>('0' + hundredths / 10);
    part.pct[1] = static_cast<char>('0' + hundredths % 10);
    ++parts_->nfrac;
    return true;
  }

  // A run of zeros followed by anything but a letter or the end is a part
  // of its own; the number follows when a digit does.
  bool AddNumberWithZeros(std::size_t* i) {
    // 0123 gives the zeros 0 and the number 123, while 0 alone and the 0 of 0A stay numbers. For
    // 0-5 the zeros become a part and the hyphen is left to Run.
    std::size_t zeros = 0;
    while (At(*i + zeros) == '0' && !StartsFraction(*i + zeros)) ++zeros;
    const std::size_t after = *i + zeros;
    if (zeros > 0 && after < text_.size() && !ascii::IsLetter(text_[after])) {
      NUMBER_PART& part = NewPart(*i, zeros, PART_ZEROS);
      // The text field has 11 zeroed bytes, so copying at most ten leaves a terminator for the
      // code that later writes the zeros out.
      std::memcpy(part.text, text_.data() + *i, std::min<std::size_t>(zeros, NUMBER_PART_DIGITS));
      parts_->haszero = 1;
      parts_->zeroidx = static_cast<std::int16_t>(parts_->nparts - 1);
      *i = after;
      // AddNumber must start on a digit that is not a numerator; a blank, hyphen or fraction after
      // the zeros goes back to Run.
      if (!ascii::IsDigit(At(*i)) || StartsFraction(*i)) return true;
      // Run made sure of one free slot and the zeros have just taken it, so the number needs a
      // check of its own.
      if (parts_->nparts == NUMBER_PARTS_MAX) return false;
    }
    return AddNumber(i);
  }

  // The character at *i must be a digit that does not start a fraction. Otherwise count would stay
  // 0 and the parity line would read before the start of digits.
  bool AddNumber(std::size_t* i) {
    const std::size_t start = *i;
    char digits[NUMBER_PART_DIGITS];
    int count = 0;
    NUMBER_PART part{};
    for (; *i < text_.size(); ++*i) {
      const char c = text_[*i];
      if (ascii::IsDigit(c) && !StartsFraction(*i)) {
        if (count == NUMBER_PART_DIGITS) return false;
        digits[count++] = c;
      } else if (c == '-' && !split_hyphens_ && ascii::IsDigit(At(*i + 1))) {
        // Only the first hyphen's place is kept, as the number of digits before it: 12-34-5 gives
        // hyphpos 2 and nhyphin 2. The values wait in a local part because the slot is taken once
        // the length is known.
        if (part.nhyphin++ == 0) part.hyphpos = static_cast<std::int16_t>(count);
        ++parts_->nhyph;
      } else {
        break;
      }
    }
    NUMBER_PART& added = NewPart(start, *i - start, PART_NUMBER);
    added.hyphpos = part.hyphpos;
    added.nhyphin = part.nhyphin;
    // Digits are right-aligned in ten places and padded with zeros, so a byte comparison orders by
    // value: 0000000099 sorts before 0000000123.
    std::memset(added.text, '0', NUMBER_PART_DIGITS);
    std::memcpy(added.text + NUMBER_PART_DIGITS - count, digits, static_cast<std::size_t>(count));
    // Each later number overwrites this, so for 12-35 split at its hyphen the 35 decides and
    // parity is 'O'.
    parts_->parity = (digits[count - 1] - '0') % 2 == 1 ? 'O' : 'E';
    return true;
  }

  std::string_view text_;
  NUMBER_PARTS* parts_;
  bool split_hyphens_;
};

// ---------------------------------------------------------------------------
// Ordering and shapes.

// The order of two parts at one position: fractions (as b) by hundredths,
// two zero parts equal, all others by their 10-character texts.
int ComparePart(const NUMBER_PART& a, const NUMBER_PART& b) {
  // The kind of b alone selects this comparison. A part a that is no fraction has zero bytes in
  // pct and sorts lower, so 12 comes before 12 1/2.
  if (b.kind == PART_FRACTION) return std::memcmp(a.pct, b.pct, sizeof a.pct);
  if (a.kind == PART_ZEROS && b.kind == PART_ZEROS) return 0;
  return std::memcmp(a.text, b.text, NUMBER_PART_DIGITS);
}

// When exactly one of two numbers has a leading-zero part, that part is
// passed over: positions at and after it read one part further on.
struct ZeroSkip {
  // At most one of the two is set; when both numbers have zeros, neither is passed over. For 0123
  // against 123, skip_a is 0 and position 0 of a reads part 1, the 123.
  int skip_a = -1;
  int skip_b = -1;

  ZeroSkip(const NUMBER_PARTS& a, const NUMBER_PARTS& b) {
    if (a.haszero != 0 && b.haszero == 0) skip_a = a.zeroidx;
    if (b.haszero != 0 && a.haszero == 0) skip_b = b.zeroidx;
  }
  bool Skips() const { return skip_a >= 0 || skip_b >= 0; }
  int IndexA(int position) const { return skip_a >= 0 && position >= skip_a ? position + 1 : position; }
  int IndexB(int position) const { return skip_b >= 0 && position >= skip_b ? position + 1 : position; }
};

// Fractions and split-off zeros are left out, so 0123 and 123 1/2 both count one part.
int CountOrdinaryParts(const NUMBER_PARTS& parts) {
  int count = 0;
  for (int i = 0; i < parts.nparts; ++i) {
    count += parts.parts[i].kind != PART_FRACTION && parts.parts[i].kind != PART_ZEROS;
  }
  return count;
}

// PART_LETTER also covers periods and hyphens; the test of the character rules those out.
bool IsLetterPart(const NUMBER_PART& part) { return part.kind == PART_LETTER && ascii::IsLetter(part.text[0]); }

int CountNumbers(const NUMBER_PARTS& parts) {
  int count = 0;
  for (int i = 0; i < parts.nparts; ++i) count += parts.parts[i].kind == PART_NUMBER;
  return count;
}

// The hyphen sits after at least one digit of the first part, when that is
// a number, or of the last part, when that is a number and not the only one.
bool HyphenInsideNumber(const NUMBER_PARTS& parts) {
  const NUMBER_PART& first = PartAt(parts, 0);
  const NUMBER_PART& last = PartAt(parts, parts.nparts - 1);
  // Inner hyphens are recorded only by a parse without splitting, so this holds for no part of a
  // split number.
  const auto inside = [](const NUMBER_PART& part) {
    return part.kind == PART_NUMBER && part.nhyphin > 0 && part.hyphpos > 0;
  };
  return inside(first) || (parts.nparts > 1 && inside(last));
}

// ---------------------------------------------------------------------------
// Writing in the range's form.

class RangeFormText {
 public:
  RangeFormText(char* out, int size) : out_(out), size_(size > 0 ? static_cast<std::size_t>(size) : 0) {
    if (size_ > 0) out_[0] = '\0';
  }
  void Add(std::string_view text) {
    if (size_ == 0) return;
    // used_ stays at or below size_ - 1, so the subtraction cannot wrap and the terminator below
    // has room. Text that does not fit is cut.
    const std::size_t take = std::min(text.size(), size_ - 1 - used_);
    std::memcpy(out_ + used_, text.data(), take);
    used_ += take;
    out_[used_] = '\0';
  }
  // Blanks between written parts; none before the first.
  void AddBlanks(int count) {
    // The count can be negative after a rotation, since parts keep their original start; then
    // nothing is written.
    for (int i = 0; i < count && used_ > 0; ++i) Add(" ");
  }

 private:
  char* out_;
  std::size_t size_;
  std::size_t used_ = 0;
};

// len counts the inner hyphens too: 12-34 has len 5 and one hyphen, which leaves 4 digits.
int DigitCount(const NUMBER_PART& part) { return part.len - part.nhyphin; }

// Where a hyphen goes into a number of `digits` digits written in the
// range's form (0: none): after high's first-hyphen position, or low's when
// both ends agree, or counted from the right when both ends have as many
// digits after their hyphens.
int HyphenPosition(const NUMBER_PART& high, const NUMBER_PART* low, int digits) {
  const int from_high = high.nhyphin > 0 ? high.hyphpos : 0;
  if (low == nullptr) return from_high;
  const int from_low = low->nhyphin > 0 ? low->hyphpos : 0;
  if (from_low == from_high) return from_high;
  if (from_low == 0 || from_high == 0) return 0;
  const int after_high = DigitCount(high) - from_high;
  const int after_low = DigitCount(*low) - from_low;
  // Low 9-10 and high 12-10 both have two digits after the hyphen, so 1105 gets 4 - 2 = 2 and is
  // written 11-05, while 950 gets 1 and is written 9-50.
  return after_high == after_low ? digits - after_high : 0;
}

void AddPartText(RangeFormText* out, const NUMBER_PART& part, const NUMBER_PART& high, const NUMBER_PART* low) {
  switch (part.kind) {
    case PART_NUMBER: {
      // The stored digits carry zero padding. It is stripped down to one digit, so that a number 0
      // is still written.
      std::string_view digits(part.text, NUMBER_PART_DIGITS);
      while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
      const int h = HyphenPosition(high, low, static_cast<int>(digits.size()));
      // The position comes from the range and may lie at or past the end of a shorter number, or
      // below 1 when counted from the right; the number is then written without a hyphen.
      if (h > 0 && h < static_cast<int>(digits.size())) {
        out->Add(digits.substr(0, static_cast<std::size_t>(h)));
        out->Add("-");
        digits.remove_prefix(static_cast<std::size_t>(h));
      }
      out->Add(digits);
      break;
    }
    case PART_FRACTION:
      out->Add({part.text, 3});
      break;
    case PART_ZEROS:
      out->Add({part.text, strnlen(part.text, NUMBER_PART_DIGITS)});
      break;
    default:
      out->Add({part.text, 1});
      break;
  }
}

// AddPartText can put one hyphen into a number, so format_number_like_range gives up when high
// needs more.
bool HasManyInnerHyphens(const NUMBER_PARTS& parts) {
  for (int i = 0; i < parts.nparts; ++i) {
    if (parts.parts[i].nhyphin > 1) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The test.

struct ParsedRange {
  NUMBER_PARTS number;
  NUMBER_PARTS low;
  NUMBER_PARTS high;
  // Index of the one part that may vary between the ends. It keeps this default when there is no
  // low end or the ends are not compatible.
  int differing = NO_DIFFERING_PART;

  // An empty low field parses to zero parts, which marks a range that consists of its high end
  // alone.
  bool HasLow() const { return low.nparts > 0; }
};

// Stops at the first text that fails and leaves the tables after it unfilled, so the range must
// not be read after a false result.
bool ParseAll(ParsedRange* range, std::string_view number, const RANGE_TEST& block, bool split) {
  const std::string_view low = FieldText(block.low);
  const std::string_view high = FieldText(block.high);
  return parse_address_number(number.data(), static_cast<int>(number.size()), &range->number, split) == 0 &&
         parse_address_number(low.data(), static_cast<int>(low.size()), &range->low, split) == 0 &&
         parse_address_number(high.data(), static_cast<int>(high.size()), &range->high, split) == 0;
}

// When exactly one of number and high holds a hyphen, the number is first
// written in the range's form; hyphens are split from then on.
bool AlignHyphens(ParsedRange* range, RANGE_TEST* block) {
  const bool number_hyphen = HasHyphen(block->number);
  if (number_hyphen == HasHyphen(block->high)) return true;
  // One side alone has a hyphen here, so the parse was made without splitting. HyphenInsideNumber
  // depends on that form, which is why these tests come before the reparse.
  const bool letter_first = IsLetterPart(PartAt(range->number, 0));
  const bool letter_last = IsLetterPart(PartAt(range->number, range->number.nparts - 1));
  if (letter_first != letter_last) {
    block->hyphmix = 'Y';
    if (HyphenInsideNumber(number_hyphen ? range->number : range->high)) block->hyphinside = 1;
  }
  char working[RANGE_FIELD_SIZE];
  // Against 12-10 to 12-98, the number 1234 is written as 12-34 and reparsed as 12, hyphen, 34.
  // Against 1210 to 1298, 12-34 is written as 1234. block->number itself is not changed at this
  // point.
  format_number_like_range(&range->number, &range->low, &range->high, working, sizeof working);
  return ParseAll(range, FieldText(working), *block, true);
}

bool EqualsEnd(const ParsedRange& range, const NUMBER_PARTS& end) {
  return same_number_shape(&range.number, &end, range.differing) && compare_number_parts(&range.number, &end) == 0;
}

// With parity or shape trouble only an exact end is accepted.
int AcceptExactEnd(const ParsedRange& range, RANGE_TEST* block) {
  // Low is tried before high, and the number takes the text of the end it equals. The mark stays,
  // so a result of 0 can come with 'P' or 'I': with oddeven 'O' and 100 to 198, 100 is accepted
  // with 'P' and 102 gives -2.
  const char* end = range.HasLow() && EqualsEnd(range, range.low) ? block->low
                    : EqualsEnd(range, range.high)                ? block->high
                                                                  : nullptr;
  if (end == nullptr) return -2;
  const std::string_view text = FieldText(end);
  // The buffer starts as zeros and takes one byte less than its size, so the field is terminated
  // and holds no remains of the old number.
  char copy[RANGE_FIELD_SIZE] = {};
  std::memcpy(copy, text.data(), std::min(text.size(), sizeof copy - 1));
  std::memcpy(block->number, copy, sizeof copy);
  return 0;
}

void WriteInRangeForm(const ParsedRange& range, RANGE_TEST* block) {
  char written[RANGE_FIELD_SIZE];
  format_number_like_range(&range.number, &range.low, &range.high, written, sizeof written);
  std::memcpy(block->number, written, sizeof written);
}

// Both ends belong to the range: 100 and 198 give 0 for 100 to 198. Without a low end, only a
// number that compares equal to high gives 0.
int Position(const ParsedRange& range) {
  if (range.HasLow()) {
    if (compare_number_parts(&range.number, &range.low) < 0) return -1;
    return compare_number_parts(&range.number, &range.high) > 0 ? 1 : 0;
  }
  const int order = compare_number_parts(&range.number, &range.high);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int NotComparable(RANGE_TEST* block) {
  block->mark = 'I';
  return -2;
}

int RunTest(ParsedRange* range, RANGE_TEST* block) {
  block->mark = ' ';
  // A hyphen on one side alone does not split yet, because AlignHyphens needs the inner hyphens
  // recorded.
  const bool split = HasHyphen(block->number) && HasHyphen(block->high);
  if (!ParseAll(range, FieldText(block->number), *block, split)) return NotComparable(block);
  // Describes this first parse. AlignHyphens may reparse with other zero parts, and zeromix is not
  // worked out again.
  block->zeromix = (range->number.haszero != 0) != (range->high.haszero != 0) ? 'Y' : 'N';
  block->hyphmix = 'N';
  if (!AlignHyphens(range, block)) return NotComparable(block);
  // A number without numeric part has parity 'A', so it fails for any oddeven other than 'B' and
  // 'A'.
  if (block->oddeven != 'B' && block->oddeven != range->number.parity) block->mark = 'P';
  // Runs even after a parity mismatch, because it also sets differing, which the exact-end test
  // uses. Its 'I' replaces a 'P'.
  if (range->HasLow() && !range_ends_compatible(&range->low, &range->high, &range->differing)) block->mark = 'I';
  if (block->mark != ' ') return AcceptExactEnd(*range, block);
  if (!same_number_shape(&range->number, &range->high, range->differing)) {
    if (is_suffixed_in_range(&range->number, &range->low, &range->high)) {
      block->mark = 'A';
      WriteInRangeForm(*range, block);
      return 0;
    }
    if (!rotate_number_parts(&range->number, &range->high, range->differing)) return -2;
    block->mark = 'T';
  }
  // A rotated number is compared and written in its new order: 12A against A10 to A20 becomes A12
  // and lies inside. Without the rotation the 12 would be compared with the letter A.
  if (const int position = Position(*range); position != 0) return position;
  WriteInRangeForm(*range, block);
  return 0;
}

}  // namespace address_number_range_detail

int parse_address_number(const char* text, int length, NUMBER_PARTS* parts, int split_hyphens) {
  if (parts == nullptr) return -2;
  // A negative length asks for the whole terminated text; otherwise reading stops at length or at
  // an earlier terminator. A null text counts as empty, which parses successfully to zero parts.
  const std::size_t size = text == nullptr ? 0 : length < 0 ? std::strlen(text) : strnlen(text, length);
  address_number_range_detail::NumberParser parser(std::string_view(text == nullptr ? "" : text, size), parts,
                                                   split_hyphens != 0);
  if (parser.Run()) return 0;
  // A failed run leaves the parts gathered so far, so they are cleared before the caller can read
  // them.
  std::memset(parts, 0, sizeof *parts);
  parts->parity = 'A';
  return -2;
}

int compare_number_parts(const NUMBER_PARTS* a, const NUMBER_PARTS* b) {
  const address_number_range_detail::ZeroSkip skip(*a, *b);
  // The passed-over zeros take one position away: 0123 against 123 has max(2, 1) - 1 = 1 position.
  const int positions = std::max(a->nparts, b->nparts) - (skip.Skips() ? 1 : 0);
  for (int p = 0; p < positions; ++p) {
    const int order = address_number_range_detail::ComparePart(address_number_range_detail::PartAt(*a, skip.IndexA(p)),
                                                               address_number_range_detail::PartAt(*b, skip.IndexB(p)));
    if (order != 0) return order;
  }
  return 0;
}

bool same_number_shape(const NUMBER_PARTS* a, const NUMBER_PARTS* b, int differing) {
  // Fractions and zeros do not count here, and the loop below walks the positions of b. So 12 1/2
  // has the shape of 12, but 12 does not have the shape of 12 1/2.
  if (address_number_range_detail::CountOrdinaryParts(*a) != address_number_range_detail::CountOrdinaryParts(*b))
    return false;
  const address_number_range_detail::ZeroSkip skip(*a, *b);
  const int positions = b->nparts - (skip.skip_b >= 0 ? 1 : 0);
  for (int p = 0; p < positions; ++p) {
    const int ib = skip.IndexB(p);
    const NUMBER_PART& pa = address_number_range_detail::PartAt(*a, skip.IndexA(p));
    const NUMBER_PART& pb = address_number_range_detail::PartAt(*b, ib);
    if (pa.kind != pb.kind) return false;
    // differing is an index into the range end, so it is compared with ib and not with p. For
    // 12-10 to 12-98 split at the hyphen it is 2: 12-34 passes, 13-34 fails at part 0.
    if (differing != NO_DIFFERING_PART && ib != differing && std::memcmp(pa.text, pb.text, sizeof pa.text) != 0) {
      return false;
    }
  }
  return true;
}

bool range_ends_compatible(const NUMBER_PARTS* low, const NUMBER_PARTS* high, int* differing) {
  int found = NO_DIFFERING_PART;
  // Set before the checks, so that each failing return leaves no differing part behind.
  if (differing != nullptr) *differing = found;
  if (low->nparts != high->nparts) return false;
  for (int p = 0; p < high->nparts; ++p) {
    const NUMBER_PART& lp = low->parts[p];
    const NUMBER_PART& hp = high->parts[p];
    if (lp.kind != hp.kind || lp.nhyphin != hp.nhyphin) return false;
    const int order = address_number_range_detail::ComparePart(lp, hp);
    if (order > 0) return false;
    if (order == 0) continue;
    // One part may differ, no more: 101A to 199A differs in part 0 alone, 101A to 199B in parts 0
    // and 1 and fails.
    if (found != NO_DIFFERING_PART) return false;
    found = p;
  }
  // A varying letter must not be followed by another letter part: 1AC to 1BC fails, while 1AC to
  // 1AF varies in its last letter and passes.
  const bool letter_pair = found != NO_DIFFERING_PART && high->parts[found].kind == PART_LETTER &&
                           address_number_range_detail::PartAt(*high, found + 1).kind == PART_LETTER;
  if (letter_pair) return false;
  if (differing != nullptr) *differing = found;
  return true;
}

bool is_suffixed_in_range(const NUMBER_PARTS* number, const NUMBER_PARTS* low, const NUMBER_PARTS* high) {
  if (low->nparts != 1 || low->parts[0].kind != PART_NUMBER) return false;
  // This also guarantees that number has at least one part, which the accesses below rely on.
  if (number->nparts != high->nparts + 1) return false;
  if (number->parts[0].kind != PART_NUMBER ||
      !address_number_range_detail::IsLetterPart(number->parts[number->nparts - 1]))
    return false;
  // For 100 to 198, 122A passes because 122 is below 198. 198A fails: its first part equals high
  // and the letter then sorts above the missing part.
  return compare_number_parts(number, low) >= 0 && compare_number_parts(number, high) < 0;
}

bool rotate_number_parts(NUMBER_PARTS* number, const NUMBER_PARTS* high, int differing) {
  const int n = number->nparts;
  if (n < 2 || n != high->nparts || address_number_range_detail::CountNumbers(*number) != 1) return false;
  const bool leading = number->parts[0].kind == PART_NUMBER;
  if (!leading && number->parts[n - 1].kind != PART_NUMBER) return false;
  // Works on a copy, so a failed shape test leaves *number as it was.
  NUMBER_PARTS rotated = *number;
  NUMBER_PART* begin = rotated.parts;
  if (leading) {
    std::rotate(begin, begin + 1, begin + n);
  } else {
    std::rotate(begin, begin + n - 1, begin + n);
  }
  // zeroidx has to follow its part. With A, 0, 123 the last part moves to the front and the index
  // goes from 1 to (1 + 1) % 3 = 2.
  if (rotated.haszero != 0) rotated.zeroidx = static_cast<std::int16_t>((rotated.zeroidx + (leading ? n - 1 : 1)) % n);
  if (!same_number_shape(&rotated, high, differing)) return false;
  *number = rotated;
  return true;
}

void format_number_like_range(const NUMBER_PARTS* number, const NUMBER_PARTS* low, const NUMBER_PARTS* high, char* out,
                              int size) {
  // Built before the early return, because its constructor already makes out an empty, terminated
  // text.
  address_number_range_detail::RangeFormText text(out, size);
  if (address_number_range_detail::HasManyInnerHyphens(*high)) return;
  const bool only_number_zero = number->haszero != 0 && high->haszero == 0;
  const bool only_high_zero = high->haszero != 0 && number->haszero == 0;
  const bool has_low = low->nparts > 0;
  int j = 0;  // the position in high (and low) that the number's part i meets
  for (int i = 0; i < number->nparts; ++i) {
    const NUMBER_PART& part = number->parts[i];
    // j does not advance, because the number's own zeros meet no part of high.
    if (only_number_zero && i == number->zeroidx) continue;
    if (only_high_zero && j == high->zeroidx) {
      // Zeros of high are put in between parts but not at the start of the text. With 12-05 as
      // high, 12-7 is written 12-07, while 45 against 0123 stays 45.
      if (i > 0) text.Add({high->parts[j].text, strnlen(high->parts[j].text, NUMBER_PART_DIGITS)});
      ++j;
    }
    const NUMBER_PART& high_part = address_number_range_detail::PartAt(*high, j);
    const NUMBER_PART* low_part = has_low ? &address_number_range_detail::PartAt(*low, j) : nullptr;
    ++j;
    // Hyphen parts come from high and the number's own are dropped. With A-98 as high, A12 is
    // written A-12; with A98 as high, A-12 is written A12.
    if (high_part.ishyph == 'Y') text.Add("-");
    if (part.ishyph == 'Y') continue;
    if (i > 0) {
      const NUMBER_PART& before = number->parts[i - 1];
      text.AddBlanks(part.start - (before.start + before.len));
    }
    address_number_range_detail::AddPartText(&text, part, high_part, low_part);
  }
}

int test_number_in_range(RANGE_TEST* block) {
  if (block == nullptr) return -2;
  // The part tables start without values; RunTest reads them after ParseAll has succeeded and
  // returns at once when it has not.
  address_number_range_detail::ParsedRange range;
  return address_number_range_detail::RunTest(&range, block);
}

}  // namespace zemmitt
