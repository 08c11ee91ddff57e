# cmake -DFILE=<installed binary> -DOBJCOPY=<objcopy> -P EisSplitDebug.cmake
# Moves the debug info of FILE to <dir>/.debug/<name>.debug, strips FILE of it and of the
# symbols no one links against, and links FILE to the debug file by name and checksum. A file
# that already carries the link (installed before and not copied again) is left as it is.
cmake_minimum_required(VERSION 3.19)
get_filename_component(dir "${FILE}" DIRECTORY)
get_filename_component(name "${FILE}" NAME)
set(debug_file "${dir}/.debug/${name}.debug")
file(MAKE_DIRECTORY "${dir}/.debug")
# objcopy writes the dump only when the section is there (and returns 0 either way).
set(link_dump "${debug_file}.link")
file(REMOVE "${link_dump}")
execute_process(COMMAND "${OBJCOPY}" --dump-section ".gnu_debuglink=${link_dump}" "${FILE}"
                OUTPUT_QUIET ERROR_QUIET)
if(EXISTS "${link_dump}")
  file(REMOVE "${link_dump}")
  return()
endif()
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug --compress-debug-sections "${FILE}"
                        "${debug_file}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${OBJCOPY}" --strip-unneeded "--add-gnu-debuglink=${debug_file}"
                        "${FILE}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Stripped: ${FILE} (debug info in ${debug_file})")
