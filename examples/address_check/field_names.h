#pragma once
// The field names of the batch records (the engine's record field list),
// against which address_check checks the field lists it is given.

#include <cstdio>
#include <string>
#include <vector>

// The pieces of a text between the delimiters, empty ones included.
std::vector<std::string> SplitAt(const std::string& text, char delimiter);

// The names of a comma-separated list, without the blanks around them.
std::vector<std::string> FieldNamesOf(const std::string& list);

// "" when every name of the comma-separated list is a field name; else what
// is wrong with the first that is not: "FOO is no field name" or "an empty
// field name". Blanks around a name are ignored, as the engine ignores
// them.
std::string FieldListProblem(const std::string& names);

// Every field name, separated by ", ", in lines of at most width characters
// that begin with indent.
void PrintFieldNames(std::FILE* out, std::size_t width, const char* indent);
