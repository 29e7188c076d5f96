# TQ_FUZZ: every library is built for libFuzzer's coverage and runs under ASan and UBSan; the
# targets of fuzz/ then link libFuzzer. Needs clang and TQ_NO_UNDEFINED off, as the sanitizer
# run time lives in the executable.
option(TQ_FUZZ "Build the libFuzzer targets of fuzz/ (clang)" OFF)
if(TQ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TQ_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(TQ_NO_UNDEFINED)
    message(FATAL_ERROR "TQ_FUZZ needs -DTQ_NO_UNDEFINED=OFF")
  endif()
  add_compile_options(-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
