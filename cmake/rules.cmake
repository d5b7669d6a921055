# The handful of functions in which every folder's CMakeLists.txt is written.

# The standard headers are parsed once, for all libraries and programs.
file(CONFIGURE OUTPUT generated/precompiled.cc CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/generated/precompiled.cc)
target_precompile_headers(precompiled PRIVATE <algorithm> <array> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <functional> <map> <memory> <optional> <set> <span> <string> <string_view>
  <unordered_map> <unordered_set> <utility> <vector>)

# kaldrunex_sources(TARGET): adds this folder's sources, but for a main.cc or *_main.cc.
function(kaldrunex_sources target)
  file(GLOB sources CONFIGURE_DEPENDS *.cc)
  list(FILTER sources EXCLUDE REGEX "[/_]main\\.cc$")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# kaldrunex_library(NAME [DEPENDENCY...]): a library of this folder's sources.
function(kaldrunex_library name)
  add_library(${name} STATIC)
  kaldrunex_sources(${name})
  target_link_libraries(${name} PUBLIC ${ARGN})
  target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# kaldrunex_program(TARGET SOURCE LIBRARY... [NAME file] [FOLDER folder]): an installed program,
# by default bin/TARGET.
function(kaldrunex_program target source)
  cmake_parse_arguments(arg "" "NAME;FOLDER" "" ${ARGN})
  if(NOT arg_FOLDER)
    set(arg_FOLDER bin)
  endif()
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS})
  target_precompile_headers(${target} REUSE_FROM precompiled)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${arg_FOLDER})
  if(arg_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${arg_NAME})
  endif()
  install(TARGETS ${target} DESTINATION ${arg_FOLDER})
endfunction()

# Adds sources that a rule of this folder generates to a target, which may belong to another one.
function(kaldrunex_generated target rule)
  add_custom_target(${rule} DEPENDS ${ARGN})
  add_dependencies(${target} ${rule})
  target_sources(${target} PRIVATE ${ARGN})
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES GENERATED ON)
endfunction()

# The path under generated/ that mirrors a file of this folder.
function(kaldrunex_generated_path result file)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/generated/${folder})
  set(${result} ${PROJECT_BINARY_DIR}/generated/${folder}/${file} PARENT_SCOPE)
endfunction()

# kaldrunex_grammar(TARGET x.yy [CONFLICTS SR RR]): adds the parser; its header is included as
# "this/folder/x.h".  CONFLICTS pins the numbers of shift/reduce and reduce/reduce conflicts of a
# grammar that cannot pin them all with %expect (see bison.cmake).
function(kaldrunex_grammar target grammar)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "CONFLICTS")
  get_filename_component(stem ${grammar} NAME_WE)
  kaldrunex_generated_path(output ${stem})
  file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${output})
  file(RELATIVE_PATH input ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${grammar})
  if(arg_CONFLICTS)
    list(GET arg_CONFLICTS 0 expect_sr)
    list(GET arg_CONFLICTS 1 expect_rr)
    add_custom_command(OUTPUT ${output}.cc ${output}.h
      DEPENDS ${grammar} ${PROJECT_SOURCE_DIR}/cmake/bison.cmake
      COMMAND ${CMAKE_COMMAND} -DBISON=${BISON_EXECUTABLE} -DINPUT=${input} -DOUTPUT=${relative}
              -DEXPECT_SR=${expect_sr} -DEXPECT_RR=${expect_rr}
              -P ${PROJECT_SOURCE_DIR}/cmake/bison.cmake
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  else()
    add_custom_command(OUTPUT ${output}.cc ${output}.h DEPENDS ${grammar}
      COMMAND ${BISON_EXECUTABLE} --header=${relative}.h -o ${relative}.cc ${input}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  endif()
  # The generated parser counts its syntax errors in a variable it never reads.
  string(MAKE_C_IDENTIFIER ${relative} rule)
  kaldrunex_generated(${target} ${rule} ${output}.cc ${output}.h)
  set_source_files_properties(${output}.cc TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:Clang>:-Wno-unused-but-set-variable>")
endfunction()

# kaldrunex_embed(TARGET SYMBOL FILE [BINARY]): defines `extern const char SYMBOL[]` as the file's
# text; with BINARY, `extern const unsigned char SYMBOL[]` as its bytes, counted by
# `extern const unsigned long SYMBOL_size`.
function(kaldrunex_embed target symbol file)
  cmake_parse_arguments(arg "BINARY" "" "" ${ARGN})
  get_filename_component(input ${file} ABSOLUTE)
  kaldrunex_generated_path(output ${symbol}.cc)
  add_custom_command(OUTPUT ${output} DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    COMMAND ${CMAKE_COMMAND} -DSYMBOL=${symbol} -DINPUT=${input} -DOUTPUT=${output}
            -DBINARY=${arg_BINARY} -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake)
  kaldrunex_generated(${target} embed_${symbol} ${output})
endfunction()

add_custom_target(test_programs)
add_custom_target(bench_programs)

# kaldrunex_test_program(NAME SOURCE LIBRARY...): a program for tests and benchmarks alone.  It is
# not installed, and is on the PATH of the transcripts.
function(kaldrunex_test_program name source)
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
  add_dependencies(test_programs ${name})
  add_dependencies(bench_programs ${name})
endfunction()

# kaldrunex_unit_tests(NAME LIBRARY...): one GoogleTest program of all the sources in and below
# this folder.
function(kaldrunex_unit_tests name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cc)
  add_executable(${name} EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE -O0)
  add_dependencies(test_programs ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${folder}/${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-tools ${PROJECT_BINARY_DIR} $<TARGET_FILE:${name}>)
  set_tests_properties(${folder}/${name} PROPERTIES TIMEOUT 600)
endfunction()
