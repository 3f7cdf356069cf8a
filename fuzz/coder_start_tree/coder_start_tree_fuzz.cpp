// Feeds arbitrary text to the protected-value coder as the start tree that
// the settings hold ("CoderStartTree" in "ProtectedValues"). The first line
// of the input is the setting; the rest, up to a NUL, is a password.
// A tree the reader refuses is refused with the invalid-argument error, and
// storing the password through the task property store then fails the same
// way and stores nothing. A tree it accepts passes the tree check, writes to
// a text that reads back to the same tree, and stores the password so that a
// fresh store reads it back exactly; any text the tree decodes codes back to
// bytes that decode to the same text. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "errorhandling/GenericError.h"
#include "fuzz_setup.h"
#include "generalcode/ConfigAccess.h"
#include "platform/cstring.h"
#include "tasksupport/AdaptiveHuffmanCoder.h"
#include "tasksupport/TaskPropertyIds.h"
#include "tasksupport/USProperties.h"
#include "testing/environment.h"

namespace {

using ErrorHandling::CGenericError;
using platform::CString;
using USImplementation::CUSProperties;
namespace PropertyId = USImplementation::TaskPropertyId;

constexpr const char* kSettingsFile = "Vokra.INI";

using fuzzing::Check;

std::unique_ptr<CUSProperties> NewStore() {
  auto store = std::make_unique<CUSProperties>();
  store->Reset();
  return store;
}

CString StoredPassword() {
  CString out;
  Configuration::ReadConfigString("Generic Template", "RellquistPassword", "<none>", out, kSettingsFile);
  return out;
}

// The coder started from the tree decodes the text, or refuses it; what it
// decodes codes back to a text that decodes the same.
void CheckDecodes(const HuffmanStartTree& tree, const std::string& text) {
  std::string plain = text;
  {
    CAdaptiveHuffmanCoder decoder(tree);
    if (DecodeProtectedValue(decoder, plain).IsError()) {
      Check(plain == text);
      return;
    }
  }
  std::string coded = plain;
  CAdaptiveHuffmanCoder encoder(tree);
  Check(!EncodeProtectedValue(encoder, coded).IsError());
  CAdaptiveHuffmanCoder again(tree);
  Check(!DecodeProtectedValue(again, coded).IsError() && coded == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  static const testkit::ScopedEnv noLogSettings("OSTRELLOGINI", std::nullopt);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string setting = input.substr(0, newline);
  const std::string password = newline == std::string::npos ? "" : std::string(input.c_str() + newline + 1);
  system.root().WriteFile(std::string("windows/") + kSettingsFile,
                          "[ProtectedValues]\r\nCoderStartTree=" + setting + "\r\n");

  CString treeText;
  Configuration::ReadConfigString("ProtectedValues", "CoderStartTree", "", treeText, kSettingsFile);
  HuffmanStartTree tree;
  CGenericError parsed = CGenericError::NoError();
  if (treeText.IsEmpty()) {
    tree = BuiltInHuffmanStartTree();
  } else {
    parsed = ParseHuffmanStartTree(treeText.str(), tree);
  }

  const CString before = StoredPassword();
  const CGenericError stored = NewStore()->SetStringProperty(PropertyId::RellquistPassword, password.c_str());
  if (parsed.IsError()) {
    Check(parsed.type == ErrorHandling::ErrorType::InvalidArgument);
    Check(tree.empty());
    Check(!password.empty() ? stored.IsError() && stored.type == parsed.type : !stored.IsError());
    if (!password.empty()) Check(StoredPassword() == before);
    return 0;
  }
  Check(!CheckHuffmanStartTree(tree).IsError());
  HuffmanStartTree again;
  Check(!ParseHuffmanStartTree(FormatHuffmanStartTree(tree), again).IsError() && again == tree);

  Check(!stored.IsError());
  CString out;
  Check(!NewStore()->GetStringProperty(PropertyId::RellquistPassword, out).IsError());
  Check(out.str() == password);
  CheckDecodes(tree, password);
  return 0;
}
