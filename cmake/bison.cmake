# Runs Bison on INPUT, writing OUTPUT.cc and OUTPUT.h, and holds the grammar to the numbers of
# conflicts it declares.  Bison pins shift/reduce conflicts with %expect but has no way to pin
# reduce/reduce conflicts in a deterministic parser, so a grammar that keeps some by design states
# both counts here (EXPECT_SR, EXPECT_RR); any other number fails the build.
execute_process(
  COMMAND ${BISON} --header=${OUTPUT}.h -o ${OUTPUT}.cc ${INPUT}
  RESULT_VARIABLE status ERROR_VARIABLE messages)
set(sr 0)
set(rr 0)
if(messages MATCHES "([0-9]+) shift/reduce conflicts?")
  set(sr ${CMAKE_MATCH_1})
endif()
if(messages MATCHES "([0-9]+) reduce/reduce conflicts?")
  set(rr ${CMAKE_MATCH_1})
endif()
# What remains once the expected conflict counts are taken out is shown as Bison wrote it.
string(REGEX REPLACE "[^\n]*warning: [0-9]+ (shift|reduce)/reduce conflicts?[^\n]*\n" "" rest
       "${messages}")
string(REGEX REPLACE "[^\n]*note: rerun with option '-Wcounterexamples'[^\n]*\n" "" rest "${rest}")
if(rest)
  message("${rest}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bison failed on ${INPUT}")
endif()
if(NOT sr EQUAL EXPECT_SR OR NOT rr EQUAL EXPECT_RR)
  file(REMOVE ${OUTPUT}.cc ${OUTPUT}.h)
  message(FATAL_ERROR "${INPUT}: ${sr} shift/reduce and ${rr} reduce/reduce conflicts, "
                      "expected ${EXPECT_SR} and ${EXPECT_RR}")
endif()
