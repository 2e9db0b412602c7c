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

# The build's own tools run on the build machine: tools/build-windows.sh compiles them there
# and names their folder.
set(KAVORIMENTAS_HOST_TOOLS "" CACHE PATH "Folder of make_picture and draw_icon built for the build machine")
if(NOT KAVORIMENTAS_HOST_TOOLS)
  message(FATAL_ERROR "A Windows build needs KAVORIMENTAS_HOST_TOOLS: use tools/build-windows.sh")
endif()
foreach(tool make_picture draw_icon pack_ico)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${KAVORIMENTAS_HOST_TOOLS}/${tool})
endforeach()

# The C library's thread-safe time functions (localtime_r), as on Linux.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
