// tovic and tovicplus, the compiler proper as the driver sees it: one program that takes the
// driver's arguments, has clang's front end write preprocessed text or assembly, and rewrites the
// assembly for our assembler.

#pragma once

#include "platform/tovic/compile_request.h"

int tovic_main(int argc, char **argv, source_language language);
