// The SuiteLink step of the per-address pipeline: the suite of a business at
// a high-rise or street address, found by one of its names, added to the
// address, which is matched again. The step fills a separate output and
// takes it over only when every part of it completed.

#include <deque>
#include <memory>
#include <string>

#include "CaughtErrors.h"
#include "LinkStepTexts.h"
#include "MatchTypes.h"
#include "generalcode/LoadTimeConstants.h"
#include "generalcode/Logger.h"
#include "matchinglogic/AnswerStack.h"
#include "matchinglogic/DrillDownLogic.h"
#include "matchinglogic/LayoutDescriptorText.h"
#include "matchinglogic/MatchingInput.h"
#include "matchinglogic/MatchingModule.h"
#include "matchinglogic/MatchingOutput.h"
#include "parsing/AddressBlockParser.h"
#include "parsing/MatchingPrefs.h"

namespace AddressMatching::MatchingLogic {

namespace {

using ErrorHandling::CGenericError;

constexpr std::int32_t kSuiteLinkStepLine = 1660;
constexpr std::int32_t kHighRiseMatchType = 2;
constexpr std::int32_t kSuiteAddedResult = 10;
// The bit is or-ed into JobFileStatusCode, so bits that are already set there stay.
constexpr std::int32_t kSuiteAddedStatusBit = 0x80;
constexpr int kSuiteFound = 1;
constexpr const char* kSuiteLinkSource = "libraries\\addressmatching\\addressmatchinglogiclib\\matchingmodule";

// Gives " " for status 0, "A" for a found suite and "00" for any other status. DoSuiteLinkStep
// compares the text with "A" to decide whether the new output is taken over, so a changed letter
// here must change there too.
const char* SuiteFootnote(int status) {
  if (status == 0) return " ";
  return status == kSuiteFound ? "A" : "00";
}

// Digits followed by one letter ("12B").
bool SuiteIsNumberWithFinalLetter(const std::string& primary) {
  // The size test comes first because back() needs a character, and a lone letter has no number
  // before it. "12B" passes; "B", "12" and "B12" do not.
  if (primary.size() < 2 || !platform::ascii::IsLetter(primary.back())) return false;
  return platform::ascii::AllDigits(std::string_view(primary).substr(0, primary.size() - 1));
}

// An empty part counts as not held. find() would report it at position 0, and an empty
// DualAddressLine would then end the block scan in SuiteCandidates at its first line.
bool SuiteContains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

// The business names to look up, in order.
std::deque<std::string> SuiteCandidates(const CMatchingInput& input, const CMatchingPrefs& prefs,
                                        const CMatchingOutput& output) {
  // The order decides the result, because the caller stops at the first name for which a suite is
  // found. Names may repeat or be empty; the caller skips the empty ones.
  std::deque<std::string> names;
  if (!output.Business.empty()) names.push_back(output.Business);
  if (!input.FullName.empty()) names.push_back(input.FullName);
  // With both lines filled, the one that does not hold the delivery address may be a name. For the
  // delivery line "151 MAIN ST" and the lines "ACME CORP" and "151 MAIN ST", "ACME CORP" is added.
  // If both lines hold the delivery address, neither is.
  if (!output.AddressLine1.empty() && !output.AddressLine2.empty()) {
    const std::string& delivery = output.PrimaryAddressLine;
    const std::string& other = SuiteContains(output.AddressLine1, delivery) ? output.AddressLine2 : output.AddressLine1;
    if (!SuiteContains(other, delivery) && !platform::EqualsNoCaseAscii(other, delivery)) names.push_back(other);
  }
  // The separator must not be empty: the scan moves on by its length, and with length 0 it would
  // stay on the same spot.
  if (prefs.addressBlock && !output.LineSeparator.empty()) {
    std::size_t start = 0;
    // A block that ends in a separator gives one last empty line at start == size(). After the
    // last line, start lies past the size and the loop ends.
    while (start <= output.AddressBlock.size()) {
      std::size_t end = output.AddressBlock.find(output.LineSeparator, start);
      if (end == std::string::npos) end = output.AddressBlock.size();
      const std::string line = output.AddressBlock.substr(start, end - start);
      // Only lines above the delivery address are taken as names; the first line that holds it
      // ends the scan.
      if (SuiteContains(line, output.PrimaryAddressLine) || SuiteContains(line, output.DualAddressLine)) break;
      // Business already heads the list, so its own line in the block would only be looked up
      // twice.
      if (!platform::EqualsNoCaseAscii(line, output.Business)) names.push_back(line);
      start = end + output.LineSeparator.size();
    }
  }
  return names;
}

// Lines 1 and 2 with the suite in place of the unit it replaces.
void SuiteRebuildLines(const CMatchingPrefs& prefs, const CSuiteLinkResult& suite, CMatchingOutput& out) {
  std::string line1 = StripTrailingWords(out.AddressLine1, suite.designator, suite.number);
  std::string line2 = StripTrailingWords(out.AddressLine2, suite.designator, suite.number);
  // A setting of 0 takes the old unit text out of both lines, and 2 turns it into "# " and the
  // unit number: with "STE 5" and "5", "151 MAIN ST STE 5" becomes "151 MAIN ST # 5". Other
  // settings leave the text in place.
  if (out.UnitDesignatorCode != -1) {
    if (prefs.SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT == 0) {
      RemoveFirstOccurrence(out.SecondaryText, line1, line1);
      RemoveFirstOccurrence(out.SecondaryText, line2, line2);
    } else if (prefs.SUITELINK_EXTRANEOUS_SECONDARY_OUTPUT == 2) {
      line1 = LinkReplaceAll(line1, out.SecondaryText, "# " + out.UnitNumber);
      line2 = LinkReplaceAll(line2, out.SecondaryText, "# " + out.UnitNumber);
    }
  }
  // PMBInfo is taken out first so that the loop below can put it back behind the suite. When
  // PMBAdded is not 0 it is not put back here.
  if (!out.PMBInfo.empty()) {
    RemoveFirstOccurrence(out.PMBInfo, line1, line1);
    RemoveFirstOccurrence(out.PMBInfo, line2, line2);
  }
  for (const std::string& word : {suite.designator, suite.number, out.PMBAdded != 0 ? std::string() : out.PMBInfo}) {
    if (word.empty()) continue;
    if (!line2.empty()) line2 += ' ';
    line2 += word;
  }
  out.AddressLine1 = line1;
  out.AddressLine2 = line2;
}

// The ZIP+4 of a vanity block becomes the new one: its ZIP Code element, or,
// where city, state and ZIP Code stand on one line (one last-line element),
// the old ZIP+4 text that ends that line.
void SuiteVanityZipPlus4(const CMatchingOutput& pre, const CMatchingOutput& out, std::string& block,
                         CElementList& entries) {
  CElementList moved;
  CElementEntry entry;
  // A ZIP Code element takes precedence; the last line is edited only when there is none.
  if (FindElement(OutputFieldIds::ZipCode, entries, entry)) {
    ReplaceElementText(OutputFieldIds::ZipCode, out.GetZipPlus4Text(), block, entries, moved);
    entries = moved;
    return;
  }
  if (!FindElement(OutputFieldIds::LastLine, entries, entry)) return;
  std::string text = LinkElementText(block, entry);
  const std::string old = pre.GetZipPlus4Text();
  // The size test guards the unsigned subtraction after it. In "SPRINGFIELD IL 62704-1234" the old
  // text has 10 of 25 characters, so the comparison starts at 15. A line that ends otherwise is
  // left alone.
  if (old.empty() || text.size() < old.size() || text.compare(text.size() - old.size(), old.size(), old) != 0) return;
  text.replace(text.size() - old.size(), old.size(), out.GetZipPlus4Text());
  ReplaceElementText(OutputFieldIds::LastLine, text, block, entries, moved);
  entries = moved;
}

// Edits copies of the vanity block and entries from before the re-match. They reach out only when
// one of the two preferences applied; otherwise out keeps what it holds.
void SuiteVanityBlock(const CMatchingPrefs& prefs, const CMatchingOutput& pre, CMatchingOutput& out) {
  std::string block = pre.VanityAddressBlock;
  CElementList entries = pre.VanityBlockEntries;
  // Each call needs the block and the entries as the call before left them, so the returned list
  // replaces the old one at once.
  auto replace = [&](int id, const std::string& text) {
    CElementList moved;
    ReplaceElementText(id, text, block, entries, moved);
    entries = moved;
  };
  bool taken = false;
  if (prefs.CT_STANDARDIZE_ADDRESS_LINES_WITHIN_VANITY_ADDRESS_BLOCK) {
    std::string oldA, oldB, newA, newB;
    if (prefs.PRIMARY_ADDRESS_OUTPUT == 1) {
      oldA = pre.AddressLine2;
      oldB = pre.AddressLine1;
      newA = out.AddressLine2;
      newB = prefs.UNIT_OUTPUT != 0 ? out.AddressLine1 : std::string();
    } else {
      const bool preSecond = !pre.AddressLine2.empty();
      const bool outSecond = !out.AddressLine2.empty();
      oldA = preSecond ? pre.AddressLine2 : pre.AddressLine1;
      oldB = preSecond ? pre.AddressLine1 : pre.AddressLine2;
      newA = outSecond ? out.AddressLine2 : out.AddressLine1;
      newB = outSecond ? out.AddressLine1 : out.AddressLine2;
    }
    if (oldA != newA) replace(OutputFieldIds::PrimaryAddressLine, newA);
    if (oldB != newB) replace(OutputFieldIds::SecondaryAddressLine, newB);
    taken = true;
  }
  if (prefs.CT_UPDATE_VANITY_PLUS4_ZIP) {
    SuiteVanityZipPlus4(pre, out, block, entries);
    taken = true;
  }
  if (!taken) return;
  out.VanityAddressBlock = block;
  out.SetVanityElements(entries);
}

// The result code after the re-match, from the code before it.
void SuiteSettleResultCode(std::int32_t remembered, CMatchingOutput& out) {
  // Codes 0, 90 to 99 and 491 to 495 become 10 with the status bit set. Codes 1 to 89 are put back
  // over the re-match's code, so 31 stays 31. For any other code the re-match's own result stands.
  const bool added =
      remembered == 0 || (remembered >= 90 && remembered <= 99) || (remembered >= 491 && remembered <= 495);
  if (added) {
    out.ResultCode = kSuiteAddedResult;
    out.JobFileStatusCode |= kSuiteAddedStatusBit;
  } else if (remembered >= 1 && remembered <= 89) {
    out.ResultCode = remembered;
  }
}

// Without rebuilding, the old lines stay; the last line and the vanity block
// follow the new result.
void SuiteKeepOldLines(const CMatchingPrefs& prefs, CMatchingOutput& out) {
  // The snapshot must exist; the caller tests the pointer before calling.
  const CMatchingOutput& pre = *out.PreSuiteLinkOutput;
  out.AddressLine1 = pre.AddressLine1;
  out.AddressLine2 = pre.AddressLine2;
  std::string block = pre.AddressBlock;
  if (SuiteContains(block, pre.LastLine)) {
    LinkReplaceFirst(block, pre.LastLine, out.LastLine);
    out.AddressBlock = block;
  }
  // Without vanity entries the vanity block is a plain copy of the old address block, with its
  // last line renewed where that was found.
  if (out.VanityBlockEntries.empty()) {
    out.VanityAddressBlock = block;
    return;
  }
  // Starts again from the old vanity block, which drops the line changes SuiteVanityBlock made.
  std::string vanity = pre.VanityAddressBlock;
  CElementList entries = pre.VanityBlockEntries;
  auto replace = [&](int id, const std::string& text) {
    CElementList moved;
    ReplaceElementText(id, text, vanity, entries, moved);
    entries = moved;
  };
  replace(OutputFieldIds::City, out.City);
  replace(OutputFieldIds::State, out.State);
  if (prefs.CT_UPDATE_VANITY_PLUS4_ZIP) SuiteVanityZipPlus4(pre, out, vanity, entries);
  out.VanityAddressBlock = vanity;
  out.SetVanityElements(entries);
}

}  // namespace

// Reads output and writes only suiteOutput. When no suite is found, suiteOutput never receives a
// copy of output, so the caller may use nothing but its footnote. A failed re-match leaves as an
// exception.
void CMatchingModule::DoSuiteLinkProcessingImp(CDrillDownLogic& drill, Parsing::CAddressBlockParser& parser,
                                               const CMatchingInput& input, const CMatchingPrefs& prefs,
                                               const CMatchingOutput& output, CMatchingOutput& suiteOutput,
                                               CCASSAnswerStack& stack) {
  ISuiteLinkEngine* engine = engines_.suiteLink.get();
  if (engine == nullptr || !engine->IsInitialised()) return;
  // An address that is not coded goes on only with an AddOn that is not suppressed.
  if (output.Coded == 0 && (output.AddOnSuppressed != 0 || output.AddOn.empty())) return;

  CSuiteLinkResult suite;
  for (const std::string& name : SuiteCandidates(input, prefs, output)) {
    if (name.empty()) continue;
    // Each name starts with a fresh result, so nothing from an earlier name carries over. After
    // the loop, suite belongs to the name that was found or else to the last one looked up.
    suite = CSuiteLinkResult();
    const CGenericError lookupError = engine->Lookup(name, output, suite);
    if (lookupError.IsError()) {
      OSTREL_LOG_FROM(matchingModuleLogDomain, Logging::LogWarn, kSuiteLinkSource,
                      "SuiteLink lookup of a business name failed: " + lookupError.message);
    }
    if (suite.status != kSuiteFound) continue;
    suiteOutput = output;
    // The snapshot is taken from output, before Business is filled in and the lines are rebuilt,
    // so it shows the address as it was.
    suiteOutput.PreSuiteLinkOutput = std::make_shared<const CMatchingOutput>(output);
    if (suiteOutput.Business.empty() && prefs.SUITELINK_BUSINESS_OUTPUT == 0) suiteOutput.Business = name;
    break;
  }
  if (suite.status == 0) return;
  suiteOutput.SuiteLinkFootnote = SuiteFootnote(suite.status);
  if (suite.status != kSuiteFound) return;

  const LayoutElementList elements =
      ParseLayoutElements(suiteOutput.AddressBlock, suiteOutput.LineSeparator, suiteOutput.AddressBlockElements);
  // Copied before SuiteRebuildLines overwrites them: the layout text is built from the old and new
  // lines together.
  const std::string oldLine1 = suiteOutput.AddressLine1;
  const std::string oldLine2 = suiteOutput.AddressLine2;
  SuiteRebuildLines(prefs, suite, suiteOutput);

  const char marker = input.AddressBlock.compare(0, 8, "X-X-X-XA") == 0 ? 'A' : '\0';
  CMatchingInput rebuilt;
  if (prefs.addressBlock) {
    // A block has no element for an empty line 2: the suite then goes with
    // line 1, or the second match would not see it.
    std::string line1 = suiteOutput.AddressLine1;
    if (oldLine2.empty() && !suiteOutput.AddressLine2.empty()) {
      line1 = line1.empty() ? suiteOutput.AddressLine2 : line1 + " " + suiteOutput.AddressLine2;
    }
    rebuilt.AddressBlock = BuildLayoutDescriptorText(suiteOutput.LineSeparator, oldLine1, line1, oldLine2,
                                                     suiteOutput.AddressLine2, marker, elements);
  } else {
    OutputToInput(prefs, suiteOutput, marker, rebuilt);
  }
  // RematchAddress writes into suiteOutput, so the old result code and the snapshot are held here
  // and used again after it.
  const std::int32_t remembered = suiteOutput.ResultCode;
  const std::shared_ptr<const CMatchingOutput> pre = suiteOutput.PreSuiteLinkOutput;
  RematchAddress(prefs, drill, parser, rebuilt, suiteOutput, stack).ThrowIfError();

  const std::string& extra = output.ExtraInfo;
  // A second try for field input: the extra text is cut from the rebuilt line and the address
  // matched once more. In block mode only rebuilt.AddressBlock was filled, so neither line holds
  // the text.
  if (suiteOutput.FormatDPVFootnotes() == "A1" && !extra.empty() && prefs.KEEP_EXTRA_PRIMARY_DATA == 1) {
    const bool inLine2 = LinkHoldsAfterStart(rebuilt.AddressLine2, extra);
    if (inLine2 || LinkHoldsAfterStart(rebuilt.AddressLine1, extra)) {
      std::string& line = inLine2 ? rebuilt.AddressLine2 : rebuilt.AddressLine1;
      line = LinkRemoveAll(line, extra);
      RematchAddress(prefs, drill, parser, rebuilt, suiteOutput, stack).ThrowIfError();
      // The extra text returns to the line it was cut from, or to the other one if the re-match
      // left that line empty. If both are empty it stands alone.
      std::string& first = inLine2 ? suiteOutput.AddressLine2 : suiteOutput.AddressLine1;
      std::string& second = inLine2 ? suiteOutput.AddressLine1 : suiteOutput.AddressLine2;
      std::string& target = !first.empty() ? first : second;
      target = target.empty() ? extra : target + " " + extra;
    }
  }
  // Runs after the last re-match because it compares the old lines with the final ones.
  if (prefs.addressBlock && pre != nullptr) SuiteVanityBlock(prefs, *pre, suiteOutput);
  suiteOutput.PreSuiteLinkOutput = pre;
  suiteOutput.SuiteLinkFootnote = SuiteFootnote(suite.status);
  SuiteSettleResultCode(remembered, suiteOutput);
}

void CMatchingModule::DoSuiteLinkStep(CGenericError& error, CDrillDownLogic& drill,
                                      Parsing::CAddressBlockParser& parser, const CMatchingInput& input,
                                      const CMatchingPrefs& prefs, CMatchingOutput& output, CCASSAnswerStack& stack) {
  // A task that switched SuiteLink off keeps its data open (the switch closes
  // nothing), so the switch itself decides, as it does for LACSLink.
  if (!prefs.suiteLinkEnabled) return;
  const std::int32_t type = output.PreDSFState.MatchType;
  // A high-rise match is enough by itself. A street match needs all the other conditions as well,
  // and a primary number such as "12B" rules it out.
  const bool qualifies =
      type == kHighRiseMatchType || (type == kStreetMatchType && !input.Business.empty() && output.DPVCoded != 0 &&
                                     stack.HasHighRiseMark() && !SuiteIsNumberWithFinalLetter(output.PrimaryNumber));
  if (!qualifies) return;
  CMatchingOutput suiteOutput;
  try {
    DoSuiteLinkProcessingImp(drill, parser, input, prefs, output, suiteOutput, stack);
    if (suiteOutput.SuiteLinkFootnote != "A") {
      output.SuiteLinkFootnote = suiteOutput.SuiteLinkFootnote;
      return;
    }
    // Must come before the move below, since SuiteKeepOldLines works on suiteOutput and reads the
    // old lines from its snapshot.
    if (!prefs.CT_REBUILD_ADDRESS_WITH_SUITELINK_INFORMATION && suiteOutput.PreSuiteLinkOutput != nullptr) {
      SuiteKeepOldLines(prefs, suiteOutput);
    }
  } catch (...) {
    // Whatever was thrown becomes the step's error, and output keeps the state it had before the
    // step.
    error = ReportCaughtException("DoSuiteLinkProcessingImp", kSuiteLinkStepLine);
    return;
  }
  output = std::move(suiteOutput);
}

}  // namespace AddressMatching::MatchingLogic
