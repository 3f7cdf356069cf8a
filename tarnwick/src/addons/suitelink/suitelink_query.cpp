/*
 * Moves the ZIP+4 and the primary number between plain text and the query's fixed-width fields.
 * The ninth ZIP+4 character lives apart in flag1, so reading and writing must split it alike.
 */
#include "addons/suitelink/suitelink_query.h"

#include <algorithm>

std::array<char, kSuiteLinkZip4Length> SuiteLinkQueryZip4(const SuiteLinkDetail& query) {
  std::array<char, kSuiteLinkZip4Length> zip4{};
  std::copy(query.code8.begin(), query.code8.end(), zip4.begin());
  zip4.back() = query.flag1;
  return zip4;
}

void SetSuiteLinkQueryZip4(SuiteLinkDetail& query, std::string_view text) {
  std::array<char, kSuiteLinkZip4Length> zip4;
  // Text such as "12345" leaves blanks in the add-on, which SuiteLinkLookup::Lookup refuses.
  zip4.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), zip4.size()), zip4.begin());
  std::copy_n(zip4.begin(), query.code8.size(), query.code8.begin());
  query.flag1 = zip4.back();
}

void SetSuiteLinkQueryPrimary(SuiteLinkDetail& query, std::string_view text) {
  query.code10.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), query.code10.size()), query.code10.begin());
}
