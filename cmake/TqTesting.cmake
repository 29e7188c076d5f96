include(GoogleTest)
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
  # The environment goes through `cmake -E env` around the program: test discovery would flatten
  # a list given as the ENVIRONMENT property.
  if(T_ENVIRONMENT)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
