# The JDK whose JNI headers the libraries use: the one JAVA_HOME names, else the JDK of the
# javac on the path. Included by the build and by the installed package.
if(NOT DEFINED ENV{JAVA_HOME} AND NOT JAVA_HOME)
  find_program(TQ_JAVAC javac)
  if(TQ_JAVAC)
    file(REAL_PATH ${TQ_JAVAC} tq_javac_real)
    cmake_path(GET tq_javac_real PARENT_PATH tq_java_bin)
    cmake_path(GET tq_java_bin PARENT_PATH JAVA_HOME)
  endif()
endif()
