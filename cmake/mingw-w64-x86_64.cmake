# Cross builds for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and std::mutex need):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DKAVORIMENTAS_WINDOWS_DEPS=FOLDER
# where FOLDER holds SDL2 and libpng built for Windows (tools/windows-deps.sh makes it;
# tools/build-windows.sh does all of it in one command).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries, headers and CMake packages come from the MinGW sysroot and the folder of the
# cross-built libraries, never from the build machine; programs come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if(KAVORIMENTAS_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${KAVORIMENTAS_WINDOWS_DEPS})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KAVORIMENTAS_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
