/*
 * A host that loads the built library, opens a written sample with DPV,
 * closes it, opens it again with DPV, SuiteLink and LACSLink and then ends
 * in one of the ways a host may end,
 * so that a test sees, in a process of its own, what the library does when
 * it is unloaded and when the process ends.
 *
 *   tarnwick_exit_host <library> <way> <directory> <dpv> <suitelink> <lacslink>
 *
 * The folders end with a '/'. way: "exit" returns from main with the
 * directory open and the library loaded; "unload" unloads the library with
 * the directory open; "close" closes the directory and then unloads the
 * library. Exit status 0 when every call answered as it should; 2 for wrong
 * arguments, 3 when the library or its exports are missing, 4 when the open
 * or the close failed.
 */
#include "tarnwick/tarnwick.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

typedef int (*OpenFn)(Z4OPEN_PARM*);
typedef int (*CloseFn)(void);

/* The DPV tables the open asks for, all held in memory. */
static const int kExitHostDpvTables[] = {Z4OPEN_RSVD2_TWDPVHSC, Z4OPEN_RSVD2_TWDPVHSV, Z4OPEN_RSVD2_TWDPVHSX,
                                         Z4OPEN_RSVD2_TWDPVHSP, Z4OPEN_RSVD2_TWDPVHSU, Z4OPEN_RSVD2_TWDPVHSN,
                                         Z4OPEN_RSVD2_TWDPVHST, Z4OPEN_RSVD2_TWDPVHSY, Z4OPEN_RSVD2_TWDPVHSD};

/* DPV alone, or SuiteLink and LACSLink (in memory) as well. */
static void ExitHostFillOpen(Z4OPEN_PARM* open, char** folders, int addOns) {
  memset(open, 0, sizeof *open);
  open->config.address1 = folders[0];
  open->config.dpvpath = folders[1];
  open->ewsflag = open->elotflag = open->llkflag = open->stelnkflag = open->abrstflag = 'N';
  open->dpvflag = 'Y';
  if (addOns) {
    open->config.stelnkpath = folders[2];
    open->config.llkpath = folders[3];
    open->llkflag = 'Y';
    open->rsvd2[Z4OPEN_RSVD2_TWSTELNK] = 'M';
  }
  open->rsvd2[Z4OPEN_RSVD2_TWTHREADS] = '3';
  open->rsvd2[Z4OPEN_RSVD2_TWDPVMEMORY] = '2';
  for (size_t i = 0; i < sizeof kExitHostDpvTables / sizeof kExitHostDpvTables[0]; ++i) {
    open->rsvd2[kExitHostDpvTables[i]] = 'Y';
  }
}

int main(int argc, char** argv) {
  if (argc != 7) {
    fprintf(stderr, "usage: tarnwick_exit_host <library> exit|unload|close <directory> <dpv> <suitelink> <lacslink>\n");
    return 2;
  }
  const char* way = argv[2];
  if (strcmp(way, "exit") != 0 && strcmp(way, "unload") != 0 && strcmp(way, "close") != 0) return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) return 3;
  OpenFn open;
  CloseFn close;
  *(void**)&open = dlsym(library, "z4opencfg");
  *(void**)&close = dlsym(library, "z4close");
  if (open == NULL || close == NULL) return 3;
  /* A first open without the add-ons and its close, as a host that then
   * reopens with them: the add-ons' tables are made only by the second. */
  static Z4OPEN_PARM parm;
  ExitHostFillOpen(&parm, argv + 3, 0);
  if (open(&parm) != 0 || close() != 0) return 4;
  ExitHostFillOpen(&parm, argv + 3, 1);
  if (open(&parm) != 0) return 4;
  if (strcmp(way, "exit") == 0) return 0;
  if (strcmp(way, "close") == 0 && close() != 0) return 4;
  return dlclose(library) == 0 ? 0 : 3;
}
