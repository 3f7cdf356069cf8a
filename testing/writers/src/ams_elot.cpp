/*
 * Writes eLOT route data as delta-coded items, together with an index of where each route starts.
 * An item is a flag byte followed by just those fields that the flags do not imply from the item
 * before. The flags are either given by the item or chosen for shortness, and the range, point and
 * sequence writers then follow them in that order. The file writer sorts the routes of a ZIP by
 * key and reports where that ZIP's entries lie in the index.
 */
#include "testing/ams_elot.h"

#include <algorithm>
#include <stdexcept>

#include "testing/bytes.h"

namespace testkit {

namespace {

// The flag bits that code an item against the one before it with the
// fewest bytes.
int ElotShortestFlags(const AmsElotItem& item, const AmsElotItem& previous) {
  int f = 0;
  const bool sameRange = item.addonLow == previous.addonLow && item.addonHigh == previous.addonHigh;
  const bool pointFollows = item.dpLow == static_cast<std::uint8_t>(previous.dpHigh + 1);
  // Both 0x30 bits together mean that the range repeats. The low point must then be implied as
  // well, either as one past the previous high or as 0 through flag 0x08.
  if (sameRange && (pointFollows || item.dpLow == 0)) {
    f |= 0x30;
  } else {
    // The 16-bit cast turns a backward step into a large number: low 100 after high 200 gives
    // 65436, so the full two bytes are used.
    if (static_cast<std::uint16_t>(item.addonLow - previous.addonHigh) <= 255) f |= 0x40;
    if (item.addonHigh == item.addonLow) {
      f |= 0x20;
    } else if (static_cast<std::uint16_t>(item.addonHigh - item.addonLow) <= 255) {
      f |= 0x10;
    }
  }
  if (item.dpLow == 0) f |= 0x08;
  if (item.dpHigh == 99) f |= 0x04;
  // A sequence up to 255 is stored as itself in one byte. Otherwise a near step is stored: 300
  // after 290 takes flag 2 and 290 after 300 takes flag 1, both with the byte 10. With neither bit
  // set, two bytes follow.
  if (item.sequence <= 255) {
    f |= 0x03;
  } else if (static_cast<std::uint16_t>(item.sequence - previous.sequence) <= 255) {
    f |= 0x02;
  } else if (static_cast<std::uint16_t>(previous.sequence - item.sequence) <= 255) {
    f |= 0x01;
  }
  return f;
}

void ElotRefuse(const char* what) { throw std::invalid_argument(std::string("eLOT item: ") + what); }

// Flags given by the item may not suit its values. Such a value is refused here rather than cut to
// a byte.
void ElotByte(ByteWriter& out, unsigned value, const char* what) {
  if (value > 255) ElotRefuse(what);
  out.U8(static_cast<std::uint8_t>(value));
}

void WriteElotRange(ByteWriter& out, int f, const AmsElotItem& item, const AmsElotItem& previous) {
  // Tested first, because 0x20 and 0x10 have separate meanings when just one is set. A repeated
  // range writes no bytes.
  if ((f & 0x30) == 0x30) {
    if (item.addonLow != previous.addonLow || item.addonHigh != previous.addonHigh) ElotRefuse("range not repeated");
    return;
  }
  if ((f & 0x40) != 0) {
    ElotByte(out, static_cast<std::uint16_t>(item.addonLow - previous.addonHigh), "add-on low step");
  } else {
    out.U16BE(item.addonLow);
  }
  if ((f & 0x20) != 0) {
    if (item.addonHigh != item.addonLow) ElotRefuse("high is not low");
  } else if ((f & 0x10) != 0) {
    ElotByte(out, static_cast<std::uint16_t>(item.addonHigh - item.addonLow), "add-on high step");
  } else {
    out.U16BE(item.addonHigh);
  }
}

void WriteElotPoints(ByteWriter& out, int f, const AmsElotItem& item, const AmsElotItem& previous) {
  if ((f & 0x08) != 0) {
    if (item.dpLow != 0) ElotRefuse("delivery point low is not 0");
  } else if ((f & 0x30) == 0x30) {
    if (item.dpLow != static_cast<std::uint8_t>(previous.dpHigh + 1)) ElotRefuse("delivery point low does not follow");
  } else {
    out.U8(item.dpLow);
  }
  if ((f & 0x04) != 0) {
    if (item.dpHigh != 99) ElotRefuse("delivery point high is not 99");
  } else {
    out.U8(item.dpHigh);
  }
}

void WriteElotSequence(ByteWriter& out, int f, const AmsElotItem& item, const AmsElotItem& previous) {
  switch (f & 0x03) {
    case 3: ElotByte(out, item.sequence, "sequence"); break;
    case 2: ElotByte(out, static_cast<std::uint16_t>(item.sequence - previous.sequence), "sequence step up"); break;
    case 1: ElotByte(out, static_cast<std::uint16_t>(previous.sequence - item.sequence), "sequence step down"); break;
    default: out.U16BE(item.sequence); break;
  }
}

std::vector<std::uint8_t> ElotRouteBytes(const AmsElotRoute& route) {
  ByteWriter out;
  // Each route starts from a zero item, so its bytes do not depend on any other route.
  AmsElotItem previous{0, 0, 0, 0, 0, false, -1};
  for (const AmsElotItem& item : route.items) {
    out.Bytes(AmsElotItemBytes(item, previous));
    previous = item;
  }
  return out.Take();
}

}  // namespace

std::uint32_t AmsElotRouteKey(std::uint32_t zip, const std::string& route) {
  if (route.size() != 4) throw std::invalid_argument("a route has four characters: " + route);
  static const std::string kLetters = "BCGHR";
  const std::size_t letter = kLetters.find(route[0]);
  if (letter == std::string::npos) throw std::invalid_argument("route letter: " + route);
  // For ZIP 12345 and route C012 the key is 123450000 + 1000 + 12 = 123451012, C being letter 1.
  return zip * 10000u + static_cast<std::uint32_t>(letter) * 1000u + static_cast<std::uint32_t>(std::stoul(route.substr(1)));
}

std::vector<std::uint8_t> AmsElotItemBytes(const AmsElotItem& item, const AmsElotItem& previous) {
  // Bit 0x80 comes from descending alone; the same bit in given flags is masked off.
  const int f = (item.flags >= 0 ? item.flags & 0x7F : ElotShortestFlags(item, previous)) | (item.descending ? 0x80 : 0);
  ByteWriter out;
  out.U8(static_cast<std::uint8_t>(f));
  WriteElotRange(out, f, item, previous);
  WriteElotPoints(out, f, item, previous);
  WriteElotSequence(out, f, item, previous);
  return out.Take();
}

AmsElotFiles WriteAmsElotFiles(const std::vector<AmsElotZip>& zips, const std::vector<AmsHeaderValue>& values) {
  AmsElotFiles files;
  ByteWriter data;
  data.U8(0);  // no route starts at offset 0
  ByteWriter entries;
  for (const AmsElotZip& z : zips) {
    std::vector<AmsElotRoute> routes = z.routes;
    // Keys ascend within a ZIP, while the ZIPs keep the caller's order so that places match the
    // input by position.
    std::sort(routes.begin(), routes.end(), [&z](const AmsElotRoute& a, const AmsElotRoute& b) {
      return AmsElotRouteKey(z.zip, a.route) < AmsElotRouteKey(z.zip, b.route);
    });
    // Offset and length are in bytes and leave out the 512-byte header. If the first ZIP has two
    // routes, the second ZIP's offset is 16.
    files.places.push_back(AmsElotPlace{static_cast<std::int32_t>(entries.size()),
                                        static_cast<std::int16_t>(routes.size() * 8)});
    for (const AmsElotRoute& r : routes) {
      // The data size is read before the route is appended, so it is the route's start.
      entries.U32BE(AmsElotRouteKey(z.zip, r.route)).U32BE(static_cast<std::uint32_t>(data.size()));
      data.Bytes(ElotRouteBytes(r));
    }
  }
  // A closing entry with the highest key marks the end of the last route's data.
  entries.U32BE(0xFFFFFFFFu).U32BE(static_cast<std::uint32_t>(data.size()));
  ByteWriter index;
  index.Fill(512);
  const std::vector<std::uint8_t> text = AmsHeaderText(values);
  // The text takes 446 bytes from 64, ending just before the checksum at 510.
  index.PatchBytes(64, text);
  index.PatchU16LE(510, AmsTextChecksum(text.data(), text.size()));
  index.Bytes(entries.bytes());
  files.index = index.Take();
  files.data = data.Take();
  return files;
}

}  // namespace testkit
