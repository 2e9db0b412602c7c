# The Windows build's libraries and tools (cross-built with cmake/mingw-w64-x86_64.cmake).
# SDL2, libpng and zlib are linked statically, and so are the C++ runtime and the threads
# library, so that kavorimentas.exe runs on its own, without any DLL beside it.
find_package(SDL2 CONFIG REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
# The hosts link SDL by the name pkg-config gives it on Linux.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_link_options(-static)

# The C library's thread-safe time functions (localtime_r), as on Linux.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
