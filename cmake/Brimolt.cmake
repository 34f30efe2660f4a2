# Helpers shared by the project's CMake files.

# brimolt_test(NAME SOURCES... [LIBS ...]) : one GoogleTest binary registered with CTest.
function(brimolt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "BRIMOLT_MODULE_DIR=${BRIMOLT_MODULE_DIR}")
endfunction()

# brimolt_module(NAME SOURCES... [LIBS ...]) : a library the device's loader dlopens into a
# simulated process. Symbols are hidden but for the module entry point.
function(brimolt_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES} ${M_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${M_LIBS})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".dylib"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${BRIMOLT_MODULE_DIR})
endfunction()
