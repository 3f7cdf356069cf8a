#pragma once
// The rural routes and highway contract routes of one ZIP Code with their
// box ranges, one result at a time, decoded in place from the ZIP Code's
// rural-route data: 13-byte route records (add-on, kind and number, box
// count, the offset of the box entries, the packed route code), each
// followed in the walk by its variable-length box entries. A route's own
// record comes first, then its boxes. The cursor is given the data to its
// end; route records that do not fit in it, or a box entry or counted text
// leading past it, are damage and end the walk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One result: a route record (empty box texts) or one of its box entries.
struct RuralRouteDetailEntry {
  std::string routeText;  // "RR n" or "HC n"
  std::string addOnLow, addOnHigh;
  std::string boxLow, boxHigh;
  char marker = ' ';  // 'Y' for a LACS-marked box entry
  // The route's code: six characters, and its packed bytes up to the first
  // zero byte (at most five), which select the city.
  std::string codeText, key;
};

class RuralRouteDetailCursor {
 public:
  RuralRouteDetailCursor() = default;
  explicit RuralRouteDetailCursor(std::span<const std::uint8_t> data) { Reset(data); }

  // No data: no routes.
  void Reset(std::span<const std::uint8_t> data);
  // The next route record or box entry. inRoute is the caller's: set when
  // a route record was delivered, cleared when its boxes are asked for;
  // the caller clears it when it starts a ZIP Code. False at the end, after
  // the record of a route without boxes, and once the data is damaged.
  bool Next(RuralRouteDetailEntry& out, std::uint8_t& inRoute);
  // The next box entry of the current route.
  bool NextBox(RuralRouteDetailEntry& out);

 private:
  bool Damaged() {
    damaged_ = true;
    return false;
  }
  bool DeliverRoute(RuralRouteDetailEntry& out);
  void PutRouteTexts(RuralRouteDetailEntry& out) const;

  std::span<const std::uint8_t> data_;
  std::size_t routeAt_ = 0, boxAt_ = 0;
  std::int32_t routeCount_ = 0, routeIndex_ = 0;
  std::int32_t boxCount_ = 0, boxIndex_ = 0;
  std::int32_t routeNumber_ = 0;
  char routeKind_ = 'R';
  std::string codeText_, key_;
  bool firstCall_ = true;
  bool damaged_ = false;
};
