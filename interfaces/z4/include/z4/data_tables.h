#ifndef Z4_DATA_TABLES_H
#define Z4_DATA_TABLES_H
/*
 * Constants that belong to the AMS data files rather than to any one program:
 * the engine that reads the files and the tools that write them must use the
 * same values, so each table is stated here once and both include it.
 *
 * Header scramble factors. The key-value text of an index file's 512-byte
 * header (bytes 64 to 509) is stored with every 16-bit little-endian word w
 * exclusive-ored with factor[w % 32] * factor[(w / 32) % 32]. The product of
 * two factors stays below 65536, the mask sequence repeats every 1024 words,
 * and applying the transform twice gives the text back, so one routine
 * scrambles and unscrambles. A factor of 0 or 1 would leave words readable,
 * hence values from 2 up.
 */

#ifdef __cplusplus
#include <cstdint>
#define Z4_DATA_U8 std::uint8_t
#else
#include <stdint.h>
#define Z4_DATA_U8 uint8_t
#endif

enum { Z4_HEADER_SCRAMBLE_FACTOR_COUNT = 32 };

static const Z4_DATA_U8 Z4_HEADER_SCRAMBLE_FACTORS[Z4_HEADER_SCRAMBLE_FACTOR_COUNT] = {
    0x9D, 0x3B, 0xC7, 0x51, 0xE9, 0x2D, 0x87, 0x6B, 0xF1, 0x17, 0xA5, 0x4F, 0xD3, 0x35, 0x8B, 0x63,
    0xB9, 0x0B, 0xE3, 0x47, 0x99, 0x29, 0xCB, 0x7F, 0xAD, 0x1F, 0xEF, 0x55, 0x93, 0x3D, 0xC1, 0x6D,
};

/*
 * Delivery-point keys. Before a delivery-point key is built, a primary
 * number whose first four characters are one digit 1-9 written four times
 * has those four characters replaced by the text of that digit's row below
 * (row 0 is unused). The DPV tables are keyed with the same replacements.
 */
enum { Z4_DPV_REPEATED_DIGIT_ROWS = 10 };

static const char Z4_DPV_REPEATED_DIGIT_REPLACEMENTS[Z4_DPV_REPEATED_DIGIT_ROWS][5] = {
    "", "1101", "2202", "3303", "4404", "5505", "6606", "7707", "8808", "9909",
};

/*
 * DPV and LCD data-file trailers. The last 2,044 bytes of every DPV table
 * and LCD file are stored scrambled: each 16-bit little-endian word w(i),
 * i = 0 to 1,021, is exclusive-ored with factor[i % 32] * factor[i / 32].
 * The same operation scrambles and unscrambles. Odd factors from 3 up keep
 * every product non-zero, so no word is left readable.
 */
enum { Z4_DPV_TRAILER_SCRAMBLE_FACTOR_COUNT = 32 };

static const Z4_DATA_U8 Z4_DPV_TRAILER_SCRAMBLE_FACTORS[Z4_DPV_TRAILER_SCRAMBLE_FACTOR_COUNT] = {
    0xA7, 0x3D, 0xE5, 0x59, 0xCF, 0x15, 0x8D, 0x71, 0xFB, 0x27, 0xB3, 0x4B, 0xDD, 0x0F, 0x97, 0x6F,
    0xC3, 0x1B, 0xE9, 0x45, 0xAB, 0x33, 0xD7, 0x79, 0xB5, 0x2B, 0xF3, 0x5D, 0x8F, 0x39, 0xC9, 0x65,
};

#undef Z4_DATA_U8

#endif /* Z4_DATA_TABLES_H */
