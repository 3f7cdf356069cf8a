// Arbitrary browse, list, paging and OCR calls through tarnwick's exports,
// as a host makes them, over a small generated z4 sample written as a
// directory tree and opened once with z4opencfg (DPV, SuiteLink and
// LACSLink on, two lookup interfaces), and damaged PO Box and route data
// through their cursors. The first byte picks:
//   0  PO Box data through PoBoxDetailCursor (a group count, the data
//      format, then the data);
//   1  route data through RuralRouteDetailCursor;
//   else a run of calls on one caller's blocks, each picked by a byte:
//   z4adrget with a key (a finance number, "xxxxxx", "yyyyyy" or any text),
//   z4adrgetByZip and z4ctyget with a key (a ZIP Code of the sample, a cut
//   or lengthened one, or any text), then z4adrnxt or z4ctynxt a few times;
//   z4streetNamesByCityZip with the city block's ZIP Code, city key and
//   state and the record's street name as the input gives them (without
//   terminators when the input fills them), z4streetRangesByStreetName with
//   the record's street fields, then z4adrnxt;
//   z4xrfinq with a code in iadl1 (a ZIP+4 code of the sample in either
//   form, or any text) or in zipc and addon, then z4scroll;
//   z4getzip with a city line;
//   z4pvadrinq with the block's input fields and a reader's object.
// Every block sits between guard bytes; the record and the city block start
// filled with one byte the input picks. A call answers what its export may
// answer; every text it writes ends inside its field, an affinity slot of 0
// stays 0 and any other stays or becomes an interface's position, the
// finance key becomes six digits only from "xxxxxx" or "yyyyyy", the inputs
// a call only reads stay as they were, and nothing outside the caller's
// blocks changes. A cursor walk ends, within what the data can hold.
#include "tarnwick/ocr.h"
#include "tarnwick/tarnwick.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "database/reverse/po_box_detail_cursor.h"
#include "database/reverse/rural_route_detail_cursor.h"
#include "fuzz_setup.h"
#include "sample_inquiry_block.h"
#include "testing/fuzz_blocks.h"
#include "testing/sample_data.h"
#include "testing/sample_tarnwick.h"
#include "testing/tempdir.h"

namespace {

constexpr std::size_t kMostBytes = 6000;
constexpr std::size_t kMostCalls = 16;
constexpr unsigned kMostSteps = 40;
constexpr char kInterfaces = '2';
constexpr std::int32_t kPoolSize = 2;
constexpr int kNotOpen = 2;
constexpr int kNoRangeCarriesTheCode = 4;
constexpr int kNoDataForTheCode = 21;

using testkit::FuzzInput;

// The room of a caller's DetailRecord, between guard bytes.
struct DetailBytes {
  unsigned char bytes[sizeof(DetailRecord)];
};

// The finance key buffer of z4adrget: at least seven bytes, here sixteen.
struct FinanceKey {
  char text[16];
};

// The sample written and the library opened once for the run, with the
// keys the sample knows.
struct BrowseFuzzSample {
  BrowseFuzzSample() {
    sample = testkit::WriteTarnwickSample(dir, "data", testkit::SampleDescriptionFor(7, 0, 15));
    paths = std::make_unique<tarnwicktest::SampleOpenPaths>(sample.folders);
    Z4OPEN_PARM open = tarnwicktest::SampleOpenBlock(*paths, true, kInterfaces);
    tarnwicktest::OpenSampleAddOns(open, *paths);
    opened = z4opencfg(&open) == 0;
    std::set<std::string> zipSet, codeSet, lineSet;
    for (const testkit::SampleInquiry& q : sample.inquiries) {
      if (!q.zip.empty()) zipSet.insert(q.zip.substr(0, 5));
      if (!q.city.empty()) lineSet.insert(q.city + " " + q.state);
      if (q.answerZip != 0) {
        char code[16];
        std::snprintf(code, sizeof code, "%05u-%04d", static_cast<unsigned>(q.answerZip), q.answerAddon);
        codeSet.insert(code);
      }
    }
    zips.assign(zipSet.begin(), zipSet.end());
    codes.assign(codeSet.begin(), codeSet.end());
    cityLines.assign(lineSet.begin(), lineSet.end());
  }
  testkit::TempDir dir;
  testkit::TarnwickSample sample;
  std::unique_ptr<tarnwicktest::SampleOpenPaths> paths;
  bool opened = false;
  std::vector<std::string> zips;
  std::vector<std::string> codes;
  std::vector<std::string> cityLines;
};

using fuzzing::Check;

BrowseFuzzSample& FuzzSample() {
  static BrowseFuzzSample sample;
  Check(sample.opened);
  return sample;
}

// A key: one the sample knows, the same cut or lengthened, or any text up
// to the next NUL of the input.
std::string KeyFrom(FuzzInput& in, const std::vector<std::string>& known) {
  const unsigned how = in.Unsigned();
  if (how % 4 == 3 || known.empty()) return in.Text();
  std::string key = known[in.Unsigned() % known.size()];
  switch (how % 4) {
    case 1: key.resize((how >> 2) % (key.size() + 1)); break;
    case 2: key += in.Text(); break;
    default: break;
  }
  return key;
}

// An affinity slot as a caller puts one there: none, a first request, an
// interface's position, or any number.
std::int32_t SlotFrom(FuzzInput& in) {
  switch (in.Unsigned() % 5) {
    case 0: return 0;
    case 1: return -1;
    case 2: return 1;
    case 3: return kPoolSize;
    default: return in.Int32();
  }
}

template <typename Block>
std::int32_t SlotAt(const Block& block, std::size_t at) {
  std::int32_t slot = 0;
  std::memcpy(&slot, reinterpret_cast<const char*>(&block) + at, sizeof slot);
  return slot;
}

template <typename Block>
void PutSlot(Block& block, std::size_t at, std::int32_t slot) {
  std::memcpy(reinterpret_cast<char*>(&block) + at, &slot, sizeof slot);
}

// A slot of 0 is neither used nor written; any other stays or names an
// interface of the pool.
void CheckSlot(std::int32_t before, std::int32_t after) {
  if (before == 0) {
    Check(after == 0);
  } else {
    Check(after == before || (after >= 1 && after <= kPoolSize));
  }
}

#define CHECK_TEXT(texts, block, field) Check((texts).Ends((block), (block).field, sizeof((block).field)))

void CheckRecordTexts(const testkit::WrittenTexts<ADDR_REC>& texts, const ADDR_REC& r) {
  CHECK_TEXT(texts, r, zip_code);
  CHECK_TEXT(texts, r, update_key);
  CHECK_TEXT(texts, r, carr_rt);
  CHECK_TEXT(texts, r, pre_dir);
  CHECK_TEXT(texts, r, str_name);
  CHECK_TEXT(texts, r, suffix);
  CHECK_TEXT(texts, r, post_dir);
  CHECK_TEXT(texts, r, prim_low);
  CHECK_TEXT(texts, r, prim_high);
  CHECK_TEXT(texts, r, sec_name);
  CHECK_TEXT(texts, r, unit);
  CHECK_TEXT(texts, r, sec_low);
  CHECK_TEXT(texts, r, sec_high);
  CHECK_TEXT(texts, r, addon_low);
  CHECK_TEXT(texts, r, addon_high);
  CHECK_TEXT(texts, r, finance);
  CHECK_TEXT(texts, r, state_abbrev);
  CHECK_TEXT(texts, r, county_no);
  CHECK_TEXT(texts, r, congress_dist);
  CHECK_TEXT(texts, r, urbanization);
  CHECK_TEXT(texts, r, last_line);
}

// The caller's record after a browse call: its texts end inside their
// fields; of municipality, whose first four bytes carry the slot, the rest
// is left or ends.
void CheckRecord(const ADDR_REC& before, const ADDR_REC& after) {
  CheckRecordTexts(testkit::WrittenTexts<ADDR_REC>(before), after);
  constexpr std::size_t kSlotBytes = 4;
  const char* rest = after.municipality + kSlotBytes;
  const std::size_t restSize = sizeof after.municipality - kSlotBytes;
  Check(std::memcmp(rest, before.municipality + kSlotBytes, restSize) == 0 ||
          std::memchr(rest, '\0', restSize) != nullptr);
}

void CheckCityTexts(const CITY_REC& before, const CITY_REC& after) {
  const testkit::WrittenTexts<CITY_REC> texts(before);
  CHECK_TEXT(texts, after, zip_code);
  CHECK_TEXT(texts, after, city_key);
  CHECK_TEXT(texts, after, city_name);
  CHECK_TEXT(texts, after, city_abbrev);
  CHECK_TEXT(texts, after, last_line_num);
  CHECK_TEXT(texts, after, last_line_name);
  CHECK_TEXT(texts, after, finance);
  CHECK_TEXT(texts, after, state_abbrev);
  CHECK_TEXT(texts, after, county_no);
  CHECK_TEXT(texts, after, county_name);
}

// The page fields of a block after z4xrfinq or z4scroll.
void CheckPage(const ZIP4_PARM& before, const ZIP4_PARM& after) {
  const testkit::WrittenTexts<ZIP4_PARM> texts(before);
  CHECK_TEXT(texts, after, dadl1);
  CHECK_TEXT(texts, after, dadl2);
  CHECK_TEXT(texts, after, dlast);
  CHECK_TEXT(texts, after, dprurb);
  CHECK_TEXT(texts, after, dctya);
  CHECK_TEXT(texts, after, abcty);
  CHECK_TEXT(texts, after, dstaa);
  CHECK_TEXT(texts, after, zipc);
  CHECK_TEXT(texts, after, addon);
  CHECK_TEXT(texts, after, cris);
  CHECK_TEXT(texts, after, county);
  // Of the inputs only the code's fields may change.
  Check(std::memcmp(before.iadl1, after.iadl1, sizeof before.iadl1) == 0);
  Check(std::memcmp(before.rsvd4 + Z4_RSVD4_ALT_ORDER, after.rsvd4 + Z4_RSVD4_ALT_ORDER, 1) == 0);
  for (std::size_t i = 0; i < 10; ++i) {
    CheckRecordTexts(testkit::WrittenTexts<ADDR_REC>(before.stack[i]), after.stack[i]);
    Check(testkit::WrittenTexts<ADDR_REC>(before.stack[i]).Ends(after.stack[i], after.stack[i].municipality,
                                                                  sizeof after.stack[i].municipality));
  }
}

// The answer fields of an inquiry block.
void CheckInquiryOutputs(const ZIP4_PARM& before, const ZIP4_PARM& after) {
  const testkit::WrittenTexts<ZIP4_PARM> texts(before);
  CHECK_TEXT(texts, after, dadl3);
  CHECK_TEXT(texts, after, dadl1);
  CHECK_TEXT(texts, after, dadl2);
  CHECK_TEXT(texts, after, dlast);
  CHECK_TEXT(texts, after, dprurb);
  CHECK_TEXT(texts, after, dctys);
  CHECK_TEXT(texts, after, dstas);
  CHECK_TEXT(texts, after, dctya);
  CHECK_TEXT(texts, after, abcty);
  CHECK_TEXT(texts, after, dstaa);
  CHECK_TEXT(texts, after, zipc);
  CHECK_TEXT(texts, after, addon);
  CHECK_TEXT(texts, after, dpbc);
  CHECK_TEXT(texts, after, cris);
  CHECK_TEXT(texts, after, county);
  CHECK_TEXT(texts, after, ppnum);
  CHECK_TEXT(texts, after, psnum);
  CHECK_TEXT(texts, after, prote);
  CHECK_TEXT(texts, after, punit);
  CHECK_TEXT(texts, after, ppre1);
  CHECK_TEXT(texts, after, ppre2);
  CHECK_TEXT(texts, after, psuf1);
  CHECK_TEXT(texts, after, psuf2);
  CHECK_TEXT(texts, after, ppst1);
  CHECK_TEXT(texts, after, ppst2);
  CHECK_TEXT(texts, after, ppnam);
  CHECK_TEXT(texts, after, mpnum);
  CHECK_TEXT(texts, after, msnum);
  CHECK_TEXT(texts, after, pmb);
  CHECK_TEXT(texts, after, pmbnum);
  CHECK_TEXT(texts, after, punit2);
  CHECK_TEXT(texts, after, psnum2);
  // The input fields stay as the caller gave them.
  Check(std::memcmp(before.iadl1, after.iadl1, sizeof before.iadl1) == 0);
  Check(std::memcmp(before.iadl2, after.iadl2, sizeof before.iadl2) == 0);
  Check(std::memcmp(before.ictyi, after.ictyi, sizeof before.ictyi) == 0);
  Check(std::memcmp(before.izipc, after.izipc, sizeof before.izipc) == 0);
  for (std::size_t i = 0; i < 10; ++i) {
    CheckRecordTexts(testkit::WrittenTexts<ADDR_REC>(before.stack[i]), after.stack[i]);
  }
}

// The copy of the input lines in the tail: six lengths whose lines, with the
// twelve length bytes, stay below the room.
void CheckLineCopy(const ZIP4_PARM& p) {
  std::size_t total = 2 * Z4_OCR_LINE_COUNT;
  for (std::size_t i = 0; i < Z4_OCR_LINE_COUNT; ++i) {
    std::uint16_t length = 0;
    std::memcpy(&length, p.rsvd4 + Z4_RSVD4_OCR_LINES + 2 * i, sizeof length);
    total += length;
  }
  Check(total < Z4_OCR_LINES_ROOM);
}

bool IsAnswer(int result, std::initializer_list<int> answers) {
  for (const int a : answers) {
    if (result == a) return true;
  }
  return false;
}

// One caller's blocks, each between guard bytes.
class BrowseCaller {
 public:
  explicit BrowseCaller(FuzzInput& in) : in_(in) {
    const char fill = in_.Byte();
    std::memset(record_.get(), fill, sizeof(ADDR_REC));
    std::memset(city_.get(), fill, sizeof(CITY_BLOCK));
    PutSlot(*record_.get(), Z4_ADDR_REC_SLOT, SlotFrom(in_));
    PutSlot(*city_.get(), Z4_CITY_BLOCK_SLOT, SlotFrom(in_));
    tarnwicktest::SetAffinitySlot(*parm_.get(), SlotFrom(in_));
  }

  void Call(unsigned pick) {
    switch (pick % 10) {
      case 0: FinanceBrowse(); break;
      case 1: ZipBrowse(); break;
      case 2: NextRecords(); break;
      case 3: Cities(); break;
      case 4: StreetNames(); break;
      case 5: StreetRanges(); break;
      case 6: CrossReference(); break;
      case 7: Pages(); break;
      case 8: ZipOfCity(); break;
      default: OcrInquiry(); break;
    }
  }

 private:
  // A call on the caller's record, checked. The name listing gives the
  // record the city block's slot (checked there) instead of keeping its own.
  template <typename F>
  int OnRecord(F call, bool slotFromCity = false) {
    ADDR_REC& r = *record_.get();
    const ADDR_REC before = r;
    const int result = call();
    Check(record_.GuardsIntact());
    Check(result == 0 || result == 1 || result == kNotOpen);
    CheckRecord(before, r);
    if (!slotFromCity) CheckSlot(SlotAt(before, Z4_ADDR_REC_SLOT), SlotAt(r, Z4_ADDR_REC_SLOT));
    return result;
  }

  void NextRecords() {
    const unsigned steps = in_.Unsigned() % kMostSteps;
    for (unsigned i = 0; i < steps; ++i) {
      if (OnRecord([&] { return z4adrnxt(record_.get()); }) != 0) break;
    }
  }

  void FinanceBrowse() {
    static const std::vector<std::string> kWords = {"xxxxxx", "yyyyyy", "000000", "1", "-12"};
    FinanceKey& key = *key_.get();
    std::memset(&key, 0, sizeof key);
    tarnwicktest::SetBlockText(key.text, sizeof key.text, KeyFrom(in_, kWords));
    const FinanceKey before = key;
    OnRecord([&] { return z4adrget(record_.get(), key.text); });
    Check(key_.GuardsIntact());
    if (std::memcmp(&before, &key, sizeof key) != 0) {
      // Only a key word gives way to the number chosen, as six digits.
      Check(std::strcmp(before.text, "xxxxxx") == 0 || std::strcmp(before.text, "yyyyyy") == 0);
      Check(std::strlen(key.text) == 6 && std::strspn(key.text, "0123456789") == 6);
    }
    NextRecords();
  }

  void ZipBrowse() {
    const std::string zip = KeyFrom(in_, FuzzSample().zips);
    OnRecord([&] { return z4adrgetByZip(record_.get(), zip.c_str()); });
    NextRecords();
  }

  // A call on the caller's city block, checked: the city record's texts
  // end inside their fields, the bytes between the record and the slot stay.
  template <typename F>
  int OnCity(F call) {
    CITY_BLOCK& c = *city_.get();
    const CITY_BLOCK before = c;
    const int result = call();
    Check(city_.GuardsIntact());
    Check(result == 0 || result == 1 || result == kNotOpen);
    CheckCityTexts(before.rec, c.rec);
    Check(std::memcmp(before.rsvd, c.rsvd, sizeof c.rsvd) == 0);
    CheckSlot(SlotAt(before, Z4_CITY_BLOCK_SLOT), SlotAt(c, Z4_CITY_BLOCK_SLOT));
    return result;
  }

  void Cities() {
    const std::string key = KeyFrom(in_, FuzzSample().zips);
    if (OnCity([&] { return z4ctyget(city_.get(), key.c_str()); }) != 0) return;
    const unsigned steps = in_.Unsigned() % kMostSteps;
    for (unsigned i = 0; i < steps; ++i) {
      if (OnCity([&] { return z4ctynxt(city_.get()); }) != 0) break;
    }
  }

  // The name listing reads the city block and the record's street name and
  // writes only the record: the city block keeps everything but its slot,
  // and the record's slot becomes the city block's.
  void StreetNames() {
    CITY_BLOCK& c = *city_.get();
    const std::string zip = KeyFrom(in_, FuzzSample().zips);
    std::memset(c.rec.zip_code, 0, sizeof c.rec.zip_code);
    std::memcpy(c.rec.zip_code, zip.data(), std::min(zip.size(), sizeof c.rec.zip_code));
    in_.Fill(c.rec.city_key, sizeof c.rec.city_key);
    in_.Fill(c.rec.state_abbrev, sizeof c.rec.state_abbrev);
    in_.Fill(record_.get()->str_name, sizeof record_.get()->str_name);
    const CITY_BLOCK before = c;
    const std::int32_t recordSlot = SlotAt(*record_.get(), Z4_ADDR_REC_SLOT);
    OnRecord([&] { return z4streetNamesByCityZip(record_.get(), city_.get()); }, true);
    const std::int32_t slotAfter = SlotAt(*record_.get(), Z4_ADDR_REC_SLOT);
    Check(slotAfter == recordSlot || slotAfter == SlotAt(c, Z4_CITY_BLOCK_SLOT));
    Check(city_.GuardsIntact());
    Check(std::memcmp(&before, &c, Z4_CITY_BLOCK_SLOT) == 0);
    CheckSlot(SlotAt(before, Z4_CITY_BLOCK_SLOT), SlotAt(c, Z4_CITY_BLOCK_SLOT));
    NextRecords();
  }

  void StreetRanges() {
    ADDR_REC& r = *record_.get();
    if (in_.Flag()) {
      in_.Fill(r.pre_dir, sizeof r.pre_dir);
      in_.Fill(r.str_name, sizeof r.str_name);
      in_.Fill(r.suffix, sizeof r.suffix);
      in_.Fill(r.post_dir, sizeof r.post_dir);
    }
    OnRecord([&] { return z4streetRangesByStreetName(record_.get()); });
    NextRecords();
  }

  // A paging call on the caller's block, checked.
  template <typename F>
  int OnPage(F call, std::initializer_list<int> answers) {
    ZIP4_PARM& p = *parm_.get();
    const ZIP4_PARM before = p;
    const int result = call();
    Check(parm_.GuardsIntact());
    Check(IsAnswer(result, answers));
    CheckPage(before, p);
    CheckSlot(tarnwicktest::AffinitySlotOf(before), tarnwicktest::AffinitySlotOf(p));
    return result;
  }

  void Pages() {
    const unsigned steps = in_.Unsigned() % kMostSteps;
    for (unsigned i = 0; i < steps; ++i) {
      OnPage([&] { return z4scroll(parm_.get()); }, {0, 1, kNotOpen});
    }
  }

  void CrossReference() {
    ZIP4_PARM& p = *parm_.get();
    std::memset(p.iadl1, 0, sizeof p.iadl1);
    std::memset(p.zipc, 0, sizeof p.zipc);
    std::memset(p.addon, 0, sizeof p.addon);
    const unsigned form = in_.Unsigned();
    std::string code = KeyFrom(in_, FuzzSample().codes);
    if (form % 3 == 1 && code.size() > 5 && code[5] == '-') code.erase(5, 1);
    if (form % 3 == 2) {
      // The code in zipc and addon, iadl1 empty.
      in_.Fill(p.zipc, sizeof p.zipc);
      in_.Fill(p.addon, sizeof p.addon);
    } else {
      std::memcpy(p.iadl1, code.data(), std::min(code.size(), sizeof p.iadl1));
    }
    p.rsvd4[Z4_RSVD4_ALT_ORDER] = in_.Flag() ? 'Y' : 'N';
    OnPage([&] { return z4xrfinq(parm_.get()); }, {0, 1, kNotOpen, kNoRangeCarriesTheCode, kNoDataForTheCode});
    Pages();
  }

  void ZipOfCity() {
    GET_ZIPCODE_STRUCT& z = *zip_.get();
    std::memset(&z, 0, sizeof z);
    const std::string line = KeyFrom(in_, FuzzSample().cityLines);
    std::memcpy(z.input_cityst, line.data(), std::min(line.size(), sizeof z.input_cityst - 1));
    const GET_ZIPCODE_STRUCT before = z;
    const int result = z4getzip(&z);
    Check(zip_.GuardsIntact());
    Check(result == 0 || result == 1 || result == kNotOpen);
    Check(std::memcmp(before.input_cityst, z.input_cityst, sizeof z.input_cityst) == 0);
    const testkit::WrittenTexts<GET_ZIPCODE_STRUCT> texts(before);
    CHECK_TEXT(texts, z, output_cityst);
    CHECK_TEXT(texts, z, low_zipcode);
    CHECK_TEXT(texts, z, high_zipcode);
    CHECK_TEXT(texts, z, finance_num);
  }

  // z4pvadrinq with the block's input fields and a reader's object from the
  // input: a kind of its choice (the four the inquiry knows mostly), the
  // reverse switch, and the candidate bytes as far as the input reaches,
  // mostly behind the format number 7 and a line count of at most 6.
  void OcrInquiry() {
    static const std::int32_t kKinds[] = {14, 18, 0, 1};
    ZIP4_PARM& p = *parm_.get();
    in_.Fill(p.iadl1, sizeof p.iadl1);
    in_.Fill(p.iadl2, sizeof p.iadl2);
    in_.Fill(p.ictyi, sizeof p.ictyi);
    in_.Fill(p.istai, sizeof p.istai);
    in_.Fill(p.izipc, sizeof p.izipc);
    AdfDataDx& adf = *adf_.get();
    const unsigned kindPick = in_.Unsigned();
    const std::int32_t kind = kindPick % 5 < 4 ? kKinds[kindPick % 5] : in_.Int32();
    for (std::size_t i = 0; i < sizeof adf.kind; ++i) adf.kind[i] = static_cast<unsigned char>(kind >> (8 * i));
    adf.reverse = in_.Unsigned();
    const bool shaped = !in_.Flag();
    in_.Raw(adf.candidates, sizeof adf.candidates);
    if (shaped) {
      adf.candidates[0] = 7;
      adf.candidates[5] %= 7;
    }
    const bool withDetail = in_.Flag();
    const ZIP4_PARM before = p;
    const AdfDataDx adfBefore = adf;
    const int result = z4pvadrinq(nullptr, 0, 0, &p, adf, withDetail ? detail_ : nullptr);
    Check(parm_.GuardsIntact() && adf_.GuardsIntact() && detailBytes_.GuardsIntact());
    Check(result == 0 || result == 1 || result == kNotOpen);
    Check(std::memcmp(&adfBefore, &adf, sizeof adf) == 0);
    CheckInquiryOutputs(before, p);
    CheckSlot(tarnwicktest::AffinitySlotOf(before), tarnwicktest::AffinitySlotOf(p));
    if (result == 0) CheckLineCopy(p);
  }

  FuzzInput& in_;
  testkit::GuardedBlock<ADDR_REC> record_;
  testkit::GuardedBlock<CITY_BLOCK> city_;
  testkit::GuardedBlock<ZIP4_PARM> parm_;
  testkit::GuardedBlock<FinanceKey> key_;
  testkit::GuardedBlock<GET_ZIPCODE_STRUCT> zip_;
  testkit::GuardedBlock<AdfDataDx> adf_;
  testkit::GuardedBlock<DetailBytes> detailBytes_;
  DetailRecord* detail_ = new (detailBytes_.get()) DetailRecord;
};

// The parts of a decoded PO Box or route entry that have a fixed width.
template <typename Entry>
void CheckCursorEntry(const Entry& entry) {
  constexpr std::size_t kCodeText = 6, kMostKey = 5, kAddOnDigits = 4;
  Check(entry.codeText.size() == kCodeText);
  Check(entry.key.size() <= kMostKey);
  Check(entry.addOnLow.size() == kAddOnDigits);
}

// The bytes of the input as a block of exactly their size, so that a read
// past its end is caught.
class ExactBlock {
 public:
  explicit ExactBlock(const std::string& bytes) : size_(bytes.size()), bytes_(new std::uint8_t[bytes.size()]) {
    std::memcpy(bytes_.get(), bytes.data(), size_);
  }
  std::span<const std::uint8_t> Span() const { return {bytes_.get(), size_}; }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

// Damaged PO Box data through its cursor: a group count and the data
// format, then the data. The walk ends: groups follow one another through
// the data and each entry takes at least four bytes, and once the cursor
// said false it stays so.
void PoBoxWalk(FuzzInput& in) {
  constexpr std::size_t kGroupHead = 28, kLeastEntry = 4;
  const unsigned countPick = in.Unsigned();
  const std::int32_t groups = countPick % 8 == 7 ? in.Int32() : static_cast<std::int32_t>(countPick % 8);
  const std::int32_t format = in.Unsigned() % 70;
  const ExactBlock data(in.Rest());
  PoBoxDetailCursor cursor(data.Span(), groups, format);
  PoBoxDetailEntry entry;
  const std::size_t most = (data.Size() / kGroupHead + 1) * (data.Size() / kLeastEntry + 1);
  std::size_t delivered = 0;
  while (cursor.Next(entry)) {
    Check(++delivered <= most);
    CheckCursorEntry(entry);
  }
  Check(!cursor.Next(entry));
}

// Damaged route data through its cursor. A false ends the walk when the
// call after it says false too (a route without boxes says false once).
void RouteWalk(FuzzInput& in) {
  constexpr std::size_t kRouteRecord = 13, kLeastBox = 3;
  std::uint8_t inRoute = in.Unsigned() & 1;
  const ExactBlock data(in.Rest());
  RuralRouteDetailCursor cursor(data.Span());
  RuralRouteDetailEntry entry;
  const std::size_t most = (data.Size() / kRouteRecord + 1) * (data.Size() / kLeastBox + 2);
  std::size_t delivered = 0;
  int falses = 0;
  while (falses < 2) {
    if (cursor.Next(entry, inRoute)) {
      falses = 0;
      Check(++delivered <= most);
      CheckCursorEntry(entry);
      Check(entry.routeText.rfind("RR ", 0) == 0 || entry.routeText.rfind("HC ", 0) == 0);
    } else {
      ++falses;
    }
  }
  Check(!cursor.Next(entry, inRoute));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMostBytes) return 0;
  // The first byte: 0 PO Box data, 1 route data through the cursors,
  // anything else a run of calls.
  FuzzInput in(data + 1, size - 1);
  if (data[0] == 0) {
    PoBoxWalk(in);
    return 0;
  }
  if (data[0] == 1) {
    RouteWalk(in);
    return 0;
  }
  FuzzSample();
  BrowseCaller caller(in);
  for (std::size_t calls = 0; calls < kMostCalls && !in.Done(); ++calls) caller.Call(in.Unsigned());
  return 0;
}
