/*
 * Checks, from a plain C compiler, the names tarnwick's hosts use for the
 * inquiry block's reserved tail: each at its byte of the block and, for
 * texts and numbers, with the width that ends before the next field; and
 * tarnwick's own forms of the exports z4/z4.h also declares for Quorbit.
 */
#include "tarnwick/tarnwick.h"

#include <stdio.h>

/* ROW(name, absolute offset, bytes up to the next field) */
#define TAIL_TABLE(ROW)                      \
  ROW(Z4_RSVD4_HIGHRISE_DFLT, 3545, 1)       \
  ROW(Z4_RSVD4_DPV_SWITCH, 3546, 1)          \
  ROW(Z4_RSVD4_LLK_IND, 3547, 1)             \
  ROW(Z4_RSVD4_LLK_RC, 3548, 2)              \
  ROW(Z4_RSVD4_DPV_CMRA, 3550, 1)            \
  ROW(Z4_RSVD4_DPV_RSVD, 3551, 1)            \
  ROW(Z4_RSVD4_DPV_IND, 3552, 1)             \
  ROW(Z4_RSVD4_DPV_FOOT, 3553, 10)           \
  ROW(Z4_RSVD4_CAND_LIST, 3563, 1)           \
  ROW(Z4_RSVD4_ASK_HSC, 3564, 1)             \
  ROW(Z4_RSVD4_ASK_HSV, 3565, 1)             \
  ROW(Z4_RSVD4_DPV_VACANT, 3566, 1)          \
  ROW(Z4_RSVD4_ASK_HSX, 3567, 1)             \
  ROW(Z4_RSVD4_DPV_NOSTAT, 3568, 1)          \
  ROW(Z4_RSVD4_STELNK_IND, 3569, 1)          \
  ROW(Z4_RSVD4_STELNK_CODE, 3570, 2)         \
  ROW(Z4_RSVD4_ABCTY_PREF, 3572, 1)          \
  ROW(Z4_RSVD4_ALT_ORDER, 3573, 1)           \
  ROW(Z4_RSVD4_STELNK_ON, 3574, 1)           \
  ROW(Z4_RSVD4_BOX_KIND, 3575, 3)            \
  ROW(Z4_RSVD4_BOX_NUM, 3578, 11)            \
  ROW(Z4_RSVD4_ABCTY_SAME, 3589, 1)          \
  ROW(Z4_RSVD4_POOL_SLOT, 3590, 4)           \
  ROW(Z4_RSVD4_DPV_STEP, 3594, 1)            \
  ROW(Z4_RSVD4_COUNT_SET, 3595, 1)           \
  ROW(Z4_RSVD4_DATA_FLAG2, 3596, 1)          \
  ROW(Z4_RSVD4_RESULT_FLAG3, 3597, 1)        \
  ROW(Z4_RSVD4_ADDR_TYPE, 3598, 1)           \
  ROW(Z4_RSVD4_PMB_TYPE, 3599, 1)            \
  ROW(Z4_RSVD4_LLK_OFF, 3600, 1)             \
  ROW(Z4_RSVD4_NINE_DIGIT, 3601, 1)          \
  ROW(Z4_RSVD4_SINGLE_MATCH, 3602, 1)        \
  ROW(Z4_RSVD4_RDI_FLAG, 3603, 1)            \
  ROW(Z4_RSVD4_RDI_IND, 3604, 1)             \
  ROW(Z4_RSVD4_NINE_RESET, 3605, 1)          \
  ROW(Z4_RSVD4_ZIP5_CHECK, 3606, 1)          \
  ROW(Z4_RSVD4_ZIP5_IND, 3607, 1)            \
  ROW(Z4_RSVD4_POBOX_ONLY, 3608, 1)          \
  ROW(Z4_RSVD4_ASK_HSP, 3609, 1)             \
  ROW(Z4_RSVD4_DPV_PBSA, 3610, 1)            \
  ROW(Z4_RSVD4_ASK_HSU, 3611, 1)             \
  ROW(Z4_RSVD4_DPV_NSL, 3612, 1)             \
  ROW(Z4_RSVD4_ASK_HSN, 3613, 1)             \
  ROW(Z4_RSVD4_DPV_DNA, 3614, 1)             \
  ROW(Z4_RSVD4_ASK_HST, 3615, 1)             \
  ROW(Z4_RSVD4_DPV_THROWBACK, 3616, 1)       \
  ROW(Z4_RSVD4_ASK_HSY, 3617, 1)             \
  ROW(Z4_RSVD4_DPV_NDD, 3618, 1)             \
  ROW(Z4_RSVD4_DPV_NDD_FLAG, 3619, 2)        \
  ROW(Z4_RSVD4_ASK_HSR, 3621, 1)             \
  ROW(Z4_RSVD4_DPV_HSR, 3622, 2)             \
  ROW(Z4_RSVD4_DPV_ENH, 3624, 1)             \
  ROW(Z4_RSVD4_ASK_HSD, 3625, 1)             \
  ROW(Z4_RSVD4_DPV_DROP, 3626, 1)

struct Row {
  const char* name;
  size_t offset, expectedOffset, width;
};

#define MAKE_ROW(name, offset, width) {#name, offsetof(ZIP4_PARM, rsvd4) + (name), (offset), (width)},

static const struct Row rows[] = {TAIL_TABLE(MAKE_ROW)};

/* tarnwick's forms; the operand of _Generic is not evaluated, so exports a
 * later build adds need not be linked here. */
#define HAS_TYPE(function, type) _Generic(&(function), type : 1, default : 0)

int main(void) {
  size_t i;
  int failures = 0;
  for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    const struct Row* row = &rows[i];
    if (row->offset != row->expectedOffset) {
      fprintf(stderr, "FAILED: %s at %zu, expected %zu\n", row->name, row->offset, row->expectedOffset);
      ++failures;
    }
    /* Fields lie in order, each ending where the next begins or before. */
    if (i + 1 < sizeof rows / sizeof rows[0] && row->expectedOffset + row->width > rows[i + 1].expectedOffset) {
      fprintf(stderr, "FAILED: %s overlaps %s\n", row->name, rows[i + 1].name);
      ++failures;
    }
  }
  if (Z4_LLK_RC_LENGTH != 2 || Z4_STELNK_CODE_LENGTH != 2 || Z4_BOX_KIND_LENGTH != 2 || Z4_BOX_NUM_LENGTH != 10 ||
      Z4_TARNWICK_DPV_FOOT_ROOM != 10) {
    fprintf(stderr, "FAILED: text widths\n");
    ++failures;
  }
  if (!HAS_TYPE(z4adrmultiplelinesinq, int (*)(ZIP4_PARM*, const char*, int)) ||
      !HAS_TYPE(z4LoadAllScf, void (*)(int)) ||
      !HAS_TYPE(z4streetNamesByCityZip, int (*)(ADDR_REC*, CITY_BLOCK*)) ||
      !HAS_TYPE(z4adrget, int (*)(ADDR_REC*, char*)) || !HAS_TYPE(z4ctyget, int (*)(CITY_BLOCK*, const char*)) ||
      !HAS_TYPE(z4ctynxt, int (*)(CITY_BLOCK*)) ||
      !HAS_TYPE(z4streetRangesByStreetName, int (*)(ADDR_REC*)) || !HAS_TYPE(z4geterror, int (*)(Z4_ERROR*)) ||
      !HAS_TYPE(z4ver, int (*)(char*)) || !HAS_TYPE(z4ProductName, const char* (*)(void))) {
    fprintf(stderr, "FAILED: tarnwick's signatures\n");
    ++failures;
  }
  if (failures != 0) {
    fprintf(stderr, "%d tail check(s) failed\n", failures);
    return 1;
  }
  printf("ZIP4_PARM tail: %zu names checked\n", sizeof rows / sizeof rows[0]);
  return 0;
}
