#pragma once
// The DPV view of the shared ZIP+4 translation image ("lcd.dnx"): the add-on
// that goes into a delivery-point key.

#include "addons/dpv/translation_view.h"

namespace dpv {

class Lcd : public TranslationView {
 public:
  using TranslationView::TranslationView;
};

}  // namespace dpv
