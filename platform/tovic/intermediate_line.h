// Reading the lines of the compiler's intermediate text: a function's statements, the values
// they name, and the markers that describe variables for the debugger.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The first line of `rest`, without its end, which is taken off `rest` with the line.
std::string_view next_line(std::string_view &rest);

/// Every line of `text`, without their newlines.
std::vector<std::string_view> lines_of(std::string_view text);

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

/// `text` split at the commas outside brackets, each part trimmed.
std::vector<std::string_view> split_at_commas(std::string_view text);

/// The parameters of a `define` line as the text gives them ("i64 noundef signext %p").
std::vector<std::string_view> parameter_texts(std::string_view define);

/// The names of a function's parameters, in order, from its `define` line; empty for one that
/// has no name.
std::vector<std::string_view> parameter_names(std::string_view define);

/// "... !dbg !18 {": the function's own description.
std::string_view function_description(std::string_view define);

/// `!22 = !DILocalVariable(name: "x", arg: 1, scope: !18, ...)`: the number of the parameter
/// that the variable is, and its scope.
struct parameter_variable {
  unsigned argument;
  std::string_view scope;
};

std::optional<parameter_variable> read_parameter_variable(std::string_view line);

/// The module's text with each function's body (its lines between the `define` line and the
/// closing brace) as `rewrite(define, body, result)` appends it, and each other line as
/// `keep(line)` says.  A body without its end is passed on as it stands, for the reader to refuse.
template <typename rewriter, typename keeper>
std::string with_bodies_rewritten(std::string_view module_text, rewriter rewrite, keeper keep) {
  std::string result;
  result.reserve(module_text.size());
  std::vector<std::string_view> body;  // of the function being read
  bool in_function = false;
  std::string_view define;
  for (std::string_view rest = module_text; !rest.empty();) {
    const std::string_view line = next_line(rest);
    if (in_function && line == "}") {
      rewrite(define, body, result);
      body.clear();
      in_function = false;
    } else if (in_function) {
      body.push_back(line);
      continue;
    } else if (line.starts_with("define ")) {
      in_function = true;
      define = line;
    } else if (!keep(line)) {
      continue;
    }
    result += line;
    result += '\n';
  }
  for (std::string_view line : body) {
    result += line;
    result += '\n';
  }
  return result;
}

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
