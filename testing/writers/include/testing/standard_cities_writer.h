#pragma once
// Writer of the standard cities list, "standard_cities.txt": a text file of
// one line per ZIP Code and city name, the ZIP Code in the first 5
// characters and the city from the 6th on, in ascending order of the first
// 5 characters. The regular line is 33 characters: the city padded with
// blanks to 28. Lines end in CR LF or LF.

#include <cstddef>
#include <string>
#include <vector>

namespace testkit {

struct StandardCityLine {
  std::string zip;   // written as given, cut or padded with blanks to 5
  std::string city;  // written as given; padded to 28 when the file pads
};

struct StandardCitiesLayout {
  bool padded = true;       // cities padded with blanks to 28 characters
  bool crLf = true;         // CR LF line ends, else LF
  bool lastLineEnd = true;  // the last line has its line end too
  bool sorted = true;       // lines put in order of their ZIP (stable)
};

inline constexpr std::size_t kStandardCityNameWidth = 28;
inline constexpr const char* kStandardCitiesFileName = "standard_cities.txt";

// One line without its line end.
std::string StandardCitiesLine(const StandardCityLine& line, bool padded);
// The whole file.
std::string StandardCitiesText(std::vector<StandardCityLine> lines, const StandardCitiesLayout& layout = {});

}  // namespace testkit
