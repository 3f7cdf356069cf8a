// The cases of this program open data of word tables of their own: each
// starts without a process-wide word table, whatever ran before it.

#include "testing/fresh_word_table.h"

namespace {

const bool wordTableDroppedAfterEachCase = testkit::WordTablePerCase::Install();

}  // namespace
