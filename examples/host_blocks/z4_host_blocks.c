/*
 * Turns inquiry lines into input blocks, and result blocks into printed text or a yes or no
 * against an answer line. Inquiry and answer lines both go through Z4HostSplit, which writes
 * terminators into the caller's buffer and hands back pointers into it, so the line must be
 * writable and outlive the fields. Printing and matching name the return code through the same
 * Z4HostClass, so a printed class can be used in an answer line as it stands. No state is kept
 * between calls.
 */
#include "z4_host_blocks.h"

#include <stdio.h>
#include <string.h>

/* Has to agree with the initializers and the field numbers in Z4HostFillInput. */
#define HOST_FIELDS 6

/* size must be at least 1, since size - 1 is computed unsigned. With size 5, "ABCDEFG" is stored
   as "ABCD" and its terminator. */
void Z4HostSetField(char* field, size_t size, const char* text) {
  size_t length = strlen(text);
  if (length > size - 1) length = size - 1;
  memcpy(field, text, length);
  field[length] = '\0';
}

/* There is at least one field, even for an empty line, so max must be 1 or more. Splitting stops
   at max and the last field keeps the rest: "a|b|c" with max 2 gives "a" and "b|c". Entries past
   the returned count are left as they were. */
int Z4HostSplit(char* line, char** fields, int max) {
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

const char* Z4HostClass(int retcc) {
  switch (retcc) {
    case 31: return "exact";
    case 32: return "default";
    case 22: return "multiple";
    case 21: return "notfound";
    default: return "other";
  }
}

void Z4HostFillInput(ZIP4_PARM* parm, char* line) {
  /* Fields that the line lacks keep pointing here, so they are copied as empty texts. */
  char empty[] = "";
  char* fields[HOST_FIELDS] = {empty, empty, empty, empty, empty, empty};
  Z4HostSplit(line, fields, HOST_FIELDS);
  /* The fields still point into line at this point, so line must not lie inside the block that is
     cleared. */
  memset(parm, 0, sizeof *parm);
  Z4HostSetField(parm->iadl1, sizeof parm->iadl1, fields[0]);
  Z4HostSetField(parm->iadl2, sizeof parm->iadl2, fields[1]);
  Z4HostSetField(parm->ictyi, sizeof parm->ictyi, fields[2]);
  Z4HostSetField(parm->istai, sizeof parm->istai, fields[3]);
  Z4HostSetField(parm->izipc, sizeof parm->izipc, fields[4]);
  Z4HostSetField(parm->iprurb, sizeof parm->iprurb, fields[5]);
}

/* A text of the extras, "" for none. */
static const char* HostText(const char* text) { return text != NULL ? text : ""; }

/* A one-letter value, '-' when there is none. */
static char HostLetter(char value) { return value != '\0' && value != ' ' ? value : '-'; }

void Z4HostPrintBlock(FILE* out, int n, const ZIP4_PARM* parm, const Z4HostExtras* extras) {
  fprintf(out, "inquiry %d\n", n);
  fprintf(out, "  retcc %d (%s)\n", parm->retcc, Z4HostClass(parm->retcc));
  fprintf(out, "  line1 %s\n  line2 %s\n  last %s\n", parm->dadl1, parm->dadl2, parm->dlast);
  /* The dash depends on the addon: "62704-1002" with one, "62704" without. */
  fprintf(out, "  zip4 %s%s%s\n", parm->zipc, parm->addon[0] != '\0' ? "-" : "", parm->addon);
  fprintf(out, "  dpbc %s\n  route %s\n  footnotes %s\n", parm->dpbc, parm->cris, HostText(extras->footnotes));
  fprintf(out, "  level %c\n", parm->mlevl != '\0' ? parm->mlevl : '-');
  if (extras->lacslink_on) fprintf(out, "  lacslink %c %.2s\n", HostLetter(parm->llk_ind), parm->llk_rc);
  if (extras->suitelink_on) fprintf(out, "  suitelink %.2s\n", HostText(extras->suitelink));
  if (extras->dpv_on) fprintf(out, "  dpv %c %s\n", HostLetter(extras->dpv_code), HostText(extras->dpv_footnotes));
  fprintf(out, "  respn %d\n", parm->respn);
}

/* The length of a text of the error block up to its terminator or its end. */
static int HostErrorTextLength(const char* text, size_t size) {
  size_t length = 0;
  while (length < size && text[length] != '\0') ++length;
  return (int)length;
}

void Z4HostPrintFailure(FILE* out, int n, int result, const Z4_ERROR* error) {
  fprintf(out, "inquiry %d: z4adrinq failed (%d)", n, result);
  if (error == NULL) {
    fprintf(out, "\n");
    return;
  }
  const int message = HostErrorTextLength(error->strErrorMessage, sizeof error->strErrorMessage);
  const int file = HostErrorTextLength(error->strFileName, sizeof error->strFileName);
  const int diagnostics = HostErrorTextLength(error->strDiagnostics, sizeof error->strDiagnostics);
  if (error->iErrorCode == 0 && error->iFileCode == 0 && message == 0 && file == 0 && diagnostics == 0) {
    fprintf(out, ": z4geterror reports nothing\n");
    return;
  }
  fprintf(out, ": error code %d", (int)error->iErrorCode);
  /* Either of the two brings in the file part, so a name without a code is shown after "file code
     0". */
  if (error->iFileCode != 0 || file != 0) fprintf(out, ", file code %d", (int)error->iFileCode);
  if (file != 0) fprintf(out, " (%.*s)", file, error->strFileName);
  if (message != 0) fprintf(out, ": %.*s", message, error->strErrorMessage);
  /* The bar only separates the diagnostics from a message; without a message they follow the colon
     directly. */
  if (diagnostics != 0) fprintf(out, "%s%.*s", message != 0 ? " | " : ": ", diagnostics, error->strDiagnostics);
  fprintf(out, "\n");
}

int Z4HostMatches(const ZIP4_PARM* parm, char* answer, const Z4HostExtras* extras) {
  char* fields[5];
  char zip4[16];
  const int count = Z4HostSplit(answer, fields, 5);
  /* fields is not preset, so the entries used below exist only when the split found them. */
  if (count < 4) return 0;
  if (extras->dpv_on && count == 5) {
    /* Made into a string so that a code of '\0' becomes "" and equals an empty fifth field. */
    const char code[2] = {extras->dpv_code, '\0'};
    if (strcmp(fields[4], code) != 0) return 0;
  }
  /* Without an addon the ZIP is left out too, so the text is empty and equals an empty third field
     of the answer. */
  snprintf(zip4, sizeof zip4, "%s%s%s", parm->addon[0] != '\0' ? parm->zipc : "", parm->addon[0] != '\0' ? "-" : "",
           parm->addon);
  if (strcmp(fields[1], Z4HostClass(parm->retcc)) != 0) return 0;
  if (strcmp(fields[2], zip4) != 0) return 0;
  return fields[2][0] == '\0' || strcmp(fields[3], parm->dpbc) == 0;
}
