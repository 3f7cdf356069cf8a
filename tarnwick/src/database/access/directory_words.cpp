/*
 * Asks the byte-order option afresh on each call, caching nothing.
 */
#include "database/access/directory_words.h"

#include "lookup/lookup_options.h"

bool LittleEndianDirectoryWords() { return lookupOptions.Get(Option::kLittleEndianWords) != 0; }
