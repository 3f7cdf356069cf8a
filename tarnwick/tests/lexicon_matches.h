#pragma once
// Dictionary matches given to a word of a scanned line by hand: each with
// its class, value, score and flags, starting one position into the word
// and two positions long unless given otherwise.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

namespace tarnwicktest {

struct GivenMatch {
  std::uint8_t cls, value;
  int score, flags;
  int length = 2;
  int offset = 1;
};

inline void GiveMatches(LexiconEntryList& list, WordAlternative& w, const std::vector<GivenMatch>& matches) {
  w.lexiconFirst = list.count;
  w.lexiconCount = static_cast<int>(matches.size());
  for (const GivenMatch& m : matches) {
    LexiconEntry e;
    e.offset = m.offset;
    e.length = m.length;
    e.score = m.score;
    e.flags = m.flags;
    ASSERT_TRUE(list.Append(e, LexiconCode{m.cls, 'N', m.value}));
  }
}

}  // namespace tarnwicktest
