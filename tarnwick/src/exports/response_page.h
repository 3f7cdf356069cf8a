#pragma once
// The pages of a detail-record list in the response stack: the list the
// interface keeps (AddressLookupInterface::pageList: the cross-reference
// list, an inquiry's ZIP+4 list or its overflow candidates) goes out ten
// records at a time, the interface's scroll position counting what earlier
// pages consumed.
//
// Every page takes the list in its order - a walker's list expanded, then
// all of them sorted stably by record kind - and writes from its first
// record (the same on every page) cris, retcc (the list's own detail return
// code), dctya or dctya and dprurb, dlast, dstaa and abcty; from the page's
// first record dadl1 and dadl2; one stack entry per shown record (with the
// record's has-default flag in byte 186 of the entry and "AL" as district
// in the at-large states DE, WY, SD and ND); county when every record of
// the list lies in the first record's county; and respn, the records not
// yet shown. Records of range kind 4 or 5 are never shown and not counted
// in respn. With an affinity slot in the block and records left, the
// interface stays reserved for the caller.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tarnwick/tarnwick.h"

class Zip4DetailRecord;

namespace vqm {
class AddressLookupInterface;
}

inline constexpr int kPageEntries = 10;
// The byte of a stack entry that gets the record's has-default flag.
inline constexpr std::size_t kEntryHasDefaultByte = 186;

// Whether a's record kind comes before b's: details ('D') first, then kind
// 3 (before the details in the alternate order), then the other kinds by
// their value.
bool DetailRecordBefore(const Zip4DetailRecord& a, const Zip4DetailRecord& b, bool alternateOrder);

// The records of the interface's page list in page order; empty without
// a list.
std::vector<Zip4DetailRecord*> PageListRecords(vqm::AddressLookupInterface& lookup);

// Writes the next page of the interface's page list into block and moves
// the scroll position past it. An empty list writes only respn (0).
// Answers 0.
int FillResponsePage(ZIP4_PARM& block, vqm::AddressLookupInterface& lookup);
