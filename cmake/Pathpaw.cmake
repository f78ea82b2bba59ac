# Shared build rules: warnings, sanitizers and one-call library/test targets.

if(PATHPAW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(PATHPAW_SANITIZE OR PATHPAW_TSAN)
  # A report needs file and line only; full debug info made each test
  # program about 500 MB and its link slow.
  add_compile_options(-g1)
endif()
if(PATHPAW_TSAN)
  if(PATHPAW_SANITIZE)
    message(FATAL_ERROR "PATHPAW_TSAN and PATHPAW_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Each target's sources compiled in batches of eight: the headers are parsed
# once a batch, not once a file. A file-local name must then be unique in its
# target.
if(EMSCRIPTEN)
  # Not yet tried with the browser build's compiler.
  option(PATHPAW_UNITY "Unity build" OFF)
else()
  option(PATHPAW_UNITY "Unity build" ON)
endif()
set(CMAKE_UNITY_BUILD ${PATHPAW_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

function(pathpaw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PATHPAW_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every source reads as an included header to GCC, which then
    # warns about file-local fixtures of tests.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false positives inside libstdc++'s string and vector code
    # at -O2/-O3 on paths that throw first; the sanitizer build checks bounds.
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  if(PATHPAW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# pathpaw_library(name [DEPS libs...]) — every .cpp under the calling folder.
function(pathpaw_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # Headers only (so far).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  pathpaw_warnings(${name})
endfunction()

# pathpaw_test(name [DEPS libs...] [DIR dir]) — one GoogleTest executable per
# test folder, every TEST discovered by ctest. Tests run headless.
function(pathpaw_test name)
  cmake_parse_arguments(A "" "DIR" "DEPS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp)
  if(NOT srcs)
    add_custom_target(${name})  # no tests written yet
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock pathpaw_test_support)
  pathpaw_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 600)
endfunction()

# pathpaw_bench(name source [DEPS libs...])
function(pathpaw_bench name source)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  pathpaw_warnings(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
