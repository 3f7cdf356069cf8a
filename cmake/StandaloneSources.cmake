# Writes a Ninja file that parses every source of the tree on its own.
#   cmake -DCOMMANDS=<compile_commands.json of a plain build> -DROOT=<source tree>
#         -DOUT=<folder> -P StandaloneSources.cmake
# The checked build compiles a target's sources in batches, where the includes
# and namespace aliases of one file are seen by the files after it; the plain
# build compiles each file alone. Here each source is parsed alone with clang
# (-fsyntax-only, warnings left to the checked build), keeping only the
# options that change what the compiler reads: include folders, forced
# includes, definitions, the language standard and visibility. A source whose
# first directive includes the test framework's header reads that header
# precompiled, which is the same text it would read first.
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

file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
file(MAKE_DIRECTORY "${OUT}")
file(WRITE "${OUT}/gtest_first.h" "${test_header_line}\n")

set(ninja "# Written by StandaloneSources.cmake: every source parsed on its own.\n")
string(APPEND ninja "rule header\n  command = clang++ -std=c++20 -fvisibility=hidden -fvisibility-inlines-hidden -w -x c++-header $in -o $out\n  description = Precompiling $in\n")
string(APPEND ninja "rule parse\n  command = $compiler -w -fsyntax-only $arguments -MD -MF $out.d $in && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = Parsing $in on its own\n")
string(APPEND ninja "build ${pch}: header ${OUT}/gtest_first.h\n")
set(stamps "")
foreach(index RANGE ${last})
  string(JSON file GET "${json}" ${index} file)
  string(JSON command GET "${json}" ${index} command)
  cmake_path(IS_PREFIX ROOT "${file}" NORMALIZE in_tree)
  if(NOT in_tree)
    continue()  # generated sources
  endif()
  kept_arguments(arguments "${command}")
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
  string(SHA1 key "${file}${command}")
  string(SUBSTRING ${key} 0 16 key)
  set(stamp "${OUT}/parsed/${key}")
  string(APPEND ninja "build ${stamp}: parse ${file}${dependencies}\n  compiler = ${compiler}\n  arguments =${quoted}\n")
  string(APPEND stamps " ${stamp}")
endforeach()
string(APPEND ninja "build all: phony${stamps}\ndefault all\n")
file(MAKE_DIRECTORY "${OUT}/parsed")
file(WRITE "${OUT}/build.ninja" "${ninja}")
