/*
 * Splits a written address number such as 12-A into numeric, alphabetic and fraction sections, and
 * compares, formats, cuts and rebuilds such numbers. Parse fills parallel arrays of section texts,
 * types, values and separators, where separators_[i] stands before section i and
 * separators_[sectionCount_] after the last one. The section getters go through HasSection, so a
 * number whose parse failed shows no section texts, types or values.
 */
#include "datatypes/AddressNumber.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "NumberText.h"
#include "platform/ascii.h"

namespace ascii = platform::ascii;

namespace AddressMatching::DataTypes {

using numbertext::AppendSeparator;
using numbertext::LeadingDigitsValue;

namespace {

// Whatever is not one of these, a digit or a slash counts as a letter in Parse, so a comma goes
// into an alphabetic section.
bool IsSeparatorChar(char c) { return c == ' ' || c == '-' || c == '.'; }

// Ignores case. In a pair the north or south letter must come first: NE passes, EN does not.
bool IsDirectionalWord(std::string_view text) {
  if (text.empty() || text.size() > 2) return false;
  char a = text[0];
  if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
  if (text.size() == 1) return a == 'N' || a == 'S' || a == 'E' || a == 'W';
  char b = text[1];
  if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
  return (a == 'N' || a == 'S') && (b == 'E' || b == 'W');
}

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

void CAddressNumber::Assign(const CAddressNumber& other) {
  if (this == &other) return;
  sectionCount_ = other.sectionCount_;
  invalid_ = other.invalid_;
  // Without sections the old texts may stay, since the getters stop at sectionCount_. Separator 0
  // is readable even then, so it is reset.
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

void CAddressNumber::ClearSection(int i) {
  if (i < 0 || i >= MaxSections) throw std::out_of_range("section index");
  std::memset(sections_[i], 0, sizeof sections_[i]);
  sectionValues_[i] = 0;
  sectionTypes_[i] = NoSection;
  separators_[i + 1] = 0;
}

// Reads the bytes once, with a mode for the kind of section under way. 12-A gives 12 and A with
// '-' in separators_[1]; A12 gives two sections with 0 between them. Empty input succeeds with no
// sections. Too many sections or a section longer than MaxSectionLength fail.
bool CAddressNumber::Parse(std::string_view input) {
  enum class Mode { Between, Numeric, Alpha, Fraction };
  Clear();
  Mode mode = Mode::Between;
  unsigned char pending = 0;
  int pos = 0;  // write position in the current section, sectionCount_ - 1

  const auto fail = [this] {
    // The sections read so far stay in the arrays, but HasSection refuses them while this is set.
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
  const auto append = [&](char c) -> bool {
    if (pos > MaxSectionLength) return false;
    sections_[sectionCount_ - 1][pos++] = c;
    return true;
  };
  const auto start = [&](char c) -> bool {
    if (sectionCount_ == MaxSections) return false;
    // Stored before the count goes up, while sectionCount_ is still the new section's index.
    // pending is 0 when two sections touch.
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
    const int cur = sectionCount_ - 1;
    sectionTypes_[cur] = mode == Mode::Numeric ? Numeric : Fraction;
    separators_[sectionCount_] = 0;
    if (!terminate()) return false;
    sectionValues_[cur] = LeadingDigitsValue(GetSectionView(cur));
    return true;
  };

  for (std::size_t k = 0; k < input.size(); ++k) {
    char c = input[k];
    // A dash as the very first byte is read as the digit 0, not as a separator: -5 becomes one
    // numeric section with the text 05.
    if (k == 0 && c == '-') c = '0';
    const bool digit = ascii::IsDigit(c);
    const bool slash = c == '/';
    const bool separator = IsSeparatorChar(c);
    const bool letter = !digit && !slash && !separator;
    switch (mode) {
      case Mode::Between:
        if (separator) {
          // A lone separator is kept as written, a second one in a row makes it RunSeparator.
          // After a section pending is already set, so the dash in "12 -A" makes a run.
          pending = sectionCount_ == 0 && pending == 0 ? static_cast<unsigned char>(c) : RunSeparator;
        } else {
          if (!start(c)) return fail();
          mode = digit ? Mode::Numeric : Mode::Alpha;
        }
        break;
      case Mode::Alpha:
        // A slash among letters is plain text, so C/O stays one section.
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
        // Only the first slash continues a number and makes it a fraction. 1/2/3 therefore splits
        // into the fraction 1/2, the alphabetic section / and the numeric 3.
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
  // The separator after the last section, or 0 when the input ends inside a section.
  separators_[sectionCount_] = pending;
  return true;
}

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

// Numeric sections compare by value, the others by text. The separator before each section counts,
// but not the one after the last: "12-" equals "12".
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

void CAddressNumber::AddPackedSection(std::string_view text, int type, int value) {
  if (sectionCount_ >= MaxSections) throw std::out_of_range("numSections greater than MaxSections");
  SetSection(sectionCount_, text, type, value);
  ++sectionCount_;
  if (sectionCount_ < MaxSections) ClearSection(sectionCount_);
}

bool CAddressNumber::HasSection(int i) const {
  if (i < 0) throw std::out_of_range("section index");
  return !invalid_ && i < sectionCount_;
}

// The view points into this object and changes with the next Clear, Parse or SetSection, so copy
// the text to keep it.
std::string_view CAddressNumber::GetSectionView(int i) const {
  if (!HasSection(i)) return {};
  return std::string_view(sections_[i], strnlen(sections_[i], sizeof sections_[i]));
}

// Leaves sectionCount_ and the separators to the caller. The slot is zeroed before the copy, so
// text must not be a view of that same slot. Text beyond MaxSectionLength is cut off.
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

// The section count itself is a valid index and names the separator after the last section. Higher
// indexes and failed parses give 0.
unsigned char CAddressNumber::GetSeparator(int i) const {
  if (i < 0) throw std::out_of_range("separator index");
  if (invalid_ || i > sectionCount_) return 0;
  return separators_[i];
}

// Divides the digit before the slash by the one after it: 3/4 gives 0.75. A 0 after the slash
// gives 0.0, as does a section that IsSectionFraction refuses.
double CAddressNumber::GetFractionValue(int i) const {
  if (!IsSectionFraction(i)) return 0.0;
  const std::string_view t = GetSectionView(i);
  if (t[2] == '0') return 0.0;
  return static_cast<double>(t[0] - '0') / static_cast<double>(t[2] - '0');
}

CAddressNumber CAddressNumber::ExtractSection(int i) const {
  CAddressNumber out;
  // The sign is tested first because HasSection throws on a negative index; here it yields an
  // empty number.
  if (i < 0 || !HasSection(i)) return out;
  out.SetSection(0, GetSectionView(i), sectionTypes_[i], sectionValues_[i]);
  out.sectionCount_ = 1;
  out.separators_[0] = separators_[i];
  out.separators_[1] = 0;
  return out;
}

// limit is the index in this number where copying stops, not a count: from 1 with limit 2 copies
// one section. The separator before the first copied section comes along, the one after the last
// is dropped.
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

// Takes all sections of other or, if they do not fit, silently none. The separators of other are
// lost: its sections end up touching, behind whatever separator this number already ended with.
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
  if (n >= 0 && n <= MaxSections) separators_[n] = 0;
}

// Turns 12-A into A-12: the sections change places, the separators stay. out is untouched when
// this is no mixed pair. It must be another object, since it is overwritten while this one is
// still being read.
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

// The letters themselves are not compared: 12A and 12B pass.
bool CAddressNumber::SameNumberWithLetter(const CAddressNumber& other) const {
  return IsNumberAndLetter() && other.IsNumberAndLetter() && sectionValues_[0] == other.sectionValues_[0];
}

bool CAddressNumber::IsDirectional() const { return GetSectionCount() == 1 && IsSectionDirectional(0); }

// Tells the rest of "12 N" from that of 12N, because ExtractSections keeps the space as
// separators_[0].
bool CAddressNumber::IsSpacedDirectional() const {
  return GetSectionCount() == 1 && separators_[0] == ' ' && GetSectionLength(0) <= 2 && IsSectionDirectional(0);
}

bool CAddressNumber::IsSectionNumeric(int i) const { return GetSectionType(i) == Numeric; }
bool CAddressNumber::IsSectionAlpha(int i) const { return GetSectionType(i) == Alphabetic; }
bool CAddressNumber::IsSectionSingleLetter(int i) const { return IsSectionAlpha(i) && GetSectionLength(i) == 1; }
bool CAddressNumber::IsSectionDirectional(int i) const { return IsDirectionalWord(GetSectionView(i)); }

// The Fraction type alone is not enough, as Parse also gives it to 12/5 and to "1/".
// GetFractionValue reads positions 0 and 2 and depends on this check.
bool CAddressNumber::IsSectionFraction(int i) const {
  if (GetSectionType(i) != Fraction) return false;
  const std::string_view t = GetSectionView(i);
  return t.size() > 2 && ascii::IsDigit(t[0]) && t[1] == '/' && ascii::IsDigit(t[2]);
}

}  // namespace AddressMatching::DataTypes
