#pragma once
// Answers an address from the nine-digit ZIP Code of its last line: the
// ZIP+4 detail records of that code are compared, component by component,
// with the words of the lines above the ZIP Code line (primary number,
// pre-directional, street name, suffix, post-directional, unit designator,
// unit number, PMB; box and route lines as a whole), and the first record
// that fits fills the lookup result. Firm records are tried first, then
// highrise records, then the others.
//
// One builder belongs to one engine and is used by the thread that runs
// that engine's lookup.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/reverse/zip4_detail_record.h"
#include "lookup/input_text_table.h"
#include "lookup/word_lexicon.h"

class AFBUF;
class AmsDatabase;
class BFBUF;
class BinaryMatchWorkspace;
class LookupResult;
struct LookupContext;

// What a line gave for an accepted record, in the order the result is
// built from it.
struct NineDigitMatch {
  std::string unitNumber;
  std::string primaryNumber;
  std::int32_t line = 0;
  std::string reportedSecondary;
  bool designatorExact = false;
  std::string reportedDesignator;
  // The last word of the line the record took; null for box and route
  // lines.
  const WordAlternative* lastWord = nullptr;
  std::string suffix;
  std::string preDirectional;
  std::string postDirectional;
  std::string street;
};

// a is tried before b: firm before highrise before the rest, then records
// with a secondary low, a suffix, a post-directional before those without.
bool PrecedesDetailRecord(const Zip4DetailRecord& a, const Zip4DetailRecord& b);

// The parts of the lookup the nine-digit path reads and fills besides the
// database: the engine's buffers and input table, the lookup context (the
// result, the step timer), the binary match's workspace (its LACS byte) and
// the finishing's firm-line test.
struct AddressComponentBuilderInputs {
  AFBUF& afbuf;
  BFBUF& bfbuf;
  InputTextTable& textTable;
  LookupContext& lookup;
  BinaryMatchWorkspace& binaryWorkspace;
  std::function<bool()> firmLineUsed;
};

class AddressComponentBuilder {
 public:
  AddressComponentBuilder(AmsDatabase* database, AddressComponentBuilderInputs inputs);
  AddressComponentBuilder(const AddressComponentBuilder&) = delete;
  AddressComponentBuilder& operator=(const AddressComponentBuilder&) = delete;

  // The lines above the one holding the start position, one after the
  // other, against the detail records of the AFBUF's nine-digit text; true
  // when a record was accepted and the engine's current result filled.
  // The normal run (lenient 0) loads the records; the lenient run compares
  // through the lexicon and works on the list the normal run loaded.
  bool NineDigitZipProcessor(std::int32_t start, std::uint8_t lenient);
  // Fills the current result from an accepted record.
  void BuildResult(const Zip4DetailRecord& record, const NineDigitMatch& match);
  // The delivery point of a primary or box number; 99 for an empty number
  // or one of letters only.
  void DeliveryPointFromPrimary(std::string_view number);
  // The delivery point of a secondary number; nothing for a number whose
  // part before a fraction is empty.
  void DeliveryPointFromSecondary(std::string_view number, std::int32_t shape);

  // number lies in low..high (width 10 for primary and box numbers, 8 for
  // secondary numbers); an empty high admits only low.
  static bool NumberInRange(std::string number, std::string low, std::string high, std::int32_t width);
  // Joins the word right of word to the street text when the two together
  // spell the record's street name (1 ST for 1ST); count becomes 1.
  bool JoinOrdinalWord(const WordAlternative& word, std::string& street, std::string_view recordStreet,
                       std::int32_t& count);
  // The lenient comparison of a street text with the record's street name
  // (COUNTY ROAD 12 for CR12, US HIGHWAY 12 for US 12 or US HWY 12); count
  // may grow by one word.
  bool MatchStreetNameVariant(const WordAlternative& word, std::string_view street, std::string_view recordStreet,
                              std::int32_t& count);
  // The top line of the block is the record's firm name; the result's
  // firmLineIndex becomes that line.
  bool IsFirmLine(std::int32_t line, const Zip4DetailRecord& record);

  // The position, in the sorted detail list, of the last accepted record;
  // -1 before any.
  std::int32_t MatchedRecordIndex() const { return matchedRecordIndex_; }
  // The lexicon of the format analysis whose entries the words refer to.
  void SetLexiconList(const LexiconEntryList* list) { lexicon_ = list != nullptr ? list : &noLexicon_; }
  // Set when the line form matched names a box line; the lenient box test
  // then keeps the text before BOX.
  void SetBoxLineForm(bool on) { boxLineForm_ = on; }

 private:
  struct LineState;
  struct RecordState;

  bool TryLine(std::int32_t line, std::vector<Zip4DetailRecord>& records, bool lenient, LineState& state);
  bool TryRecord(const Zip4DetailRecord& record, std::int32_t line, bool lenient, bool onlyRecord, LineState& state,
                 RecordState& rec);
  bool TryStreet(const Zip4DetailRecord& record, std::int32_t line, bool lenient, bool onlyRecord, LineState& state,
                 RecordState& rec);
  bool TakePrimary(const Zip4DetailRecord& record, bool lenient, LineState& state, RecordState& rec);
  bool TakePreDirectional(const Zip4DetailRecord& record, bool lenient, LineState& state);
  bool TakeStreetName(const Zip4DetailRecord& record, bool lenient, LineState& state);
  bool TakeSuffix(const Zip4DetailRecord& record, bool lenient, bool onlyRecord, LineState& state);
  bool TakePostDirectional(const Zip4DetailRecord& record, bool lenient, LineState& state);
  bool TakeUnit(const Zip4DetailRecord& record, LineState& state, RecordState& rec);
  void TakeSecondUnitAndPmb(const Zip4DetailRecord& record, bool lenient, LineState& state, RecordState& rec);
  bool DesignatorMismatch(const Zip4DetailRecord& record, std::int32_t line, LineState& state, RecordState& rec);
  bool TryBox(const Zip4DetailRecord& record, std::int32_t line, bool lenient, std::int32_t counter,
              RecordState& rec);
  bool TryRoute(const Zip4DetailRecord& record, std::int32_t line, std::int32_t counter, RecordState& rec);
  void Accept(const Zip4DetailRecord& record, std::int32_t line, const LineState& state, RecordState& rec,
              bool designatorExact, const WordAlternative* last);

  // Words of a line: the word right of w (null at the line's end), the
  // word n places right, and how many words lie right of w.
  const WordAlternative* RightOf(const WordAlternative* w, int n = 1) const;
  const WordAlternative* LeftOf(const WordAlternative* w) const;
  static int WordsRightOf(const WordAlternative* w) { return w == nullptr ? 0 : w->index; }
  std::string WordText(const WordAlternative* w) const;
  // The plain text of the words from w to the word n places right of it.
  std::string WordsText(const WordAlternative* w, int n) const;
  std::string LineText(std::int32_t line) const;
  std::int32_t GroupOf(const WordAlternative* w) const;
  std::string DirectionalOf(const WordAlternative* w) const;
  std::string SuffixOf(const WordAlternative* w) const;
  std::string DesignatorOf(const WordAlternative* w) const;

  void BuildMatchedParts(const Zip4DetailRecord& record, const NineDigitMatch& match, char type);
  void BuildSecondary(const Zip4DetailRecord& record, const NineDigitMatch& match);
  void BuildCodes(const Zip4DetailRecord& record, const NineDigitMatch& match, char type);
  void BuildDeliveryPoint(const NineDigitMatch& match, char type);
  void BuildLastLine(const Zip4DetailRecord& record);
  void BuildLines(const Zip4DetailRecord& record, const NineDigitMatch& match, char type);
  std::string DeliveryLineOf(const Zip4DetailRecord& record, const NineDigitMatch& match) const;
  void StoreDeliveryPoint(std::int32_t value);

  AmsDatabase* database_;
  LookupContext* lookup_;
  BinaryMatchWorkspace* binaryWorkspace_;
  std::function<bool()> firmLineUsed_;
  AFBUF* afbuf_;
  BFBUF* bfbuf_;
  InputTextTable* table_;
  LookupResult* result_ = nullptr;
  const LexiconEntryList* lexicon_;
  LexiconEntryList noLexicon_;
  bool boxLineForm_ = false;
  std::int32_t matchedRecordIndex_ = -1;
  // The secondary number and designator the accepted record reported.
  std::string acceptedSecondary_;
  std::string acceptedDesignator_;
};
