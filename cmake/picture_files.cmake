# The pictures the program reads as it starts, in the order it loads them: the one list that
# the build (which makes each NAME.zvk from assets/NAME.txt), the page build, the game (through
# the generated picture_files.h) and the scripts read. `cmake -P cmake/picture_files.cmake`
# prints the file names, one a line, for the scripts.
set(KAVORIMENTAS_PICTURES kavo1 kavo2)

if(CMAKE_SCRIPT_MODE_FILE)
  foreach(picture ${KAVORIMENTAS_PICTURES})
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${picture}.zvk")
  endforeach()
  return()
endif()

set(picture_file_names)
foreach(picture ${KAVORIMENTAS_PICTURES})
  list(APPEND picture_file_names "\"${picture}.zvk\"")
endforeach()
list(JOIN picture_file_names ", " KAVORIMENTAS_PICTURE_FILE_NAMES)
configure_file(${CMAKE_SOURCE_DIR}/src/game/picture_files.h.in ${CMAKE_BINARY_DIR}/generated/picture_files.h @ONLY)
