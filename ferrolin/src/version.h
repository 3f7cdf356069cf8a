#pragma once
// Versions as four unsigned numbers: the generic version with its own parse
// rules, and the Mail.dat version with its parse rules and its "24-1" text.

#include <cstdint>
#include <string>
#include <string_view>

namespace utility {

class Version {
 public:
  Version() = default;
  // Parsed by Version::parse.
  explicit Version(std::string_view text);
  virtual ~Version() = default;
  Version(const Version&) = default;
  Version& operator=(const Version&) = default;

  // Every '-' becomes '.', so 24-1 and 24.1 are the same version.
  static std::string normalize(std::string_view text);
  // 1 + the number of '.' characters.
  static int fieldCount(std::string_view text);

  // Two to four numbers joined by '.' or '-'; missing parts become 0 and the
  // text becomes the four parts joined by '.'. Raises std::runtime_error.
  void parse(std::string_view text);

  // -1 older, 0 equal, 1 newer, comparing the four numbers in order.
  int compareTo(const Version& other) const;
  bool isNewer(const Version& other) const { return compareTo(other) == 1; }
  // The four numbers joined by '.'; also stored as the text.
  std::string toString();
  void clear();
  // Takes the other version's four numbers (the text stays).
  void setNumbers(const Version& other);

  friend bool operator<(const Version& a, const Version& b) { return a.compareTo(b) < 0; }

  std::string text;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t revisionMajor = 0;
  std::uint32_t revisionMinor = 0;
};

}  // namespace utility

namespace ferrolin {

class MDVersion : public utility::Version {
 public:
  MDVersion() = default;
  // Parsed by MDVersion::parse.
  explicit MDVersion(std::string_view text);
  explicit MDVersion(const utility::Version& other) : utility::Version(other) {}

  // Two to four numbers joined by '.' or '-', scanned straight into the
  // parts; the text is left as it was. Raises std::runtime_error.
  void parse(std::string_view text) { ParseMailDat(*this, text); }
  std::string versionString() const { return VersionString(*this); }

  // The Mail.dat rules on any version object.
  static void ParseMailDat(utility::Version& version, std::string_view text);
  // major, at least two digits, "-", minor: 24-1, 05-1.
  static std::string VersionString(const utility::Version& version);
};

}  // namespace ferrolin
