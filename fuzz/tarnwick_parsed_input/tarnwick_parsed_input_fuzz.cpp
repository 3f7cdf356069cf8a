// Caller lines (at most five, split at '\n') stand above the last line
// "PITTSBURGH PA 15201" and are scanned; then the input's first bytes set
// what a match leaves behind: the record type (byte 0), the address type
// and flags (byte 1), lexicon entries for the words (one byte a word, its
// code and value) and the positions of the spans and marks (one byte
// each, taken modulo the positions in use plus one), followed by a
// separator byte 0xFF and the block text. The parsed-input step runs, and
// the first line's text is cleaned and stored as the extraneous text.
// Every parsed field keeps its terminator, the extraneous text holds at
// most 63 characters, and cleaning never lengthens a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/access/coded_words.h"
#include "fuzz_setup.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/candidate_list.h"
#include "lookup/input_lines.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"
#include "result/standardization/extraneous_text_stage.h"
#include "street/binary/binary_match_workspace.h"
#include "street/candidates/street_candidate_matcher.h"
#include "street/candidates/street_match_workspace.h"
#include "support/fixed_text.h"

namespace {

constexpr int kEntryCodes[] = {0, 1, 2, 9, 10};
// Picked by the top two bits of the flags byte. The lower of these is also the flag passed to
// StoreExtraneousText, so types 1 and 4 go with true, and 0 and 2 with false.
constexpr std::int32_t kAddressTypes[] = {0, 1, 2, 4};
constexpr std::size_t kMarks = 16;

using fuzzing::Check;
using fuzzing::CheckTerminated;

// Reads the bytes before the separator in order. Past the end it answers 0 without moving, so a
// short input still fills every setting.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Next() { return at < size ? data[at++] : 0; }
};

// Takes one byte for each word, even when bit 7 is clear and the word gets no entry, so the number
// of words decides where the marks begin. A byte of 0xD3 gives flags 4, code 1 and value 3.
void GiveEntries(ZIP5& engine, Bytes& in) {
  LexiconEntryList& lexicon = engine.Lexicon();
  lexicon.count = 0;
  InputTextTable& t = engine.TextTable();
  for (int g = 0; g < t.groupCount; ++g) {
    for (int i = 0; i < t.groups[static_cast<std::size_t>(g)].wordCount; ++i) {
      WordAlternative& w = t.groups[static_cast<std::size_t>(g)].words[static_cast<std::size_t>(i)];
      w.lexiconCount = 0;
      // Set before Append, so it is the index the new entry will take. If Append refuses,
      // lexiconCount stays 0 and the word claims no entry.
      w.lexiconFirst = lexicon.count;
      const std::uint8_t b = in.Next();
      if ((b & 0x80) == 0) continue;
      LexiconEntry entry;
      entry.length = w.length;
      entry.score = 100;
      entry.flags = (b & 0x40) != 0 ? 4 : 0;
      const auto code = static_cast<std::uint8_t>(kEntryCodes[(b >> 3) % 5]);
      if (lexicon.Append(entry, LexiconCode{code, 'N', static_cast<std::uint8_t>(b & 7)})) w.lexiconCount = 1;
    }
  }
}

// Positions are taken modulo the count plus one, so a mark may also stand just past the last
// position. The spans and marks are drawn independently and need not agree with each other.
void SetMarks(ZIP5& engine, Bytes& in, std::uint8_t flags) {
  const int n = engine.TextTable().positionCount + 1;
  std::array<std::int32_t, kMarks> p{};
  for (auto& value : p) value = in.Next() % n;
  engine.streetNameStart = p[0];
  engine.streetNameLength = p[1] % 12;
  engine.suffixPosition = p[2];
  engine.suffixLength = p[3] % 4;
  engine.predirectionalPosition = p[4];
  engine.predirectionalLength = p[5] % 3;
  StreetMatchWorkspace& ws = engine.StreetWorkspace();
  // WordAt gets a position inside the table, hence the second modulo; the entry point has already
  // turned away an empty table. With 20 positions, a p[6] of 20 looks up position 0 while
  // startPosition stays 20.
  ws.wordGroup = (flags & 1) != 0 ? -1 : engine.TextTable().WordAt(p[6] % engine.TextTable().positionCount);
  ws.startPosition = p[6];
  ws.matchWordCount = p[7] % 8;
  ws.spanState.designatorStart = p[8];
  ws.alternateUnitPosition = (flags & 2) != 0 ? p[9] : 0;
  ws.secondaryNumberPosition = p[10];
  ws.postdirectionalPosition = (flags & 4) != 0 ? p[11] : 0;
  ws.suffixCandidatePosition = p[12];
  ws.stepResult = (flags & 8) != 0 ? 108 : 0;
  ws.entryCount = (flags & 16) != 0 ? 2 : 0;
  ws.chosen.word = &engine.TextTable().WordCovering(p[13]);
  AFBUF& af = engine.Afbuf();
  af.streetLinePosition = p[14];
  af.city_position = p[15];
  af.city_end_position = p[15] + in.Next() % 20;
  // Braced values are evaluated from left to right, so the three bytes are taken in the order
  // written.
  af.stateSearch = {in.Next() & 1, p[2], in.Next() % 4, in.Next() & 1};
  af.endNumberFlag = (flags & 32) != 0 ? 1 : 0;
  engine.Bfbuf().best[2] = static_cast<std::int32_t>(in.Next() % 8) - 1;
}

void SetChoice(ZIP5& engine, Bytes& in) {
  StreetCandidateMatcher& m = engine.CandidateMatcher();
  m.choices.clear();
  const std::uint8_t count = in.Next() % 3;
  for (std::uint8_t i = 0; i < count; ++i) {
    StreetChoice choice;
    // The first byte sets how many characters follow, up to seven. The length below comes from a
    // byte of its own and may differ from the size of the text.
    for (std::uint8_t k = in.Next() % 8; k > 0; --k) choice.text.push_back(static_cast<char>(in.Next()));
    choice.length = in.Next() % 12;
    choice.wordGroup = in.Next() % 4;
    choice.designatorCode = in.Next() % 3 == 0 ? 200 : 2;
    m.choices.push_back(choice);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Once([] {
    LoadUnitDesignatorTable();
    LoadLevelDesignatorTable();
    LoadDirectionalTable();
    LoadSuffixTable();
  });
  std::size_t split = 0;
  while (split < size && data[split] != 0xFF) ++split;
  // Record type and flags need two bytes before the separator, and an input without a separator is
  // dropped.
  if (split < 2 || split >= size) return 0;
  // Engine and result outlive the call and serve each input in turn. The resets below therefore
  // have to cover whatever the parsed-input step reads, or one input would show through in the
  // next.
  static ZIP5* engine = new ZIP5();
  static LookupResult result;
  result = LookupResult();
  InputLines lines;
  const std::vector<std::string> texts = fuzzing::Lines(data + split + 1, size - split - 1, 5);
  for (std::string line : texts) lines.AddLine(line.data(), static_cast<int>(line.size()));
  std::string lastLine = "PITTSBURGH PA 15201";
  lines.AddLine(lastLine.data(), static_cast<int>(lastLine.size()));
  engine->TextTable().Reset();
  CandidateList scanner(&engine->TextTable());
  if (!scanner.ScanLines(lines) || engine->TextTable().positionCount <= 0) return 0;
  Bytes in{data, split};
  result.recordTypeCode = in.Next() & 0x3F;
  const std::uint8_t flags = in.Next();
  result.recordKind = kAddressTypes[flags >> 6];
  engine->Afbuf().Clear();
  engine->Bfbuf().Clear();
  engine->StreetWorkspace().ResetForLookup();
  engine->CandidateMatcher().ResetForLookup();
  engine->BinaryWorkspace().currentRecord = {};
  engine->lookupContext.currentResult = &result;
  // These three draw from the same cursor, so changing their order changes what an existing input
  // means.
  GiveEntries(*engine, in);
  SetMarks(*engine, in, flags);
  SetChoice(*engine, in);
  for (auto& byte : engine->BinaryWorkspace().currentRecord.packedNumber) byte = in.Next();
  // Setting the lowest bit keeps the character from being zero, so the number is never empty: 0x30
  // becomes the digit 1.
  SetFixedText(result.primaryNumber, std::string(1, static_cast<char>(in.Next() | 1)));
  SetFixedText(result.cityName, texts.empty() ? "" : texts.back());
  engine->SetTheParsedInput(nullptr);
  const ParsedParts& p = result.parsed;
  CheckTerminated(p.parsedPrimaryNumber);
  CheckTerminated(p.parsedStreetName);
  CheckTerminated(p.parsedCity);
  CheckTerminated(p.parsedName32);
  CheckTerminated(p.parsedSuffix);
  CheckTerminated(p.parsedPreDirectional);
  CheckTerminated(p.parsedPostDirectional);
  // Cleaning works on a copy, so its length can be compared with the line's, and the store below
  // receives the line as it came.
  std::string text = texts.empty() ? "" : texts.front();
  const std::size_t before = text.size();
  engine->ExtraneousText().CleanExtraneousText(text);
  Check(text.size() <= before);
  engine->StoreExtraneousText(texts.empty() ? "" : texts.front(), (flags & 64) != 0);
  Check(FixedText(p.parsedSecondaryText).size() <= 63);
  engine->lookupContext.currentResult = nullptr;
  return 0;
}
