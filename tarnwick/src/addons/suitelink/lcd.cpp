/*
 * Hands a ZIP+4 add-on lookup to the DPV routine over the given image, leaving a trailing partial
 * entry uncounted.
 */
#include "addons/suitelink/lcd.h"

#include "addons/dpv/zip4_translation.h"

namespace slk {

Lcd::Lcd(const std::uint8_t* image, std::uint32_t size)
    : image_(image), size_(size), entryCount_(size / dpv::kTranslationEntryLength) {}

Lcd::~Lcd() = default;

bool Lcd::TranslateAddOn(const char zip9[9], char addOn[4]) const {
  return dpv::TranslateZip4AddOn(image_, entryCount_, zip9, addOn);
}

}  // namespace slk
