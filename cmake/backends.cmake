# Which backends this target has: the system interfaces and libraries that a source file may be
# written for. A platform difference is a file named BACKEND_*.cpp (posix_signals.cpp,
# win32_locks.cpp, sdl_screen.cpp), built only for a target that has BACKEND; every other
# source is plain C++ and built for every target. This is the only place a target's platform
# decides what is built: no suffix rules, no lists of exceptions, no #ifdef.
#
# The same rule names the folders of src/host the target builds: the services, and the hosts
# it has. The page is one host, with the session's recorder and replay and the files they read
# through (POSIX, as emscripten gives it), but no signals and no program beyond the page.
set(KAV_ALL_BACKENDS posix win32 x11 sdl zlib png web sse2 scalar)
set(kav_services clock screen speaker keyboard log)
set(kav_native_folders exit files headless session window program)
if(EMSCRIPTEN)
  set(KAV_BACKENDS web posix)
  set(KAV_HOST_FOLDERS ${kav_services} files session web)
elseif(WIN32)
  set(KAV_BACKENDS win32 sdl zlib png)
  set(KAV_HOST_FOLDERS ${kav_services} ${kav_native_folders})
else()
  set(KAV_BACKENDS posix x11 sdl zlib png)
  set(KAV_HOST_FOLDERS ${kav_services} ${kav_native_folders})
endif()

# The processor's own instructions, where a file needs more than plain C++ gives: SSE2 on every
# x86-64 processor, plain C++ everywhere else (the page included).
if(NOT EMSCRIPTEN AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(APPEND KAV_BACKENDS sse2)
else()
  list(APPEND KAV_BACKENDS scalar)
endif()

if(posix IN_LIST KAV_BACKENDS OR win32 IN_LIST KAV_BACKENDS)
  find_package(Threads REQUIRED)
endif()

# The libraries the backends of this target link, each found where the target's toolchain
# keeps it (cmake/windows.cmake for the cross build). After WITHOUT: backends to leave out.
function(kav_backend_libraries out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "WITHOUT")
  set(KAV_BACKENDS ${KAV_BACKENDS})
  if(arg_WITHOUT)
    list(REMOVE_ITEM KAV_BACKENDS ${arg_WITHOUT})
  endif()
  set(libraries)
  if(sdl IN_LIST KAV_BACKENDS)
    list(APPEND libraries PkgConfig::SDL2)
  endif()
  if(x11 IN_LIST KAV_BACKENDS)
    list(APPEND libraries X11::X11)
  endif()
  if(png IN_LIST KAV_BACKENDS)
    list(APPEND libraries PNG::PNG)
  endif()
  if(zlib IN_LIST KAV_BACKENDS)
    list(APPEND libraries ZLIB::ZLIB)
  endif()
  if(posix IN_LIST KAV_BACKENDS OR win32 IN_LIST KAV_BACKENDS)
    list(APPEND libraries Threads::Threads)
  endif()
  if(win32 IN_LIST KAV_BACKENDS)
    list(APPEND libraries winmm)  # the 1 ms timer ticks of win32_event_wait.cpp
  endif()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# The sources of FOLDERS (each folder's own .cpp files, not those of its sub-folders) that this
# target builds; after WITHOUT, backends that a library leaves out although the target has them
# (the headless host's library, without SDL and X11). A folder's main.cpp is a program's
# start: programs name it themselves.
function(kav_sources out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;WITHOUT")
  set(KAV_BACKENDS ${KAV_BACKENDS})
  if(arg_WITHOUT)
    list(REMOVE_ITEM KAV_BACKENDS ${arg_WITHOUT})
  endif()
  set(sources)
  foreach(folder ${arg_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(source ${found})
      get_filename_component(name ${source} NAME)
      set(keep ON)
      if(name STREQUAL "main.cpp")
        set(keep OFF)
      endif()
      foreach(backend ${KAV_ALL_BACKENDS})
        if(name MATCHES "^${backend}_" AND NOT backend IN_LIST KAV_BACKENDS)
          set(keep OFF)
        endif()
      endforeach()
      if(keep)
        list(APPEND sources ${source})
      endif()
    endforeach()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
