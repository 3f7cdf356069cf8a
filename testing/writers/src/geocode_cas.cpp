/*
 * Lays out a tree of geocode pages as one binary file and can build that tree from plain records.
 * FileOfRecords groups records into nodes by digits of their code, and AddPages flattens the nodes
 * into a page list with children ahead of their parent. WriteGeocodeFile then encodes the pages
 * back to back after a 28-byte head and points the head at the last page as root. The small byte
 * helpers further down define the variable-length encodings that the pages use.
 */
#include "testing/geocode_cas.h"

#include <cstring>
#include <memory>

#include "testing/bytes.h"

namespace testkit::geocode {

namespace {

constexpr std::size_t kFileHeadSize = 28;
constexpr int kLastTable = 12;

void AppendGeoBytes(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> PageBytes(const Page& page, const std::vector<PagePlace>& places) {
  ByteWriter w;
  // A raw page consists of its tail bytes alone; other pages get the tail after their encoded
  // content.
  if (!page.rawOnly) {
    if (!page.sectorLevel) {
      w.U16LE(static_cast<std::uint16_t>(page.children.size()));
      for (const ChildRef& child : page.children) {
        // places holds just the pages laid out so far, so a child index resolves only if that page
        // comes earlier in the file. Otherwise the offset and length given in the reference are
        // written.
        const bool named = child.page >= 0 && static_cast<std::size_t>(child.page) < places.size();
        w.U32LE(named ? places[static_cast<std::size_t>(child.page)].offset : child.offset);
        w.U32LE(named ? places[static_cast<std::size_t>(child.page)].length : child.length);
        w.U8(static_cast<std::uint8_t>(child.key));
      }
    }
    // Bit 0 stands for add-ons and bit n for table n: add-ons with tables 1 and 3 give 1 + 2 + 8 =
    // 11. A mask set on the page replaces only the written word; the blocks that follow still
    // depend on the content.
    std::uint16_t mask = page.addOns.empty() ? 0 : 1;
    for (const auto& [table, entries] : page.tables) {
      if (!entries.empty()) mask = static_cast<std::uint16_t>(mask | (1u << table));
    }
    w.U16LE(page.mask.value_or(mask));
    if (!page.addOns.empty()) {
      w.U16LE(static_cast<std::uint16_t>(page.addOns.size()));
      w.Bytes(page.addOns);
    }
    // Tables follow in ascending number, the order of their mask bits, and an empty one is left
    // out because its bit is clear.
    for (int table = 1; table <= kLastTable; ++table) {
      const auto it = page.tables.find(table);
      if (it == page.tables.end() || it->second.empty()) continue;
      w.Bytes(CompactCount(static_cast<int>(it->second.size())));
      for (const Entry& entry : it->second) {
        w.Bytes(entry.value);
        w.Bytes(CompactCount(static_cast<int>(entry.keys.size())));
        for (const KeyRange& range : entry.keys) w.Bytes(KeyRangeBytes(range));
      }
    }
  }
  w.Bytes(page.tail);
  return w.Take();
}

// Pages and their places, laid out back to back after the file head.
std::vector<std::uint8_t> LayOutPages(const GeocodeFile& file, std::vector<PagePlace>& places) {
  std::vector<std::uint8_t> body;
  places.clear();
  for (const Page& page : file.pages) {
    const std::vector<std::uint8_t> bytes = PageBytes(page, places);
    // Offsets count from the start of the file and are taken before the append: the first page is
    // at 28, and if it has 10 bytes the next is at 38.
    places.push_back({static_cast<std::uint32_t>(kFileHeadSize + body.size()), static_cast<std::uint32_t>(bytes.size())});
    AppendGeoBytes(body, bytes);
  }
  return body;
}

// The tree that FileOfRecords builds: one node per section.
struct Node {
  // Keyed by the next digits of the code; the map's order makes the child references come out
  // ascending.
  std::map<int, std::unique_ptr<Node>> children;
  std::vector<std::uint8_t> addOns;
  std::map<int, std::vector<Entry>> tables;
  int level = 0;
};

// Splits a code into 1 + 2 + 2 + 2 + 2 digits: 902101234 becomes 9, 02, 10, 12 and 34.
constexpr int kChunkStart[] = {0, 1, 3, 5, 7};
constexpr int kChunkLength[] = {1, 2, 2, 2, 2};

int Chunk(const std::string& code, int level) {
  return std::stoi(code.substr(static_cast<std::size_t>(kChunkStart[level]), static_cast<std::size_t>(kChunkLength[level])));
}

// Keys that share a value are collected in one entry, with entries in order of first use. The -1
// as high end marks a single key, which KeyRangeBytes writes as one byte.
void AddValue(Node& node, int table, std::vector<std::uint8_t> value, int key) {
  std::vector<Entry>& entries = node.tables[table];
  for (Entry& entry : entries) {
    if (entry.value == value) {
      entry.keys.push_back({key, -1});
      return;
    }
  }
  entries.push_back({std::move(value), {{key, -1}}});
}

void AddRecord(Node& root, const GeoRecord& record) {
  // Level of the section that holds the record: 1 for 3 digits ... 4 for 9.
  const int holder = static_cast<int>(record.code.size() - 1) / 2;
  Node* node = &root;
  for (int level = 0; level < holder; ++level) {
    // A reference into the map, so the node created below is stored in the tree itself.
    std::unique_ptr<Node>& child = node->children[Chunk(record.code, level)];
    if (!child) {
      child = std::make_unique<Node>();
      child->level = level + 1;
    }
    node = child.get();
  }
  const int key = Chunk(record.code, holder);
  if (holder == 4) {
    // The stored length is the distance from the code's last four digits to the high end: 1234 up
    // to 1240 gives 6, and no high end gives 0.
    const int low = std::stoi(record.code.substr(5, 4));
    AppendGeoBytes(node->addOns, AddOnEntry(key, record.addOnHigh ? *record.addOnHigh - low : 0));
  } else if (holder == 3) {
    AppendGeoBytes(node->addOns, AddOnEntry(key, 0));  // a sector is its own add-on entry
  }
  if (record.latitude) AddValue(*node, Table::Latitude, F32(*record.latitude), key);
  if (record.longitude) AddValue(*node, Table::Longitude, F32(*record.longitude), key);
  if (record.msa4) AddValue(*node, Table::Msa, I16(static_cast<std::int16_t>(*record.msa4)), key);
  if (record.location) AddValue(*node, Table::Location, U8(static_cast<std::uint8_t>(*record.location)), key);
  if (record.routeLetter) AddValue(*node, Table::RouteLetter, U8(static_cast<std::uint8_t>(*record.routeLetter)), key);
  if (record.routeNumber) AddValue(*node, Table::RouteNumber, I16(static_cast<std::int16_t>(*record.routeNumber)), key);
  if (record.state) AddValue(*node, Table::State, U8(static_cast<std::uint8_t>(*record.state)), key);
  if (record.county) AddValue(*node, Table::County, I16(static_cast<std::int16_t>(*record.county)), key);
  if (record.tract) AddValue(*node, Table::Tract, I32(*record.tract), key);
  if (record.tractCounty) AddValue(*node, Table::TractCounty, I16(static_cast<std::int16_t>(*record.tractCounty)), key);
  if (record.blockTract) AddValue(*node, Table::BlockTract, I32(*record.blockTract), key);
  if (record.blockNumber) AddValue(*node, Table::BlockNumber, I16(static_cast<std::int16_t>(*record.blockNumber)), key);
}

int AddPages(const Node& node, GeocodeFile& file) {
  Page page;
  page.sectorLevel = node.level == 4;
  // Children are added first, so their indexes exist when the parent refers to them and the root
  // ends up last. Even a root without records yields one page.
  for (const auto& [key, child] : node.children) page.children.push_back({key, AddPages(*child, file), 0, 0});
  page.addOns = node.addOns;
  page.tables = node.tables;
  file.pages.push_back(std::move(page));
  return static_cast<int>(file.pages.size() - 1);
}

std::string Field(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::vector<std::uint8_t> I16(std::int16_t v) { return ByteWriter().I16LE(v).Take(); }
std::vector<std::uint8_t> I32(std::int32_t v) { return ByteWriter().I32LE(v).Take(); }
std::vector<std::uint8_t> U8(std::uint8_t v) { return {v}; }
std::vector<std::uint8_t> F32(float v) {
  std::uint32_t bits = 0;
  // Copies the bit pattern, so the float is written as a little-endian integer without converting
  // its value.
  std::memcpy(&bits, &v, sizeof bits);
  return ByteWriter().U32LE(bits).Take();
}

// Counts below 128 take one byte. Larger ones put the high bits first with the top bit set: 300
// becomes 0x81 0x2C. Fifteen bits are available, so 32767 is the limit.
std::vector<std::uint8_t> CompactCount(int count) {
  if (count < 0x80) return {static_cast<std::uint8_t>(count)};
  return {static_cast<std::uint8_t>(0x80 | (count >> 8)), static_cast<std::uint8_t>(count & 0xFF)};
}

// A real range writes its high end first, flagged by the top bit, so 3 to 7 becomes 0x87 0x03.
// Keys must stay below 128 to keep that bit free.
std::vector<std::uint8_t> KeyRangeBytes(const KeyRange& range) {
  if (range.high <= range.low) return {static_cast<std::uint8_t>(range.low)};
  return {static_cast<std::uint8_t>(0x80 | range.high), static_cast<std::uint8_t>(range.low)};
}

// The top bit of the start says that a length follows. Start 34 gives 0x22 alone, 0xA2 0x06 with
// length 6, and 0xA2 0x80 0xC8 with length 200.
std::vector<std::uint8_t> AddOnEntry(int start, int length) {
  if (length <= 0) return {static_cast<std::uint8_t>(start)};
  std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(0x80 | start)};
  if (length < 0x80) {
    out.push_back(static_cast<std::uint8_t>(length));
  } else {
    out.push_back(static_cast<std::uint8_t>(0x80 | (length >> 8)));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
  }
  return out;
}

std::vector<PagePlace> GeocodePagePlaces(const GeocodeFile& file) {
  std::vector<PagePlace> places;
  // Runs the same layout as WriteGeocodeFile, so the places match the written file; the body is
  // dropped.
  LayOutPages(file, places);
  return places;
}

std::vector<std::uint8_t> WriteGeocodeFile(const GeocodeFile& file) {
  std::vector<PagePlace> places;
  const std::vector<std::uint8_t> body = LayOutPages(file, places);
  const PagePlace root = places.empty() ? PagePlace{} : places.back();
  ByteWriter w;
  w.U32LE(file.version);
  w.Text(file.signature, 4, '\0');
  w.U16LE(file.year).U8(file.month).U8(file.day);
  // Length, root offset and root length are computed unless the file sets its own values, which
  // are written unchecked.
  w.U32LE(file.fileLength.value_or(static_cast<std::uint32_t>(kFileHeadSize + body.size())));
  w.U16LE(file.releaseYear).U8(file.releaseMonth).U8(file.releaseDay);
  w.U32LE(file.rootOffset.value_or(root.offset));
  w.U32LE(file.rootLength.value_or(root.length));
  w.Bytes(body);
  return w.Take();
}

GeocodeFile FileOfRecords(const std::vector<GeoRecord>& records) {
  Node root;
  for (const GeoRecord& record : records) AddRecord(root, record);
  GeocodeFile file;
  AddPages(root, file);
  return file;
}

std::string BuilderLine(const GeoLine& line) {
  // The fixed columns add up to 80 characters, counting the nine leading blanks and the gap of
  // twelve.
  std::string out(9, ' ');
  out += Field(line.zip, 5) + Field(line.addOnLow, 4) + Field(line.addOnHigh, 4) + Field(line.route, 4) +
         Field(line.location, 1) + " " + Field(line.latitude, 10) + Field(line.longitudeWest, 10) +
         std::string(12, ' ') + Field(line.state, 2) + Field(line.county, 3) + Field(line.tract, 6) +
         Field(line.block, 4) + Field(line.msa, 5);
  return out;
}

std::string BuilderCode(const GeoLine& line) { return line.zip + line.addOnLow + " "; }

}  // namespace testkit::geocode
