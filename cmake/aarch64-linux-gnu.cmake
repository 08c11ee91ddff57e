# Cross build for 64-bit Arm Linux with Debian's cross compiler and the arm64 multiarch packages
# (libtinyxml2-dev:arm64, libsuitesparse-dev:arm64, libgtest-dev:arm64 in /usr/lib/aarch64-linux-gnu).
# Test programs run under user-mode QEMU; the arm64 loader and libraries come from the same
# multiarch packages, so QEMU needs no separate sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

find_program(EIS_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EIS_QEMU_AARCH64})
