/*
 * Decides which of the two composed address lines becomes the delivery line, and copies that
 * line's text and entries together. The choice first uses empty lines and the matched primary
 * line, number and street name. Failing a matched number and street, it looks for bare numbers and
 * care-of lines, and last compares the parsed words of the input lines. A choice of 0 leaves the
 * delivery line as it was.
 */
#include <string>

#include "matchinglogic/MatchingOutput.h"
#include "matchinglogic/Zip4CandidateMatcher.h"
#include "parsing/ParsedAddressInterface.h"
#include "parsing/PhoneticTokenGroup.h"
#include "platform/ascii.h"
#include "platform/text.h"
#include "zip4/OutputFieldIds.h"

namespace AddressMatching::MatchingLogic {

namespace {

bool BeginsWithCareOf(const std::string& text) {
  return text.size() >= 3 && platform::EqualsNoCaseAscii(text.substr(0, 3), "C/O");
}

bool IsNumberOrCareOfLine(const std::string& text) {
  return platform::ascii::AllDigits(text) || BeginsWithCareOf(text);
}

bool HoldsDigit(const std::string& text) {
  for (const char c : text) {
    if (platform::ascii::IsDigit(c)) return true;
  }
  return false;
}

bool ContainsNoCase(const std::string& text, const std::string& part) {
  return platform::ToUpperAscii(text).find(platform::ToUpperAscii(part)) != std::string::npos;
}

// An empty head is found at the start of any text, so it gives true.
bool BeginsWithNoCase(const std::string& text, const std::string& head) {
  return text.size() >= head.size() && platform::EqualsNoCaseAscii(text.substr(0, head.size()), head);
}

// The last of block lines 2 and 3 whose text equals text; -1 when neither.
int LastMatchingAddressLine(const CParsedAddressInterface& parser, const std::string& text, int excluded) {
  int found = -1;
  for (const int line : {2, 3}) {
    if (line == excluded) continue;
    std::string lineText;
    parser.GetLineText(lineText, line);
    if (platform::EqualsNoCaseAscii(lineText, text)) found = line;
  }
  return found;
}

bool StartsWithHouseNumber(const Parsing::CPhoneticTokenGroup& tokens) {
  return !tokens.IsEmpty() && LooksLikeHouseNumber(tokens.GetFirstToken().GetText());
}

// 1 line 1, 2 line 2, 0 none: by the words of the two lines as parsed.
int ChooseByTokens(CParsedAddressInterface& parser, const std::string& l1, const std::string& l2, bool x) {
  const int k1 = LastMatchingAddressLine(parser, l1, -1);
  const int k2 = LastMatchingAddressLine(parser, l2, k1);
  if (k1 == -1 || k2 == -1) return 0;
  const Parsing::CPhoneticTokenGroup t1 = parser.GetLineTokens(k1);
  const Parsing::CPhoneticTokenGroup& t2 = parser.GetLineTokens(k2);
  const bool digits1 = HoldsDigit(l1);
  const bool digits2 = HoldsDigit(l2);
  if (!digits1 && !digits2) return t2.GetCount() < t1.GetCount() ? 1 : 2;
  if (t2.GetCount() <= 1) return 1;
  if (t1.GetCount() <= 1) return 2;
  if (!digits1 && StartsWithHouseNumber(t2) && t2.GetCount() > 1) return 2;
  if (!digits2 && StartsWithHouseNumber(t1) && t1.GetCount() > 1) return 1;
  return x ? 2 : 1;
}

int ChooseDeliveryLine(CParsedAddressInterface& parser, const CMatchingOutput& output) {
  const std::string& l1 = output.AddressLine1;
  const std::string& l2 = output.AddressLine2;
  if (l1.empty()) return 2;
  if (l2.empty()) return 1;
  const std::string& primary = output.PrimaryAddressLine;
  // An empty primary line makes x true through the second test, as every text begins with an empty
  // head.
  const bool x = (!primary.empty() && ContainsNoCase(l2, primary)) || BeginsWithNoCase(l2, primary);
  if (!output.PrimaryNumber.empty() && !output.StreetName.empty()) {
    if (x) return 2;
    if (!ContainsNoCase(l2, output.PrimaryNumber)) return 1;
    return ContainsNoCase(l2, output.StreetName) || !BeginsWithNoCase(l1, output.PrimaryNumber) ? 2 : 1;
  }
  if (IsNumberOrCareOfLine(l1)) return 2;
  if (IsNumberOrCareOfLine(l2)) return 1;
  return ChooseByTokens(parser, l1, l2, x);
}

}  // namespace

void CZip4CandidateMatcher::ChooseUniqueZipDeliveryLine(CParsedAddressInterface& parser, CMatchingOutput& output) {
  if (!output.PMBInfo.empty() || !output.ExtraneousSecondary.empty()) return;
  if (parser.GetLineOfKind(OutputFieldIds::DualAddressLine) != -1) return;
  const int chosen = ChooseDeliveryLine(parser, output);
  if (chosen == 0) return;
  output.DeliveryAddressLine = chosen == 1 ? output.AddressLine1 : output.AddressLine2;
  // Entries must come from the same line as the text they describe.
  output.DeliveryLineEntries = chosen == 1 ? output.Line1Entries : output.Line2Entries;
}

}  // namespace AddressMatching::MatchingLogic
