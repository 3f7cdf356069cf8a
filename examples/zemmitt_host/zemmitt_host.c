/* A small host of libZemmitt.so, in C: it loads the library with dlopen,
 * opens it with z4opencfg from a folder holding z4config.dat, reads an
 * inquiry file (one address a line: line1|line2|city|state|ZIP|
 * urbanization) and prints one result block per address. With SuiteLink on
 * it asks z4SLNKQuery after each inquiry (a firm matched to a building's
 * default gets its suite) and prints the SuiteLink footnote; with LACSLink
 * on it prints the LACSLink indicator and return code; with DPV on the DPV
 * code and footnotes.
 *
 *   zemmitt_host <config folder> <inquiry file> [<answer file>]
 *
 * Given an answer file (kind|class|ZIP+4|dpbc[|dpv], line n answering
 * inquiry n) it also compares each result's class, ZIP+4 and delivery-point
 * digits with the answer, and with DPV on the DPV code with a fifth field
 * (empty: no code), reports the inquiries that differ and exits with 1 when
 * any does. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "z4_host_blocks.h"
#include "zemmitt/zemmitt.h"

typedef int (*OpenFn)(Z4OPEN_PARM*);
typedef int (*InquiryFn)(ZIP4_PARM*);
typedef int (*CloseFn)(void);
typedef int (*ErrorFn)(Z4_ERROR*);
typedef int (*EnvFn)(Z4_ENV*);
typedef int (*CodeFn)(int);
typedef const char* (*FootnotesFn)(void);

typedef struct HostLibrary {
  void* handle;
  OpenFn open;
  InquiryFn inquire;
  CloseFn close;
  ErrorFn error;
  EnvFn env;
  CodeFn dpv_code;
  FootnotesFn dpv_footnotes;
  InquiryFn suite_query;
  int dpv_on, suitelink_on, lacslink_on;
} HostLibrary;

static void* HostSymbol(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == NULL) fprintf(stderr, "zemmitt_host: %s missing\n", name);
  return symbol;
}

static int HostLoad(HostLibrary* lib) {
  lib->handle = dlopen(ZEMMITT_HOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib->handle == NULL) {
    fprintf(stderr, "zemmitt_host: %s\n", dlerror());
    return 0;
  }
  *(void**)&lib->open = HostSymbol(lib->handle, "z4opencfg");
  *(void**)&lib->inquire = HostSymbol(lib->handle, "z4adrinq");
  *(void**)&lib->close = HostSymbol(lib->handle, "z4close");
  *(void**)&lib->error = HostSymbol(lib->handle, "z4geterror");
  *(void**)&lib->env = HostSymbol(lib->handle, "z4getenv");
  *(void**)&lib->dpv_code = HostSymbol(lib->handle, "z4DpvGetCode");
  *(void**)&lib->dpv_footnotes = HostSymbol(lib->handle, "z4DpvGetFootnotes");
  *(void**)&lib->suite_query = HostSymbol(lib->handle, "z4SLNKQuery");
  return lib->open && lib->inquire && lib->close && lib->error && lib->env && lib->dpv_code && lib->dpv_footnotes &&
         lib->suite_query;
}

/* The DPV code of the last inquiry, '\0' when it has none. */
static char HostDpvCode(HostLibrary* lib) {
  const int code = lib->dpv_code(0);
  return code == ' ' ? '\0' : (char)code;
}

/* What the library reports of the last inquiry beside the block. */
static Z4HostExtras HostExtras(const ZIP4_PARM* parm, HostLibrary* lib) {
  Z4HostExtras extras;
  memset(&extras, 0, sizeof extras);
  extras.footnotes = parm->footnotes;
  extras.lacslink_on = lib->lacslink_on;
  extras.suitelink_on = lib->suitelink_on;
  extras.suitelink = parm->stelnkfoot;
  extras.dpv_on = lib->dpv_on;
  if (lib->dpv_on) {
    const char* footnotes = lib->dpv_footnotes();
    extras.dpv_code = HostDpvCode(lib);
    extras.dpv_footnotes = footnotes != NULL ? footnotes : "";
  }
  return extras;
}

/* Asks every inquiry of the file (and, with SuiteLink on, the suite of a
 * firm matched to a building's default); the number that differ from the
 * answers. */
static int HostRun(HostLibrary* lib, FILE* inquiries, FILE* answers) {
  static ZIP4_PARM parm;
  char line[Z4_HOST_LINE_SIZE], answer[Z4_HOST_LINE_SIZE];
  int n = 0, differ = 0;
  while (fgets(line, sizeof line, inquiries) != NULL) {
    ++n;
    Z4HostFillInput(&parm, line);
    const int result = lib->inquire(&parm);
    if (result != 0) {
      Z4_ERROR error;
      memset(&error, 0, sizeof error);
      lib->error(&error);
      Z4HostPrintFailure(stdout, n, result, &error);
    }
    if (lib->suitelink_on) lib->suite_query(&parm);
    const Z4HostExtras extras = HostExtras(&parm, lib);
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

static int HostOpen(HostLibrary* lib, const char* folder) {
  static Z4OPEN_PARM open;
  Z4_ERROR error;
  open.fname = folder;
  const int answer = lib->open(&open);
  if (answer == 0) return 1;
  memset(&error, 0, sizeof error);
  lib->error(&error);
  fprintf(stderr, "zemmitt_host: z4opencfg answered %d: %s %s\n", answer, error.strErrorMessage,
          error.strDiagnostics);
  return 0;
}

static const char kUsage[] = "usage: zemmitt_host <config folder> <inquiry file> [<answer file>]\n";
static const char kHelp[] =
    "\n"
    "Opens libZemmitt.so with z4opencfg from the folder holding z4config.dat and\n"
    "prints one result block per line of the inquiry file\n"
    "(line1|line2|city|state|ZIP|urbanization); after a failed call the line\n"
    "\"inquiry N: z4adrinq failed (R): ...\" gives the library's z4geterror. With\n"
    "the answer file (kind|class|ZIP+4|dpbc[|dpv], line n answering inquiry n) it\n"
    "reports the inquiries whose class, ZIP+4, delivery-point digits or (with\n"
    "DPV on) DPV code differ, and exits with 1 when any does.\n";

int main(int argc, char** argv) {
  static HostLibrary lib;
  static Z4_ENV env;
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "%s", kUsage);
    return 2;
  }
  if (!HostLoad(&lib) || !HostOpen(&lib, argv[1])) return 1;
  FILE* inquiries = fopen(argv[2], "r");
  FILE* answers = argc == 4 ? fopen(argv[3], "r") : NULL;
  if (inquiries == NULL || (argc == 4 && answers == NULL)) {
    fprintf(stderr, "zemmitt_host: cannot read the inquiry or answer file\n");
    lib.close();
    return 1;
  }
  lib.env(&env);
  lib.dpv_on = env.dpvflag == 'Y' || env.dpvflag == 'y';
  lib.suitelink_on = env.stelnkflag == 'Y' || env.stelnkflag == 'y';
  lib.lacslink_on = env.llkflag == 'Y' || env.llkflag == 'y';
  const int differ = HostRun(&lib, inquiries, answers);
  fclose(inquiries);
  if (answers != NULL) fclose(answers);
  lib.close();
  return differ == 0 ? 0 : 1;
}
