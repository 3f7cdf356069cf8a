/* A small host of libQuorbit.so, in C: it loads the library with dlopen,
 * opens it with z4opencfg on a data folder of libTolvane.so (and, with
 * --xrf, an NCOALink data folder of libMoravex.so), and prints one result
 * block per address of an inquiry file (line1|line2|city|state|ZIP|
 * urbanization), in the form of examples/zemmitt_host, or the pages of the
 * cross-reference inquiry of each ZIP+4 code given.
 *
 *   quorbit_host <data folder> <inquiry file> [<answer file>]
 *   quorbit_host --xrf <data folder> <ncoalink folder> <ZIP+4> ...
 *
 * Give the data folders as absolute paths.
 *
 * Given an answer file (kind|class|ZIP+4|dpbc[|dpv], line n answering
 * inquiry n) it compares each result's class, ZIP+4, delivery-point digits
 * and, with a fifth field, DPV indicator, reports the inquiries that differ
 * and exits with 1 when any does. */
#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "z4/z4.h"
#include "z4_host_blocks.h"

typedef int (*OpenFn)(Z4OPEN_PARM*);
typedef int (*InquiryFn)(ZIP4_PARM*);
typedef int (*ErrorFn)(Z4_ERROR*);

typedef struct QuorbitLibrary {
  void* handle;
  OpenFn open;
  InquiryFn inquire;
  InquiryFn lookup;
  InquiryFn scroll;
  ErrorFn error;
} QuorbitLibrary;

static void* QuorbitSymbol(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == NULL) fprintf(stderr, "quorbit_host: %s missing\n", name);
  return symbol;
}

static int QuorbitLoad(QuorbitLibrary* lib) {
  lib->handle = dlopen(QUORBIT_HOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib->handle == NULL) {
    fprintf(stderr, "quorbit_host: %s\n", dlerror());
    return 0;
  }
  *(void**)&lib->open = QuorbitSymbol(lib->handle, "z4opencfg");
  *(void**)&lib->inquire = QuorbitSymbol(lib->handle, "z4adrinq");
  *(void**)&lib->lookup = QuorbitSymbol(lib->handle, "z4xrfinq");
  *(void**)&lib->scroll = QuorbitSymbol(lib->handle, "z4scroll");
  *(void**)&lib->error = QuorbitSymbol(lib->handle, "z4geterror");
  return lib->open && lib->inquire && lib->lookup && lib->scroll && lib->error;
}

static int QuorbitOpen(QuorbitLibrary* lib, const char* data, const char* ncoalink) {
  static Z4OPEN_PARM open;
  Z4_ERROR error;
  /* The engine takes one folder or all ten positions of the path list:
   * every folder of the block names the data folder. The block is packed:
   * the reserved pointers are written byte-wise. */
  const size_t folders[] = {offsetof(Z4OPEN_PARM, config.address1), offsetof(Z4OPEN_PARM, config.elot),
                            offsetof(Z4OPEN_PARM, config.llkpath),  offsetof(Z4OPEN_PARM, config.dpvpath),
                            offsetof(Z4OPEN_PARM, config.ewspath),  offsetof(Z4OPEN_PARM, config.stelnkpath),
                            offsetof(Z4OPEN_PARM, config.abrstpath), offsetof(Z4OPEN_PARM, config.rsvd)};
  for (size_t i = 0; i < sizeof folders / sizeof folders[0]; ++i) memcpy((char*)&open + folders[i], &data, sizeof data);
  open.rsvd2[Z4OPEN_RSVD2_LOGFLAG] = '0';
  if (ncoalink != NULL) {
    memcpy((char*)&open + offsetof(Z4OPEN_PARM, config.rsvd) + Z4OPEN_RSVD_NCOAPATH * sizeof ncoalink, &ncoalink,
           sizeof ncoalink);
    open.rsvd2[Z4OPEN_RSVD2_NCOAFLAG] = '1';
  }
  const int answer = lib->open(&open);
  if (answer == 0) return 1;
  memset(&error, 0, sizeof error);
  lib->error(&error);
  fprintf(stderr, "quorbit_host: z4opencfg answered %d: %s %s\n", answer, error.strErrorMessage,
          error.strDiagnostics);
  return 0;
}

/* The DPV indicator, '\0' for none. */
static char QuorbitDpvCode(const ZIP4_PARM* parm) {
  const char code = parm->rsvd4[Z4_RSVD4_DPV_IND];
  return code == ' ' ? '\0' : code;
}

/* The texts a block shows that the bridge keeps in the block's reserved
 * areas and flags, terminated. */
typedef struct QuorbitTexts {
  char footnotes[27];
  char suitelink[Z4_STELNK_RC_SIZE];
  char dpv_footnotes[Z4_DPV_FOOT_SIZE];
} QuorbitTexts;

/* The engine takes every data product whose folder the opening names, and
 * the host names them all: DPV, LACSLink and SuiteLink are on. */
static Z4HostExtras QuorbitExtras(const ZIP4_PARM* parm, QuorbitTexts* texts) {
  Z4HostExtras extras;
  const char* flags = &parm->foot.a;
  char* letter = texts->footnotes;
  for (int i = 0; i < 26; ++i) {
    if (flags[i] != ' ' && flags[i] != '\0') *letter++ = flags[i];
  }
  *letter = '\0';
  memcpy(texts->suitelink, parm->rsvd2 + Z4_RSVD2_STELNK_RC, sizeof texts->suitelink - 1);
  texts->suitelink[sizeof texts->suitelink - 1] = '\0';
  memcpy(texts->dpv_footnotes, parm->rsvd4 + Z4_RSVD4_DPV_FOOT, sizeof texts->dpv_footnotes - 1);
  texts->dpv_footnotes[sizeof texts->dpv_footnotes - 1] = '\0';
  memset(&extras, 0, sizeof extras);
  extras.footnotes = texts->footnotes;
  extras.lacslink_on = 1;
  extras.suitelink_on = 1;
  extras.suitelink = texts->suitelink;
  extras.dpv_on = 1;
  extras.dpv_code = QuorbitDpvCode(parm);
  extras.dpv_footnotes = texts->dpv_footnotes;
  return extras;
}

static int QuorbitRun(QuorbitLibrary* lib, FILE* inquiries, FILE* answers) {
  static ZIP4_PARM parm;
  QuorbitTexts texts;
  char line[Z4_HOST_LINE_SIZE], answer[Z4_HOST_LINE_SIZE];
  int n = 0, differ = 0;
  while (fgets(line, sizeof line, inquiries) != NULL) {
    ++n;
    Z4HostFillInput(&parm, line);
    /* Opened with a product flag other than '1', the bridge takes the last
     * line's ZIP Code from the ZIP Code field, not from the inquiry's. */
    Z4HostSetField(parm.zipc, sizeof parm.zipc, parm.izipc);
    const int result = lib->inquire(&parm);
    if (result != 0) {
      Z4_ERROR error;
      memset(&error, 0, sizeof error);
      lib->error(&error);
      Z4HostPrintFailure(stdout, n, result, &error);
    }
    const Z4HostExtras extras = QuorbitExtras(&parm, &texts);
    Z4HostPrintBlock(stdout, n, &parm, &extras);
    if (answers == NULL) continue;
    if (fgets(answer, sizeof answer, answers) == NULL || !Z4HostMatches(&parm, answer, &extras)) {
      printf("  DIFFERS from the expected answer\n");
      ++differ;
    }
  }
  printf("%d inquiries", n);
  if (answers != NULL) printf(", %d differ from the expected answers", differ);
  printf("\n");
  return differ;
}

static void QuorbitPrintRecord(const char* key, const ZIP4_PARM* parm, const ADDR_REC* entry) {
  printf("%s: type=%c primary=%s-%s(%c) pre=%s street=%s suffix=%s post=%s unit=%s secondary=%s-%s(%c) route=%s "
         "addon=%s-%s city=%s state=%s urbanization=%s\n",
         key, entry->rec_type, entry->prim_low, entry->prim_high, entry->prim_code, entry->pre_dir, entry->str_name,
         entry->suffix, entry->post_dir, entry->unit, entry->sec_low, entry->sec_high, entry->sec_code,
         entry->carr_rt, entry->addon_low, entry->addon_high, parm->dctya, entry->state_abbrev,
         entry->urbanization);
}

/* Every page of the lookup of each key. */
static int QuorbitPages(QuorbitLibrary* lib, char** keys, int count) {
  static ZIP4_PARM parm;
  for (int k = 0; k < count; ++k) {
    memset(&parm, 0, sizeof parm);
    Z4HostSetField(parm.iadl1, sizeof parm.iadl1, keys[k]);
    int result = lib->lookup(&parm);
    if (result != 0) {
      printf("%s: refused (%d)\n", keys[k], result);
      continue;
    }
    if (parm.respn == 0) printf("%s: no records\n", keys[k]);
    for (int page = 1; result == 0 && parm.respn != 0; ++page) {
      printf("%s: page %d of %d records\n", keys[k], page, parm.respn);
      for (int i = 0; i < 10 && parm.stack[i].detail_code == 'D'; ++i) QuorbitPrintRecord(keys[k], &parm, &parm.stack[i]);
      result = lib->scroll(&parm);
    }
  }
  return 0;
}

static int QuorbitXrf(QuorbitLibrary* lib, char** argv) {
  int count = 0;
  while (argv[4 + count] != NULL) ++count;
  return QuorbitOpen(lib, argv[2], argv[3]) ? QuorbitPages(lib, argv + 4, count) : 1;
}

static int QuorbitInquiries(QuorbitLibrary* lib, int argc, char** argv) {
  if (!QuorbitOpen(lib, argv[1], NULL)) return 1;
  FILE* inquiries = fopen(argv[2], "r");
  FILE* answers = argc == 4 ? fopen(argv[3], "r") : NULL;
  if (inquiries == NULL || (argc == 4 && answers == NULL)) {
    fprintf(stderr, "quorbit_host: cannot read the inquiry or answer file\n");
    if (inquiries != NULL) fclose(inquiries);
    return 1;
  }
  const int differ = QuorbitRun(lib, inquiries, answers);
  fclose(inquiries);
  if (answers != NULL) fclose(answers);
  return differ == 0 ? 0 : 1;
}

static const char kUsage[] =
    "usage: quorbit_host <data folder> <inquiry file> [<answer file>]\n"
    "       quorbit_host --xrf <data folder> <ncoalink folder> <ZIP+4> ...\n";
static const char kHelp[] =
    "\n"
    "Opens libQuorbit.so with z4opencfg on a data folder of libTolvane.so (every\n"
    "product folder of the block names it, so the engine uses every product the\n"
    "folder holds) and prints one result block per line of the inquiry file\n"
    "(line1|line2|city|state|ZIP|urbanization), in the form of zemmitt_host;\n"
    "after a failed call the line \"inquiry N: z4adrinq failed (R): ...\" gives\n"
    "the library's z4geterror. With the answer file it reports the inquiries\n"
    "that differ and exits with 1 when any does. --xrf prints the\n"
    "cross-reference pages (ten records each) of each ZIP+4 over an NCOALink\n"
    "data folder of libMoravex.so. Give the data folders as absolute paths.\n";

int main(int argc, char** argv) {
  static QuorbitLibrary lib;
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printf("%s%s", kUsage, kHelp);
    return 0;
  }
  const int xrf = argc > 1 && strcmp(argv[1], "--xrf") == 0;
  if ((xrf && argc < 5) || (!xrf && (argc < 3 || argc > 4))) {
    fprintf(stderr, "%s", kUsage);
    return 2;
  }
  if (!QuorbitLoad(&lib)) return 1;
  const int status = xrf ? QuorbitXrf(&lib, argv) : QuorbitInquiries(&lib, argc, argv);
  /* Unloading the bridge releases the engine objects while the engine
   * libraries are still whole. */
  dlclose(lib.handle);
  return status;
}
