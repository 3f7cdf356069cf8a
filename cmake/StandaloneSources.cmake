# Writes a Ninja file that parses sources of the tree on their own.
#   cmake -DBUILD=<plain build folder> -DROOT=<source tree> -DOUT=<folder>
#         -DPASSED=<record of passed parses> -P StandaloneSources.cmake
# The checked build compiles a target's sources in batches, where the includes
# and namespace aliases of one file are seen by the files after it; the plain
# build compiles each file alone. Here each source is parsed alone with clang
# (-fsyntax-only, warnings left to the checked build), keeping only the
# options that change what the compiler reads: include folders, forced
# includes, definitions, the language standard and visibility. A source whose
# first directive includes the test framework's header reads that header
# precompiled, which is the same text it would read first.
#
# A parse that passed is recorded by a key made of the source's path and text,
# its options, and the path and text of every header of the tree it may
# include (every file that any of its include lines can name, followed
# through those files): a source whose key is in the record gave the same
# answer before and is not parsed again. OUT/keys lists each parsed source's
# stamp and key, so that the passed ones can be recorded.
cmake_minimum_required(VERSION 3.25)

set(test_header_line "#include <gtest/gtest.h>")
set(pch ${OUT}/gtest.pch)

# kept_arguments(<out> <command>): the arguments of a compile command that
# change what the compiler reads.
function(kept_arguments out command)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  list(POP_FRONT arguments)
  set(kept "")
  set(take_next FALSE)
  foreach(argument IN LISTS arguments)
    if(take_next)
      list(APPEND kept "${argument}")
      set(take_next FALSE)
    elseif(argument MATCHES "^-DGTEST_HAS_PTHREAD(=|$)")
      # The header defines it the same way on this system; the precompiled
      # header must not see it defined twice.
    elseif(argument MATCHES "^-(I|D|std=|fvisibility)")
      list(APPEND kept "${argument}")
    elseif(argument MATCHES "^-(include|isystem)$")
      list(APPEND kept "${argument}")
      set(take_next TRUE)
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# starts_with_test_header(<out> <file>): whether the file's first directive
# includes the test framework's header.
function(starts_with_test_header out file)
  file(STRINGS "${file}" directives REGEX "^[ \t]*#" LIMIT_COUNT 1)
  string(STRIP "${directives}" first)
  if(first STREQUAL test_header_line)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# ninja_quoted(<out> <argument list>): the arguments as one shell- and
# Ninja-safe command fragment.
function(ninja_quoted out arguments)
  set(text "")
  foreach(argument IN LISTS arguments)
    string(REPLACE "'" "'\\''" argument "${argument}")
    string(REPLACE "$" "$$" argument "${argument}")
    string(APPEND text " '${argument}'")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# tree_relative(<out> <text>): the text with the tree's own folder taken out,
# and the plain build's folder named alike, so that keys are the same in
# every checkout and build folder.
function(tree_relative out text)
  string(REPLACE "${BUILD}/" "<build>/" text "${text}")
  string(REPLACE "${ROOT}/" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# existing_file(<out> <path>): the real path of the file, or nothing when no
# file is there.
function(existing_file out path)
  set(found "")
  if(EXISTS "${path}" AND NOT IS_DIRECTORY "${path}")
    get_filename_component(found "${path}" REALPATH)
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# in_include_folders(<out> <name>): the files an include line naming <name>
# finds in the tree's include folders, in their order. Remembered per name.
function(in_include_folders out name)
  string(MD5 id "${name}")
  get_property(known GLOBAL PROPERTY standalone_named_${id} SET)
  if(NOT known)
    set(found "")
    foreach(folder IN LISTS tree_include_folders)
      existing_file(path "${folder}/${name}")
      list(APPEND found ${path})
    endforeach()
    set_property(GLOBAL PROPERTY standalone_named_${id} "${found}")
  endif()
  get_property(found GLOBAL PROPERTY standalone_named_${id})
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# included_files(<out> <file>): the files of the tree that the file's include
# lines can name: beside the file or in any include folder of the tree.
# Remembered per file.
function(included_files out file)
  string(MAKE_C_IDENTIFIER "${file}" id)
  get_property(known GLOBAL PROPERTY standalone_includes_${id} SET)
  if(known)
    get_property(found GLOBAL PROPERTY standalone_includes_${id})
    set(${out} "${found}" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(own_folder "${file}" DIRECTORY)
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    existing_file(path "${own_folder}/${name}")
    list(APPEND found ${path})
    in_include_folders(paths "${name}")
    list(APPEND found ${paths})
  endforeach()
  list(REMOVE_DUPLICATES found)
  set_property(GLOBAL PROPERTY standalone_includes_${id} "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# file_key(<out> <file>): the file's tree-relative path and the hash of its
# text. Remembered per file.
function(file_key out file)
  string(MAKE_C_IDENTIFIER "${file}" id)
  get_property(key GLOBAL PROPERTY standalone_key_${id})
  if(NOT key)
    file(SHA1 "${file}" hash)
    tree_relative(relative "${file}")
    set(key "${relative}=${hash}")
    set_property(GLOBAL PROPERTY standalone_key_${id} "${key}")
  endif()
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# source_key(<out> <source> <arguments>): the key of a source's parse.
function(source_key out source arguments)
  set(pending "${source}")
  foreach(argument IN LISTS arguments)
    if(EXISTS "${argument}" AND argument MATCHES "^${ROOT}/")
      list(APPEND pending "${argument}")  # a forced include
    endif()
  endforeach()
  set(seen "")
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${file}")
    included_files(next "${file}")
    list(APPEND pending ${next})
  endwhile()
  set(text "")
  foreach(file IN LISTS seen)
    file_key(key "${file}")
    string(APPEND text "${key}\n")
  endforeach()
  tree_relative(relative_arguments "${arguments}")
  string(SHA1 key "${text}${relative_arguments}")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

# json_text(<out> <text>): a JSON string's text without its escapes (a
# compile command escapes only quotes and backslashes).
function(json_text out text)
  string(REPLACE "\\\\" "<backslash>" text "${text}")
  string(REPLACE "\\\"" "\"" text "${text}")
  string(REPLACE "<backslash>" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The compile commands, read line by line: each entry's "command" line comes
# before its "file" line. (Asking the JSON parser for each entry would read
# the whole file every time.)
file(READ "${BUILD}/compile_commands.json" json)
string(REPLACE ";" "<semicolon>" json "${json}")
string(REGEX MATCHALL "\n  \"(command|file)\": \"[^\n]*\"" fields "${json}")

# Every source's options, and the include folders of the tree among them.
set(tree_include_folders "")
set(index -1)
foreach(field IN LISTS fields)
  string(REPLACE "<semicolon>" ";" field "${field}")
  if(field MATCHES "^\n  \"command\": \"(.*)\"$")
    json_text(command "${CMAKE_MATCH_1}")
    math(EXPR index "${index} + 1")
    continue()
  endif()
  if(NOT field MATCHES "^\n  \"file\": \"(.*)\"$")
    message(FATAL_ERROR "Not a compile command's field: ${field}")
  endif()
  json_text(file "${CMAKE_MATCH_1}")
  cmake_path(IS_PREFIX ROOT "${file}" NORMALIZE in_tree)
  cmake_path(IS_PREFIX BUILD "${file}" NORMALIZE generated)
  if(NOT in_tree OR generated)
    continue()  # generated sources
  endif()
  kept_arguments(arguments "${command}")
  set(file_${index} "${file}")
  set(arguments_${index} "${arguments}")
  list(APPEND source_indexes ${index})
  foreach(argument IN LISTS arguments)
    if(argument MATCHES "^-I(${ROOT}/.*)$")
      list(APPEND tree_include_folders "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES tree_include_folders)

set(passed "")
if(EXISTS "${PASSED}")
  file(STRINGS "${PASSED}" passed REGEX "^[0-9a-f]+$")
endif()

file(MAKE_DIRECTORY "${OUT}/parsed")
file(WRITE "${OUT}/gtest_first.h" "${test_header_line}\n")
set(ninja "# Written by StandaloneSources.cmake: sources parsed on their own.\n")
string(APPEND ninja "rule header\n  command = clang++ -std=c++20 -fvisibility=hidden -fvisibility-inlines-hidden -w -x c++-header $in -o $out\n  description = Precompiling $in\n")
string(APPEND ninja "rule parse\n  command = $compiler -w -fsyntax-only $arguments $in && touch $out\n  description = Parsing $in on its own\n")
string(APPEND ninja "build ${pch}: header ${OUT}/gtest_first.h\n")
set(stamps "")
set(keys "")
set(skipped 0)
set(to_parse 0)
foreach(index IN LISTS source_indexes)
  set(file "${file_${index}}")
  set(arguments "${arguments_${index}}")
  source_key(key "${file}" "${arguments}")
  set(stamp "${OUT}/parsed/${key}")
  string(APPEND keys "${stamp} ${key}\n")
  get_property(emitted GLOBAL PROPERTY standalone_emitted_${key} SET)
  if(emitted)
    continue()  # the same source with the same options in another target
  endif()
  set_property(GLOBAL PROPERTY standalone_emitted_${key} TRUE)
  if(key IN_LIST passed)
    math(EXPR skipped "${skipped} + 1")
    file(TOUCH "${stamp}")
    continue()
  endif()
  set(compiler clang++)
  set(dependencies "")
  if(file MATCHES "\\.c$")
    set(compiler clang)
  else()
    starts_with_test_header(test_first "${file}")
    if(test_first)
      list(APPEND arguments -include-pch ${pch})
      set(dependencies " | ${pch}")
    endif()
  endif()
  ninja_quoted(quoted "${arguments}")
  string(APPEND ninja "build ${stamp}: parse ${file}${dependencies}\n  compiler = ${compiler}\n  arguments =${quoted}\n")
  string(APPEND stamps " ${stamp}")
  math(EXPR to_parse "${to_parse} + 1")
endforeach()
string(APPEND ninja "build all: phony${stamps}\ndefault all\n")
file(WRITE "${OUT}/build.ninja" "${ninja}")
file(WRITE "${OUT}/keys" "${keys}")
message(STATUS "Sources parsed on their own before with the same text: ${skipped}; to parse: ${to_parse}")
