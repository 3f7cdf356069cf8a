/* An example host of libFerrolin.so; kHelp below tells what it does. */
#define _POSIX_C_SOURCE 200809L /* readlink */

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ferrolin/ferrolin.h"

static const char kUsage[] = "usage: ferrolin_host <job folder> [<folder of versions.json>]\n";
static const char kHelp[] =
    "\n"
    "Writes a Mail.dat job JOB1 of a header and a segment table at version 24-1\n"
    "into the job folder (made when it does not exist), reads it back, rewrites\n"
    "one field in place, fixes the statuses, cleans up the empty tables, closes\n"
    "the job and prints the version stored in its header. The record layouts of\n"
    "the Mail.dat versions come from versions.json in the folder given, else in\n"
    "the folder of this program (the build puts one there). Exits with 1 when\n"
    "anything is not as expected.\n";

/* The host's side of a string result. Calls that yield text get the address of one of these, and
   SetString fills it. */
typedef struct {
  char text[1024];
} HostString;

/* Given to the library when the version manager is created; it carries text from the library into
   the host's buffer. Text longer than 1023 characters is cut, and the buffer is terminated either
   way. A null target is passed over and still reported as success. */
static int32_t SetString(const char* text, void* hostString) {
  if (hostString != NULL) snprintf(((HostString*)hostString)->text, sizeof ((HostString*)hostString)->text, "%s", text);
  return 0;
}

/* Returns 1 in each case, so a caller can report and leave with one return statement. The library
   may have no error to tell, as when a count is merely not the one expected. */
static int Failed(const char* what) {
  const char* why = Ferrolin_lastError();
  fprintf(stderr, "%s failed: %s\n", what, why != NULL ? why : "(no reason given)");
  return 1;
}

/* Returns 1 for a mismatch so that RunJob can add it up and go on; Failed is for what makes the
   following steps pointless. */
static int Expect(const char* what, const char* found, const char* expected) {
  if (strcmp(found, expected) == 0) return 0;
  fprintf(stderr, "%s: found \"%s\", expected \"%s\"\n", what, found, expected);
  return 1;
}

/* Tells existence by opening for reading, so a file that cannot be read counts as absent. */
static int FileExists(const char* base, const char* extension) {
  char path[4096];
  snprintf(path, sizeof path, "%s.%s", base, extension);
  FILE* file = fopen(path, "rb");
  if (file != NULL) fclose(file);
  return file != NULL;
}

/* Takes the job through writing, reading back, tidying and the version check. The tables are
   closed between the phases, so the second one reads what reached the files. An early return
   leaves the release of the managers to main. */
static int RunJob(FerrolinVersionMgr* versions, FerrolinTableMgr* tables, const char* base) {
  HostString text;
  int errors = 0;

  /* Write: three segments, then the header, which counts them. */
  VersionMgr_deleteExistingTables(versions, base);
  TableMgr_setPaths(tables, base);
  TableMgr_openTable(tables, "MDTSEG", 0x100);
  TableMgr_openTable(tables, "MDTCPT", 0x100);
  TableMgr_openTable(tables, "MDTHDR", 0x100);
  if (!TableMgr_tableActive(tables, "MDTSEG") || !TableMgr_tableActive(tables, "MDTHDR")) return Failed("opening the job");
  const char* ids[] = {"S001", "S002", "S003"};
  for (int i = 0; i < 3; ++i) {
    /* One value per field, as text or as a number. The amounts are 12.5, 25 and 37.5; the dates
       are seconds since 1970, starting at 2024-01-05 UTC and a day (86400) apart. */
    const FieldValue segment[] = {{ids[i], 0}, {"", 12.5 * (i + 1)}, {"", 1704412800.0 + 86400.0 * i}};
    if (TableMgr_writeTableRecord(tables, "MDTSEG", segment) != 0) return Failed("writing a segment");
  }
  TableMgr_setTableStatus(tables, "MDTSEG", "O");
  /* Only the second field is given. The version that the last check looks for is not among these
     values; main passed it to VersionMgr_setVersionChar. */
  const FieldValue header[] = {{"", 0}, {"EXAMPLE", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}};
  if (TableMgr_writeTableRecord(tables, "MDTHDR", header) != 0) return Failed("writing the header");
  TableMgr_closeTables(tables);
  /* TableMgr_closeTables is called without looking at a result, so a failure is picked up from the
     library's last error. */
  if (Ferrolin_lastError() != NULL) return Failed("closing the job");

  /* Read back and rewrite one field in place. */
  TableMgr_openTable(tables, "MDTSEG", 0);
  TableMgr_openTable(tables, "MDTCPT", 0);
  if (TableMgr_getTableRecordCount(tables, "MDTSEG") != 3) return Failed("counting the segments");
  /* Records are numbered from 1: record 2 is ids[1], "S002". */
  TableMgr_getTableFieldString(tables, "MDTSEG", "MDFSegID", 2, &text);
  errors += Expect("segment 2", text.text, "S002");
  TableMgr_getTableFieldString(tables, "MDTSEG", "MDFSegMailDate", 3, &text);
  /* Record 3 was written with i = 2: 1704412800 + 2 * 86400 is 2024-01-07 UTC. */
  errors += Expect("mail date of segment 3", text.text, "20240107");
  TableMgr_setTableField2(tables, "MDTSEG", "MDFSegAmount", 2, 99.99);
  if (Ferrolin_lastError() != NULL) return Failed("rewriting an amount");
  TableMgr_getTableFieldString(tables, "MDTSEG", "MDFSegAmount", 2, &text);
  /* The amount is stored as seven digits with two implied decimals: 99.99 becomes 9999, filled up
     with zeros on the left. */
  errors += Expect("rewritten amount", text.text, "0009999");
  /* The rewritten 99.99 is now above the 12.5 and 37.5 of the other records, and the whole number
     returned drops its fraction. */
  if (TableMgr_getHighestTableValue(tables, "MDTSEG", "MDFSegAmount") != 99) return Failed("the highest amount");

  /* Tidy: the empty CPT table becomes "no data" and its file goes. */
  TableMgr_tableFixStatus(tables);
  errors += Expect("CPT status", TableMgr_getTableStatus(tables, "MDTCPT"), "N");
  TableMgr_tableCleanup(tables);
  TableMgr_closeTables(tables);
  if (Ferrolin_lastError() != NULL) return Failed("cleaning up");
  if (FileExists(base, "cpt") || !FileExists(base, "seg") || !FileExists(base, "hdr")) {
    fprintf(stderr, "the job's files are not as expected\n");
    ++errors;
  }

  /* The version the header holds. */
  text.text[0] = '\0';
  /* The buffer was emptied just before, so a call that delivers no text cannot pass with the text
     of an earlier check. */
  VersionMgr_readHeaderTableVersion(versions, "MDTHDR", base, &text);
  if (Ferrolin_lastError() != NULL) return Failed("reading the header version");
  printf("Header version: %s\n", text.text);
  /* The field comes back untrimmed, so the blank after 24-1 belongs to the expected text. */
  errors += Expect("header version", text.text, "24-1 ");
  return errors == 0 ? 0 : 1;
}

/* Makes the folder and those above it that do not exist; 0 on failure. */
static int MakeFolders(const char* folder) {
  char path[4096];
  const int length = snprintf(path, sizeof path, "%s", folder);
  /* Refuses an empty name and one that was cut to fit, which would name another folder. */
  if (length <= 0 || (size_t)length >= sizeof path) return 0;
  /* Cuts the path at each slash in turn: "/tmp/a/b" makes "/tmp", "/tmp/a" and "/tmp/a/b".
     Starting at the second character keeps the leading slash from being cut to an empty name. */
  for (char* p = path + 1;; ++p) {
    if (*p != '/' && *p != '\0') continue;
    const char end = *p;
    *p = '\0';
    if (mkdir(path, 0755) != 0 && errno != EEXIST) return 0;
    *p = end;
    if (end == '\0') return 1;
  }
}

/* The folder the library reads versions.json from: the one given, else the
 * folder of this program; 0 when it cannot be told. */
static int DefinitionsFolder(const char* given, char* folder, size_t size) {
  /* snprintf returns the length the whole text needs, so a folder that does not fit is reported as
     a failure. */
  if (given != NULL) return (size_t)snprintf(folder, size, "%s", given) < size;
  /* readlink adds no terminator; the byte held back by size - 1 is for the one set below. */
  const ssize_t length = readlink("/proc/self/exe", folder, size - 1);
  if (length <= 0) return 0;
  folder[length] = '\0';
  char* slash = strrchr(folder, '/');
  if (slash != NULL) *slash = '\0';
  return 1;
}

int main(int argc, char** argv) {
  if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
    printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "%s", kUsage);
    return 2;
  }
  /* json is larger than definitions by more than "/versions.json" takes, so the joined path always
     fits. */
  char definitions[4096], json[4200];
  if (!DefinitionsFolder(argc == 3 ? argv[2] : NULL, definitions, sizeof definitions)) {
    fprintf(stderr, "ferrolin_host: the folder of this program cannot be told\n");
    return 1;
  }
  snprintf(json, sizeof json, "%s/versions.json", definitions);
  struct stat info;
  /* Looked for before the job folder is made, so a run without the layouts leaves nothing behind. */
  if (stat(json, &info) != 0) {
    fprintf(stderr, "ferrolin_host: %s is missing: it holds the record layouts of the Mail.dat versions\n", json);
    return 1;
  }
  if (!MakeFolders(argv[1])) {
    fprintf(stderr, "ferrolin_host: the job folder %s cannot be made: %s\n", argv[1], strerror(errno));
    return 1;
  }
  char base[4096];
  snprintf(base, sizeof base, "%s/JOB1", argv[1]);

  /* Only a folder given is handed to the library. Otherwise it looks for the file itself, and the
     path built above serves just for the check. */
  FerrolinVersionMgr* versions = argc == 3 ? VersionMgr_create2(false, SetString, NULL, NULL, NULL, argv[2], NULL)
                                           : VersionMgr_create(false, SetString, NULL, NULL);
  if (versions == NULL) return Failed("VersionMgr_create");
  FerrolinTableMgr* tables = VersionMgr_setVersionChar(versions, "24-1");
  if (tables == NULL) {
    /* The error is reported first, while the version manager still exists. */
    Failed("VersionMgr_setVersionChar");
    VersionMgr_delete(&versions);
    return 1;
  }
  const int result = RunJob(versions, tables, base);
  /* The table manager came from the version manager and is handed back before that one is deleted,
     whatever RunJob returned. */
  VersionMgr_removeTableMgr(versions, tables);
  VersionMgr_delete(&versions);
  return result;
}
