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

#include "zemmitt/zemmitt.h"

#define HOST_LINE_SIZE 512
#define HOST_FIELDS 6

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

/* Copies text into a field of size bytes, cut to leave the terminator. */
static void HostSetField(char* field, size_t size, const char* text) {
  size_t length = strlen(text);
  if (length > size - 1) length = size - 1;
  memcpy(field, text, length);
  field[length] = '\0';
}

/* Splits line at '|' into fields (in place); the number of fields. */
static int HostSplit(char* line, char** fields, int max) {
  int count = 0;
  line[strcspn(line, "\r\n")] = '\0';
  fields[count++] = line;
  for (char* p = line; *p != '\0' && count < max; ++p) {
    if (*p == '|') {
      *p = '\0';
      fields[count++] = p + 1;
    }
  }
  return count;
}

static const char* HostClass(int retcc) {
  switch (retcc) {
    case 31: return "exact";
    case 32: return "default";
    case 22: return "multiple";
    case 21: return "notfound";
    default: return "other";
  }
}

/* The DPV code of the last inquiry, '\0' when it has none. */
static char HostDpvCode(HostLibrary* lib) {
  const int code = lib->dpv_code(0);
  return code == ' ' ? '\0' : (char)code;
}

static void HostPrint(int n, const ZIP4_PARM* parm, HostLibrary* lib) {
  printf("inquiry %d\n", n);
  printf("  retcc %d (%s)\n", parm->retcc, HostClass(parm->retcc));
  printf("  line1 %s\n  line2 %s\n  last %s\n", parm->dadl1, parm->dadl2, parm->dlast);
  printf("  zip4 %s%s%s\n", parm->zipc, parm->addon[0] != '\0' ? "-" : "", parm->addon);
  printf("  dpbc %s\n  route %s\n  footnotes %s\n", parm->dpbc, parm->cris, parm->footnotes);
  printf("  level %c\n", parm->mlevl != '\0' ? parm->mlevl : '-');
  if (lib->lacslink_on) printf("  lacslink %c %.2s\n", parm->llk_ind != '\0' ? parm->llk_ind : '-', parm->llk_rc);
  if (lib->suitelink_on) printf("  suitelink %.2s\n", parm->stelnkfoot);
  if (lib->dpv_on) {
    const char code = HostDpvCode(lib);
    printf("  dpv %c %s\n", code != '\0' ? code : '-', lib->dpv_footnotes() ? lib->dpv_footnotes() : "");
  }
  printf("  respn %d\n", parm->respn);
}

/* 1 when the result matches the answer line (kind|class|ZIP+4|dpbc, and
 * with DPV on a fifth field: the DPV code, empty for none). */
static int HostMatches(const ZIP4_PARM* parm, char* answer, HostLibrary* lib) {
  char* fields[5];
  char zip4[16];
  const int count = HostSplit(answer, fields, 5);
  if (count < 4) return 0;
  if (lib->dpv_on && count == 5) {
    const char code[2] = {HostDpvCode(lib), '\0'};
    if (strcmp(fields[4], code) != 0) return 0;
  }
  snprintf(zip4, sizeof zip4, "%s%s%s", parm->addon[0] != '\0' ? parm->zipc : "", parm->addon[0] != '\0' ? "-" : "",
           parm->addon);
  if (strcmp(fields[1], HostClass(parm->retcc)) != 0) return 0;
  if (strcmp(fields[2], zip4) != 0) return 0;
  return fields[2][0] == '\0' || strcmp(fields[3], parm->dpbc) == 0;
}

static void HostFillInput(ZIP4_PARM* parm, char* line) {
  char* fields[HOST_FIELDS] = {"", "", "", "", "", ""};
  HostSplit(line, fields, HOST_FIELDS);
  memset(parm, 0, sizeof *parm);
  HostSetField(parm->iadl1, sizeof parm->iadl1, fields[0]);
  HostSetField(parm->iadl2, sizeof parm->iadl2, fields[1]);
  HostSetField(parm->ictyi, sizeof parm->ictyi, fields[2]);
  HostSetField(parm->istai, sizeof parm->istai, fields[3]);
  HostSetField(parm->izipc, sizeof parm->izipc, fields[4]);
  HostSetField(parm->iprurb, sizeof parm->iprurb, fields[5]);
}

/* Asks every inquiry of the file (and, with SuiteLink on, the suite of a
 * firm matched to a building's default); the number that differ from the
 * answers. */
static int HostRun(HostLibrary* lib, FILE* inquiries, FILE* answers) {
  static ZIP4_PARM parm;
  char line[HOST_LINE_SIZE], answer[HOST_LINE_SIZE];
  int n = 0, differ = 0;
  while (fgets(line, sizeof line, inquiries) != NULL) {
    ++n;
    HostFillInput(&parm, line);
    if (lib->inquire(&parm) != 0) printf("inquiry %d: z4adrinq failed\n", n);
    if (lib->suitelink_on) lib->suite_query(&parm);
    HostPrint(n, &parm, lib);
    if (answers == NULL) continue;
    if (fgets(answer, sizeof answer, answers) == NULL || !HostMatches(&parm, answer, lib)) {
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

int main(int argc, char** argv) {
  static HostLibrary lib;
  static Z4_ENV env;
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: zemmitt_host <config folder> <inquiry file> [<answer file>]\n");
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
