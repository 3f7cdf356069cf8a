#pragma once
// The SuiteLink view of the shared ZIP+4 translation image: the add-on
// that goes into a SuiteLink key.

#include "addons/dpv/translation_view.h"

namespace slk {

class Lcd : public dpv::TranslationView {
 public:
  using dpv::TranslationView::TranslationView;
};

}  // namespace slk
