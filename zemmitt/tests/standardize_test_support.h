/*
 * Turns plain line texts into a parsed address, runs it through the standardization pass and
 * renders the result as short strings that a test can compare. Standardize goes from Lines through
 * MakeParsed to standardize_address, while Cut stops earlier, at the tokenizer. Both write to the
 * shared object behind standardize_lists() before they call the library, so a setting made for one
 * call is still there for the next. Summary and Describe work on their results and leave them
 * unchanged.
 */
#pragma once
// Helpers of the standardization tests: a parsed address built from lines,
// run through the pass, and the words of a line as the tokenizer cuts them.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lookup/engine_records.h"
#include "rules/standardize.h"
#include "rules/standardize_rules.h"
#include "rules/token_list.h"
#include "support/strutil.h"

namespace standardize_test {

struct Lines {
  std::string line1;
  std::string line2;
  std::string line3;
  std::uint8_t options = 0;
  char mode = '3';
  std::string statename;
};

inline zemmitt::PARSED_ADDR MakeParsed(const Lines& lines) {
  // Value initialization clears the fields that are not set below, so fields left unfilled read as
  // empty strings in Summary.
  zemmitt::PARSED_ADDR parsed{};
  parsed.mode = lines.mode;
  parsed.options = lines.options;
  // The limit is the size of the destination field, so it follows the record if a field changes
  // length.
  zemmitt::bounded_copy(parsed.adl1, lines.line1.c_str(), sizeof parsed.adl1);
  zemmitt::bounded_copy(parsed.adl2, lines.line2.c_str(), sizeof parsed.adl2);
  zemmitt::bounded_copy(parsed.adl3, lines.line3.c_str(), sizeof parsed.adl3);
  zemmitt::bounded_copy(parsed.statename, lines.statename.c_str(), sizeof parsed.statename);
  parsed.addon = -1;
  return parsed;
}

inline zemmitt::PARSED_ADDR Standardize(const Lines& lines) {
  // The flag lives in shared state and is reset on each call, so a value left by an earlier test
  // cannot change this result.
  zemmitt::standardize_lists().puerto_rico = false;
  zemmitt::PARSED_ADDR parsed = MakeParsed(lines);
  zemmitt::standardize_address(&parsed);
  return parsed;
}

inline std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  // Holds a blank, two hex digits and the terminator. Bytes 0x12 and 0xAB give "12 AB".
  char part[4];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(part, sizeof part, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += part;
  }
  return text;
}

inline std::string StreetKey(const zemmitt::PARSED_ADDR& parsed) { return Hex(parsed.namekey, 4); }

// The words of a line cut with the classes of a line kind (before classification).
inline std::vector<zemmitt::TOKEN_REC> Cut(const std::string& line, int line_kind) {
  zemmitt::standardize_lists().line_kind = line_kind;
  zemmitt::TOKEN_REC list[zemmitt::TOKEN_LIST_STORAGE] = {};
  // The tokenizer is given a writable, terminated buffer, so the caller's line stays as it was.
  std::vector<char> text(line.begin(), line.end());
  text.push_back('\0');
  zemmitt::tokenize_line(list, text.data());
  std::vector<zemmitt::TOKEN_REC> words;
  // The slot limit is tested before the class is read, and the first empty entry ends the words.
  for (int i = 0; i < zemmitt::TOKEN_LIST_SLOTS && list[i].cls != zemmitt::CLS_EMPTY; ++i) words.push_back(list[i]);
  return words;
}

// "text/cls/closed" for each word, blank-separated.
inline std::string Describe(const std::vector<zemmitt::TOKEN_REC>& words) {
  std::string text;
  for (const auto& w : words) {
    if (!text.empty()) text += ' ';
    text += std::string(w.text) + "/" + w.cls + "/" + w.closed;
  }
  return text;
}

// The filled delivery-line fields as "name=value" pairs.
inline std::string Summary(const zemmitt::PARSED_ADDR& p) {
  std::string text;
  auto add = [&text](const char* name, const char* value) {
    if (value[0] == '\0') return;
    if (!text.empty()) text += ' ';
    text += std::string(name) + "=" + value;
  };
  add("num", p.ppnum);
  add("pre", p.ppre1);
  add("pre2", p.ppre2);
  add("name", p.ppnam);
  add("suf1", p.psuf1);
  add("suf", p.psuf2);
  add("post1", p.ppst1);
  add("post", p.ppst2);
  add("unit", p.punit);
  add("sec", p.psnum);
  add("unit2", p.punit2);
  add("sec2", p.psnum2);
  add("route", p.prote);
  add("line2", p.secline);
  add("line3", p.line3);
  add("left", p.leftover);
  bool key = false;
  // The key is shown as soon as one of its bytes is set, though StreetKey prints just the first
  // four.
  for (std::uint8_t b : p.namekey) key = key || b != 0;
  if (key) add("key", StreetKey(p).c_str());
  return text;
}

// A parsed address of line 1 (and lines 2 and 3) with options.
inline Lines Delivery(const char* line1, std::uint8_t options = 0, const char* line2 = "", const char* line3 = "") {
  Lines lines;
  lines.line1 = line1;
  lines.line2 = line2;
  lines.line3 = line3;
  lines.options = options;
  return lines;
}

}  // namespace standardize_test
