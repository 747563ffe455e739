# Helpers shared by the subsystem, test, benchmark and fuzz folders.

# qb_add_library(NAME [INTERNAL] SOURCES... DEPENDS deps...)
# A subsystem is a static library; it sees headers from src/ as <core/...>, <markup/...>.
# Unless INTERNAL, `cmake --install` installs it with its headers (under
# include/quillboard/<subsystem>/) and exports it as Quillboard::<name
# without qb_>, for programs that embed the engine (see src/CMakeLists.txt).
function(qb_add_library name)
  cmake_parse_arguments(ARG "INTERNAL" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quillboard>)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_features(${name} PUBLIC cxx_std_20)
  if(ARG_INTERNAL)
    return()
  endif()
  string(REGEX REPLACE "^qb_" "" export_name ${name})
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${export_name})
  # Objects built with sanitizers need their run-time in the program that
  # links them; inside this build the top-level link options give it.
  if(QB_INSTRUMENT_LINK_FLAGS)
    target_link_options(${name} INTERFACE $<INSTALL_INTERFACE:${QB_INSTRUMENT_LINK_FLAGS}>)
  endif()
  install(TARGETS ${name} EXPORT QuillboardTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH subsystem ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.inc)
  install(FILES ${headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillboard/${subsystem})
endfunction()

# qb_add_test(NAME [THREADED] SOURCES... DEPENDS deps...)
# One GoogleTest program per subsystem; each test case becomes a ctest test.
# THREADED marks a program whose tests run threads: the ThreadSanitizer build
# (QB_TSAN) builds and runs only those.
function(qb_add_test name)
  cmake_parse_arguments(ARG "THREADED" "" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
  find_package(GTest REQUIRED)
  if(QB_TSAN AND NOT ARG_THREADED)
    # Kept as a target, so that settings made on it still apply, but not built or run.
    add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE QB_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_THREADED)
    set_property(GLOBAL APPEND PROPERTY QB_THREADED_TESTS ${name})
  endif()
  set(env
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1"
    ${ARG_ENVIRONMENT})
  include(GoogleTest)
  # Parameterised cases are listed by the names their generators give.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# qb_add_benchmark(NAME SOURCES... DEPENDS deps...)
function(qb_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QB_BENCH_DATA_DIR="${QB_BENCH_DATA_DIR}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY QB_BENCHMARKS ${name})
endfunction()

# qb_add_fuzzer(NAME SOURCE DEPENDS deps...)
# A libFuzzer target; its seed corpus lives in fuzz/corpus/NAME.
function(qb_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY QB_FUZZERS ${name})
endfunction()

# qb_embed_files(TARGET OUTPUT_STEM NAMESPACE ns FILES name=path ...)
# Turns text files into a generated .cpp that defines
# `std::string_view ns::name()` for each, so resources are built into the program.
function(qb_embed_files target stem)
  cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
  set(out_cpp ${CMAKE_CURRENT_BINARY_DIR}/${stem}.cpp)
  set(inputs)
  set(entries)
  foreach(entry ${ARG_FILES})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 fn)
    list(GET pair 1 path)
    get_filename_component(abs ${path} ABSOLUTE)
    list(APPEND inputs ${abs})
    list(APPEND entries "${fn}=${abs}")
  endforeach()
  string(REPLACE ";" "|" entries "${entries}")
  add_custom_command(OUTPUT ${out_cpp}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out_cpp} -DNS=${ARG_NAMESPACE} "-DENTRIES=${entries}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp})
endfunction()
