# Writes OUTPUT, a source file that defines SYMBOL as the text of INPUT; with BINARY, as its bytes,
# with their count in SYMBOL_size.
if(BINARY)
  file(READ ${INPUT} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  file(WRITE ${OUTPUT} "extern const unsigned char ${SYMBOL}[] = {${bytes}};\n"
                       "extern const unsigned long ${SYMBOL}_size = ${size};\n")
else()
  file(READ ${INPUT} text)
  file(WRITE ${OUTPUT} "extern const char ${SYMBOL}[] = R\"embedded(${text})embedded\";\n")
endif()
