// The lookup result over arbitrary input. The first byte picks the part
// (bits 0-2): the short work texts, a PO Box match, a route match, a
// secondary range, the SuiteLink secondary, the line and address tests,
// the text setters with a LACSLink conversion, or the footnote flags with
// the punctuation scan; the footnote part with bit 3 set fills the result
// from a street candidate and its match record instead. Coded texts are cut from the input and terminated;
// packed fields are exactly 8 bytes, so a read past them is seen. After
// every part each fixed text of the result must still hold its terminator:
// a write past a member ends the run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/open/ams_database.h"
#include "fuzz_setup.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_data.h"
#include "lookup/lookup_options.h"
#include "lookup/lookup_result.h"

namespace {

using fuzzing::Check;
using fuzzing::CheckTerminated;
using fuzzing::Terminated;

constexpr std::size_t kField = 8;
// Texts of the input take a length byte modulo 200.
constexpr std::size_t kTextMost = 199;

class Input : public fuzzing::ByteReader {
 public:
  using ByteReader::ByteReader;
  // A length byte, then that many bytes, then a terminator.
  std::vector<std::uint8_t> Coded() {
    // The count is 0 to 47, so the result is 1 to 48 bytes long and never empty. The input's own
    // bytes may hold zeros, so the text can end before the last byte.
    auto bytes = Bytes(Byte() % 48);
    bytes.push_back(0);
    return bytes;
  }
  std::string Text() { return ByteReader::Text(kTextMost); }
  template <std::size_t N>
  void Fill(std::array<char, N>& field) {
    // Writes every place of the field, the last included, and adds no terminator; a caller whose
    // field needs one sets it afterwards, as LineTests does for inputZip.
    for (auto& c : field) c = static_cast<char>(Byte());
  }
};

void CheckTexts(const LookupResult& r) {
  CheckTerminated(r.carrierRoute, r.lacsStatusText, r.cityName, r.cityNameAlt, r.cityNameCopy, r.cityNameAltCopy,
                  r.stateName, r.urbanization, r.streetName, r.joinedNames, r.preferredStreetName, r.matchedStreet.name,
                  r.preferredStreet.name, r.preferredStreet.number, r.primaryLow, r.primaryHigh, r.secondaryLow,
                  r.secondaryHigh, r.primaryNumber, r.numberText, r.pmbNumber, r.numberAsRead, r.lacsLastLine,
                  r.deliveryLine, r.urbanizationOut, r.lacsUnitDesignator, r.workText, r.unitDesignator,
                  r.lacsCarrierRoute, r.lastDpvFootnoteCode);
  Check(Terminated(r.unitDesignatorText.data(), 6));
  // One array holds two texts, bytes 0 to 4 and the nine from byte 5. Each must end within its own
  // stretch, because a terminator in the second would not bound the first.
  Check(Terminated(r.suiteLinkSecondary.data(), 5));
  Check(Terminated(r.suiteLinkSecondary.data() + 5, 9));
}

void WorkTexts(LookupResult& r, Input& in) {
  r.SetWorkText(in.Text(), in.Int32());
  r.ReverseWorkText();
  const auto coded = in.Coded();
  r.SetDecodedText(coded.data(), in.Byte() % 10, in.Int32());
  r.ReverseWorkText();
}

// All three parts take the coded text and both packed fields first, so these bytes lie alike in
// the input; the secondary range leaves the coded text unused. The vectors stay in scope across
// the calls, which get only pointers into them.
void Ranges(LookupResult& r, Input& in, int part) {
  const auto box = in.Coded();
  const auto low = in.Bytes(kField);
  const auto high = in.Bytes(kField);
  // One byte value in four drops an end of the range: 8 gives null, 9 gives the field. Each end is
  // drawn on its own, so both, one or none may be given.
  const std::uint8_t* lowField = in.Byte() % 4 == 0 ? nullptr : low.data();
  const std::uint8_t* highField = in.Byte() % 4 == 0 ? nullptr : high.data();
  if (part == 1) {
    r.SetPoBoxMatch(box.data(), lowField, highField, in.Int32());
  } else if (part == 2) {
    static const InputTextTable table;
    vqm::ParseValues parse;
    // The remainder keeps the sign, so the position runs from -1299 to 1299: -1301 gives -1. The
    // length is not bounded at all.
    parse.urbanizationPosition = in.Int32() % 1300;
    parse.urbanizationLength = in.Int32();
    SetFixedText(r.urbanization, in.Text());
    r.SetRouteMatch(in.Byte(), in.Int32(), box.data(), lowField, highField, in.Int32(), in.Int32(), parse, table);
  } else {
    r.secondaryParityCode = in.Byte();
    r.SetSecondaryRange(lowField, highField, in.Byte(), in.Byte() % 2 == 0);
  }
}

void SuiteLink(LookupResult& r, Input& in) {
  // Neither text gets a terminator, so the setters below can meet texts that do not end inside
  // their fields.
  for (auto& c : r.suiteLinkDetail.designator) c = static_cast<char>(in.Byte());
  for (auto& c : r.suiteLinkDetail.unitNumber) c = static_cast<char>(in.Byte());
  r.suiteLinkDetail.matched = in.Byte();
  r.recordTypeCode = in.Byte();
  r.SetSuiteLinkCandidateFlag(in.Byte());
  r.SetSuiteLinkSecondary();
  r.SetSuiteLinkCodes();
}

void LineTests(LookupResult& r, Input& in) {
  SetFixedText(r.deliveryLine, in.Text());
  SetFixedText(r.streetName, in.Text());
  SetFixedText(r.parsed.parsedStreetName, in.Text());
  SetFixedText(r.parsed.parsedPrimaryNumber, in.Text());
  SetFixedText(r.parsed.parsedSecondaryNumber, in.Text());
  SetFixedText(r.parsed.parsedUnitDesignator, in.Text());
  SetFixedText(r.parsed.parsedSuffixWord, in.Text());
  SetFixedText(r.parsed.parsedPreDirectionalWord, in.Text());
  SetFixedText(r.numberText, in.Text());
  SetFixedText(r.numberAsRead, in.Text());
  in.Fill(r.inputZip);
  r.inputZip.back() = '\0';
  r.assignedCodes = ZipCodeTriple(in.Int32(), in.Int32(), in.Int32(), 32);
  r.recordKind = in.Byte() % 6;
  r.streetMatchKind = in.Byte() % 2 == 0 ? 18 : 0;
  r.recordTypeCode = in.Byte();
  r.preferredStreet.suffixCode = in.Byte();
  r.preferredStreet.preDirectionalCode = in.Byte();
  // The tests share one filled result and are called in the order listed. Only their coming back
  // matters, so the answers are dropped.
  const bool answers[] = {r.IsPoBoxLine(),       r.IsRuralRouteLine(), r.DiffersByOneBlank(), r.IsAddressChanged(),
                          r.IsZipChanged(),      r.IsSecondaryGiven(), r.IsSecondaryMissing()};
  (void)answers;
  LookupOptions options;
  options.Set(Option::kProfileNineRules, in.Byte() % 2);
  r.SetRecordTypeLetter(options);
  r.SetRecordTypeCode();
}

void TextSetters(LookupResult& r, Input& in) {
  r.SetUnitDesignator(in.Text());
  r.SetGeneralDeliveryName(in.Byte() % 3);
  lacs::LookupOutput output;
  // No terminator is added to these fixed texts, so the conversion has to go by the size of each
  // field and cannot count on a zero.
  in.Fill(output.deliveryLine), in.Fill(output.primaryNumber), in.Fill(output.preDirectional);
  in.Fill(output.streetName), in.Fill(output.suffix), in.Fill(output.postDirectional);
  in.Fill(output.unitDesignator), in.Fill(output.secondaryNumber), in.Fill(output.lastLine);
  in.Fill(output.city), in.Fill(output.state), in.Fill(output.carrierRoute), in.Fill(output.zipCodes);
  in.Fill(output.urbanization);
  output.recordTypeLetter = static_cast<char>(in.Byte());
  output.returnCode = in.Text();
  if (in.Byte() % 2 == 0) r.ApplyLacsLinkOutput(output);
  // Emptied after the conversion, so that FillMissingAddressTexts meets three empty texts whether
  // or not the conversion ran.
  r.streetName.fill('\0');
  r.numberText.fill('\0');
  r.unitDesignatorText.fill('\0');
  r.FillMissingAddressTexts(in.Text(), in.Text(), in.Text(), in.Text());
  // Up to 255 bytes, while the third argument below is drawn apart and can exceed their number: 10
  // bytes may come with a value of 200. The three calls work on the same result, one after the
  // other.
  const auto names = in.Bytes(in.Byte());
  r.AppendDecodedName(false, names, in.Byte(), 0);
  r.AppendDecodedName(true, names, in.Byte(), 0);
  r.AppendDecodedName(true, names, in.Byte(), 0);
}

void Footnotes(vqm::LookupData& data, Input& in) {
  LookupResult& r = data.result;
  for (int k = in.Byte() % 12; k > 0; --k) {
    // An even byte takes the next one as an index into the listed characters, an odd byte takes
    // the next one raw. The bytes 2, 10, 4, 9 give 10 % 9 = 1, so B, then 9 % 6 = 3, so 1: the
    // code is B1. The braces fix the reading order, left to right.
    std::string code{static_cast<char>(in.Byte() % 2 == 0 ? "ABCMNPRTU"[in.Byte() % 9] : in.Byte()),
                     static_cast<char>(in.Byte() % 2 == 0 ? "ABC13R"[in.Byte() % 6] : in.Byte())};
    switch (in.Byte() % 4) {
      case 0:
        r.SetDpvFootnoteFlag(code);
        break;
      case 1:
        r.AddDpvFootnote(code);
        break;
      case 2:
        r.ReplaceDpvFootnote(code, std::string{code[1], code[0]});
        break;
      default:
        r.ClearDpvFootnoteFlag(code);
    }
  }
  // Set after the loop and before the two calls below, so they meet the flags the loop left
  // together with one of two termination codes.
  r.terminationCode = in.Byte() % 2 == 0 ? 104 : 109;
  r.SetNoDpvFootnotes();
  r.BuildDpvFootnotes();
  for (int k = in.Byte() % 4; k > 0; --k) {
    std::string line = in.Text();
    line.push_back('\0');
    data.lines.AddLine(line.data(), static_cast<int>(line.size() - 1));
  }
  // Runs from -2 to 13, while at most three lines were added, so the scan meets indices below the
  // first line and past the last.
  r.chosenLineIndex = in.Byte() % 16 - 2;
  data.ScanLinePunctuation();
}

// Unterminated codes of the input, exactly as long as they are.
std::vector<std::uint8_t> Codes(Input& in) { return in.Bytes(in.Byte() % 24); }

void StreetMatch(LookupResult& r, Input& in) {
  vqm::StreetCandidate k;
  // The commas fix the reading order from left to right, so a saved input fills the same members
  // with the same bytes each time.
  k.firstWord = in.Byte() % 16, k.lastWord = in.Byte() % 16, k.span = in.Byte() % 8;
  k.ownFlag = in.Byte() % 4, k.kind = in.Byte(), k.endFlag = in.Byte() % 2, k.line = in.Byte() % 4;
  k.parityByte = in.Byte();
  // The length is drawn apart from the texts, which hold at most 23 bytes, so the two need not
  // agree.
  k.numberText = Codes(in), k.readingText = Codes(in), k.numberLength = in.Int32();
  for (int n = in.Byte() % 4; n > 0; --n) k.alternateZipTexts.push_back(in.Text());
  k.alternativeCount = in.Byte() % 16;
  k.secondaryLow = Codes(in), k.secondaryHigh = Codes(in), k.secondaryPresent = in.Byte() % 2;
  in.Fill(k.lowRangeText), in.Fill(k.highRangeText), in.Fill(k.primaryText);
  k.nameCode = in.Byte();
  const auto record = Codes(in);
  // The candidate only points into record, which therefore has to outlive the call at the end; an
  // empty record is given as null with size 0.
  k.streetRecord = record.empty() ? nullptr : record.data();
  k.streetRecordSize = record.size();
  k.value = in.Byte() % 4, k.readCount = in.Byte() % 2, k.readText = Codes(in);
  k.firstValue = in.Byte() % 2, k.secondValue = in.Byte() % 2;
  vqm::StreetMatchRecord m;
  m.firstWord = in.Byte() % 16, m.wordCount = in.Byte() % 8, m.matchByte = in.Byte() % 2;
  m.restoreByte = in.Byte() % 2, m.spanValue1 = in.Byte() % 64, m.spanValue2 = in.Byte() % 64;
  m.flagWord = in.Byte(), m.typeByte = in.Byte(), m.streetMatchKind = in.Byte() % 20;
  m.aliasByte = static_cast<std::int8_t>(in.Byte()), m.streetNameCode = in.Int32();
  in.Fill(m.numberText), in.Fill(m.primaryText), in.Fill(m.ownNumberText);
  SetFixedText(r.primaryNumber, in.Text());
  SetFixedText(r.numberAsRead, in.Text());
  r.engineFlag3 = in.Byte() % 2;
  vqm::ParseValues parse;
  parse.streetStartWord = in.Byte() % 16;
  // No names are wanted, so the directory stays unread.
  AmsDatabase database{nullptr};
  const vqm::MatchContext context;
  // Half of the byte values pass no match record, so the result must also be filled from the
  // candidate alone.
  r.SetFromStreetMatch(k, in.Byte() % 4, in.Byte() % 4, in.Byte() % 2 == 0 ? nullptr : &m, 0, parse, database,
                       context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const std::uint8_t first = in.Byte();
  const int part = first % 8;
  // Built anew for each input, so no text or flag of one run reaches the next.
  vqm::LookupData lookup{LookupOptions{}};
  LookupResult& r = lookup.result;
  switch (part) {
    case 0:
      WorkTexts(r, in);
      break;
    case 1:
    case 2:
    case 3:
      Ranges(r, in, part);
      break;
    case 4:
      SuiteLink(r, in);
      break;
    case 5:
      LineTests(r, in);
      break;
    case 6:
      TextSetters(r, in);
      break;
    default:
      // A first byte of 0x0F runs the street match and 0x07 the footnotes; for the other parts bit
      // 3 has no effect.
      if ((first & 0x08) != 0) {
        StreetMatch(r, in);
      } else {
        Footnotes(lookup, in);
      }
  }
  CheckTexts(r);
  // The remainder moves the code by up to 299 either way. The first character is read through the
  // pointer, and the run answers 0 only for a text that opens with '['.
  const char* text = TermcodeText(r.terminationCode + in.Int32() % 300);
  return text[0] == '[' ? 0 : 1;
}
