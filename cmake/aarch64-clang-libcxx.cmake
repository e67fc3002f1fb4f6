# A 64-bit ARM build with clang 19 and LLVM's libc++ 19, the compiler
# generation of the phone toolchain, against Debian's arm64 multiarch packages.
# `tools/install-deps.sh arm64` installs them and unpacks the arm64 libc++
# into build/arm64-libcxx/; tools/test-arm64.sh builds with this file and runs
# the tests under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_LIBRARY_ARCHITECTURE ${triple})
set(GUNSIM_LIBCXX ON CACHE BOOL "")

set(GUNSIM_ARM64_LIBCXX ${CMAKE_CURRENT_LIST_DIR}/../build/arm64-libcxx/usr/lib/llvm-19
    CACHE PATH "The arm64 libc++, unpacked")
# Multiplies and adds stay apart in all that is built with this file, the
# libraries built from source too (aarch64 has fused instructions for them).
set(CMAKE_C_FLAGS_INIT "-ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++ -ffp-contract=off")
# The headers are the host's (the same version, and the same on every
# processor); the library is the arm64 one, linked in statically as a phone
# build links it, so that the game needs no libc++ beside it. lld takes the
# archives in any order.
set(link_flags
    "-fuse-ld=lld -stdlib=libc++ -L${GUNSIM_ARM64_LIBCXX}/lib -static-libstdc++ -l:libc++abi.a")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")

# pkg-config reads the arm64 packages' files, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triple}/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
