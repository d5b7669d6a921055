# Writes OUTPUT, a source file that defines SYMBOL as the text of INPUT.
file(READ ${INPUT} text)
file(WRITE ${OUTPUT} "extern const char ${SYMBOL}[] = R\"embedded(${text})embedded\";\n")
