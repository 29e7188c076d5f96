# The JVM test harness: the Java classes of tests/java are compiled into one jar and run with
# the JUnit 5 console launcher, one JVM per test class, against the libraries of this build.
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
include(UseJava)

find_file(TQ_JUNIT_CONSOLE junit-platform-console-standalone.jar PATHS /usr/share/java REQUIRED)

file(GLOB_RECURSE tq_java_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/java/*.java)
add_jar(tq_java_tests SOURCES ${tq_java_sources} INCLUDE_JARS ${TQ_JUNIT_CONSOLE}
        OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/java)
get_target_property(TQ_JAVA_TEST_JAR tq_java_tests JAR_FILE)

# A JVM cannot start with an instrumented library unless the ASan runtime is loaded first;
# the JVM's own SIGSEGV use and its allocations are not ASan's business.
set(tq_jvm_environment "")
if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  # libstdc++ comes right after it, so that ASan's exception interceptors find the real functions.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE tq_libasan OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
                  OUTPUT_VARIABLE tq_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND tq_jvm_environment
       "LD_PRELOAD=${tq_libasan}:${tq_libstdcxx}"
       "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
endif()
# The JVM with the console launcher: the java program, or under ThreadSanitizer the instrumented
# host of tests/jni/launcher, whose sanitizer run time starts first (its preloaded shared form
# cannot start before the C++ library it needs).
set(tq_jvm_command ${Java_JAVA_EXECUTABLE})
set(tq_junit_launcher -jar ${TQ_JUNIT_CONSOLE})
if(CMAKE_BUILD_TYPE STREQUAL "Tsan")
  set(tq_jvm_command $<TARGET_FILE:tq_jvm_launcher>)
  set(tq_junit_launcher "-Djava.class.path=${TQ_JUNIT_CONSOLE}" org.junit.platform.console.ConsoleLauncher)
endif()

# An archive of the launcher's classes, dumped once per build by a VM that discovers the test jar, spares
# every test VM the parsing and checking of them. A VM that finds it missing or stale (another JDK or
# launcher jar) runs without it, as it would with none; its cds messages are left unprinted.
set(tq_junit_archive ${CMAKE_CURRENT_BINARY_DIR}/java/junit.jsa)
set(tq_jvm_quiet_cds -Xlog:cds=off,cds+dynamic=off)
add_custom_command(OUTPUT ${tq_junit_archive}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${tq_junit_archive}
  COMMAND ${Java_JAVA_EXECUTABLE} -Xss4m -XX:TieredStopAtLevel=1 ${tq_jvm_quiet_cds}
          -XX:ArchiveClassesAtExit=${tq_junit_archive} -jar ${TQ_JUNIT_CONSOLE} --disable-banner
          --disable-ansi-colors --scan-class-path ${TQ_JAVA_TEST_JAR} --include-classname "^$" > /dev/null
  DEPENDS ${TQ_JUNIT_CONSOLE} ${Java_JAVA_EXECUTABLE} ${TQ_JAVA_TEST_JAR} tq_java_tests
  COMMENT "Archiving the JUnit launcher's classes" VERBATIM)
add_custom_target(tq_junit_archive ALL DEPENDS ${tq_junit_archive})

# tq_add_junit_test(<Fully.Qualified.TestClass> [NAME <test name>] [CHECK_JNI] LIBS <native targets...>
#                   [ENVIRONMENT <VAR=value...>] [EXPECT_ABORT <text>])
# NAME defaults to junit.<class>. CHECK_JNI runs the JVM with -Xcheck:jni and fails the test on
# every warning the VM prints about JNI use. EXPECT_ABORT passes only when the JVM aborts with the text
# on standard error.
function(tq_add_junit_test test_class)
  cmake_parse_arguments(T "CHECK_JNI" "NAME;EXPECT_ABORT" "LIBS;ENVIRONMENT" ${ARGN})
  if(NOT T_NAME)
    set(T_NAME junit.${test_class})
  endif()
  set(jvm_options "")
  if(T_CHECK_JNI)
    set(jvm_options -Xcheck:jni)
  endif()
  set(library_path "")
  foreach(lib IN LISTS T_LIBS)
    list(APPEND library_path "$<TARGET_FILE_DIR:${lib}>")
  endforeach()
  list(JOIN library_path ":" library_path)
  # Each test class is a short run of its own VM: compiling at the first tier only saves about a
  # third of its processor time.
  set(command ${tq_jvm_command} -Xss4m -XX:TieredStopAtLevel=1 ${tq_jvm_quiet_cds}
      -XX:SharedArchiveFile=${tq_junit_archive} ${jvm_options} "-Djava.library.path=${library_path}"
      ${tq_junit_launcher} --disable-banner --disable-ansi-colors --fail-if-no-tests
      --details=tree --class-path ${TQ_JAVA_TEST_JAR} --select-class ${test_class})
  if(T_EXPECT_ABORT)
    set(command ${CMAKE_COMMAND} "-DMESSAGE=${T_EXPECT_ABORT}" -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TqExpectAbort.cmake
        -- ${command})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${command})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "${tq_jvm_environment};LD_LIBRARY_PATH=${library_path};${T_ENVIRONMENT}"
    TIMEOUT 300)
  if(T_CHECK_JNI)
    # Every warning the checks print: "WARNING in native method: ..." and "WARNING: JNI local refs: ...".
    set_tests_properties(${T_NAME} PROPERTIES FAIL_REGULAR_EXPRESSION "WARNING")
  endif()
endfunction()
