/*
 * Points the standard output and error descriptors at unlinked temporary files, then puts the old
 * descriptors back and returns what was written meanwhile. Working on descriptors also catches
 * text written without C or C++ streams.
 */
#include "testing/standard_streams.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace testkit {

namespace {

// Buffered text must leave before a descriptor changes, or it would end up on the wrong side of
// the switch.
void FlushEveryStream() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

StandardStreamsCapture::StandardStreamsCapture() {
  FlushEveryStream();
  Redirect(output_);
  Redirect(error_);
}

StandardStreamsCapture::~StandardStreamsCapture() {
  if (!finished_) Finish();
}

void StandardStreamsCapture::Redirect(Stream& stream) {
  // A writable array, because mkstemp fills in the X characters.
  char name[] = "/tmp/standard_streamsXXXXXX";
  stream.file = ::mkstemp(name);
  if (stream.file < 0) return;
  ::unlink(name);
  stream.saved = ::dup(stream.descriptor);
  ::dup2(stream.file, stream.descriptor);
}

std::string StandardStreamsCapture::Restore(Stream& stream) {
  if (stream.file < 0) return "<not caught>";
  ::dup2(stream.saved, stream.descriptor);
  ::close(stream.saved);
  std::string text;
  // Writing moved the file offset shared by both descriptors to the end, so reading has to rewind
  // first.
  char chunk[4096];
  ::lseek(stream.file, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(stream.file, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  ::close(stream.file);
  stream.file = -1;
  return text;
}

StandardStreamsCapture::Caught StandardStreamsCapture::Finish() {
  FlushEveryStream();
  finished_ = true;
  Caught caught;
  caught.output = Restore(output_);
  caught.error = Restore(error_);
  return caught;
}

}  // namespace testkit
