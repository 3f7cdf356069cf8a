/*
 * Checks tarnwick's host header from a plain C compiler, the way a host
 * written in C sees it: every field of the DPV inquiry block at its offset
 * and width, the footnote output over the request bytes it overlaps, and
 * that tarnwick's own signatures are the ones declared.
 */
#include "tarnwick/tarnwick.h"

#include <stdio.h>
#include <string.h>

#define FIELD_WIDTH(type, field) sizeof(((type*)0)->field)

/* ROW(field, offset, width) */
#define DPV_INQ_TABLE(ROW)       \
  ROW(rectype, 0, 1)             \
  ROW(uniqueflag, 1, 1)          \
  ROW(militaryflag, 2, 1)        \
  ROW(nozip4flag, 3, 1)          \
  ROW(retcode, 4, 1)             \
  ROW(zip, 5, 6)                 \
  ROW(addon, 11, 5)              \
  ROW(dpbc, 16, 2)               \
  ROW(primary, 20, 11)           \
  ROW(secondary, 31, 9)          \
  ROW(unit, 40, 5)               \
  ROW(cmra, 45, 1)               \
  ROW(confirmation, 47, 1)       \
  ROW(foot.footnotes, 48, 20)    \
  ROW(foot.in.hscflag, 58, 1)    \
  ROW(foot.in.hsvflag, 59, 1)    \
  ROW(foot.in.hsxflag, 61, 1)    \
  ROW(foot.in.stepflag, 63, 1)   \
  ROW(foot.in.zip4sw, 64, 3)     \
  ROW(foot.in.addrtype, 67, 1)   \
  ROW(pmbkind, 68, 1)            \
  ROW(hspflag, 69, 1)            \
  ROW(hsuflag, 71, 1)            \
  ROW(hsnflag, 73, 1)            \
  ROW(hstflag, 75, 1)            \
  ROW(hsyflag, 77, 1)            \
  ROW(hsrflag, 82, 1)            \
  ROW(confirmcopy, 86, 1)        \
  ROW(hsdflag, 87, 1)

struct Row {
  const char* name;
  size_t offset, expectedOffset, width, expectedWidth;
};

#define MAKE_ROW(field, offset, width) \
  {#field, offsetof(DPV_INQ_PARM, field), (offset), FIELD_WIDTH(DPV_INQ_PARM, field), (width)},

static const struct Row rows[] = {DPV_INQ_TABLE(MAKE_ROW)};

static int failures = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* The declarations a host compiles against. */
static int (*const inquire)(DPV_INQ_PARM*) = z4DpvAdrInq;
static int (*const reload)(Z4OPEN_PARM*) = z4ReloadDpv;
static const char* (*const suiteDate)(void) = z4SuiteGetDate;

int main(void) {
  size_t i;
  DPV_INQ_PARM parm;
  expect(sizeof(DPV_INQ_PARM) == 88, "DPV_INQ_PARM size");
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    if (rows[i].offset != rows[i].expectedOffset || rows[i].width != rows[i].expectedWidth) {
      fprintf(stderr, "FAILED: DPV_INQ_PARM.%s at %zu width %zu, expected %zu width %zu\n", rows[i].name,
              rows[i].offset, rows[i].width, rows[i].expectedOffset, rows[i].expectedWidth);
      ++failures;
    }
  }
  /* The footnote output covers the request bytes of offsets 58 to 67. */
  memset(&parm, 0, sizeof parm);
  memcpy(parm.foot.footnotes, "AABBCCDDEEFFGGHHIIJJ", 20);
  expect(parm.foot.in.hscflag == 'F' && parm.foot.in.addrtype == 'J', "footnotes overlap the request bytes");
  expect(inquire != 0 && reload != 0 && suiteDate != 0, "tarnwick's signatures");
  if (failures != 0) {
    fprintf(stderr, "%d layout check(s) failed\n", failures);
    return 1;
  }
  printf("DPV_INQ_PARM layout: %zu fields checked\n", sizeof rows / sizeof rows[0]);
  return 0;
}
