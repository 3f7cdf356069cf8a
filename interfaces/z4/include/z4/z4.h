/*
 * The z4 address-matching interface: the parameter blocks that hosts
 * allocate and the z4 libraries (Zemmitt, tarnwick, Quorbit) read and fill in
 * place, and the functions every one of those libraries exports.
 *
 * Layout rules (they are the wire format between a host and any z4 library):
 * - Blocks are packed byte by byte, without padding. Integers are
 *   little-endian; int16 and int32 are signed.
 * - A text field is a fixed array whose width includes the terminating NUL:
 *   a field of width 51 holds at most 50 characters. Libraries write output
 *   texts NUL-terminated and never blank-fill them.
 * - Pointer fields point to caller-owned NUL-terminated texts. On a 32-bit
 *   build a pointer takes 4 bytes, giving the classic layout; on a 64-bit
 *   build pointers are native (8 bytes), so the offsets behind a pointer
 *   field move. Both layouts are pinned below.
 * - Reserved areas belong to the interface: a library writes into them only
 *   where its own documentation says so. Zero a block before its first use.
 *   The reserved tails are long enough for every z4 library's own fields.
 */
#ifndef Z4_Z4_H
#define Z4_Z4_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fixed text buffers of some exports (sizes with the terminator). */
#define Z4_DATE_SIZE 9        /* z4date: "YYYYMMDD" */
#define Z4_VERSION_SIZE 10    /* z4ver: "3.17.08.N" */
#define Z4_LLINE_MIN_SIZE 40  /* z4lline: at least this much room */
#define Z4_MMDDYYYY_SIZE 11   /* the header-date exports: "MM/DD/YYYY" */

#pragma pack(push, 1)

/* One ZIP+4 address record (response-stack entry, browse result). 203 bytes. */
typedef struct ADDR_REC {
  char detail_code;      /* 'D' */
  char zip_code[6];
  char update_key[11];
  char action_code;      /* 'A' */
  char rec_type;         /* F, G, H, P, R, S or blank */
  char carr_rt[5];
  char pre_dir[3];
  char str_name[29];
  char suffix[5];
  char post_dir[3];
  char prim_low[11];
  char prim_high[11];
  char prim_code;        /* blank, 'O', 'E', 'B' */
  char sec_name[41];
  char unit[5];
  char sec_low[9];
  char sec_high[9];
  char sec_code;
  char addon_low[5];
  char addon_high[5];
  char base_alt_code;    /* 'A' alternate, blank base */
  char lacs_status;      /* 'L' or blank */
  char finance[7];
  char state_abbrev[3];
  char county_no[4];
  char congress_dist[3];
  char municipality[7];
  char urbanization[7];
  char last_line[7];
} ADDR_REC;

/* One city-state record. 139 bytes. */
typedef struct CITY_REC {
  char detail_code;
  char zip_code[6];
  char city_key[7];
  char zip_class_code;   /* blank, 'P', 'M', 'U' */
  char city_name[29];
  char city_abbrev[14];
  char facility_cd;
  char mailing_name_ind;
  char last_line_num[7];
  char last_line_name[29];
  char city_delv_ind;
  char auto_zone_ind;
  char unique_zip_ind;
  char finance[7];
  char state_abbrev[3];
  char county_no[4];
  char county_name[26];
} CITY_REC;

/* The 32 footnote flags of an inquiry: a to z, then f0 to f5. A set flag
 * holds a non-blank character (its own upper-case letter for a to z). */
typedef struct Z4_FOOT {
  char a, b, c, d, e, f, g, h, i, j, k, l, m;
  char n, o, p, q, r, s, t, u, v, w, x, y, z;
  char f0, f1, f2, f3, f4, f5;
} Z4_FOOT;

/* Address inquiry block. In fields are set by the caller; Out fields are
 * written by the library. 4,065 bytes. */
typedef struct ZIP4_PARM {
  char rsvd0[4];
  char iadl1[51];        /* In: first address line (z4xrfinq11: 11-digit code) */
  char iadl2[51];        /* In */
  char ictyi[51];        /* In: city line */
  char istai[3];         /* In: state */
  char izipc[11];        /* In: ZIP Code or ZIP+4 */
  char iprurb[29];       /* In: urbanization */
  char iadl3[51];        /* In */
  char iddpv11[13];      /* In: delivery point code text */
  char rsvd1[85];
  char dadl3[51];        /* Out from here on */
  char dadl1[51];
  char dadl2[51];
  char dlast[51];
  char dprurb[29];
  char dctys[29];
  char dstas[3];
  char dctya[29];
  char abcty[14];
  char dstaa[3];
  char zipc[6];
  char addon[5];
  char dpbc[4];
  char cris[5];
  char county[4];
  int16_t respn;
  int8_t retcc;
  unsigned char adrkey[12]; /* binary, not terminated */
  char auto_zone_ind;
  char elot_num[5];
  char elot_code;
  char llk_rc[3];
  char llk_ind;
  char misc[129];
  char rsvd2[20];
  char ppnum[11];
  char psnum[9];
  char prote[4];
  char punit[5];
  char ppre1[3];
  char ppre2[3];
  char psuf1[5];
  char psuf2[5];
  char ppst1[3];
  char ppst2[3];
  char ppnam[29];
  char mpnum[11];
  char msnum[9];
  char pmb[4];
  char pmbnum[9];
  char mlevl;
  char footnotes[33];
  char stelnkfoot[4];
  char punit2[5];
  char psnum2[9];
  char rsvd3[10];
  Z4_FOOT foot;
  ADDR_REC stack[10];
  char rsvd4[969];
} ZIP4_PARM;

/* The last error, as z4geterror hands it out. 440 bytes. */
typedef struct Z4_ERROR {
  int32_t iErrorCode;
  char strErrorMessage[104];
  int32_t iFileCode;
  char strFileName[27];
  char strDiagnostics[301];
} Z4_ERROR;

/* Data folders of an open. Every field points to a caller-owned text.
 * 172 bytes on 32-bit builds, 344 on 64-bit builds. */
typedef struct CONFIG_PARM {
  const char* address1;
  const char* addrindex;
  const char* cdrom;
  const char* citystate;
  const char* crossref;
  const char* system;
  const char* elot;
  const char* elotindex;
  const char* llkpath;
  const char* ewspath;
  const char* dpvpath;
  const char* fnsnpath;
  const char* stelnkpath;
  const char* abrstpath;
  /* Reserved pointer slots. Zemmitt reads slot 0 as the out-of-range-alias
   * folder and slot 1 as the geolocator folder. */
  const char* rsvd[29];
} CONFIG_PARM;

/* The block of z4opencfg. Flags are single characters, 'Y' meaning on.
 * 748 bytes on 32-bit builds, 924 on 64-bit builds. */
typedef struct Z4OPEN_PARM {
  char rsvd1[50];
  int16_t status;        /* Out: 1 configuration folder, 2 paths, 9 neither */
  const char* fname;     /* In: folder that holds z4config.dat, or null/empty */
  CONFIG_PARM config;
  char ewsflag;
  char elotflag;
  char llkflag;
  char dpvflag;
  char systemflag;
  char rtsw[16];         /* run-time switch text, not necessarily terminated */
  char dpvtypeflag;
  char stelnkflag;
  char abrstflag;
  /* Reserved. Zemmitt reads byte 0 (out-of-range-alias flag), 1 (geolocator
   * flag), 2 (DPV type) and 3 (TRPFLAG). */
  char rsvd2[496];
} Z4OPEN_PARM;

/* The effective configuration, filled by z4getenv. Text fields are 301 bytes.
 * 7,733 bytes. */
typedef struct Z4_ENV {
  char strConfigFile[301];
  char address1[301];
  char addrindex[301];
  char cdrom[301];
  char citystate[301];
  char crossref[301];
  char system[301];
  char elot[301];
  char elotindex[301];
  char llkpath[301];
  char ewspath[301];
  char fnsnpath[301];
  char stelnkpath[301];
  char abrstpath[301];
  /* Reserved; Zemmitt writes its out-of-range-alias, geolocator, DPV and
   * library folders and the geolocator flag here. */
  char rsvd1[1208];
  char stelnkflag;
  char abrstflag;
  char ewsflag;
  char elotflag;
  char llkflag;
  char dpvflag;
  /* Reserved; Zemmitt writes its out-of-range-alias flag into byte 0. */
  char rsvd2[2305];
} Z4_ENV;

/* The block of z4getzip. 121 bytes. */
typedef struct GET_ZIPCODE_STRUCT {
  char input_cityst[51];
  char output_cityst[51];
  char low_zipcode[6];
  char high_zipcode[6];
  char finance_num[7];
} GET_ZIPCODE_STRUCT;

#pragma pack(pop)

/* Exported functions. Zemmitt exports each under a twin as well, whose name
 * ends in "STD", with the same arguments and result, for hosts that bind
 * that spelling; Quorbit and tarnwick have no STD twins. */

/* Copies the library's last error into *err and returns its error code
 * (0 when none). Works whether the library is open or not. */
int z4geterror(Z4_ERROR* err);
int z4geterrorSTD(Z4_ERROR* err);

/* Opens the library from its settings: 0 open, -1 already open, 1 the data
 * could not be opened, 4, 10, 13, 17, 18 the DPV, DDPV, SuiteLink,
 * abbreviated-street or geolocator step failed. */
int z4open(void);
int z4openSTD(void);

/* Turns the block into settings (a configuration folder, or every path and
 * flag), writes its status (1, 2 or 9) and opens; -1 when already open. */
int z4opencfg(Z4OPEN_PARM* parm);
int z4opencfgSTD(Z4OPEN_PARM* parm);

/* Closes what the library opened, also after a failed open: 0, or 1 when
 * nothing was open or a file failed to close. */
int z4close(void);
int z4closeSTD(void);

/* Closes completely when open; does nothing otherwise. Always 0. */
int z4remove(void);
int z4removeSTD(void);

/* Asks a running inquiry to stop; may be called from any thread. 0. */
int z4abort(void);
int z4abortSTD(void);

/* Copies the version text with its NUL (10 bytes) into out. 0. */
int z4ver(char* out);
int z4verSTD(char* out);

/* Fills *env from the current settings. 0. */
int z4getenv(Z4_ENV* env);
int z4getenvSTD(Z4_ENV* env);

/* The address inquiry: standardizes the input lines, finds the ZIP+4 and
 * fills the output fields and the first ten candidates of the stack. 2 not
 * open, 1 the engine failed, else 0 (the result code is in retcc). */
int z4adrinq(ZIP4_PARM* parm);
int z4adrinqSTD(ZIP4_PARM* parm);

/* The next ten candidates of the last inquiry into the stack (candidate k
 * into entry k modulo 10; entries past the last keep their content). 2 not
 * open, 1 a candidate could not be read, else 0. */
int z4scroll(ZIP4_PARM* parm);
int z4scrollSTD(ZIP4_PARM* parm);

/* Standardizes candidate index of the last inquiry into the output fields.
 * 2 not open, 1 for an index below 0 or not below respn or an engine
 * failure, else 0. */
int z4adrstd(ZIP4_PARM* parm, int index);
int z4adrstdSTD(ZIP4_PARM* parm, int index);

/* The 12-byte search key of the input (finance number, street key, number
 * key) into adrkey; no other field changes. 2 not open, 1 the engine
 * failed, else 0. */
int z4adrkey(ZIP4_PARM* parm);
int z4adrkeySTD(ZIP4_PARM* parm);

/* The current ZIP+4 of the old ZIP+4 code in iadl1, through the
 * cross-reference file: the output fields as an inquiry fills them, zipc
 * and cris of the record found, dpbc empty. 2 not open, 1 the engine failed,
 * else 0. */
int z4xrfinq(ZIP4_PARM* parm);
int z4xrfinqSTD(ZIP4_PARM* parm);

/* The records of the 11-digit delivery point code in iadl1 (ZIP Code,
 * add-on, delivery point digits) through the cross-reference file: every
 * number of a listed record whose delivery point digits give the code back
 * is a candidate; the stack entries carry the code's add-on; with a single
 * answer (retcc 31 or 32) zipc and cris are the record's. 2 not open, 1 a
 * null block or an engine failure, else 0. */
int z4xrfinq11(ZIP4_PARM* parm);
int z4xrfinq11STD(ZIP4_PARM* parm);

/* The city and state abbreviation in input_cityst ("CITY ST") resolved:
 * output_cityst the city's name and state, low_zipcode and high_zipcode its
 * ZIP Code range, finance_num its finance number. 2 not open, 1 the city is
 * not found (the output fields unchanged), else 0. */
int z4getzip(GET_ZIPCODE_STRUCT* block);
int z4getzipSTD(GET_ZIPCODE_STRUCT* block);

/* One last line "CITY ST ZIPCD" from dctya (city), dstaa (state) and zipc
 * (ZIP Code), any of which may be missing or wrong: the three checked
 * against each other, a city and state given their default ZIP Code, a
 * ZIP Code its city and state, a name that is not a mailing name replaced
 * by the ZIP Code's last-line name. out (at least Z4_LLINE_MIN_SIZE bytes)
 * receives at most 39 characters and a NUL; dctya and zipc are set from
 * the line. 0 a line was made, 1 a null block or no line (out unchanged;
 * also while the library is not open). */
int z4lline(ZIP4_PARM* parm, char* out);
int z4llineSTD(ZIP4_PARM* parm, char* out);

/* The ZIP+4 records of a finance area: z4adrget delivers the first at or
 * after the finance number in the first six characters of key, z4adrnxt and
 * z4adrprv the next and the previous one. Records not meant for delivery
 * are passed over. 2 not open, 1 no record (or no browse started), else 0.
 * tarnwick's z4adrget writes the finance number it chose back into key, and
 * its z4ctyget and z4ctynxt take a longer city block (tarnwick/tarnwick.h). */
#ifndef Z4_TARNWICK_SIGNATURES
int z4adrget(ADDR_REC* rec, const char* key);
#endif
int z4adrgetSTD(ADDR_REC* rec, const char* key);
int z4adrnxt(ADDR_REC* rec);
int z4adrnxtSTD(ADDR_REC* rec);
int z4adrprv(ADDR_REC* rec);
int z4adrprvSTD(ADDR_REC* rec);

/* The city names of the ZIP Codes, one entry a call: z4ctyget the first at
 * or after zip, z4ctynxt the next. 2 not open, 1 no record (the browse
 * ends), else 0. */
#ifndef Z4_TARNWICK_SIGNATURES
int z4ctyget(CITY_REC* rec, const char* zip);
#endif
int z4ctygetSTD(CITY_REC* rec, const char* zip);
#ifndef Z4_TARNWICK_SIGNATURES
int z4ctynxt(CITY_REC* rec);
#endif
int z4ctynxtSTD(CITY_REC* rec);

/* The data date "YYYYMMDD" into 9 bytes. 2 not open, else 0. */
int z4date(char* out);
int z4dateSTD(char* out);

/* Dates of the city-state file's header as "MM/DD/YYYY", cut to length - 1
 * characters; an empty text when the file or a valid date is missing. The
 * five-digit coded date is the expiry date plus 180 days. */
void getFiveDigitCodedDate(char* out, int length);
void getFiveDigitCodedDateSTD(char* out, int length);
void getLastMailDate(char* out, int length);
void getLastMailDateSTD(char* out, int length);
void getProductDate(char* out, int length);
void getProductDateSTD(char* out, int length);

/* ------------------------------------------------------------------------
 * Quorbit (libQuorbit.so), the bridge over the engine libraries, exports
 * every function under its plain name only: it has no STD twins. Where it
 * differs from the declarations above:
 * - z4date writes the data date as "MM/DD/YYYY": 10 bytes, without a
 *   terminator, so it needs a buffer of 10 bytes, not Z4_DATE_SIZE.
 * - z4opencfg reads four fields of its own from the reserved parts of the
 *   block: the NCOALink data folder in config.rsvd[Z4OPEN_RSVD_NCOAPATH] and
 *   the flags rsvd2[Z4OPEN_RSVD2_LOGFLAG] ('0' log level DISABLE, '1' INFO),
 *   rsvd2[Z4OPEN_RSVD2_NCOAFLAG] ('1' NCOALink wanted) and
 *   rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG] ('0' product name Quellar, else
 *   Carrowline).
 */
#define Z4OPEN_RSVD_NCOAPATH 1
#define Z4OPEN_RSVD2_LOGFLAG 473
#define Z4OPEN_RSVD2_NCOAFLAG 475
#define Z4OPEN_RSVD2_PRODUCTFLAG 482

/* tarnwick's switches in the reserved tail of the open block (indexes into
 * rsvd2; bytes 727 to 744 of the 32-bit layout). They overlap Quorbit's
 * fields above: each library reads its own. Letters are single characters;
 * the DPV bytes are read only when dpvflag is 'Y'. */
#define Z4OPEN_RSVD2_TWDIRTABLES 475 /* 'M' extended directory tables, 'D' and the second set */
#define Z4OPEN_RSVD2_TWRDIFLAG 476   /* 'Y' residential delivery indicator tables */
#define Z4OPEN_RSVD2_TWBGLOAD 477    /* 'Y' the second phase of the directory load runs in the background */
#define Z4OPEN_RSVD2_TWSTELNK 478    /* 'M' SuiteLink, 'D' SuiteLink with its second table */
#define Z4OPEN_RSVD2_TWDPVHSC 479    /* 'Y' DPV table dph.hsc */
#define Z4OPEN_RSVD2_TWDPVHSV 480    /* 'Y' dph.hsv */
#define Z4OPEN_RSVD2_TWDPVHSX 481    /* 'Y' dph.hsx and dph.hsr */
#define Z4OPEN_RSVD2_TWPROFILE 482   /* 'P' option profile 11, else 9 */
#define Z4OPEN_RSVD2_TWTHREADS 484   /* lookup interfaces: '1' to '9', or a raw count */
#define Z4OPEN_RSVD2_TWPRELOAD 485   /* 'Y' preload, 'S' load-all-SCF, 'B' both */
#define Z4OPEN_RSVD2_TWDPVMEMORY 486 /* '1' DPV shared, '2' in memory, else from disk */
#define Z4OPEN_RSVD2_TWDPVHSP 487    /* 'Y' dph.hsp */
#define Z4OPEN_RSVD2_TWDPVHSU 488    /* 'Y' dph.hsu */
#define Z4OPEN_RSVD2_TWDPVHSN 489    /* 'Y' dph.hsn */
#define Z4OPEN_RSVD2_TWDPVHST 490    /* 'Y' dph.hst */
#define Z4OPEN_RSVD2_TWDPVHSY 491    /* 'Y' dph.hsy and dph.hsz */
#define Z4OPEN_RSVD2_TWDPVHSD 492    /* 'Y' dph.hsd */

/* Quorbit's own exports. Dates are written without a terminator:
 * z4ewsdate, z4LLKGetDate, z4SuiteGetDate and z4Tolvanedpvgetdate write
 * "YYYYMMDD" (8 bytes), z4Tolvanever the engine's certified version (at most
 * 7 bytes). */
int z4ewsdate(char* out);
int z4LLKGetDate(char* out);
/* tarnwick declares its own z4SuiteGetDate, z4DpvAdrInq and z4ReloadDpv
 * (tarnwick/tarnwick.h, which sets Z4_TARNWICK_SIGNATURES). */
#ifndef Z4_TARNWICK_SIGNATURES
int z4SuiteGetDate(char* out);
#endif
int z4Tolvanedpvgetdate(char* out);
int z4Tolvanever(char* out);
const char* z4ProductName(void);

/* Quorbit's inquiries. z4adrmultiplelinesinq is z4adrinq; its two further
 * arguments are not read. z4xrfinq pages the NCOALink records filed under
 * the ZIP+4 of iadl1 (or zipc and addon when iadl1 is empty), ten stack
 * entries at a time, and z4scroll gives the next page of the calling
 * thread's lookup; both 1 for a key they refuse, else 0.
 * tarnwick's z4adrmultiplelinesinq takes text lines instead, and it exports
 * z4LoadAllScf and the street lists with C linkage (tarnwick/tarnwick.h):
 * Quorbit's forms of these four are declared only where
 * Z4_QUORBIT_SIGNATURES is defined (Quorbit's own sources and its hosts). */
#if defined(Z4_QUORBIT_SIGNATURES) && !defined(Z4_TARNWICK_SIGNATURES)
int z4adrmultiplelinesinq(ZIP4_PARM* parm, int32_t first, int32_t second);
#endif

/* Fields that Quorbit (and tarnwick) keep in the reserved areas of the
 * inquiry block: an index into rsvd2 or rsvd4, and the size of a text with
 * its terminator. Flags are one byte: 'Y', 'N' or a blank unless noted. */
#define Z4_RSVD2_ORIG_DP 0       /* delivery point digits before CASS */
#define Z4_ORIG_DP_SIZE 3
#define Z4_RSVD2_STELNK_RC 5     /* SuiteLink return code */
#define Z4_STELNK_RC_SIZE 3
#define Z4_RSVD2_GEO_IND 8       /* geocode found */
#define Z4_RSVD4_DPV_CMRA 454
#define Z4_RSVD4_DPV_IND 456     /* DPV indicator letter, blank when none */
#define Z4_RSVD4_DPV_FOOT 457    /* DPV footnote codes run together */
#define Z4_DPV_FOOT_SIZE 13
#define Z4_RSVD4_DPV_VACANT 470
#define Z4_RSVD4_DPV_NOSTAT 472
#define Z4_RSVD4_ABCTY_PREF 476  /* in: 'Y' puts the abbreviated city in dctya */
#define Z4_RSVD4_ABADL_PREF 477  /* in: 'Y' asks for abbreviated address lines */
#define Z4_RSVD4_ABCTY_SAME 493  /* 'Y' when dctya equals abcty */
#define Z4_RSVD4_RDI_FLAG 507    /* in: 'Y' asks for the residential indicator */
#define Z4_RSVD4_RDI_IND 508
#define Z4_RSVD4_ZIP5_IND 511    /* coded to five digits only */
#define Z4_RSVD4_POBOX_ONLY 512  /* PO Box delivery-only ZIP Code */
#define Z4_RSVD4_DPV_PBSA 514
#define Z4_RSVD4_DPV_NSL 516
#define Z4_RSVD4_DPV_DNA 518
#define Z4_RSVD4_DPV_THROWBACK 520
#define Z4_RSVD4_DPV_NDD 522
#define Z4_RSVD4_DPV_ENH 528     /* enhanced DPV return code letter */
#define Z4_RSVD4_DPV_DROP 530
#define Z4_RSVD4_GEO_FLAG 531    /* in: 'Y' asks for the geocode fields */
#define Z4_RSVD4_LATITUDE 532    /* IEEE double, degrees, unaligned */
#define Z4_RSVD4_LONGITUDE 540
#define Z4_RSVD4_COUNTY_NAME 548
#define Z4_COUNTY_NAME_SIZE 26
#define Z4_RSVD4_DPV_NDD_DAYS 574
#define Z4_DPV_NDD_DAYS_SIZE 8
#define Z4_RSVD4_DPV_NOSTAT_RSN 582
#define Z4_DPV_NOSTAT_RSN_SIZE 3

/* tarnwick's further fields of the inquiry block's reserved tail, beside the
 * ones above that it shares with Quorbit. It reads and writes the shared ones
 * through the names above: Z4_RSVD2_ORIG_DP receives the delivery-point
 * indicator ("99" or empty), Z4_RSVD4_DPV_CMRA, Z4_RSVD4_DPV_VACANT,
 * Z4_RSVD4_DPV_NOSTAT, Z4_RSVD4_DPV_PBSA, Z4_RSVD4_DPV_NSL, Z4_RSVD4_DPV_DNA,
 * Z4_RSVD4_DPV_THROWBACK, Z4_RSVD4_DPV_NDD and Z4_RSVD4_DPV_DROP the answers
 * of the DPV tables asked for below, Z4_RSVD4_DPV_ENH the confirmation as
 * reported, Z4_RSVD4_ABCTY_PREF is its standardization switch and
 * Z4_RSVD4_ABCTY_SAME its 'Y'/'N' answer whether the result was
 * standardized. Its DPV footnote text at Z4_RSVD4_DPV_FOOT is made of whole
 * two-character codes without a terminator and ends before its inquiry
 * switches (Z4_TARNWICK_DPV_FOOT_ROOM bytes). Answers are 'Y'/'N' unless
 * noted; a switch is on when it holds 'Y' unless noted. */
#define Z4_RSVD4_HIGHRISE_DFLT 449  /* out: the match is a highrise default */
#define Z4_RSVD4_DPV_SWITCH 450     /* in: 'Y' DPV with the table asks below, 'N' no DPV */
#define Z4_RSVD4_LLK_IND 451        /* out: LACSLink indicator */
#define Z4_RSVD4_LLK_RC 452         /* out: LACSLink return code, two characters */
#define Z4_LLK_RC_LENGTH 2
#define Z4_RSVD4_DPV_RSVD 455       /* out: reserved letter of the DPV answer (blank) */
#define Z4_TARNWICK_DPV_FOOT_ROOM 10
#define Z4_RSVD4_CAND_LIST 467      /* in: every candidate goes to the response stack */
#define Z4_RSVD4_ASK_HSC 468        /* in: ask the CMRA table */
#define Z4_RSVD4_ASK_HSV 469        /* in: ask the vacant table */
#define Z4_RSVD4_ASK_HSX 471        /* in: ask the no-stat table */
#define Z4_RSVD4_STELNK_IND 473     /* out: SuiteLink indicator */
#define Z4_RSVD4_STELNK_CODE 474    /* out: SuiteLink code, two characters */
#define Z4_STELNK_CODE_LENGTH 2
/* The byte of Z4_RSVD4_ABADL_PREF. tarnwick reads it as its alternate-order
 * switch, which also orders the detail records of a match: a meaning of its
 * own rather than a request for abbreviated lines, hence a name of its own. */
#define Z4_RSVD4_ALT_ORDER 477      /* in: alternate order */
#define Z4_RSVD4_STELNK_ON 478      /* in: SuiteLink for this inquiry */
#define Z4_RSVD4_BOX_KIND 479       /* out: "PO", "RR" or "HC", two characters */
#define Z4_BOX_KIND_LENGTH 2
#define Z4_RSVD4_BOX_NUM 482        /* out: the box or route number */
#define Z4_BOX_NUM_LENGTH 10
#define Z4_RSVD4_POOL_SLOT 494      /* in/out: int32, the pool's affinity slot, unaligned */
#define Z4_RSVD4_DPV_STEP 498       /* out: 'Y' the DPV step ran for the result */
#define Z4_RSVD4_COUNT_SET 499      /* out: 'Y' the lookup's count word is not 0 */
#define Z4_RSVD4_DATA_FLAG2 500     /* out: 'Y' the lookup's second flag is set */
#define Z4_RSVD4_RESULT_FLAG3 501   /* out: 'Y' the result's third flag is set */
#define Z4_RSVD4_ADDR_TYPE 502      /* out: address type digit (1 box, 2 street, 4 route) */
#define Z4_RSVD4_PMB_TYPE 503       /* out: private-mailbox kind digit, then a NUL */
#define Z4_RSVD4_LLK_OFF 504        /* in: 'N' turns LACSLink off for this inquiry */
#define Z4_RSVD4_NINE_DIGIT 505     /* out: the match came from the input's ZIP+4 */
#define Z4_RSVD4_SINGLE_MATCH 506   /* out: a single unlisted match of category 18 */
#define Z4_RSVD4_NINE_RESET 509     /* out: the ZIP+4 path reset the result */
#define Z4_RSVD4_ZIP5_CHECK 510     /* in: compute Z4_RSVD4_ZIP5_IND from the city's ZIP Codes */
#define Z4_RSVD4_ASK_HSP 513        /* in: ask the PBSA table */
#define Z4_RSVD4_ASK_HSU 515        /* in: ask the no-secure-location table */
#define Z4_RSVD4_ASK_HSN 517        /* in: ask the door-not-accessible table */
#define Z4_RSVD4_ASK_HST 519        /* in: ask the throwback table */
#define Z4_RSVD4_ASK_HSY 521        /* in: ask the no-delivery-days tables */
#define Z4_RSVD4_DPV_NDD_FLAG 523   /* out: int16, the no-delivery-days flag, unaligned */
#define Z4_RSVD4_ASK_HSR 525        /* in: ask the no-stat-reason table */
#define Z4_RSVD4_DPV_HSR 526        /* out: int16, the no-stat-reason answer, unaligned */
#define Z4_RSVD4_ASK_HSD 529        /* in: ask the drop table */

/* The engine's address-browsing dialog for iadl1, iadl3 and ictyi of the
 * block: 0 opened or updated, -2 null block, -4 no data folder, -1 no
 * browser could be made. z4AddressBrowserClose closes it; always 0. */
int z4AddressBrowser(ZIP4_PARM* parm);
int z4AddressBrowserClose(void);

/* Fixed answers of Quorbit: the DPV results of an inquiry reach the caller
 * inside the ZIP4_PARM. */
int z4adrgetByZip(ADDR_REC* rec, const char* zip);
int z4CloseDpv(void);
#ifndef Z4_TARNWICK_SIGNATURES
int z4DpvAdrInq(ZIP4_PARM* parm);
#endif
int z4DpvIsDisabled(void);
int z4DpvOpencfg(Z4OPEN_PARM* parm);
int z4EndBatch(void);
#ifndef Z4_TARNWICK_SIGNATURES
int z4ReloadDpv(void);
#endif
int z4DpvGetCode(int table);
int z4DpvIsConfirmed(int table);
int z4DpvGetLastErrorCode(void);
const char* z4DpvGetVersion(void);
const char* z4DpvGetFootnotes(void);
void z4DpvLoadToMemory(int flag);

/* ------------------------------------------------------------------------
 * Layout pins. A build whose compiler lays out a block differently fails
 * here, in every library and every host that includes this header.
 */
#ifdef __cplusplus
#define Z4_PIN(cond, what) static_assert(cond, what)
#else
#define Z4_PIN(cond, what) _Static_assert(cond, what)
#endif
#define Z4_AT(type, field, offset) Z4_PIN(offsetof(type, field) == (offset), #type "." #field " offset")
#define Z4_SIZE(type, size) Z4_PIN(sizeof(type) == (size), #type " size")

/* Blocks without pointer fields: the same on every build. */
Z4_SIZE(ADDR_REC, 203);
Z4_AT(ADDR_REC, detail_code, 0);
Z4_AT(ADDR_REC, zip_code, 1);
Z4_AT(ADDR_REC, update_key, 7);
Z4_AT(ADDR_REC, action_code, 18);
Z4_AT(ADDR_REC, rec_type, 19);
Z4_AT(ADDR_REC, carr_rt, 20);
Z4_AT(ADDR_REC, pre_dir, 25);
Z4_AT(ADDR_REC, str_name, 28);
Z4_AT(ADDR_REC, suffix, 57);
Z4_AT(ADDR_REC, post_dir, 62);
Z4_AT(ADDR_REC, prim_low, 65);
Z4_AT(ADDR_REC, prim_high, 76);
Z4_AT(ADDR_REC, prim_code, 87);
Z4_AT(ADDR_REC, sec_name, 88);
Z4_AT(ADDR_REC, unit, 129);
Z4_AT(ADDR_REC, sec_low, 134);
Z4_AT(ADDR_REC, sec_high, 143);
Z4_AT(ADDR_REC, sec_code, 152);
Z4_AT(ADDR_REC, addon_low, 153);
Z4_AT(ADDR_REC, addon_high, 158);
Z4_AT(ADDR_REC, base_alt_code, 163);
Z4_AT(ADDR_REC, lacs_status, 164);
Z4_AT(ADDR_REC, finance, 165);
Z4_AT(ADDR_REC, state_abbrev, 172);
Z4_AT(ADDR_REC, county_no, 175);
Z4_AT(ADDR_REC, congress_dist, 179);
Z4_AT(ADDR_REC, municipality, 182);
Z4_AT(ADDR_REC, urbanization, 189);
Z4_AT(ADDR_REC, last_line, 196);

Z4_SIZE(CITY_REC, 139);
Z4_AT(CITY_REC, detail_code, 0);
Z4_AT(CITY_REC, zip_code, 1);
Z4_AT(CITY_REC, city_key, 7);
Z4_AT(CITY_REC, zip_class_code, 14);
Z4_AT(CITY_REC, city_name, 15);
Z4_AT(CITY_REC, city_abbrev, 44);
Z4_AT(CITY_REC, facility_cd, 58);
Z4_AT(CITY_REC, mailing_name_ind, 59);
Z4_AT(CITY_REC, last_line_num, 60);
Z4_AT(CITY_REC, last_line_name, 67);
Z4_AT(CITY_REC, city_delv_ind, 96);
Z4_AT(CITY_REC, auto_zone_ind, 97);
Z4_AT(CITY_REC, unique_zip_ind, 98);
Z4_AT(CITY_REC, finance, 99);
Z4_AT(CITY_REC, state_abbrev, 106);
Z4_AT(CITY_REC, county_no, 109);
Z4_AT(CITY_REC, county_name, 113);

Z4_SIZE(Z4_FOOT, 32);
Z4_AT(Z4_FOOT, a, 0);
Z4_AT(Z4_FOOT, q, 16);
Z4_AT(Z4_FOOT, z, 25);
Z4_AT(Z4_FOOT, f0, 26);
Z4_AT(Z4_FOOT, f5, 31);

Z4_SIZE(ZIP4_PARM, 4065);
Z4_AT(ZIP4_PARM, rsvd0, 0);
Z4_AT(ZIP4_PARM, iadl1, 4);
Z4_AT(ZIP4_PARM, iadl2, 55);
Z4_AT(ZIP4_PARM, ictyi, 106);
Z4_AT(ZIP4_PARM, istai, 157);
Z4_AT(ZIP4_PARM, izipc, 160);
Z4_AT(ZIP4_PARM, iprurb, 171);
Z4_AT(ZIP4_PARM, iadl3, 200);
Z4_AT(ZIP4_PARM, iddpv11, 251);
Z4_AT(ZIP4_PARM, rsvd1, 264);
Z4_AT(ZIP4_PARM, dadl3, 349);
Z4_AT(ZIP4_PARM, dadl1, 400);
Z4_AT(ZIP4_PARM, dadl2, 451);
Z4_AT(ZIP4_PARM, dlast, 502);
Z4_AT(ZIP4_PARM, dprurb, 553);
Z4_AT(ZIP4_PARM, dctys, 582);
Z4_AT(ZIP4_PARM, dstas, 611);
Z4_AT(ZIP4_PARM, dctya, 614);
Z4_AT(ZIP4_PARM, abcty, 643);
Z4_AT(ZIP4_PARM, dstaa, 657);
Z4_AT(ZIP4_PARM, zipc, 660);
Z4_AT(ZIP4_PARM, addon, 666);
Z4_AT(ZIP4_PARM, dpbc, 671);
Z4_AT(ZIP4_PARM, cris, 675);
Z4_AT(ZIP4_PARM, county, 680);
Z4_AT(ZIP4_PARM, respn, 684);
Z4_AT(ZIP4_PARM, retcc, 686);
Z4_AT(ZIP4_PARM, adrkey, 687);
Z4_AT(ZIP4_PARM, auto_zone_ind, 699);
Z4_AT(ZIP4_PARM, elot_num, 700);
Z4_AT(ZIP4_PARM, elot_code, 705);
Z4_AT(ZIP4_PARM, llk_rc, 706);
Z4_AT(ZIP4_PARM, llk_ind, 709);
Z4_AT(ZIP4_PARM, misc, 710);
Z4_AT(ZIP4_PARM, rsvd2, 839);
Z4_AT(ZIP4_PARM, ppnum, 859);
Z4_AT(ZIP4_PARM, psnum, 870);
Z4_AT(ZIP4_PARM, prote, 879);
Z4_AT(ZIP4_PARM, punit, 883);
Z4_AT(ZIP4_PARM, ppre1, 888);
Z4_AT(ZIP4_PARM, ppre2, 891);
Z4_AT(ZIP4_PARM, psuf1, 894);
Z4_AT(ZIP4_PARM, psuf2, 899);
Z4_AT(ZIP4_PARM, ppst1, 904);
Z4_AT(ZIP4_PARM, ppst2, 907);
Z4_AT(ZIP4_PARM, ppnam, 910);
Z4_AT(ZIP4_PARM, mpnum, 939);
Z4_AT(ZIP4_PARM, msnum, 950);
Z4_AT(ZIP4_PARM, pmb, 959);
Z4_AT(ZIP4_PARM, pmbnum, 963);
Z4_AT(ZIP4_PARM, mlevl, 972);
Z4_AT(ZIP4_PARM, footnotes, 973);
Z4_AT(ZIP4_PARM, stelnkfoot, 1006);
Z4_AT(ZIP4_PARM, punit2, 1010);
Z4_AT(ZIP4_PARM, psnum2, 1015);
Z4_AT(ZIP4_PARM, rsvd3, 1024);
Z4_AT(ZIP4_PARM, foot, 1034);
Z4_AT(ZIP4_PARM, stack, 1066);
Z4_AT(ZIP4_PARM, rsvd4, 3096);

/* The reserved-area fields: the same on every build. */
Z4_AT(ZIP4_PARM, rsvd2[Z4_RSVD2_ORIG_DP], 839);
Z4_AT(ZIP4_PARM, rsvd2[Z4_RSVD2_STELNK_RC], 844);
Z4_AT(ZIP4_PARM, rsvd2[Z4_RSVD2_GEO_IND], 847);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_CMRA], 3550);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_IND], 3552);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_FOOT], 3553);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_VACANT], 3566);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NOSTAT], 3568);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ABCTY_PREF], 3572);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ABADL_PREF], 3573);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ABCTY_SAME], 3589);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_RDI_FLAG], 3603);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_RDI_IND], 3604);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ZIP5_IND], 3607);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_POBOX_ONLY], 3608);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_PBSA], 3610);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NSL], 3612);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_DNA], 3614);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_THROWBACK], 3616);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NDD], 3618);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_ENH], 3624);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_DROP], 3626);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_GEO_FLAG], 3627);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_LATITUDE], 3628);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_LONGITUDE], 3636);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_COUNTY_NAME], 3644);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NDD_DAYS], 3670);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NOSTAT_RSN], 3678);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_HIGHRISE_DFLT], 3545);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_SWITCH], 3546);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_LLK_IND], 3547);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_LLK_RC], 3548);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_RSVD], 3551);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_CAND_LIST], 3563);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSC], 3564);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSV], 3565);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSX], 3567);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_STELNK_IND], 3569);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_STELNK_CODE], 3570);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ALT_ORDER], 3573);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_STELNK_ON], 3574);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_BOX_KIND], 3575);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_BOX_NUM], 3578);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_POOL_SLOT], 3590);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_STEP], 3594);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_COUNT_SET], 3595);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DATA_FLAG2], 3596);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_RESULT_FLAG3], 3597);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ADDR_TYPE], 3598);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_PMB_TYPE], 3599);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_LLK_OFF], 3600);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_NINE_DIGIT], 3601);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_SINGLE_MATCH], 3602);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_NINE_RESET], 3605);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ZIP5_CHECK], 3606);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSP], 3609);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSU], 3611);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSN], 3613);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HST], 3615);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSY], 3617);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_NDD_FLAG], 3619);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSR], 3621);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_DPV_HSR], 3622);
Z4_AT(ZIP4_PARM, rsvd4[Z4_RSVD4_ASK_HSD], 3625);
Z4_PIN(Z4_RSVD4_DPV_FOOT + Z4_TARNWICK_DPV_FOOT_ROOM == Z4_RSVD4_CAND_LIST,
       "tarnwick's DPV footnotes end before its switches");
Z4_PIN(Z4_RSVD4_LLK_RC + Z4_LLK_RC_LENGTH == Z4_RSVD4_DPV_CMRA, "LACSLink code ends before the CMRA answer");
Z4_PIN(Z4_RSVD4_STELNK_CODE + Z4_STELNK_CODE_LENGTH == Z4_RSVD4_ABCTY_PREF, "SuiteLink code ends before the switches");
Z4_PIN(Z4_RSVD4_BOX_NUM + Z4_BOX_NUM_LENGTH <= Z4_RSVD4_ABCTY_SAME, "box number ends before the standardized answer");
Z4_PIN(Z4_RSVD4_DPV_NOSTAT_RSN + Z4_DPV_NOSTAT_RSN_SIZE <= 969, "rsvd4 holds its fields");

Z4_SIZE(Z4_ERROR, 440);
Z4_AT(Z4_ERROR, iErrorCode, 0);
Z4_AT(Z4_ERROR, strErrorMessage, 4);
Z4_AT(Z4_ERROR, iFileCode, 108);
Z4_AT(Z4_ERROR, strFileName, 112);
Z4_AT(Z4_ERROR, strDiagnostics, 139);

Z4_SIZE(Z4_ENV, 7733);
Z4_AT(Z4_ENV, strConfigFile, 0);
Z4_AT(Z4_ENV, address1, 301);
Z4_AT(Z4_ENV, addrindex, 602);
Z4_AT(Z4_ENV, cdrom, 903);
Z4_AT(Z4_ENV, citystate, 1204);
Z4_AT(Z4_ENV, crossref, 1505);
Z4_AT(Z4_ENV, system, 1806);
Z4_AT(Z4_ENV, elot, 2107);
Z4_AT(Z4_ENV, elotindex, 2408);
Z4_AT(Z4_ENV, llkpath, 2709);
Z4_AT(Z4_ENV, ewspath, 3010);
Z4_AT(Z4_ENV, fnsnpath, 3311);
Z4_AT(Z4_ENV, stelnkpath, 3612);
Z4_AT(Z4_ENV, abrstpath, 3913);
Z4_AT(Z4_ENV, rsvd1, 4214);
Z4_AT(Z4_ENV, stelnkflag, 5422);
Z4_AT(Z4_ENV, abrstflag, 5423);
Z4_AT(Z4_ENV, ewsflag, 5424);
Z4_AT(Z4_ENV, elotflag, 5425);
Z4_AT(Z4_ENV, llkflag, 5426);
Z4_AT(Z4_ENV, dpvflag, 5427);
Z4_AT(Z4_ENV, rsvd2, 5428);

Z4_SIZE(GET_ZIPCODE_STRUCT, 121);
Z4_AT(GET_ZIPCODE_STRUCT, input_cityst, 0);
Z4_AT(GET_ZIPCODE_STRUCT, output_cityst, 51);
Z4_AT(GET_ZIPCODE_STRUCT, low_zipcode, 102);
Z4_AT(GET_ZIPCODE_STRUCT, high_zipcode, 108);
Z4_AT(GET_ZIPCODE_STRUCT, finance_num, 114);

/* Blocks with pointer fields: one pin set per pointer width. */
#if UINTPTR_MAX == 0xFFFFFFFFu
/* 32-bit: the classic byte-exact layout. */
Z4_SIZE(CONFIG_PARM, 172);
Z4_AT(CONFIG_PARM, address1, 0);
Z4_AT(CONFIG_PARM, addrindex, 4);
Z4_AT(CONFIG_PARM, cdrom, 8);
Z4_AT(CONFIG_PARM, citystate, 12);
Z4_AT(CONFIG_PARM, crossref, 16);
Z4_AT(CONFIG_PARM, system, 20);
Z4_AT(CONFIG_PARM, elot, 24);
Z4_AT(CONFIG_PARM, elotindex, 28);
Z4_AT(CONFIG_PARM, llkpath, 32);
Z4_AT(CONFIG_PARM, ewspath, 36);
Z4_AT(CONFIG_PARM, dpvpath, 40);
Z4_AT(CONFIG_PARM, fnsnpath, 44);
Z4_AT(CONFIG_PARM, stelnkpath, 48);
Z4_AT(CONFIG_PARM, abrstpath, 52);
Z4_AT(CONFIG_PARM, rsvd, 56);

Z4_SIZE(Z4OPEN_PARM, 748);
Z4_AT(Z4OPEN_PARM, rsvd1, 0);
Z4_AT(Z4OPEN_PARM, status, 50);
Z4_AT(Z4OPEN_PARM, fname, 52);
Z4_AT(Z4OPEN_PARM, config, 56);
Z4_AT(Z4OPEN_PARM, config.rsvd, 112);
Z4_AT(Z4OPEN_PARM, ewsflag, 228);
Z4_AT(Z4OPEN_PARM, elotflag, 229);
Z4_AT(Z4OPEN_PARM, llkflag, 230);
Z4_AT(Z4OPEN_PARM, dpvflag, 231);
Z4_AT(Z4OPEN_PARM, systemflag, 232);
Z4_AT(Z4OPEN_PARM, rtsw, 233);
Z4_AT(Z4OPEN_PARM, dpvtypeflag, 249);
Z4_AT(Z4OPEN_PARM, stelnkflag, 250);
Z4_AT(Z4OPEN_PARM, abrstflag, 251);
Z4_AT(Z4OPEN_PARM, rsvd2, 252);
Z4_AT(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH], 116);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_LOGFLAG], 725);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_NCOAFLAG], 727);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG], 734);
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
/* 64-bit: the same fields in the same order, pointers 8 bytes wide. */
Z4_SIZE(CONFIG_PARM, 344);
Z4_AT(CONFIG_PARM, address1, 0);
Z4_AT(CONFIG_PARM, addrindex, 8);
Z4_AT(CONFIG_PARM, cdrom, 16);
Z4_AT(CONFIG_PARM, citystate, 24);
Z4_AT(CONFIG_PARM, crossref, 32);
Z4_AT(CONFIG_PARM, system, 40);
Z4_AT(CONFIG_PARM, elot, 48);
Z4_AT(CONFIG_PARM, elotindex, 56);
Z4_AT(CONFIG_PARM, llkpath, 64);
Z4_AT(CONFIG_PARM, ewspath, 72);
Z4_AT(CONFIG_PARM, dpvpath, 80);
Z4_AT(CONFIG_PARM, fnsnpath, 88);
Z4_AT(CONFIG_PARM, stelnkpath, 96);
Z4_AT(CONFIG_PARM, abrstpath, 104);
Z4_AT(CONFIG_PARM, rsvd, 112);

Z4_SIZE(Z4OPEN_PARM, 924);
Z4_AT(Z4OPEN_PARM, rsvd1, 0);
Z4_AT(Z4OPEN_PARM, status, 50);
Z4_AT(Z4OPEN_PARM, fname, 52);
Z4_AT(Z4OPEN_PARM, config, 60);
Z4_AT(Z4OPEN_PARM, config.rsvd, 172);
Z4_AT(Z4OPEN_PARM, ewsflag, 404);
Z4_AT(Z4OPEN_PARM, elotflag, 405);
Z4_AT(Z4OPEN_PARM, llkflag, 406);
Z4_AT(Z4OPEN_PARM, dpvflag, 407);
Z4_AT(Z4OPEN_PARM, systemflag, 408);
Z4_AT(Z4OPEN_PARM, rtsw, 409);
Z4_AT(Z4OPEN_PARM, dpvtypeflag, 425);
Z4_AT(Z4OPEN_PARM, stelnkflag, 426);
Z4_AT(Z4OPEN_PARM, abrstflag, 427);
Z4_AT(Z4OPEN_PARM, rsvd2, 428);
Z4_AT(Z4OPEN_PARM, config.rsvd[Z4OPEN_RSVD_NCOAPATH], 180);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_LOGFLAG], 901);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_NCOAFLAG], 903);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_PRODUCTFLAG], 910);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDIRTABLES], 903);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWRDIFLAG], 904);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWBGLOAD], 905);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWSTELNK], 906);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSC], 907);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSV], 908);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSX], 909);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWPROFILE], 910);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWTHREADS], 912);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWPRELOAD], 913);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY], 914);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSP], 915);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSU], 916);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSN], 917);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHST], 918);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSY], 919);
Z4_AT(Z4OPEN_PARM, rsvd2[Z4OPEN_RSVD2_TWDPVHSD], 920);
#else
#error "z4.h: unsupported pointer width"
#endif

/* tarnwick's host header pins its own block with them, then drops them. */
#ifndef Z4_TARNWICK_SIGNATURES
#undef Z4_SIZE
#undef Z4_AT
#undef Z4_PIN
#endif

#ifdef __cplusplus
}

/* Quorbit exports these with C++ linkage: their symbol names encode their
 * parameter lists (for example _Z12z4LoadAllScfi), and a host binds them by
 * those names. Quorbit's z4getzip has C++ linkage as well; since the
 * declaration above gives that name C linkage, its symbol is named here. */
#if defined(Z4_QUORBIT_SIGNATURES) && !defined(Z4_TARNWICK_SIGNATURES)
void z4LoadAllScf(int flag);
int z4streetNamesByCityZip(ADDR_REC* rec, CITY_REC* city);
int z4streetRangesByStreetName(ADDR_REC* rec);
#endif
#define Z4_QUORBIT_GETZIP_SYMBOL "_Z8z4getzipP18GET_ZIPCODE_STRUCT"
#endif

#endif /* Z4_Z4_H */
