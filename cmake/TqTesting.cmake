find_package(GTest REQUIRED)

# tq_add_gtest(<name> LIBS <libs...> [ENVIRONMENT <VAR=value>...])
# One test program per area, made of every .cpp file in the calling directory; tests/support
# holds the helpers that the programs share.
function(tq_add_gtest name)
  cmake_parse_arguments(T "" "" "LIBS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  # The environment goes through `cmake -E env` around the program, which the listing of its
  # suites gets as well.
  if(T_ENVIRONMENT)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENVIRONMENT}")
  endif()
  # One test per suite, listed when ctest runs (cmake/TqGtestSuites.cmake).
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(tq_program [==[$<TARGET_FILE:${name}>]==])
set(tq_executor [==[$<TARGET_PROPERTY:${name},CROSSCOMPILING_EMULATOR>]==])
set(tq_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TqGtestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
