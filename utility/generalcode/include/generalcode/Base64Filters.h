#pragma once
// Base64 (RFC 4648 standard alphabet, "=" padding, no line breaks) as filters
// of Boost.Iostreams filter chains: Base64_Encoder ahead of a sink in an
// output chain, Base64_Decoder after a source in an input chain.

#include <array>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

#include <boost/iostreams/filter/symmetric.hpp>

// Raised by the decoder for text that is not well-formed Base64: a character
// outside the alphabet, "=" where data belongs, anything after the padding,
// padding bits that are not zero, or a text that ends inside a group of four.
class Base64FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Encoding policy. Bytes are queued and turned into 6-bit values, the values
// into characters; each queue takes at most 1,025 entries at a time, so a call
// can stop when the destination is full and go on with the next call.
class En64SymmetricFilter {
 public:
  typedef char char_type;

  En64SymmetricFilter();
  bool filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin, char* destinationEnd,
              bool flush);
  // Empties the queues; the object serves one stream.
  void close();

 private:
  void ConvertGroup();
  void WriteValues(char*& destinationBegin, char* destinationEnd);

  const std::string alphabet_;
  std::int64_t consumed_ = 0;
  std::deque<unsigned char> pendingBytes_;
  std::deque<unsigned char> pendingValues_;
  int paddingLeft_ = -1;  // "=" still to write once the values are out; -1 until known
};

// Decoding policy. Characters are checked and queued as 6-bit values, groups
// of four values turned into three bytes; malformed text raises
// Base64FormatError instead of producing bytes.
class De64SymmetricFilter {
 public:
  typedef char char_type;

  De64SymmetricFilter();
  bool filter(const char*& sourceBegin, const char* sourceEnd, char*& destinationBegin, char* destinationEnd,
              bool flush);
  // Empties the queues; the object serves one stream.
  void close();

 private:
  void Take(char c);
  void ConvertGroup();

  std::array<unsigned char, 128> decodeTable_;
  std::deque<unsigned char> pendingValues_;
  std::deque<unsigned char> pendingBytes_;
  std::int32_t padCount_ = 0;
  std::int64_t taken_ = 0;     // characters taken so far
  int groupPosition_ = 0;      // place of the next character in its group of four
  bool paddingComplete_ = false;
};

class Base64_Encoder : public boost::iostreams::symmetric_filter<En64SymmetricFilter> {
 public:
  explicit Base64_Encoder(std::streamsize bufferSize)
      : boost::iostreams::symmetric_filter<En64SymmetricFilter>(bufferSize) {}
};

class Base64_Decoder : public boost::iostreams::symmetric_filter<De64SymmetricFilter> {
 public:
  explicit Base64_Decoder(std::streamsize bufferSize)
      : boost::iostreams::symmetric_filter<De64SymmetricFilter>(bufferSize) {}
};
