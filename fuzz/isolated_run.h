// Running a program whose state is global, and lasts until it exits, once for each input: in a
// child process of its own.
//
// The child's coverage counters are copied back into the fuzzer's own, so that the fuzzer is
// guided by a child's run as by one in its own process. A child that dies of a fault takes the
// fuzzer down with it, with the input saved as for any crash; a child that hangs is the fuzzer's
// own time-out, and dies with it.

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pallum/function_ref.h"

/// Runs `body` in a child whose standard streams are the null device; the sanitizers still
/// report to the fuzzer's standard error. An exit from the body ends the run as a return does.
/// The child may write files of `largest_output` bytes at most, as under `ulimit -f`: a damaged
/// input may rightly ask for an output of any size, and a write beyond fails as on a full disk.
inline constexpr long largest_output = 256L << 20;
void run_isolated(function_ref<void()> body);

/// Ends the run as a fault: the message goes where the sanitizers report.
[[noreturn]] void report_fault(const std::string &message);

/// A file of this process's own scratch folder, which goes when the process exits.
std::string scratch_path(std::string_view name);

/// Replaces the contents of a scratch file; answers its path.
std::string write_scratch_file(std::string_view name, std::span<const unsigned char> bytes);
