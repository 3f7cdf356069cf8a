#pragma once
// A view of a shared ZIP+4 translation image: the add-on that goes into a
// DPV or SuiteLink key. The view only reads the image; its owner frees it
// after the last view is gone. The DPV and SuiteLink views (dpv::Lcd,
// slk::Lcd) are this view under their modules' names.

#include <cstdint>

#include "addons/dpv/data_file.h"

namespace dpv {

class TranslationView : public virtual DataFile {
 public:
  TranslationView(const std::uint8_t* image, std::uint32_t size);
  ~TranslationView() override;

  // True when the ZIP+4 is in the table; addOn receives 4 characters
  // without a terminator in every case.
  bool TranslateAddOn(const char zip9[9], char addOn[4]) const;

  std::uint32_t EntryCount() const { return entryCount_; }
  std::uint32_t Size() const { return size_; }

 private:
  const std::uint8_t* image_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t entryCount_ = 0;
};

}  // namespace dpv
