#include "record_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <typeinfo>


#include "number_text.h"
#include "platform/ascii.h"
#include "text_words.h"

namespace ferrolin {

namespace {

// How far past its end a field's whole stores may reach: up to 16 bytes,
// when a zero fill's digits of no length store their block of 16 right
// behind the '0's (the other stores reach at most 15 bytes past).
constexpr std::size_t kFieldOverrun = 16;

// The bytes behind a record line that its fields may write over. The
// fields after a field and the terminator are written later, over what it
// left there; behind the last field the terminator and this room take it.
constexpr std::size_t kRoomBehindLine = 16;
static_assert(kRecordTerminator.size() + kRoomBehindLine >= kFieldOverrun);

// The terminator as one store of four bytes, the last two of them in the
// room behind the line.
constexpr char kTerminatorStore[4] = {kRecordTerminator[0], kRecordTerminator[1], '\0', '\0'};
static_assert(kRecordTerminator.size() == 2 && kRoomBehindLine >= 2);

// Writes `count` bytes, each kFill, at out with stores of 16 bytes, the
// last of which may reach past them into the room behind.
template <char kFill>
[[gnu::always_inline]] inline void FillRecordBytes(char* out, std::size_t count) {
  static constexpr char kPattern[16] = {kFill, kFill, kFill, kFill, kFill, kFill, kFill, kFill,
                                        kFill, kFill, kFill, kFill, kFill, kFill, kFill, kFill};
  std::memcpy(out, kPattern, 16);
  for (std::size_t done = 16; done < count; done += 16) std::memcpy(out + done, kPattern, 16);
}

// Copies `count` bytes (one to two words) as the first and the last word,
// which overlap when count is under two words.
template <typename Word>
[[gnu::always_inline]] inline void CopyRecordHeadAndTail(char* out, const char* text, std::size_t count) {
  Word head, tail;
  std::memcpy(&head, text, sizeof(Word));
  std::memcpy(&tail, text + count - sizeof(Word), sizeof(Word));
  std::memcpy(out, &head, sizeof(Word));
  std::memcpy(out + count - sizeof(Word), &tail, sizeof(Word));
}

// Copies `count` bytes of text to out; short copies use overlapping stores.
[[gnu::always_inline]] inline void CopyRecordBytes(char* out, const char* text, std::size_t count) {
  if (count > 32) {
    std::memcpy(out, text, count);
  } else if (count > 16) {
    CopyRecordHeadAndTail<__uint128_t>(out, text, count);
  } else if (count >= 8) {
    CopyRecordHeadAndTail<std::uint64_t>(out, text, count);
  } else if (count >= 4) {
    CopyRecordHeadAndTail<std::uint32_t>(out, text, count);
  } else if (count != 0) {
    out[0] = text[0];
    out[count / 2] = text[count / 2];
    out[count - 1] = text[count - 1];
  }
}

// Texts of fields up to 16 or 32 bytes wide are copied without the code
// for longer ones.
constexpr std::size_t kAnyTextWidth = ~std::size_t{0};


// strnlen for limits up to kWidest bytes: while the bytes a text may take
// up to kWidest (rounded up to 16) lie in its page, it is looked at 16
// bytes at a time without a call; near a page's end strnlen does it.
template <std::size_t kWidest>
[[gnu::always_inline]] inline std::size_t TextLength(const char* text, std::size_t limit) {
#if defined(__x86_64__)
  if constexpr (kWidest != 0 && kWidest <= 48) {
    constexpr std::size_t kBlocks = (kWidest + 15) / 16;
    if (limit > kWidest) __builtin_unreachable();
    if (InTextPage(text, 16 * kBlocks)) {
      std::size_t length = 0;
      for (std::size_t block = 0; block < kBlocks; ++block, length += 16) {
        const unsigned nul = NulBitsOfBlock(text + length);
        if (nul != 0) return std::min(length + static_cast<std::size_t>(__builtin_ctz(nul)), limit);
        if (length + 16 >= limit) break;
      }
      return limit;
    }
  }
#endif
  return ::strnlen(text, limit);
}

#if defined(__x86_64__)
// The bytes of a block before its first NUL (all 16 when it has none),
// the others made blanks.
[[gnu::always_inline]] inline __m128i BlankedAfterNul(__m128i block) {
  // 16 bytes from kKeptBytes + 16 - n keep the first n bytes of a block.
  alignas(16) static constexpr signed char kKeptBytes[32] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                             -1, -1, -1, -1, -1, 0,  0,  0,  0,  0,  0};
  const auto length = static_cast<std::size_t>(__builtin_ctz(NulBits(block) | 0x10000U));
  const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeptBytes + 16 - length));
  const __m128i blanks = _mm_set1_epi8(' ');
  return _mm_xor_si128(blanks, _mm_and_si128(_mm_xor_si128(block, blanks), kept));
}
#endif

// The text's first bytes, up to the width, then blanks; a longer text is
// cut. The field is at most kWidest bytes wide.
template <std::size_t kWidest>
[[gnu::always_inline]] inline void PutRecordText(const char* text, std::size_t width, char* out) {
  if (width > kWidest) __builtin_unreachable();
#if defined(__x86_64__)
  // A field up to 32 wide takes the text's blocks of 16 bytes whole, each
  // with blanks from the NUL on (the bytes past the field are written again
  // later).
  if constexpr (kWidest <= 32) {
    if (NonNullInTextPage(text, kWidest <= 16 ? 16 : 32)) {
      const __m128i first = TextBlock(text);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), BlankedAfterNul(first));
      if (kWidest <= 16) return;
      const __m128i second = NulBits(first) == 0 ? BlankedAfterNul(TextBlock(text + 16)) : _mm_set1_epi8(' ');
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
      return;
    }
  }
#endif
  FillRecordBytes<' '>(out, width);
  if (text == nullptr) return;
  const std::size_t length = TextLength<kWidest>(text, width);
  if (length > width) __builtin_unreachable();
  CopyRecordBytes(out, text, length);
}

// A zero-fill field: digits (or any text when the value asks for zero fill)
// right-justified behind '0's; other texts as a text field has them. False
// for a text longer than the width, which the field object settles. The
// field is at most kWidest bytes wide.
template <std::size_t kWidest>
[[gnu::always_inline]] inline bool PutRecordZeroFillText(const FieldValue& value, std::size_t width, char* out) {
  if (width > kWidest) __builtin_unreachable();
#if defined(__x86_64__)
  // The usual value of a field up to 16 wide, a text of digits under 16
  // bytes: its NUL, its digits and its place come from one block of 16
  // bytes, which is stored whole behind the '0's (the bytes past the field
  // are written again later).
  if constexpr (kWidest <= 16) {
    if (NonNullInTextPage(value.text, 16)) {
      const __m128i block = TextBlock(value.text);
      const unsigned nul = NulBits(block);
      if (nul != 0) {
        const auto length = static_cast<std::size_t>(__builtin_ctz(nul));
        if (length > width) return false;
        const unsigned beforeNul = (nul & (0u - nul)) - 1;
        const bool digits = beforeNul != 0 && (DigitBits(block) & beforeNul) == beforeNul;
        if (digits || value.number != 0.0) {
          FillRecordBytes<'0'>(out, width);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + width - length), block);
          return true;
        }
      }
    }
  }
#endif
  const char* text = value.text != nullptr ? value.text : "";
  constexpr std::size_t kLimit = kWidest == kAnyTextWidth ? kAnyTextWidth : kWidest + 1;
  const std::size_t length = TextLength<kLimit>(text, width + 1);
  if (length > width) return false;
  if (value.number == 0.0 && (length == 0 || !platform::ascii::AllDigitsByWord(std::string_view(text, length)))) {
    FillRecordBytes<' '>(out, width);
    CopyRecordBytes(out, text, length);
    return true;
  }
  FillRecordBytes<'0'>(out, width);  // the whole width: the same stores for every text
  CopyRecordBytes(out + width - length, text, length);
  return true;
}

}  // namespace

// The usual whole number, in two comparisons: not negative, not NaN, and
// its whole part narrower than the field (so below 2^63 as well); false
// for other values. The field is kNarrowest to kWidest digits wide.
template <std::int32_t kNarrowest, std::int32_t kWidest>
[[gnu::always_inline]] inline bool RecordWriter::putQuickWholeNumber(const Slot& slot, double value, char* out) {
  if (!(value >= 0.0 && value < slot.quickBelow)) return false;
  if (slot.width < kNarrowest || slot.width > kWidest) __builtin_unreachable();
  PutFixedDigitsOverRoom(out, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), slot.width);
  return true;
}

// The usual decimal number: the value with one decimal more than the
// precision, then rounded half up; (m + 5) / 10 stays narrower than the
// field while m is below 10^(width + 1) - 5. False for other values.
template <std::int32_t kNarrowest, std::int32_t kWidest>
[[gnu::always_inline]] inline bool RecordWriter::putQuickDecimalNumber(const Slot& slot, double value, char* out) {
  const double scaled = value * slot.scale;
  if (!(scaled >= 0.0 && scaled < slot.quickBelow)) return false;
  if (slot.width < kNarrowest || slot.width > kWidest) __builtin_unreachable();
  PutFixedDigitsOverRoom(out, (static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled)) + 5) / 10, slot.width);
  return true;
}

// A number the quick comparison leaves aside: blanks for the empty value,
// else the general conversion (negative, wide or refused values).
bool RecordWriter::putNumber(const Slot& slot, double value, char* out) {
  if (value == -1.0) {  // an empty number: blanks
    FillRecordBytes<' '>(out, static_cast<std::size_t>(slot.width));
    return true;
  }
  std::int64_t number = 0;
  return ScaledNumber(value, slot.precision, slot.scale, &number) && PutZeroPaddedNumber(out, number, slot.width);
}

void RecordWriter::build(const std::vector<std::unique_ptr<MDField>>& fields) {
  slots_.clear();
  fieldBytes_ = 0;
  slots_.reserve(fields.size() + 1);
  for (const auto& field : fields) {
    Slot slot{field.get(),     0.0, 0.0, field->width(), 0, static_cast<std::size_t>(field->width()),
              SlotKind::Other, {},  {}};
    const MDField& object = *field;
    const std::type_info& type = typeid(object);
    const int textWidthClass = slot.width <= 16 ? 0 : slot.width <= 32 ? 1 : 2;
    if (type == typeid(MDAlphaField) || type == typeid(MDAlphaNumericField)) {
      slot.kind = static_cast<SlotKind>(static_cast<int>(SlotKind::TextUpTo16) + textWidthClass);
    } else if (type == typeid(MDZeroFillAlphaNumericField)) {
      slot.kind = static_cast<SlotKind>(static_cast<int>(SlotKind::ZeroFillTextUpTo16) + textWidthClass);
    } else if (type == typeid(MDNumericField)) {
      const auto& number = static_cast<const MDNumericField&>(*field);
      slot.precision = number.precision();
      slot.scale = number.scale();
      // The bounds stay below 2^53, where every whole double is exact.
      const bool whole = slot.precision <= 0;
      const std::int32_t quickWidest = whole ? kMaxFixedDigits : kMaxFixedDigits - 2;
      if (slot.width < 1 || slot.width > quickWidest) {
        slot.kind = SlotKind::OtherNumber;
      } else {
        slot.quickBelow = whole ? static_cast<double>(kPowersOfTen[slot.width])
                                : static_cast<double>(kPowersOfTen[slot.width + 1] - 5);
        const int widthClass = slot.width <= 8 ? 0 : slot.width <= 10 ? 1 : 2;
        slot.kind = static_cast<SlotKind>(
            static_cast<int>(whole ? SlotKind::WholeNumberUpTo8 : SlotKind::DecimalNumberUpTo8) + widthClass);
      }
    } else if (type == typeid(MDDateField)) {
      slot.kind = slot.width == 8 ? SlotKind::EightCharDate : SlotKind::Date;
    }
    slots_.push_back(slot);
    fieldBytes_ += static_cast<std::size_t>(slot.width);
  }
  lineBytes_ = fieldBytes_ + kRecordTerminator.size();
  slots_.push_back(Slot{nullptr, 0.0, 0.0, 0, 0, 0, SlotKind::End, {}, {}});
  LineBuffer noLine;
  TableLines noLines;
  appendLineOf<false>(&kEntriesWanted, noLine, nullptr);
  appendLineOf<true>(&kEntriesWanted, noLines, nullptr);
}

const FieldValue RecordWriter::kEntriesWanted{nullptr, 0.0};

// Each field's value is written at its place, in list order. Each kind's
// code goes straight on to the next slot's kind through the slot's entry
// (one indirect jump per field, no loop test: the End slot stops it).
// Values a quick form leaves aside go through the field object.
template <bool kCounted>
std::int32_t RecordWriter::appendLineOf(const FieldValue* value, LinesOf<kCounted>& lines,
                                        RefusalHandler onRefused) const noexcept(kCounted) {
  static constexpr void* kEntry[] = {&&textUpTo16,
                                     &&textUpTo32,
                                     &&text,
                                     &&zeroFillTextUpTo16,
                                     &&zeroFillTextUpTo32,
                                     &&zeroFillText,
                                     &&wholeNumberUpTo8,
                                     &&wholeNumberUpTo10,
                                     &&wholeNumberUpTo16,
                                     &&decimalNumberUpTo8,
                                     &&decimalNumberUpTo10,
                                     &&decimalNumberUpTo16,
                                     &&otherNumber,
                                     &&eightCharDate,
                                     &&date,
                                     &&other,
                                     &&end};
  static_assert(std::size(kEntry) == static_cast<std::size_t>(SlotKind::End) + 1);
  LineBuffer* buffer;
  if constexpr (kCounted) {
    buffer = &lines.pending;
  } else {
    buffer = &lines;
  }
  const std::size_t start = buffer->size();
  const Slot* slot = slots_.data();
  try {
    if (value == &kEntriesWanted) [[unlikely]] {
      for (const Slot& each : slots_) each.entry[kCounted] = kEntry[static_cast<std::size_t>(each.kind)];
      return 0;
    }
    char* out = buffer->extend(lineBytes_, kRoomBehindLine);
    goto *slot->entry[kCounted];

  textUpTo16:
    PutRecordText<16>(value->text, slot->bytes, out);
    goto next;
  textUpTo32:
    PutRecordText<32>(value->text, slot->bytes, out);
    goto next;
  text:
    PutRecordText<kAnyTextWidth>(value->text, slot->bytes, out);
    goto next;

  zeroFillTextUpTo16:
    if (PutRecordZeroFillText<16>(*value, slot->bytes, out)) goto next;
    goto other;
  zeroFillTextUpTo32:
    if (PutRecordZeroFillText<32>(*value, slot->bytes, out)) goto next;
    goto other;
  zeroFillText:
    if (PutRecordZeroFillText<kAnyTextWidth>(*value, slot->bytes, out)) goto next;
    goto other;

  wholeNumberUpTo8:
    if (putQuickWholeNumber<1, 8>(*slot, value->number, out)) goto next;
    goto otherNumber;
  wholeNumberUpTo10:
    if (putQuickWholeNumber<9, 10>(*slot, value->number, out)) goto next;
    goto otherNumber;
  wholeNumberUpTo16:
    if (putQuickWholeNumber<11, kMaxFixedDigits>(*slot, value->number, out)) goto next;
    goto otherNumber;
  decimalNumberUpTo8:
    if (putQuickDecimalNumber<1, 8>(*slot, value->number, out)) goto next;
    goto otherNumber;
  decimalNumberUpTo10:
    if (putQuickDecimalNumber<9, 10>(*slot, value->number, out)) goto next;
    goto otherNumber;
  decimalNumberUpTo16:
    if (putQuickDecimalNumber<11, kMaxFixedDigits - 2>(*slot, value->number, out)) goto next;
    goto otherNumber;

  otherNumber:
    if (putNumber(*slot, value->number, out)) goto next;
    goto other;

  eightCharDate: {
    // The usual value: a time of the years 1 to 9999 (so truncated still
    // one of them) that is none of 0, -1 and -2 (a blank, the first day, a
    // raw text).
    const double time = value->number;
    if (time >= static_cast<double>(kFirstQuickSecond) && time < static_cast<double>(kEndQuickSecond)) {
      const auto seconds = static_cast<std::int64_t>(time);
      if (static_cast<std::uint64_t>(seconds) + 2 > 2) {
        slot->dateMemory.put(out, seconds);
        goto next;
      }
    }
    goto other;
  }

  date: {
    std::int64_t seconds = 0;
    // 0, -1 and -2 stand for a blank, the first day and a raw text.
    if (TruncateToInt64(value->number, &seconds) && static_cast<std::uint64_t>(seconds) + 2 > 2 &&
        PutDateDigits(out, seconds, slot->width)) {
      goto next;
    }
    goto other;
  }

  other:
    slot->field->writeValue(*value, out);

  next:
    out += slot->bytes;
    ++value;
    ++slot;
    goto *slot->entry[kCounted];

  end:
    // After the last field: the line's own end.
    std::memcpy(out, kTerminatorStore, sizeof kTerminatorStore);
    if constexpr (kCounted) {
      // Two additions in place: the barrier keeps them from becoming a
      // longer vector load, add and store.
      ++lines.pendingCount;
      asm("" : "+m"(lines.pendingCount));
      ++lines.recordCount;
    }
    return 0;
  } catch (...) {
    buffer->truncate(start);
    if constexpr (!kCounted) throw;
    onRefused();
  }
  return -1;
}

template std::int32_t RecordWriter::appendLineOf<false>(const FieldValue*, LineBuffer&, RefusalHandler) const;
template std::int32_t RecordWriter::appendLineOf<true>(const FieldValue*, TableLines&, RefusalHandler) const noexcept;

}  // namespace ferrolin
