# Helpers shared by every subsystem's CMakeLists.

# eis_add_library(NAME <target> SOURCES <files...> [DEPS <targets...>] [PUBLIC_DEPS <targets...>])
# A static library of one subsystem, position independent so it can go into libEIS_NOVAR.so.
function(eis_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  eis_apply_warnings(${ARG_NAME})
endfunction()

function(eis_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(EIS_THREAD_SAFETY AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang's analysis of the capability annotations (common/base/ThreadSafety.h).
    target_compile_options(${target} PRIVATE -Wthread-safety)
  endif()
  if(EIS_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Sanitizer instrumentation makes GCC's flow analysis report uninitialised reads inside the
    # standard library (std::function in <regex>) that the normal build proves absent.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# eis_add_gtest(NAME <exe> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest executable, registered with ctest test by test.
function(eis_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT EIS_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include
                             ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${ARG_NAME} PRIVATE EIS_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
                             EIS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  eis_apply_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}")
endfunction()

# eis_add_benchmark(NAME <exe> SOURCES <files...> [LIBS <targets...>])
# A Google Benchmark executable; built with the project, never run by ctest.
function(eis_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT EIS_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
  eis_apply_warnings(${ARG_NAME})
endfunction()

# eis_program_command(<variable> <target>): the shell words that run a built program from a test,
# its file behind the cross build's emulator (qemu-aarch64) where there is one.
function(eis_program_command variable target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(${variable} "${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}>" PARENT_SCOPE)
  else()
    set(${variable} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
  endif()
endfunction()
