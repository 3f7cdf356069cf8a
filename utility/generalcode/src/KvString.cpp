/*
 * Creates heap-allocated strings behind the IKvString interface and stores them in raw pointer
 * slots.
 */
#include "generalcode/KvString.h"

#include <utility>

namespace GeneralCode {

KvStringHandle CreateKvStringFromStdString(const std::string& text) { return std::make_unique<KvStringImp>(text); }

KvStringHandle CreateKvStringFromStdString(std::string&& text) {
  return std::make_unique<KvStringImp>(std::move(text));
}

KvStringHandle CreateKvStringFromChars(const char* text) { return std::make_unique<KvStringImp>(std::string(text)); }

void StoreKvString(IKvString** slot, KvStringHandle value) {
  // The slot gets its new string before the old one is deleted, so it isn't left dangling.
  IKvString* old = *slot;
  *slot = value.release();
  delete old;
}

}  // namespace GeneralCode
