#pragma once
// The batch mode of address_check: a file of delimited records through the
// batch object, in blocks of the batch capacity, into an output file.

#include <string>

#include "engine_objects.h"

struct BatchOptions {
  std::string input;
  std::string output;
  // Field names joined by commas.
  std::string inputFields = "FLD_RECORD_ID,FLD_ADDRESSLINE1,FLD_ADDRESSLINE2,FLD_LASTLINE";
  std::string outputFields =
      "FLD_RECORD_ID,FLD_ADDRESSLINE1,FLD_ADDRESSLINE2,FLD_LASTLINE,FLD_ZIPCODE,FLD_DPC,FLD_CARRIER_ROUTE,"
      "FLD_ERRORCODE,FLD_DPV_INDICATOR";
  char fieldDelimiter = '\t';
  char recordDelimiter = '\n';
  int capacity = 1000;
};

// Parses the value of --field-delimiter or --record-delimiter: one
// character, "tab", "lf", "cr", or a decimal byte value; false otherwise.
bool ParseDelimiter(const std::string& text, char& out);

// Runs the records of options.input through the library's batch object into
// options.output, a block of the capacity at a time. With the line feed as
// record delimiter a carriage return ending a record is dropped (CR LF line
// ends). A record holding a control byte (below 0x20, or 0x7F) other than
// the field delimiter is refused without being sent. A block the batch
// refuses is run again record by record: its good records are written and
// each refused one is named on standard error by its line (its number in
// the input) with what is wrong with it. The last line on standard error
// counts the records, the refused ones, and the written ones by result code.
// 0 when every record was written; 1 when some were refused (the others
// are written); 2 when the batch could not run (with a message on standard
// error, naming the data file and product that could not be opened), among
// them an output field of a product whose files the data folder lacks.
// With ELot.cas in the folder the LOT number is given without the carrier
// route among the input fields.
int RunBatch(void* library, const std::string& dataFolder, const BatchOptions& options);
