/*
 * Formats lists as fixed-width text lines, with an optional header line and a choice of line end.
 * The two public functions lay out the fields, and ListBytes pads each line to the full width.
 */
#include "testing/ams_lists.h"

#include <stdexcept>

namespace testkit {

namespace {

// Throws instead of cutting, so an overlong value cannot lose characters unnoticed.
std::string ListField(const std::string& text, std::size_t width) {
  if (text.size() > width) throw std::invalid_argument("list field longer than " + std::to_string(width) + ": " + text);
  return text + std::string(width - text.size(), ' ');
}

std::vector<unsigned char> ListBytes(const std::vector<std::string>& bodies, const AmsListSpec& spec) {
  std::string out;
  auto line = [&out, &spec](const std::string& body) {
    // The header is held to the same width as the other lines; the line end comes on top of it.
    out += ListField(body, spec.width);
    out += spec.crlf ? "\r\n" : "\n";
  };
  if (spec.header) line(*spec.header);
  for (const std::string& body : bodies) line(body);
  return std::vector<unsigned char>(out.begin(), out.end());
}

}  // namespace

std::vector<unsigned char> AmsEwsListBytes(const std::vector<AmsEwsLine>& lines, const AmsListSpec& spec) {
  std::vector<std::string> bodies;
  // The street takes 83 characters, or what is left of a shorter line.
  const std::size_t street = spec.width >= 88 ? 83 : spec.width - 5;
  for (const AmsEwsLine& l : lines) bodies.push_back(ListField(l.zip, 5) + ListField(l.street, street));
  return ListBytes(bodies, spec);
}

std::vector<unsigned char> AmsOraListBytes(const std::vector<AmsOraLine>& lines, const AmsListSpec& spec) {
  std::vector<std::string> bodies;
  for (const AmsOraLine& l : lines) {
    // The fields add up to 5 + 36 + 36 + 1 = 78 characters, so a narrower spec makes ListBytes
    // throw.
    bodies.push_back(ListField(l.zip, 5) + ListField(l.alias, 36) + ListField(l.base, 36) + std::string(1, l.code));
  }
  return ListBytes(bodies, spec);
}

}  // namespace testkit
