#pragma once
// The street-name list index of each ZIP Code of the open directory: built
// on the first search of the ZIP Code's list, then kept, read-only, until
// the directory's data is released or street data is placed anew, and
// shared by every lookup interface and thread.

#include <cstdint>
#include <span>

#include "addons/dirsearch/name_lists.h"
#include "addons/dirsearch/street_list_index.h"

// The index of the ZIP Code's street-name list (from its first byte; the
// common street names its entries refer to from shared); none for a ZIP
// Code outside 1-99999 or a list the kept index does not cover.
const dse::StreetListIndex* StreetListIndexOf(std::int32_t zip, std::span<const std::uint8_t> list,
                                              const dse::SharedNameLists& shared);
// Drops every index; no search may run meanwhile.
void ReleaseStreetListIndexes();
