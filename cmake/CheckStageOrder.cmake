# The stage-order test of one library: its source folders stand in an order,
# lowest first, and no source of a folder includes a header of a folder after
# it, except the includes its exception list names. The list only shrinks:
# an include it does not name fails, and so does a line naming an include
# that is gone.
#   cmake -DSOURCES=<folder of the sources> -DEXCEPTIONS=<exception list>
#         -P CheckStageOrder.cmake
#
# The exception list holds three kinds of lines ('#' starts a comment line):
#   order <folder> <folder> ...   the folders below SOURCES, lowest first
#   reason <name>: <why>          a reason, stated once
#   <source> <header> <name>      an include, by the paths below SOURCES, and
#                                 the name of its reason
# Includes are the quoted ones whose path exists below SOURCES; the folder of
# a path is its first component.
cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCES EXCEPTIONS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckStageOrder: -D${variable}=... is missing")
  endif()
endforeach()

get_filename_component(SOURCES "${SOURCES}" ABSOLUTE)
file(STRINGS ${EXCEPTIONS} lines)
set(order "")
foreach(line IN LISTS lines)
  if(line MATCHES "^order +(.+)$")
    string(REGEX REPLACE " +" ";" order "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT order)
  message(FATAL_ERROR "CheckStageOrder: ${EXCEPTIONS} names no order (a line \"order <folder> <folder> ...\")")
endif()
string(REPLACE ";" " < " ORDER "${order}")
set(rank 0)
foreach(folder IN LISTS order)
  set(rank_of_${folder} ${rank})
  math(EXPR rank "${rank} + 1")
endforeach()

set(problems "")

# The exception list: its reasons, then its includes.
set(reasons "")
foreach(line IN LISTS lines)
  if(line MATCHES "^reason ([A-Za-z0-9_-]+): *(.+)$")
    list(APPEND reasons ${CMAKE_MATCH_1})
  endif()
endforeach()
set(excepted "")
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^(reason|order) ")
    continue()
  endif()
  if(NOT line MATCHES "^([^ ]+) +([^ ]+) +([A-Za-z0-9_-]+)$")
    string(APPEND problems "${EXCEPTIONS}:${number}: not \"<source> <header> <reason>\": ${line}\n")
    continue()
  endif()
  set(key "${CMAKE_MATCH_1}+${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_3 IN_LIST reasons)
    string(APPEND problems "${EXCEPTIONS}:${number}: the reason '${CMAKE_MATCH_3}' is stated nowhere\n")
  endif()
  if(key IN_LIST excepted)
    string(APPEND problems "${EXCEPTIONS}:${number}: ${CMAKE_MATCH_1} includes ${CMAKE_MATCH_2}: named twice\n")
  endif()
  list(APPEND excepted "${key}")
  set(line_of_${key} ${number})
endforeach()

# The includes against the order.
set(found "")
file(GLOB_RECURSE sources RELATIVE ${SOURCES} ${SOURCES}/*.h ${SOURCES}/*.cpp ${SOURCES}/*.c)
list(SORT sources)
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" own "${source}")
  if(NOT DEFINED rank_of_${own})
    string(APPEND problems "${source}: its folder ${own} has no place in the order ${ORDER}\n")
    continue()
  endif()
  file(STRINGS ${SOURCES}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${include}")
    if(NOT EXISTS ${SOURCES}/${header})
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" other "${header}")
    if(NOT DEFINED rank_of_${other} OR NOT rank_of_${other} GREATER rank_of_${own})
      continue()
    endif()
    set(key "${source}+${header}")
    list(APPEND found "${key}")
    if(NOT key IN_LIST excepted)
      string(APPEND problems "${source} (${own}) includes ${header} of the later folder ${other}\n")
    endif()
  endforeach()
endforeach()

foreach(key IN LISTS excepted)
  if(NOT key IN_LIST found)
    string(REPLACE "+" " includes " named "${key}")
    string(APPEND problems "${EXCEPTIONS}:${line_of_${key}}: ${named} no longer (or is gone): remove its line\n")
  endif()
endforeach()

if(problems)
  # Unwrapped, one line a problem.
  message(NOTICE "Includes against the stage order ${ORDER}:\n${problems}")
  message(FATAL_ERROR "The includes above go against the stage order.")
endif()
list(LENGTH excepted count)
message(STATUS "Every include follows the stage order ${ORDER}, but the ${count} the exception list names.")
