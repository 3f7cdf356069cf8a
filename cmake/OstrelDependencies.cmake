# Third-party packages, all from Debian. Each is found once here.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Boost 1.74 REQUIRED COMPONENTS iostreams filesystem date_time regex thread)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(cpprestsdk CONFIG QUIET)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ACE REQUIRED IMPORTED_TARGET ACE)
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY cups REQUIRED)
if(NOT TARGET ostrel::cups)
  add_library(ostrel::cups UNKNOWN IMPORTED)
  set_target_properties(ostrel::cups PROPERTIES IMPORTED_LOCATION ${CUPS_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${CUPS_INCLUDE_DIR})
endif()

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
if(NOT TARGET ostrel::rapidjson)
  add_library(ostrel_rapidjson INTERFACE)
  add_library(ostrel::rapidjson ALIAS ostrel_rapidjson)
  target_include_directories(ostrel_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
  # A malformed document must never abort the process: every RapidJSON
  # precondition failure becomes an exception that the caller handles.
  target_compile_options(ostrel_rapidjson INTERFACE
    "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/ostrel_rapidjson_prelude.h")
endif()

if(OSTREL_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(OSTREL_BENCH OFF)
  endif()
endif()
