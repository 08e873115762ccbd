# The flags of the fuzz build (BLOCKFALL_FUZZ): every library is compiled with libFuzzer's coverage
# hooks, AddressSanitizer and UndefinedBehaviorSanitizer, and the targets of fuzz/ link libFuzzer.
# clang only (scripts/fuzz configures clang-16); the normal build stays with g++.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BLOCKFALL_FUZZ needs clang (libFuzzer); configure with "
                        "-DCMAKE_CXX_COMPILER=clang++-16 or use scripts/fuzz")
endif()
if(BLOCKFALL_SANITIZE OR BLOCKFALL_TSAN)
    message(FATAL_ERROR "BLOCKFALL_FUZZ brings its own sanitizers: leave BLOCKFALL_SANITIZE and "
                        "BLOCKFALL_TSAN off")
endif()
# -O1 keeps the build's assertions (Debug) while running several times faster than -O0. Every
# sanitizer report stops the run, so that the fuzzer records the input.
add_compile_options(-O1 -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined,float-cast-overflow)
