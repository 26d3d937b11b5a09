# Host build: the core under sanitizers, its GoogleTest suite, fuzzers and benchmarks.
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

set(SANITIZE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_library(cv_core STATIC ${CORE_SOURCES})
target_include_directories(cv_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(cv_core PUBLIC ${SANITIZE})
target_link_options(cv_core PUBLIC ${SANITIZE})

file(GLOB HOST_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/*_test.cpp)
add_executable(host_tests ${HOST_TESTS})
target_link_libraries(host_tests PRIVATE cv_core GTest::gtest_main Threads::Threads)
add_test(NAME host COMMAND host_tests)
set_tests_properties(host PROPERTIES LABELS host)

# libFuzzer targets need clang; they run for a bounded time as tests.
find_program(CLANGXX clang++)
if(CLANGXX)
  file(GLOB FUZZERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/host/fuzz_*.cpp)
  foreach(fuzzer ${FUZZERS})
    get_filename_component(name ${fuzzer} NAME_WE)
    set(out ${CMAKE_BINARY_DIR}/${name})
    set(sources)
    foreach(src ${CORE_SOURCES})
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${src})
    endforeach()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CLANGXX} -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined
              -I${CMAKE_SOURCE_DIR} ${fuzzer} ${sources} -o ${out}
      DEPENDS ${fuzzer} ${sources}
      COMMENT "Building fuzzer ${name}")
    add_custom_target(${name}_build ALL DEPENDS ${out})
    add_test(NAME ${name} COMMAND ${out} -max_total_time=20 -seed=1)
    set_tests_properties(${name} PROPERTIES LABELS host)
  endforeach()
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(core_benchmark ${CMAKE_SOURCE_DIR}/tests/host/benchmark.cpp ${CORE_SOURCES})
  target_include_directories(core_benchmark PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(core_benchmark PRIVATE -O2)
  target_link_libraries(core_benchmark PRIVATE benchmark::benchmark)
endif()

# The set-up scripts as a newcomer meets them (package tools stubbed out).
add_test(NAME scripts COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/scripts_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(scripts PROPERTIES LABELS host)
