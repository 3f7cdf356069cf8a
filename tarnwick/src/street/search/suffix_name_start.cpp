// Whether a text begins with a suffix's full name or abbreviation.
#include <string>
#include <string_view>

#include "database/access/coded_words.h"

bool StartsWithSuffixName(std::string_view text, int code) {
  std::string name;
  std::string abbreviation;
  GetSuffixNameAndAbbreviation(code, name, abbreviation);
  return (!name.empty() && text.starts_with(name)) || (!abbreviation.empty() && text.starts_with(abbreviation));
}
