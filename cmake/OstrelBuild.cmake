# Build conventions shared by every folder: warnings, sanitizers and the
# helpers that declare tests, fuzz targets, benchmarks and deliverables.

add_compile_options(-Wall -Wextra)
if(OSTREL_WERROR)
  add_compile_options(-Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    # GCC 12's optimiser reports sizes it derived itself inside the standard
    # library's inlined string and algorithm code (impossible lengths such as
    # 2^63 bytes, a short string's own buffer taken as unset), and fixed-width
    # fields cut on purpose by strncpy; these stay warnings in optimised
    # builds.
    add_compile_options(-Wno-error=restrict -Wno-error=stringop-overread
                        -Wno-error=stringop-overflow -Wno-error=stringop-truncation
                        -Wno-error=array-bounds -Wno-error=maybe-uninitialized)
  endif()
endif()

# lld links the large checked programs in a fraction of the default
# linker's time; without it the default linker serves.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld OSTREL_HAVE_LLD)
if(OSTREL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Sources of a target compiled together in batches: headers are read and
# inline code is generated once per batch instead of once per file. Names
# private to a source file must therefore differ between the files of a
# target.
option(OSTREL_UNITY "Compile each target's sources in batches" OFF)
set(CMAKE_UNITY_BUILD ${OSTREL_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32)
# The folder of every deliverable and of the modules they load beside them.
set(OSTREL_DELIVERABLE_DIR ${CMAKE_BINARY_DIR}/lib)
if(OSTREL_UNITY)
  # In a batch every source file is included like a header, so GCC would take
  # each file's own private types for a header's.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

if(OSTREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "OSTREL_FUZZ needs clang (CXX=clang++)")
  endif()
  # The fuzz build checks what it runs: the sanitizers are on, and every
  # library carries libFuzzer's coverage instrumentation so that inputs are
  # steered by the code under test, not only by the fuzz program.
  set(OSTREL_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The thread-checking build (tools/check --tsan): ThreadSanitizer instead of
# the address and undefined-behaviour checks, for the tests that run threads.
if(OSTREL_TSAN)
  if(OSTREL_SANITIZE)
    message(FATAL_ERROR "OSTREL_TSAN and OSTREL_SANITIZE exclude each other")
  endif()
  # Asio fences its handlers with std::atomic_thread_fence, which the checker
  # does not model; GCC warns about every one of them.
  add_compile_options(-fsanitize=thread -Og -g1 -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
  add_custom_target(thread_tests)
endif()

if(OSTREL_SANITIZE)
  # Programs are linked at fixed addresses: the undefined-behaviour checks
  # leave millions of pointers to their source records in a program's data,
  # which a position-independent program would relocate, page by page, at
  # every start. Shared libraries stay position-independent.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -no-pie")
  # Line tables are enough for the sanitizers' stack traces.
  string(REGEX REPLACE "(^| )-g( |$)" " -g1 " CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" " -g1 " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize-ignorelist=${CMAKE_SOURCE_DIR}/cmake/clang_sanitizer_ignore.txt)
  endif()
  # The optimisation meant for debugging: under the sanitizers GCC compiles
  # it in half the time of -O1, and the tests still run at a fair speed.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-Og)
  endif()
endif()

# ostrel_c_host(<program>): a C program that loads or links a shared
# library written in C++. In the sanitizer build it is linked by the C++
# driver: clang links a C program without the C++ part of the
# undefined-behaviour runtime, which such a library needs when it is loaded
# (its vptr checks refer to __ubsan_vptr_type_cache).
function(ostrel_c_host program)
  if(OSTREL_SANITIZE)
    set_target_properties(${program} PROPERTIES LINKER_LANGUAGE CXX)
  endif()
endfunction()

# ostrel_unoptimised_when_checked(<program>): in the checked build (Debug
# with the sanitizers) a test or corpus replay program's own code is not
# optimised: it is most of what is compiled and little of what runs, and the
# sanitizers check it all the same. The libraries it runs keep their
# optimisation.
function(ostrel_unoptimised_when_checked program)
  if(OSTREL_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${program} PRIVATE -O0)
  endif()
endfunction()

# ostrel_test(<name> SOURCES ... [LIBS ...] [LOADS <shared library target> ...]
#             [THREAD_TESTS <GoogleTest filter>] [THREAD_TEST_OPTIONS <TSAN_OPTIONS>]
#             [OWN_PROCESS_TESTS <Suite.Test> ...] [SHARDS <count>])
# One GoogleTest program, run as one process in shuffled order (GoogleTest
# prints the seed; GTEST_RANDOM_SEED=<seed> replays an order). SHARDS splits
# a long program into that many processes. OWN_PROCESS_TESTS names, in full,
# the cases that need a process of their own (a death test, environment read
# when a library loads, loading and unloading a library): each runs alone and
# the program's main run skips them. LOADS makes the program depend on shared
# libraries that it opens with dlopen and passes their paths as
# OSTREL_LIB_<TARGET>, for example OSTREL_LIB_TOLVANE. THREAD_TESTS names the
# cases that run threads of their own: the thread-checking build builds the
# program for them alone and labels their run "threads"; THREAD_TEST_OPTIONS
# adds options of the checker for this program.
function(ostrel_test name)
  cmake_parse_arguments(T "" "THREAD_TESTS;THREAD_TEST_OPTIONS;SHARDS" "SOURCES;LIBS;LOADS;OWN_PROCESS_TESTS" ${ARGN})
  if(OSTREL_TSAN AND T_THREAD_TESTS)
    ostrel_thread_test_sources(T_SOURCES "${T_THREAD_TESTS}" ${T_SOURCES})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main
                        Threads::Threads ${CMAKE_DL_LIBS})
  ostrel_unoptimised_when_checked(${name})
  foreach(lib IN LISTS T_LOADS)
    string(TOUPPER ${lib} upper)
    add_dependencies(${name} ${lib})
    target_compile_definitions(${name} PRIVATE "OSTREL_LIB_${upper}=\"$<TARGET_FILE:${lib}>\"")
  endforeach()
  list(JOIN T_OWN_PROCESS_TESTS ":" own)
  if(OSTREL_TSAN)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    if(T_THREAD_TESTS)
      add_dependencies(thread_tests ${name})
      set(filter "${T_THREAD_TESTS}")
      if(own)
        set(filter "${filter}-${own}")
      endif()
      ostrel_add_gtest_run(${name} ${name} "${filter}" 600)
      set_tests_properties(${name} PROPERTIES LABELS threads
        ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 suppressions=${PROJECT_SOURCE_DIR}/tools/tsan-suppressions.txt ${T_THREAD_TEST_OPTIONS}")
    endif()
    return()
  endif()
  # The leak checker skips what cpprestsdk's task pool still holds when the
  # process ends (continuations of a finished request that the pool had not
  # yet run); leaks in our own code are still reported.
  set(environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt")
  set(filter "")
  if(own)
    set(filter "-${own}")
  endif()
  if(NOT T_SHARDS OR T_SHARDS LESS 2)
    ostrel_add_gtest_run(${name} ${name} "${filter}" 1200)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  else()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(shard RANGE ${last})
      ostrel_add_gtest_run(${name}.shard${shard} ${name} "${filter}" 1200)
      set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
        "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  endif()
  foreach(test IN LISTS T_OWN_PROCESS_TESTS)
    ostrel_add_gtest_run(${name}.${test} ${name} "${test}" 300)
    set_tests_properties(${name}.${test} PROPERTIES ENVIRONMENT "${environment}")
  endforeach()
endfunction()

# ostrel_thread_test_sources(<out> <filter> <source>...): the sources the
# thread-checking build compiles into a test program: those that define a
# case of a suite the filter names, and those that define no case at all
# (fixtures and helpers). The cases of other suites are not run there.
function(ostrel_thread_test_sources out filter)
  string(REPLACE ":" ";" patterns "${filter}")
  set(suites "")
  foreach(pattern IN LISTS patterns)
    # The suite is the part before the first '.', after any instantiation
    # prefix; '*' and '?' stand for any text and any character.
    string(REGEX REPLACE "\\..*$" "" suite "${pattern}")
    string(REGEX REPLACE "^.*/" "" suite "${suite}")
    string(REPLACE "*" ".*" suite "${suite}")
    string(REPLACE "?" "." suite "${suite}")
    list(APPEND suites "${suite}")
  endforeach()
  list(JOIN suites "|" suites)
  set(kept "")
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} cases REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?\\([ \t]*[A-Za-z0-9_]+[ \t]*,")
    set(keep TRUE)
    if(cases)
      set(keep FALSE)
      foreach(case IN LISTS cases)
        string(REGEX MATCH "\\([ \t]*([A-Za-z0-9_]+)" ignored "${case}")
        if(CMAKE_MATCH_1 MATCHES "^(${suites})$")
          set(keep TRUE)
          break()
        endif()
      endforeach()
    endif()
    if(keep)
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# ostrel_add_gtest_run(<test name> <program> <filter> <timeout>): one CTest
# test running the program's cases that the filter takes (all of them for an
# empty filter) in shuffled order. A run that finds no case fails, so that a
# misspelt name cannot pass unseen.
function(ostrel_add_gtest_run test program filter timeout)
  set(arguments --gtest_shuffle)
  if(filter)
    list(APPEND arguments "--gtest_filter=${filter}")
  endif()
  add_test(NAME ${test} COMMAND ${program} ${arguments})
  set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout}
    FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from 0 test suites ran")
endfunction()

# ostrel_fuzz(<name> SOURCES ... [LIBS ...])
# With OSTREL_FUZZ (clang) a libFuzzer program fuzz_<name>. Otherwise the
# target replays its corpus and the named reproducers in
# fuzz/<name>/regressions as a test: its code is the object library
# fuzz_<name>, whose entry point is renamed ostrel_fuzz_<name>, linked with
# the other targets of its group into one replay program (see
# ostrel_fuzz_replay_programs), which runs the target named by its first
# argument. The corpus is kept as the archive
# fuzz/<name>/fuzz_<name>_seed_corpus.zip; building the target unpacks it
# into the build folder's corpus/ whenever the archive changes.
function(ostrel_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(OSTREL_FUZZ)
    add_executable(fuzz_${name} ${F_SOURCES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    ostrel_fuzz_replay_group(group "${F_LIBS}")
    # Objects of other targets are linked once into the replay program.
    set(sources "")
    foreach(source IN LISTS F_SOURCES)
      if(source MATCHES "^\\$<TARGET_OBJECTS:")
        set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_REPLAY_OBJECTS_${group} "${source}")
      else()
        list(APPEND sources ${source})
      endif()
    endforeach()
    add_library(fuzz_${name} OBJECT ${sources})
    target_compile_definitions(fuzz_${name} PRIVATE LLVMFuzzerTestOneInput=ostrel_fuzz_${name}
                               LLVMFuzzerInitialize=ostrel_fuzz_${name}_initialize)
    ostrel_unoptimised_when_checked(fuzz_${name})
    get_property(groups GLOBAL PROPERTY OSTREL_FUZZ_REPLAY_GROUPS)
    if(NOT group IN_LIST groups)
      set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_REPLAY_GROUPS ${group})
    endif()
    set_property(GLOBAL APPEND PROPERTY OSTREL_FUZZ_REPLAY_TARGETS_${group} ${name})
  endif()
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
  # The set-up the targets share (fuzz_setup.h).
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  set(archive ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${name}_seed_corpus.zip)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  set(folders "")
  if(EXISTS ${archive})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/corpus.stamp)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${corpus}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus}
      COMMAND ${CMAKE_COMMAND} -E chdir ${corpus} ${CMAKE_COMMAND} -E tar xf ${archive}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${archive}
      COMMENT "Unpacking the corpus of fuzz_${name}")
    target_sources(fuzz_${name} PRIVATE ${stamp})
    list(APPEND folders ${corpus})
  endif()
  if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/regressions)
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/regressions)
  endif()
  if(NOT OSTREL_FUZZ)
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_replay_${group} ${name} ${folders})
    # The replays know the same library leaks at exit as the test programs.
    set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 600
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt")
  endif()
endfunction()

# ostrel_fuzz_replay_group(<out> <libraries>): the replay program a fuzz
# target joins. The internals of the two z4 engines define the same names, so
# the targets over each engine's internals have a program of their own; every
# other target joins the common one.
function(ostrel_fuzz_replay_group out libraries)
  set(group common)
  if(tarnwick_core IN_LIST libraries)
    set(group tarnwick)
  elseif(zemmitt_core IN_LIST libraries OR geoloc_data IN_LIST libraries)
    set(group zemmitt)
  endif()
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# ostrel_fuzz_replay_programs(): after every fuzz target is declared, one
# replay program fuzz_replay_<group> per group, holding the group's targets
# and a table of their names and entry points.
function(ostrel_fuzz_replay_programs)
  get_property(groups GLOBAL PROPERTY OSTREL_FUZZ_REPLAY_GROUPS)
  foreach(group IN LISTS groups)
    get_property(names GLOBAL PROPERTY OSTREL_FUZZ_REPLAY_TARGETS_${group})
    get_property(objects GLOBAL PROPERTY OSTREL_FUZZ_REPLAY_OBJECTS_${group})
    list(REMOVE_DUPLICATES objects)
    set(declarations "")
    set(rows "")
    foreach(name IN LISTS names)
      string(APPEND declarations
        "extern \"C\" int ostrel_fuzz_${name}(const std::uint8_t* data, std::size_t size);\n"
        "extern \"C\" __attribute__((weak)) int ostrel_fuzz_${name}_initialize(int* argc, char*** argv);\n")
      string(APPEND rows "    {\"${name}\", ostrel_fuzz_${name}, ostrel_fuzz_${name}_initialize},\n")
    endforeach()
    set(table ${CMAKE_CURRENT_BINARY_DIR}/fuzz_replay_${group}_targets.cpp)
    file(CONFIGURE OUTPUT ${table} CONTENT "// Generated: the fuzz targets of the replay program fuzz_replay_${group}.
#include \"replay_targets.h\"

${declarations}
std::span<const ReplayTarget> ReplayTargets() {
  static const ReplayTarget targets[] = {
${rows}  };
  return targets;
}
" @ONLY)
    add_executable(fuzz_replay_${group} ${CMAKE_CURRENT_SOURCE_DIR}/replay_main.cpp ${table} ${objects})
    target_include_directories(fuzz_replay_${group} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(fuzz_replay_${group} PROPERTIES UNITY_BUILD OFF)
    ostrel_unoptimised_when_checked(fuzz_replay_${group})
    list(TRANSFORM names PREPEND fuzz_)
    target_link_libraries(fuzz_replay_${group} PRIVATE ${names})
  endforeach()
endfunction()

# ostrel_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program,
# built but not run by the test command. The checked build only proves that
# it compiles and links: its own code is compiled there without optimisation,
# debugging information or the sanitizers' checks (the libraries it links
# keep theirs).
function(ostrel_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT OSTREL_BENCH)
    return()
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  if(OSTREL_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(bench_${name} PRIVATE -O0 -g0 -fno-sanitize=all)
  endif()
endfunction()

# ostrel_deliverable(<name> [SOURCES ...] [WHOLE <static library> ...] [LIBS ...]
#                    [EXPORTS <version script>])
# A shared library delivered to hosts. Symbols are hidden unless marked for
# export; the static libraries named in WHOLE are linked completely, so the
# exports they define reach the library's symbol table. An EXPORTS version
# script limits the exported symbols to the ones it names.
function(ostrel_deliverable name)
  cmake_parse_arguments(D "" "EXPORTS" "SOURCES;WHOLE;LIBS" ${ARGN})
  add_library(${name} SHARED ${D_SOURCES})
  # Every deliverable lands in one folder, as a host installs them: the
  # bridge finds the engine libraries beside itself there.
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${OSTREL_DELIVERABLE_DIR})
  # The archives go in whole through linker options, so that their normal
  # (transitive) appearance on the link line does not clash with it.
  set(whole "LINKER:--whole-archive")
  foreach(lib IN LISTS D_WHOLE)
    list(APPEND whole "$<TARGET_FILE:${lib}>")
    add_dependencies(${name} ${lib})
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  target_link_options(${name} PRIVATE ${whole})
  target_link_libraries(${name} PRIVATE ${D_WHOLE} ${D_LIBS})
  # Under clang's sanitizers a shared library takes the sanitizer runtime
  # from the program that loads it, so the fuzz build cannot link it closed.
  if(NOT OSTREL_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  if(D_EXPORTS)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${D_EXPORTS}")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${D_EXPORTS})
  endif()
endfunction()

# ostrel_component(<name> [DEPENDS <targets>...] [TEST_LIBS <targets>...]
#                  [THREAD_TESTS <GoogleTest filter>] [OWN_PROCESS_TESTS <Suite.Test>...]
#                  [SHARDS <count>] [TEST_PROGRAM <name>] [TEST_LOADS <targets>...])
# One part of a library: a static library made of the .cpp files below the
# folder's src/ (which also holds its private headers, included by their path
# below src/) with its public headers in include/, and a test program made of
# the .cpp files below tests/ (whose shared test headers sit in tests/),
# named <name>_tests unless TEST_PROGRAM names it; TEST_LOADS are the shared
# libraries it opens (LOADS of ostrel_test).
# New source and test files join without an edit here.
function(ostrel_component name)
  cmake_parse_arguments(C "" "THREAD_TESTS;SHARDS;TEST_PROGRAM" "DEPENDS;TEST_LIBS;TEST_LOADS;OWN_PROCESS_TESTS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${C_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} INTERFACE ${C_DEPENDS})
  endif()
  if(tests)
    set(program ${name}_tests)
    if(C_TEST_PROGRAM)
      set(program ${C_TEST_PROGRAM})
    endif()
    ostrel_test(${program} SOURCES ${tests} LIBS ${name} testing ${C_TEST_LIBS} THREAD_TESTS "${C_THREAD_TESTS}"
                OWN_PROCESS_TESTS ${C_OWN_PROCESS_TESTS} SHARDS "${C_SHARDS}" LOADS ${C_TEST_LOADS})
    target_include_directories(${program} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
endfunction()
