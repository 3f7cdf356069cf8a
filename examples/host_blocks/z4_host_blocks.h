/* What the example hosts of the z4 libraries share: reading an inquiry file
 * (one address a line: line1|line2|city|state|ZIP|urbanization), printing
 * one result block per inquiry, and comparing a result with an answer line
 * (kind|class|ZIP+4|dpbc[|dpv]). Each host gathers the values that its
 * library reports in its own way (footnotes, SuiteLink code, DPV code and
 * footnotes) into a Z4HostExtras; the blocks are then printed alike. */
#ifndef Z4_HOST_BLOCKS_H
#define Z4_HOST_BLOCKS_H

#include <stddef.h>
#include <stdio.h>

#include "z4/z4.h"

#define Z4_HOST_LINE_SIZE 512

#ifdef __cplusplus
extern "C" {
#endif

/* What a block shows beside the block's own fields. A line of a product
 * that is off is left out. A text may be NULL: it prints as an empty one. */
typedef struct Z4HostExtras {
  const char* footnotes;
  int lacslink_on;
  int suitelink_on;
  const char* suitelink; /* its first two characters are printed */
  int dpv_on;
  char dpv_code;          /* '\0' when the inquiry has none */
  const char* dpv_footnotes;
} Z4HostExtras;

/* Copies text into a field of size bytes, cut to leave the terminator. */
void Z4HostSetField(char* field, size_t size, const char* text);

/* Splits line at '|' into at most max fields (in place, the line end
 * dropped); the number of fields. */
int Z4HostSplit(char* line, char** fields, int max);

/* The result class of a return code: exact, default, multiple, notfound or
 * other. */
const char* Z4HostClass(int retcc);

/* Clears the block and fills its input fields from an inquiry line. */
void Z4HostFillInput(ZIP4_PARM* parm, char* line);

/* Prints the result block of inquiry n: parm and extras are not NULL. */
void Z4HostPrintBlock(FILE* out, int n, const ZIP4_PARM* parm, const Z4HostExtras* extras);

/* Prints the line that tells that inquiry n failed with result, the
 * library's return code, and what the library's z4geterror then reported
 * (error NULL: nothing asked): "inquiry 7: z4adrinq failed (1): error code
 * 2, file code 237 (DPV.cas): MESSAGE | DIAGNOSTICS", each part only when it
 * is set, or "... failed (1): z4geterror reports nothing". */
void Z4HostPrintFailure(FILE* out, int n, int result, const Z4_ERROR* error);

/* 1 when the result matches the answer line: class, ZIP+4, delivery-point
 * digits (when the answer has a ZIP+4) and, with DPV on and a fifth field,
 * the DPV code (an empty field: no code). */
int Z4HostMatches(const ZIP4_PARM* parm, char* answer, const Z4HostExtras* extras);

#ifdef __cplusplus
}
#endif

#endif
