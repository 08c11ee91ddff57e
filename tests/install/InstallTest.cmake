# Installs the build into a temporary prefix, then builds the consumer against it the two ways a
# user would (CMake package, pkg-config on a plain compiler line) and runs each build.
# Inputs (-D): BUILD_DIR, WORK_DIR, CONSUMER_DIR, TUNING_DIR, C_COMPILER, PKG_CONFIG, LIBDIR,
# SANITIZE_FLAGS (the sanitizer options of the build, so the consumer loads the same runtime),
# EMULATOR (what runs a built program in a cross build, e.g. qemu-aarch64; empty on the host).
cmake_minimum_required(VERSION 3.18)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}")
  endif()
  message(STATUS "${what}: ok")
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
file(REMOVE_RECURSE ${WORK_DIR})
run_step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(installed include/eis_novar.h ${LIBDIR}/cmake/EIS_NOVAR/EIS_NOVARConfig.cmake
        ${LIBDIR}/pkgconfig/EIS_NOVAR.pc bin/eis_tuning_check bin/eis_replay)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()
file(GLOB versioned ${libdir}/libEIS_NOVAR.so.*.*)
if(NOT versioned OR NOT EXISTS ${libdir}/libEIS_NOVAR.so)
  message(FATAL_ERROR "libEIS_NOVAR.so and its versioned file are not both installed")
endif()
run_step("read the SONAME" readelf -d ${libdir}/libEIS_NOVAR.so)
if(NOT step_output MATCHES "SONAME\\)[^\n]*\\[libEIS_NOVAR\\.so\\.[0-9]+\\]")
  message(FATAL_ERROR "no versioned SONAME:\n${step_output}")
endif()

run_step("run the installed tuning checker on the sample tuning"
         ${EMULATOR} ${prefix}/bin/eis_tuning_check ${TUNING_DIR}/param_algo.xml ${TUNING_DIR}/param_pq.xml)

# Installed binaries are stripped, their debug info in .debug/ beside them, linked by name.
file(GLOB versioned_name RELATIVE ${libdir} ${libdir}/libEIS_NOVAR.so.*.*)
foreach(binary ${LIBDIR}/${versioned_name} bin/eis_tuning_check bin/eis_replay)
  get_filename_component(dir ${prefix}/${binary} DIRECTORY)
  get_filename_component(name ${prefix}/${binary} NAME)
  run_step("read the sections of ${binary}" readelf -S ${prefix}/${binary})
  if(step_output MATCHES "\\.debug_info" OR NOT step_output MATCHES "\\.gnu_debuglink")
    message(FATAL_ERROR "${binary} is not stripped with a link to its debug file:\n${step_output}")
  endif()
  run_step("read the sections of its debug file" readelf -S ${dir}/.debug/${name}.debug)
  if(NOT step_output MATCHES "\\.debug_info")
    message(FATAL_ERROR "${dir}/.debug/${name}.debug holds no debug info")
  endif()
endforeach()

# The installed replay loads the installed library by its SONAME (no --lib, no LD_LIBRARY_PATH).
set(log ${WORK_DIR}/log)
file(WRITE ${log}/device.csv "key,value\ndelay_frames,2\n")
set(frames "index,timestamp_ns,frame_period_us,frame_rate,exposure_us,readout_ms,src_width,")
string(APPEND frames "src_height,dst_width,dst_height\n")
foreach(i RANGE 5)
  math(EXPR stamp "1200000000 + ${i} * 33333333")
  string(APPEND frames "${i},${stamp},33333.333,30,10000,20,1280,720,1152,648\n")
endforeach()
file(WRITE ${log}/frames.csv "${frames}")
set(gyro "timestamp_ns,x,y,z\n")
foreach(k RANGE 300)
  math(EXPR stamp "1000000000 + ${k} * 2000000")
  string(APPEND gyro "${stamp},0.01,0.02,0.0\n")
endforeach()
file(WRITE ${log}/gyro.csv "${gyro}")
run_step("replay a log with the installed eis_replay"
         ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${EMULATOR} ${prefix}/bin/eis_replay --strict
         --tuning ${TUNING_DIR} ${log} ${WORK_DIR}/replay/out)
if(NOT step_output MATCHES "6 frames, 0 failed calls, 0 frames without gyro samples")
  message(FATAL_ERROR "the installed replay did not replay the log:\n${step_output}")
endif()

set(c_flags "-std=c11 -Wall -Wextra -Werror -pedantic ${SANITIZE_FLAGS}")
separate_arguments(c_flag_list UNIX_COMMAND "${c_flags}")

# 1. CMake: find_package(EIS_NOVAR CONFIG) with the prefix on CMAKE_PREFIX_PATH.
set(cmake_build ${WORK_DIR}/cmake-consumer)
run_step("configure the consumer with find_package"
         ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${cmake_build} -DCMAKE_PREFIX_PATH=${prefix}
         -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${c_flags}" -DCMAKE_BUILD_TYPE=Debug)
file(STRINGS ${cmake_build}/CMakeCache.txt found_dir REGEX "^EIS_NOVAR_DIR:")
if(NOT found_dir MATCHES "${prefix}/")
  message(FATAL_ERROR "the consumer found another EIS_NOVAR package: ${found_dir}")
endif()
run_step("build the find_package consumer" ${CMAKE_COMMAND} --build ${cmake_build})
run_step("run the find_package consumer" ${EMULATOR} ${cmake_build}/eis_consumer ${TUNING_DIR})
message("${step_output}")

# 2. pkg-config on a plain compiler command line; the loader finds the library by its SONAME.
run_step("ask pkg-config" ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${libdir}/pkgconfig
         ${PKG_CONFIG} --cflags --libs EIS_NOVAR)
separate_arguments(pc_flags UNIX_COMMAND "${step_output}")
set(pc_consumer ${WORK_DIR}/pkg-config-consumer)
run_step("build the pkg-config consumer"
         ${C_COMPILER} ${c_flag_list} ${CONSUMER_DIR}/consumer.c ${pc_flags} -lm -o ${pc_consumer})
run_step("read the consumer's needed libraries" readelf -d ${pc_consumer})
if(NOT step_output MATCHES "NEEDED\\)[^\n]*\\[libEIS_NOVAR\\.so\\.[0-9]+\\]")
  message(FATAL_ERROR "the consumer does not need the library by its SONAME:\n${step_output}")
endif()
run_step("run the pkg-config consumer"
         ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${EMULATOR} ${pc_consumer} ${TUNING_DIR})
message("${step_output}")
