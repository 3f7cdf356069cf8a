/*
 * Turns version text into four unsigned numbers and back, under two sets of rules. Both parsers
 * make the separators dots, count the fields, and demand that ScanUnsigned read exactly that many
 * numbers. The generic parse also rebuilds the text on success, while ParseMailDat writes only the
 * numbers. Comparison uses the numbers alone, so a stale or empty text does not affect order.
 */
#include "version.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "scan.h"

namespace utility {

Version::Version(std::string_view text) { parse(text); }

std::string Version::normalize(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '-', '.');
  return out;
}

int Version::fieldCount(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '.'));
}

void Version::parse(std::string_view input) {
  // Cleared before any check: a refused text leaves zeros, or the numbers read before the bad
  // field, but not the old version.
  major = minor = revisionMajor = revisionMinor = 0;
  const std::string text = normalize(input);
  const int n = fieldCount(text);
  if (n < 2 || n > 4) throw std::runtime_error("Invalid data in input string");
  std::uint32_t* parts[] = {&major, &minor, &revisionMajor, &revisionMinor};
  std::uint32_t values[4] = {};
  const int read = ferrolin::ScanUnsigned(text, '.', values, 4);
  for (int i = 0; i < read; ++i) *parts[i] = values[i];
  if (read != n) throw std::runtime_error("version did not have required number of fields");
  // Four numbers of at most 10 digits, three dots and the NUL take 44 bytes.
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%u.%u.%u.%u", major, minor, revisionMajor, revisionMinor);
  this->text = buffer;
}

int Version::compareTo(const Version& other) const {
  const std::uint32_t mine[] = {major, minor, revisionMajor, revisionMinor};
  const std::uint32_t theirs[] = {other.major, other.minor, other.revisionMajor, other.revisionMinor};
  for (int i = 0; i < 4; ++i) {
    if (mine[i] != theirs[i]) return mine[i] < theirs[i] ? -1 : 1;
  }
  return 0;
}

std::string Version::toString() {
  std::ostringstream out;
  out << major << '.' << minor << '.' << revisionMajor << '.' << revisionMinor;
  text = out.str();
  return text;
}

void Version::clear() { major = minor = revisionMajor = revisionMinor = 0; }

void Version::setNumbers(const Version& other) {
  major = other.major;
  minor = other.minor;
  revisionMajor = other.revisionMajor;
  revisionMinor = other.revisionMinor;
}

}  // namespace utility

namespace ferrolin {

MDVersion::MDVersion(std::string_view text) { parse(text); }

void MDVersion::ParseMailDat(utility::Version& version, std::string_view input) {
  const std::string text = normalize(input);
  const int n = fieldCount(text);
  if (n < 2 || n > 4) throw std::runtime_error("Invalid input string");
  // Starts from the present numbers because all four are copied back, even when the scan stops
  // early and the text is then refused.
  std::uint32_t values[4] = {version.major, version.minor, version.revisionMajor, version.revisionMinor};
  const int read = ScanUnsigned(text, '.', values, 4);
  version.major = values[0];
  version.minor = values[1];
  version.revisionMajor = values[2];
  version.revisionMinor = values[3];
  if (read != n) throw std::runtime_error("non-numberic tokens in input string");
  if (read == 2) version.revisionMajor = 0;
  if (read <= 3) version.revisionMinor = 0;
}

std::string MDVersion::VersionString(const utility::Version& version) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u-%u", version.major, version.minor);
  return buffer;
}

}  // namespace ferrolin
