#include "addons/suitelink/suitelink_file_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/sha2subs.h"

namespace zemmitt {
namespace {

constexpr int kSlkFileSizeField = 18;
constexpr int kSlkFileDigestField = 19;
constexpr std::size_t kSlkDigestChunk = 65536;

// A header field of one data file's line, without trailing blanks.
std::string SlkFileField(header_file* header, int data_file, int field) {
  slk_header_view(header, data_file);
  const char* text = header->fields[field];
  // The width bounds the scan, so a field that fills its column without a terminating null is not
  // read past its end.
  std::string value(text, strnlen(text, static_cast<std::size_t>(header->widths[field])));
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
  return value;
}

bool SlkAllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Three bytes become four characters; a short last group is filled with zero bits and marked with
// '='. The 32 digest bytes make ten full groups and one of two bytes, hence 44 characters ending
// in one '='.
std::string SlkBase64(const std::uint8_t* bytes, std::size_t size) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t b0 = bytes[i];
    const std::uint32_t b1 = i + 1 < size ? bytes[i + 1] : 0;
    const std::uint32_t b2 = i + 2 < size ? bytes[i + 2] : 0;
    const std::uint32_t group = b0 << 16 | b1 << 8 | b2;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += i + 1 < size ? kAlphabet[(group >> 6) & 63] : '=';
    out += i + 2 < size ? kAlphabet[group & 63] : '=';
  }
  return out;
}

struct SlkOpenFile {
  const char* path;
  std::uint64_t size;
};

SlkOpenFile SlkFileOf(slk_engine* engine, int module) {
  switch (module) {
    case kSlkLcdModule: return {engine->lcd.files[1].path, engine->lcd.files[1].file_size};
    case kSlkNineModule: return {engine->nine.frame.path, engine->nine.frame.file_size};
    case kSlkNoiseModule: return {engine->noise.frame.path, engine->noise.frame.file_size};
    case kSlkNormalModule: return {engine->normal.frame.path, engine->normal.frame.file_size};
    default: return {engine->suites.frame.path, engine->suites.frame.file_size};
  }
}

bool SlkFileAgrees(slk_engine* engine, int module) {
  const SlkOpenFile file = SlkFileOf(engine, module);
  const std::string size = SlkFileField(&engine->header, module, kSlkFileSizeField);
  // Up to 18 digits fit in 64 bits, so std::stoull cannot overflow; a blank, non-numeric or longer
  // size is not compared. A size mismatch returns before the file is read for its digest.
  if (SlkAllDigits(size) && size.size() <= 18 && std::stoull(size) != file.size) return false;
  const std::string digest = SlkFileField(&engine->header, module, kSlkFileDigestField);
  // A file that cannot be read gives an empty digest, which differs from a recorded one and so
  // counts as disagreement.
  return digest.empty() || slk_file_digest_text(file.path) == digest;
}

}  // namespace

std::string slk_file_digest_text(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  SHA256_CTX context;
  sha256_init(&context);
  std::vector<std::uint8_t> chunk(kSlkDigestChunk);
  ssize_t got = 0;
  while ((got = ::read(fd, chunk.data(), chunk.size())) > 0) sha256_update(&context, chunk.data(), static_cast<std::size_t>(got));
  ::close(fd);
  std::uint8_t digest[kSha256DigestSize];
  sha256_final(digest, &context);
  return got < 0 ? std::string() : SlkBase64(digest, sizeof digest);
}

int slk_first_disagreeing_file(slk_engine* engine) {
  // A header that ends inside a line is cut short: the lines it lacks
  // could not be compared.
  const slk_module& header = engine->header.frame;
  // With records of 100 bytes, a header of 1050 bytes leaves 50 over and is reported. The first
  // test avoids a division by zero.
  if (header.record_length > 0 && header.file_size % header.record_length != 0) return kSlkHeaderModule;
  int found = -1;
  for (int module = kSlkLcdModule; module < kSlkHeaderModule && found < 0; ++module) {
    if (!SlkFileAgrees(engine, module)) found = module;
  }
  slk_header_view(&engine->header, 0);
  return found;
}

}  // namespace zemmitt
