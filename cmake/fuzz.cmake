# libFuzzer targets for the parsers and loaders, in a build of their own made with clang:
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKAVORIMENTAS_FUZZ=ON -DKAVORIMENTAS_TESTS=OFF
#   cmake --build build-fuzz --target fuzz_targets
# tools/fuzz.sh builds and runs them. Everything in such a build is instrumented for coverage and
# checked by AddressSanitizer and UndefinedBehaviorSanitizer.
option(KAVORIMENTAS_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(KAVORIMENTAS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KAVORIMENTAS_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_targets)
  foreach(target picture psf melody script command_line)
    add_executable(${target}_fuzz ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz/${target}_fuzz.cpp)
    target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target}_fuzz PRIVATE kav_host kav_platform)
    add_dependencies(fuzz_targets ${target}_fuzz)
  endforeach()
endif()
