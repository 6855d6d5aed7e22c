# Shared build settings and helpers for the project's libraries, tests and benchmarks.

add_library(jigsaw_options INTERFACE)
target_compile_options(jigsaw_options INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-unused-parameter>)
target_compile_definitions(jigsaw_options INTERFACE QT_NO_KEYWORDS QT_NO_CAST_FROM_ASCII)

if(JIGSAW_SANITIZE)
  target_compile_options(jigsaw_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(jigsaw_options INTERFACE -fsanitize=address,undefined)
endif()

if(JIGSAW_FUZZ)
  target_compile_options(jigsaw_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(jigsaw_options INTERFACE -fsanitize=address,undefined)
endif()

# jigsaw_add_library(NAME SOURCES... [DEPS libs...])
# One static library per source folder; headers are included as <folder/Header.h>.
function(jigsaw_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC jigsaw_options ${ARG_DEPS})
endfunction()

# jigsaw_add_test(NAME SOURCES... DEPS libs... [GUI | WIDGETS])
# A GoogleTest program; GUI tests get a QGuiApplication, WIDGETS tests a QApplication, the
# others a QCoreApplication.
function(jigsaw_add_test name)
  cmake_parse_arguments(ARG "GUI;WIDGETS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE jigsaw_test_main_widgets)
  elseif(ARG_GUI)
    target_link_libraries(${name} PRIVATE jigsaw_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE jigsaw_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;JIGSAW_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# jigsaw_add_benchmark(NAME SOURCES... DEPS libs...)
function(jigsaw_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE jigsaw_bench_support ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
