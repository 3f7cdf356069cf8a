// Feeds arbitrary text to the Base64 decoder. The first byte chooses the
// decoder's buffer size; the rest is the text. Text is either rejected with
// Base64FormatError or decodes to bytes that encode back to exactly the same
// text; anything else stops the run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "generalcode/Base64Filters.h"

namespace io = boost::iostreams;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::streamsize bufferSize = 1 + data[0] % 64;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string decoded;
  try {
    io::filtering_istream in;
    in.push(Base64_Decoder(bufferSize));
    in.push(io::array_source(text.data(), text.size()));
    io::copy(in, io::back_inserter(decoded));
  } catch (const Base64FormatError&) {
    return 0;
  }

  std::string encoded;
  {
    io::filtering_ostream out;
    out.push(Base64_Encoder(bufferSize));
    out.push(io::back_inserter(encoded));
    out.write(decoded.data(), static_cast<std::streamsize>(decoded.size()));
    out.reset();
  }
  if (encoded != text) std::abort();
  return 0;
}
