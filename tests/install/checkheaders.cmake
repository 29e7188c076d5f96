# cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> -DSOURCE=<project> -DBINARY=<folder> -DJOBS=<n>
#       -DCOMPILER=<c++> [-DLAUNCHER=<launcher>] -P checkheaders.cmake:
# installs the build into a prefix of its own, so that the check waits for no other test, then
# configures the header project against it and builds it with at most JOBS compiler processes.
include(${CMAKE_CURRENT_LIST_DIR}/stage.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_PREFIX_PATH=${PREFIX}
                        -DTQ_PREFIX=${PREFIX} -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel ${JOBS} COMMAND_ERROR_IS_FATAL ANY)
