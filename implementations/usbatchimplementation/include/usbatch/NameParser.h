#pragma once
// The name parser the batch task hands a record's name fields to when the
// output list asks for name fields. The task holds it behind this interface;
// the engine's parser is given by CreateNameParser.

#include <memory>
#include <optional>
#include <string>

namespace USImplementation {

// The five parts of a personal name as the record fields carry them.
struct NameParts {
  std::string salutation;
  std::string first;
  std::string middle;
  std::string last;
  std::string suffix;
};

class INameParser {
 public:
  virtual ~INameParser() = default;
  // 0 when the parser is ready; any other value when it cannot work.
  virtual int Initialize() = 0;
  // The parts of the name given by the input fields, each normalised and,
  // when a casing mode is given, cased by it (0 upper, 1 lower, 2 proper; any
  // other mode leaves the case).
  virtual NameParts ParseName(const NameParts& input, std::optional<int> casingMode) = 0;
};

// The engine's name parser: each field is cut into words and separators over
// the built-in name vocabulary, with titles, particles and care-of forms of
// several words kept together, then re-cased and joined by single blanks.
// Initialize builds the vocabulary's word map.
std::unique_ptr<INameParser> CreateNameParser();

}  // namespace USImplementation
