#pragma once
// The SuiteLink share of the add-on data fuzz target: a written SuiteLink
// data set with one of its files damaged (header, translation file, word
// lists, suite table) is loaded by a first and a second user and searched
// with the input's query and with a query of a written suite, in either
// table form, in memory or on disk, with either digest kind. Aborts when
// the shared data is not released after the last user.

#include <cstddef>
#include <cstdint>

int FuzzSuiteLinkCase(const std::uint8_t* data, std::size_t size);
