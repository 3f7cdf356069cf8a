# The stage-order test of one library: its source folders stand in an order,
# lowest first, and no source of a folder includes a header of a folder after
# it, except the includes its exception list names. The list only shrinks:
# an include it does not name fails, and so does a line naming an include
# that is gone. It also checks the headers the list names private to a stage
# folder: only the sources below that folder and the tests below the same
# folder of the tests include them.
#   cmake -DSOURCES=<folder of the sources> -DEXCEPTIONS=<exception list>
#         [-DROOT=<top folder> -DTESTS=<folder of the tests>
#          -DOUTSIDE=<folder glob>,<folder glob>,...]
#         -P CheckStageOrder.cmake
# TESTS mirrors SOURCES (a test below TESTS/<folder>/ is inside <folder>);
# OUTSIDE names, below ROOT, the folders of further sources (fuzz targets,
# benchmarks), which are inside no stage folder. The private headers are
# checked over SOURCES, TESTS and OUTSIDE, the stage order over SOURCES.
#
# The exception list holds four kinds of lines ('#' starts a comment line):
#   order <folder> <folder> ...   the folders below SOURCES, lowest first
#   reason <name>: <why>          a reason, stated once
#   private <folder> <header or glob> ...
#                                 headers, by their paths below SOURCES, that
#                                 only the stage folder <folder> (a path below
#                                 SOURCES) and its tests include
#   <source> <header> <name>      an include, by the paths below SOURCES, and
#                                 the name of its reason; a source outside
#                                 SOURCES goes by its path below ROOT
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
  if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^(reason|order|private) ")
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

# The private headers: each header to the one stage folder that keeps it.
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  if(NOT line MATCHES "^private +([^ ]+) +(.+)$")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(REGEX REPLACE " +" ";" patterns "${CMAKE_MATCH_2}")
  if(NOT IS_DIRECTORY ${SOURCES}/${folder})
    string(APPEND problems "${EXCEPTIONS}:${number}: the stage folder ${folder} is not a folder below the sources\n")
  endif()
  foreach(pattern IN LISTS patterns)
    file(GLOB headers RELATIVE ${SOURCES} ${SOURCES}/${pattern})
    if(NOT headers)
      string(APPEND problems "${EXCEPTIONS}:${number}: ${pattern} names no header: remove it\n")
    endif()
    foreach(header IN LISTS headers)
      if(DEFINED private_to_${header})
        string(APPEND problems "${EXCEPTIONS}:${number}: ${header} is named private twice\n")
      elseif(NOT header MATCHES "^${folder}/")
        string(APPEND problems "${EXCEPTIONS}:${number}: ${header} lies outside its stage folder ${folder}\n")
      endif()
      set(private_to_${header} ${folder})
    endforeach()
  endforeach()
endforeach()

# Every source the private headers are checked over, by its name (its path
# below SOURCES, else below ROOT) and its place (its path below SOURCES or
# TESTS; empty for a source inside no stage folder).
set(scanned "")
foreach(source IN LISTS sources)
  list(APPEND scanned "${SOURCES}/${source}|${source}|${source}")
endforeach()
if(DEFINED TESTS OR DEFINED OUTSIDE)
  if(NOT DEFINED ROOT)
    message(FATAL_ERROR "CheckStageOrder: -DTESTS and -DOUTSIDE need -DROOT=...")
  endif()
  get_filename_component(ROOT "${ROOT}" ABSOLUTE)
endif()
if(DEFINED TESTS)
  get_filename_component(TESTS "${TESTS}" ABSOLUTE)
  file(GLOB_RECURSE tests RELATIVE ${TESTS} ${TESTS}/*.h ${TESTS}/*.cpp ${TESTS}/*.c)
  foreach(test IN LISTS tests)
    file(RELATIVE_PATH name ${ROOT} ${TESTS}/${test})
    list(APPEND scanned "${TESTS}/${test}|${name}|${test}")
  endforeach()
endif()
if(DEFINED OUTSIDE)
  string(REPLACE "," ";" outside "${OUTSIDE}")
  foreach(pattern IN LISTS outside)
    file(GLOB folders LIST_DIRECTORIES true ${ROOT}/${pattern})
    foreach(folder IN LISTS folders)
      file(GLOB_RECURSE others RELATIVE ${ROOT} ${folder}/*.h ${folder}/*.cpp ${folder}/*.c)
      foreach(other IN LISTS others)
        list(APPEND scanned "${ROOT}/${other}|${other}|")
      endforeach()
    endforeach()
  endforeach()
endif()
foreach(entry IN LISTS scanned)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 path)
  list(GET entry 1 name)
  list(LENGTH entry fields)
  set(place "")
  if(fields GREATER 2)
    list(GET entry 2 place)
  endif()
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${include}")
    if(NOT DEFINED private_to_${header})
      continue()
    endif()
    set(folder ${private_to_${header}})
    string(FIND "${place}" "${folder}/" at)
    if(at EQUAL 0)
      continue()
    endif()
    # A source below SOURCES is never excused: a line naming its include
    # excuses the stage order only.
    set(key "${name}+${header}")
    if(name STREQUAL place OR NOT key IN_LIST excepted)
      string(APPEND problems "${name} includes ${header}, private to the stage folder ${folder}\n")
    else()
      list(APPEND found "${key}")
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
  message(NOTICE "Includes against the stage order ${ORDER} or a stage folder's private headers:\n${problems}")
  message(FATAL_ERROR "The includes above go against the stage order or a stage folder's private headers.")
endif()
list(LENGTH excepted count)
get_cmake_property(variables VARIABLES)
list(FILTER variables INCLUDE REGEX "^private_to_")
list(LENGTH variables privates)
message(STATUS "Every include follows the stage order ${ORDER}, but the ${count} the exception list names; "
               "the ${privates} private headers are included only inside their stage folders.")
