#pragma once
// Whether a file or folder exists. Paths may use "\" or "/" and end in one
// backslash (then dropped; a path still ending in a separator names
// nothing); names are found regardless of case. A path whose last part holds
// the wildcards '*' or '?' asks whether anything matches it.

#include <string>

class FileProbe {
 public:
  bool Exists(std::string path) const;
};
