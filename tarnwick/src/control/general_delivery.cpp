// A general-delivery or postmaster line: add-on 9999 or 9998 with delivery
// point 99, in the input's ZIP Code or the city's one general-delivery ZIP
// Code.
#include <algorithm>
#include <cstdint>

#include "database/access/directory_accessors.h"
#include "database/access/zip_index_list.h"
#include "database/open/ams_database.h"
#include "lookup/afbuf.h"
#include "lookup/bfbuf.h"
#include "lookup/input_text_table.h"
#include "lookup/lookup_result.h"
#include "lookup/word_lexicon.h"
#include "lookup/zip5.h"

namespace {

constexpr int kGdDeliveryWordClass = 16;
constexpr int kGdGeneralDeliveryValue = 1;
constexpr int kGdPostmasterValue = 2;
constexpr std::int32_t kGdGeneralDeliveryAddon = 9999;
constexpr std::int32_t kGdPostmasterAddon = 9998;
constexpr std::int32_t kGdDeliveryWordPoint = 99;
constexpr std::int32_t kGdGeneralDeliveryType = 35;
constexpr std::int32_t kGdPostmasterType = 37;

// The value of the line's first word whose first entry is a delivery word
// (class 16); 0 when a word with entries comes first with another class
// or none has one.
int DeliveryWordValueGd(const ::WordGroup& g, const LexiconEntryList& list) {
  for (int i = 0; i < std::min(g.wordCount, kMaxGroupWords); ++i) {
    const WordAlternative& w = g.words[static_cast<std::size_t>(i)];
    if (w.lexiconCount <= 0 || w.lexiconFirst < 0 || w.lexiconFirst >= list.count) continue;
    const LexiconEntry& e = list.entries[static_cast<std::size_t>(w.lexiconFirst)];
    // A word whose first entry has another class is passed over, so a delivery word further along
    // still gives the value. Entries after a word's first are not looked at.
    if (e.code == nullptr || e.code->cls != kGdDeliveryWordClass) continue;
    return e.code->value;
  }
  return 0;
}

// The general-delivery ZIP Codes of a list, counted up to two; the lower
// of the first two found.
struct GeneralDeliveryZipsGd {
  int count = 0;
  std::int32_t zip = 0;
};

// Stops at the second flagged code, so a count of 2 means two or more and later codes are not
// compared: flagged codes 300, 100 and 50 in that order give 100.
template <typename Iterator>
GeneralDeliveryZipsGd CountGeneralDeliveryZipsGd(Iterator begin, Iterator end) {
  GeneralDeliveryZipsGd found;
  for (Iterator it = begin; it != end && found.count < 2; ++it) {
    if (IsZipFlag10(it->Zip()) == 0) continue;
    found.zip = found.count == 0 ? it->Zip() : std::min(found.zip, it->Zip());
    ++found.count;
  }
  return found;
}

// Writes the answer to both the result and the match record but sets no ZIP Code, so the caller
// settles that first. Normalize comes after the new zip4 so that it sees the add-on just assigned.
void SetDeliveryWordAnswerGd(LookupResult& r, MatchRecord& m, std::int32_t addon, std::int32_t type) {
  m.addon = addon;
  r.assignedCodes.zip4 = addon;
  r.assignedCodes.Normalize();
  m.delivery_point = kGdDeliveryWordPoint;
  r.SetDeliveryPoint(kGdDeliveryWordPoint);
  r.deliveryPointCheck = kGdDeliveryWordPoint;
  m.record_type_code = type;
  m.found_flag = 1;
}

}  // namespace

// Asks two sources in turn and answers 0 when neither decides. In the city's own list one flagged
// code is enough, and of the first two the lower is taken. The street ZIP list is built only when
// that list has none flagged, and it must hold exactly one. A zip_city_count above 1 gives 0 with
// zip_list_a already emptied.
std::int32_t ZIP5::ChooseGeneralDeliveryZip() {
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  b.zip_list_a.Clear();
  if (a.zip_city_count > 1) return 0;
  if (AmsDatabase::CollectCityZips(b.zip_list_a, a.city.CityEntry(), a.city.StateIndex()) < 0 ||
      b.zip_list_a.Empty()) {
    return 0;
  }
  const GeneralDeliveryZipsGd listed = CountGeneralDeliveryZipsGd(b.zip_list_a.Begin(), b.zip_list_a.End());
  if (listed.count > 0) return listed.zip;
  BuildStreetZipList();
  const GeneralDeliveryZipsGd city = CountGeneralDeliveryZipsGd(b.zip_list_c.Begin(), b.zip_list_c.End());
  return city.count == 1 ? city.zip : 0;
}

// Answers 0 with the line settled, or 1 with the match record and the result unchanged, because
// each refusal comes before the first write to them.
int ZIP5::ProcessGeneralDelivery(int line) {
  if (lookupContext.currentResult == nullptr) return 1;
  LookupResult& r = *lookupContext.currentResult;
  AFBUF& a = Afbuf();
  BFBUF& b = Bfbuf();
  MatchRecord& m = b.match;
  if (a.zip_present == 0 && a.zip_kept == 0 && a.zip_unsettled != 0) return 1;
  const InputTextTable& table = TextTable();
  if (line < 0 || line >= table.groupCount || line >= kMaxWordGroups) return 1;
  const int value = DeliveryWordValueGd(table.groups[static_cast<std::size_t>(line)], Lexicon());
  if (value == kGdPostmasterValue) {
    // The postmaster answer needs a ZIP Code that is already assigned; unlike general delivery, it
    // does not look for one.
    if (r.assignedCodes.zip == 0) return 1;
    SetDeliveryWordAnswerGd(r, m, kGdPostmasterAddon, kGdPostmasterType);
    b.addon_settled = 1;
    r.SetGeneralDeliveryName(1);
    return 0;
  }
  if (value != kGdGeneralDeliveryValue) return 1;
  // An assigned ZIP Code is kept only if it carries the general-delivery flag. Otherwise the
  // chosen one replaces it in both the match record and the result.
  if (r.assignedCodes.zip == 0 || IsZipFlag10(r.assignedCodes.zip) == 0) {
    const std::int32_t zip = ChooseGeneralDeliveryZip();
    if (zip == 0) return 1;
    m.zip = zip;
    r.SetZip(zip);
  }
  SetDeliveryWordAnswerGd(r, m, kGdGeneralDeliveryAddon, kGdGeneralDeliveryType);
  r.chosenLineIndex = line;
  b.addon_settled = 1;
  r.SetGeneralDeliveryName(0);
  return 0;
}
