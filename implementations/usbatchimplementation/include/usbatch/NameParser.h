#pragma once
// The name parser the batch task hands a record's name fields to when the
// output list asks for name fields. The task holds it behind this interface;
// the engine's parser is given by CreateNameParser.

#include <memory>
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
  // The parts of the name given by the input fields.
  virtual NameParts ParseName(const NameParts& input) = 0;
};

// The engine's name parser. Name parsing is not part of the engine yet: its
// Initialize reports failure, so a batch that asks for name fields fails
// validation with "The Name Parser failed to Initialize.".
std::unique_ptr<INameParser> CreateNameParser();

}  // namespace USImplementation
