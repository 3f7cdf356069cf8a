#pragma once
// Catches what the process writes to its standard output and standard
// error (descriptors 1 and 2, whether through stdio, iostreams or write)
// while the object lives, the way a host would see it.

#include <string>

namespace testkit {

class StandardStreamsCapture {
 public:
  StandardStreamsCapture();
  // Puts the host's descriptors back when Finish was not called.
  ~StandardStreamsCapture();
  StandardStreamsCapture(const StandardStreamsCapture&) = delete;
  StandardStreamsCapture& operator=(const StandardStreamsCapture&) = delete;

  // Puts the descriptors back and gives what reached each of them since.
  struct Caught {
    std::string output;
    std::string error;
  };
  Caught Finish();

 private:
  struct Stream {
    int descriptor = -1;
    int saved = -1;
    int file = -1;
  };
  static void Redirect(Stream& stream);
  static std::string Restore(Stream& stream);

  Stream output_{1};
  Stream error_{2};
  bool finished_ = false;
};

}  // namespace testkit
