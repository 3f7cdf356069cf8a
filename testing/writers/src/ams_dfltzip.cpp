/*
 * Builds the default-ZIP data file and its index in memory. Records are fixed at 41 bytes and
 * grouped by state, so one 14-byte index line per state can give the group's start and record
 * count. States keep the order of their first appearance in the entries, as do the records within
 * a state.
 */
#include "testing/ams_dfltzip.h"

#include <cstdio>
#include <stdexcept>

#include "testing/sample_data.h"

namespace testkit {

namespace {

constexpr std::size_t kDfltRecordSize = 41;
constexpr std::size_t kDfltCityWidth = 30;

void DfltPut(std::vector<unsigned char>& out, const std::string& text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(i < text.size() ? text[i] : ' '));
}

void DfltPutRecord(std::vector<unsigned char>& out, const AmsDefaultZip& e) {
  // Checked before anything is written, because DfltPut would silently cut text that is too long.
  if (e.state.size() != 2 || e.zip.size() != 5 || e.city.size() > kDfltCityWidth) {
    throw std::invalid_argument("default-ZIP entry out of its widths: " + e.city);
  }
  DfltPut(out, e.state, 2);
  std::array<std::uint8_t, 4> code{};
  if (e.cityCode) {
    code = *e.cityCode;
  } else {
    // Without a given code, four bytes are derived from the city name, highest byte first.
    const std::uint32_t key = SampleNameKey(e.city);
    code = {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
            static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
  }
  out.insert(out.end(), code.begin(), code.end());
  DfltPut(out, e.city, kDfltCityWidth);
  // The leading 0 makes six digits, which pack into three bytes: 90210 becomes 09 02 10.
  const std::string digits = "0" + e.zip;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    out.push_back(static_cast<unsigned char>(((digits[i] - '0') << 4) | (digits[i + 1] - '0')));
  }
  out.push_back('\r');
  out.push_back('\n');
}

}  // namespace

AmsDefaultZipFiles BuildAmsDefaultZipFiles(const std::vector<AmsDefaultZip>& entries) {
  std::vector<std::string> states;
  for (const AmsDefaultZip& e : entries) {
    bool seen = false;
    for (const std::string& s : states) seen = seen || s == e.state;
    if (!seen) states.push_back(e.state);
  }
  AmsDefaultZipFiles files;
  for (const std::string& state : states) {
    const std::size_t first = files.data.size();
    int count = 0;
    for (const AmsDefaultZip& e : entries) {
      if (e.state != state) continue;
      DfltPutRecord(files.data, e);
      ++count;
    }
    char line[32];
    // Positions count from 1. After three records of the first state, the second starts at 3 * 41
    // + 1, written 000124.
    std::snprintf(line, sizeof line, "%.2s%06zu%04d\r\n", state.c_str(), first + 1, count % 10000);
    DfltPut(files.index, line, 14);
  }
  static_assert(kDfltRecordSize == 2 + 4 + kDfltCityWidth + 3 + 2);
  return files;
}

}  // namespace testkit
