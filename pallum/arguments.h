// Command lines: splitting text into arguments, writing them back, and response files.

#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using argument_list = std::vector<std::string>;

/// Splits at white space; quotes of both kinds group, and a backslash escapes even inside them.
/// Blank text gives one empty argument, never none.
argument_list buildargv(std::string_view text);

/// Writes one argument a line so that `buildargv` reads them back; false if writing fails.
[[nodiscard]] bool writeargv(std::span<const std::string> arguments, std::FILE *stream);

/// The arguments of `main`, with each "@file" after the first replaced by what the file holds.
/// One that cannot be read stays as it is; one that includes itself ends the program.
argument_list expandargv(argument_list arguments);
inline argument_list expandargv(int argc, char **argv) { return expandargv({argv, argv + argc}); }

/// The null-terminated form that `getopt_long` and `execv` take.  It points into `arguments`.
std::vector<char *> argument_pointers(argument_list &arguments);
