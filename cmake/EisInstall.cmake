# Installation: libEIS_NOVAR.so with its SONAME, the public header, the tuning checker and the
# log replay, a CMake package (find_package(EIS_NOVAR CONFIG) gives EIS_NOVAR::EIS_NOVAR) and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The interface is the frozen record layouts: a change of the major version is the only break.
set_target_properties(EIS_NOVAR PROPERTIES VERSION ${PROJECT_VERSION}
                                           SOVERSION ${PROJECT_VERSION_MAJOR})
target_include_directories(EIS_NOVAR INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                               $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

set(EIS_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/EIS_NOVAR)
install(TARGETS EIS_NOVAR EXPORT EIS_NOVARTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/eis_novar.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS eis_tuning_check eis_replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Installed binaries are stripped; their debug info goes to a file of its own in a .debug folder
# beside them, which gdb finds through the binary's .gnu_debuglink (crash reports stay
# symbolisable). The build tree keeps the unstripped files.
find_program(EIS_OBJCOPY NAMES ${CMAKE_OBJCOPY} objcopy)
if(EIS_OBJCOPY)
  foreach(installed "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:EIS_NOVAR>"
                    "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:eis_tuning_check>"
                    "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:eis_replay>")
    install(CODE "execute_process(COMMAND ${CMAKE_COMMAND}
                    -DFILE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed}
                    -DOBJCOPY=${EIS_OBJCOPY} -P ${CMAKE_CURRENT_LIST_DIR}/EisSplitDebug.cmake
                    COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

install(EXPORT EIS_NOVARTargets NAMESPACE EIS_NOVAR:: DESTINATION ${EIS_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/EIS_NOVARConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/EIS_NOVARConfig.cmake
                              INSTALL_DESTINATION ${EIS_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/EIS_NOVARConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/EIS_NOVARConfig.cmake
              ${PROJECT_BINARY_DIR}/EIS_NOVARConfigVersion.cmake
        DESTINATION ${EIS_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own place, so an installed tree can be moved
# (and `cmake --install --prefix` can choose another prefix than the configured one).
set(EIS_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH EIS_PC_TO_PREFIX /prefix/${EIS_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" EIS_PC_TO_PREFIX "${EIS_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/EIS_NOVAR.pc.in ${PROJECT_BINARY_DIR}/EIS_NOVAR.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/EIS_NOVAR.pc DESTINATION ${EIS_PC_DIR})
