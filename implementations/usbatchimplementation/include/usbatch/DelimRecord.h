#pragma once
// One exchange of delimited records between a host and the batch task: the
// input and output field lists, the delimiters, and per listed field a column
// of values, one per record slot. The record set splits the host's text into
// the input columns, gives typed access to one slot's values by field id,
// fills the output values (copies from the input, the match result) and
// joins the output columns back into one text.
//
// Bytes are taken as they stand: no quoting, escaping or trimming. A name
// that is not a field name (or is empty) keeps its column with id -1 and is
// reachable by no field id.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "generalcode/VokraVariant.h"
#include "platform/cstring.h"

namespace AddressMatching::MatchingLogic {
class CMatchingInput;
class CMatchingOutput;
class CMatchingPrefs;
}  // namespace AddressMatching::MatchingLogic

namespace USImplementation {

// One listed field: its id (-1 when the name names no field), its name as it
// stood in the list, whether the engine fills it (so that a match does not
// pass the input's value through), and one value per record slot.
struct DelimField {
  std::int32_t id = -1;
  platform::CString name;
  bool engineFilled = false;
  std::vector<VokraVariant> values;
};

class CVokraDelimRecord {
 public:
  static constexpr int kFieldMapSize = 633;
  static constexpr char kDefaultFieldDelimiter = '\t';
  static constexpr char kDefaultRecordDelimiter = '\n';
  static constexpr char kDefaultSuggestionFieldDelimiter = '\x19';
  static constexpr char kDefaultSuggestionRecordDelimiter = '\x1A';

  CVokraDelimRecord();
  CVokraDelimRecord(const CVokraDelimRecord& other) = default;
  CVokraDelimRecord& operator=(const CVokraDelimRecord& other) = default;
  virtual ~CVokraDelimRecord() = default;

  // Makes this record set equal to the model. When the model still has the
  // lists and capacity this one last took from it, only the values and
  // settings are copied, into the storage already held.
  void RenewFrom(const CVokraDelimRecord& model);

  // Field lists: names (or decimal field ids) joined by the field delimiter;
  // a record delimiter at the end is dropped. An empty input list changes
  // nothing and returns false; an empty output list leaves no output column
  // and returns true. The output list also renews the status words.
  bool SetInputFieldList(const platform::CString& list);
  bool SetOutputFieldList(const platform::CString& list);

  // Splits the text into the input columns: the number of records stored,
  // or 0 with the reason in *message (when not null): no input list, an
  // empty text, a record whose value count differs from the input count, or
  // more records than the batch capacity.
  int ParseInput(const std::string& text, platform::CString* message);
  // The output values of every parsed slot joined by the delimiters. False,
  // out unchanged and the reason in *message (when not null), when a value
  // holds a field or record delimiter byte: it would break the records.
  bool FormatOutput(std::string& out, platform::CString* message) const;

  bool HasInputField(std::int32_t id) const { return InputPosition(id) >= 0; }
  bool HasOutputField(std::int32_t id) const { return OutputPosition(id) >= 0; }

  bool GetInputString(int slot, std::int32_t id, platform::CString& out) const;
  bool GetInputStdString(int slot, std::int32_t id, std::string& out) const;
  // Empty texts, zeros and blanks are stored only while write empty values is on.
  bool SetOutputString(int slot, std::int32_t id, const char* text);
  bool SetOutputInt(int slot, std::int32_t id, int value);
  bool SetOutputChar(int slot, std::int32_t id, char value);
  // 1 or 0 stored whatever write empty values says.
  bool SetOutputFlag(int slot, std::int32_t id, bool value);
  void ClearOutputValue(int slot, std::int32_t id);
  void CopyFieldToOutput(int slot, std::int32_t id);
  void CopyInputToOutputField(int slot, std::int32_t inputId, std::int32_t outputId);
  void InitOutputFromInput(int slot);
  void CopyPassThroughFields(int slot);
  void CopyOrigFields(int slot);
  // The address fields of the slot; storedCodeWord takes FLD_CASSDATE when
  // that is an input field (it is left alone otherwise).
  void FillMatchingInput(int slot, AddressMatching::MatchingLogic::CMatchingInput& input,
                         std::uint32_t& storedCodeWord) const;
  bool ComposeLastLine(int slot);
  bool ComposeBarcodeDigits(int slot);
  // Copies the match result into the slot's output fields.
  void WriteMatchResult(int slot, const AddressMatching::MatchingLogic::CMatchingPrefs& prefs,
                        AddressMatching::MatchingLogic::CMatchingOutput& output);

  void SetRecordStatus(int slot, std::int32_t word);
  std::int32_t GetRecordStatus(int slot) const;

  void SetFieldDelimiter(char ch) { fieldDelimiter_ = ch; }
  void SetRecordDelimiter(char ch) { recordDelimiter_ = ch; }
  char GetFieldDelimiter() const { return fieldDelimiter_; }
  char GetRecordDelimiter() const { return recordDelimiter_; }
  // The suggestion list's delimiters, kept with the record set (and copied
  // with it) for the task that builds the list; the record set itself does
  // not split or join at them.
  void SetSuggestionFieldDelimiter(char ch) { suggestionFieldDelimiter_ = ch; }
  void SetSuggestionRecordDelimiter(char ch) { suggestionRecordDelimiter_ = ch; }
  char GetSuggestionFieldDelimiter() const { return suggestionFieldDelimiter_; }
  char GetSuggestionRecordDelimiter() const { return suggestionRecordDelimiter_; }
  // n < 0: capacity 1 and false. Columns take the size at the next list;
  // until then a slot beyond the columns is treated as beyond the capacity.
  bool SetBatchCapacity(int n);
  int GetBatchCapacity() const { return capacity_; }
  void SetWriteEmptyValues(bool on) { writeEmptyValues_ = on; }

  int GetInputCount() const { return static_cast<int>(inputs_.size()); }
  int GetOutputCount() const { return static_cast<int>(outputs_.size()); }
  int GetRecordsParsed() const { return recordsParsed_; }
  const std::vector<DelimField>& InputFields() const { return inputs_; }
  int InputPosition(std::int32_t id) const;
  int OutputPosition(std::int32_t id) const;

 private:
  bool ParseFieldList(const platform::CString& list, std::vector<DelimField>& fields, bool input);
  void ClearFields(std::vector<DelimField>& fields, bool input);
  VokraVariant* OutputValue(int slot, std::int32_t id);
  // The capacity bounded by the slots the columns hold.
  int UsableSlots() const;
  bool ValidSlot(int slot) const { return slot >= 0 && slot < UsableSlots(); }

  std::vector<DelimField> inputs_;
  std::vector<DelimField> outputs_;
  std::vector<std::int32_t> status_;
  int recordsParsed_ = 0;
  int capacity_ = 1;
  char fieldDelimiter_ = kDefaultFieldDelimiter;
  char recordDelimiter_ = kDefaultRecordDelimiter;
  char suggestionFieldDelimiter_ = kDefaultSuggestionFieldDelimiter;
  char suggestionRecordDelimiter_ = kDefaultSuggestionRecordDelimiter;
  // Per field id: {input position, output position}, -1 when not listed.
  std::array<std::array<std::int16_t, 2>, kFieldMapSize> fieldMap_;
  bool writeEmptyValues_ = true;
  // Names the lists and capacity: renewed whenever one of them changes.
  std::uint64_t layoutStamp_;
};

}  // namespace USImplementation
