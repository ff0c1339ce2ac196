# Small helpers shared by every folder's CMakeLists.txt.

# kadon_add_gtest(NAME SOURCES ... LIBS ... [ENV ...])
# A GoogleTest executable whose cases CTest lists one by one. Every test runs
# unattended and headless (its main sets both), with the source tree's
# fixtures in KADON_TEST_DATA. ENV takes one extra VAR=value.
function(kadon_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KADON_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    KADON_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "KADON_UNATTENDED=1;QT_QPA_PLATFORM=offscreen;${T_ENV}")
endfunction()

# kadon_kdcheck_command(SOURCES ... LIBS ...)
# Adds subcommands to the developer harness kdcheck. Each source registers
# its subcommands with a static KdcheckCommand object.
function(kadon_kdcheck_command)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  foreach(src IN LISTS K_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY KADON_KDCHECK_SOURCES ${abs})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KADON_KDCHECK_LIBS ${K_LIBS})
endfunction()

# kadon_add_benchmark(NAME SOURCES ... LIBS ...): a benchmark program, built
# but never run by the tests.
function(kadon_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
