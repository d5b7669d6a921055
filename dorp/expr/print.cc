/*
 * Writes a symbol, an expression or a fixup to a stream as indented text. print_symbol_value_1 and
 * print_expr_1 call each other, because a symbol's value is an expression and an expression's
 * operands are symbols; the depth they pass along sets the indentation and ends the recursion. The
 * three print functions at the end start that walk and finish through end_dump.
 */
#include "dorp/expr/print.h"

#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"

namespace {

// Only print_symbol_value_1 tests this, which is enough, as each cycle passes through it. A step
// from symbol to expression to symbol adds 2, so a walk from depth 0 opens values at 0, 2, 4 and 6
// and prints just the heading of a symbol at 8. Symbols defined in terms of each other therefore
// still come to an end.
constexpr int max_depth = 8;
constexpr int indent_width = 4;

/// From `as_operator::multiply` on.
constexpr const char *binary_operator_names[] = {
    "multiply", "divide",  "modulus", "lshift",      "rshift",    "bit_ior", "bit_or_not",
    "bit_xor",  "bit_and", "add",     "subtract",    "eq",        "ne",      "lt",
    "le",       "ge",      "gt",      "logical_and", "logical_or"};

uintptr_t address_of(const void *record) { return reinterpret_cast<uintptr_t>(record); }

void print_expr_1(std::FILE *stream, const as_expression &value, int depth);

void print_properties(std::FILE *stream, const as_symbol *symbol) {
  // A compact symbol has its sy_used left unread and its defined state unprinted, so is_full must
  // come first in each &&.
  const bool is_full = !symbol_compact_p(symbol);
  const std::pair<bool, const char *> properties[] = {
      {symbol->sy_written, " written"},      {symbol->sy_resolved, " resolved"},
      {symbol->sy_resolving, " resolving"},  {symbol->sy_used_in_reloc, " used-in-reloc"},
      {is_full && symbol->sy_used, " used"}, {S_IS_LOCAL(symbol), " local"},
      {S_IS_EXTERNAL(symbol), " extern"},    {S_IS_WEAK(symbol), " weak"},
      {S_IS_DEBUG(symbol), " debug"},        {is_full && S_IS_DEFINED(symbol), " defined"},
      {symbol->sy_weakrefr, " weakrefr"},    {symbol->sy_weakrefd, " weakrefd"},
  };
  for (const auto &[holds, name] : properties) {
    if (holds) std::fputs(name, stream);
  }
}

void print_symbol_value_1(std::FILE *stream, as_symbol *symbol, int depth) {
  const char *name = S_GET_NAME(symbol);
  std::fprintf(stream, "sym %016lx %s", address_of(symbol), *name ? name : "(unnamed)");
  if (symbol->sy_frag != &zero_address_frag) {
    std::fprintf(stream, " frag %016lx", address_of(symbol->sy_frag));
  }
  print_properties(stream, symbol);

  const quv_section *section = S_GET_SEGMENT(symbol);
  std::fprintf(stream, " %s", section->name);
  if (section == undefined_section) return;
  if (symbol->sy_resolved) {
    // A resolved symbol in expr_section is shown without a number.
    if (section != expr_section) std::fprintf(stream, " %lx", S_GET_VALUE(symbol));
  } else if (depth < max_depth) {
    // The empty string padded to a width makes the indentation: 4 spaces at depth 0, 8 at depth 1.
    std::fprintf(stream, "\n%*s<", indent_width * (depth + 1), "");
    print_expr_1(stream, symbol->sy_value, depth + 1);
    std::fputc('>', stream);
  }
}

void print_operands(std::FILE *stream, const char *name, const as_expression &value, int depth) {
  const int indent = indent_width * (depth + 1);
  std::fputs(name, stream);
  for (as_symbol *operand : {value.X_add_symbol, value.X_op_symbol}) {
    if (!operand) continue;
    std::fprintf(stream, "\n%*s<", indent, "");
    print_symbol_value_1(stream, operand, depth + 1);
    std::fputc('>', stream);
  }
  // A zero offset is left out. A negative one shows as two's complement, so -4 prints as
  // fffffffffffffffc.
  if (value.X_add_number != 0) std::fprintf(stream, "\n%*s%lx", indent, "", value.X_add_number);
}

void print_expr_1(std::FILE *stream, const as_expression &value, int depth) {
  std::fprintf(stream, "expr %016lx ", address_of(&value));
  const int code = static_cast<int>(value.X_op);
  switch (value.X_op) {
  case as_operator::illegal: std::fputs("illegal", stream); break;
  case as_operator::absent: std::fputs("absent", stream); break;
  case as_operator::constant: std::fprintf(stream, "constant %lx", value.X_add_number); break;
  case as_operator::reg:
    std::fprintf(stream, "register #%d", static_cast<int>(value.X_add_number));
    break;
  // The digits are not in the expression but in generic_bignum or generic_floating_point_number,
  // which a later literal may have replaced.
  case as_operator::big: std::fputs("big", stream); break;
  case as_operator::bit_not: std::fputs("bit_not", stream); break;
  case as_operator::symbol: print_operands(stream, "symbol", value, depth); break;
  case as_operator::uminus:
    std::fputs("uminus -<", stream);
    print_symbol_value_1(stream, value.X_add_symbol, depth + 1);
    std::fputc('>', stream);
    break;
  case as_operator::symbol_rva:
  case as_operator::logical_not: std::fprintf(stream, "{unknown opcode %d}", code); break;
  default:
    // The table is indexed by distance from multiply, so it must keep the enum's order, and a new
    // operator after multiply needs a name at the same place.
    print_operands(stream, binary_operator_names[code - static_cast<int>(as_operator::multiply)],
                   value, depth);
  }
}

void end_dump(std::FILE *stream) {
  std::fputc('\n', stream);
  // Flushing hands the dump over at once, even if the program stops right after.
  std::fflush(stream);
}

}  // namespace

void print_symbol_value(as_symbol *symbol, std::FILE *stream) {
  print_symbol_value_1(stream, symbol, 0);
  end_dump(stream);
}

void print_expr(const as_expression &value, std::FILE *stream) {
  print_expr_1(stream, value, 0);
  end_dump(stream);
}

void print_fixup(const fix &fixup, std::FILE *stream) {
  std::fprintf(stream, "fix %016lx %s:%d", address_of(&fixup), fixup.fx_file, fixup.fx_line);
  if (fixup.fx_pcrel) std::fputs(" pcrel", stream);
  if (fixup.fx_tcbit) std::fputs(" tcbit", stream);
  if (fixup.fx_done) std::fputs(" done", stream);
  std::fprintf(stream, "\n    size=%d frag=%016lx", fixup.fx_size, address_of(fixup.fx_frag));
  std::fprintf(stream, " where=%ld offset=%lx addnumber=%lx", fixup.fx_where,
               static_cast<uint64_t>(fixup.fx_offset), fixup.fx_addnumber);
  const char *code_name = quv_get_reloc_code_name(fixup.fx_reloc_code);
  std::fprintf(stream, "\n    %s (%d)", code_name ? code_name : "?", fixup.fx_reloc_code);

  const auto print_operand = [stream](const char *opener, as_symbol *symbol) {
    if (!symbol) return;
    std::fputs(opener, stream);
    // Starts at depth 1, so nested lines are indented by 8 and stand clear of the operand's own 3.
    print_symbol_value_1(stream, symbol, 1);
    std::fputc('>', stream);
  };
  print_operand("\n   +<", fixup.fx_add_symbol);
  print_operand("\n   -<", fixup.fx_subtract_symbol);
  end_dump(stream);
}
