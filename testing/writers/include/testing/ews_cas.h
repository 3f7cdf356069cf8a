#pragma once
// Writes EWS.cas: the 20-byte data-file head (its length the file's size),
// then 89-byte text lines ending in carriage return and line feed: a header
// line, then one line per street with the ZIP Code (bytes 0-4), the
// pre-directional (5-6), the street name (7-34), the suffix (35-38) and the
// post-directional (39-40); bytes 41-86 are filled with blanks.

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct EwsLine {
  std::string zip;  // written as given, cut or padded to five characters
  std::string preDirectional;
  std::string name;
  std::string suffix;
  std::string postDirectional;
};

std::vector<std::uint8_t> WriteEwsCas(const std::vector<EwsLine>& lines,
                                      const std::string& headerLine = "EWS STREETS");

}  // namespace testkit
