// Reading the lines of the compiler's intermediate text: a function's statements, the values
// they name, and the markers that describe variables for the debugger.

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/// The first line of `rest`, without its end, which is taken off `rest` with the line.
std::string_view next_line(std::string_view &rest);

/// A statement of a function's body: `%name = operation rest`.
struct instruction_line {
  std::string_view indent;
  std::string_view result;     ///< "%name", or empty when the line assigns nothing
  std::string_view operation;  ///< "fptosi", "trunc", ...
  std::string_view rest;       ///< what follows the operation
};

/// The value name that `text` begins with ("%x", "%12", `%"a b"`); empty if none.
std::string_view value_name(std::string_view text);

instruction_line read_instruction(std::string_view line);

/// The text from `open`, a bracket, to the one that closes it, both included; to the end if
/// none does.
std::string_view bracketed(std::string_view text, size_t open);

/// "call void @llvm.dbg.value(metadata i64 %or, metadata !22, metadata !DIExpression())":
/// the value's name (empty for a constant) and the variable's number.
struct debugger_value {
  std::string_view value;
  std::string_view variable;  ///< "!22"
  /// "!DIExpression(DW_OP_LLVM_fragment, 32, 32)": which part of the variable is given.
  std::string_view expression;
  bool undefined = false;  ///< The value is `undef` or `poison`: the variable has none.
};

std::optional<debugger_value> read_debugger_value(std::string_view line);
