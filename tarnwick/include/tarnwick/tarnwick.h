/*
 * tarnwick's host header: the z4 interface as tarnwick offers it, without
 * STD twins. Names that z4/z4.h declares for Quorbit have other signatures
 * or C linkage here (z4DpvAdrInq, z4ReloadDpv, z4SuiteGetDate,
 * z4adrmultiplelinesinq, z4LoadAllScf and the street lists); this header
 * therefore comes before any inclusion of z4/z4.h in a unit.
 *
 * The DPV service: z4DpvOpencfg opens the DPV part alone (or finds it
 * open), z4DpvAdrInq confirms one coded address described by a
 * DPV_INQ_PARM, z4ReloadDpv reopens it while inquiries wait, z4CloseDpv
 * closes the directory. The date exports return texts of the calling
 * thread, valid until that thread calls the same export again.
 */
#ifndef TARNWICK_TARNWICK_H
#define TARNWICK_TARNWICK_H

#if defined(Z4_Z4_H) && !defined(Z4_TARNWICK_SIGNATURES)
#error "tarnwick/tarnwick.h must be included before z4/z4.h"
#endif
#define Z4_TARNWICK_SIGNATURES 1
#include "z4/z4.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The block of z4DpvAdrInq, 88 bytes without pointers. Texts are read up
 * to their first NUL within their field. The footnote output (offsets 48 to
 * 67) overlaps request bytes, which are read before it is written. */
typedef struct DPV_INQ_PARM {
  char rectype;        /* In: record type letter ('S', 'R', 'H', 'F', 'G', 'P' ...) */
  char uniqueflag;     /* In: 'Y' the address lies in a unique ZIP Code (U1) */
  char militaryflag;   /* In: 'Y' military address (F1) */
  char nozip4flag;     /* In: 'Y' no ZIP+4 record matched (A1 instead of AA) */
  char retcode;        /* In: 31 exact or 32 default match ask for a lookup */
  char zip[6];         /* In: ZIP Code, decimal */
  char addon[5];       /* In: add-on, decimal */
  char dpbc[2];        /* In: delivery-point digits; first byte NUL: none */
  char rsvd1[2];
  char primary[11];    /* In: primary number */
  char secondary[9];   /* In: secondary number */
  char unit[5];        /* In: secondary unit designator, may be empty */
  char cmra;           /* Out: the dph.hsc answer */
  char rsvd2;
  char confirmation;   /* Out: DPV confirmation */
  union {
    char footnotes[20]; /* Out: up to 10 sorted codes of two characters */
    struct {
      char rsvd3[10];
      char hscflag;    /* In: 'Y' asks for dph.hsc */
      char hsvflag;    /* In: 'Y' asks for dph.hsv */
      char rsvd4;
      char hsxflag;    /* In: 'Y' asks for dph.hsx */
      char rsvd5;
      char stepflag;   /* In: 'Y' sets the DPV step flag */
      char zip4sw[3];  /* In: 'Y' sets the ZIP+4 record switches */
      char addrtype;   /* In: digit: 1 PO Box, 2 street, 4 rural route */
    } in;
  } foot;
  char pmbkind;        /* In: digit 0 to 4, the private-mailbox kind */
  char hspflag;        /* In: 'Y' asks for dph.hsp */
  char rsvd6;
  char hsuflag;        /* In: 'Y' asks for dph.hsu */
  char rsvd7;
  char hsnflag;        /* In: 'Y' asks for dph.hsn */
  char rsvd8;
  char hstflag;        /* In: 'Y' asks for dph.hst */
  char rsvd9;
  char hsyflag;        /* In: 'Y' asks for dph.hsy and dph.hsz */
  char rsvd10[4];
  char hsrflag;        /* In: 'Y' asks for dph.hsr */
  char rsvd11[3];
  char confirmcopy;    /* Out: the confirmation as reported ('R' with R7) */
  char hsdflag;        /* In: 'Y' asks for dph.hsd */
} DPV_INQ_PARM;

/* 0 done; 1 no DPV interface or a failure; 2 no directory or DPV not
 * loaded; 9 the DPV tables could not serve the lookup. */
int z4DpvAdrInq(DPV_INQ_PARM* parm);
/* Reopens the DPV part with the block once no inquiry is in flight: 0 when
 * DPV is usable afterwards, else 1. */
int z4ReloadDpv(Z4OPEN_PARM* parm);
/* The data dates as eight digits YYYYMMDD, or empty; null on a failure. */
const char* z4SuiteGetDate(void);
const char* z4DpvGetDate(void);
const char* z4LacsGetDate(void);
/* The version of the DPV add-on module into out (at least Z4_VERSION_SIZE
 * bytes); an empty text when the module is absent. 0, or 1 on a failure. */
int z4DpvVer(char* out);

/* The address inquiry of z4adrinq over text lines instead of the block's
 * input fields: lines holds count NUL-terminated texts stored one after
 * another. A null lines pointer or an empty first text reads the block's
 * input fields instead; a count of 0 adds no line. 0 done, 1 no lookup
 * interface or a directory failure, 2 not open. */
int z4adrmultiplelinesinq(ZIP4_PARM* parm, const char* lines, int count);
/* A non-zero flag asks every later open to load all SCF areas; 0 leaves
 * the request as it is. */
void z4LoadAllScf(int flag);
/* tarnwick's answers to the paging calls of z4/z4.h: z4xrfinq lists the
 * address ranges that carry the ZIP+4 in iadl1 ("12345-6789" or
 * "123456789"; with iadl1 empty, zipc and addon), ten to a page of the
 * stack; z4scroll gives the next page of the list the last z4xrfinq or
 * z4adrinq left on the caller's lookup interface. z4xrfinq answers 0 a page
 * was written, 1 a code refused, 2 not open, 4 no range carries the code
 * (also while the directory keeps no ZIP+4 cross-reference), 21 no data for
 * the code. z4getzip looks up input_cityst and answers with the city, its
 * lowest and highest ZIP Code and the finance number of the highest. */
int z4xrfinq(ZIP4_PARM* parm);
int z4scroll(ZIP4_PARM* parm);
int z4getzip(GET_ZIPCODE_STRUCT* block);

/* The city block of z4ctyget, z4ctynxt and z4streetNamesByCityZip: a
 * CITY_REC and, at offset 267, the caller's affinity slot in the pool of
 * lookup interfaces (a 32-bit integer in the machine's byte order: 0 no
 * affinity; any other value asks for one and receives the position taken).
 * 271 bytes. */
#define Z4_CITY_BLOCK_SLOT 267
typedef struct CITY_BLOCK {
  CITY_REC rec;
  char rsvd[Z4_CITY_BLOCK_SLOT - sizeof(CITY_REC)];
  unsigned char slot[4];
} CITY_BLOCK;

/* An ADDR_REC carries its affinity slot in the first four bytes of
 * municipality (offset 182), which the browse calls never write. */
#define Z4_ADDR_REC_SLOT 182

/* The address records of a directory, one a call into rec. z4adrget starts
 * a browse over the ZIP Codes of the finance number in key (decimal
 * digits); the key "xxxxxx" takes the first finance number of the
 * directory and "yyyyyy" the one after the last chosen, and either is
 * overwritten with the number chosen as six digits (key holds at least 7
 * bytes). z4adrgetByZip starts one over a ZIP Code of at most five digits;
 * z4adrnxt gives the next record of the browse or street list the caller
 * has open. Within a ZIP Code its street records come first, then its PO
 * Boxes, its rural and highway-contract routes and its general-delivery
 * record. 0 a record was written, 1 none (or a key refused), 2 not open. */
int z4adrget(ADDR_REC* rec, char* key);
int z4adrgetByZip(ADDR_REC* rec, const char* zip);
int z4adrnxt(ADDR_REC* rec);

/* The city entries of the ZIP Code in key (at most five digits), the first
 * into city by z4ctyget, each further one by z4ctynxt. 0 an entry was
 * written, 1 none, 2 not open. */
int z4ctyget(CITY_BLOCK* city, const char* key);
int z4ctynxt(CITY_BLOCK* city);

/* The street names of a ZIP Code or a city, the first at once into rec,
 * the next ones through z4adrnxt; z4streetRangesByStreetName likewise the
 * address records of the street named in rec. A ZIP Code's names can be
 * narrowed by the text in rec's str_name, compared as literal text: the
 * names that equal it, else those that begin with it. 0 a record was
 * written, 1 none, 2 not open. */
int z4streetNamesByCityZip(ADDR_REC* rec, CITY_BLOCK* city);
int z4streetRangesByStreetName(ADDR_REC* rec);

/* What z4getenv gives beyond the shared fields of Z4_ENV (indexes into its
 * rsvd2): the DPV folder, and copies of the open block's DPV memory byte,
 * SuiteLink byte, llkflag and preload byte. Z4_ENV.stelnkflag is 'Y' unless
 * the SuiteLink byte is 'N' or blank; ewsflag, elotflag, llkflag and
 * dpvflag are 'Y' unless the block's flag is 'N' or blank. */
#define Z4_ENV_RSVD2_TWDPVPATH 1000
#define Z4_ENV_RSVD2_TWDPVMEMORY 1301
#define Z4_ENV_RSVD2_TWSTELNK 1302
#define Z4_ENV_RSVD2_TWLLKFLAG 1303
#define Z4_ENV_RSVD2_TWPRELOAD 1304

#ifdef __cplusplus
}
#endif

Z4_SIZE(CITY_BLOCK, 271);
Z4_AT(CITY_BLOCK, slot, Z4_CITY_BLOCK_SLOT);
Z4_AT(ADDR_REC, municipality, Z4_ADDR_REC_SLOT);

Z4_SIZE(DPV_INQ_PARM, 88);
Z4_AT(DPV_INQ_PARM, rectype, 0);
Z4_AT(DPV_INQ_PARM, uniqueflag, 1);
Z4_AT(DPV_INQ_PARM, militaryflag, 2);
Z4_AT(DPV_INQ_PARM, nozip4flag, 3);
Z4_AT(DPV_INQ_PARM, retcode, 4);
Z4_AT(DPV_INQ_PARM, zip, 5);
Z4_AT(DPV_INQ_PARM, addon, 11);
Z4_AT(DPV_INQ_PARM, dpbc, 16);
Z4_AT(DPV_INQ_PARM, primary, 20);
Z4_AT(DPV_INQ_PARM, secondary, 31);
Z4_AT(DPV_INQ_PARM, unit, 40);
Z4_AT(DPV_INQ_PARM, cmra, 45);
Z4_AT(DPV_INQ_PARM, confirmation, 47);
Z4_AT(DPV_INQ_PARM, foot.footnotes, 48);
Z4_AT(DPV_INQ_PARM, foot.in.hscflag, 58);
Z4_AT(DPV_INQ_PARM, foot.in.hsvflag, 59);
Z4_AT(DPV_INQ_PARM, foot.in.hsxflag, 61);
Z4_AT(DPV_INQ_PARM, foot.in.stepflag, 63);
Z4_AT(DPV_INQ_PARM, foot.in.zip4sw, 64);
Z4_AT(DPV_INQ_PARM, foot.in.addrtype, 67);
Z4_AT(DPV_INQ_PARM, pmbkind, 68);
Z4_AT(DPV_INQ_PARM, hspflag, 69);
Z4_AT(DPV_INQ_PARM, hsuflag, 71);
Z4_AT(DPV_INQ_PARM, hsnflag, 73);
Z4_AT(DPV_INQ_PARM, hstflag, 75);
Z4_AT(DPV_INQ_PARM, hsyflag, 77);
Z4_AT(DPV_INQ_PARM, hsrflag, 82);
Z4_AT(DPV_INQ_PARM, confirmcopy, 86);
Z4_AT(DPV_INQ_PARM, hsdflag, 87);
Z4_AT(Z4_ENV, rsvd2[Z4_ENV_RSVD2_TWDPVPATH], 6428);
Z4_AT(Z4_ENV, rsvd2[Z4_ENV_RSVD2_TWDPVMEMORY], 6729);
Z4_AT(Z4_ENV, rsvd2[Z4_ENV_RSVD2_TWSTELNK], 6730);
Z4_AT(Z4_ENV, rsvd2[Z4_ENV_RSVD2_TWLLKFLAG], 6731);
Z4_AT(Z4_ENV, rsvd2[Z4_ENV_RSVD2_TWPRELOAD], 6732);
#undef Z4_SIZE
#undef Z4_AT
#undef Z4_PIN

#endif /* TARNWICK_TARNWICK_H */
