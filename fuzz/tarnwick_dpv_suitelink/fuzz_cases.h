#pragma once
// The cases of the add-on data sets' fuzz target, one per module.

#include <cstddef>
#include <cstdint>

// A written DPV data set with one file damaged, opened and queried.
int FuzzDpvCase(const std::uint8_t* data, std::size_t size);
