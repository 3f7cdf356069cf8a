/*
 * Turns the characters of one input position into lists of codes and classes, then sums them up as
 * one class. Classify takes a lone character from a 256-entry table that ReadingOf fills through
 * AddReading, and sends groups and parentheses through AddReading one character at a time, so both
 * routes give a character the same reading. Each call clears the three result lists but leaves
 * upperCase alone.
 */
#include "lookup/position_readings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "database/access/six_bit_code.h"
#include "lookup/input_code.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_options.h"

namespace {

constexpr std::uint32_t kParenthesesProfile = 9;
constexpr std::size_t kReservedReadings = 4;
constexpr std::uint8_t kQuoteCode = 50;

struct CodeClass {
  std::uint8_t code;
  std::uint8_t cls;
};

// The classes of the codes that are neither letters nor digits.
constexpr CodeClass kMarkClasses[] = {
    {59, kClassNumberSign},  {44, kClassPercent},        {16, kClassAmpersand},         {33, kClassSlash},
    {32, kClassHyphen},      {43, kClassPoint},          {29, kClassExclamation},       {30, kClassGraveAccent},
    {45, kClassOpeningBracket}, {46, kClassClosingBracket}, {31, kClassApostrophe}, {kQuoteCode, kClassQuote},
};

bool IsLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

PositionReadings::PositionReadings() {
  codes.reserve(kReservedReadings);
  digits.reserve(kReservedReadings);
  classes.reserve(kReservedReadings);
  upperCase.reserve(kReservedReadings);
}

// Adds exactly one code and one class on every path, and a digit code only for '0' to '9';
// ReadingOf relies on this when it takes front().
void PositionReadings::AddReading(unsigned char c) {
  if (IsLower(c)) {
    // Lower case shares the code of its capital, so only the class still tells 'a' from 'A'.
    codes.push_back(EncodeInputCharacter(static_cast<unsigned char>(c - 'a' + 'A')));
    classes.push_back(kClassLowerLetter);
    return;
  }
  // The mask folds high bytes for the code only, while the tests below see the whole byte: 0xAD is
  // coded like '-', but 0xC1 is not taken for the letter 'A'.
  const std::uint8_t code = EncodeInputCharacter(c & 0x7F);
  if (IsUpper(c) || IsDigit(c)) {
    codes.push_back(code);
    classes.push_back(IsUpper(c) ? kClassLetter : kClassDigit);
    if (IsDigit(c)) digits.push_back(code);
    return;
  }
  const auto* mark = std::find_if(std::begin(kMarkClasses), std::end(kMarkClasses),
                                  [code](const CodeClass& entry) { return entry.code == code; });
  if (mark == std::end(kMarkClasses)) {
    codes.push_back(kInputUnknownCode);
    classes.push_back(kClassUnrecognised);
    return;
  }
  codes.push_back(mark->code);
  classes.push_back(mark->cls);
}

// The reading of every character, made once from AddReading itself.
const PositionReadings::SingleReading& PositionReadings::ReadingOf(unsigned char c) {
  static const std::array<SingleReading, 256> readings = [] {
    std::array<SingleReading, 256> table{};
    PositionReadings scratch;
    for (std::size_t i = 0; i < table.size(); ++i) {
      scratch.codes.clear();
      scratch.digits.clear();
      scratch.classes.clear();
      scratch.AddReading(static_cast<unsigned char>(i));
      table[i].code = scratch.codes.front();
      table[i].cls = scratch.classes.front();
      table[i].digit = scratch.digits.empty() ? kInputUnknownCode : scratch.digits.front();
    }
    return table;
  }();
  return readings[c];
}

int PositionReadings::Classify(const char* last, int count) {
  codes.clear();
  digits.clear();
  classes.clear();
  // Any count but 1 is mapped to '(' so that it takes the walk below, as does a lone parenthesis,
  // whose treatment depends on the profile.
  const auto only = static_cast<unsigned char>(count == 1 ? last[0] : '(');
  if (only != '(' && only != ')') {
    // A position of one character: its reading as AddReading gives it.
    const SingleReading& reading = ReadingOf(only);
    codes.push_back(reading.code);
    digits.push_back(reading.digit);
    classes.push_back(reading.cls);
    return reading.cls;
  }
  const bool parenthesesCount = lookupOptions.Profile() == kParenthesesProfile;
  for (int i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(last[-i]);
    if ((c == '(' || c == ')') && !parenthesesCount) continue;
    AddReading(c);
  }
  // When every character was passed over, or count is 0, codes stays empty while digits and
  // classes still get their filler.
  if (digits.empty()) digits.push_back(kInputUnknownCode);
  if (classes.empty()) classes.push_back(kClassUnrecognised);
  if (classes.size() == 1) return classes.front();
  const auto isLetter = [](std::uint8_t cls) { return cls == kClassLetter || cls == kClassLowerLetter; };
  bool anyDigit = false;
  bool anyLetter = false;
  for (const std::uint8_t cls : classes) {
    if (cls == kClassDigit) {
      anyDigit = true;
    } else if (isLetter(cls)) {
      anyLetter = true;
    } else {
      return kClassUnrecognised;
    }
  }
  // Only letters and digits get this far. With "(1I)" and its parentheses passed over, classes
  // holds a letter, then a digit, so both flags are set and the answer is kClassMixedReadings.
  if (!anyLetter) return kClassDigitReadings;
  return anyDigit ? kClassMixedReadings : kClassLetterReadings;
}
