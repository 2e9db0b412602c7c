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
  # float-cast-overflow: a double out of an integer's range converted to it (a clock reading of
  # 1e300), which GCC's sanitizer build does not see. implicit-integer-truncation: a value cut
  # short by an implicit conversion to a narrower integer. (The sign-change half of clang's
  # implicit-conversion group fires inside the standard library's own <charconv>, so it is left out.)
  set(kav_fuzz_checks address,undefined,float-cast-overflow,implicit-integer-truncation)
  add_compile_options(-fsanitize=fuzzer-no-link,${kav_fuzz_checks} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${kav_fuzz_checks})
  add_custom_target(fuzz_targets)
  foreach(target picture psf melody script command_line)
    add_executable(${target}_fuzz ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz/${target}_fuzz.cpp)
    target_link_options(${target}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target}_fuzz PRIVATE kav_host kav_platform)
    add_dependencies(fuzz_targets ${target}_fuzz)
  endforeach()
  # The replay plays the game itself, with the pictures of this build.
  add_executable(replay_fuzz ${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz/replay_fuzz.cpp)
  target_link_options(replay_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(replay_fuzz PRIVATE kav_game kav_host kav_platform)
  target_compile_definitions(replay_fuzz PRIVATE KAVORIMENTAS_PICTURE_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(replay_fuzz pictures)
  add_dependencies(fuzz_targets replay_fuzz)
endif()
