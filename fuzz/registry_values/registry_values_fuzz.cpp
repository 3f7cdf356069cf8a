// Feeds arbitrary bytes to the registry store as the value file of a key.
// Every name that the text spells in the store's hex form is looked up:
// a value found reads the same through every buffer size (too small gives
// ERROR_MORE_DATA and the size needed). Setting a new value and deleting it
// again changes no value that was readable before, and the new value reads
// back exactly as it was set. Enumerating lists as many values as the key's
// count says, each of which reads as enumerated, and the key, having no
// subkeys, can be deleted. Anything else stops the run.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_setup.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "testing/environment.h"

namespace {

namespace reg = platform::registry;

using fuzzing::Check;

struct StoredValue {
  std::uint32_t type = 0;
  std::string data;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// Names of up to 31 bytes written as "x" and lowercase hex digits anywhere in
// the text; many of them name nothing, which is a case worth asking about too.
std::vector<std::string> CandidateNames(const std::string& text) {
  std::vector<std::string> names{"", "Path"};
  std::istringstream words(text);
  std::string word;
  while (words >> word && names.size() < 18) {
    if (word[0] != 'x' || word.size() % 2 == 0 || word.size() > 63) continue;
    std::string name;
    bool hex = true;
    for (std::size_t i = 1; i + 1 < word.size() && hex; i += 2) {
      const std::string pair = word.substr(i, 2);
      hex = pair.find_first_not_of("0123456789abcdef") == std::string::npos;
      if (hex) name.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    }
    if (hex) names.push_back(name);
  }
  return names;
}

// A value read with a buffer of the size asked for first; a smaller buffer
// gives ERROR_MORE_DATA and the size needed, and the text read stops within
// the value.
std::optional<StoredValue> ReadValue(reg::Key key, const std::string& name) {
  StoredValue value;
  std::uint32_t size = 0;
  const std::uint32_t rc = reg::QueryValue(key, name, &value.type, nullptr, &size);
  if (rc == platform::ERROR_FILE_NOT_FOUND) return std::nullopt;
  Check(rc == platform::ERROR_SUCCESS);
  std::vector<char> buffer(size + 1);  // never empty: a null buffer asks for the size
  std::uint32_t exact = size;
  Check(reg::QueryValue(key, name, nullptr, buffer.data(), &exact) == platform::ERROR_SUCCESS && exact == size);
  value.data.assign(buffer.data(), size);
  if (size > 0) {
    std::uint32_t smaller = size - 1;
    Check(reg::QueryValue(key, name, nullptr, buffer.data(), &smaller) == platform::ERROR_MORE_DATA);
    Check(smaller == size);
  }
  std::string text;
  const std::uint32_t textRc = reg::QueryStringValue(key, name, &text, 8);
  Check(textRc == platform::ERROR_SUCCESS || textRc == platform::ERROR_MORE_DATA ||
        textRc == platform::ERROR_INVALID_PARAMETER);
  if (textRc == platform::ERROR_SUCCESS) Check(text.size() <= 8 && value.data.compare(0, text.size(), text) == 0);
  return value;
}

// A value read at once into a buffer larger than any value of the file.
std::optional<StoredValue> QuickRead(reg::Key key, const std::string& name, std::uint32_t largest) {
  StoredValue value;
  std::vector<char> buffer(largest + 1);
  std::uint32_t size = largest + 1;
  const std::uint32_t rc = reg::QueryValue(key, name, &value.type, buffer.data(), &size);
  if (rc == platform::ERROR_FILE_NOT_FOUND) return std::nullopt;
  Check(rc == platform::ERROR_SUCCESS && size <= largest);
  value.data.assign(buffer.data(), size);
  return value;
}

using Values = std::map<std::string, std::optional<StoredValue>>;

Values ReadAll(reg::Key key, const std::vector<std::string>& names, std::uint32_t largest) {
  Values values;
  for (const std::string& name : names) values.emplace(name, QuickRead(key, name, largest));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const testkit::IsolatedSystem system;
  const std::string text(reinterpret_cast<const char*>(data), size);
  system.root().WriteFile("registry/HKEY_LOCAL_MACHINE/Fuzz/.values", text);

  reg::Key key = nullptr;
  Check(reg::OpenKey(reg::LocalMachine(), "Fuzz", reg::KEY_ALL_ACCESS, &key) == platform::ERROR_SUCCESS);
  const std::vector<std::string> names = CandidateNames(text);
  Values before;
  for (const std::string& name : names) before.emplace(name, ReadValue(key, name));

  // A name no candidate can spell (candidates are at most 31 bytes).
  const std::string added(40, '\x7f');
  const std::string bytes = text.substr(0, 64);
  const auto largest = static_cast<std::uint32_t>(text.size());
  Check(reg::SetValue(key, added, reg::REG_BINARY, bytes.data(), static_cast<std::uint32_t>(bytes.size())) ==
        platform::ERROR_SUCCESS);
  Check(ReadValue(key, added) == StoredValue{reg::REG_BINARY, bytes});
  Check(ReadAll(key, names, largest) == before);
  Check(reg::DeleteValue(key, added) == platform::ERROR_SUCCESS);
  Check(!QuickRead(key, added, largest));
  Check(ReadAll(key, names, largest) == before);

  std::uint32_t subKeys = 1;
  std::uint32_t count = 0;
  Check(reg::QueryKeyCounts(key, &subKeys, &count) == platform::ERROR_SUCCESS && subKeys == 0);
  std::uint32_t listed = 0;
  std::string name;
  StoredValue value;
  while (reg::EnumValue(key, listed, &name, &value.type, &value.data) == platform::ERROR_SUCCESS) {
    Check(QuickRead(key, name, largest) == value);
    ++listed;
  }
  Check(listed == count && platform::GetLastError() == platform::ERROR_NO_MORE_ITEMS);
  reg::CloseKey(key);
  Check(reg::DeleteKey(reg::LocalMachine(), "Fuzz") == platform::ERROR_SUCCESS);
  Check(reg::OpenKey(reg::LocalMachine(), "Fuzz", reg::KEY_READ, &key) == platform::ERROR_FILE_NOT_FOUND);
  return 0;
}
