#pragma once
// Builds a table's record line straight from the host's values: each value
// is formatted once, into its place in the line, by the code of its
// field's kind (picked when the writer is built) rather than a virtual call
// and a copy into the field object.
// Values the quick forms leave aside (empty and raw dates, dates with a
// time, values too wide for their field, kinds of field it does not know)
// go through the field object's writeValue, which formats them the same
// way or refuses them. The fields are written in their order with whole
// stores that may reach past a field's end: the next field, the terminator
// or the spare room behind the line takes those bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "fields.h"
#include "line_buffer.h"
#include "number_text.h"

namespace ferrolin {

// The record lines a table keeps until they are written, and its counts.
struct TableLines {
  LineBuffer pending;             // lines not yet written
  std::int32_t pendingCount = 0;  // how many lines pending holds
  std::int32_t recordCount = 0;   // the table's records: in its file and pending
};

// What ends every record line of a table file.
inline constexpr std::string_view kRecordTerminator = "\r\n";

class RecordWriter {
 public:
  // Takes the layout of the fields; the writer keeps their addresses, so it
  // is made again whenever the list changes.
  void build(const std::vector<std::unique_ptr<MDField>>& fields);
  // Bytes of the fields of one record, the terminator not included.
  std::size_t fieldBytes() const { return fieldBytes_; }
  // Appends one record line to the lines: the fields, one value per field
  // in list order, then kRecordTerminator. A value that does not fit raises
  // its field's error and the lines are left as they were.
  void appendLine(const FieldValue* values, LineBuffer& lines) const { appendLineOf<false>(values, lines, nullptr); }

  // Called inside the handler of an exception that refused a line.
  using RefusalHandler = void (*)() noexcept;
  // appendLine to a table's pending lines for callers that take no
  // exception: adds one to both counts and answers 0; a refused line leaves
  // the lines and counts as they were, calls onRefused and answers -1.
  // Everything goes in registers, so that a caller may hand its work on
  // with a jump.
  std::int32_t appendCountedLine(const FieldValue* values, TableLines& lines, RefusalHandler onRefused) const noexcept {
    return appendLineOf<true>(values, lines, onRefused);
  }

 private:
  // Texts are told apart by their width (up to 16, up to 32, wider), and
  // numbers with a quick form by the width of their digits (up to 8, 9 or
  // 10, 11 to 16), so that the code of each knows which stores it needs.
  // End: the slot after the last field.
  enum class SlotKind : std::uint8_t {
    TextUpTo16,
    TextUpTo32,
    Text,
    ZeroFillTextUpTo16,
    ZeroFillTextUpTo32,
    ZeroFillText,
    WholeNumberUpTo8,
    WholeNumberUpTo10,
    WholeNumberUpTo16,
    DecimalNumberUpTo8,
    DecimalNumberUpTo10,
    DecimalNumberUpTo16,
    OtherNumber,
    EightCharDate,
    Date,
    Other,
    End
  };
  struct Slot {
    MDField* field;
    double scale;       // numbers: see MDNumericField::scale
    double quickBelow;  // numbers: the bound of the values (scaled for decimals) written at once
    std::int32_t width;
    std::int32_t precision;
    std::size_t bytes;  // the width again, in the type that moves the line's pointer on
    SlotKind kind;
    // The address of the kind's code in appendLineOf<false> and <true>,
    // which each of them hands out when built.
    mutable const void* entry[2];
    // Eight-character dates: the year written last. Writing a record
    // changes it, so a writer serves one thread at a time, as its table's
    // pending lines do.
    mutable EightCharDateMemory dateMemory;
  };

  template <std::int32_t kNarrowest, std::int32_t kWidest>
  static bool putQuickWholeNumber(const Slot& slot, double value, char* out);
  template <std::int32_t kNarrowest, std::int32_t kWidest>
  static bool putQuickDecimalNumber(const Slot& slot, double value, char* out);
  static bool putNumber(const Slot& slot, double value, char* out);

  // One body for both: kCounted appends to a table's lines, tallies the
  // line and reports a refusal instead of raising it. Called with
  // kEntriesWanted for values, it leaves the lines alone and fills in the
  // slots' entry for itself instead; the entries are its code addresses, so
  // it must stay one body that is neither inlined nor cloned.
  static const FieldValue kEntriesWanted;
  template <bool kCounted>
  using LinesOf = std::conditional_t<kCounted, TableLines, LineBuffer>;
  template <bool kCounted>
  [[gnu::noinline, gnu::noclone]] std::int32_t appendLineOf(const FieldValue* values, LinesOf<kCounted>& lines, RefusalHandler onRefused) const
      noexcept(kCounted);

  std::vector<Slot> slots_;  // the fields' slots, then one of kind End
  std::size_t fieldBytes_ = 0;
  std::size_t lineBytes_ = kRecordTerminator.size();  // fieldBytes_ and the terminator
};

}  // namespace ferrolin
