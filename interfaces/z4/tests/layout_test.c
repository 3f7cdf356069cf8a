/*
 * Checks the z4 parameter blocks from a plain C compiler, the way a host
 * written in C sees them: every field's offset and width, for the 32-bit and
 * the 64-bit layout, and that multi-byte fields read little-endian.
 *
 * Built normally it is a test program. Built with Z4_STATIC_ONLY (for a
 * 32-bit syntax check, where no C library may be present) the same table
 * becomes compile-time assertions.
 */
#include "z4/z4.h"

/* The null pointer is never followed, because sizeof only looks at the type of its operand, so
   this stays a compile-time constant. The field argument is pasted in as written, which lets a
   table row name a nested member or an element: foot.a gives the width of one member, stack[1] the
   width of a single 203-byte element, and stack the whole 2030-byte array. */
#define FIELD_WIDTH(type, field) sizeof(((type*)0)->field)
/* Picks the expected value for the pointer size of the current build, and serves widths and
   whole-type sizes as well as offsets. CONFIG_PARM.cdrom, for instance, is expected at 8 with
   4-byte pointers and at 16 with 8-byte ones. Both arms are cast to size_t so the result compares
   with offsetof and sizeof without mixing signed and unsigned, and it remains a constant
   expression, which both the assertions and the static array below require. */
#define EXPECTED_OFFSET(off32, off64) (sizeof(void*) == 4 ? (size_t)(off32) : (size_t)(off64))

/* ROW(type, field, offset on 32-bit builds, offset on 64-bit builds, width on
 * 32-bit builds, width on 64-bit builds) */
#define LAYOUT_TABLE(ROW)                                  \
  ROW(ZIP4_PARM, rsvd0, 0, 0, 4, 4)                        \
  ROW(ZIP4_PARM, iadl1, 4, 4, 51, 51)                      \
  ROW(ZIP4_PARM, iadl2, 55, 55, 51, 51)                    \
  ROW(ZIP4_PARM, ictyi, 106, 106, 51, 51)                  \
  ROW(ZIP4_PARM, istai, 157, 157, 3, 3)                    \
  ROW(ZIP4_PARM, izipc, 160, 160, 11, 11)                  \
  ROW(ZIP4_PARM, iprurb, 171, 171, 29, 29)                 \
  ROW(ZIP4_PARM, iadl3, 200, 200, 51, 51)                  \
  ROW(ZIP4_PARM, iddpv11, 251, 251, 13, 13)                \
  ROW(ZIP4_PARM, rsvd1, 264, 264, 85, 85)                  \
  ROW(ZIP4_PARM, dadl3, 349, 349, 51, 51)                  \
  ROW(ZIP4_PARM, dadl1, 400, 400, 51, 51)                  \
  ROW(ZIP4_PARM, dadl2, 451, 451, 51, 51)                  \
  ROW(ZIP4_PARM, dlast, 502, 502, 51, 51)                  \
  ROW(ZIP4_PARM, dprurb, 553, 553, 29, 29)                 \
  ROW(ZIP4_PARM, dctys, 582, 582, 29, 29)                  \
  ROW(ZIP4_PARM, dstas, 611, 611, 3, 3)                    \
  ROW(ZIP4_PARM, dctya, 614, 614, 29, 29)                  \
  ROW(ZIP4_PARM, abcty, 643, 643, 14, 14)                  \
  ROW(ZIP4_PARM, dstaa, 657, 657, 3, 3)                    \
  ROW(ZIP4_PARM, zipc, 660, 660, 6, 6)                     \
  ROW(ZIP4_PARM, addon, 666, 666, 5, 5)                    \
  ROW(ZIP4_PARM, dpbc, 671, 671, 4, 4)                     \
  ROW(ZIP4_PARM, cris, 675, 675, 5, 5)                     \
  ROW(ZIP4_PARM, county, 680, 680, 4, 4)                   \
  ROW(ZIP4_PARM, respn, 684, 684, 2, 2)                    \
  ROW(ZIP4_PARM, retcc, 686, 686, 1, 1)                    \
  ROW(ZIP4_PARM, adrkey, 687, 687, 12, 12)                 \
  ROW(ZIP4_PARM, auto_zone_ind, 699, 699, 1, 1)            \
  ROW(ZIP4_PARM, elot_num, 700, 700, 5, 5)                 \
  ROW(ZIP4_PARM, elot_code, 705, 705, 1, 1)                \
  ROW(ZIP4_PARM, llk_rc, 706, 706, 3, 3)                   \
  ROW(ZIP4_PARM, llk_ind, 709, 709, 1, 1)                  \
  ROW(ZIP4_PARM, misc, 710, 710, 129, 129)                 \
  ROW(ZIP4_PARM, rsvd2, 839, 839, 20, 20)                  \
  ROW(ZIP4_PARM, ppnum, 859, 859, 11, 11)                  \
  ROW(ZIP4_PARM, psnum, 870, 870, 9, 9)                    \
  ROW(ZIP4_PARM, prote, 879, 879, 4, 4)                    \
  ROW(ZIP4_PARM, punit, 883, 883, 5, 5)                    \
  ROW(ZIP4_PARM, ppre1, 888, 888, 3, 3)                    \
  ROW(ZIP4_PARM, ppre2, 891, 891, 3, 3)                    \
  ROW(ZIP4_PARM, psuf1, 894, 894, 5, 5)                    \
  ROW(ZIP4_PARM, psuf2, 899, 899, 5, 5)                    \
  ROW(ZIP4_PARM, ppst1, 904, 904, 3, 3)                    \
  ROW(ZIP4_PARM, ppst2, 907, 907, 3, 3)                    \
  ROW(ZIP4_PARM, ppnam, 910, 910, 29, 29)                  \
  ROW(ZIP4_PARM, mpnum, 939, 939, 11, 11)                  \
  ROW(ZIP4_PARM, msnum, 950, 950, 9, 9)                    \
  ROW(ZIP4_PARM, pmb, 959, 959, 4, 4)                      \
  ROW(ZIP4_PARM, pmbnum, 963, 963, 9, 9)                   \
  ROW(ZIP4_PARM, mlevl, 972, 972, 1, 1)                    \
  ROW(ZIP4_PARM, footnotes, 973, 973, 33, 33)              \
  ROW(ZIP4_PARM, stelnkfoot, 1006, 1006, 4, 4)             \
  ROW(ZIP4_PARM, punit2, 1010, 1010, 5, 5)                 \
  ROW(ZIP4_PARM, psnum2, 1015, 1015, 9, 9)                 \
  ROW(ZIP4_PARM, rsvd3, 1024, 1024, 10, 10)                \
  ROW(ZIP4_PARM, foot, 1034, 1034, 32, 32)                 \
  ROW(ZIP4_PARM, foot.a, 1034, 1034, 1, 1)                 \
  ROW(ZIP4_PARM, foot.q, 1050, 1050, 1, 1)                 \
  ROW(ZIP4_PARM, foot.f0, 1060, 1060, 1, 1)                \
  ROW(ZIP4_PARM, foot.f5, 1065, 1065, 1, 1)                \
  ROW(ZIP4_PARM, stack, 1066, 1066, 2030, 2030)            \
  ROW(ZIP4_PARM, stack[1], 1269, 1269, 203, 203)           \
  ROW(ZIP4_PARM, stack[9], 2893, 2893, 203, 203)           \
  ROW(ZIP4_PARM, rsvd4, 3096, 3096, 969, 969)              \
  ROW(ADDR_REC, detail_code, 0, 0, 1, 1)                   \
  ROW(ADDR_REC, zip_code, 1, 1, 6, 6)                      \
  ROW(ADDR_REC, update_key, 7, 7, 11, 11)                  \
  ROW(ADDR_REC, action_code, 18, 18, 1, 1)                 \
  ROW(ADDR_REC, rec_type, 19, 19, 1, 1)                    \
  ROW(ADDR_REC, carr_rt, 20, 20, 5, 5)                     \
  ROW(ADDR_REC, pre_dir, 25, 25, 3, 3)                     \
  ROW(ADDR_REC, str_name, 28, 28, 29, 29)                  \
  ROW(ADDR_REC, suffix, 57, 57, 5, 5)                      \
  ROW(ADDR_REC, post_dir, 62, 62, 3, 3)                    \
  ROW(ADDR_REC, prim_low, 65, 65, 11, 11)                  \
  ROW(ADDR_REC, prim_high, 76, 76, 11, 11)                 \
  ROW(ADDR_REC, prim_code, 87, 87, 1, 1)                   \
  ROW(ADDR_REC, sec_name, 88, 88, 41, 41)                  \
  ROW(ADDR_REC, unit, 129, 129, 5, 5)                      \
  ROW(ADDR_REC, sec_low, 134, 134, 9, 9)                   \
  ROW(ADDR_REC, sec_high, 143, 143, 9, 9)                  \
  ROW(ADDR_REC, sec_code, 152, 152, 1, 1)                  \
  ROW(ADDR_REC, addon_low, 153, 153, 5, 5)                 \
  ROW(ADDR_REC, addon_high, 158, 158, 5, 5)                \
  ROW(ADDR_REC, base_alt_code, 163, 163, 1, 1)             \
  ROW(ADDR_REC, lacs_status, 164, 164, 1, 1)               \
  ROW(ADDR_REC, finance, 165, 165, 7, 7)                   \
  ROW(ADDR_REC, state_abbrev, 172, 172, 3, 3)              \
  ROW(ADDR_REC, county_no, 175, 175, 4, 4)                 \
  ROW(ADDR_REC, congress_dist, 179, 179, 3, 3)             \
  ROW(ADDR_REC, municipality, 182, 182, 7, 7)              \
  ROW(ADDR_REC, urbanization, 189, 189, 7, 7)              \
  ROW(ADDR_REC, last_line, 196, 196, 7, 7)                 \
  ROW(CITY_REC, detail_code, 0, 0, 1, 1)                   \
  ROW(CITY_REC, zip_code, 1, 1, 6, 6)                      \
  ROW(CITY_REC, city_key, 7, 7, 7, 7)                      \
  ROW(CITY_REC, zip_class_code, 14, 14, 1, 1)              \
  ROW(CITY_REC, city_name, 15, 15, 29, 29)                 \
  ROW(CITY_REC, city_abbrev, 44, 44, 14, 14)               \
  ROW(CITY_REC, facility_cd, 58, 58, 1, 1)                 \
  ROW(CITY_REC, mailing_name_ind, 59, 59, 1, 1)            \
  ROW(CITY_REC, last_line_num, 60, 60, 7, 7)               \
  ROW(CITY_REC, last_line_name, 67, 67, 29, 29)            \
  ROW(CITY_REC, city_delv_ind, 96, 96, 1, 1)               \
  ROW(CITY_REC, auto_zone_ind, 97, 97, 1, 1)               \
  ROW(CITY_REC, unique_zip_ind, 98, 98, 1, 1)              \
  ROW(CITY_REC, finance, 99, 99, 7, 7)                     \
  ROW(CITY_REC, state_abbrev, 106, 106, 3, 3)              \
  ROW(CITY_REC, county_no, 109, 109, 4, 4)                 \
  ROW(CITY_REC, county_name, 113, 113, 26, 26)             \
  ROW(Z4_ERROR, iErrorCode, 0, 0, 4, 4)                    \
  ROW(Z4_ERROR, strErrorMessage, 4, 4, 104, 104)           \
  ROW(Z4_ERROR, iFileCode, 108, 108, 4, 4)                 \
  ROW(Z4_ERROR, strFileName, 112, 112, 27, 27)             \
  ROW(Z4_ERROR, strDiagnostics, 139, 139, 301, 301)        \
  ROW(CONFIG_PARM, address1, 0, 0, 4, 8)                   \
  ROW(CONFIG_PARM, addrindex, 4, 8, 4, 8)                  \
  ROW(CONFIG_PARM, cdrom, 8, 16, 4, 8)                     \
  ROW(CONFIG_PARM, citystate, 12, 24, 4, 8)                \
  ROW(CONFIG_PARM, crossref, 16, 32, 4, 8)                 \
  ROW(CONFIG_PARM, system, 20, 40, 4, 8)                   \
  ROW(CONFIG_PARM, elot, 24, 48, 4, 8)                     \
  ROW(CONFIG_PARM, elotindex, 28, 56, 4, 8)                \
  ROW(CONFIG_PARM, llkpath, 32, 64, 4, 8)                  \
  ROW(CONFIG_PARM, ewspath, 36, 72, 4, 8)                  \
  ROW(CONFIG_PARM, dpvpath, 40, 80, 4, 8)                  \
  ROW(CONFIG_PARM, fnsnpath, 44, 88, 4, 8)                 \
  ROW(CONFIG_PARM, stelnkpath, 48, 96, 4, 8)               \
  ROW(CONFIG_PARM, abrstpath, 52, 104, 4, 8)               \
  ROW(CONFIG_PARM, rsvd, 56, 112, 116, 232)                \
  ROW(CONFIG_PARM, rsvd[1], 60, 120, 4, 8)                 \
  ROW(Z4OPEN_PARM, rsvd1, 0, 0, 50, 50)                    \
  ROW(Z4OPEN_PARM, status, 50, 50, 2, 2)                   \
  ROW(Z4OPEN_PARM, fname, 52, 52, 4, 8)                    \
  ROW(Z4OPEN_PARM, config, 56, 60, 172, 344)               \
  ROW(Z4OPEN_PARM, config.crossref, 72, 92, 4, 8)          \
  ROW(Z4OPEN_PARM, config.rsvd[0], 112, 172, 4, 8)         \
  ROW(Z4OPEN_PARM, config.rsvd[1], 116, 180, 4, 8)         \
  ROW(Z4OPEN_PARM, ewsflag, 228, 404, 1, 1)                \
  ROW(Z4OPEN_PARM, elotflag, 229, 405, 1, 1)               \
  ROW(Z4OPEN_PARM, llkflag, 230, 406, 1, 1)                \
  ROW(Z4OPEN_PARM, dpvflag, 231, 407, 1, 1)                \
  ROW(Z4OPEN_PARM, systemflag, 232, 408, 1, 1)             \
  ROW(Z4OPEN_PARM, rtsw, 233, 409, 16, 16)                 \
  ROW(Z4OPEN_PARM, dpvtypeflag, 249, 425, 1, 1)            \
  ROW(Z4OPEN_PARM, stelnkflag, 250, 426, 1, 1)             \
  ROW(Z4OPEN_PARM, abrstflag, 251, 427, 1, 1)              \
  ROW(Z4OPEN_PARM, rsvd2, 252, 428, 496, 496)              \
  ROW(Z4_ENV, strConfigFile, 0, 0, 301, 301)               \
  ROW(Z4_ENV, address1, 301, 301, 301, 301)                \
  ROW(Z4_ENV, addrindex, 602, 602, 301, 301)               \
  ROW(Z4_ENV, cdrom, 903, 903, 301, 301)                   \
  ROW(Z4_ENV, citystate, 1204, 1204, 301, 301)             \
  ROW(Z4_ENV, crossref, 1505, 1505, 301, 301)              \
  ROW(Z4_ENV, system, 1806, 1806, 301, 301)                \
  ROW(Z4_ENV, elot, 2107, 2107, 301, 301)                  \
  ROW(Z4_ENV, elotindex, 2408, 2408, 301, 301)             \
  ROW(Z4_ENV, llkpath, 2709, 2709, 301, 301)               \
  ROW(Z4_ENV, ewspath, 3010, 3010, 301, 301)               \
  ROW(Z4_ENV, fnsnpath, 3311, 3311, 301, 301)              \
  ROW(Z4_ENV, stelnkpath, 3612, 3612, 301, 301)            \
  ROW(Z4_ENV, abrstpath, 3913, 3913, 301, 301)             \
  ROW(Z4_ENV, rsvd1, 4214, 4214, 1208, 1208)               \
  ROW(Z4_ENV, stelnkflag, 5422, 5422, 1, 1)                \
  ROW(Z4_ENV, abrstflag, 5423, 5423, 1, 1)                 \
  ROW(Z4_ENV, ewsflag, 5424, 5424, 1, 1)                   \
  ROW(Z4_ENV, elotflag, 5425, 5425, 1, 1)                  \
  ROW(Z4_ENV, llkflag, 5426, 5426, 1, 1)                   \
  ROW(Z4_ENV, dpvflag, 5427, 5427, 1, 1)                   \
  ROW(Z4_ENV, rsvd2, 5428, 5428, 2305, 2305)               \
  ROW(GET_ZIPCODE_STRUCT, input_cityst, 0, 0, 51, 51)      \
  ROW(GET_ZIPCODE_STRUCT, output_cityst, 51, 51, 51, 51)   \
  ROW(GET_ZIPCODE_STRUCT, low_zipcode, 102, 102, 6, 6)     \
  ROW(GET_ZIPCODE_STRUCT, high_zipcode, 108, 108, 6, 6)    \
  ROW(GET_ZIPCODE_STRUCT, finance_num, 114, 114, 7, 7)

/* SIZE(type, size on 32-bit builds, size on 64-bit builds) */
#define SIZE_TABLE(SIZE)              \
  SIZE(ZIP4_PARM, 4065, 4065)         \
  SIZE(ADDR_REC, 203, 203)            \
  SIZE(CITY_REC, 139, 139)            \
  SIZE(Z4_ERROR, 440, 440)            \
  SIZE(CONFIG_PARM, 172, 344)         \
  SIZE(Z4OPEN_PARM, 748, 924)         \
  SIZE(Z4_ENV, 7733, 7733)            \
  SIZE(GET_ZIPCODE_STRUCT, 121, 121)

#ifdef Z4_STATIC_ONLY

/* Makes two assertions from one row, one for position and one for width, so a field that keeps its
   offset but changes size is still caught. The message is built by joining string literals: type
   ZIP4_PARM and field foot.a give "ZIP4_PARM.foot.a". Each assertion carries its own semicolon
   because the table puts nothing between its rows. */
#define STATIC_ROW(type, field, off32, off64, w32, w64)                                    \
  _Static_assert(offsetof(type, field) == EXPECTED_OFFSET(off32, off64), #type "." #field); \
  _Static_assert(FIELD_WIDTH(type, field) == EXPECTED_OFFSET(w32, w64), #type "." #field " width");
/* The total size needs its own check because bytes added after the last field move no offset. In
   GET_ZIPCODE_STRUCT the last field starts at 114 and is 7 wide, so the size must be exactly 121;
   any tail padding would show up only here. */
#define STATIC_SIZE(type, s32, s64) _Static_assert(sizeof(type) == EXPECTED_OFFSET(s32, s64), #type " size");
/* Passing the macro's name makes the table expand it once per row, so in this mode the file holds
   nothing but assertions and has no main. One wrong row is enough to fail the compile. */
LAYOUT_TABLE(STATIC_ROW)
SIZE_TABLE(STATIC_SIZE)

#else

#include <stdio.h>
#include <string.h>

struct row {
  /* Text made from the row's own tokens, such as "CONFIG_PARM.rsvd[1]", or the bare type name for
     a whole-type row. */
  const char* name;
  /* What the compiler actually laid out; the expected members hold the table's figures for this
     build's pointer size. */
  size_t offset;
  /* Width in bytes of the field, or the size of the whole type in a size row. */
  size_t width;
  size_t expectedOffset;
  size_t expectedWidth;
};

/* Turns a table row into one array initializer. The trailing comma belongs to the macro since the
   table has no separators, and the values must follow the member order of struct row. Both the
   measured and the expected values are constants, so the array needs no setup at run time. */
#define RUNTIME_ROW(type, field, off32, off64, w32, w64) \
  {#type "." #field, offsetof(type, field), FIELD_WIDTH(type, field), EXPECTED_OFFSET(off32, off64), EXPECTED_OFFSET(w32, w64)},
/* Fits a whole type into the same record by giving it offset 0 on both sides, so the offset
   comparison always passes and only the size decides. */
#define RUNTIME_SIZE(type, s32, s64) {#type, 0, sizeof(type), 0, EXPECTED_OFFSET(s32, s64)},

/* The two tables can stand side by side because every row ends in its own comma; the one left at
   the very end is legal in an initializer. The array length comes from the rows, so a row added to
   either table is checked without any other edit. */
static const struct row rows[] = {LAYOUT_TABLE(RUNTIME_ROW) SIZE_TABLE(RUNTIME_SIZE)};

/* Shared by the table loop and by expect, and read once at the end of main to choose the exit
   status. */
static int failures = 0;

/* Reports and counts a failed condition but does not stop, so a single run shows every mismatch.
   Nothing is printed when the condition holds. */
static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Runs the table first, then tests real values through the structs, since a field can have the
   right place and width and still differ in byte order or signedness. The exit status is 0 only if
   no check failed. */
int main(void) {
  size_t i;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    /* A row that is wrong in both offset and width counts as one failure, and the message below
       shows both pairs of numbers. */
    if (rows[i].offset != rows[i].expectedOffset || rows[i].width != rows[i].expectedWidth) {
      fprintf(stderr, "FAILED: %s at %zu width %zu, expected at %zu width %zu\n", rows[i].name,
              rows[i].offset, rows[i].width, rows[i].expectedOffset, rows[i].expectedWidth);
      /* Counted here directly rather than through expect, because this message needs the row's
         numbers and expect prints only a fixed text. */
      ++failures;
    }
  }

  /* Integers are read little-endian from their byte offsets. */
  {
    /* Sized from the struct itself, so the memcpy below fills every byte of parm and leaves none
       of it uninitialized. */
    static unsigned char bytes[sizeof(ZIP4_PARM)];
    ZIP4_PARM parm;
    memset(bytes, 0, sizeof bytes);
    /* Offsets 684 and 685 are the two bytes of respn in the table. With the low byte first they
       read as 0x34 + 0x12 * 256 = 0x1234; the opposite order would give 0x3412. The two bytes
       differ so that a swap cannot go unnoticed. */
    bytes[684] = 0x34;
    bytes[685] = 0x12;
    /* Offset 686 is the single byte of retcc. All bits set reads as -1 in a signed byte but as 255
       in an unsigned one. */
    bytes[686] = 0xFF;
    /* Copying the bytes, rather than pointing a ZIP4_PARM at the array, avoids any question of
       alignment or aliasing. */
    memcpy(&parm, bytes, sizeof parm);
    expect(parm.respn == 0x1234, "ZIP4_PARM.respn reads little-endian");
    expect(parm.retcc == -1, "ZIP4_PARM.retcc is signed");
  }
  {
    static unsigned char bytes[sizeof(Z4_ERROR)];
    Z4_ERROR err;
    memset(bytes, 0, sizeof bytes);
    /* iFileCode covers bytes 108 to 111. Setting only the first and last, with the middle two left
       zero, gives 0x80000011 when the low byte comes first, so both ends of the field are tested. */
    bytes[108] = 0x11;
    bytes[111] = 0x80;
    memcpy(&err, bytes, sizeof err);
    /* The top bit is set, so the field reads as a negative number, -2147483631. The constant is
       cast to int32_t so that both sides of the comparison are signed. */
    expect(err.iFileCode == (int32_t)0x80000011u, "Z4_ERROR.iFileCode reads little-endian");
  }
  /* Pointer fields hold a host pointer whole, wherever they sit. */
  {
    /* Only the address matters in this block; the checks compare pointers and never read the text
       or open the path. */
    static const char folder[] = "/data/ams";
    Z4OPEN_PARM open;
    /* Zeroing first is what gives the null comparison at the end of this block its meaning, since
       the slots beside rsvd[1] are never assigned. */
    memset(&open, 0, sizeof open);
    open.fname = folder;
    /* On a 64-bit build this slot starts at byte 180 of Z4OPEN_PARM and fname at byte 52. Neither
       is a multiple of 8, so both stores go to fields that are not naturally aligned. Use the
       member names, as here, so the compiler knows about the packing; a plain pointer to such a
       field would lose that. */
    open.config.rsvd[1] = folder;
    expect(open.fname == folder, "Z4OPEN_PARM.fname keeps a pointer");
    expect(open.config.rsvd[1] == folder, "CONFIG_PARM.rsvd[1] keeps a pointer");
    /* Shows that the store took exactly one slot. With 8-byte pointers rsvd[1] fills bytes 180 to
       187, between rsvd[0] at 172 and rsvd[2] at 188, so a slot of the wrong width would disturb a
       neighbour. */
    expect(open.config.rsvd[0] == NULL && open.config.rsvd[2] == NULL, "neighbouring slots stay null");
  }

  /* Reached even after failures, because no earlier check returns, so the number covers the table
     rows and the value checks together. */
  if (failures != 0) {
    fprintf(stderr, "%d layout check(s) failed\n", failures);
    return 1;
  }
  /* The count is the number of table rows, which takes in the whole-type sizes and nested members
     too. The pointer width tells the reader which column of expected values was used. */
  printf("z4 layout: %zu fields checked (%zu-bit pointers)\n", sizeof rows / sizeof rows[0],
         sizeof(void*) * 8);
  return 0;
}

#endif
