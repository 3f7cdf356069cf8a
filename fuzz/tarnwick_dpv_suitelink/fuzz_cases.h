#pragma once
// The cases of the add-on data sets' fuzz target, one per module.

#include <cstddef>
#include <cstdint>

// A written DPV data set with one file damaged, opened and queried.
int FuzzDpvCase(const std::uint8_t* data, std::size_t size);
// A written SuiteLink
// data set with one of its files damaged (header, translation file, word
// lists, suite table) is loaded by a first and a second user and searched
// with the input's query and with a query of a written suite, in either
// table form, in memory or on disk, with either digest kind. Aborts when
// the shared data is not released after the last user.
int FuzzSuiteLinkCase(const std::uint8_t* data, std::size_t size);
