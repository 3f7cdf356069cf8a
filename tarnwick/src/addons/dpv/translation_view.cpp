/*
 * Counts the whole entries of a borrowed translation image once, at construction, and hands each
 * add-on lookup to TranslateZip4AddOn with that count.
 */
#include "addons/dpv/translation_view.h"

#include "addons/dpv/zip4_translation.h"

namespace dpv {

TranslationView::TranslationView(const std::uint8_t* image, std::uint32_t size)
    : image_(image), size_(size), entryCount_(size / kTranslationEntryLength) {}

TranslationView::~TranslationView() = default;

bool TranslationView::TranslateAddOn(const char zip9[9], char addOn[4]) const {
  return TranslateZip4AddOn(image_, entryCount_, zip9, addOn);
}

}  // namespace dpv
