/*
 * Breaks a house number into numeric, alphabetic and fraction sections with the separators around
 * them, and matches such numbers against address ranges. Parse (from text) and ReadPacked (from a
 * bit stream) fill the same parallel arrays, in which separators_[i] stands before section i and
 * the slot at sectionCount_ holds what trails the last section. A range's MatchNumber picks a
 * matcher by the shape of the low end; the matcher fills a CNumberMatch with the part found, any
 * remainder and flags for how loosely the input was read. CompareNumberMatches ranks such results,
 * and RangesOverlap builds on the same matching by testing the ends of two ranges against each
 * other.
 */
#include "parsing/AddressNumber.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "datafiles/DataSourceBuffer.h"
#include "errorhandling/GenericError.h"
#include "errorhandling/ResultCodes.h"
#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

namespace {

// A slash is not a separator: Parse keeps it inside the section, where it turns a number into a
// fraction.
bool IsSeparatorChar(char c) { return c == ' ' || c == '-' || c == '.'; }

// The decimal value of the leading digits, saturated at INT_MAX.
int LeadingDigitsValue(std::string_view text) {
  // The early return keeps the wide accumulator from overflowing, however many digits follow.
  // "12/3" gives 12, because the loop stops at the slash.
  long long value = 0;
  for (char c : text) {
    if (!ascii::IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Packed values can use all 32 bits, so those above INT_MAX are capped before they become a signed
// section value; the section text still shows the full number.
int Saturate(std::uint32_t value) { return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value); }

// Writes the decimal text of value into buffer and returns it.
std::string_view Decimal(std::uint32_t value, char (&buffer)[16]) {
  // Sixteen bytes are ample for the ten digits of the largest value. The returned view points into
  // the caller's buffer, so the next call with that buffer overwrites it.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

// Five packed bits reach 31 but letters end at 25 (Z); higher codes become the byte 0xFF.
char PackedLetter(std::uint32_t value) { return value < 26 ? static_cast<char>('A' + value) : '\xFF'; }

// Accepts N, S, E, W and NE, NW, SE, SW in either case. The order of the letters matters: "NE"
// passes, "EN" does not.
bool IsDirectionalWord(std::string_view text) {
  if (text.empty() || text.size() > 2) return false;
  char a = text[0];
  if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
  if (text.size() == 1) return a == 'N' || a == 'S' || a == 'E' || a == 'W';
  char b = text[1];
  if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
  return (a == 'N' || a == 'S') && (b == 'E' || b == 'W');
}

// Appends a separator byte as printed: nothing for 0, a blank for a run.
void AppendSeparator(std::string& out, unsigned char separator) {
  if (separator == 0) return;
  out += separator == CAddressNumber::RunSeparator ? ' ' : static_cast<char>(separator);
}

// Byte-wise order and length bounds: t lies between lo and hi.
bool IsTextBetween(std::string_view t, std::string_view lo, std::string_view hi) {
  // std::string_view compares characters as unsigned bytes.
  return t.compare(lo) >= 0 && t.compare(hi) <= 0 && lo.size() <= t.size() && t.size() <= hi.size();
}

// The position in this table is the index stored in packed data: 0 reads as 1/2 and 12 as 7/8.
// Reordering the entries would change the meaning of existing data.
constexpr std::string_view kCommonFractions[] = {"1/2", "1/3", "2/3", "1/4", "2/4", "3/4", "1/8",
                                                 "2/8", "3/8", "4/8", "5/8", "6/8", "7/8"};

}  // namespace

// ---------------------------------------------------------------------------
// CAddressNumber

CAddressNumber::CAddressNumber() { Clear(); }

CAddressNumber::CAddressNumber(const CAddressNumber& other)
    : text_(other.text_), sectionCount_(other.sectionCount_), invalid_(other.invalid_) {
  std::memcpy(sections_, other.sections_, sizeof sections_);
  std::memcpy(sectionTypes_, other.sectionTypes_, sizeof sectionTypes_);
  std::memcpy(sectionValues_, other.sectionValues_, sizeof sectionValues_);
  std::memcpy(separators_, other.separators_, sizeof separators_);
}

// When the source has no sections the arrays are not copied. Old section bytes may stay behind,
// hidden by the zero count that HasSection checks; separators_[0] has to be reset because
// GetSeparator can still read it at a count of zero.
void CAddressNumber::Assign(const CAddressNumber& other) {
  if (this == &other) return;
  sectionCount_ = other.sectionCount_;
  invalid_ = other.invalid_;
  if (sectionCount_ != 0) {
    std::memcpy(sections_, other.sections_, sizeof sections_);
    std::memcpy(sectionTypes_, other.sectionTypes_, sizeof sectionTypes_);
    std::memcpy(sectionValues_, other.sectionValues_, sizeof sectionValues_);
    std::memcpy(separators_, other.separators_, sizeof separators_);
  } else {
    separators_[0] = 0;
  }
}

void CAddressNumber::Clear() {
  sectionCount_ = 0;
  std::memset(sections_, 0, sizeof sections_);
  for (int i = 0; i < MaxSections; ++i) {
    sectionTypes_[i] = NoSection;
    sectionValues_[i] = 0;
  }
  std::memset(separators_, 0, sizeof separators_);
  invalid_ = false;
}

// Clears the separator after section i but not the one before it. Parse and ReadPacked may already
// have stored that earlier separator when they prepare the next slot, and it must survive.
void CAddressNumber::ClearSection(int i) {
  if (i < 0 || i >= MaxSections) throw std::out_of_range("section index");
  std::memset(sections_[i], 0, sizeof sections_[i]);
  sectionValues_[i] = 0;
  sectionTypes_[i] = NoSection;
  separators_[i + 1] = 0;
}

// A state machine over the characters: Between sections, or inside a Numeric, Alpha or Fraction
// one. A change between digits and letters starts a new section even without a separator, so
// "12-34A 1/2" becomes 12, 34, A and 1/2 with '-', nothing and a blank between them. On failure,
// too many sections or one that is too long, invalid_ is set and the accessors that go through
// HasSection then report nothing.
bool CAddressNumber::Parse(std::string_view input) {
  enum class Mode { Between, Numeric, Alpha, Fraction };
  Clear();
  Mode mode = Mode::Between;
  unsigned char pending = 0;
  int pos = 0;  // write position in the current section, sectionCount_ - 1

  const auto fail = [this] {
    invalid_ = true;
    return false;
  };
  // Ends the current section's text at the write position.
  const auto terminate = [&]() -> bool {
    if (sectionCount_ == 0) return true;
    if (pos > MaxSectionLength) return false;
    sections_[sectionCount_ - 1][pos] = '\0';
    return true;
  };
  // Index MaxSectionLength is the terminator's place. One character too many can still land there,
  // but it pushes pos past the limit, so terminate refuses the section when it ends.
  const auto append = [&](char c) -> bool {
    if (pos > MaxSectionLength) return false;
    sections_[sectionCount_ - 1][pos++] = c;
    return true;
  };
  // Opens a section with c as its first character. The pending separator is stored before the
  // count goes up, so it lands in the slot in front of the new section, and terminate must also
  // run first because it closes the section that is still current.
  const auto start = [&](char c) -> bool {
    if (sectionCount_ == MaxSections) return false;
    separators_[sectionCount_] = pending;
    if (!terminate()) return false;
    ++sectionCount_;
    if (sectionCount_ < MaxSections) ClearSection(sectionCount_);
    sections_[sectionCount_ - 1][0] = c;
    pos = 1;
    pending = 0;
    return true;
  };
  // Ends a numeric or fraction section (a letter, separator or second slash follows).
  const auto endNumber = [&]() -> bool {
    // The text has to be terminated before its value is taken, since GetSectionView reads up to
    // the zero byte.
    const int cur = sectionCount_ - 1;
    sectionTypes_[cur] = mode == Mode::Numeric ? Numeric : Fraction;
    separators_[sectionCount_] = 0;
    if (!terminate()) return false;
    sectionValues_[cur] = LeadingDigitsValue(GetSectionView(cur));
    return true;
  };

  for (std::size_t k = 0; k < input.size(); ++k) {
    char c = input[k];
    // A hyphen at the very start is read as a zero digit, so "-5" becomes one numeric section "05"
    // with value 5 instead of a section with a leading separator.
    if (k == 0 && c == '-') c = '0';
    const bool digit = ascii::IsDigit(c);
    const bool slash = c == '/';
    const bool separator = IsSeparatorChar(c);
    const bool letter = !digit && !slash && !separator;
    switch (mode) {
      case Mode::Between:
        if (separator) {
          // A lone separator is kept as typed; a second one in a row turns the pending one into
          // RunSeparator. In "12 - 34" the blank is pending first, the hyphen makes it a run, and
          // the run later prints as a single blank.
          pending = sectionCount_ == 0 && pending == 0 ? static_cast<unsigned char>(c) : RunSeparator;
        } else {
          if (!start(c)) return fail();
          mode = digit ? Mode::Numeric : Mode::Alpha;
        }
        break;
      case Mode::Alpha:
        if (letter || slash) {
          if (!append(c)) return fail();
        } else {
          sectionTypes_[sectionCount_ - 1] = Alphabetic;
          separators_[sectionCount_] = pending;
          if (digit) {
            if (!start(c)) return fail();
            mode = Mode::Numeric;
          } else {
            pending = static_cast<unsigned char>(c);
            mode = Mode::Between;
          }
        }
        break;
      case Mode::Numeric:
      case Mode::Fraction:
        // The first slash after digits turns the number into a fraction. A second slash ends the
        // fraction and starts an alphabetic section, so "1/2/3" gives 1/2, "/" and 3.
        if (digit || (slash && mode == Mode::Numeric)) {
          if (!append(c)) return fail();
          if (slash) mode = Mode::Fraction;
        } else {
          if (!endNumber()) return fail();
          if (separator) {
            pending = static_cast<unsigned char>(c);
            mode = Mode::Between;
          } else {
            if (!start(c)) return fail();
            mode = Mode::Alpha;
          }
        }
        break;
    }
  }

  if (!terminate()) return fail();
  if (sectionCount_ > 0) {
    const int cur = sectionCount_ - 1;
    switch (mode) {
      case Mode::Numeric:
        sectionTypes_[cur] = Numeric;
        sectionValues_[cur] = LeadingDigitsValue(GetSectionView(cur));
        break;
      case Mode::Alpha:
        sectionTypes_[cur] = Alphabetic;
        break;
      case Mode::Fraction:
        sectionTypes_[cur] = Fraction;
        break;
      case Mode::Between:
        break;
    }
  }
  // A separator left over at the end is kept behind the last section: "12-" has one section and
  // '-' in separators_[1]. Append relies on this slot when it joins another number.
  separators_[sectionCount_] = pending;
  return true;
}

// Prints the sections with their stored separators and trims blanks at both ends. A leading run is
// skipped, while a leading '.' or a trailing '-' stays in the text.
std::string CAddressNumber::Format() const {
  std::string out;
  const unsigned char first = GetSeparator(0);
  if (first != RunSeparator) AppendSeparator(out, first);
  const int count = GetSectionCount();
  for (int i = 0; i < count; ++i) {
    out += GetSectionView(i);
    AppendSeparator(out, separators_[i + 1]);
  }
  std::size_t b = 0;
  std::size_t e = out.size();
  while (b < e && ascii::IsSpace(out[b])) ++b;
  while (e > b && ascii::IsSpace(out[e - 1])) --e;
  return out.substr(b, e - b);
}

// Numeric sections compare by value, so "007" equals "7"; the others compare by exact text. The
// separators before each section must agree, but one trailing the last section is ignored.
bool CAddressNumber::IsEqual(const CAddressNumber& other) const {
  const int count = GetSectionCount();
  if (count != other.GetSectionCount()) return false;
  for (int i = 0; i < count; ++i) {
    if (sectionTypes_[i] != other.sectionTypes_[i]) return false;
    if (separators_[i] != other.separators_[i]) return false;
    if (sectionTypes_[i] == Numeric) {
      if (sectionValues_[i] != other.sectionValues_[i]) return false;
    } else if (GetSectionView(i) != other.GetSectionView(i)) {
      return false;
    }
  }
  return true;
}

// The separator slot in front of the new section is left alone, so a separator that ReadPacked
// stored just before is kept. Throws when the number is already full.
void CAddressNumber::AddPackedSection(std::string_view text, int type, int value) {
  if (sectionCount_ >= MaxSections) throw std::out_of_range("numSections greater than MaxSections");
  SetSection(sectionCount_, text, type, value);
  ++sectionCount_;
  if (sectionCount_ < MaxSections) ClearSection(sectionCount_);
}

// Decodes three layouts chosen by leading bits: 0 is a single number of 1 to 16 bits, 1 0 is two
// short sections without separators, and 1 1 is a list of 3-bit codes that ends at code 7. The
// reads must stay in exactly this order, because each one moves the reader to the next field.
void CAddressNumber::ReadPacked(DataFiles::CDataSourceBuffer& reader) {
  Clear();
  char digits[16];
  if (reader.ReadBit() == 0) {
    const unsigned width = reader.ReadBits(4) + 1;
    const std::uint32_t value = reader.ReadBits(width);
    AddPackedSection(Decimal(value, digits), Numeric, Saturate(value));
    separators_[0] = 0;
    return;
  }
  if (reader.ReadBit() == 0) {
    // Two sections without separators.
    for (int i = 0; i < 2; ++i) {
      // A flag bit of 1 means a letter, otherwise an 8-bit number follows. "12A" is therefore 0
      // with the value 12, then 1 with letter code 0.
      if (reader.ReadBit() == 1) {
        const char letter = PackedLetter(reader.ReadBits(5));
        AddPackedSection(std::string_view(&letter, 1), Alphabetic, 0);
      } else {
        const std::uint32_t value = reader.ReadBits(8);
        AddPackedSection(Decimal(value, digits), Numeric, static_cast<int>(value));
      }
    }
    return;
  }
  for (;;) {
    const std::uint32_t code = reader.ReadBits(3);
    switch (code) {
      case 0:
      case 1: {
        // Code 0 stores the width in 4 bits, for numbers of up to 16 bits; code 1 uses 5 bits and
        // reaches 32.
        const unsigned width = reader.ReadBits(code == 0 ? 4 : 5) + 1;
        const std::uint32_t value = reader.ReadBits(width);
        AddPackedSection(Decimal(value, digits), Numeric, Saturate(value));
        break;
      }
      case 2: {
        const char letter = PackedLetter(reader.ReadBits(5));
        AddPackedSection(std::string_view(&letter, 1), Alphabetic, 0);
        break;
      }
      case 3: {
        const std::uint32_t count = reader.ReadBits(4);
        if (count > static_cast<std::uint32_t>(MaxSectionLength)) {
          // A section holds 14 characters; a longer one can only come from
          // damaged data and is refused before any character is stored.
          throw ErrorHandling::CGenericError::CGenericErrorWithTextAndCode(
              ErrorHandling::ErrorType::DataFileCorrupt,
              "Corrupt packed address number: an alphabetic section of more than 14 characters.",
              ErrorHandling::ResultCode::DatafileCorrupt);
        }
        char word[MaxSectionLength];
        for (std::uint32_t k = 0; k < count; ++k) {
          // Letters take five bits; any other character is flagged with a 1 and stored as a whole
          // byte.
          word[k] = reader.ReadBit() == 1 ? static_cast<char>(reader.ReadBits(8)) : PackedLetter(reader.ReadBits(5));
        }
        AddPackedSection(std::string_view(word, count), Alphabetic, 0);
        break;
      }
      case 4: {
        const std::uint32_t index = reader.ReadBits(4);
        // Four bits can give an index of 13 to 15, beyond the table; those add a fraction section
        // with empty text.
        AddPackedSection(index < std::size(kCommonFractions) ? kCommonFractions[index] : std::string_view(), Fraction,
                         0);
        break;
      }
      case 5: {
        // Each part is preceded by its own 3-bit width, so both stay within 255 and the longest
        // text, "255/255", fits the buffer. The numerator is copied out before the denominator is
        // formatted, as both use the same digits buffer.
        const std::uint32_t numerator = reader.ReadBits(reader.ReadBits(3) + 1);
        const std::uint32_t denominator = reader.ReadBits(reader.ReadBits(3) + 1);
        char text[MaxSectionLength];
        std::string_view n = Decimal(numerator, digits);
        std::size_t length = n.copy(text, n.size());
        text[length++] = '/';
        n = Decimal(denominator, digits);
        length += n.copy(text + length, n.size());
        AddPackedSection(std::string_view(text, length), Fraction, 0);
        break;
      }
      case 6: {
        static constexpr unsigned char kSeparators[] = {' ', '-', '.', RunSeparator};
        // Goes into the slot before the section that comes next, or stays as the trailing
        // separator if the list ends here.
        separators_[sectionCount_] = kSeparators[reader.ReadBits(2)];
        break;
      }
      default:
        return;
    }
  }
}

// The common guard of the section accessors: an invalid number has no sections, and an index past
// the end is simply absent. A negative index throws.
bool CAddressNumber::HasSection(int i) const {
  if (i < 0) throw std::out_of_range("section index");
  return !invalid_ && i < sectionCount_;
}

// The view points into this object, so changing the section or destroying the number makes it
// stale. strnlen keeps the read inside the array even without a terminator.
std::string_view CAddressNumber::GetSectionView(int i) const {
  if (!HasSection(i)) return {};
  return std::string_view(sections_[i], strnlen(sections_[i], sizeof sections_[i]));
}

// Text beyond MaxSectionLength is cut off without an error. The section count and the separators
// are not touched; callers update those themselves.
void CAddressNumber::SetSection(int i, std::string_view text, int type, int value) {
  if (i < 0 || i >= MaxSections) throw std::out_of_range("section index");
  std::memset(sections_[i], 0, sizeof sections_[i]);
  text.substr(0, MaxSectionLength).copy(sections_[i], MaxSectionLength);
  sectionTypes_[i] = type;
  sectionValues_[i] = value;
}

std::string CAddressNumber::GetSectionText(int i) const { return std::string(GetSectionView(i)); }
int CAddressNumber::GetSectionType(int i) const { return HasSection(i) ? sectionTypes_[i] : NoSection; }
int CAddressNumber::GetSectionValue(int i) const { return HasSection(i) ? sectionValues_[i] : 0; }
int CAddressNumber::GetSectionLength(int i) const { return static_cast<int>(GetSectionView(i).size()); }

// Index i is the separator before section i, and an index equal to the section count is the
// trailing one.
unsigned char CAddressNumber::GetSeparator(int i) const {
  if (i < 0) throw std::out_of_range("separator index");
  if (invalid_ || i > sectionCount_) return 0;
  return separators_[i];
}

// Reads one digit on each side of the slash: "3/4" gives 0.75. A zero denominator and a section
// that fails IsSectionFraction both give 0.
double CAddressNumber::GetFractionValue(int i) const {
  if (!IsSectionFraction(i)) return 0.0;
  const std::string_view t = GetSectionView(i);
  if (t[2] == '0') return 0.0;
  return static_cast<double>(t[0] - '0') / static_cast<double>(t[2] - '0');
}

// The separator in front of the section comes along as the leading one. An absent index yields an
// empty number; the negative test comes first because HasSection would throw.
CAddressNumber CAddressNumber::ExtractSection(int i) const {
  CAddressNumber out;
  if (i < 0 || !HasSection(i)) return out;
  out.SetSection(0, GetSectionView(i), sectionTypes_[i], sectionValues_[i]);
  out.sectionCount_ = 1;
  out.separators_[0] = separators_[i];
  out.separators_[1] = 0;
  return out;
}

// limit is an end index in this number, not a count: from 1 with limit 3 takes sections 1 and 2.
// They are renumbered from 0 and keep the separators before them, so taking section 1 onwards of
// "100 N" gives N with a leading blank.
CAddressNumber CAddressNumber::ExtractSections(int from, int limit) const {
  CAddressNumber out;
  const int count = GetSectionCount();
  if (from < 0 || from >= count) return out;
  int end = count < MaxSections ? count : MaxSections;
  if (limit < end) end = limit;
  for (int i = from; i < end; ++i) {
    const int k = i - from;
    out.SetSection(k, GetSectionView(i), sectionTypes_[i], sectionValues_[i]);
    out.separators_[k] = separators_[i];
    out.sectionCount_ = k + 1;
  }
  out.separators_[out.sectionCount_] = 0;
  return out;
}

// All or nothing: if the sections do not fit together, this number stays unchanged. The separators
// of other are dropped, but this number's own trailing one remains, so "12-" plus "A" becomes
// "12-A".
void CAddressNumber::Append(const CAddressNumber& other) {
  const int more = other.GetSectionCount();
  if (sectionCount_ + more > MaxSections) return;
  for (int j = 0; j < more; ++j) {
    const int k = sectionCount_;
    SetSection(k, other.GetSectionView(j), other.sectionTypes_[j], other.sectionValues_[j]);
    separators_[k + 1] = 0;
    ++sectionCount_;
    if (sectionCount_ < MaxSections) ClearSection(sectionCount_);
  }
}

void CAddressNumber::ClearSeparatorAt(int n) {
  // MaxSections itself is a valid index here, since there is one more separator slot than there
  // are sections.
  if (n >= 0 && n <= MaxSections) separators_[n] = 0;
}

// out must be a different object: its section 0 is overwritten first, while the old value is still
// to be read from this number. It is left unchanged when this number is not one numeric and one
// alphabetic section. The separators keep their places, so "A-100" becomes "100-A".
void CAddressNumber::SwapMixedPair(CAddressNumber& out) const {
  if (!IsMixedPair()) return;
  out.Assign(*this);
  out.SetSection(0, GetSectionView(1), sectionTypes_[1], sectionValues_[1]);
  out.SetSection(1, GetSectionView(0), sectionTypes_[0], sectionValues_[0]);
}

bool CAddressNumber::IsSingleNumeric() const { return GetSectionCount() == 1 && sectionTypes_[0] == Numeric; }
bool CAddressNumber::IsSingleAlpha() const { return GetSectionCount() == 1 && sectionTypes_[0] == Alphabetic; }
bool CAddressNumber::IsSingleLetter() const { return IsSingleAlpha() && GetSectionLength(0) == 1; }
bool CAddressNumber::IsSingleFraction() const { return GetSectionCount() == 1 && IsSectionFraction(0); }

bool CAddressNumber::IsMixedPair() const {
  if (GetSectionCount() != 2) return false;
  return (sectionTypes_[0] == Numeric && sectionTypes_[1] == Alphabetic) ||
         (sectionTypes_[0] == Alphabetic && sectionTypes_[1] == Numeric);
}

bool CAddressNumber::IsNumberAndLetter() const {
  return GetSectionCount() == 2 && sectionTypes_[0] == Numeric && IsSectionSingleLetter(1);
}

bool CAddressNumber::IsNumberDashLetter() const { return IsNumberAndLetter() && separators_[1] == '-'; }

// Compares the numbers alone; "12A" and "12-C" count as the same.
bool CAddressNumber::SameNumberWithLetter(const CAddressNumber& other) const {
  return IsNumberAndLetter() && other.IsNumberAndLetter() && sectionValues_[0] == other.sectionValues_[0];
}

bool CAddressNumber::IsDirectional() const { return GetSectionCount() == 1 && IsSectionDirectional(0); }

// The leading blank tells a direction from a unit letter. What remains of "100 N" after its number
// is a spaced directional, while the N of "100N" has no blank and counts as a plain letter.
bool CAddressNumber::IsSpacedDirectional() const {
  return GetSectionCount() == 1 && separators_[0] == ' ' && GetSectionLength(0) <= 2 && IsSectionDirectional(0);
}

bool CAddressNumber::IsSectionNumeric(int i) const { return GetSectionType(i) == Numeric; }
bool CAddressNumber::IsSectionAlpha(int i) const { return GetSectionType(i) == Alphabetic; }
bool CAddressNumber::IsSectionSingleLetter(int i) const { return IsSectionAlpha(i) && GetSectionLength(i) == 1; }
bool CAddressNumber::IsSectionDirectional(int i) const { return IsDirectionalWord(GetSectionView(i)); }

// The type alone is not enough, as Parse also types "12/" as a fraction. Requiring digit, slash,
// digit at the front lets GetFractionValue index those characters directly.
bool CAddressNumber::IsSectionFraction(int i) const {
  if (GetSectionType(i) != Fraction) return false;
  const std::string_view t = GetSectionView(i);
  return t.size() > 2 && ascii::IsDigit(t[0]) && t[1] == '/' && ascii::IsDigit(t[2]);
}

// ---------------------------------------------------------------------------
// CNumberMatch

void CNumberMatch::Clear() {
  // asGiven starts out true because the matchers reset it only when they had to join or split
  // sections to find a match.
  asGiven = true;
  matched = false;
  exact = false;
  emptyRangeAccepted = false;
  matchedNumber.Clear();
  remainder.Clear();
  swapped = false;
}

// Tells whether the matched number can be printed together with its remainder. A letter or
// fraction belongs to the house number, but a spaced directional does not; after a swap, only an
// empty remainder qualifies.
bool CNumberMatch::HasAppendableSecond() const {
  const bool empty = remainder.GetSectionCount() == 0;
  if (swapped) return empty;
  if (remainder.IsSpacedDirectional()) return false;
  return empty || remainder.IsSingleFraction() || remainder.IsSingleLetter();
}

std::string CNumberMatch::Format() const {
  std::string out = matchedNumber.Format();
  // The remainder's own leading blank is trimmed when it is formatted, so the blank is added here
  // to print "100 1/2" and not "1001/2". A letter gets none: "100 A" prints as "100A".
  if (remainder.IsSingleFraction()) out += ' ';
  if (HasAppendableSecond()) out += remainder.Format();
  return out;
}

// A sort order with the better match first. The tests run from most to least important, so an
// exact match found by swapping still beats an inexact one in the given order. Equal matches
// return false both ways, as a sort needs.
bool CompareNumberMatches(const CNumberMatch& a, const CNumberMatch& b) {
  if (a.matched != b.matched) return a.matched;
  if (a.exact != b.exact) return a.exact;
  const bool aRest = a.remainder.GetSectionCount() != 0;
  const bool bRest = b.remainder.GetSectionCount() != 0;
  if (aRest != bRest) return !aRest;
  if (a.swapped != b.swapped) return !a.swapped;
  if (a.asGiven != b.asGiven) return a.asGiven;
  if (a.emptyRangeAccepted != b.emptyRangeAccepted) return !a.emptyRangeAccepted;
  return false;
}

// ---------------------------------------------------------------------------
// CAddressRange

void CAddressRange::Clear() {
  low.Clear();
  high.Clear();
  oddEvenCode = Both;
}

bool CAddressRange::IsEmpty() const { return low.GetSectionCount() == 0 && high.GetSectionCount() == 0; }

bool CAddressRange::IsEqual(const CAddressRange& other) const {
  return low.IsEqual(other.low) && high.IsEqual(other.high) && oddEvenCode == other.oddEvenCode;
}

// The fields come as a 2-bit odd/even code, a flag, the low end and, if flagged, the high end.
// Without it both ends are equal, which GetKind reports as SingleValue.
void CAddressRange::ReadPacked(DataFiles::CDataSourceBuffer& reader) {
  oddEvenCode = static_cast<int>(reader.ReadBits(2));
  const bool highFollows = reader.ReadBit() == 1;
  low.ReadPacked(reader);
  if (highFollows) {
    high.ReadPacked(reader);
  } else {
    high = low;
  }
}

std::string CAddressRange::Format() const {
  if (low.GetSectionCount() == 0) return std::string();
  std::string out = low.Format() + " to " + high.Format();
  switch (oddEvenCode) {
    case Both: out += " Both"; break;
    case Even: out += " Even"; break;
    case Odd: out += " Odd"; break;
    default: break;
  }
  return out;
}

std::string CAddressRange::GetOddEvenLetter() const {
  switch (oddEvenCode) {
    case Both: return "B";
    case Even: return "E";
    case Odd: return "O";
    default: return std::string();
  }
}

int CAddressRange::GetKind() const {
  if (IsEmpty()) return EmptyRange;
  return low.IsEqual(high) ? SingleValue : TrueRange;
}

bool CAddressRange::ContainsNumber(const CAddressNumber& number) const {
  CNumberMatch scratch;
  MatchNumber(number, scratch);
  return scratch.matched;
}

// Both ends are included. When they are equal the odd/even code is ignored, so a range of 101 to
// 101 marked Even still holds 101.
bool CAddressRange::InRangeWithParity(int v, int lo, int hi) const {
  if (v < lo || v > hi) return false;
  if (lo == hi) return true;
  switch (oddEvenCode) {
    case Both: return true;
    case Even: return v % 2 == 0;
    case Odd: return v % 2 != 0;
    default: return false;
  }
}

// Clears match first, so a failed call leaves no result of an earlier one. The shape of the low
// end alone picks the matcher: one number, one word, a hyphenated pair of the same type, or
// anything else, such as W150, through MatchGeneral.
bool CAddressRange::MatchNumber(const CAddressNumber& number, CNumberMatch& match) const {
  match.Clear();
  if (number.GetSectionCount() == 0) return false;
  const int lowCount = low.GetSectionCount();
  if (lowCount == 1 && low.IsSectionNumeric(0)) return MatchSingleNumber(number, match);
  if (lowCount == 1 && low.IsSectionAlpha(0)) return MatchSingleAlpha(number, match);
  if (lowCount == 2 && low.GetSeparator(1) == '-') {
    if (low.IsSectionNumeric(0) && low.IsSectionNumeric(1)) return MatchPair(number, match, true);
    if (low.IsSectionAlpha(0) && low.IsSectionAlpha(1)) return MatchPair(number, match, false);
  }
  return MatchGeneral(number, match);
}

bool CAddressRange::MatchSingleNumber(const CAddressNumber& number, CNumberMatch& match) const {
  if (!number.IsSectionNumeric(0)) return false;
  const int count = number.GetSectionCount();
  const int v0 = number.GetSectionValue(0);
  if (InRangeWithParity(v0, low.GetSectionValue(0), high.GetSectionValue(0))) {
    // A half number at the top end lies beyond the range.
    if (count == 2 && number.IsSectionFraction(1) && v0 == high.GetSectionValue(0)) return false;
    match.matched = true;
    match.matchedNumber = number.ExtractSection(0);
    if (count == 1) {
      match.exact = true;
    } else {
      match.exact = false;
      match.remainder = number.ExtractSections(1, CAddressNumber::MaxSections);
    }
    return true;
  }
  // The first number alone is out of range, so it is tried together with the second: "1 20"
  // against 100 to 198 fails as 1 but matches as 120. The result is marked as neither exact nor as
  // given.
  if (!number.IsSectionNumeric(1)) return false;
  const std::string joined = number.GetSectionText(0) + number.GetSectionText(1);
  if (!InRangeWithParity(LeadingDigitsValue(joined), low.GetSectionValue(0), high.GetSectionValue(0))) return false;
  match.matched = true;
  match.exact = false;
  match.asGiven = false;
  match.matchedNumber.Parse(joined);
  return true;
}

bool CAddressRange::MatchSingleAlpha(const CAddressNumber& number, CNumberMatch& match) const {
  const int count = number.GetSectionCount();
  if (!number.IsSectionAlpha(0) || count > 2) return false;
  const std::string_view lo = low.GetSectionView(0);
  const std::string_view hi = high.GetSectionView(0);
  if (count == 1) {
    // The length bounds matter as well as the order: "AB" sorts between "A" and "C" but is longer
    // than either, so it does not match.
    if (!IsTextBetween(number.GetSectionView(0), lo, hi)) return false;
    match.matched = true;
    match.exact = true;
    match.matchedNumber = number.ExtractSection(0);
    return true;
  }
  if (!number.IsSectionAlpha(1)) return false;
  const std::string joined = number.GetSectionText(0) + number.GetSectionText(1);
  if (!IsTextBetween(joined, lo, hi)) return false;
  match.matched = true;
  match.exact = false;
  match.asGiven = false;
  match.matchedNumber.Parse(joined);
  return true;
}

// Each section is tested on its own against the same section of both ends, including the odd/even
// code. For 10-1 to 10-9 Odd, the first section passes since its ends are equal, and the second
// must be odd: "10-5" matches, "10-4" does not.
bool CAddressRange::PairSectionsInRange(const CAddressNumber& candidate, bool numeric) const {
  for (int i = 0; i < 2; ++i) {
    if (numeric) {
      if (!candidate.IsSectionNumeric(i)) return false;
      if (!InRangeWithParity(candidate.GetSectionValue(i), low.GetSectionValue(i), high.GetSectionValue(i))) {
        return false;
      }
    } else {
      if (!candidate.IsSectionAlpha(i)) return false;
      if (!IsTextBetween(candidate.GetSectionView(i), low.GetSectionView(i), high.GetSectionView(i))) return false;
    }
  }
  return true;
}

bool CAddressRange::MatchPair(const CAddressNumber& number, CNumberMatch& match, bool numeric) const {
  const int count = number.GetSectionCount();
  if (numeric ? !number.IsSectionNumeric(0) : !number.IsSectionAlpha(0)) return false;
  if (count > 2) return false;
  if (count == 2) {
    if (!PairSectionsInRange(number, numeric)) return false;
    match.matched = true;
    match.exact = number.GetSeparator(1) == '-';
    // The number is rebuilt with the range's hyphen, so "10 5" is reported as "10-5", though not
    // as exact.
    match.matchedNumber.Parse(number.GetSectionText(0) + "-" + number.GetSectionText(1));
    return true;
  }
  // One section: try to split it where the range's first part would end.
  const std::string text = number.GetSectionText(0);
  const int longest = high.GetSectionLength(0);
  const int shortest = low.GetSectionLength(0);
  // The first part may be as long as the first section of either end, and the longest cut is tried
  // first. For 10-1 to 10-9, "105" is cut after two characters to "10-5" and matches. A cut that
  // would leave the second part empty is skipped.
  for (int i = longest; i >= shortest && i >= 1; --i) {
    if (i >= static_cast<int>(text.size())) continue;
    CAddressNumber candidate;
    candidate.Parse(text.substr(0, static_cast<std::size_t>(i)) + "-" + text.substr(static_cast<std::size_t>(i)));
    if (candidate.GetSectionCount() == 2 && PairSectionsInRange(candidate, numeric)) {
      match.matched = true;
      match.exact = false;
      match.asGiven = false;
      match.matchedNumber = candidate;
      return true;
    }
  }
  return false;
}

bool CAddressRange::SectionBetween(const CAddressNumber& number, int i) const {
  switch (number.GetSectionType(i)) {
    case CAddressNumber::Alphabetic:
      return IsTextBetween(number.GetSectionView(i), low.GetSectionView(i), high.GetSectionView(i));
    case CAddressNumber::Fraction: {
      const double v = number.GetFractionValue(i);
      return low.GetFractionValue(i) <= v && v <= high.GetFractionValue(i);
    }
    case CAddressNumber::Numeric:
      return InRangeWithParity(number.GetSectionValue(i), low.GetSectionValue(i), high.GetSectionValue(i));
    default:
      return false;
  }
}

// The number must have the same section types in the same order as the low end. Separators may
// differ, which only costs exactness: the result takes those of the range, so "W 160" against W150
// to W199 becomes "W160". match is not written until every section has passed.
bool CAddressRange::MatchGeneral(const CAddressNumber& number, CNumberMatch& match) const {
  const int count = number.GetSectionCount();
  if (count != low.GetSectionCount()) return false;
  std::string result;
  bool exact = true;
  for (int i = 0; i < count; ++i) {
    if (number.GetSectionType(i) != low.GetSectionType(i)) return false;
    if (!SectionBetween(number, i)) return false;
    result += number.GetSectionView(i);
    if (i + 1 < count) {
      AppendSeparator(result, low.GetSeparator(i + 1));
      if (number.GetSeparator(i + 1) != low.GetSeparator(i + 1)) exact = false;
    }
  }
  match.matched = true;
  match.exact = exact;
  match.matchedNumber.Parse(result);
  return true;
}

// The order as given is tried first. "A100" fails against 100 to 198, but swapped to "100A" it
// matches 100 with A as the remainder.
bool CAddressRange::MatchNumberSwapAllowed(const CAddressNumber& number, CNumberMatch& match) const {
  if (MatchNumber(number, match)) return true;
  if (!number.IsMixedPair()) return false;
  CAddressNumber swapped;
  number.SwapMixedPair(swapped);
  if (!MatchNumber(swapped, match)) return false;
  // Must come after the second MatchNumber call, which clears the match and would erase the flag.
  match.swapped = true;
  return true;
}

// An empty range is decided by acceptEmpty alone. In that case match is not cleared and its
// matched flag is not set, so callers need to start with a cleared match and look at the return
// value or emptyRangeAccepted.
bool CAddressRange::MatchNumberOrSwapped(const CAddressNumber& number, CNumberMatch& match, bool acceptEmpty) const {
  if (IsEmpty()) {
    if (acceptEmpty) {
      match.emptyRangeAccepted = true;
      match.matchedNumber = number;
    }
    return acceptEmpty;
  }
  return MatchNumberSwapAllowed(number, match);
}

bool CompareRangesByKind(const CAddressRange& a, const CAddressRange& b) { return a.GetKind() < b.GetKind(); }

// Both directions are needed: if one range lies wholly inside the other, only the ends of the
// inner one are found. The odd/even code counts too, so 100 to 198 Even and 101 to 199 Odd do not
// overlap. An empty range overlaps nothing.
bool RangesOverlap(const CAddressRange& a, const CAddressRange& b) {
  const CAddressRange& first = a.GetKind() <= b.GetKind() ? a : b;
  const CAddressRange& second = &first == &a ? b : a;
  if (first.IsEmpty() || second.IsEmpty()) return false;
  return first.ContainsNumber(second.low) || first.ContainsNumber(second.high) || second.ContainsNumber(first.low) ||
         second.ContainsNumber(first.high);
}

}  // namespace AddressMatching::DataTypes
