/*
 * Turns word lists into directory bytes in two forms: one text with all lists split by section
 * marks, and one table per list. The entries run in the same order as the words across all lists,
 * and AddTarnwickWordDictionary places the results in a directory description.
 */
#include "testing/tarnwick_word_dictionary.h"

#include <algorithm>
#include <stdexcept>

#include "testing/tarnwick_name_lists.h"

namespace testkit {

TarnwickWordDictionary TarnwickWordLists(const std::vector<std::vector<TarnwickDictionaryWord>>& lists) {
  std::vector<TarnwickDirectoryGroup> groups;
  TarnwickWordDictionary dictionary;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    if (lists[l].empty()) throw std::invalid_argument("a word list holds at least one word");
    if (l > 0) groups.push_back(TarnwickDirectoryGroup::SectionMark());
    std::vector<TarnwickDirectoryGroup> table;
    for (const TarnwickDictionaryWord& word : lists[l]) {
      groups.push_back(TarnwickDirectoryGroup::Names(word.names));
      table.push_back(TarnwickDirectoryGroup::Names(word.names));
      // Class 1, subclass 2 and value 3 pack into 0x010203.
      dictionary.entries.push_back(static_cast<std::uint32_t>(word.cls) << 16 |
                                   static_cast<std::uint32_t>(word.subclass) << 8 | word.value);
    }
    dictionary.tables.push_back(TarnwickGroupDirectory(table));
  }
  dictionary.text = TarnwickGroupDirectory(groups);
  return dictionary;
}

void AddTarnwickWordDictionary(DirectoryDescription& description, const TarnwickWordDictionary& dictionary) {
  // The vector only grows, to at least one place for the joined text; texts already beyond the
  // tables stay.
  description.texts.resize(std::max<std::size_t>(description.texts.size(), std::max<std::size_t>(dictionary.tables.size(), 1)));
  description.texts[0] = dictionary.text;
  // Place 0 holds the joined text, so the first list's own table is not copied.
  for (std::size_t t = 1; t < dictionary.tables.size(); ++t) description.texts[t] = dictionary.tables[t];
  description.baseEntries = dictionary.entries;
}

}  // namespace testkit
