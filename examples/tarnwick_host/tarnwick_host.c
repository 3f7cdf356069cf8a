/* A small host of libtarnwick.so, in C: it loads the library with dlopen,
 * opens it with z4opencfg on a data folder that z4_tarnwick_sample writes
 * (the directory tree with its dpv, suitelink and lacslink folders) with
 * DPV, LACSLink and SuiteLink on, and prints one result block per address
 * of an inquiry file (line1|line2|city|state|ZIP|urbanization) in the form
 * of examples/zemmitt_host.
 *
 *   tarnwick_host [--threads N] <data folder> <inquiry file> [<answer file>]
 *
 * With --threads N (1 to 79) the library keeps N lookup interfaces and N
 * threads share the file, each with an affinity slot of its own; the
 * blocks are printed in inquiry order all the same.
 *
 * Given an answer file (kind|class|ZIP+4|dpbc[|dpv], line n answering
 * inquiry n) it compares each result's class, ZIP+4, delivery-point digits
 * and, with a fifth field, DPV code, reports the inquiries that differ and
 * exits with 1 when any does. */
#define _POSIX_C_SOURCE 200809L /* open_memstream */

#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tarnwick/tarnwick.h"
#include "z4_host_blocks.h"

#define HOST_MAX_THREADS 79
/* The DPV table requests of the open block. */
static const int kHostDpvTables[] = {Z4OPEN_RSVD2_TWDPVHSC, Z4OPEN_RSVD2_TWDPVHSV, Z4OPEN_RSVD2_TWDPVHSX,
                                     Z4OPEN_RSVD2_TWDPVHSP, Z4OPEN_RSVD2_TWDPVHSU, Z4OPEN_RSVD2_TWDPVHSN,
                                     Z4OPEN_RSVD2_TWDPVHST, Z4OPEN_RSVD2_TWDPVHSY, Z4OPEN_RSVD2_TWDPVHSD};

typedef int (*OpenFn)(Z4OPEN_PARM*);
typedef int (*InquiryFn)(ZIP4_PARM*);
typedef int (*CloseFn)(void);
typedef int (*ErrorFn)(Z4_ERROR*);
typedef int (*EnvFn)(Z4_ENV*);

typedef struct HostLibrary {
  void* handle;
  OpenFn open;
  InquiryFn inquire;
  CloseFn close;
  ErrorFn error;
  EnvFn env;
  int dpv_on, suitelink_on, lacslink_on;
} HostLibrary;

/* One inquiry of the file: its line, its answer line (empty without an
 * answer file) and, once asked, its printed block. */
typedef struct HostInquiry {
  char line[Z4_HOST_LINE_SIZE];
  char answer[Z4_HOST_LINE_SIZE];
  char* block;
  size_t block_size;
  int differs;
} HostInquiry;

typedef struct HostInquiries {
  HostInquiry* items;
  int count;
  int with_answers;
} HostInquiries;

/* A thread's share of the file: inquiries first, first + step, ... */
typedef struct HostWorker {
  const HostLibrary* lib;
  HostInquiries* inquiries;
  int first;
  int step;
  int failed;
  pthread_t thread;
} HostWorker;

static void* HostSymbol(void* handle, const char* name) {
  void* symbol = dlsym(handle, name);
  if (symbol == NULL) fprintf(stderr, "tarnwick_host: %s missing\n", name);
  return symbol;
}

static int HostLoad(HostLibrary* lib) {
  lib->handle = dlopen(TARNWICK_HOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (lib->handle == NULL) {
    fprintf(stderr, "tarnwick_host: %s\n", dlerror());
    return 0;
  }
  *(void**)&lib->open = HostSymbol(lib->handle, "z4opencfg");
  *(void**)&lib->inquire = HostSymbol(lib->handle, "z4adrinq");
  *(void**)&lib->close = HostSymbol(lib->handle, "z4close");
  *(void**)&lib->error = HostSymbol(lib->handle, "z4geterror");
  *(void**)&lib->env = HostSymbol(lib->handle, "z4getenv");
  return lib->open && lib->inquire && lib->close && lib->error && lib->env;
}

/* The folder with a separator at its end, or a sub-folder of it: the
 * open's paths, kept until the library is closed. */
static char* HostPath(const char* folder, const char* sub) {
  const size_t length = strlen(folder), extra = strlen(sub);
  char* path = (char*)malloc(length + extra + 3);
  if (path == NULL) return NULL;
  memcpy(path, folder, length);
  size_t at = length;
  if (at == 0 || path[at - 1] != '/') path[at++] = '/';
  memcpy(path + at, sub, extra);
  at += extra;
  if (extra != 0) path[at++] = '/';
  path[at] = '\0';
  return path;
}

/* The byte 736 value of a count of interfaces: the raw count below '0',
 * the count above '0' beyond it. */
static char HostInterfaceByte(int threads) { return (char)(threads < '0' ? threads : threads + '0'); }

/* The open's paths: the directory, DPV, LACSLink and SuiteLink folders. */
static char* host_paths[4];

static void HostFreePaths(void) {
  for (size_t i = 0; i < sizeof host_paths / sizeof host_paths[0]; ++i) {
    free(host_paths[i]);
    host_paths[i] = NULL;
  }
}

static void HostFillOpen(Z4OPEN_PARM* open, const char* folder, int threads) {
  host_paths[0] = HostPath(folder, "");
  host_paths[1] = HostPath(folder, "dpv");
  host_paths[2] = HostPath(folder, "lacslink");
  host_paths[3] = HostPath(folder, "suitelink");
  open->config.address1 = host_paths[0];
  open->config.dpvpath = host_paths[1];
  open->config.llkpath = host_paths[2];
  open->config.stelnkpath = host_paths[3];
  open->dpvflag = 'Y';
  open->llkflag = 'Y';
  open->stelnkflag = 'Y';
  open->rsvd2[Z4OPEN_RSVD2_TWRDIFLAG] = 'Y';
  open->rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
  open->rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
  for (size_t i = 0; i < sizeof kHostDpvTables / sizeof kHostDpvTables[0]; ++i) open->rsvd2[kHostDpvTables[i]] = 'Y';
  open->rsvd2[Z4OPEN_RSVD2_TWTHREADS] = HostInterfaceByte(threads);
}

static int HostOpen(HostLibrary* lib, const char* folder, int threads) {
  static Z4OPEN_PARM open;
  static Z4_ENV env;
  Z4_ERROR error;
  HostFillOpen(&open, folder, threads);
  if (open.config.address1 == NULL || open.config.dpvpath == NULL || open.config.llkpath == NULL ||
      open.config.stelnkpath == NULL) {
    fprintf(stderr, "tarnwick_host: out of memory\n");
    HostFreePaths();
    return 0;
  }
  const int answer = lib->open(&open);
  if (answer != 0) {
    memset(&error, 0, sizeof error);
    lib->error(&error);
    fprintf(stderr, "tarnwick_host: z4opencfg answered %d: %s %s\n", answer, error.strErrorMessage,
            error.strDiagnostics);
    /* What a failed open built stays until the close. */
    lib->close();
    HostFreePaths();
    return 0;
  }
  lib->env(&env);
  lib->dpv_on = env.dpvflag == 'Y' || env.dpvflag == 'y';
  lib->suitelink_on = env.stelnkflag == 'Y' || env.stelnkflag == 'y';
  lib->lacslink_on = env.llkflag == 'Y' || env.llkflag == 'y';
  return 1;
}

/* The texts a block shows that the library keeps in the block's reserved
 * tail and flags, terminated. */
typedef struct HostTexts {
  char footnotes[27];
  char suitelink[Z4_STELNK_CODE_LENGTH + 1];
  char dpv_footnotes[Z4_TARNWICK_DPV_FOOT_ROOM + 1];
} HostTexts;

/* Copies up to size bytes of a tail text, stopping at a NUL. */
static void HostTailText(char* out, const char* tail, size_t size) {
  size_t length = 0;
  while (length < size && tail[length] != '\0') ++length;
  memcpy(out, tail, length);
  out[length] = '\0';
}

/* What the library reports beside the block's own fields. The LACSLink
 * answers go into the block's llk_ind and llk_rc, where the blocks are
 * printed from. */
static Z4HostExtras HostExtras(const HostLibrary* lib, ZIP4_PARM* parm, HostTexts* texts) {
  Z4HostExtras extras;
  const char* flags = &parm->foot.a;
  char* letter = texts->footnotes;
  for (int i = 0; i < 26; ++i) {
    if (flags[i] != ' ' && flags[i] != '\0') *letter++ = flags[i];
  }
  *letter = '\0';
  HostTailText(texts->suitelink, parm->rsvd4 + Z4_RSVD4_STELNK_CODE, sizeof texts->suitelink - 1);
  HostTailText(texts->dpv_footnotes, parm->rsvd4 + Z4_RSVD4_DPV_FOOT, Z4_TARNWICK_DPV_FOOT_ROOM);
  parm->llk_ind = parm->rsvd4[Z4_RSVD4_LLK_IND];
  HostTailText(parm->llk_rc, parm->rsvd4 + Z4_RSVD4_LLK_RC, Z4_LLK_RC_LENGTH);
  memset(&extras, 0, sizeof extras);
  extras.footnotes = texts->footnotes;
  extras.lacslink_on = lib->lacslink_on;
  extras.suitelink_on = lib->suitelink_on;
  extras.suitelink = texts->suitelink;
  extras.dpv_on = lib->dpv_on;
  if (lib->dpv_on) {
    const char code = parm->rsvd4[Z4_RSVD4_DPV_IND];
    extras.dpv_code = code == ' ' ? '\0' : code;
    extras.dpv_footnotes = texts->dpv_footnotes;
  }
  return extras;
}

/* Asks inquiry n (counted from 1) with the block (whose affinity slot is
 * kept) and prints its block into the inquiry's text. 0 when the text
 * could not be made. */
static int HostAsk(const HostLibrary* lib, ZIP4_PARM* parm, HostInquiry* inquiry, int n) {
  char line[Z4_HOST_LINE_SIZE];
  int32_t slot;
  HostTexts texts;
  memcpy(&slot, parm->rsvd4 + Z4_RSVD4_POOL_SLOT, sizeof slot);
  memcpy(line, inquiry->line, sizeof line);
  Z4HostFillInput(parm, line);
  memcpy(parm->rsvd4 + Z4_RSVD4_POOL_SLOT, &slot, sizeof slot);
  const int result = lib->inquire(parm);
  Z4_ERROR error;
  memset(&error, 0, sizeof error);
  if (result != 0) lib->error(&error);
  FILE* out = open_memstream(&inquiry->block, &inquiry->block_size);
  if (out == NULL) return 0;
  if (result != 0) Z4HostPrintFailure(out, n, result, &error);
  const Z4HostExtras extras = HostExtras(lib, parm, &texts);
  Z4HostPrintBlock(out, n, parm, &extras);
  if (inquiry->answer[0] != '\0' && !Z4HostMatches(parm, inquiry->answer, &extras)) {
    fprintf(out, "  DIFFERS from the expected answer\n");
    inquiry->differs = 1;
  }
  return fclose(out) == 0;
}

static void* HostWork(void* argument) {
  HostWorker* worker = (HostWorker*)argument;
  ZIP4_PARM* parm = (ZIP4_PARM*)calloc(1, sizeof *parm);
  if (parm == NULL) {
    worker->failed = 1;
    return NULL;
  }
  const int32_t first_slot = -1;
  memcpy(parm->rsvd4 + Z4_RSVD4_POOL_SLOT, &first_slot, sizeof first_slot);
  for (int i = worker->first; i < worker->inquiries->count; i += worker->step) {
    if (!HostAsk(worker->lib, parm, &worker->inquiries->items[i], i + 1)) worker->failed = 1;
  }
  free(parm);
  return NULL;
}

/* Reads every line of the inquiry file and of the answer file (NULL: none)
 * into inquiries; 0 when out of memory. */
static int HostRead(FILE* file, FILE* answers, HostInquiries* inquiries) {
  char line[Z4_HOST_LINE_SIZE];
  int capacity = 0;
  while (fgets(line, sizeof line, file) != NULL) {
    if (inquiries->count == capacity) {
      capacity = capacity == 0 ? 256 : capacity * 2;
      HostInquiry* grown = (HostInquiry*)realloc(inquiries->items, (size_t)capacity * sizeof *grown);
      if (grown == NULL) return 0;
      inquiries->items = grown;
    }
    HostInquiry* inquiry = &inquiries->items[inquiries->count++];
    memset(inquiry, 0, sizeof *inquiry);
    memcpy(inquiry->line, line, sizeof line);
    if (answers == NULL) continue;
    /* A missing answer line counts as a differing answer. */
    if (fgets(inquiry->answer, sizeof inquiry->answer, answers) == NULL) strcpy(inquiry->answer, "-");
  }
  inquiries->with_answers = answers != NULL;
  return 1;
}

/* Runs threads workers over the inquiries (the first in this thread); 0
 * when one of them failed. */
static int HostRunWorkers(const HostLibrary* lib, HostInquiries* inquiries, int threads) {
  HostWorker workers[HOST_MAX_THREADS];
  int started = 0, ok = 1;
  for (int t = 0; t < threads; ++t) {
    memset(&workers[t], 0, sizeof workers[t]);
    workers[t].lib = lib;
    workers[t].inquiries = inquiries;
    workers[t].first = t;
    workers[t].step = threads;
  }
  for (int t = 1; t < threads; ++t, ++started) {
    if (pthread_create(&workers[t].thread, NULL, HostWork, &workers[t]) != 0) break;
  }
  /* Shares of threads that could not start are asked here. */
  for (int t = started + 1; t < threads; ++t) HostWork(&workers[t]);
  HostWork(&workers[0]);
  for (int t = 1; t <= started; ++t) pthread_join(workers[t].thread, NULL);
  for (int t = 0; t < threads; ++t) ok = ok && !workers[t].failed;
  return ok;
}

/* Prints the blocks in inquiry order and the summary; the number that
 * differ from the answers. */
static int HostPrint(const HostInquiries* inquiries) {
  int differ = 0;
  for (int i = 0; i < inquiries->count; ++i) {
    const HostInquiry* inquiry = &inquiries->items[i];
    if (inquiry->block != NULL) fwrite(inquiry->block, 1, inquiry->block_size, stdout);
    differ += inquiry->differs;
  }
  printf("%d inquiries", inquiries->count);
  if (inquiries->with_answers) printf(", %d differ from the expected answers", differ);
  printf("\n");
  return differ;
}

static void HostRelease(HostInquiries* inquiries) {
  for (int i = 0; i < inquiries->count; ++i) free(inquiries->items[i].block);
  free(inquiries->items);
}

/* The thread count of "--threads N", 0 when N is not 1 to 79. */
static int HostThreads(const char* text) {
  char* end = NULL;
  const long value = strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= 1 && value <= HOST_MAX_THREADS ? (int)value : 0;
}

static const char kUsage[] = "usage: tarnwick_host [--threads N] <data folder> <inquiry file> [<answer file>]\n";
static const char kHelp[] =
    "\n"
    "Opens libtarnwick.so with z4opencfg on a data folder that z4_tarnwick_sample\n"
    "writes (the directory tree with its dpv, lacslink and suitelink folders),\n"
    "with DPV, LACSLink and SuiteLink on, and prints one result block per line of\n"
    "the inquiry file (line1|line2|city|state|ZIP|urbanization) in the form of\n"
    "zemmitt_host; after a failed call the line \"inquiry N: z4adrinq failed (R):\n"
    "...\" gives the library's z4geterror. With --threads N (1 to 79) the library\n"
    "keeps N lookup interfaces and N threads share the file; the blocks are\n"
    "printed in inquiry order all the same. With the answer file it reports the\n"
    "inquiries that differ and exits with 1 when any does.\n";

static int HostUsage(void) {
  fprintf(stderr, "%s", kUsage);
  return 2;
}

int main(int argc, char** argv) {
  static HostLibrary lib;
  static HostInquiries inquiries;
  int threads = 1;
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (argc >= 3 && strcmp(argv[1], "--threads") == 0) {
    threads = HostThreads(argv[2]);
    if (threads == 0) return HostUsage();
    argc -= 2;
    argv += 2;
  }
  if (argc < 3 || argc > 4) return HostUsage();
  FILE* file = fopen(argv[2], "r");
  FILE* answers = argc == 4 ? fopen(argv[3], "r") : NULL;
  const int readable = file != NULL && (argc == 3 || answers != NULL);
  const int read = readable && HostRead(file, answers, &inquiries);
  if (file != NULL) fclose(file);
  if (answers != NULL) fclose(answers);
  if (!read) {
    fprintf(stderr, "tarnwick_host: cannot read the inquiry or answer file\n");
    HostRelease(&inquiries);
    return 1;
  }
  if (!HostLoad(&lib) || !HostOpen(&lib, argv[1], threads)) {
    HostRelease(&inquiries);
    return 1;
  }
  const int ran = HostRunWorkers(&lib, &inquiries, threads);
  const int differ = HostPrint(&inquiries);
  lib.close();
  HostFreePaths();
  HostRelease(&inquiries);
  if (!ran) fprintf(stderr, "tarnwick_host: a result block could not be printed\n");
  return ran && differ == 0 ? 0 : 1;
}
