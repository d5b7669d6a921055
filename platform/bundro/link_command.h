// What bundro makes of the driver's link step: the linker's command for the ABI and byte order
// that the compilation used.
//
// The driver's link spec names no emulation and finds the start files without regard to the ABI;
// its options, exported in COLLECT_YRC_OPTIONS, say which ABI it was.  The start files and
// libraries of n32 lie in the run-time directories themselves, those of o32 and n64 in their
// subdirectories "o32" and "n64", which are put first.

#pragma once

#include "pallum/arguments.h"

#include <optional>
#include <string>

/// "o32", "n32" or "n64", from the driver's options (quoted words, as the driver exports them).
std::string abi_of_options(std::string_view exported_options);

/// The linker's arguments, without its name.
argument_list linker_arguments(const argument_list &arguments, std::string_view abi);
