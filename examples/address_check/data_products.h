#pragma once
// The data products a data folder of the engine may hold, the files of
// each, and how address_check opens them, tells which are off and why, and
// reports their dates.
//
// The batch object opens its products when it validates and answers a
// refusal with its error type alone. A single-address object tells each
// product apart: its preparation opens the ZIP+4 data and each product
// switch opens its product, each answering a code of its own
// (ErrorHandling::GetSpecificErrorCode). So a product that is off, and the
// product behind a refused batch, are found by switching the products on,
// one after the other, on a single-address object.

#include <cstdio>
#include <string>
#include <vector>

#include "tolvane/ITolvaneBatch.h"
#include "tolvane/ITolvaneSingle.h"

struct DataProduct {
  const char* name;                       // as messages name it
  std::vector<std::string> files;         // in the data folder
  int kind;                               // ErrorHandling::DataProductKind
  int dateProperty;                       // batch properties of the data date
  int releaseDateProperty;                // and of the release date
  int (ITolvaneSingle::*switchOn)(bool);  // null: not switched on by a host
  // The output fields a batch asks for it with; none: a batch always uses
  // it (when it has a switch).
  std::vector<const char*> fields;
};

// Whether the folder holds a regular file of that name.
bool FolderHoldsFile(const std::string& folder, const std::string& name);

// Every product, the ZIP+4 data first, then the others in the order the
// batch opens them.
const std::vector<DataProduct>& DataProducts();

// "LIST needs FILES, which FOLDER lacks (MISSING)" for the first output
// field of the comma-separated list whose product files the folder lacks;
// "" when every product asked for has its files.
std::string MissingProductNote(const std::string& folder, const std::string& outputFields);

// What keeps a product off, from the code its opening answered: "the DPV
// data can not be used: FOLDER lacks DPV.cas (0x800404CB)", or that a file
// is damaged or is no file of the product, or older or newer than the ZIP+4
// data.
std::string ProductRefusal(const DataProduct& product, const std::string& folder, int code);

// Switches on, on a prepared single-address object, every product a batch
// always uses (DPV, LACSLink, SuiteLink); the refusal of each that stays
// off.
std::vector<std::string> SwitchOnProducts(ITolvaneSingle& single, const std::string& folder);

// Why a batch over the folder asking for the output fields cannot open its
// data: the refusal of the first product that does not open on a
// single-address object of the library; "" when every one opens.
std::string FindRefusedProduct(void* library, const std::string& folder, const std::string& outputFields);

// The product dates a batch object reads from the folder's files, one line
// per product: "  DPV (DPV.cas): data date 10/31/2026, release date
// 11/15/2026", or that the folder lacks the files or their dates cannot be
// read.
void PrintProductDates(ITolvaneBatch& batch, const std::string& folder, std::FILE* out);
