#include "usbatch/NameParser.h"

namespace USImplementation {

namespace {

// Until the engine parses names, the parser refuses to start; a record never
// reaches it.
class CNameParserUnavailable final : public INameParser {
 public:
  int Initialize() override { return 1; }
  NameParts ParseName(const NameParts& input) override { return input; }
};

}  // namespace

std::unique_ptr<INameParser> CreateNameParser() { return std::make_unique<CNameParserUnavailable>(); }

}  // namespace USImplementation
