#pragma once
// Writes the two text lists of the AMS data from their line format:
// "ews.txt" (ZIP Code, then the street in 83 characters, or what a shorter
// line leaves) and "ora.txt"
// (ZIP Code, alias street and base street in 36 characters each, a code
// letter). Lines have one fixed length, blank-filled, and end in LF or
// CR LF; an optional first line is a header that begins with a letter.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct AmsListSpec {
  std::optional<std::string> header;
  bool crlf = false;
  std::size_t width = 90;  // characters of a line before its end
};

struct AmsEwsLine {
  std::string zip;  // written as given, in five characters
  std::string street;
};

struct AmsOraLine {
  std::string zip;
  std::string alias;
  std::string base;
  char code = ' ';
};

std::vector<unsigned char> AmsEwsListBytes(const std::vector<AmsEwsLine>& lines, const AmsListSpec& spec = {});
std::vector<unsigned char> AmsOraListBytes(const std::vector<AmsOraLine>& lines, const AmsListSpec& spec = {});

}  // namespace testkit
