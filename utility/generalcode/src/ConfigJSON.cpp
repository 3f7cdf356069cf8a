/*
 * Holds the configuration as one JSON object whose members are sections, each an object of text
 * values, and makes it available through an atomic pointer. Loading parses the text, hands the
 * object to an owner and then publishes the pointer; discarding clears the pointer but keeps the
 * object. Access to the document goes through lock_ of that object, while loading and discarding
 * take jsonConfigurationLock. Single values are read through ReadValue and written through
 * SetValue, and whole sections have their own methods.
 */
#include "generalcode/ConfigJSON.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "generalcode/LoadTimeConstants.h"
#include "platform/text.h"

namespace Configuration {

namespace {

// Published only after the document has been parsed; replaced only after a
// discard.
std::atomic<ConfigJSON*> instance{nullptr};

// Destroys the configurations when the library's static objects go. A
// discarded one is kept, since a caller may still be reading it.
struct InstanceOwner {
  std::vector<std::unique_ptr<ConfigJSON>> owned;
  // The body runs before the members are destroyed, so the pointer is already null when the
  // configurations go.
  ~InstanceOwner() { instance.store(nullptr); }
};
InstanceOwner instanceOwner;

// Passing the allocator makes the value copy the characters into the document, so the source
// string may go away afterwards. The explicit length keeps embedded NULs.
rapidjson::Value Text(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
  return rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

std::string ValueText(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// The first member of an object with that name, or end.
rapidjson::Value::MemberIterator Member(rapidjson::Value& object, const std::string& name) {
  // StringRef copies nothing; the name has to live only for the search.
  return object.FindMember(rapidjson::StringRef(name.c_str(), name.size()));
}

}  // namespace

// Gives null for malformed text and for a root that is not an object. The other methods rely on
// this, since they search the root for members without testing its type.
std::unique_ptr<ConfigJSON> ConfigJSON::Parse(const std::string& text) {
  std::unique_ptr<ConfigJSON> config(new ConfigJSON());
  config->document_.Parse(text.c_str(), text.size());
  if (config->document_.HasParseError() || !config->document_.IsObject()) return nullptr;
  return config;
}

// Takes no lock: the caller must hold lock_ and use the pointer only while holding it, because a
// write can move or remove members.
rapidjson::Value* ConfigJSON::FindSection(const std::string& section) {
  auto it = Member(document_, section);
  if (it == document_.MemberEnd() || !it->value.IsObject()) return nullptr;
  return &it->value;
}

// The text is copied out under the lock. On a false answer out is empty.
bool ConfigJSON::ReadValue(const std::string& section, const std::string& key, std::string& out) {
  std::lock_guard lock(lock_);
  out.clear();
  rapidjson::Value* s = FindSection(section);
  if (s == nullptr) return false;
  auto it = Member(*s, key);
  // Only text values are ever written; anything else counts as absent.
  if (it == s->MemberEnd() || !it->value.IsString()) return false;
  out = ValueText(it->value);
  return true;
}

// Adds to out or overwrites equal keys, without clearing it first. Members that are not text are
// passed over.
bool ConfigJSON::ReadSection(const platform::CString& section, SectionMap& out, bool lowerCase) {
  std::lock_guard lock(lock_);
  rapidjson::Value* s = FindSection(section.str());
  if (s == nullptr) return false;
  for (auto it = s->MemberBegin(); it != s->MemberEnd(); ++it) {
    if (!it->value.IsString()) continue;
    std::string name = ValueText(it->name);
    std::string value = ValueText(it->value);
    if (lowerCase) {
      name = platform::ToLowerAscii(name);
      value = platform::ToLowerAscii(value);
    }
    out[platform::CString(std::move(name))] = platform::CString(std::move(value));
  }
  return true;
}

// Replaces the section as a whole: keys that are missing from map are gone afterwards.
bool ConfigJSON::WriteSection(const platform::CString& section, const SectionMap& map) {
  std::lock_guard lock(lock_);
  auto& allocator = document_.GetAllocator();
  rapidjson::Value object(rapidjson::kObjectType);
  for (const auto& [key, value] : map) object.AddMember(Text(key.str(), allocator), Text(value.str(), allocator), allocator);
  auto it = Member(document_, section.str());
  // AddMember does not look for an existing name, and searches return the first match, so an old
  // section left in place would hide the new one.
  if (it != document_.MemberEnd()) document_.RemoveMember(it);
  document_.AddMember(Text(section.str(), allocator), object, allocator);
  return true;
}

// A section that does not exist also counts as deleted.
bool ConfigJSON::DeleteSection(const platform::CString& section) {
  std::lock_guard lock(lock_);
  auto it = Member(document_, section.str());
  if (it != document_.MemberEnd()) document_.RemoveMember(it);
  return true;
}

bool ConfigJSON::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  std::lock_guard lock(lock_);
  auto& allocator = document_.GetAllocator();
  auto sit = Member(document_, section);
  if (sit == document_.MemberEnd()) {
    rapidjson::Value object(rapidjson::kObjectType);
    object.AddMember(Text(key, allocator), Text(value, allocator), allocator);
    document_.AddMember(Text(section, allocator), object, allocator);
    return true;
  }
  // A section holding something other than an object loses that content and becomes an empty
  // object, which AddMember needs.
  if (!sit->value.IsObject()) sit->value.SetObject();
  auto kit = Member(sit->value, key);
  if (kit != sit->value.MemberEnd()) {
    kit->value = Text(value, allocator);
  } else {
    sit->value.AddMember(Text(key, allocator), Text(value, allocator), allocator);
  }
  return true;
}

bool ConfigJSON::WriteString(const platform::CString& section, const platform::CString& key,
                             const platform::CString& value) {
  return SetValue(section.str(), key.str(), value.str());
}

bool ConfigJSON::ReadString(const platform::CString& section, const platform::CString& key,
                            const platform::CString& defaultText, platform::CString& out) {
  std::string value;
  if (ReadValue(section.str(), key.str(), value)) {
    out = std::move(value);
    return true;
  }
  out = defaultText;
  return false;
}

int ConfigJSON::ReadInt(const platform::CString& section, const platform::CString& key, int defaultValue) {
  std::string value;
  // A stored empty text gives the default here, although ReadString reports it as found.
  if (!ReadValue(section.str(), key.str(), value) || value.empty()) return defaultValue;
  // Parsing stops at the first character that is no digit: "12abc" gives 12, and "abc" gives 0
  // rather than the default.
  const long parsed = std::strtol(value.c_str(), nullptr, 10);
  // These bounds matter where long is wider than int. Where both have 32 bits, strtol already
  // stops at the same limits.
  if (parsed > INT_MAX) return INT_MAX;
  if (parsed < INT_MIN) return INT_MIN;
  return static_cast<int>(parsed);
}

// The registry key is not used: all values go into the one section registrySectionName, told apart
// by name alone. The result is a reference to the caller's own out.
ErrorHandling::CGenericError& ConfigJSON::WriteRegistryValue(ErrorHandling::CGenericError& out,
                                                             platform::registry::Key /*key*/,
                                                             const platform::CString& name,
                                                             const platform::CString& value) {
  SetValue(registrySectionName, name.str(), value.str());
  out = ErrorHandling::CGenericError::NoError();
  return out;
}

// The first load wins: while a configuration is published, further text is ignored without being
// parsed.
void LoadJsonConfiguration(const std::string& text) {
  if (instance.load() != nullptr) return;
  std::lock_guard lock(jsonConfigurationLock);
  // Tested again because another thread may have finished loading while this one waited for the
  // lock.
  if (instance.load() != nullptr) return;
  std::unique_ptr<ConfigJSON> config = ConfigJSON::Parse(text);
  // Nothing has been published at this point, so a later call with valid text can still succeed.
  if (!config) throw std::runtime_error("Unable to load JSON configuration data.");
  // Ownership is settled before the pointer becomes visible to readers.
  instanceOwner.owned.push_back(std::move(config));
  instance.store(instanceOwner.owned.back().get());
}

ConfigJSON* GetJsonConfiguration() { return instance.load(); }

// A pointer obtained earlier stays valid, because the owner keeps the object. The next load
// publishes a new one.
void DiscardJsonConfiguration() {
  std::lock_guard lock(jsonConfigurationLock);
  instance.store(nullptr);
}

}  // namespace Configuration
