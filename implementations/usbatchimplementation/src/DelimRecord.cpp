/*
 * Keeps a batch as columns, one per listed field with one value per record slot, and reaches them
 * through a map from field id to column position. The field lists build the columns, ParseInput
 * fills the input side, the copy and set methods fill the output side, and FormatOutput joins it.
 * Delimiters and capacity must be set before the lists, because a list is split and its columns
 * are sized with the settings of that moment. A layout stamp, renewed with each change of list or
 * capacity, tells RenewFrom whether two record sets have the same shape.
 */
#include "usbatch/DelimRecord.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "generalcode/FieldRoutines.h"
#include "generalcode/RecordFieldNames.h"
#include "matchinglogic/MatchingInput.h"
#include "parsing/TextUtilities.h"
#include "platform/ascii.h"

namespace USImplementation {

namespace {

// The id of a list name: empty (or blank) names name no field.
std::int32_t DelimFieldIdOfName(const std::string& name) {
  // Blank names are sorted out before the lookup, so FieldIdFromName is not asked about them.
  if (platform::ascii::AllSpace(name)) return -1;
  return GeneralCode::FieldIdFromName(platform::CString(name));
}

// Pieces between the separators, empty ones included, and the piece after
// the last one.
std::vector<std::string> DelimSplit(std::string_view text, char separator) {
  // A text without a separator gives one piece and an empty text gives one empty piece, so the
  // result is never empty. With a tab as separator, "a", tab, "b", tab gives three pieces, the
  // last one empty.
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// Copies of the input into the FLD_ORIG_ outputs, in order.
struct DelimOrigCopy {
  std::int32_t input;
  std::int32_t output;
};
// Each pair is copied by CopyOrigFields; a pair whose output is not listed has no effect.
constexpr DelimOrigCopy kDelimOrigCopies[] = {
    {FLD_BUSINESS, FLD_ORIG_BUSINESS},
    {FLD_FULL_NAME, FLD_ORIG_FULL_NAME},
    {FLD_FIRST_NAME, FLD_ORIG_FIRSTNAME},
    {FLD_LAST_NAME, FLD_ORIG_LASTNAME},
    {FLD_NAME_MIDDLE, FLD_ORIG_MIDDLENAME},
    {FLD_NAME_SALUTATION, FLD_ORIG_PREFIXTITLE},
    {FLD_NAME_SUFFIX, FLD_ORIG_SUFFIXTITLE},
    {FLD_LASTLINE, FLD_ORIG_LASTLINE},
    {FLD_ADDRESS_BLOCK, FLD_ORIG_ADDRESS_BLOCK},
    {FLD_ADDRESSLINE1, FLD_ORIG_ADDRESSLINE1},
    {FLD_ADDRESSLINE2, FLD_ORIG_ADDRESSLINE2},
    {FLD_CITY, FLD_ORIG_CITY},
    {FLD_STATE, FLD_ORIG_STATE},
    {FLD_ZIPCODE, FLD_ORIG_ZIPCODE},
    {FLD_DPC, FLD_ORIG_DPC},
    {FLD_CARRIER_ROUTE, FLD_ORIG_CARRIER_ROUTE},
    {FLD_PRIMARY_NUMBER, FLD_ORIG_PRIMARY_NUMBER},
    {FLD_PRE_DIRECTIONAL, FLD_ORIG_PRE_DIRECTIONAL},
    {FLD_POST_DIRECTIONAL, FLD_ORIG_POST_DIRECTIONAL},
    {FLD_STREET_NAME, FLD_ORIG_STREET_NAME},
    {FLD_SUFFIX, FLD_ORIG_SUFFIX},
    {FLD_UNIT_NUMBER, FLD_ORIG_UNIT_NUMBER},
    {FLD_UNIT_DESIGNATOR, FLD_ORIG_UNIT_DESIGNATOR},
    {FLD_URBANIZATION, FLD_ORIG_URBANIZATION},
};

// The text into the value, reusing the value's own text storage.
void DelimStore(VokraVariant& value, std::string_view text) {
  // Assigning into the held string keeps its capacity, which spares an allocation per value when
  // the same slots are filled again for the next batch.
  if (std::string* held = std::get_if<std::string>(&value)) {
    held->assign(text.data(), text.size());
  } else {
    value.AssignStdString(std::string(text));
  }
}

// A stamp no layout of any record set has had before.
std::uint64_t NextDelimLayoutStamp() {
  // Shared by all record sets and atomic, so two of them cannot draw the same number. Relaxed
  // order is enough because only the uniqueness of the number counts, not its order against other
  // memory.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The model's values into the columns of the same layout, each into the
// storage it holds.
void DelimRenewValues(std::vector<DelimField>& columns, const std::vector<DelimField>& model) {
  // Needs equal column and slot counts on both sides, as neither is checked here; RenewFrom
  // ensures it by comparing the stamps first.
  for (std::size_t k = 0; k < columns.size(); ++k) {
    std::vector<VokraVariant>& values = columns[k].values;
    const std::vector<VokraVariant>& from = model[k].values;
    for (std::size_t slot = 0; slot < values.size(); ++slot) {
      const std::string* text = std::get_if<std::string>(&from[slot]);
      std::string* held = std::get_if<std::string>(&values[slot]);
      // Numbers and texts with content are assigned. An empty text is handled apart, so that a
      // string already held is cleared explicitly and a held number is replaced by an empty
      // string.
      if (text == nullptr || !text->empty()) {
        values[slot] = from[slot];
      } else if (held != nullptr) {
        held->clear();
      } else {
        values[slot].emplace<std::string>();
      }
    }
  }
}

// The text of a value: the text it holds, or its text written into scratch.
std::string_view DelimTextOf(const VokraVariant& value, std::string& scratch) {
  // The view points into the value or into scratch, so it holds only until the value changes or
  // scratch is used for the next one.
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
    // The longest 32-bit number, -2147483648, takes 11 characters, so the conversion cannot run
    // out of room.
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, *number);
    scratch.assign(digits, end.ptr);
  } else {
    scratch = value.ToStdString();
  }
  return scratch;
}

// Bytes a value takes in the joined text, with its delimiter: the text it
// holds, or room for any number.
std::size_t DelimRoomOf(const VokraVariant& value) {
  // Used only to reserve storage: "abc" counts 4 bytes, a number 25. A wrong estimate would cost a
  // reallocation, not a wrong text.
  const std::string* text = std::get_if<std::string>(&value);
  return (text != nullptr ? text->size() : 24) + 1;
}

bool DelimHolds(std::string_view value, char field, char record) {
  return std::memchr(value.data(), field, value.size()) != nullptr ||
         std::memchr(value.data(), record, value.size()) != nullptr;
}

}  // namespace

// Position 0 is a real column, so unlisted ids need -1 from the start.
CVokraDelimRecord::CVokraDelimRecord() : layoutStamp_(NextDelimLayoutStamp()) {
  for (auto& entry : fieldMap_) entry = {-1, -1};
}

void CVokraDelimRecord::RenewFrom(const CVokraDelimRecord& model) {
  if (&model == this) return;
  // Differing stamps mean another shape, so everything is copied, the stamp included; the next
  // call with an unchanged model then takes the short way below.
  if (layoutStamp_ != model.layoutStamp_) {
    *this = model;
    return;
  }
  // Capacity, field map and field names are not copied here, since equal stamps mean they are
  // equal already. The delimiters and the write setting can change without a new stamp and
  // therefore must be copied.
  DelimRenewValues(inputs_, model.inputs_);
  DelimRenewValues(outputs_, model.outputs_);
  status_ = model.status_;
  recordsParsed_ = model.recordsParsed_;
  fieldDelimiter_ = model.fieldDelimiter_;
  recordDelimiter_ = model.recordDelimiter_;
  suggestionFieldDelimiter_ = model.suggestionFieldDelimiter_;
  suggestionRecordDelimiter_ = model.suggestionRecordDelimiter_;
  writeEmptyValues_ = model.writeEmptyValues_;
}

// Capacity and columns can differ when the capacity changes after the lists. With columns made for
// 10 slots, a capacity of 50 gives 10 and a capacity of 5 gives 5. The first column speaks for its
// list, as all columns of a list are made with one size.
int CVokraDelimRecord::UsableSlots() const {
  int slots = capacity_;
  for (const std::vector<DelimField>* columns : {&inputs_, &outputs_}) {
    if (!columns->empty()) slots = std::min(slots, static_cast<int>(columns->front().values.size()));
  }
  return slots;
}

int CVokraDelimRecord::InputPosition(std::int32_t id) const {
  // Guards the array access: ids run from 0 to 632, and the -1 of an unknown name ends here.
  if (id < 0 || id >= kFieldMapSize) return -1;
  return fieldMap_[static_cast<std::size_t>(id)][0];
}

int CVokraDelimRecord::OutputPosition(std::int32_t id) const {
  if (id < 0 || id >= kFieldMapSize) return -1;
  return fieldMap_[static_cast<std::size_t>(id)][1];
}

bool CVokraDelimRecord::SetBatchCapacity(int n) {
  // Renewed even when the capacity stays the same or n is refused, which costs the next RenewFrom
  // one full copy.
  layoutStamp_ = NextDelimLayoutStamp();
  if (n < 0) {
    capacity_ = 1;
    return false;
  }
  // 0 is accepted and gives columns without slots, so that any parsed record then exceeds the
  // capacity.
  capacity_ = n;
  return true;
}

void CVokraDelimRecord::ClearFields(std::vector<DelimField>& fields, bool input) {
  layoutStamp_ = NextDelimLayoutStamp();
  fields.clear();
  // Only one half of each entry is reset; the positions of the other list stay valid.
  for (auto& entry : fieldMap_) entry[input ? 0 : 1] = -1;
}

bool CVokraDelimRecord::SetInputFieldList(const platform::CString& list) {
  // Tested before anything is cleared, so an empty list leaves the earlier columns in place.
  if (list.IsEmpty()) return false;
  ClearFields(inputs_, true);
  return ParseFieldList(list, inputs_, true);
}

bool CVokraDelimRecord::SetOutputFieldList(const platform::CString& list) {
  // The status words get their size only here. After a change of capacity the output list must be
  // set again for them to follow.
  status_.assign(static_cast<std::size_t>(capacity_), 0);
  ClearFields(outputs_, false);
  if (list.IsEmpty()) return true;
  return ParseFieldList(list, outputs_, false);
}

// Expects the columns and this list's half of the map to be cleared already. Each name becomes a
// column, known or not, so that column positions match the value positions in the text.
bool CVokraDelimRecord::ParseFieldList(const platform::CString& list, std::vector<DelimField>& fields, bool input) {
  std::string_view text(list.GetString(), static_cast<std::size_t>(list.GetLength()));
  // Only one closing record delimiter is removed.
  if (!text.empty() && text.back() == recordDelimiter_) text.remove_suffix(1);
  const std::vector<std::string> names = DelimSplit(text, fieldDelimiter_);
  fields.reserve(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    DelimField field;
    field.name = platform::CString(names[k]);
    field.id = DelimFieldIdOfName(names[k]);
    field.engineFilled = GeneralCode::IsEngineFilledField(field.id);
    field.values.assign(static_cast<std::size_t>(capacity_), VokraVariant());
    if (field.id >= 0 && field.id < kFieldMapSize) {
      // When a field is listed twice, the later column takes the map entry: listed at positions 1
      // and 4, its id leads to 4, and the column at 1 is no longer reached by id.
      fieldMap_[static_cast<std::size_t>(field.id)][input ? 0 : 1] = static_cast<std::int16_t>(k);
    }
    fields.push_back(std::move(field));
  }
  return true;
}

int CVokraDelimRecord::ParseInput(const std::string& text, platform::CString* message) {
  if (inputs_.empty()) {
    if (message != nullptr) *message = "Field list has not been defined.";
    return 0;
  }
  // Status words and input values of the previous text are cleared before the new one is looked
  // at, so a failed parse does not leave old input behind. Output columns are not touched here.
  for (auto& word : status_) word = 0;
  for (auto& column : inputs_) {
    for (auto& value : column.values) DelimStore(value, std::string_view());
  }
  recordsParsed_ = 0;
  if (text.empty()) {
    if (message != nullptr) *message = platform::CString("Unable to parse input records in: '" + text + "'");
    return 0;
  }
  const int inputCount = GetInputCount();
  const int usable = UsableSlots();
  const std::string_view whole(text);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = whole.find(recordDelimiter_, start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view record = whole.substr(start, end - start);
    const int slot = recordsParsed_;
    int values = 0;
    std::size_t fieldStart = 0;
    for (;;) {
      std::size_t fieldEnd = record.find(fieldDelimiter_, fieldStart);
      if (fieldEnd == std::string_view::npos) fieldEnd = record.size();
      // Surplus values and records beyond the usable slots are counted but not stored, which keeps
      // the access in range and lets the messages below name the number found.
      if (values < inputCount && slot < usable) {
        DelimStore(inputs_[static_cast<std::size_t>(values)].values[static_cast<std::size_t>(slot)],
                   record.substr(fieldStart, fieldEnd - fieldStart));
      }
      ++values;
      // Comparing with the record's end, not with a failed search, gives a closing field delimiter
      // its empty last value. An empty record counts as one empty value, which fits only a list of
      // one field.
      if (fieldEnd == record.size()) break;
      fieldStart = fieldEnd + 1;
    }
    // The first record with a wrong count ends the parse. Records before it stay stored and
    // counted in recordsParsed_, so success must be judged by the return value.
    if (values != inputCount) {
      if (message != nullptr) {
        message->Format("%d input fields were expected, but %d fields were found.", inputCount, values);
      }
      return 0;
    }
    ++recordsParsed_;
    // A record delimiter at the very end closes the last record and opens no new one: with a line
    // feed as delimiter, "a\nb\n" holds two records, while "a\nb\n\n" holds a third, empty one.
    if (end + 1 >= whole.size()) break;
    start = end + 1;
  }
  // Checked after the loop so that the message can give the full number of records.
  if (recordsParsed_ > usable) {
    if (message != nullptr) {
      message->Format("%d records were found, but the batch capacity is %d.", recordsParsed_, usable);
    }
    return 0;
  }
  return recordsParsed_;
}

bool CVokraDelimRecord::FormatOutput(std::string& out, platform::CString* message) const {
  const int usable = UsableSlots();
  // After a text with too many records recordsParsed_ is larger than the columns, so it is bounded
  // here before it is used as an index.
  const int slots = recordsParsed_ < usable ? recordsParsed_ : usable;
  // A first pass sums the expected size, so that the joined text is normally built in one
  // allocation.
  std::size_t room = 0;
  for (int slot = 0; slot < slots; ++slot) {
    for (const DelimField& field : outputs_) room += DelimRoomOf(field.values[static_cast<std::size_t>(slot)]);
  }
  std::string text;
  text.reserve(room);
  std::string scratch;
  for (int slot = 0; slot < slots; ++slot) {
    // Delimiters are written before each record and field but the first, so the text does not end
    // with a record delimiter of its own.
    if (slot > 0) text += recordDelimiter_;
    for (std::size_t k = 0; k < outputs_.size(); ++k) {
      if (k > 0) text += fieldDelimiter_;
      const std::string_view value = DelimTextOf(outputs_[k].values[static_cast<std::size_t>(slot)], scratch);
      // The field delimiter is already written, so an empty value still keeps its place in the
      // record.
      if (value.empty()) continue;
      if (DelimHolds(value, fieldDelimiter_, recordDelimiter_)) {
        if (message != nullptr) {
          *message = platform::CString("Record " + std::to_string(slot + 1) + ": the value of " +
                                       outputs_[k].name.GetString() + " holds a field or record delimiter.");
        }
        return false;
      }
      text += value;
    }
  }
  // The text is handed over only when complete; the failure return above therefore leaves out as
  // it was.
  out.swap(text);
  return true;
}

bool CVokraDelimRecord::GetInputString(int slot, std::int32_t id, platform::CString& out) const {
  std::string text;
  const bool found = GetInputStdString(slot, id, text);
  out = platform::CString(std::move(text));
  return found;
}

bool CVokraDelimRecord::GetInputStdString(int slot, std::int32_t id, std::string& out) const {
  // Emptied first, so a false return goes with an empty text. True with an empty text means the
  // field is listed but has no content.
  out.clear();
  const int position = InputPosition(id);
  if (position < 0 || !ValidSlot(slot)) return false;
  const VokraVariant& value = inputs_[static_cast<std::size_t>(position)].values[static_cast<std::size_t>(slot)];
  if (const std::string* text = std::get_if<std::string>(&value)) {
    out.assign(*text);
  } else {
    out = value.ToStdString();
  }
  return true;
}

// The shared lookup of the output setters: null for an unlisted id or a slot out of range. The
// pointer goes into the column and must not be kept past a new output list.
VokraVariant* CVokraDelimRecord::OutputValue(int slot, std::int32_t id) {
  const int position = OutputPosition(id);
  if (position < 0 || !ValidSlot(slot)) return nullptr;
  return &outputs_[static_cast<std::size_t>(position)].values[static_cast<std::size_t>(slot)];
}

bool CVokraDelimRecord::SetOutputString(int slot, std::int32_t id, const char* text) {
  VokraVariant* value = OutputValue(slot, id);
  if (value == nullptr) return false;
  const char* shown = text != nullptr ? text : "";
  // Returns true although nothing is stored: the result tells whether the output exists, not
  // whether it changed.
  if (*shown == '\0' && !writeEmptyValues_) return true;
  DelimStore(*value, shown);
  return true;
}

bool CVokraDelimRecord::SetOutputInt(int slot, std::int32_t id, int number) {
  VokraVariant* value = OutputValue(slot, id);
  if (value == nullptr) return false;
  if (number == 0 && !writeEmptyValues_) return true;
  *value = static_cast<std::int32_t>(number);
  return true;
}

bool CVokraDelimRecord::SetOutputChar(int slot, std::int32_t id, char ch) {
  // Tested before the lookup, so while empty values are held back a blank gives true even for an
  // id that is not listed. A zero byte becomes an empty text and follows the rule in
  // SetOutputString.
  if (ch == ' ' && !writeEmptyValues_) return true;
  const char text[2] = {ch, '\0'};
  return SetOutputString(slot, id, text);
}

bool CVokraDelimRecord::SetOutputFlag(int slot, std::int32_t id, bool on) {
  VokraVariant* value = OutputValue(slot, id);
  if (value == nullptr) return false;
  *value = static_cast<std::int32_t>(on ? 1 : 0);
  return true;
}

void CVokraDelimRecord::ClearOutputValue(int slot, std::int32_t id) {
  VokraVariant* value = OutputValue(slot, id);
  // Stores the empty text whatever the write setting says, unlike SetOutputString.
  if (value != nullptr) DelimStore(*value, std::string_view());
}

void CVokraDelimRecord::CopyFieldToOutput(int slot, std::int32_t id) {
  CopyInputToOutputField(slot, id, id);
}

void CVokraDelimRecord::CopyInputToOutputField(int slot, std::int32_t inputId, std::int32_t outputId) {
  const int position = InputPosition(inputId);
  if (position < 0 || !ValidSlot(slot)) {
    // Without an input field the output is emptied, even while empty values are held back, so no
    // value of an earlier use of the slot shows through.
    ClearOutputValue(slot, outputId);
    return;
  }
  VokraVariant* value = OutputValue(slot, outputId);
  if (value == nullptr) return;
  const VokraVariant& input = inputs_[static_cast<std::size_t>(position)].values[static_cast<std::size_t>(slot)];
  const std::string* text = std::get_if<std::string>(&input);
  // Holds the converted text of a number for the rest of the method, since the view below points
  // into it; a text value is used in place without a copy.
  const std::string converted = text == nullptr ? input.ToStdString() : std::string();
  const std::string& shown = text == nullptr ? converted : *text;
  // Text up to the first zero byte, as a C string would carry it.
  const std::string_view cut(shown.c_str());
  if (cut.empty() && !writeEmptyValues_) return;
  DelimStore(*value, cut);
}

void CVokraDelimRecord::InitOutputFromInput(int slot) {
  // Outputs that have no input field of the same id are emptied by this, and columns with id -1
  // are left as they are.
  for (const DelimField& field : outputs_) CopyFieldToOutput(slot, field.id);
}

void CVokraDelimRecord::CopyPassThroughFields(int slot) {
  for (const DelimField& field : outputs_) {
    // Engine-filled outputs are skipped and keep their present value, so that the input's value
    // does not pass for a match result.
    if (!field.engineFilled) CopyFieldToOutput(slot, field.id);
  }
}

void CVokraDelimRecord::CopyOrigFields(int slot) {
  for (const DelimOrigCopy& copy : kDelimOrigCopies) CopyInputToOutputField(slot, copy.input, copy.output);
}

void CVokraDelimRecord::FillMatchingInput(int slot, AddressMatching::MatchingLogic::CMatchingInput& input,
                                          std::uint32_t& storedCodeWord) const {
  // The choice depends on the field being listed, not on its content: a record with an empty block
  // still takes this way. The other address fields are then not read and storedCodeWord keeps the
  // caller's value.
  if (HasInputField(FLD_ADDRESS_BLOCK)) {
    GetInputStdString(slot, FLD_ADDRESS_BLOCK, input.AddressBlock);
    GetInputStdString(slot, FLD_FULL_NAME, input.FullName);
    GetInputStdString(slot, FLD_COUNTRY, input.Country);
    return;
  }
  std::string text;
  // City, state and ZIP code are handed on without surrounding blanks; the other texts go as they
  // stand in the record.
  auto trimmed = [&](std::int32_t id, std::string& target) {
    GetInputStdString(slot, id, text);
    target = AddressMatching::Parsing::TrimmedCopy(text);
  };
  input.AddressBlock.clear();
  GetInputStdString(slot, FLD_FULL_NAME, input.FullName);
  GetInputStdString(slot, FLD_BUSINESS, input.Business);
  GetInputStdString(slot, FLD_ADDRESSLINE1, input.AddressLine1);
  GetInputStdString(slot, FLD_ADDRESSLINE2, input.AddressLine2);
  trimmed(FLD_CITY, input.City);
  trimmed(FLD_STATE, input.State);
  trimmed(FLD_ZIPCODE, input.ZipCode);
  GetInputStdString(slot, FLD_LASTLINE, input.LastLine);
  GetInputStdString(slot, FLD_COUNTRY, input.Country);
  GetInputStdString(slot, FLD_URBANIZATION, input.Urbanization);
  const int position = InputPosition(FLD_CASSDATE);
  if (position >= 0 && ValidSlot(slot)) {
    const VokraVariant& word = inputs_[static_cast<std::size_t>(position)].values[static_cast<std::size_t>(slot)];
    // The word is stored as a signed number; the cast keeps its bits, so -1 becomes 0xFFFFFFFF.
    storedCodeWord = static_cast<std::uint32_t>(word.ToInt());
  }
}

bool CVokraDelimRecord::ComposeLastLine(int slot) {
  // Needs the output and all three inputs to be listed; otherwise the last line keeps the value it
  // has, and the result is true as well.
  if (!HasOutputField(FLD_LASTLINE) || !HasInputField(FLD_CITY) || !HasInputField(FLD_STATE) ||
      !HasInputField(FLD_ZIPCODE)) {
    return true;
  }
  std::string line;
  std::string piece;
  for (std::int32_t id : {FLD_CITY, FLD_STATE, FLD_ZIPCODE}) {
    GetInputStdString(slot, id, piece);
    // Empty parts add no blank: "Boston", an empty state and "02108" give "Boston 02108".
    if (piece.empty()) continue;
    if (!line.empty()) line += ' ';
    line += piece;
  }
  SetOutputString(slot, FLD_LASTLINE, line.c_str());
  return true;
}

// Builds the digits between two colons. A normalised ZIP of 12345-6789 with the delivery point
// text 014 gives :123456789014: from the ZIP, the four add-on digits, the two delivery point
// digits and the check digit.
bool CVokraDelimRecord::ComposeBarcodeDigits(int slot) {
  if (!HasOutputField(FLD_DP_BARCODE) || !HasInputField(FLD_DPC) || !HasInputField(FLD_ZIPCODE)) return true;
  platform::CString zip;
  GetInputString(slot, FLD_ZIPCODE, zip);
  GeneralCode::NormalizeZipText(zip);
  const std::string z = zip.GetString();
  if (z.empty()) {
    SetOutputString(slot, FLD_DP_BARCODE, "");
    return true;
  }
  const std::string zip5 = z.substr(0, 5);
  // Only a ten-byte ZIP has the add-on part; it starts at position 6, past the separator at
  // position 5.
  const std::string plus4 = z.size() == 10 ? z.substr(6, 4) : std::string();
  std::string dpc;
  GetInputStdString(slot, FLD_DPC, dpc);
  const std::string dp = dpc.size() == 3 ? dpc.substr(0, 2) : std::string();
  // The blank stands for a missing check digit and is left out by the digit test below.
  const char check = dpc.size() == 3 ? dpc[2] : ' ';
  std::string digits;
  // With fewer than five bytes of ZIP the digits stay empty, and an empty text is what goes to
  // SetOutputString.
  if (zip5.size() == 5) {
    digits = ":" + zip5;
    if (plus4.size() == 4) digits += plus4 + dp;
    if (platform::ascii::IsDigit(check)) digits += check;
    digits += ":";
  }
  SetOutputString(slot, FLD_DP_BARCODE, digits.c_str());
  return true;
}

void CVokraDelimRecord::SetRecordStatus(int slot, std::int32_t word) {
  // Both bounds are needed because the capacity may have changed since the status words were
  // sized. A slot outside either of them is ignored.
  if (slot >= 0 && slot < capacity_ && static_cast<std::size_t>(slot) < status_.size()) {
    status_[static_cast<std::size_t>(slot)] = word;
  }
}

std::int32_t CVokraDelimRecord::GetRecordStatus(int slot) const {
  // A slot out of range reads as 0, the same as a slot whose status has not been set since the
  // last parse.
  if (slot < 0 || static_cast<std::size_t>(slot) >= status_.size()) return 0;
  return status_[static_cast<std::size_t>(slot)];
}

}  // namespace USImplementation
