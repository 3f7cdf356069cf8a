#include "database/access/directory_words.h"

#include "lookup/lookup_options.h"

namespace {
constexpr int kLittleEndianWordsOption = 3;
}

bool LittleEndianDirectoryWords() { return lookupOptions.Get(kLittleEndianWordsOption) != 0; }
