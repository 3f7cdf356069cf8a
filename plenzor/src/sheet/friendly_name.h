#pragma once
// The printer's friendly name in the block that the shell's data object
// hands over: a 32-bit offset to the name at byte 0 and a 32-bit
// wide-character flag at byte 16, as in a dropped-files header.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/com.h"

namespace plenzor {

inline constexpr const char* kFriendlyNameFormat = "PrinterFriendlyName";
// The shell object that stands for "add a printer", which gets no page.
inline constexpr const char* kNewPrinterObjectName = "DovUvevu_NewObject";

// The name in a block of that size; E_FAIL when the block is shorter than
// its header, the offset lies outside it or the name has no end inside it.
platform::HRESULT ReadFriendlyNameBlock(const std::uint8_t* block, std::size_t size, std::string* name);
// Asks the data object for the block and reads it; E_INVALIDARG without a
// data object, E_FAIL for the new-printer object.
platform::HRESULT GetPrinterFriendlyName(platform::IDataObject* dataObject, std::string* name);

}  // namespace plenzor
