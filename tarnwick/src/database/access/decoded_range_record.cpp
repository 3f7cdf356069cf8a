/*
 * Copies a decoded range record member by member; operator= and Assign both turn a self-copy away
 * and leave the work to CopyFields.
 */
#include "database/access/decoded_range_record.h"

#include <cstring>

DecodedRangeRecord::DecodedRangeRecord() {
  code.Init(nullptr, 0);
  words.back() = -1;
}

DecodedRangeRecord& DecodedRangeRecord::operator=(const DecodedRangeRecord& other) {
  // A record assigned to itself keeps its code text.
  if (&other == this) return *this;
  code.Init(nullptr, code.flag);
  return Assign(other);
}

DecodedRangeRecord& DecodedRangeRecord::Assign(const DecodedRangeRecord& other) {
  if (&other != this) CopyFields(other);
  return *this;
}

// The copy constructor, operator= and Assign all copy through this list, so a member added to the
// class but not here would be lost on every copy.
void DecodedRangeRecord::CopyFields(const DecodedRangeRecord& other) {
  leadWords = other.leadWords;
  std::memcpy(code.code, other.code.code, sizeof code.code);
  code.flag = other.code.flag;
  words = other.words;
  pairBytes = other.pairBytes;
  middleWord = other.middleWord;
  tripleBytes = other.tripleBytes;
  firstText = other.firstText;
  firstTextByte = other.firstTextByte;
  secondText = other.secondText;
  shortWord = other.shortWord;
  shortWordByte = other.shortWordByte;
  thirdText = other.thirdText;
  thirdTextByte = other.thirdTextByte;
}
