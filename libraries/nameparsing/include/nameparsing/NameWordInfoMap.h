#pragma once
// The name word map: every first name, business word, title, suffix,
// particle and care-of key of the built-in vocabulary with what is known
// about it. Keys of two or three words are their words joined by single
// blanks; their first word is marked as opening a longer key. Keys compare
// as unsigned bytes and case-sensitively (the vocabulary is upper case).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "nameparsing/NameWordInfo.h"
#include "nameparsing/NameWordLists.h"

namespace NameParsingModule {

class CNameWordInfoMap {
 public:
  // LookupWord's answer for a map that is not built.
  static constexpr int kNotBuilt = 3;

  CNameWordInfoMap() = default;
  CNameWordInfoMap(const CNameWordInfoMap&) = delete;
  CNameWordInfoMap& operator=(const CNameWordInfoMap&) = delete;
  virtual ~CNameWordInfoMap() = default;

  // Adds the key made of the words, or merges into it when present. Trailing
  // carriage returns of each word are dropped; word3 counts only after a
  // non-empty word2.
  void AddWord(std::uint32_t kinds, std::int32_t businessClass, std::int32_t entryId, bool abbreviated,
               std::string word1, std::string word2, std::string word3);

  void AddMaleFirstName(std::string_view word);
  void AddFemaleFirstName(std::string_view word);
  void AddNeutralFirstName(std::string_view word);
  // A literal is the class digit followed by the word.
  void AddBusinessWord(std::string_view literal);
  void AddTitle(std::int32_t entryId, bool abbreviated, std::string_view word1, std::string_view word2,
                std::string_view word3);
  void AddSuffix(std::int32_t entryId, bool abbreviated, std::string_view word1, std::string_view word2,
                 std::string_view word3);
  void AddParticle(std::string_view word1, std::string_view word2);

  void AddTitles();
  void AddSuffixes();
  void AddParticles();

  // Fills the map from the built-in vocabulary, emptied first when it was
  // built before (keys added to a new map stay); returns 0.
  int Build(int option);
  // The same from the given word lists (the tables are always the built-in
  // ones).
  int BuildFromLists(int option, const NameWordLists& lists);

  // 0 with the key's information (kinds AbsentWord for an unknown key), or
  // kNotBuilt with a cleared record.
  int LookupWord(std::string_view key, CNameWordInfo& info) const;
  // Looks up the words joined by blanks (empty words left out); returns 0.
  // An unbuilt map leaves the record cleared.
  int LookupJoined(std::string_view word1, std::string_view word2, std::string_view word3,
                   CNameWordInfo& info) const;

  bool IsBuilt() const { return isBuilt_; }
  std::size_t GetCount() const { return entries_.size(); }

 private:
  void FindInto(std::string_view key, CNameWordInfo& info) const;

  std::map<std::string, CNameWordInfo, std::less<>> entries_;
  bool isBuilt_ = false;
};

}  // namespace NameParsingModule
