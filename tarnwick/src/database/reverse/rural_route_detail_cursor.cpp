/*
 * Walks fixed-size route records and, for the route in hand, its variable-length box entries,
 * turning both into texts. Reset checks that the whole route table fits. Next then alternates
 * between DeliverRoute, which loads the route's kind, number, code, box count and box position,
 * and NextBox, which consumes entries from that position. The caller's inRoute flag and boxIndex_
 * together choose between them, so a route's record must be delivered before its boxes are asked
 * for.
 */
#include "database/reverse/rural_route_detail_cursor.h"

#include <cstdio>
#include <iterator>

#include "database/reverse/po_box_detail_cursor.h"
#include "database/reverse/zip4_walk_bytes.h"

namespace route_layout {

constexpr std::size_t kFirstRouteField = 8;
constexpr std::size_t kRouteCountField = 12;
constexpr std::size_t kRouteRecordBytes = 13;
constexpr std::size_t kRouteKindField = 2;
constexpr std::size_t kBoxCountField = 4;
constexpr std::size_t kBoxEntriesField = 6;
constexpr std::size_t kRouteCodeField = 8;
constexpr std::size_t kBoxEntryHead = 3;
constexpr std::uint16_t kRuralRoute = 0x8000;
constexpr std::uint16_t kRouteNumber = 0x7FFF;

constexpr std::uint8_t kBoxLow = 0x01;
constexpr std::uint8_t kBoxHigh = 0x02;
constexpr std::uint8_t kAddOnHigh = 0x04;
constexpr std::uint8_t kMarked = 0x20;

using zip4walk::Little16;
using zip4walk::Big16;

}  // namespace route_layout

void RuralRouteDetailCursor::Reset(std::span<const std::uint8_t> data) {
  data_ = data;
  routeAt_ = boxAt_ = 0;
  routeCount_ = routeIndex_ = boxCount_ = boxIndex_ = 0;
  routeNumber_ = 0;
  routeKind_ = 'R';
  codeText_.clear();
  key_.clear();
  firstCall_ = true;
  damaged_ = false;
  if (data.size() < route_layout::kRouteCountField + 2) return;
  routeAt_ = route_layout::Little16(data.data() + route_layout::kFirstRouteField);
  routeCount_ = route_layout::Little16(data.data() + route_layout::kRouteCountField);
  // Route records that do not fit in the data: the head is damaged.
  if (routeAt_ > data.size() || (data.size() - routeAt_) / route_layout::kRouteRecordBytes < static_cast<std::size_t>(routeCount_))
    routeCount_ = 0;
}

bool RuralRouteDetailCursor::Next(RuralRouteDetailEntry& out, std::uint8_t& inRoute) {
  if (damaged_ || routeIndex_ >= routeCount_) return false;
  if (firstCall_) {
    firstCall_ = false;
  } else if (boxIndex_ != 0 && boxIndex_ >= boxCount_) {
    if (++routeIndex_ >= routeCount_) return false;
    routeAt_ += route_layout::kRouteRecordBytes;
    boxIndex_ = 0;
  }
  // Both must be zero for a route's record. The record sets inRoute to 1 and the first box clears
  // it again, but by then boxIndex_ is 1, so the remaining boxes still go to NextBox.
  if (inRoute == 0 && boxIndex_ == 0) {
    if (!DeliverRoute(out)) return false;
    inRoute = 1;
    return true;
  }
  PutRouteTexts(out);
  inRoute = 0;
  return NextBox(out);
}

bool RuralRouteDetailCursor::DeliverRoute(RuralRouteDetailEntry& out) {
  if (routeAt_ > data_.size() || data_.size() - routeAt_ < route_layout::kRouteRecordBytes) return Damaged();
  const std::uint8_t* route = data_.data() + routeAt_;
  const std::uint16_t kind = route_layout::Big16(route + route_layout::kRouteKindField);
  // The top bit is the kind and the other 15 are the number: 0x8005 gives RR 5, 0x0005 gives HC 5.
  routeKind_ = (kind & route_layout::kRuralRoute) != 0 ? 'R' : 'H';
  routeNumber_ = kind & route_layout::kRouteNumber;
  boxCount_ = route_layout::Big16(route + route_layout::kBoxCountField);
  // This offset is little-endian, unlike the record's other words, and counts from the start of
  // the data.
  boxAt_ = route_layout::Little16(route + route_layout::kBoxEntriesField);
  box_cursor::UnpackCode(route + route_layout::kRouteCodeField, codeText_, key_);
  PutRouteTexts(out);
  out.addOnLow = out.addOnHigh = box_cursor::AddOnDigits(route_layout::Big16(route));
  out.boxLow.clear();
  out.boxHigh.clear();
  out.marker = ' ';
  return true;
}

void RuralRouteDetailCursor::PutRouteTexts(RuralRouteDetailEntry& out) const {
  char text[16];
  std::snprintf(text, sizeof text, routeKind_ == 'R' ? "RR %d" : "HC %d", static_cast<int>(routeNumber_));
  out.routeText = text;
  out.codeText = codeText_;
  out.key = key_;
}

bool RuralRouteDetailCursor::NextBox(RuralRouteDetailEntry& out) {
  if (damaged_) return false;
  if (boxCount_ == 0) {
    // Without this step boxIndex_ would stay 0 and Next would deliver the same route again; 1 of 0
    // boxes makes it move on.
    ++boxIndex_;
    return false;
  }
  if (boxIndex_ >= boxCount_) return false;
  if (boxAt_ > data_.size() || data_.size() - boxAt_ < route_layout::kBoxEntryHead) return Damaged();
  const std::span<const std::uint8_t> entry = data_.subspan(boxAt_);
  const std::uint8_t flags = entry[2];
  // The texts lie one after another in this order, so where one starts depends on the lengths
  // before it. A text without its flag takes no bytes and comes out empty, addOnHigh included.
  std::string* texts[] = {&out.boxLow, &out.boxHigh, &out.addOnHigh};
  const std::uint8_t present[] = {route_layout::kBoxLow, route_layout::kBoxHigh, route_layout::kAddOnHigh};
  std::size_t at = route_layout::kBoxEntryHead;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    texts[i]->clear();
    if ((flags & present[i]) == 0) continue;
    std::size_t used = 0;
    if (!box_cursor::ReadCountedText(entry.subspan(at), *texts[i], used)) return Damaged();
    at += used;
  }
  out.addOnLow = box_cursor::AddOnDigits(route_layout::Big16(entry.data()));
  out.marker = (flags & route_layout::kMarked) != 0 ? 'Y' : ' ';
  boxAt_ += at;
  ++boxIndex_;
  return true;
}
