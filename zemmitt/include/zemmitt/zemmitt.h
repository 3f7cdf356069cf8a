/* Zemmitt's own additions to the z4 interface: the DPV query record and the
   z4Dpv exports, the abbreviated-street record and z4ABSQuery, the geolocator blocks
   and the z4GEOLOC exports, and the record enumeration of the last address scan
   (each with its STD twin). */
#ifndef ZEMMITT_ZEMMITT_H
#define ZEMMITT_ZEMMITT_H

#include "z4/z4.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One delivery point for z4Dpv; 111 bytes, texts NUL-terminated within
   their fields. */
typedef struct DPV_QUERY_REC {
  char dline[52];     /* delivery address line */
  char primary[11];   /* primary number */
  char unit[5];       /* unit designator */
  char secondary[9];  /* secondary number */
  char zip[6];        /* ZIP Code */
  char addon[5];      /* ZIP+4 add-on */
  char pmb[9];        /* PMB number */
  char rec_type[2];   /* record-type letter, reserved byte */
  char military[2];   /* 'Y' or 'y' for a military address, reserved byte */
  char unique[2];     /* 'Y' or 'y' for a unique ZIP Code, reserved byte */
  signed char match_code[2]; /* 31 exact, 32 default, 22 multiple; reserved byte */
  char retry;         /* non-zero allows the alternate-primary retry */
  char carr_rt[5];    /* carrier route */
} DPV_QUERY_REC;

#ifdef __cplusplus
static_assert(sizeof(DPV_QUERY_REC) == 111, "DPV_QUERY_REC is 111 bytes");
static_assert(__builtin_offsetof(DPV_QUERY_REC, primary) == 52, "primary at 52");
static_assert(__builtin_offsetof(DPV_QUERY_REC, unit) == 63, "unit at 63");
static_assert(__builtin_offsetof(DPV_QUERY_REC, secondary) == 68, "secondary at 68");
static_assert(__builtin_offsetof(DPV_QUERY_REC, zip) == 77, "zip at 77");
static_assert(__builtin_offsetof(DPV_QUERY_REC, addon) == 83, "addon at 83");
static_assert(__builtin_offsetof(DPV_QUERY_REC, pmb) == 88, "pmb at 88");
static_assert(__builtin_offsetof(DPV_QUERY_REC, rec_type) == 97, "rec_type at 97");
static_assert(__builtin_offsetof(DPV_QUERY_REC, military) == 99, "military at 99");
static_assert(__builtin_offsetof(DPV_QUERY_REC, unique) == 101, "unique at 101");
static_assert(__builtin_offsetof(DPV_QUERY_REC, match_code) == 103, "match_code at 103");
static_assert(__builtin_offsetof(DPV_QUERY_REC, retry) == 105, "retry at 105");
static_assert(__builtin_offsetof(DPV_QUERY_REC, carr_rt) == 106, "carr_rt at 106");
#endif

/* Answers of the code exports are letters ('Y', 'N', 'S', 'D') or a blank;
   texts belong to the library and stay valid until the next DPV call. */
int z4Dpv(DPV_QUERY_REC* query);
int z4DpvGetCode(int table);
int z4DpvIsConfirmed(int table);
const char* z4DpvGetFootnotes(void);
int z4DpvGetDlvryType(void);
int z4DpvGetDropCnt(void);
int z4DpvGetNDDValue(void);
int z4DpvGetNSRValue(void);
const char* z4DpvGetDate(void);
int z4DpvGetLastErrorCode(void);
const char* z4DpvGetLastErrorMsg(void);
int z4DpvGetOptions(int table);
int z4DpvIsOptions(int table, int bits);
int z4DpvSetOptions(int table, int value);
const char* z4DpvGetPathname(int table);
const char* z4DpvGetVersion(void);
int z4DpvIsDataValid(int table);
int z4DpvSetPath(int table, const char* path);
/* Settles the multiple response (retcc 22) of the last inquiry in parm with
   DPV: 1 when parm now holds a single answer, else 0 (also when the library
   is not open, parm is null or ppnum is empty). */
int z4DpvResolveMultiResp(ZIP4_PARM* parm);

/* The records of z4scall. They are the engine's own working records, laid
   out in the platform's natural alignment (not packed); the offsets of the
   pointer-width build are pinned below. Texts are NUL-terminated within their
   widths. A caller zeroes a record before first use. */
#define Z4_ENGINE_AREA_SIZE 12928 /* the candidate area of ENGINE_REQ */
#define Z4_RESPONSE_STACK_SIZE 128
#define Z4_CANDIDATE_SLOTS 10
#define Z4_RANGE_FIELD_SIZE 12
#define Z4_FINANCE_LIST_MAX 20
#define Z4_ZIP_LIST_MAX 600

/* One candidate record (316 bytes); its layout is the engine's own. */
typedef struct CANDIDATE_REC CANDIDATE_REC;

/* A response-stack entry: a record position of the address file (record
   number -1 for a made-up candidate, which candidate slot 8 then holds). */
typedef struct STACK_ENTRY {
  int32_t block;
  int16_t offset;
  uint8_t spare[2];
} STACK_ENTRY;

/* The engine request block (service 5): the request, the input lines, and
   what the engine leaves of its work and its result. keys points to the
   response stack (128 entries); the candidate area holds the ten candidate
   records, or a whole ZIP Code record after operations 'Y' and 'Z'. */
typedef struct ENGINE_REQ {
  char operation;
  char mode;
  int8_t iadl1_max;
  char iadl1[51];
  int8_t iadl2_max;
  char iadl2[51];
  int8_t iadl3_max;
  char iadl3[51];
  char iprurb[29];
  char ictyi[51];
  char istai[3];
  char izipc[11];
  char ppnum[11];
  char sadl1[51];
  char psnum[9];
  char prote[4];
  char zip5[6];
  char iaddon[5];
  char vcity[51];
  char vcityname[29];
  char vstabbr[3];
  char vstate[31];
  char sadl2[51];
  char punit[5];
  char sadl3[51];
  char ppre1[3];
  char ppre2[3];
  char psuf1[5];
  char psuf2[5];
  char ppst1[3];
  char ppst2[3];
  char ppnam[29];
  char secline[41];
  char line3text[51];
  uint8_t streetkey[5];
  uint8_t numberkey[5];
  uint8_t seckey[5];
  uint8_t numberkey2[5];
  char urbname[29];
  char pmb[4];
  char pmbnum[9];
  char punit2[5];
  char psnum2[9];
  uint8_t pflags[11];  /* byte 6, bit 0: the input ZIP+4 is listed in the cross-reference file */
  char misc[129];
  char dadl1[51];
  char dadl2[51];
  char dadl3[51];
  char dprurb[29];
  char dlast[51];
  char dctys[29];
  char dstas[3];
  char dctya[29];
  char dstaa[3];
  char abcty[29];
  char addon[5];
  char elot_num[5];
  char elot_code;
  char county[4];
  char citykey[7];
  char urbcode[7];
  uint8_t finance[3];
  char foot[32];
  int16_t respn;
  int16_t nread;
  int16_t spare16;
  int16_t multikind;
  uint8_t retcc;
  char mlevl;
  uint8_t pattern;
  char ziphigh[6];
  char ziplow[6];
  uint8_t llclass;
  char dpbc[4];
  char rangedpbc[4];
  char rangelow[11];
  char rangehigh[11];
  char auto_zone_ind;
  STACK_ENTRY* keys;  /* the response stack */
  char zipflag;
  char llexact;
  /* The candidate area: ten candidate slots at its start; operations 'Y' */
  /* and 'Z' put a whole ZIP Code record here. */
  char align_pad[6];  /* keeps the candidate area on an 8-byte boundary */
  uint8_t recs[Z4_ENGINE_AREA_SIZE];
  int16_t fincount;
  char llk_rc[2];
  char llk_ind;
  uint8_t reserved[507];
} ENGINE_REQ;

/* The parsed input address (services 1, 4, 6, 7). */
typedef struct PARSED_ADDR {
  char action;  /* the request's operation letter */
  char mode;    /* '1' re-standardization, '2' delivery and last line, '3' delivery lines, '4' last line */
  char ppnum[11];
  char adl1[51];
  char adl3[51];
  char leftover[180];
  char psnum[9];
  char prote[4];
  char zip[11];
  char city[51];
  char cityname[29];
  char state[3];
  char statename[31];
  char adl2[51];
  char ppre1[3];
  char ppre2[3];
  char psuf1[5];
  char psuf2[5];
  char ppst1[3];
  char ppst2[3];
  char ppnam[29];
  char secline[41];
  char line3[51];
  char urbin[29];
  char urb[29];
  uint8_t namekey[5];
  uint8_t numkey[5];
  uint8_t seckey[5];
  uint8_t numkey2[5];
  char punit[5];
  char punit2[5];
  char psnum2[9];
  uint8_t have;  /* 0x01 secondary line ... 0x80 primary number */
  uint8_t have2;
  char spare;
  uint8_t dlvkind;
  uint8_t numfmt;
  uint8_t suffmt;
  uint8_t dirfmt;
  uint8_t unitfmt;
  uint8_t options;
  uint8_t notes;
  uint8_t notes2;
  char secraw[51];
  char adl1std[51];
  uint8_t adl1key[5];
  char line3raw[51];
  char notmil;
  int32_t addon;  /* -1 none */
  uint8_t notes3;
  uint8_t notes4;
  uint8_t finance[3];
  char citykey[7];
  int32_t altcount;
  char altcity[14][51];
  char exactll;
} PARSED_ADDR;

/* The match context of one inquiry (services 6, 7): what the last-line
   validation, the record scan and the result steps share. slots points to
   the ten candidate records (an ENGINE_REQ's recs), stack to the response
   stack (128 entries). */
typedef struct MATCH_CTX {
  CANDIDATE_REC* slots;  /* the request's candidate area */
  STACK_ENTRY* stack;    /* the response stack */
  int16_t respn;
  int16_t nread;
  uint8_t pattern;  /* 255 none */
  uint8_t retcc;
  uint8_t ctlflags;
  char foot[32];
  char vcity[51];
  char vstate[31];
  char zipcity[29];
  char zipstate[3];
  char abbrcity[29];
  char urbname[29];
  char zip[6];
  char citykey[7];
  char urbkey[7];
  uint8_t finance[3];
  int32_t nfinance;
  uint8_t finlist[Z4_FINANCE_LIST_MAX][3];
  int16_t respkind;
  uint8_t scanflags;
  /* What the last-line validation leaves for the scan and the footnotes. */
  char zipscope;       /* 'Y'; 'E' finance numbers listed; 'N' a unique ZIP Code with an add-on */
  char lowzip[6];      /* lowest ZIP Code of the city (or of the matched ZIP Code name) */
  char highzip[6];     /* highest */
  uint8_t zipbyte;  /* the ZIP Code record's byte after its class digit */
  int32_t zipcount;
  char ziplist[Z4_ZIP_LIST_MAX][6];  /* the ZIP Codes valid for the city */
  char autozone;                  /* auto-zone letter of the chosen ZIP Code name */
  uint8_t llmatch;           /* 0x01 input ZIP Code not the city's; 0x02 finance number the city's */
} MATCH_CTX;

/* The line builder's record (service 4): the components of one build, the
   line limits and the built texts. */
typedef struct LINE_REC {
  uint8_t inflags;  /* copy of the parsed address's have byte */
  uint8_t rectype;  /* record type bit code */
  uint8_t milcode;  /* military box code */
  uint8_t milnum[3];
  uint8_t flags1;
  uint8_t flags2;
  uint8_t flags3;
  uint8_t flags4;
  uint8_t flags5;
  char secnum[9];
  char route[4];
  char predir[3];
  char prename[3];
  char sufname[5];
  char suffix[5];
  char postname[3];
  char postdir[3];
  char unit[5];
  char unit2[5];
  char secnum2[9];
  uint8_t width1;
  char street[51];
  int32_t width2;
  char sectext[51];
  uint8_t width3;
  char line3text[51];
  char primary[11];
  char outpredir[3];
  char outstreet[29];
  char outsuffix[5];
  char outpostdir[3];
  char city[29];
  char state[31];
  char zip[6];
  char zip4[5];
  char line1[51];
  char line2[51];
  char line3[51];
  char lastline[51];
  char carrier[5];
} LINE_REC;

/* The number-range test (service 3): number in, low and high the range,
   oddeven its parity; mark, hyphmix, hyphinside and zeromix are answers. */
typedef struct RANGE_TEST {
  char number[Z4_RANGE_FIELD_SIZE];  /* in: the number; out on success: in the range's form */
  char low[Z4_RANGE_FIELD_SIZE];     /* may be empty: the range is then the single value high */
  char high[Z4_RANGE_FIELD_SIZE];
  char oddeven;             /* 'O' odd, 'E' even, 'B' both */
  char mark;                /* out: ' ' plain, 'I' not comparable, 'P' parity differs, */
                            /*      'A' a range number with a letter added, 'T' parts transposed */
  char hyphmix;             /* out: 'Y' or 'N', see test_number_in_range */
  uint8_t hyphinside;  /* out: set to 1, never cleared here */
  char zeromix;             /* out: 'Y' when exactly one of number and high has a split-off leading-zero part */
} RANGE_TEST;


#ifdef __cplusplus
#define ZM_PIN(cond, what) static_assert(cond, what)
#else
#define ZM_PIN(cond, what) _Static_assert(cond, what)
#endif
#define Z4_AT(type, field, offset) ZM_PIN(offsetof(type, field) == (offset), #type "." #field " offset")
#define Z4_SIZE(type, size) ZM_PIN(sizeof(type) == (size), #type " size")

/* Records without pointer fields: the same on every build. */
Z4_SIZE(PARSED_ADDR, 1632);
Z4_AT(PARSED_ADDR, action, 0);
Z4_AT(PARSED_ADDR, mode, 1);
Z4_AT(PARSED_ADDR, ppnum, 2);
Z4_AT(PARSED_ADDR, adl1, 13);
Z4_AT(PARSED_ADDR, adl3, 64);
Z4_AT(PARSED_ADDR, leftover, 115);
Z4_AT(PARSED_ADDR, psnum, 295);
Z4_AT(PARSED_ADDR, prote, 304);
Z4_AT(PARSED_ADDR, zip, 308);
Z4_AT(PARSED_ADDR, city, 319);
Z4_AT(PARSED_ADDR, cityname, 370);
Z4_AT(PARSED_ADDR, state, 399);
Z4_AT(PARSED_ADDR, statename, 402);
Z4_AT(PARSED_ADDR, adl2, 433);
Z4_AT(PARSED_ADDR, ppre1, 484);
Z4_AT(PARSED_ADDR, ppre2, 487);
Z4_AT(PARSED_ADDR, psuf1, 490);
Z4_AT(PARSED_ADDR, psuf2, 495);
Z4_AT(PARSED_ADDR, ppst1, 500);
Z4_AT(PARSED_ADDR, ppst2, 503);
Z4_AT(PARSED_ADDR, ppnam, 506);
Z4_AT(PARSED_ADDR, secline, 535);
Z4_AT(PARSED_ADDR, line3, 576);
Z4_AT(PARSED_ADDR, urbin, 627);
Z4_AT(PARSED_ADDR, urb, 656);
Z4_AT(PARSED_ADDR, namekey, 685);
Z4_AT(PARSED_ADDR, numkey, 690);
Z4_AT(PARSED_ADDR, seckey, 695);
Z4_AT(PARSED_ADDR, numkey2, 700);
Z4_AT(PARSED_ADDR, punit, 705);
Z4_AT(PARSED_ADDR, punit2, 710);
Z4_AT(PARSED_ADDR, psnum2, 715);
Z4_AT(PARSED_ADDR, have, 724);
Z4_AT(PARSED_ADDR, have2, 725);
Z4_AT(PARSED_ADDR, spare, 726);
Z4_AT(PARSED_ADDR, dlvkind, 727);
Z4_AT(PARSED_ADDR, numfmt, 728);
Z4_AT(PARSED_ADDR, suffmt, 729);
Z4_AT(PARSED_ADDR, dirfmt, 730);
Z4_AT(PARSED_ADDR, unitfmt, 731);
Z4_AT(PARSED_ADDR, options, 732);
Z4_AT(PARSED_ADDR, notes, 733);
Z4_AT(PARSED_ADDR, notes2, 734);
Z4_AT(PARSED_ADDR, secraw, 735);
Z4_AT(PARSED_ADDR, adl1std, 786);
Z4_AT(PARSED_ADDR, adl1key, 837);
Z4_AT(PARSED_ADDR, line3raw, 842);
Z4_AT(PARSED_ADDR, notmil, 893);
Z4_AT(PARSED_ADDR, addon, 896);
Z4_AT(PARSED_ADDR, notes3, 900);
Z4_AT(PARSED_ADDR, notes4, 901);
Z4_AT(PARSED_ADDR, finance, 902);
Z4_AT(PARSED_ADDR, citykey, 905);
Z4_AT(PARSED_ADDR, altcount, 912);
Z4_AT(PARSED_ADDR, altcity, 916);
Z4_AT(PARSED_ADDR, exactll, 1630);
Z4_SIZE(LINE_REC, 560);
Z4_AT(LINE_REC, inflags, 0);
Z4_AT(LINE_REC, rectype, 1);
Z4_AT(LINE_REC, milcode, 2);
Z4_AT(LINE_REC, milnum, 3);
Z4_AT(LINE_REC, flags1, 6);
Z4_AT(LINE_REC, flags2, 7);
Z4_AT(LINE_REC, flags3, 8);
Z4_AT(LINE_REC, flags4, 9);
Z4_AT(LINE_REC, flags5, 10);
Z4_AT(LINE_REC, secnum, 11);
Z4_AT(LINE_REC, route, 20);
Z4_AT(LINE_REC, predir, 24);
Z4_AT(LINE_REC, prename, 27);
Z4_AT(LINE_REC, sufname, 30);
Z4_AT(LINE_REC, suffix, 35);
Z4_AT(LINE_REC, postname, 40);
Z4_AT(LINE_REC, postdir, 43);
Z4_AT(LINE_REC, unit, 46);
Z4_AT(LINE_REC, unit2, 51);
Z4_AT(LINE_REC, secnum2, 56);
Z4_AT(LINE_REC, width1, 65);
Z4_AT(LINE_REC, street, 66);
Z4_AT(LINE_REC, width2, 120);
Z4_AT(LINE_REC, sectext, 124);
Z4_AT(LINE_REC, width3, 175);
Z4_AT(LINE_REC, line3text, 176);
Z4_AT(LINE_REC, primary, 227);
Z4_AT(LINE_REC, outpredir, 238);
Z4_AT(LINE_REC, outstreet, 241);
Z4_AT(LINE_REC, outsuffix, 270);
Z4_AT(LINE_REC, outpostdir, 275);
Z4_AT(LINE_REC, city, 278);
Z4_AT(LINE_REC, state, 307);
Z4_AT(LINE_REC, zip, 338);
Z4_AT(LINE_REC, zip4, 344);
Z4_AT(LINE_REC, line1, 349);
Z4_AT(LINE_REC, line2, 400);
Z4_AT(LINE_REC, line3, 451);
Z4_AT(LINE_REC, lastline, 502);
Z4_AT(LINE_REC, carrier, 553);
Z4_SIZE(RANGE_TEST, 41);
Z4_AT(RANGE_TEST, number, 0);
Z4_AT(RANGE_TEST, low, 12);
Z4_AT(RANGE_TEST, high, 24);
Z4_AT(RANGE_TEST, oddeven, 36);
Z4_AT(RANGE_TEST, mark, 37);
Z4_AT(RANGE_TEST, hyphmix, 38);
Z4_AT(RANGE_TEST, hyphinside, 39);
Z4_AT(RANGE_TEST, zeromix, 40);
Z4_SIZE(STACK_ENTRY, 8);
Z4_AT(STACK_ENTRY, block, 0);
Z4_AT(STACK_ENTRY, offset, 4);
Z4_AT(STACK_ENTRY, spare, 6);

/* Records with pointer fields, 64-bit build (pointers 8 bytes wide). */
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
Z4_SIZE(ENGINE_REQ, 14824);
Z4_AT(ENGINE_REQ, operation, 0);
Z4_AT(ENGINE_REQ, mode, 1);
Z4_AT(ENGINE_REQ, iadl1_max, 2);
Z4_AT(ENGINE_REQ, iadl1, 3);
Z4_AT(ENGINE_REQ, iadl2_max, 54);
Z4_AT(ENGINE_REQ, iadl2, 55);
Z4_AT(ENGINE_REQ, iadl3_max, 106);
Z4_AT(ENGINE_REQ, iadl3, 107);
Z4_AT(ENGINE_REQ, iprurb, 158);
Z4_AT(ENGINE_REQ, ictyi, 187);
Z4_AT(ENGINE_REQ, istai, 238);
Z4_AT(ENGINE_REQ, izipc, 241);
Z4_AT(ENGINE_REQ, ppnum, 252);
Z4_AT(ENGINE_REQ, sadl1, 263);
Z4_AT(ENGINE_REQ, psnum, 314);
Z4_AT(ENGINE_REQ, prote, 323);
Z4_AT(ENGINE_REQ, zip5, 327);
Z4_AT(ENGINE_REQ, iaddon, 333);
Z4_AT(ENGINE_REQ, vcity, 338);
Z4_AT(ENGINE_REQ, vcityname, 389);
Z4_AT(ENGINE_REQ, vstabbr, 418);
Z4_AT(ENGINE_REQ, vstate, 421);
Z4_AT(ENGINE_REQ, sadl2, 452);
Z4_AT(ENGINE_REQ, punit, 503);
Z4_AT(ENGINE_REQ, sadl3, 508);
Z4_AT(ENGINE_REQ, ppre1, 559);
Z4_AT(ENGINE_REQ, ppre2, 562);
Z4_AT(ENGINE_REQ, psuf1, 565);
Z4_AT(ENGINE_REQ, psuf2, 570);
Z4_AT(ENGINE_REQ, ppst1, 575);
Z4_AT(ENGINE_REQ, ppst2, 578);
Z4_AT(ENGINE_REQ, ppnam, 581);
Z4_AT(ENGINE_REQ, secline, 610);
Z4_AT(ENGINE_REQ, line3text, 651);
Z4_AT(ENGINE_REQ, streetkey, 702);
Z4_AT(ENGINE_REQ, numberkey, 707);
Z4_AT(ENGINE_REQ, seckey, 712);
Z4_AT(ENGINE_REQ, numberkey2, 717);
Z4_AT(ENGINE_REQ, urbname, 722);
Z4_AT(ENGINE_REQ, pmb, 751);
Z4_AT(ENGINE_REQ, pmbnum, 755);
Z4_AT(ENGINE_REQ, punit2, 764);
Z4_AT(ENGINE_REQ, psnum2, 769);
Z4_AT(ENGINE_REQ, pflags, 778);
Z4_AT(ENGINE_REQ, misc, 789);
Z4_AT(ENGINE_REQ, dadl1, 918);
Z4_AT(ENGINE_REQ, dadl2, 969);
Z4_AT(ENGINE_REQ, dadl3, 1020);
Z4_AT(ENGINE_REQ, dprurb, 1071);
Z4_AT(ENGINE_REQ, dlast, 1100);
Z4_AT(ENGINE_REQ, dctys, 1151);
Z4_AT(ENGINE_REQ, dstas, 1180);
Z4_AT(ENGINE_REQ, dctya, 1183);
Z4_AT(ENGINE_REQ, dstaa, 1212);
Z4_AT(ENGINE_REQ, abcty, 1215);
Z4_AT(ENGINE_REQ, addon, 1244);
Z4_AT(ENGINE_REQ, elot_num, 1249);
Z4_AT(ENGINE_REQ, elot_code, 1254);
Z4_AT(ENGINE_REQ, county, 1255);
Z4_AT(ENGINE_REQ, citykey, 1259);
Z4_AT(ENGINE_REQ, urbcode, 1266);
Z4_AT(ENGINE_REQ, finance, 1273);
Z4_AT(ENGINE_REQ, foot, 1276);
Z4_AT(ENGINE_REQ, respn, 1308);
Z4_AT(ENGINE_REQ, nread, 1310);
Z4_AT(ENGINE_REQ, spare16, 1312);
Z4_AT(ENGINE_REQ, multikind, 1314);
Z4_AT(ENGINE_REQ, retcc, 1316);
Z4_AT(ENGINE_REQ, mlevl, 1317);
Z4_AT(ENGINE_REQ, pattern, 1318);
Z4_AT(ENGINE_REQ, ziphigh, 1319);
Z4_AT(ENGINE_REQ, ziplow, 1325);
Z4_AT(ENGINE_REQ, llclass, 1331);
Z4_AT(ENGINE_REQ, dpbc, 1332);
Z4_AT(ENGINE_REQ, rangedpbc, 1336);
Z4_AT(ENGINE_REQ, rangelow, 1340);
Z4_AT(ENGINE_REQ, rangehigh, 1351);
Z4_AT(ENGINE_REQ, auto_zone_ind, 1362);
Z4_AT(ENGINE_REQ, keys, 1368);
Z4_AT(ENGINE_REQ, zipflag, 1376);
Z4_AT(ENGINE_REQ, llexact, 1377);
Z4_AT(ENGINE_REQ, recs, 1384);
Z4_AT(ENGINE_REQ, fincount, 14312);
Z4_AT(ENGINE_REQ, llk_rc, 14314);
Z4_AT(ENGINE_REQ, llk_ind, 14316);
Z4_AT(ENGINE_REQ, reserved, 14317);
Z4_SIZE(MATCH_CTX, 3944);
Z4_AT(MATCH_CTX, slots, 0);
Z4_AT(MATCH_CTX, stack, 8);
Z4_AT(MATCH_CTX, respn, 16);
Z4_AT(MATCH_CTX, nread, 18);
Z4_AT(MATCH_CTX, pattern, 20);
Z4_AT(MATCH_CTX, retcc, 21);
Z4_AT(MATCH_CTX, ctlflags, 22);
Z4_AT(MATCH_CTX, foot, 23);
Z4_AT(MATCH_CTX, vcity, 55);
Z4_AT(MATCH_CTX, vstate, 106);
Z4_AT(MATCH_CTX, zipcity, 137);
Z4_AT(MATCH_CTX, zipstate, 166);
Z4_AT(MATCH_CTX, abbrcity, 169);
Z4_AT(MATCH_CTX, urbname, 198);
Z4_AT(MATCH_CTX, zip, 227);
Z4_AT(MATCH_CTX, citykey, 233);
Z4_AT(MATCH_CTX, urbkey, 240);
Z4_AT(MATCH_CTX, finance, 247);
Z4_AT(MATCH_CTX, nfinance, 252);
Z4_AT(MATCH_CTX, finlist, 256);
Z4_AT(MATCH_CTX, respkind, 316);
Z4_AT(MATCH_CTX, scanflags, 318);
Z4_AT(MATCH_CTX, zipscope, 319);
Z4_AT(MATCH_CTX, lowzip, 320);
Z4_AT(MATCH_CTX, highzip, 326);
Z4_AT(MATCH_CTX, zipbyte, 332);
Z4_AT(MATCH_CTX, zipcount, 336);
Z4_AT(MATCH_CTX, ziplist, 340);
Z4_AT(MATCH_CTX, autozone, 3940);
Z4_AT(MATCH_CTX, llmatch, 3941);
#endif

#undef Z4_SIZE
#undef Z4_AT
#undef ZM_PIN

/* Runs internal routine service (0-13) on records the caller supplies, p1
   to p5 as the service reads them: 0 name key (text, 4-byte key), 1
   standardization (PARSED_ADDR), 2 number key (text, 5-byte key), 3
   number-range test (RANGE_TEST), 4 line builder (PARSED_ADDR, LINE_REC), 5
   engine request (ENGINE_REQ), 6 last-line step (PARSED_ADDR, MATCH_CTX and
   three engine records), 7 record scan (PARSED_ADDR, MATCH_CTX), 8
   similarity score (two texts), 9 header unscrambling (block, address of its
   32-bit length), 10-13 the address, city-state, ZIP5 and cross-reference
   file operations (address of the operation letter, then its arguments).
   -1 for any other service number and for a null pointer where the service
   needs a record or text. */
int z4scall(int service, void* p1, void* p2, void* p3, void* p4, void* p5);
int z4scallSTD(int service, void* p1, void* p2, void* p3, void* p4, void* p5);

int z4DpvSTD(DPV_QUERY_REC* query);
int z4DpvGetCodeSTD(int table);
int z4DpvIsConfirmedSTD(int table);
const char* z4DpvGetFootnotesSTD(void);
int z4DpvGetDlvryTypeSTD(void);
int z4DpvGetDropCntSTD(void);
int z4DpvGetNDDValueSTD(void);
int z4DpvGetNSRValueSTD(void);
const char* z4DpvGetDateSTD(void);
int z4DpvGetLastErrorCodeSTD(void);
const char* z4DpvGetLastErrorMsgSTD(void);
int z4DpvGetOptionsSTD(int table);
int z4DpvIsOptionsSTD(int table, int bits);
int z4DpvSetOptionsSTD(int table, int value);
const char* z4DpvGetPathnameSTD(int table);
const char* z4DpvGetVersionSTD(void);
int z4DpvIsDataValidSTD(int table);
int z4DpvSetPathSTD(int table, const char* path);
int z4DpvResolveMultiRespSTD(ZIP4_PARM* parm);

/* SuiteLink: z4SLNKQuery finds the suite of the firm (dadl2) of a default
   match (retcc 32) and runs the inquiry again with it: 1 when it did ("A "
   in stelnkfoot), 0 when the block does not qualify or no suite was found
   ("00"), -1 when parm is null, the library is not open or SuiteLink is
   unusable. Only the first 3,096 bytes of parm are written. Dates and texts
   belong to the library. */
int z4SLNKQuery(ZIP4_PARM* parm);
int z4SLNKIsConfirmed(int unused);
int z4SLNKIsOpen(int file);
int z4SLNKIsDataValid(int unused);
const char* z4SLNKGetDate(int file);
int z4SLNKGetError(void);
const char* z4SLNKGetErrorMsg(void);
int z4SLNKGetOptions(int which);
int z4SLNKIsOptions(int which, int bits);
const char* z4SLNKGetPathname(int file);
const char* z4SLNKGetVersion(void);
int z4SLNKSetOptions(int which, int value);
int z4SLNKSetPathname(int file, const char* path);

int z4SLNKQuerySTD(ZIP4_PARM* parm);
int z4SLNKIsConfirmedSTD(int unused);
int z4SLNKIsOpenSTD(int file);
int z4SLNKIsDataValidSTD(int unused);
const char* z4SLNKGetDateSTD(int file);
int z4SLNKGetErrorSTD(void);
const char* z4SLNKGetErrorMsgSTD(void);
int z4SLNKGetOptionsSTD(int which);
int z4SLNKIsOptionsSTD(int which, int bits);
const char* z4SLNKGetPathnameSTD(int file);
const char* z4SLNKGetVersionSTD(void);
int z4SLNKSetOptionsSTD(int which, int value);
int z4SLNKSetPathnameSTD(int file, const char* path);

/* The result of z4ABSQuery: an ADDR_REC of which only str_name (offset 28)
   is written, followed by the abbreviated delivery line; 254 bytes. Every
   other byte is left as the caller set it. */
typedef struct ABS_REC {
  ADDR_REC addr;
  char abbr_line[51]; /* at most 50 characters and the terminator */
} ABS_REC;

#ifdef __cplusplus
static_assert(sizeof(ABS_REC) == 254, "ABS_REC is 254 bytes");
static_assert(__builtin_offsetof(ABS_REC, addr.str_name) == 28, "str_name at 28");
static_assert(__builtin_offsetof(ABS_REC, abbr_line) == 203, "abbr_line at 203");
#endif

/* 1 when an abbreviated delivery line was built from the finished inquiry. */
int z4ABSQuery(ZIP4_PARM* parm, ABS_REC* result);
int z4ABSQuerySTD(ZIP4_PARM* parm, ABS_REC* result);

/* The geolocator: the request the library sends the module (39 bytes), the
   result the module fills and z4GEOLOCQuery copies out (2,954 bytes) and the
   module's information block (1,752 bytes). Texts are NUL-terminated within
   their fields; the meaning of the texts, the flags and the status byte is
   the module's. */
typedef struct GEOLOC_REQUEST {
  char zipc[6];
  char addon[5];
  char mpnum[11];
  char punit[5];
  char msnum[9];
  char foot_q;           /* 'Y' when footnote Q is set, else 'N' */
  char foot_y;           /* 'Y' when footnote Y is set, else 'N' */
  char general_delivery; /* 'Y' when stack record 0 has type 'G', else 'N' */
} GEOLOC_REQUEST;

typedef struct GEOLOC_ENTRY {
  char code[4];
  char name[31];
  char latitude[12];
  char longitude[12];
} GEOLOC_ENTRY;

#define GEOLOC_MAX_ENTRIES 50

typedef struct GEOLOC_RESULT {
  char status;   /* passed through from the module */
  char reserved;
  int16_t count; /* entries filled, at most GEOLOC_MAX_ENTRIES */
  GEOLOC_ENTRY entries[GEOLOC_MAX_ENTRIES];
} GEOLOC_RESULT;

typedef struct GEOLOC_INFO {
  char codes[1752];
} GEOLOC_INFO;

#ifdef __cplusplus
static_assert(sizeof(GEOLOC_REQUEST) == 39, "GEOLOC_REQUEST is 39 bytes");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, addon) == 6, "addon at 6");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, mpnum) == 11, "mpnum at 11");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, punit) == 22, "punit at 22");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, msnum) == 27, "msnum at 27");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, foot_q) == 36, "foot_q at 36");
static_assert(__builtin_offsetof(GEOLOC_REQUEST, general_delivery) == 38, "general_delivery at 38");
static_assert(sizeof(GEOLOC_ENTRY) == 59, "GEOLOC_ENTRY is 59 bytes");
static_assert(__builtin_offsetof(GEOLOC_ENTRY, name) == 4, "name at 4");
static_assert(__builtin_offsetof(GEOLOC_ENTRY, latitude) == 35, "latitude at 35");
static_assert(__builtin_offsetof(GEOLOC_ENTRY, longitude) == 47, "longitude at 47");
static_assert(sizeof(GEOLOC_RESULT) == 2954, "GEOLOC_RESULT is 2,954 bytes");
static_assert(__builtin_offsetof(GEOLOC_RESULT, count) == 2, "count at 2");
static_assert(__builtin_offsetof(GEOLOC_RESULT, entries) == 4, "entries at 4");
static_assert(sizeof(GEOLOC_INFO) == 1752, "GEOLOC_INFO is 1,752 bytes");
#endif

/* Both answer 0; z4GEOLOCInfo refuses a null block, z4GEOLOCQuery a null
   parameter block, and a null result block receives nothing. */
int z4GEOLOCInfo(GEOLOC_INFO* info);
int z4GEOLOCQuery(ZIP4_PARM* parm, GEOLOC_RESULT* result);
int z4GEOLOCInfoSTD(GEOLOC_INFO* info);
int z4GEOLOCQuerySTD(ZIP4_PARM* parm, GEOLOC_RESULT* result);

/* One ZIP+4 record of the last address scan as text cells (768 bytes). A
   text cell holds at most 15 characters of its source. */
typedef struct Z4U_RECORD {
  char prim_low[16];
  char prim_high[16];
  char std_pre_dir[8];   /* built pre-directional */
  char pre_dir[8];
  char pre_name[8];      /* directional that begins the street name */
  char str_name[64];
  char std_str_name[64]; /* built street name */
  char std_suffix[16];   /* built suffix */
  char suf_name[16];     /* suffix that belongs to the street name */
  char suffix[16];
  char std_post_dir[8];  /* built post-directional */
  char post_name[8];     /* directional that ends the street name */
  char post_dir[8];
  char unit[80];
  char sec_low[16];
  char sec_high[16];
  char sec_name[64];
  char zip[8];
  char addon_low[8];     /* four digits */
  char addon_high[80];   /* four digits */
  char spare_code[8];    /* always 000 */
  char carr_rt[8];
  char county[8];
  char spare_text[16];   /* always empty */
  char congress[8];
  char state_code[8];    /* one character: the state's number in the state table */
  char rec_type[8];      /* G P R S H F or blank; no terminator */
  char last_line[8];
  char urbanization[32];
  char sec_name_key[16]; /* name key of sec_name, 8 hexadecimal digits */
  char str_name_key[16]; /* name key of str_name, 8 hexadecimal digits */
  char flags[8][8];      /* the eight flag bytes, two hexadecimal digits each */
  char rec_number[16];   /* record number of the position */
  char rec_index[16];    /* index of the position */
  char toggle[8];        /* the record's toggle byte, two hexadecimal digits */
} Z4U_RECORD;

#ifdef __cplusplus
static_assert(sizeof(Z4U_RECORD) == 768, "Z4U_RECORD is 768 bytes");
static_assert(__builtin_offsetof(Z4U_RECORD, str_name) == 56, "str_name at 56");
static_assert(__builtin_offsetof(Z4U_RECORD, unit) == 256, "unit at 256");
static_assert(__builtin_offsetof(Z4U_RECORD, zip) == 432, "zip at 432");
static_assert(__builtin_offsetof(Z4U_RECORD, spare_code) == 528, "spare_code at 528");
static_assert(__builtin_offsetof(Z4U_RECORD, rec_type) == 584, "rec_type at 584");
static_assert(__builtin_offsetof(Z4U_RECORD, sec_name_key) == 632, "sec_name_key at 632");
static_assert(__builtin_offsetof(Z4U_RECORD, flags) == 664, "flags at 664");
static_assert(__builtin_offsetof(Z4U_RECORD, rec_number) == 728, "rec_number at 728");
static_assert(__builtin_offsetof(Z4U_RECORD, toggle) == 760, "toggle at 760");
#endif

/* The trace list of the last address scan; list may be null for the
   library's own. Texts belong to the library. */
int GetCountZ4U(void* list);
const char* GetMessageZ4U(void* list, int index, int line);
int EnumRecordZ4U(void* list, int index, Z4U_RECORD* out);
int IsFlagZ4U(void* list, int index, int group, int bit);
const char* EnumFlagZ4U(void* list, int row, int column);

int GetCountZ4USTD(void* list);
const char* GetMessageZ4USTD(void* list, int index, int line);
int EnumRecordZ4USTD(void* list, int index, Z4U_RECORD* out);
int IsFlagZ4USTD(void* list, int index, int group, int bit);
const char* EnumFlagZ4USTD(void* list, int row, int column);

#ifdef __cplusplus
}
#endif

#endif
