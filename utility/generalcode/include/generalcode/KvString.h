#pragma once
// The engine's string object and the owning handles through which texts are
// handed to hosts.

#include <memory>
#include <string>

#include "tolvane/IKvString.h"

namespace GeneralCode {

class KvStringImp final : public IKvString {
 public:
  explicit KvStringImp(std::string text) : text_(std::move(text)) {}
  const char* GetString() override { return text_.c_str(); }

 private:
  std::string text_;
};

using KvStringHandle = std::unique_ptr<IKvString>;

KvStringHandle CreateKvStringFromStdString(const std::string& text);
// Takes the text's storage.
KvStringHandle CreateKvStringFromStdString(std::string&& text);
// text must not be null.
KvStringHandle CreateKvStringFromChars(const char* text);

// Moves a string into a caller's slot, destroying the string the slot held.
void StoreKvString(IKvString** slot, KvStringHandle value);

}  // namespace GeneralCode
