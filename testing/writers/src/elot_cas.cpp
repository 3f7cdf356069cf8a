/*
 * Writes ZIP route lists followed by a table that points back to them. Each list's offset is noted
 * as it is written, because the table comes after the lists and its own position is patched into
 * the head.
 */
#include "testing/elot_cas.h"

#include <algorithm>

namespace testkit {

// "C012" gives 2012; an unlisted first letter adds nothing. An empty route, or one without digits
// after the first character, throws.
std::uint16_t ELotRouteCode(const std::string& route) {
  std::uint16_t base = 0;
  switch (route.empty() ? ' ' : route[0]) {
    case 'B': base = 1000; break;
    case 'C': base = 2000; break;
    case 'G': base = 3000; break;
    case 'H': base = 4000; break;
    case 'R': base = 5000; break;
    default: break;
  }
  return static_cast<std::uint16_t>(base + std::stoi(route.substr(1, 3)));
}

WrittenELotCas WriteELotCas(const ELotCas& d) {
  WrittenELotCas out;
  ByteWriter w;
  FileHead head;
  head.version = d.version;
  head.kind = d.kind;
  head.dataDate = d.dataDate;
  head.releaseDate = d.releaseDate;
  WriteFileHead(w, head);
  w.U32LE(0);  // T, set below

  for (const ELotZip& zip : d.zips) {
    out.routeLists.push_back(w.size());
    std::vector<ELotRoute> routes = zip.routes;
    std::stable_sort(routes.begin(), routes.end(),
                     [](const ELotRoute& a, const ELotRoute& b) { return ELotRouteCode(a.route) < ELotRouteCode(b.route); });
    for (const ELotRoute& route : routes) {
      ByteWriter body;
      const std::size_t ranges = route.entries.size();
      // The second number is where the points start within the body: 4 header bytes plus 6 per
      // entry, so 16 for two entries.
      body.U16LE(static_cast<std::uint16_t>(ranges)).U16LE(static_cast<std::uint16_t>(4 + 6 * ranges));
      std::vector<ELotPoint> points;
      for (const ELotEntry& e : route.entries) {
        if (e.addOnEntry) {
          // The high bit marks an add-on entry, whose other two words are the index of its first
          // point and its point count, not byte offsets.
          body.U16LE(static_cast<std::uint16_t>(0x8000 + e.addOn))
              .U16LE(static_cast<std::uint16_t>(points.size()))
              .U16LE(static_cast<std::uint16_t>(e.points.size()));
          points.insert(points.end(), e.points.begin(), e.points.end());
        } else {
          body.U16LE(e.low).U16LE(e.high).U16LE(e.sequence);
        }
      }
      for (const ELotPoint& p : points) body.U8(p.lowest).U16LE(p.sequence);
      w.U16LE(ELotRouteCode(route.route)).U16LE(static_cast<std::uint16_t>(body.size())).Bytes(body.bytes());
    }
  }

  out.zipTable = w.size();
  // Offset 20 is the placeholder written straight after the head, so this relies on a 20-byte
  // head.
  w.PatchU32LE(20, static_cast<std::uint32_t>(out.zipTable));
  for (std::size_t i = 0; i < d.zips.size(); ++i) {
    w.U32LE(d.zips[i].zip).U32LE(static_cast<std::uint32_t>(out.routeLists[i]))
        .U16LE(static_cast<std::uint16_t>(d.zips[i].routes.size()));
  }
  PatchFileLength(w);
  out.bytes = w.Take();
  return out;
}

}  // namespace testkit
