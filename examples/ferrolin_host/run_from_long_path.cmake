# Copies the host and versions.json into a folder whose path is longer than
# 260 characters and runs the host there without naming a definitions
# folder, so the library must find versions.json beside the executable.
set(folder "${WORK}")
foreach(i RANGE 11)
  string(APPEND folder "/a-rather-long-folder-name-${i}")
endforeach()
string(LENGTH "${folder}" length)
if(length LESS_EQUAL 260)
  message(FATAL_ERROR "the folder path is only ${length} characters long")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${folder}/job")
file(COPY "${HOST}" "${DEFINITIONS}" DESTINATION "${folder}")
get_filename_component(name "${HOST}" NAME)
execute_process(COMMAND "${folder}/${name}" "${folder}/job" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host failed in ${folder}: ${result}")
endif()
