#pragma once
// A whole address directory of the lookup library (the out, pob, rrt and str
// folders, the size list and the early-warning text), written from a small
// description by the directory's own format. The writer keeps its own copies
// of every layout and never calls the library.
//
// Every file that opening a directory reads is written, whatever the
// options: most with minimal content, the big fixed tables (out.zip,
// pob.ndx, rrt.ndx, strref.ndx, cr.ndx) as sparse files. Data files whose
// description is empty get a small filler so that they are never mistaken
// for missing ones, and every data area starts after four filler bytes, so
// that offset 0 keeps meaning "none".
//
// Layout choices where the format leaves room (a test reads them here, not
// from the library):
// - out.ndx: header bytes 0-127, section A at 128 (36 bytes), B at 164 (16),
//   C at 180 (32), D at 212 (24), the state table at 236 (44 bytes a state),
//   then the text-less middle, then the 4,096 trailer marks at the end;
// - out.chr: filler, the state abbreviation list (a name block of the
//   abbreviations, then the regions' names), each state's city-name block,
//   then the text area;
// - out.bin: filler, per state its city entries and their hundred-block
//   bitmaps, per state its segment list entries and references, the segment
//   area (records, then bitmaps), the SCF table (1,000 16-bit entries), the
//   SCF information area, the text index, the 3-byte base entries, the
//   region table, and with the size list in out.bin its 50,000-byte tail;
// - out.zip: table 2 (the 100,000 ZIP Code words) at 32, table 7 (the city
//   entries) after it; the other tables' offsets point at table 2;
// - pob.bin and rrt.bin: filler, then one block per SCF of the ZIP Codes'
//   records in ZIP Code order (each record padded to a multiple of four in
//   formats 4 to 63; rrt.ndx keeps the unpadded length); a rural-route
//   record with routes has its route records at 32 and their box entries
//   after them; strbin.00d: filler, then the street data of
//   each ZIP Code whose leading digit is d, in ZIP Code order;
// - the size list: one line "name size" per file with the line end chosen,
//   in the order of the file names (the list in out.bin: the lines, then
//   blanks up to the closing "------").
//
// Typical use:
//   testkit::DirectoryDescription d;
//   d.states = {{"PA", {{"PITTSBURGH", {15201, 15202}}}}};
//   d.zips = {{15201, {{0, 0}}}, {15202, {{0, 0}}}};
//   const testkit::WrittenDirectory w = testkit::DirectoryWriter(d).Write(dir.Join("dir"));
//   // w.folder is given to the open without a trailing separator,
//   // w.ewsFolder with one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/tarnwick_directory.h"

namespace testkit {

using ByteVector = std::vector<std::uint8_t>;

// The directory date at out.ndx bytes 103-106: four decimal characters
// (month and two-digit year, "9999", "9913", "9923"), or binary month, day
// and year.
struct DirectoryDate {
  bool binary = false;
  std::string text = "0124";
  std::uint8_t month = 1;
  std::uint8_t day = 1;
  std::uint16_t year = 2024;
};

// A segment of a city: a 20-bit value and the ZIP Codes of one hundred
// block (all ZIP Codes must share zip / 100).
struct DirectorySegment {
  std::uint32_t value = 0;
  std::vector<std::int32_t> zips{};
};

// A city of a state. Its ZIP Codes give its run of hundred-block bitmaps
// (one per hundred, at most 16); a single value replaces the run.
struct DirectoryCity {
  std::string name{};
  std::vector<std::int32_t> zips{};
  std::optional<std::uint32_t> singleValue{};  // 17 bits
  std::array<std::uint8_t, 4> key{};         // the packed key, bytes 0-3
  std::uint8_t flags = 0;                    // the high nibble of byte 4
  std::vector<DirectorySegment> segments{};
  bool runEnds = true;  // false: no block of the run carries the last-block bit
};

struct DirectoryState {
  std::string abbreviation{};  // two letters
  std::vector<DirectoryCity> cities{};
  // A state without cities still gets a city-name block (an empty one).
  bool emptyNameBlock = false;
};

// A city entry of a ZIP Code: the state number (0-63), the city's number in
// that state, a second city number and the 2-bit kind.
struct DirectoryZipCity {
  int state = 0;
  int city = 0;
  int secondCity = 0;
  int kind = 0;
};

// A further group of a ZIP Code's PO Box data: its entry data and count.
struct DirectoryPoBoxGroup {
  ByteVector body{};
  std::uint16_t entries = 0;
};

// A ZIP Code's PO Box data: the first group's body after its 28-byte head,
// its entry count (+10) and the group count (+22), further groups, and the
// values its pob.ndx entry carries besides the offset and the size.
struct DirectoryPoBox {
  ByteVector body{};
  std::uint8_t nibbles = 0;
  std::uint8_t value = 0;
  std::int16_t records = 1;
  std::uint16_t entries = 0;
  std::uint16_t groups = 1;
  std::vector<DirectoryPoBoxGroup> moreGroups{};
  // Given: every group's head names its first box entry right after the
  // head (+8) and carries this six-character last-line key packed (+12).
  std::optional<std::string> lastLine{};
  // Given: every group's head carries at +24 (16 bits, little-endian) the
  // offset from the head to the group's first record whose box numbers hold
  // letters (0xFFFF: none).
  std::optional<std::uint16_t> firstTextRecord{};
};

// A route of a ZIP Code's rural-route data: whether it is a rural route
// (bit 15 of bytes 2-3), its box count and its box entries.
struct DirectoryRoute {
  bool rural = true;
  std::uint16_t boxes = 0;
  ByteVector boxEntries{};
  // The route number (15 bits, bytes 2-3 with the rural bit), the
  // route-level word (bytes 0-1) and the packed last-line key (bytes 8-12,
  // none: zero bytes).
  std::uint16_t number = 0;
  std::uint16_t routeLevel = 0;
  std::optional<std::string> lastLine{};
};

// A ZIP Code's rural-route data laid out with its routes.
struct DirectoryRuralRoutes {
  bool flag = false;  // byte 28 bit 0
  std::vector<DirectoryRoute> routes{};
};

// An 8-byte carrier-route entry: ZIP+4 range, route code, multi-match flag.
struct CarrierRouteEntry {
  std::int16_t low = 0, high = 0;
  std::uint16_t route = 0;
  std::uint8_t multiMatch = 0;
};
ByteVector CarrierRouteEntries(const std::vector<CarrierRouteEntry>& entries);

// A sub-range of an ordinary gross range, one entry of the sub-range/holdout
// table: its low and high as three BCD digits (0x123), the odd/even bits of
// byte 0 (0x10 odd, 0x20 even, both either), the algorithm bits of byte 2
// (0x10 'O', 0x20 'S', 0x40 'Y') and the add-on's last two BCD digits.
struct StreetSubRange {
  std::uint16_t low = 0, high = 0;
  std::uint8_t oddEven = 0;
  std::uint8_t algorithm = 0;
  std::uint8_t segment = 0;
};

// A holdout (high-rise or firm) of an FRM gross range: one table entry
// (the offset of its data, its add-on, its flags) and its data. Each field
// given sets its flag: secondary low 0x02, secondary high 0x04 (counted
// six-bit texts), add-on high 0x08 (big-endian BCD), designator byte 0x10;
// firm 0x01; otherFlags are added as they are (0x20, the parity bits 0xC0).
// A firm name gives the ZIP Code a firm-name table entry naming this entry
// and strfrm.chr the text, in a 60-byte field filled with zero bytes.
struct StreetHoldout {
  std::uint16_t addOn = 0;
  bool firm = false;
  std::optional<std::string> secondaryLow{}, secondaryHigh{};
  std::optional<std::uint16_t> addOnHigh{};
  std::optional<std::uint8_t> designator{};
  std::uint8_t otherFlags = 0;
  std::optional<std::string> firmName{};
  // The firm's name data starts with a reference (0x40 and the big-endian
  // index) to the common firm names' piece i.
  std::optional<std::uint16_t> commonFirmPiece{};
};

// A gross range: its low and high numbers in the record's gross type (the
// bytes from offset 6, made by the GrossNumbers helpers below). Without
// sub-ranges and holdouts it carries its add-on (bytes 0-1) and flags byte
// 4; with them bytes 0-1 index their first table entry and byte 4 is the
// sector. FRM sets byte 5 bit 7; an extension byte makes the range FRM with
// bit 6 as well and follows the numbers with three bytes, the first given.
struct StreetGrossRange {
  ByteVector numbers{};
  std::uint16_t addOn = 0;
  std::uint8_t flags = 0;
  bool frm = false;
  std::optional<std::uint8_t> extension{};
  std::vector<StreetSubRange> subRanges{};
  std::vector<StreetHoldout> holdouts{};
  // The three extension bytes whole (made by RangeExtension below), in
  // place of extension.
  std::optional<std::array<std::uint8_t, 3>> extensionBytes{};
};

// The numbers of gross type 0: 24-bit big-endian BCD low and high.
ByteVector GrossNumbers0(std::uint32_t low, std::uint32_t high);
// Type 1: ten nibbles each, high nibble first.
ByteVector GrossNumbers1(const std::array<std::uint8_t, 10>& low, const std::array<std::uint8_t, 10>& high);
// Type 2: ten character codes each; a shorter text is filled with '0' on the
// left.
ByteVector GrossNumbers2(const std::string& low, const std::string& high);
// Type 3: a flag byte and a 24-bit big-endian BCD number each.
ByteVector GrossNumbers3(std::uint8_t lowFlag, std::uint32_t low, std::uint8_t highFlag, std::uint32_t high);

// Detail entries (street_detail_entries.cpp). A grid number of type 1 from
// its text, right-aligned in ten nibbles: digits, N 10, S 11, W 12, E 13.
std::array<std::uint8_t, 10> GridNumber(const std::string& text);
// The numbers of type 0 as filler: bytes 6-11 all 0x1C.
ByteVector FillerNumbers0();
// The extension of a unit range: a 12-bit start (the first byte and the
// low nibble of the second) and a 12-bit count (the second byte's high
// nibble and the third byte shifted left by 4).
std::array<std::uint8_t, 3> RangeExtension(std::uint16_t start, std::uint16_t count);
// The numbers of gross type 2 padded on the left with pad ('0' or blank)
// instead of '0'; two empty texts padded with blanks give twenty blanks.
ByteVector TextRangeNumbers(const std::string& low, const std::string& high, char pad);

// A street record. The gross size is half the size of the first range's
// numbers unless given. flags is byte 10 (the writer sets its bit 0 from the
// range offset). rangeCount is written instead of the number of ranges (a
// numbered record's counter); rangesOf takes the range offset of another of
// the ZIP Code's records (numbered from 0 across its streets) instead of
// ranges of its own, with that record's count unless rangeCount is given;
// rangeOffset is written as the 25-bit offset instead. A wide record ends
// with the packed six-character last-line code.
struct StreetRecord {
  std::uint8_t suffix = 0;
  std::uint8_t preDirectional = 0, postDirectional = 0;  // 4 bits each
  std::uint8_t grossType = 0;                            // 4 bits
  std::optional<std::uint8_t> grossSize{};
  std::int16_t baseFirst = 0, baseSecond = 0;
  std::uint8_t flags = 0;
  std::uint32_t primaryName = 0;  // 29 bits
  std::uint8_t nameType = 0;      // 3 bits
  std::vector<StreetGrossRange> ranges{};
  std::optional<std::int16_t> rangeCount{};
  std::optional<std::size_t> rangesOf{};
  std::optional<std::uint32_t> rangeOffset{};
  std::string lastLine = "      ";
};

// A street: its group of the street-name list and its records. The count
// the street list gives is the number of records unless listed (reference
// records after ranged alternates are not counted).
struct DirectoryStreet {
  TarnwickStreetGroup name{};
  std::vector<StreetRecord> records{};
  std::optional<std::size_t> listedCount{};
};

// A ZIP Code's street data laid out from the format. The 96-byte header
// comes first, then the carrier-route entries (header +72 their size,
// little-endian), the street list (+8), the records (+12; 13 or 17 bytes,
// wide 18 or 22, by the directory's cycle), the firm-name table (+20,
// little-endian; 2 or 6 bytes an entry), the gross ranges (+24), the
// holdout data (+28), the sub-range/holdout table (+32; 5 or 6 bytes an
// entry), the street-name list and the firm-name area. The header also
// holds the name list's size (+76), the firm-name area's size (+84), the
// number of streets (+88) and of firm-name entries (+92), all big-endian,
// and the record kind (+94, little-endian: 1 wide). The street list holds
// 16-bit little-endian words from cycle 7 on, else a 14-bit first record
// and a 10-bit count. The firm-name area is a group mark 0x80, per firm its
// name in pieces of at most 63 one-code characters (the count, then the
// codes, last character first as in every group directory) closed by a
// zero byte, and a group mark 0xC0.
struct DirectoryStreetBlock {
  std::vector<DirectoryStreet> streets{};
  bool wide = false;
  std::vector<CarrierRouteEntry> routes{};
  std::vector<TarnwickCheckpoint> checkpoints{};
  bool nameList = true;
  // The list in its plain form, a name list: the marker 0xC0, each
  // street's names as one name (its elements in order, a zero byte after
  // them), the closing marker. Streets referring to a common street group
  // have no plain form.
  bool plainNameList = false;
  // The list's head is the character index of the streets' names (they
  // are given ordered by the first character of their first names) instead
  // of the checkpoints.
  bool characterIndex = false;
};

// A ZIP Code's street data in strbin.<leading digit> and its strref.ndx
// entry, whose words follow the directory words' byte order. With a block
// the writer lays the data out and fills the entry: +0 where the data lands
// in the file, +4 its size, +12 and +20 where its street-name list and
// firm-name area land (0 when it has none), +24 1. Otherwise the bytes are
// written as given with the words at +4, +8 and +12 and routesInHeader at
// +24.
struct DirectoryStreetData {
  ByteVector bytes{};
  std::array<std::uint32_t, 3> words{1, 0, 0};
  std::uint16_t routesInHeader = 0;
  std::uint8_t county = 0;    // +30: 255 when the ZIP Code has several
  std::uint8_t district = 0;  // +32: 255 when it has several
  std::optional<DirectoryStreetBlock> block{};
};

struct DirectoryZip {
  std::int32_t zip = 0;
  std::vector<DirectoryZipCity> cities{};
  bool onFile = true;         // word bit 0x80
  std::uint8_t flags = 0;     // word bits 0x40, 0x20, 0x10
  bool carrierRouteFlag = true;
  std::uint16_t carrierRoutes = 0;  // cr.ndx bytes 4-5
  std::optional<DirectoryPoBox> poBox{};
  std::optional<ByteVector> ruralRoute{};  // the record after its 8-byte head
  std::optional<DirectoryRuralRoutes> routes{};  // instead of ruralRoute
  bool noCityEntries = false;  // the word's entry index all ones
  std::optional<DirectoryStreetData> streets{};
};

// An SCF's entry in out.bin: the 4-bit kind and its bytes in the SCF
// information area.
struct DirectoryScf {
  int number = 0;
  std::uint8_t kind = 0;
  ByteVector info{};
};

// Side tables of the str and pob folders, record by record.
struct CountyRouteLine {
  std::uint32_t key = 0;
  std::uint32_t value = 0;
  std::vector<std::pair<std::string, std::uint32_t>> pairs{};
};
struct SplitStateGroup {
  std::uint16_t group = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges{};  // add-on low, high
};
struct SplitStateLine {
  std::int32_t zip = 0;
  std::vector<SplitStateGroup> groups{};  // the first is the initial group
};
struct HoldoutRecord {
  std::int32_t zip = 0;
  std::uint8_t level = 0;    // 4 bits
  std::uint16_t value = 0;   // 12 bits
  std::string key{};           // 10 characters
};
struct CityAbbreviation {
  std::string key{};           // 6 characters
  std::string abbreviation{};  // 13 characters
};
struct CrossStateCity {
  std::string key{};           // 6 characters
  int number = 0;            // 2 digits
  std::string name{};          // 28 characters
};
struct SplitRecord {
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  int fallback = 0;          // the 4-digit default
  int value = 0;
  std::string low{}, high{};     // 10 characters each
};
// A ZIP Code's record in the county or district range table: its default
// code and its groups of add-on ranges.
struct RangeTableGroup {
  std::uint8_t code = 0;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> ranges{};  // add-on low, high
};
struct RangeTableRecord {
  std::uint8_t defaultCode = 0;
  std::vector<RangeTableGroup> groups{};
};
struct LacsRecord {
  std::int32_t zip = 0;
  std::int32_t addOn = 0;
  std::uint8_t code = 0;
  std::string low{}, high{};     // 11 characters each
  std::string secondaryLow{}, secondaryHigh{};  // 9 characters each
};
struct ZipMoveRecord {
  std::int32_t zip = 0;
  std::uint16_t low = 0, high = 0;
  std::uint32_t value = 0;
};
struct RecordTypeRecord {
  std::uint32_t zip = 0;
  std::int16_t low = 0, high = 0;
  char type = ' ';
};
struct MultiMatchRecord {
  int addOnLow = 0, addOnHigh = 0;
  std::string route = "C001";  // a letter and three digits
  std::int32_t zip = 0;
  std::string low{}, high{};       // 10 characters each
  char kind = ' ';
};

// The early-warning text: header records (month, day, year) and street
// records, in file order.
struct EwsRecord {
  bool header = false;
  int month = 0, day = 0, year = 0;
  std::int32_t zip = 0;
  std::string pre{}, name{}, suffix{}, post{};
  static EwsRecord Header(int month, int day, int year);
  static EwsRecord Street(std::int32_t zip, std::string pre, std::string name, std::string suffix,
                          std::string post);
};

enum class SizeListSource { kOutBinTail, kCodirCsm };

// A region of the region table: ZIP offset, add-on and type values, and
// its names. The regions' names follow the states' abbreviations in table
// order, up to the first region without names: the places from the number
// of states on are the regions.
struct DirectoryRegion {
  std::int16_t zipOffset = 0;
  std::int16_t addOn = 0;
  std::int16_t type = 0;
  std::vector<std::string> names{};
};

// An entry of the reverse index (the location files): the ZIP+4 (ZIP Code
// × 10,000 + add-on), the kind (0 and 1 street, 2 PO Box, 3 route), the
// 12-bit ordinal and the 6-bit district.
struct ReverseIndexEntry {
  std::uint32_t zip4 = 0;
  std::uint8_t kind = 0;
  std::uint16_t ordinal = 0;
  std::uint8_t district = 0;
};

struct DirectoryDescription {
  // out.ndx header.
  int cycle = 11;   // byte 24, letter K
  int format = 6;   // byte 26, letter F
  DirectoryDate date{};
  char flag = 'T';  // byte 108
  int streetFormat = 7;  // strref.ndx byte 296
  std::map<int, std::uint8_t> trailerMarks{};  // position 0-4095 -> mark
  // Directory words (section and state-table offsets and counts, SCF table
  // entries) little-endian, for option position 3.
  bool littleEndianWords = false;

  std::vector<DirectoryState> states{};
  std::vector<DirectoryZip> zips{};
  std::vector<DirectoryScf> scfs{};
  std::vector<ByteVector> texts{};        // the text area, text 0 first
  std::vector<std::uint32_t> baseEntries{};  // 3-byte entries; empty: no area
  std::optional<std::vector<DirectoryRegion>> regions{};  // none: no table
  // zipdat.out's ZIP records: ZIP Code -> its words.
  std::map<std::int32_t, std::vector<std::uint32_t>> zipData{};

  // Side tables.
  bool countyRoutesInDFile = false;  // rlu_nd_county_cd_cr_d.txt
  std::vector<CountyRouteLine> countyRoutes{};
  std::vector<SplitStateLine> splitStates{};
  std::map<std::uint32_t, std::string> generalDeliveryKeys{};
  std::vector<HoldoutRecord> holdouts{};
  std::vector<CityAbbreviation> cityAbbreviations{};
  std::vector<CrossStateCity> crossStateCities{};
  std::vector<std::int32_t> poBoxZones{};
  // SCFs whose pob.ndx entry is left empty although their ZIP Codes have
  // PO Box data: no block, no bitmap.
  std::vector<int> poBoxScfsWithoutBlock{};
  // SCFs whose rural-route index entry is left empty (no block).
  std::vector<int> routeScfsWithoutBlock{};
  std::vector<SplitRecord> splitCounties{}, splitDistricts{}, splitStatesByRange{};
  std::vector<std::uint16_t> countyCodes{};        // empty: 256 zeros a state
  ByteVector countiesFromCityState{};              // empty: one zero a city
  std::vector<LacsRecord> lacs{};                  // empty: one zero record
  std::vector<ZipMoveRecord> zipMoves{};           // empty: one zero record
  ByteVector zipMoveData = {0, 0, 0, 0};
  std::vector<std::vector<std::string>> commonStreets = {{"MAIN"}};
  std::vector<std::string> commonFirms = {"ACME"};
  std::vector<RecordTypeRecord> recordTypes{};     // empty: one zero record
  std::vector<MultiMatchRecord> multiMatches{};
  ByteVector firmNames = {0, 0, 0, 0};  // strfrm.chr ahead of the street data's firm names
  ByteVector highRise = {0};
  // rlu_ext_county and rlu_ext_congdist (.ndx and .bin) by ZIP Code; none:
  // the files come from rawFiles.
  std::map<std::int32_t, RangeTableRecord> countyRanges{}, districtRanges{};
  // The location file pair of the format's set: block number (0-244,140)
  // -> its bytes; none: the pair comes from rawFiles. The index lists
  // every block's start, or only its first locationIndexEntries.
  std::map<std::uint32_t, ByteVector> locationBlocks{};
  std::optional<std::uint32_t> locationIndexEntries{};
  // Files read by later steps, written as given (4 zero bytes when empty).
  std::map<std::string, ByteVector> rawFiles{};

  // The size list.
  SizeListSource sizeList = SizeListSource::kOutBinTail;
  std::string sizeLineEnd = "\r\n";
  std::map<std::string, std::int64_t> listedSizes{};  // file name -> size listed instead
  std::set<std::string> unlisted{};                   // file names left out
  std::vector<std::string> leadingSizeLines{};        // lines before the writer's own, without line end

  // ews.txt in the early-warning folder; none: no file.
  std::optional<std::vector<EwsRecord>> ews{};

  // Relative names ("str/lacs.bin") not written, and files written with
  // other bytes (after the size list is made: sizes listed stay those of
  // the writer's own bytes).
  std::set<std::string> omitted{};
  std::map<std::string, ByteVector> replaced{};

  // Reverse index entries, laid out into locationBlocks by the format
  // (ReverseIndexBlocks); blocks given there as well are replaced.
  std::vector<ReverseIndexEntry> reverseEntries{};
  // out/scfst.ndx: the state index of each three-digit ZIP prefix (255 for
  // the prefixes not given); none given: no file.
  std::map<int, std::uint8_t> scfStates{};
};

struct WrittenDirectory {
  std::string folder{};     // without a trailing separator
  std::string ewsFolder{};  // with one
  std::map<std::string, std::size_t> sizes{};  // relative name -> bytes written
};

class DirectoryWriter {
 public:
  explicit DirectoryWriter(DirectoryDescription description);

  // Every file by relative name ("out/out.ndx"), as Write writes them.
  std::map<std::string, ByteVector> Files() const;
  // Writes the directory below folder (created) and ews.txt below
  // folder/ews/.
  WrittenDirectory Write(const std::string& folder) const;

 private:
  DirectoryDescription description_;
};

// ews.txt: 89-byte records, ending in CR LF.
ByteVector EwsText(const std::vector<EwsRecord>& records);

// The three early-warning structures built from the records by the format
// (names sorted, entries per ZIP Code and name, items in record order),
// with the item codes given by the test for each text (a text not listed:
// 0).
struct EwsStructures {
  ByteVector names{}, entries{}, index{};
};
EwsStructures ExpectedEwsStructures(const std::vector<EwsRecord>& records,
                                    const std::map<std::string, int>& directionalCodes,
                                    const std::map<std::string, int>& suffixCodes);

// codir.cfg: 4,072 bytes of 32-bit little-endian values.
struct UsageFile {
  std::vector<std::int32_t> listA{}, listB{};
  std::map<int, std::int32_t> counters{};  // SCF -> use count
  // Counts written in place of the lists' lengths.
  std::optional<std::int32_t> countA{}, countB{};
};
ByteVector UsageFileBytes(const UsageFile& usage);

// Writes bytes to a file, leaving holes for runs of zero bytes; creates the
// folders.
void WriteSparseFile(const std::string& path, const ByteVector& bytes);

// The location blocks of the entries: with format 5 and later four-byte
// entries (bits 0-11 the ZIP+4 & 0xFFF, 12-23 the ordinal, 24-29 the
// district, 30-31 the kind) in block ZIP+4 >> 12; before, five-byte entries
// (a 32-bit little-endian word of the ZIP+4 mod 1,000,000 in bits 0-19 and
// the ordinal from bit 20, then the district and the kind in bits 6-7) in
// block ZIP+4 / 1,000,000. Each block is sorted by its key bits, equal keys
// in the order given.
std::map<std::uint32_t, ByteVector> ReverseIndexBlocks(const std::vector<ReverseIndexEntry>& entries, int format);

// One ZIP Code's PO Box data as pob.bin holds it (its groups, each padded
// in formats 4 to 63) and its rural-route data as rrt.bin holds it (without
// padding); empty when the ZIP Code has none.
ByteVector PoBoxZipData(const DirectoryZip& zip, int format);
ByteVector RuralRouteZipData(const DirectoryZip& zip);

// A PO Box entry: its flags (0x80 one add-on per box, 0x40 high add-on,
// 0x20 high box number, 0x08 LACS), its big-endian BCD add-ons and its box
// numbers as counted six-bit texts; the high ones are written when their
// flag is set.
ByteVector PoBoxEntry(std::uint8_t flags, std::uint16_t lowAddOn, std::uint16_t highAddOn, const std::string& lowBox,
                      const std::string& highBox = "");
// A route box entry: its big-endian key, its flags (0x01, 0x02, 0x04 the
// texts present, 0x20 LACS) and the texts of the flags set, in order.
ByteVector RouteBoxEntry(std::uint16_t key, std::uint8_t flags, const std::vector<std::string>& texts);

}  // namespace testkit
