// What the driver asks of the compiler proper, read from the arguments that its specs pass.
//
// The driver names no target: without options the code is for big-endian n32 MIPS III, not
// position-independent.  Options of the driver's own (-quiet, -dumpbase, -auxbase) are read and
// dropped; what the compiler must see is kept in order.

#pragma once

#include "pallum/arguments.h"

#include <optional>
#include <string>
#include <vector>

enum class source_language { c, cplus };
enum class target_abi { o32, n32, n64 };
/// What the floating-point unit does for the code: double and single precision, single alone
/// (doubles are computed by the run time's helpers), or nothing.
enum class float_abi { hard_double, hard_single, soft };

struct compile_request {
  source_language language = source_language::c;
  bool preprocess_only = false;
  bool input_is_preprocessed = false;
  bool input_is_assembly = false;  ///< -lang-asm: assembly to be preprocessed.
  bool syntax_only = false;
  bool print_version = false;
  bool print_help = false;
  bool standard_includes = true;
  /// -M or -MM: the rule of dependencies is the output, and the preprocessed text goes nowhere.
  bool dependencies_only = false;

  target_abi abi = target_abi::n32;
  bool big_endian = true;
  std::optional<std::string> cpu;
  bool position_independent = false;
  float_abi floating_point = float_abi::hard_double;
  /// The DSP extension and its second release, as the assembler is told of them too.
  bool dsp = false;
  bool dspr2 = false;
  std::optional<std::string> small_data_limit;  ///< -G
  bool exceptions = false;

  enum class debug_level { none, lines, full } debug = debug_level::none;
  int dwarf_version = 3;
  std::string optimization = "-O0";

  std::optional<std::string> input;
  /// Under -combine: the inputs after the first, compiled apart and assembled as one file.
  std::vector<std::string> other_inputs;
  std::optional<std::string> output;
  std::optional<std::string> include_prefix;  ///< -iprefix: the driver's start-file directory.
  std::optional<std::string> dump_base;
  std::optional<std::string> dependency_target;
  /// -fdump-final-insns=FILE: the instructions alone, which debugging options must not change.
  std::optional<std::string> final_insns_dump;

  /// Passed on as they are, in order: -I, -D, -U, warnings, -std and the like.
  argument_list compiler_options;
  /// What the dependency options make of them.
  argument_list dependency_options;
};

struct request_result {
  compile_request request;
  std::optional<std::string> error;
};

request_result read_compile_request(const argument_list &arguments, source_language language);
