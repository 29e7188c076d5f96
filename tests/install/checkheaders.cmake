# cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DSOURCE=<project> -DBINARY=<folder>
#       -DCOMPILER=<c++> [-DLAUNCHER=<launcher>] -P checkheaders.cmake:
# installs the build into a prefix of its own, so that the check waits for no other test, then
# configures the header project against it and builds it. The job limit is CMAKE_BUILD_PARALLEL_LEVEL
# when set, else the processors this process may use (nproc, which follows taskset); the check runs
# half of it, at least two, the other tests keeping the rest, and never more than the limit.
if("$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
  set(limit $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  execute_process(COMMAND nproc OUTPUT_VARIABLE limit OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
math(EXPR jobs "${limit} / 2")
if(jobs LESS 2)
  set(jobs 2)
endif()
if(jobs GREATER limit)
  set(jobs ${limit})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/stage.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX}
                        -DTQ_PREFIX=${PREFIX} -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel ${jobs} COMMAND_ERROR_IS_FATAL ANY)
