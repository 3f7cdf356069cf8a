/*
 * Converts field values to and from the fixed-width bytes of a record. Reading fetches exactly one
 * field's width from the file and hands it to readBytes, while the readText functions interpret
 * the characters. Writing goes through formatInto, which fills exactly width bytes of the caller's
 * buffer or throws; format, write and writeValue build on it. Numbers and dates use reserved
 * values for special contents such as an empty field. createField picks the class from the type
 * text and refuses widths outside that type's limits.
 */
#include "fields.h"

#include <locale.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>

#include "calendar.h"
#include "file_io.h"
#include "number_text.h"
#include "platform/ascii.h"

namespace ferrolin {

namespace {

// An empty text counts as blank too, because nothing other than a blank is found in it.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// "%0*lld": the number zero-padded after its sign to at least width characters.
std::string ZeroPaddedNumber(std::int64_t number, std::int32_t width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(number));
  std::string digits = buffer[0] == '-' ? buffer + 1 : buffer;
  std::string sign = buffer[0] == '-' ? "-" : "";
  // The sign counts towards the width: -5 at width 4 has two characters, gets two zeros and
  // becomes "-005". A longer number is returned whole, so callers must check the length.
  const auto total = static_cast<std::int64_t>(sign.size() + digits.size());
  if (total < width) digits.insert(0, static_cast<std::size_t>(width - total), '0');
  return sign + digits;
}

// A text right-justified and padded on the left with '0' up to the width.
std::string ZeroPaddedText(std::string_view text, std::int32_t width) {
  // A text longer than the width is not cut. fieldText relies on this to notice that it does not
  // fit.
  std::string out;
  if (static_cast<std::int64_t>(text.size()) < width) out.assign(static_cast<std::size_t>(width) - text.size(), '0');
  out.append(text);
  return out;
}

// Numbers in a file use '.' whatever locale the host process has set, so readText parses with this
// "C" locale. It is created on first use and kept for the life of the process.
locale_t ClassicLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Longest year (in digits) that a date text may spell: larger years would
// not fit a 64-bit count of seconds.
constexpr std::size_t kMaxYearDigits = 11;

}  // namespace

// ---------------------------------------------------------------- MDField

MDField::MDField(std::string name, std::int32_t width) : name_(std::move(name)), width_(width) {}

MDField::~MDField() = default;

void MDField::read(int fd, std::int64_t offset, const std::string& path) {
  std::string buffer(static_cast<std::size_t>(width_), '\0');
  const std::size_t got = ReadAt(fd, buffer.data(), buffer.size(), offset, path);
  // Fields have a fixed width, so a short read means that the record is cut off. It is reported
  // rather than parsed as a shorter value.
  if (got != buffer.size()) throw std::runtime_error(path + " ends inside field " + name_);
  readBytes(buffer);
}

void MDField::format(std::string& record) const {
  // The field is appended to whatever the record already holds. If formatting throws, the record
  // shrinks back to this length, so no half-written field stays behind.
  const std::size_t start = record.size();
  record.resize(start + static_cast<std::size_t>(width_));
  try {
    formatInto(record.data() + start);
  } catch (...) {
    record.resize(start);
    throw;
  }
}

void MDField::write(int fd, std::int64_t offset, const std::string& path) const {
  // The whole field is formatted before the file is touched, so a value that does not fit throws
  // with the old bytes still in place.
  std::string text;
  format(text);
  WriteAt(fd, text.data(), text.size(), offset, path);
}

bool MDField::nameEquals(std::string_view text) const {
  if (text.size() != name_.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the letters A to Z are folded, independently of the locale; other bytes must match
    // exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(name_[i])) return false;
  }
  return true;
}

// Does not return: callers such as formatInto rely on the throw to stop before they write past the
// field.
void MDField::throwTooWide(std::string_view text) const {
  throw std::runtime_error("value " + std::string(text) + " does not fit field " + name_ + " of width " +
                           std::to_string(width_));
}

// ---------------------------------------------------------------- alpha kinds

void MDAlphaField::formatInto(char* out) const {
  const auto width = static_cast<std::size_t>(this->width());
  const std::size_t used = std::min(value_.size(), width);  // a longer value is cut
  std::memcpy(out, value_.data(), used);
  std::memset(out + used, ' ', width - used);
}

void MDAlphaField::setValue(const FieldValue& value) {
  // Cleared and appended: the value is never a part of itself, so the
  // general (overlap-safe) assignment is not needed.
  value_.clear();
  // A null text leaves the value empty, and the field is then written as blanks.
  if (value.text != nullptr) value_.append(value.text, std::strlen(value.text));
}

void MDAlphaField::writeValue(const FieldValue& value, char* out) {
  // The qualified calls run this class's own functions whatever the object's real class is. A
  // derived class with another formatInto therefore needs its own writeValue too, as
  // MDZeroFillAlphaNumericField has.
  MDAlphaField::setValue(value);
  MDAlphaField::formatInto(out);
}

void MDZeroFillAlphaNumericField::formatInto(char* out) const {
  const std::string& text = value();
  // With the flag set, "A1" at width 5 becomes "000A1". Without it, a text that IsDigitWord does
  // not accept is written left-justified as "A1   ".
  if (!zeroFill_ && !platform::ascii::IsDigitWord(text)) {
    MDAlphaField::formatInto(out);
    return;
  }
  // Right-justified and padded on the left with '0'.
  const auto width = static_cast<std::size_t>(this->width());
  // A zero-filled text that is too long is refused, whereas the left-justified form is cut. The
  // check must come first, because width - text.size() is unsigned and would wrap.
  if (text.size() > width) throwTooWide(text);
  std::memset(out, '0', width - text.size());
  std::memcpy(out + width - text.size(), text.data(), text.size());
}

void MDZeroFillAlphaNumericField::setValue(const FieldValue& value) {
  MDAlphaField::setValue(value);
  // For this kind the number is no value but a switch: anything except 0 asks for zero filling
  // even when the text is not all digits.
  zeroFill_ = value.number != 0.0;
}

void MDZeroFillAlphaNumericField::writeValue(const FieldValue& value, char* out) {
  MDZeroFillAlphaNumericField::setValue(value);
  MDZeroFillAlphaNumericField::formatInto(out);
}

// ---------------------------------------------------------------- numbers

MDNumericField::MDNumericField(std::string name, std::int32_t width, std::int32_t precision)
    : MDField(std::move(name), width),
      precision_(precision),
      scale_(std::pow(10.0, static_cast<double>(precision) + 1.0)) {}

void MDNumericField::readText(std::string_view field) {
  // A field of blanks is how an empty number (-1.0) is written.
  if (!field.empty() && IsBlank(field)) {
    // -1.0 is reserved for the empty number, and formatInto turns it back into blanks.
    value_ = -1.0;
    return;
  }
  std::string text(field);
  if (precision_ > 0) {
    // The file holds no decimal point; precision_ tells how many digits follow it. With precision
    // 2, "01234" becomes "012.34". A field with fewer characters than the precision is refused,
    // since the insert position would wrap.
    if (static_cast<std::size_t>(precision_) > text.size()) throw std::out_of_range("invalid string position");
    text.insert(text.size() - static_cast<std::size_t>(precision_), ".");
  }
  // strtold_l sets errno only on failure, so a leftover ERANGE from an earlier call would make the
  // check below reject a good number.
  errno = 0;
  char* end = nullptr;
  const long double number = ::strtold_l(text.c_str(), &end, ClassicLocale());
  // Nothing was consumed, so there is no number at all. An empty field with precision 0 ends here
  // too, as the blank test above leaves it out.
  if (end == text.c_str()) throw std::invalid_argument("invalid stold argument");
  // A written number is its digits, padded with zeros: whatever follows them
  // but blanks is no part of it.
  if (!IsBlank(std::string_view(end))) throw std::invalid_argument("not a number: \"" + std::string(field) + "\"");
  const auto converted = static_cast<double>(number);
  // ERANGE covers numbers beyond long double. The second test catches those that long double can
  // hold but that become infinite as a double.
  if (errno == ERANGE || (std::isfinite(number) && !std::isfinite(converted))) {
    throw std::out_of_range("stold argument out of range");
  }
  value_ = converted;
}

void MDNumericField::formatInto(char* out) const {
  // The reserved value is tested before scaling, so -1.0 is always written as blanks and never as
  // digits.
  if (value_ == -1.0) {
    std::memset(out, ' ', static_cast<std::size_t>(width()));
    return;
  }
  std::int64_t n = 0;
  // scale_ is ten to the power precision_ + 1, for example 1000 for precision 2. The integer n is
  // written without a decimal point, which readText puts back on reading.
  if (!ScaledNumber(value_, precision_, scale_, &n)) throwTooWide(std::to_string(value_));
  if (!PutZeroPaddedNumber(out, n, width())) throwTooWide(ZeroPaddedNumber(n, width()));
}

void MDNumericField::writeValue(const FieldValue& value, char* out) {
  // Only the number counts for this kind; value.text is ignored.
  value_ = value.number;
  MDNumericField::formatInto(out);
}

std::string MDNumericField::getString() const {
  // Returns the field as it stands in the record, padding included: an empty number gives width
  // blanks. It throws like formatInto when the value does not fit.
  std::string text;
  format(text);
  return text;
}

// ---------------------------------------------------------------- dates

void MDDateField::setValue(const FieldValue& value) {
  // The number is either seconds since 1970 or one of three marks: 0 for an empty date, -1 for
  // "00010101" and -2 for the raw text. fieldText uses raw_ only for -2.
  value_ = value.number;
  if (value.text == nullptr || *value.text == '\0') {
    raw_.clear();  // the common case, and cheaper than assigning ""
  } else {
    raw_ = value.text;
  }
}

void MDDateField::writeValue(const FieldValue& value, char* out) {
  MDDateField::setValue(value);
  MDDateField::formatInto(out);
}

// Builds the text for a mark or a date and returns false when it is wider than the field. The text
// is filled in even then, so that formatInto can quote it in the error.
bool MDDateField::fieldText(std::int64_t value, std::string* text) const {
  const std::int32_t width = this->width();
  if (value == 0) {
    text->assign(static_cast<std::size_t>(width), ' ');
  } else if (value == -1) {
    *text = ZeroPaddedText("00010101", width);
  } else if (value == -2) {
    *text = ZeroPaddedText(raw_, width);
  } else {
    *text = dateText(value);
  }
  return static_cast<std::int64_t>(text->size()) <= width;
}

void MDDateField::formatInto(char* out) const {
  std::int64_t t = 0;
  if (!TruncateToInt64(value_, &t)) throwTooWide(std::to_string(value_));
  // Real dates take the direct route through putDateText, and a text is built for them only for
  // the error message. The three marks need fieldText, because they do not stand for a moment.
  if (t != 0 && t != -1 && t != -2) {
    if (!putDateText(out, t)) throwTooWide(dateText(t));
    return;
  }
  std::string text;
  // This check also keeps the copy inside the field and the subtraction two lines below from
  // wrapping.
  if (!fieldText(t, &text)) throwTooWide(text);
  std::memcpy(out, text.data(), text.size());
  std::memset(out + text.size(), ' ', static_cast<std::size_t>(width()) - text.size());
}

// The year zero-padded to width - 4 digits, the month and the day, as
// dateText gives them, without building the text first.
bool MDDateField::putDateText(char* out, std::int64_t seconds) const {
  return PutDateDigits(out, seconds, width());
}

std::string MDDateField::dateText(std::int64_t seconds) const {
  std::int64_t rest = 0;
  // FloorDays rounds down, so moments before 1970 land on the right day: -3 seconds gives day -1,
  // which is 1969-12-31. The time of day in rest is dropped.
  const CivilDate date = CivilFromDays(FloorDays(seconds, &rest));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d%02d", date.month, date.day);
  // The last four characters are month and day, and the year fills the rest. At width 8,
  // 1704412800 seconds is day 19727 and gives "20240105".
  return ZeroPaddedNumber(date.year, width() - 4) + buffer;
}

bool MDDateField::parseDate(std::string_view text, std::int64_t* seconds) const {
  // Year digits, then two digits each of month and day.
  if (text.size() < 5 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const std::string_view yearDigits = text.substr(0, text.size() - 4);
  // The limit keeps stoll from overflowing, as well as the multiplication into seconds below.
  if (yearDigits.size() > kMaxYearDigits) return false;
  const std::int64_t year = std::stoll(std::string(yearDigits));
  const int month = (text[text.size() - 4] - '0') * 10 + (text[text.size() - 3] - '0');
  const int day = (text[text.size() - 2] - '0') * 10 + (text[text.size() - 1] - '0');
  // The month has to be checked before DaysInMonth, which uses it as an array index.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  *seconds = DaysFromCivil(year, month, day) * kSecondsPerDay;
  return true;
}

// A date is kept in one form only: a value of seconds, or the raw text with
// the value -2. The text found in a file becomes whichever of the two
// formats back to exactly that text, so what is read is written back as it
// was.
void MDDateField::readText(std::string_view text) {
  if (IsBlank(text)) {
    value_ = 0.0;
    return;
  }
  std::string formatted;
  // The first year's date is tried before parsing, so that "00010101" becomes the mark -1 and not
  // a count of seconds.
  if (fieldText(-1, &formatted) && formatted == text) {
    value_ = -1.0;
    return;
  }
  std::int64_t seconds = 0;
  // Seconds 0, -1 and -2 would be mistaken for marks, so "19700101", which parses to 0, is kept as
  // raw text. The comparison sends every spelling that would not be reproduced exactly the same
  // way.
  if (parseDate(text, &seconds) && seconds != 0 && seconds != -1 && seconds != -2 &&
      fieldText(seconds, &formatted) && formatted == text) {
    value_ = static_cast<double>(seconds);
    return;
  }
  // Texts that are no valid date, such as "20240230", end here and are kept unchanged instead of
  // raising an error.
  raw_.assign(text);
  value_ = -2.0;
}

std::string MDDateTimeField::dateText(std::int64_t seconds) const {
  std::int64_t rest = 0;
  const CivilDate date = CivilFromDays(FloorDays(seconds, &rest));
  char buffer[96];
  // 1704416523 seconds gives "2024-01-05T01:02:03Z", which is 20 characters. A year below 1000 is
  // padded with blanks, not zeros, and parseDate skips those.
  std::snprintf(buffer, sizeof buffer, "%4lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(date.year),
                date.month, date.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  std::string text = buffer;
  // Only short texts are adjusted. One that is too long keeps its length, so that putDateText and
  // fieldText can refuse it.
  if (static_cast<std::int64_t>(text.size()) < width()) text.append(static_cast<std::size_t>(width()) - text.size(), ' ');
  return text;
}

bool MDDateTimeField::putDateText(char* out, std::int64_t seconds) const {
  const std::string text = dateText(seconds);  // padded to the width
  // After the padding, a different length can only mean a longer text. Returning false makes
  // formatInto throw before anything is copied.
  if (static_cast<std::int64_t>(text.size()) != width()) return false;
  std::memcpy(out, text.data(), text.size());
  return true;
}

bool MDDateTimeField::parseDate(std::string_view text, std::int64_t* seconds) const {
  // "YYYY-MM-DDThh:mm:ssZ" (the year at least four wide, blank-padded), then blanks.
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const std::size_t yearStart = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  // At least one year digit is needed, and the upper limit keeps both stoll and the count of
  // seconds within 64 bits.
  if (pos == yearStart || pos - yearStart > kMaxYearDigits) return false;
  const std::int64_t year = std::stoll(std::string(text.substr(yearStart, pos - yearStart)));
  // Reads one separator and two digits, and moves pos on only when all three match. The length
  // test comes first, so no character beyond the text is read.
  auto two = [&](char before, int* out) {
    if (pos + 3 > text.size() || text[pos] != before) return false;
    const char a = text[pos + 1], b = text[pos + 2];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    *out = (a - '0') * 10 + (b - '0');
    pos += 3;
    return true;
  };
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!two('-', &month) || !two('-', &day) || !two('T', &hour) || !two(':', &minute) || !two(':', &second)) {
    return false;
  }
  // Characters after the 'Z' are not examined here. readText formats the result again and
  // compares, so a text with anything but the padding after it is kept raw.
  if (pos >= text.size() || text[pos] != 'Z') return false;
  // Hour 24 and second 60 are refused, so such texts are kept raw as well.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return false;
  }
  *seconds = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return true;
}

// ---------------------------------------------------------------- factory

namespace {

enum class Kind { Alpha, AlphaNumeric, Numeric, ZeroFill, Date, DateTime };

const std::map<std::string, Kind, std::less<>>& TypeMap() {
  // Built once on first use. The transparent std::less<> lets KindOf search with a string_view
  // without making a string.
  static const std::map<std::string, Kind, std::less<>> map = {
      {"A", Kind::Alpha}, {"AN", Kind::AlphaNumeric}, {"N", Kind::Numeric},
      {"ZAN", Kind::ZeroFill}, {"DATE", Kind::Date}, {"DATETIME", Kind::DateTime},
  };
  return map;
}

Kind KindOf(std::string_view type) {
  const auto& map = TypeMap();
  const auto it = map.find(type);
  // Type names must match exactly, letter case included. Any other type is treated as alphanumeric
  // instead of being refused.
  return it == map.end() ? Kind::AlphaNumeric : it->second;
}

}  // namespace

std::int32_t MaxFieldWidth(std::string_view type) {
  switch (KindOf(type)) {
    case Kind::Numeric:
      return kMaxNumericWidth;
    case Kind::Date:
      return kMaxDateWidth;
    case Kind::DateTime:
      return kMaxDateTimeWidth;
    // The three text kinds share one limit, which also applies to unknown types because KindOf
    // makes them alphanumeric.
    default:
      return kMaxTextWidth;
  }
}

std::unique_ptr<MDField> createField(std::string_view name, std::string_view type, std::int32_t width,
                                     std::int32_t precision) {
  // The fields cast their width to size_t when they size buffers, so a negative width would become
  // huge. Callers must be ready for a null result, which also reports a lack of memory.
  if (width < 1 || width > MaxFieldWidth(type)) return nullptr;
  try {
    std::string fieldName(name);
    switch (KindOf(type)) {
      case Kind::Alpha:
        return std::make_unique<MDAlphaField>(std::move(fieldName), width);
      case Kind::Numeric:
        // The precision matters for numbers only; the other kinds ignore it.
        return std::make_unique<MDNumericField>(std::move(fieldName), width, precision);
      case Kind::ZeroFill:
        return std::make_unique<MDZeroFillAlphaNumericField>(std::move(fieldName), width);
      case Kind::Date:
        return std::make_unique<MDDateField>(std::move(fieldName), width);
      case Kind::DateTime:
        return std::make_unique<MDDateTimeField>(std::move(fieldName), width);
      // Leaves the switch for the return below, which also serves types that are not in the map.
      case Kind::AlphaNumeric:
        break;
    }
    return std::make_unique<MDAlphaNumericField>(std::move(fieldName), width);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace ferrolin
