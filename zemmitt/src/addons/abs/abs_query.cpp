// The abbreviated delivery line of a finished inquiry.
#include "addons/abs/abs_query.h"

#include <cstring>
#include <string>
#include <string_view>

#include "addons/abs/abs_binding.h"
#include "lookup/engine_state.h"
#include "rules/suffix_unit_words.h"

namespace zemmitt {
namespace {

// Rebuilds a long delivery line with a shorter street name. abs_query copies the start of parm's
// dadl1 into the result, gives up on lines under 31 characters and on the cases in AbsRefused,
// then looks up the key from AbsKey through the null binding. The shorter of the two street forms
// that come back goes to AbsBuildLine, which joins it with the number, directions, suffix and
// secondaries of the inquiry. The Abs helpers work on views into parm's fixed-width fields, so
// parm must stay unchanged during the call.
constexpr std::size_t kAbsLineMax = 50;
constexpr std::size_t kAbsSecondaryMax = 31;
constexpr std::size_t kAbsShortestLine = 31;
constexpr std::size_t kAbsStreetNameMax = 28;
constexpr std::int8_t kAbsLastRefusedCode = 22;

// A text field of a block, up to its terminator or its width.
template <std::size_t N>
std::string_view AbsField(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

std::string AbsBounded(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// The size must be at least 1, because the last byte is kept for the terminator: a 29-byte field
// holds 28 characters. The text must not lie inside out, since out is zeroed before the copy.
void AbsPutText(char* out, std::size_t size, std::string_view text) {
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), n);
}

bool AbsIsWholeUnitDesignator(std::string_view text) {
  const std::string copy(text);
  return unit_designator_match(copy.c_str(), static_cast<int>(copy.size()), 1, nullptr) != 0;
}

// "unit number" when both are given; else a bare number as it stands when it
// is itself a designator, else "# number".
std::string AbsSecondary(std::string_view unit, std::string_view number) {
  // A unit without a number gives nothing. APT with 5 gives "APT 5", and 5 without a unit gives "#
  // 5".
  if (number.empty()) return {};
  if (!unit.empty()) return AbsBounded(std::string(unit) + " " + std::string(number), kAbsSecondaryMax);
  if (AbsIsWholeUnitDesignator(number)) return AbsBounded(std::string(number), kAbsSecondaryMax);
  return AbsBounded("# " + std::string(number), kAbsSecondaryMax);
}

bool AbsRefused(const ZIP4_PARM& parm) {
  const ADDR_REC& first = parm.stack[0];
  const std::string_view city = AbsField(parm.dctys);
  // The comparison includes the limit, so a retcc of 22 is refused and 31 passes.
  return parm.retcc <= kAbsLastRefusedCode || parm.foot.y == 'Y' || city == "APO" || city == "FPO" ||
         first.rec_type == 'G' || first.rec_type == 'P' || first.rec_type == 'R';
}

std::string AbsKey(const ZIP4_PARM& parm) {
  const std::string_view addon = AbsField(parm.addon);
  // The add-on of the first stack record stands in only when the inquiry has none of its own.
  const std::string_view tail = addon.empty() ? AbsField(parm.stack[0].addon_high) : addon;
  return AbsBounded(std::string(AbsField(parm.zipc)) + std::string(tail), kAbsLineMax);
}

std::string_view AbsFirstOf(std::string_view preferred, std::string_view other) {
  return preferred.empty() ? other : preferred;
}

void AbsAppend(std::string& line, std::string_view part) {
  if (part.empty()) return;
  if (!line.empty()) line += ' ';
  line += part;
  // Cutting after each part keeps the line within 50 characters, so parts added late are the first
  // to be lost.
  if (line.size() > kAbsLineMax) line.resize(kAbsLineMax);
}

// Unit and number right after the street, when the abbreviated form is used.
void AbsAppendUnit(std::string& line, const ZIP4_PARM& parm) {
  const std::string_view number = AbsField(parm.msnum);
  if (number.empty()) return;
  const std::string_view unit = AbsFirstOf(AbsField(parm.stack[0].unit), AbsField(parm.punit));
  // A number without a unit is left to AbsBuildLine, whose AbsSecondary can put "# " before it.
  if (unit.empty()) return;
  AbsAppend(line, unit);
  AbsAppend(line, number);
}

std::string AbsBuildLine(const ZIP4_PARM& parm, std::string_view street, bool abbreviated) {
  const ADDR_REC& first = parm.stack[0];
  std::string line;
  AbsAppend(line, AbsField(parm.mpnum));
  AbsAppend(line, AbsFirstOf(AbsField(first.pre_dir), AbsField(parm.ppre1)));
  AbsAppend(line, street);
  AbsAppend(line, AbsFirstOf(AbsField(first.suffix), AbsField(parm.psuf2)));
  AbsAppend(line, AbsFirstOf(AbsField(first.post_dir), AbsField(parm.ppst2)));
  if (abbreviated) AbsAppendUnit(line, parm);
  const std::string_view delivery = AbsField(parm.dadl1);
  const std::string secondaries[] = {
      AbsSecondary(AbsFirstOf(AbsField(first.unit), AbsField(parm.punit)), AbsField(parm.msnum)),
      AbsSecondary(AbsField(parm.punit2), AbsField(parm.psnum2)),
      AbsField(parm.pmb).empty() ? std::string() : AbsSecondary(AbsField(parm.pmb), AbsField(parm.pmbnum)),
  };
  for (const std::string& text : secondaries) {
    // A secondary is carried over only if the inquiry's own delivery line shows it in the same
    // form.
    if (text.empty() || delivery.find(text) == std::string_view::npos) continue;
    // This keeps a unit already placed by AbsAppendUnit from appearing twice.
    if (line.find(text) != std::string::npos) continue;
    AbsAppend(line, text);
  }
  return line;
}

}  // namespace

int abs_query(const ZIP4_PARM* parm, ABS_REC* result) {
  if (engine_state().open_count < 1 || parm == nullptr || result == nullptr) return 0;
  if (!abs_binding_is_open(nullptr)) return 0;
  AbsPutText(result->abbr_line, sizeof result->abbr_line, AbsField(parm->dadl1).substr(0, kAbsLineMax));
  if (std::strlen(result->abbr_line) < kAbsShortestLine || AbsRefused(*parm)) {
    AbsPutText(result->abbr_line, sizeof result->abbr_line, "");
    return 0;
  }
  abs_binding_set_key(nullptr, AbsKey(*parm).c_str());
  if (!abs_binding_look_up(nullptr)) {
    AbsPutText(result->abbr_line, sizeof result->abbr_line, "");
    return 0;
  }
  const std::string_view base = abs_binding_base_form(nullptr);
  const std::string_view abbreviated = abs_binding_abbreviated_form(nullptr);
  // On equal lengths the abbreviated form wins, and only that form gets its unit through
  // AbsAppendUnit.
  const bool use_base = base.size() < abbreviated.size();
  const std::string street(use_base ? base : abbreviated);
  AbsPutText(result->addr.str_name, kAbsStreetNameMax + 1, street);
  AbsPutText(result->abbr_line, sizeof result->abbr_line, AbsBuildLine(*parm, street, !use_base));
  return 1;
}

}  // namespace zemmitt
