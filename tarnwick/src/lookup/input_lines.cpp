/*
 * Keeps the lines back to back in one block, where a line's start is not stored but summed from
 * the lengths before it. New text passes the admission filter, is copied behind the last line and
 * only then counted, because the free space is found from the count. The later passes work on the
 * stored block: normalising and the look-alike pass can change lengths and so repack the lines,
 * while the hyphen, slash and reversal passes leave every length as it was.
 */
#include "lookup/input_lines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "lookup/input_line_filter.h"
#include "lookup/lookup_options.h"
#include "platform/text.h"

namespace {

// The line a repair of the admission filter applies to.
constexpr int kRepairedLine = 1;

// Removes the character at i of a text of length n; the freed last byte
// becomes zero.
void RemoveAt(char* text, int i, int n) {
  std::memmove(text + i, text + i + 1, static_cast<std::size_t>(n - i - 1));
  text[n - 1] = '\0';
}

bool IsBlankOnly(const char* text, int length) {
  return std::all_of(text, text + length, [](char c) { return c == ' '; });
}

// "P ' WAY" around the apostrophe at i of a text of length n.
bool IsSplitParkway(const char* text, int i, int n) {
  return i >= 2 && i + 4 < n && text[i - 2] == 'P' && text[i - 1] == ' ' && text[i + 1] == ' ' &&
         std::memcmp(text + i + 2, "WAY", 3) == 0;
}


}  // namespace

void InputLines::Clear() {
  count = 0;
  lengths.fill(0);
  text.fill('\0');
}

int InputLines::LineStart(int index) const {
  int start = 0;
  for (int i = 0; i < index && i < kMaxLines; ++i) start += lengths[static_cast<std::size_t>(i)];
  return start;
}

int InputLines::AddLine(char* line, int length) {
  if (line == nullptr || length <= 0) return 0;
  if (!FilterLine(line, length)) return 0;
  const int stored = AppendText(line, length);
  if (stored > 0) lengths[static_cast<std::size_t>(count++)] = static_cast<std::int16_t>(stored);
  return stored;
}

int InputLines::AppendText(const char* line, int length) {
  const int used = TotalLength();
  // A text that ends exactly at byte 800 still fits. As count is left alone, a second call without
  // AddLine writes over the same bytes.
  if (count >= kMaxLines || length <= 0 || used + length > kTextSize) return 0;
  std::memcpy(text.data() + used, line, static_cast<std::size_t>(length));
  return length;
}

bool InputLines::FilterLine(char* line, int& length) const {
  const int n = length;
  const bool rule38 = lookupOptions.Get(Option::kProfileNineRules) != 0;
  // count has not been raised for this line yet, so it is the index the line will get: the repairs
  // touch the second line only.
  const bool repairedLine = count == kRepairedLine;
  int depth = 0;
  int nesting = 0;
  bool result = true;
  // n keeps the length from before the repairs; RemoveAt zeroes the freed bytes, so later steps
  // read zeros there rather than leftover text.
  for (int i = 0; i < n; ++i) {
    const char c = line[i];
    bool countBrackets = true;
    if (rule38 && repairedLine && i == 0 && (c == '*' || c == '"' || c == '%')) {
      // The character moving into its place is not examined.
      RemoveAt(line, 0, length--);
      continue;
    }
    if (rule38 && c == '\'') {
      if (repairedLine && IsSplitParkway(line, i, length)) {
        // Turns "P ' WAY" into "PKWAY". The blank behind goes first, since removing the one at i -
        // 1 shifts everything from i down by one.
        line[i] = 'K';
        RemoveAt(line, i + 1, length--);
        RemoveAt(line, i - 1, length--);
        continue;
      }
      countBrackets = false;
    }
    if (countBrackets && c == ')') {
      --depth;
      --nesting;
    } else if (countBrackets && c == '(') {
      ++depth;
      ++nesting;
    }
    // Blanks the whole stretch during which the depth is outside 0 to 1, not just the bracket:
    // "A)BC" becomes "A" and three blanks.
    if (rule38 && repairedLine && (depth < 0 || depth > 1) && i < length) line[i] = ' ';
    // As unsigned, a closing bracket without an opening one gives a huge value, so this one test
    // refuses both -1 and 2.
    if (!rule38 && static_cast<unsigned>(nesting) > 1) {
      result = false;
      break;
    }
  }
  if (depth != 0) result = rule38;
  if (length <= 0 || IsBlankOnly(line, length)) return false;
  return result;
}

std::string InputLines::LineText(int index) const {
  if (index < 0 || index >= count) return {};
  return std::string(LineAt(index), static_cast<std::size_t>(lengths[static_cast<std::size_t>(index)]));
}

void InputLines::Normalize() {
  std::transform(text.begin(), text.end() - 1, text.begin(), [](char c) { return platform::ToUpperAscii(c); });
  int from = 0;
  int to = 0;
  char previous = '\0';
  for (int line = 0; line < count; ++line) {
    const int length = lengths[static_cast<std::size_t>(line)];
    int kept = 0;
    for (int i = 0; i < length; ++i) {
      const char c = text[static_cast<std::size_t>(from + i)];
      // previous is carried over from line to line, so "A " followed by " B" is stored as "A " and
      // "B" with lengths 2 and 1. Since to never passes from, the packing cannot overwrite text
      // still to be read.
      if (c == ' ' && previous == ' ') continue;
      text[static_cast<std::size_t>(to + kept++)] = c;
      previous = c;
    }
    from += length;
    to += kept;
    lengths[static_cast<std::size_t>(line)] = static_cast<std::int16_t>(kept);
  }
  std::fill(text.begin() + to, text.end(), '\0');
}

void InputLines::ApplyHyphenFilter(const InputLineFilter& filter) {
  text[kTextSize] = '\0';
  filter.ReplaceHyphens(text.data());
}

void InputLines::ApplySlashFilter(const InputLineFilter& filter) {
  std::array<char, kTextSize + 1> buffer{};
  for (int line = 0; line < count; ++line) {
    const auto length = static_cast<std::size_t>(lengths[static_cast<std::size_t>(line)]);
    // The stored line has no terminator of its own, so the filter gets a copy; exactly length
    // bytes come back and the next line stays untouched.
    std::memcpy(buffer.data(), LineAt(line), length);
    buffer[length] = '\0';
    filter.ReplaceSlashes(buffer.data());
    std::memcpy(LineAt(line), buffer.data(), length);
  }
}

void InputLines::ApplyLookAlikeFilter(const InputLineFilter& filter, int limit) {
  if (limit <= 0) return;
  const int size = std::min(limit, kTextSize + 1);
  InputLines rewritten;
  std::array<char, kTextSize + 1> buffer{};
  for (int line = 0; line < count; ++line) {
    const int length = std::min<int>(lengths[static_cast<std::size_t>(line)], size - 1);
    std::memcpy(buffer.data(), LineAt(line), static_cast<std::size_t>(length));
    buffer[static_cast<std::size_t>(length)] = '\0';
    filter.ExpandLookAlikes(buffer.data(), size);
    const int newLength = static_cast<int>(::strnlen(buffer.data(), static_cast<std::size_t>(size)));
    const int used = rewritten.TotalLength();
    // The first line that no longer fits ends the rewriting, so shorter lines after it are dropped
    // as well.
    if (used + newLength > kTextSize) break;
    std::memcpy(rewritten.text.data() + used, buffer.data(), static_cast<std::size_t>(newLength));
    rewritten.lengths[static_cast<std::size_t>(rewritten.count++)] = static_cast<std::int16_t>(newLength);
  }
  *this = rewritten;
}

void InputLines::ReverseGroupsOfLastLine() {
  if (count <= 0) return;
  char* line = LineAt(count - 1);
  const int length = lengths[static_cast<std::size_t>(count - 1)];
  for (int i = 0; i < length - 1; ++i) {
    if (line[i] != '(') continue;
    if (line[i + 1] == ')') continue;
    int close = i + 1;
    while (close < length && line[close] != ')' && line[close] != '(') ++close;
    // An unclosed group or a bracket inside a group ends the pass; groups already turned stay
    // turned, so "(AB)(CD" becomes "(BA)(CD".
    if (close >= length || line[close] == '(') return;
    std::reverse(line + i + 1, line + close);
    i = close;
  }
}
