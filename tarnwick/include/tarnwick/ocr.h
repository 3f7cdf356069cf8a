/*
 * tarnwick's OCR inquiry for C++ hosts: z4pvadrinq answers an address that
 * an optical character reader delivered as candidate characters, with the
 * reader's object AdfDataDx beside the usual inquiry block. It is the one
 * export of the library with C++ linkage (its exported name carries its
 * parameter types), so this header is C++ only.
 *
 * The inquiry builds its input lines from the candidate block (kinds 14
 * and 18) and from the block's input fields, looks the address up and
 * writes the answer into the block as z4adrinq does, fewer fields apart:
 * it reads none of the block's inquiry switches, writes 'N' at
 * Z4_RSVD4_DPV_SWITCH when the library was opened without DPV, and keeps
 * a copy of the lookup's first input lines at Z4_RSVD4_OCR_LINES. A given
 * DetailRecord is blank-filled and receives the ZIP+4 detail of the
 * answer.
 */
#ifndef TARNWICK_OCR_H
#define TARNWICK_OCR_H

#ifndef __cplusplus
#error "tarnwick/ocr.h declares a C++ export"
#endif

#include "tarnwick/tarnwick.h"

#include <array>
#include <cstddef>

/* The reader's object, 4681 bytes without padding. */
struct AdfDataDx {
  static constexpr std::size_t kCandidateSize = 3652;
  /* The candidate block: byte 0 the format number 7, byte 5 the number of
   * lines (at most 6), byte 6 a header value, the lines from byte 26 (each
   * a 22-byte header, then 22 bytes of candidates per character position).
   * Another format number, or more lines, loads no candidates. */
  unsigned char candidates[kCandidateSize];
  unsigned char rsvd[1024];
  /* 32-bit number, least significant byte first: 14 and 18 are the two
   * candidate layouts that are read; 0 asks for the lookup mode 5 and 1
   * for the mode 6; any other kind loads nothing and runs the mode 0. */
  unsigned char kind[4];
  /* Not 0: the lines are given bottom line first. */
  unsigned char reverse;
};

/* The ZIP+4 detail of an answer as 512 bytes of fixed-width texts. */
struct DetailRecord {
  static constexpr std::size_t kSize = 512;
  std::array<char, kSize> bytes{};
};

/* The copy of the lookup's input lines in the inquiry block's tail
 * (offset 3627 of the block, 438 bytes): six 16-bit line lengths in the
 * machine's byte order, then the texts of the lines taken, one after the
 * other without terminators. Lines are taken in order while their lengths
 * and the twelve length bytes stay below the room; a line that does not
 * fit, and every line after it, gets the length 0. */
#define Z4_RSVD4_OCR_LINES 531
#define Z4_OCR_LINES_ROOM 438
#define Z4_OCR_LINE_COUNT 6

/* text, first and second are not read. block: the inquiry block (its
 * input fields and the affinity slot at Z4_RSVD4_POOL_SLOT); candidates:
 * the reader's object; detail: may be null. 0 done (retcc tells the
 * match), 1 no lookup interface or a failure during the lookup ("Lookup
 * exception" on the standard output), 2 the library is closed, a reload
 * does not end, or no directory is loaded ("z4pvadrinq()-Directory not
 * loaded"). */
int z4pvadrinq(const char* text, int first, int second, ZIP4_PARM* block, AdfDataDx& candidates,
               DetailRecord* detail);

#define Z4_PIN(cond, what) static_assert(cond, what)
#define Z4_AT(type, field, offset) Z4_PIN(offsetof(type, field) == (offset), #type "." #field " offset")
#define Z4_SIZE(type, size) Z4_PIN(sizeof(type) == (size), #type " size")
Z4_SIZE(AdfDataDx, 4681);
Z4_AT(AdfDataDx, candidates, 0);
Z4_AT(AdfDataDx, kind, 4676);
Z4_AT(AdfDataDx, reverse, 4680);
Z4_SIZE(DetailRecord, 512);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_OCR_LINES], 3627);
Z4_PIN(Z4_RSVD4_OCR_LINES + Z4_OCR_LINES_ROOM == sizeof(ZIP4_PARM::rsvd4), "the line copy ends the block");
#undef Z4_SIZE
#undef Z4_AT
#undef Z4_PIN

#endif
