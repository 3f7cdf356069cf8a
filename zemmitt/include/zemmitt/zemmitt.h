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

/* Runs internal routine service (0-13) on records the caller supplies, p1
   to p5 as the service reads them; -1 for any other service number and for
   a null pointer where the service needs a record or text. */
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
