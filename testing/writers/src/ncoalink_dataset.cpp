// The reverse-nine data set: packed entries, base-40 texts and the files a
// load of the lookup tables reads, each from the format with its own copy of
// the letter tables and the alphabet.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "testing/ncoalink_files.h"

namespace testkit {
namespace {

// Turns detail records into packed reverse-nine entries and writes the folder of files that goes
// with them. WriteNcoaDataSet pulls one record at a time from the set, DatasetTables::Fields swaps
// its texts for codes and entry numbers, and PackReverse9Entry folds those numbers into three
// integers. The text tables grow while records are pulled, so they can be written only after the
// record file is complete. The city and ZIP Code files come straight from the lists in the set.
constexpr char kDatasetAlphabet[] = " -./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// A letter's code is its place here plus one, so F is 1 and S is 6; with 0 for a blank that makes
// the radix of 7 used in packing.
constexpr char kDatasetRecordTypes[] = "FGHPRS";
constexpr char kDatasetOddEven[] = "BEO";
// Eight entries of two characters, so N and its blank form entry 2 and W entry 8; single letters
// need the blank to keep the pairs aligned.
constexpr char kDatasetDirectionals[] = "E N NENWS SESWW ";

// One packing step: value = value * radix + field.
void PackField(std::uint64_t& value, std::uint64_t radix, std::uint64_t field) {
  // A field as large as its radix would spill into the field packed before it, and both would
  // unpack wrongly.
  if (field >= radix) throw std::invalid_argument("reverse-nine field at or above its radix");
  if (__builtin_mul_overflow(value, radix, &value) || __builtin_add_overflow(value, field, &value)) {
    throw std::invalid_argument("reverse-nine packed value does not fit in 64 bits");
  }
}

std::uint64_t DatasetLetterCode(const char* letters, char letter) {
  if (letter == ' ') return 0;
  const char* at = std::strchr(letters, letter);
  // strchr also finds the closing null, so a null letter has to be turned away here or it would
  // get a code one past the last.
  if (at == nullptr || letter == '\0') throw std::invalid_argument(std::string("no code for the letter ") + letter);
  return static_cast<std::uint64_t>(at - letters) + 1;
}

std::uint64_t DatasetDirectionalCode(const std::string& text) {
  if (text.empty()) return 0;
  std::string two = text;
  two.resize(2, ' ');
  for (std::uint64_t v = 1; v <= 8; ++v) {
    if (two.compare(0, 2, kDatasetDirectionals + 2 * (v - 1), 2) == 0) return v;
  }
  throw std::invalid_argument("no code for the directional " + text);
}

// A flat text table being built: each new text gets the next entry number.
class TextTableBuilder {
 public:
  TextTableBuilder(const char* file, int characters) : file_(file), characters_(characters) {}
  std::uint64_t Number(const std::string& text) {
    if (text.empty()) return 0;
    // The size is read before the insertion, so the first text gets 1, and 0 stays free for the
    // empty text. A text seen before keeps its number and adds no bytes.
    auto [at, added] = numbers_.emplace(text, numbers_.size() + 1);
    if (added) {
      const std::vector<std::uint8_t> entry = EncodeBase40Text(text, characters_);
      bytes_.insert(bytes_.end(), entry.begin(), entry.end());
    }
    return at->second;
  }
  void Write(const std::string& folder) const {
    std::vector<std::uint8_t> bytes = bytes_;
    // A table nobody refers to still gets one blank entry, so that it opens.
    if (bytes.empty()) bytes = EncodeBase40Text("", characters_);
    std::ofstream out(folder + "/" + file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + file_);
  }

 private:
  const char* file_;
  int characters_;
  std::map<std::string, std::uint64_t> numbers_;
  std::vector<std::uint8_t> bytes_;
};

struct DatasetTables {
  TextTableBuilder secondary{"SNO.DAT", 8};
  TextTableBuilder descriptor{"DSC.DAT", 4};
  TextTableBuilder primary{"PNO.DAT", 10};
  TextTableBuilder suffix{"SUF.DAT", 4};
  TextTableBuilder lastLine{"LLN.DAT", 6};
  TextTableBuilder carrier{"CRD.DAT", 4};
  TextTableBuilder street{"NAM.DAT", 28};

  // Has a side effect: each new text is appended to its table, so numbers follow the order in
  // which records arrive. Low and high ends share a table and get the same number for the same
  // text.
  Reverse9Fields Fields(const NcoaDetailRecord& r) {
    Reverse9Fields f;
    f.recordType = DatasetLetterCode(kDatasetRecordTypes, r.recordType);
    f.preDirectional = DatasetDirectionalCode(r.preDirectional);
    f.secondaryLow = secondary.Number(r.secondaryLow);
    f.unitDesignator = descriptor.Number(r.unitDesignator);
    f.primaryOddEven = DatasetLetterCode(kDatasetOddEven, r.primaryOddEven);
    f.primaryLow = primary.Number(r.primaryLow);
    f.addonLow = r.addonLow;
    f.postDirectional = DatasetDirectionalCode(r.postDirectional);
    f.suffix = suffix.Number(r.suffix);
    f.secondaryOddEven = DatasetLetterCode(kDatasetOddEven, r.secondaryOddEven);
    f.secondaryHigh = secondary.Number(r.secondaryHigh);
    f.primaryHigh = primary.Number(r.primaryHigh);
    f.addonHigh = r.addonHigh;
    f.lastLine = lastLine.Number(r.lastLineNumber);
    f.carrierRoute = carrier.Number(r.carrierRoute);
    f.streetName = street.Number(r.streetName);
    return f;
  }
  void Write(const std::string& folder) const {
    for (const TextTableBuilder* t : {&secondary, &descriptor, &primary, &suffix, &lastLine, &carrier, &street}) {
      t->Write(folder);
    }
  }
};

void WriteDatasetFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string DatasetPadded(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

}  // namespace

// Packing and unpacking must use the same product number, since this radix scales the fields
// packed before the secondary number.
std::uint64_t NcoaSecondaryRadix(int productNumber) { return productNumber < 649 ? 115000 : 200000; }

Reverse9Record PackReverse9Entry(std::uint32_t key, const Reverse9Fields& f, int productNumber) {
  const std::uint64_t d = NcoaSecondaryRadix(productNumber);
  Reverse9Record record;
  record.key = key;
  // The first field has no radix to be checked against. The last one packed is the lowest: with
  // preDirectional 2, recordType 6 and zeros elsewhere the value is 2 * 7 + 6 = 20, and 20 % 7
  // gives the record type back.
  std::uint64_t p1 = f.addonLow;
  PackField(p1, 420000, f.primaryLow);
  PackField(p1, 4, f.primaryOddEven);
  PackField(p1, 25, f.unitDesignator);
  PackField(p1, d, f.secondaryLow);
  PackField(p1, 9, f.preDirectional);
  PackField(p1, 7, f.recordType);
  std::uint64_t p2 = f.addonHigh;
  PackField(p2, 420000, f.primaryHigh);
  PackField(p2, d, f.secondaryHigh);
  PackField(p2, 4, f.secondaryOddEven);
  PackField(p2, 210, f.suffix);
  PackField(p2, 9, f.postDirectional);
  std::uint64_t p3 = f.streetName;
  PackField(p3, 2000, f.carrierRoute);
  PackField(p3, 35000, f.lastLine);
  // Each street number is worth 2000 * 35000 = 70000000, so numbers up to 4021070 fit in 48 bits
  // whatever the other two fields hold.
  if (p3 >= (1ull << 48)) throw std::invalid_argument("the third packed value has more than 48 bits");
  record.first = p1;
  record.second = p2;
  record.third = p3;
  return record;
}

std::vector<std::uint8_t> EncodeBase40Text(const std::string& text, int count) {
  // Three characters are stored as four, a word and a single byte, so the result is three bytes
  // long.
  if (count == 3) count = 4;
  if (count < 0 || text.size() > static_cast<std::size_t>(count)) {
    throw std::invalid_argument("base-40 text longer than its field: " + text);
  }
  std::vector<int> index;
  for (char c : DatasetPadded(text, static_cast<std::size_t>(count))) {
    const char* at = c == '\0' ? nullptr : std::strchr(kDatasetAlphabet, c);
    if (at == nullptr) throw std::invalid_argument("character outside the base-40 alphabet in " + text);
    index.push_back(static_cast<int>(at - kDatasetAlphabet));
  }
  std::vector<std::uint8_t> bytes;
  const int words = count / 3;
  for (int w = 0; w < words; ++w) {
    // Places in the alphabet run from 0 to 39, so a word is at most 63999 and fits 16 bits. OAK is
    // 28, 14, 24, giving 44800 + 560 + 24 = 45384, stored as B1 48.
    const int word = index[3 * w] * 1600 + index[3 * w + 1] * 40 + index[3 * w + 2];
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  for (int i = 3 * words; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(index[i]));
  return bytes;
}

std::function<bool(NcoaDetailRecord&)> NcoaRecordsFrom(std::vector<NcoaDetailRecord> records) {
  // WriteReverse9File throws on a falling key, hence the sort; a stable one keeps records with
  // equal keys in the order given.
  std::stable_sort(records.begin(), records.end(),
                   [](const NcoaDetailRecord& a, const NcoaDetailRecord& b) { return a.key < b.key; });
  auto shared = std::make_shared<std::vector<NcoaDetailRecord>>(std::move(records));
  // The position is shared too, so copies of the function go on from the same place and the
  // records can be read through only once.
  auto next = std::make_shared<std::size_t>(0);
  return [shared, next](NcoaDetailRecord& out) {
    if (*next >= shared->size()) return false;
    out = (*shared)[(*next)++];
    return true;
  };
}

std::uint64_t WriteNcoaDataSet(const std::string& folder, const NcoaDataSet& set) {
  char number[8];
  std::snprintf(number, sizeof number, "%04d", set.productNumber);
  ProductHeader product;
  product.productNumber = number;
  WriteDatasetFile(folder + "/DVDHDR01.DAT", WriteProductHeader(product));
  WriteDatasetFile(folder + "/DHDR.TXT", WriteDailyDeleteHeader({}));

  DatasetTables tables;
  std::uint64_t count = 0;
  if (set.records) {
    NcoaDetailRecord detail;
    count = WriteReverse9File(folder + "/rv9.esd", [&](Reverse9Record& out) {
      if (!set.records(detail)) return false;
      out = PackReverse9Entry(detail.key, tables.Fields(detail), set.productNumber);
      return true;
    });
  } else {
    WriteDatasetFile(folder + "/rv9.esd", "");
  }
  tables.Write(folder);

  std::vector<std::string> lines;
  for (const NcoaCityStateLine& l : set.cityStateLines) {
    // Number in columns 0 to 5, state in 6 and 7, blanks to 20, city in 21 to 48.
    lines.push_back(DatasetPadded(l.lastLineNumber, 6) + DatasetPadded(l.state, 2) + std::string(13, ' ') +
                    DatasetPadded(l.city, 28));
  }
  WriteDatasetFile(folder + "/CLN.TXT", WriteNcoaLineFile({lines}));
  std::vector<std::string> zips;
  for (const NcoaZipCity& z : set.zipCities) {
    zips.push_back(DatasetPadded(z.zip, 5) + DatasetPadded(z.state, 2) + DatasetPadded(z.city, 28));
  }
  WriteDatasetFile(folder + "/CZP.DAT", WriteZipToCityStateRecords(zips));
  WriteDatasetFile(folder + "/URBX.LST", WriteUrbanizationList(set.urbanizations));
  return count;
}

}  // namespace testkit
