/*
 * Turns bytes into Base64 text and back, taking input and giving output in pieces of whatever size
 * the caller's buffers have. Each filter moves data from the source into one queue, converts it
 * group by group into a second queue and empties that into the destination. The queues and
 * counters live in the object, so a group may begin in one call and end in a later one. The end of
 * the data is handled when flush is set: the encoder then writes the short last group and its
 * padding, and the decoder checks that the last group is whole.
 */
#include "generalcode/Base64Filters.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace {

// A conversion starts while its output queue is below this size and adds three or four entries, so
// that queue can end slightly above the limit.
constexpr std::size_t kQueueLimit = 1025;
constexpr unsigned char kNotInAlphabet = 0xFF;
const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void Malformed(const std::string& what) { throw Base64FormatError("Malformed Base64 text: " + what); }

std::string CharacterText(char c) {
  char text[8];
  // The inner cast to unsigned char keeps a negative char from being sign-extended: 0xE9 prints as
  // "0xE9", not as "0xFFFFFFE9", which would not fit the buffer.
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// ---------------------------------------------------------------- encoder

En64SymmetricFilter::En64SymmetricFilter() : alphabet_(kAlphabet) {}

// Needs at least three pending bytes. Their 24 bits are cut into four values of six bits: 0x4D
// 0x61 0x6E ("Man") gives 19, 22, 5, 46, which WriteValues turns into "TWFu".
void En64SymmetricFilter::ConvertGroup() {
  const unsigned b0 = pendingBytes_[0];
  const unsigned b1 = pendingBytes_[1];
  const unsigned b2 = pendingBytes_[2];
  pendingBytes_.erase(pendingBytes_.begin(), pendingBytes_.begin() + 3);
  pendingValues_.push_back(static_cast<unsigned char>(b0 >> 2));
  pendingValues_.push_back(static_cast<unsigned char>(((b0 & 3) << 4) | (b1 >> 4)));
  pendingValues_.push_back(static_cast<unsigned char>(((b1 & 0x0F) << 2) | (b2 >> 6)));
  pendingValues_.push_back(static_cast<unsigned char>(b2 & 0x3F));
}

// Moves the caller's pointer along. Values that find no room stay queued for the next call.
void En64SymmetricFilter::WriteValues(char*& destinationBegin, char* destinationEnd) {
  while (destinationBegin != destinationEnd && !pendingValues_.empty()) {
    *destinationBegin++ = alphabet_[pendingValues_.front()];
    pendingValues_.pop_front();
  }
}

// Without flush the answer is true. With flush, true means that values or padding still wait for
// room, so the caller must call again with a fresh destination.
bool En64SymmetricFilter::filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin,
                                 char* destinationEnd, bool flush) {
  const char* const start = sourceBegin;
  while (true) {
    while (sourceBegin != sourceEnd && pendingBytes_.size() < kQueueLimit) {
      pendingBytes_.push_back(static_cast<unsigned char>(*sourceBegin++));
    }
    while (pendingBytes_.size() >= 3 && pendingValues_.size() < kQueueLimit) ConvertGroup();
    WriteValues(destinationBegin, destinationEnd);
    if (sourceBegin == sourceEnd) break;
    // With no room left the queues would fill to their limit and no pass could make progress, so
    // the loop has to end here. The limit does not apply to the bytes taken over below.
    if (destinationBegin == destinationEnd) {
      // Keep the rest of the source, so the caller sees it all taken.
      while (sourceBegin != sourceEnd) pendingBytes_.push_back(static_cast<unsigned char>(*sourceBegin++));
      break;
    }
  }
  // The total over all calls; the padding count is derived from it, not from the last piece alone.
  consumed_ += sourceBegin - start;
  if (!flush) return true;

  while (pendingBytes_.size() >= 3) ConvertGroup();
  // One leftover byte gives two characters and two give three, with the missing low bits set to
  // zero: 0x4D alone becomes 19 and 16, "TQ", followed by "==".
  if (pendingBytes_.size() == 1) {
    const unsigned b0 = pendingBytes_[0];
    pendingValues_.push_back(static_cast<unsigned char>(b0 >> 2));
    pendingValues_.push_back(static_cast<unsigned char>((b0 & 3) << 4));
  } else if (pendingBytes_.size() == 2) {
    const unsigned b0 = pendingBytes_[0];
    const unsigned b1 = pendingBytes_[1];
    pendingValues_.push_back(static_cast<unsigned char>(b0 >> 2));
    pendingValues_.push_back(static_cast<unsigned char>(((b0 & 3) << 4) | (b1 >> 4)));
    pendingValues_.push_back(static_cast<unsigned char>((b1 & 0x0F) << 2));
  }
  // Emptied so that a repeated flush call does not convert the same tail again.
  pendingBytes_.clear();
  WriteValues(destinationBegin, destinationEnd);
  if (!pendingValues_.empty()) return true;

  // The padding goes out as far as the destination takes it; a destination
  // of one character takes it over several calls.
  if (paddingLeft_ < 0) paddingLeft_ = static_cast<int>((3 - consumed_ % 3) % 3);
  // The count is computed once, when all values are out: 4 consumed bytes give (3 - 1) % 3 = 2,
  // and 6 give 3 % 3 = 0. Later calls go on with what is left of it.
  while (paddingLeft_ > 0 && destinationBegin != destinationEnd) {
    *destinationBegin++ = '=';
    --paddingLeft_;
  }
  return paddingLeft_ > 0;
}

void En64SymmetricFilter::close() {
  pendingBytes_.clear();
  pendingValues_.clear();
}

// ---------------------------------------------------------------- decoder

De64SymmetricFilter::De64SymmetricFilter() {
  // Every code starts as foreign to the alphabet; the loop then enters the 64 known characters.
  decodeTable_.fill(kNotInAlphabet);
  for (unsigned char v = 0; v < 64; ++v) decodeTable_[static_cast<unsigned char>(kAlphabet[v])] = v;
}

// Checks one character and queues its value. The offsets in the messages count from the start of
// the whole text, because taken_ runs on across calls.
void De64SymmetricFilter::Take(char c) {
  const std::int64_t offset = taken_++;
  if (paddingComplete_) {
    Malformed("character " + CharacterText(c) + " at offset " + std::to_string(offset) + " follows the padding");
  }
  if (c == '=') {
    // A group needs two data characters to yield its first byte, so padding can stand in the third
    // and fourth places only.
    if (groupPosition_ < 2) {
      Malformed("\"=\" at offset " + std::to_string(offset) + " stands where data is expected");
    }
    ++padCount_;
    // The zero stands in for the missing data, so that ConvertGroup still finds four values. The
    // filter removes the surplus bytes afterwards.
    pendingValues_.push_back(0);
    if (groupPosition_ == 3) paddingComplete_ = true;
  } else {
    const unsigned char code = static_cast<unsigned char>(c);
    const unsigned char value = code < decodeTable_.size() ? decodeTable_[code] : kNotInAlphabet;
    if (value == kNotInAlphabet) {
      Malformed("character " + CharacterText(c) + " at offset " + std::to_string(offset) +
                " is not in the Base64 alphabet");
    }
    // Catches data between the two padding places, as in "TQ=x".
    if (padCount_ > 0) {
      Malformed("character " + CharacterText(c) + " at offset " + std::to_string(offset) + " follows \"=\"");
    }
    pendingValues_.push_back(value);
  }
  groupPosition_ = (groupPosition_ + 1) % 4;
}

void De64SymmetricFilter::ConvertGroup() {
  const unsigned q = pendingValues_[0];
  const unsigned r = pendingValues_[1];
  const unsigned s = pendingValues_[2];
  const unsigned t = pendingValues_[3];
  pendingValues_.erase(pendingValues_.begin(), pendingValues_.begin() + 4);
  // The padded group is the last one. The bits its padding drops must be
  // zero, or the text is not what an encoder writes.
  if (paddingComplete_ && pendingValues_.empty() &&
      ((padCount_ == 2 && (r & 0x0F) != 0) || (padCount_ == 1 && (s & 0x03) != 0))) {
    // "TR==" ends here, since r is 17 and its low four bits are 1; "TQ==" gives 16 and passes.
    Malformed("the last group before the padding has bits set that the padding drops");
  }
  pendingBytes_.push_back(static_cast<unsigned char>(((q << 2) | (r >> 4)) & 0xFF));
  pendingBytes_.push_back(static_cast<unsigned char>(((r << 4) | (s >> 2)) & 0xFF));
  pendingBytes_.push_back(static_cast<unsigned char>(((s << 6) | t) & 0xFF));
}

bool De64SymmetricFilter::filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin,
                                 char* destinationEnd, bool flush) {
  while (true) {
    while (sourceBegin != sourceEnd && pendingValues_.size() < kQueueLimit) Take(*sourceBegin++);
    while (pendingValues_.size() >= 4 && pendingBytes_.size() < kQueueLimit) ConvertGroup();
    // Once no value waits, the bytes made from padding are the last ones queued. They must go
    // before the write loop sees them: "TQ==" gives 0x4D, 0, 0 and loses the last two. Resetting
    // the count keeps a later pass from cutting again.
    if (pendingValues_.empty() && padCount_ > 0) {
      const std::size_t dropped = std::min(static_cast<std::size_t>(padCount_), pendingBytes_.size());
      pendingBytes_.erase(pendingBytes_.end() - static_cast<std::ptrdiff_t>(dropped), pendingBytes_.end());
      padCount_ = 0;
    }
    while (destinationBegin != destinationEnd && !pendingBytes_.empty()) {
      *destinationBegin++ = static_cast<char>(pendingBytes_.front());
      pendingBytes_.pop_front();
    }
    if (sourceBegin == sourceEnd || destinationBegin == destinationEnd) break;
  }
  if (!flush) return true;
  if (sourceBegin != sourceEnd) return true;
  // Text without its padding, such as "TWE", is refused here too, because its last group has fewer
  // than four characters.
  if (groupPosition_ != 0) {
    Malformed("the text ends after " + std::to_string(taken_) +
              " characters, inside a group of four (the text is cut short)");
  }
  return false;
}

void De64SymmetricFilter::close() {
  pendingValues_.clear();
  pendingBytes_.clear();
}
