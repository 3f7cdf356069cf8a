# Writes OUT, a C++ source holding the four name word lists of the folder
# DATA as constant arrays of string views, one element per non-empty line.
# An entry holding a quote, a backslash or a byte outside printable ASCII
# stops the build: the lists are upper-case words.
set(lists
  "MaleFirstNameList|male_first_names.txt"
  "FemaleFirstNameList|female_first_names.txt"
  "NeutralFirstNameList|neutral_first_names.txt"
  "BusinessWordList|business_words.txt")

set(body "")
set(views "")
foreach(row IN LISTS lists)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  file(STRINGS "${DATA}/${file}" entries ENCODING UTF-8)
  set(array "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "\r+$" "" entry "${entry}")
    if(entry STREQUAL "")
      continue()
    endif()
    if(NOT entry MATCHES "^[ -~]+$" OR entry MATCHES "[\"\\\\]")
      message(FATAL_ERROR "${file}: entry '${entry}' is not a plain upper-case word")
    endif()
    string(APPEND array "    \"${entry}\",\n")
  endforeach()
  string(APPEND body "constexpr std::string_view k${name}Entries[] = {\n${array}};\n\n")
  string(APPEND views "constinit const NameWordList ${name}{k${name}Entries};\n")
endforeach()

set(text "// Written by the build from the word lists under libraries/nameparsing/data.\n")
string(APPEND text "#include \"nameparsing/NameWordLists.h\"\n\nnamespace NameParsingModule {\n\nnamespace {\n\n")
string(APPEND text "${body}}  // namespace\n\n${views}\n}  // namespace NameParsingModule\n")

# Only a changed text is written again, so that nothing recompiles for an
# unchanged list.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
