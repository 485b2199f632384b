# Cross-build for 64-bit Arm Linux with Debian's cross toolchain (g++-aarch64-linux-gnu) against
# the arm64 multiarch development packages (scripts/test-arm64 installs both). The test
# executables run through qemu-user, so ctest and GoogleTest discovery work as on the host.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers are shared with the host (/usr/include); libraries, CMake packages and pkg-config files
# must come from the arm64 multiarch folders only, never from the host's x86-64 ones.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

find_program(ROPEGUARD_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
# The arm64 dynamic loader and libraries live in the host's multiarch folders, so "/" is the
# sysroot qemu needs.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROPEGUARD_QEMU_AARCH64} -L /)
