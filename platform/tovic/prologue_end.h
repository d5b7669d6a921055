// Where the line table says that a function's body begins, when nothing is optimised.
//
// A debugger stops in a function where the line table first leaves the function's own line.  At
// -O0 the compiler may give an instruction of a later line (a reload that it scheduled early) to
// that place, and only then store the arguments to their homes in code of no line (line 0), so
// that a stop there reads the parameters before they are stored.  Such a line entry, and the
// entries of no line after it, are dropped: their instructions stay with the function's own
// line, and the body begins at the first statement, after the stores.

#pragma once

#include <string>
#include <string_view>

std::string with_body_after_argument_stores(std::string_view text);
