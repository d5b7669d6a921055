// The writers through which parsers build expressions, the layout of every operator, and the
// turn from postfix to prefix order.

#include <cctype>
#include <cstring>
#include <limits>

#include "pallum/scope.h"
#include "pallum/stack_room.h"
#include "quv/core/section.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/expression.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/convenience.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"

namespace {

exp_element &next_element(parser_state &ps) {
  ps.expout->elts.emplace_back();
  return ps.expout->elts.back();
}

}  // namespace

void write_exp_elt_opcode(parser_state &ps, exp_opcode op) { next_element(ps).opcode = op; }
void write_exp_elt_sym(parser_state &ps, symbol *sym) { next_element(ps).sym = sym; }
void write_exp_elt_block(parser_state &ps, const block *blk) { next_element(ps).blk = blk; }
void write_exp_elt_objfile(parser_state &ps, objfile *file) { next_element(ps).file = file; }
void write_exp_elt_longcst(parser_state &ps, LONGEST number) {
  next_element(ps).longconst = number;
}
void write_exp_elt_dblcst(parser_state &ps, long double number) {
  next_element(ps).doubleconst = number;
}
void write_exp_elt_decfloatcst(parser_state &ps, const zox_byte (&bytes)[16]) {
  std::memcpy(next_element(ps).decfloatconst, bytes, 16);
}
void write_exp_elt_type(parser_state &ps, type *typ) { next_element(ps).typ = typ; }
void write_exp_elt_intern(parser_state &ps, internalvar *var) { next_element(ps).var = var; }

namespace {

void write_bytes(parser_state &ps, const char *bytes, size_t length, bool terminate) {
  const size_t cells = bytes_to_elements(length + (terminate ? 1 : 0));
  auto &elts = ps.expout->elts;
  const size_t at = elts.size();
  if (cells == 0) return;  // an empty string without its terminator takes no cell
  elts.resize(at + cells);
  std::memset(elts[at].string, 0, cells * sizeof(exp_element));
  if (length) std::memcpy(elts[at].string, bytes, length);
}

}  // namespace

void write_exp_string(parser_state &ps, string_token str) {
  write_exp_elt_longcst(ps, str.length);
  write_bytes(ps, str.ptr, str.length, true);
  write_exp_elt_longcst(ps, str.length);
}

void write_exp_string_vector(parser_state &ps, int kind, const string_token_vector &pieces) {
  LONGEST cells = 1;
  for (const typed_string_token &piece : pieces.tokens)
    cells += 1 + bytes_to_elements(piece.length);
  const LONGEST phony_length = 16 * cells - 1;
  write_exp_elt_opcode(ps, OP_STRING);
  write_exp_elt_longcst(ps, phony_length);
  write_exp_elt_longcst(ps, kind);
  for (const typed_string_token &piece : pieces.tokens) {
    write_exp_elt_longcst(ps, piece.length);
    write_bytes(ps, piece.ptr, piece.length, false);
  }
  write_exp_elt_longcst(ps, phony_length);
  write_exp_elt_opcode(ps, OP_STRING);
}

void write_exp_bitstring(parser_state &ps, string_token str) {
  const int bits = str.length;
  write_exp_elt_longcst(ps, bits);
  write_bytes(ps, str.ptr, (bits + 7) / 8, false);
  write_exp_elt_longcst(ps, bits);
}

void write_exp_msymbol(parser_state &ps, minimal_symbol *msymbol) {
  objfile *file = msymbol_objfile(msymbol);
  zoxarch *arch = get_objfile_arch(file);
  const objfile_type_set *types = objfile_type(file);
  CORE_ADDR address = msymbol_address(msymbol);
  obj_section *section = msymbol->ginfo.obj_section;
  minimal_symbol_type kind = msymbol->type;
  const CORE_ADDR code = zoxarch_convert_from_func_ptr_addr(arch, address, current_target_ops());
  if (code != address) {
    address = code;
    kind = mst_text;
    section = nullptr;
  }
  if (overlay_debugging) address = symbol_overlayed_address(address, section);
  write_exp_elt_opcode(ps, OP_LONG);
  write_exp_elt_type(ps, types->ot_address);
  write_exp_elt_longcst(ps, static_cast<LONGEST>(address));
  write_exp_elt_opcode(ps, OP_LONG);
  if (section && section->the_quv_section && (section->the_quv_section->flags & SEC_THREAD_LOCAL)) {
    write_exp_elt_opcode(ps, UNOP_MEMVAL_TLS);
    write_exp_elt_objfile(ps, file);
    write_exp_elt_type(ps, types->ot_tls_symbol);
    write_exp_elt_opcode(ps, UNOP_MEMVAL_TLS);
    return;
  }
  write_exp_elt_opcode(ps, UNOP_MEMVAL);
  const bool is_code = kind == mst_text || kind == mst_solib_trampoline || kind == mst_file_text;
  const bool is_data =
      kind == mst_data || kind == mst_bss || kind == mst_file_data || kind == mst_file_bss;
  write_exp_elt_type(ps, is_code   ? types->ot_text_symbol
                         : is_data ? types->ot_data_symbol
                                   : types->ot_other_symbol);
  write_exp_elt_opcode(ps, UNOP_MEMVAL);
}

void write_dollar_variable(parser_state &ps, string_token str) {
  std::string_view text = str.text();
  size_t start = 1;
  bool negate = false;
  if (text.size() > 1 && text[1] == '$') {
    negate = true;
    start = 2;
  }
  std::string_view rest = text.substr(start);
  const bool all_digits =
      !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
  if (rest.empty() || all_digits) {
    // A number too long for any history stops growing instead of overflowing.
    constexpr LONGEST longest = std::numeric_limits<LONGEST>::max();
    LONGEST number = 0;
    for (char digit : rest)
      number = number > (longest - (digit - '0')) / 10 ? longest : number * 10 + (digit - '0');
    if (rest.empty()) number = negate ? 1 : 0;
    write_exp_elt_opcode(ps, OP_LAST);
    write_exp_elt_longcst(ps, negate ? -number : number);
    write_exp_elt_opcode(ps, OP_LAST);
    return;
  }

  std::string_view name = text.substr(1);
  if (user_reg_map_name_to_regnum(ps.arch(), name.data(), static_cast<int>(name.size())) >= 0) {
    write_exp_elt_opcode(ps, OP_REGISTER);
    write_exp_string(ps, {name.data(), static_cast<int>(name.size())});
    write_exp_elt_opcode(ps, OP_REGISTER);
    return;
  }
  if (internalvar *known = lookup_only_internalvar(name)) {
    write_exp_elt_opcode(ps, OP_INTERNALVAR);
    write_exp_elt_intern(ps, known);
    write_exp_elt_opcode(ps, OP_INTERNALVAR);
    return;
  }
  if (symbol *sym = lookup_symbol(text, nullptr, VAR_DOMAIN, nullptr)) {
    write_exp_elt_opcode(ps, OP_VAR_VALUE);
    write_exp_elt_block(ps, block_found);
    write_exp_elt_sym(ps, sym);
    write_exp_elt_opcode(ps, OP_VAR_VALUE);
    return;
  }
  if (minimal_symbol *msymbol = lookup_minimal_symbol(text, nullptr, nullptr)) {
    write_exp_msymbol(ps, msymbol);
    return;
  }
  write_exp_elt_opcode(ps, OP_INTERNALVAR);
  write_exp_elt_intern(ps, lookup_internalvar(name));
  write_exp_elt_opcode(ps, OP_INTERNALVAR);
}

void start_arglist(parser_state &ps) {
  ps.funcall_chain.push_back(ps.arglist_len);
  ps.arglist_len = 0;
}

int end_arglist(parser_state &ps) {
  const int count = ps.arglist_len;
  ps.arglist_len = ps.funcall_chain.empty() ? 0 : ps.funcall_chain.back();
  if (!ps.funcall_chain.empty()) ps.funcall_chain.pop_back();
  return count;
}

void write_member_pointer_operand(parser_state &ps) {
  const std::vector<exp_element> &elts = ps.expout->elts;
  if (elts.empty() || elts.back().opcode != OP_SCOPE) return;
  write_exp_elt_opcode(ps, UNOP_ADDR);
  write_exp_elt_opcode(ps, UNOP_IND);
}

void mark_struct_expression(parser_state &ps) { ps.expout_last_struct = ps.expout->nelts(); }

const char *copy_name(parser_state &ps, string_token str) {
  ps.namecopy.assign(str.ptr, str.length);
  return ps.namecopy.c_str();
}

void push_type(parser_state &ps, type_stack_piece piece) { ps.type_stack.push_back(piece); }
void push_type_int(parser_state &ps, int number) { ps.type_stack.push_back(number); }
void push_type_address_space(parser_state &ps, std::string_view name) {
  push_type_int(ps, static_cast<int>(address_space_name_to_int(ps.arch(), name)));
}

type_stack_piece pop_type(parser_state &ps) {
  if (ps.type_stack.empty()) return piece_end;
  const int piece = ps.type_stack.back();
  ps.type_stack.pop_back();
  return static_cast<type_stack_piece>(piece);
}

int pop_type_int(parser_state &ps) {
  if (ps.type_stack.empty()) return 0;
  const int number = ps.type_stack.back();
  ps.type_stack.pop_back();
  return number;
}

type *follow_types(parser_state &ps, type *base) {
  bool make_const = false, make_volatile = false;
  unsigned address_space = 0;
  auto apply_pending = [&](type *of) {
    if (make_const) of = make_cv_type(true, of->has(TYPE_FLAG_VOLATILE), of);
    if (make_volatile) of = make_cv_type(of->has(TYPE_FLAG_CONST), true, of);
    if (address_space) of = make_type_with_address_space(of, address_space);
    make_const = make_volatile = false;
    address_space = 0;
    return of;
  };
  for (;;) {
    switch (pop_type(ps)) {
    case piece_end: return apply_pending(base);
    case piece_const: make_const = true; break;
    case piece_volatile: make_volatile = true; break;
    case piece_space_identifier: address_space = static_cast<unsigned>(pop_type_int(ps)); break;
    case piece_pointer: base = apply_pending(lookup_pointer_type(base)); break;
    case piece_reference: base = apply_pending(lookup_reference_type(base)); break;
    case piece_array: {
      const int length = pop_type_int(ps);
      if (length >= 0) {
        base = lookup_array_range_type(base, 0, length - 1);
      } else {
        base = lookup_array_range_type(base, 0, 0);
        base->index_type()->main->bounds->high_undefined = true;
      }
      break;
    }
    case piece_function: base = lookup_function_type(base); break;
    }
  }
}

const char *find_template_name_end(const char *text) {
  int depth = 1, colons = 0;
  bool just_closed = false;
  for (const char *at = text + 1;; ++at) {
    const char c = *at;
    switch (c) {
    case '\0':
    case '\'':
    case '"':
    case '{':
    case '}': return nullptr;
    case '<':
      if (colons == 1 || just_closed) return nullptr;
      ++depth;
      break;
    case '>':
      if (colons == 1 || just_closed) return nullptr;
      if (--depth == 0) return at + 1;
      just_closed = true;
      colons = 0;
      continue;
    case ':':
      if (colons == 2) return nullptr;
      ++colons;
      just_closed = false;
      continue;
    default:
      if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_,&*()[] ", c)))
        return nullptr;
      break;
    }
    colons = 0;
    just_closed = false;
  }
}

operator_shape operator_length_standard(const expression &exp, int end) {
  if (end < 1) error(_("?error in operator_length_standard"));
  const exp_opcode op = exp.op(end - 1);
  auto count = [&](int at) { return longest_to_int(exp.elts[at].longconst); };
  switch (op) {
  case OP_TYPE_INSTANCE: {
    const int n = count(end - 2);
    return {n + 4, 1};
  }
  case BINOP_ASSIGN_MODIFY: return {3, 2};
  case BINOP_VAL:
  case UNOP_CAST:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST:
  case UNOP_MEMVAL: return {3, 1};
  case TERNOP_COND:
  case TERNOP_SLICE:
  case TERNOP_SLICE_COUNT: return {1, 3};
  case MULTI_SUBSCRIPT: return {3, count(end - 2) + 1};
  case OP_LONG:
  case OP_DOUBLE:
  case OP_VAR_VALUE:
  case OP_DECFLOAT: return {4, 0};
  case OP_LAST:
  case OP_INTERNALVAR:
  case OP_BOOL:
  case OP_TYPE:
  case UNOP_MAX:
  case UNOP_MIN: return {3, 0};
  case OP_REGISTER:
  case OP_M2_STRING:
  case OP_OBJC_SELECTOR:
  case OP_NAME:
  case OP_OBJC_NSSTRING: return {4 + bytes_to_elements(exp.elts[end - 2].longconst + 1), 0};
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR:
  case OP_LABELED: return {4 + bytes_to_elements(exp.elts[end - 2].longconst + 1), 1};
  case OP_SCOPE: return {5 + bytes_to_elements(exp.elts[end - 2].longconst + 1), 0};
  case OP_FUNCALL:
  case OP_F77_ARGLIST: return {3, count(end - 2) + 1};
  case OP_OBJC_MSGCALL: return {4, count(end - 2) + 1};
  case OP_COMPLEX: return {3, 2};
  case OP_STRING: return {4 + bytes_to_elements(exp.elts[end - 2].longconst + 1), 0};
  case OP_BITSTRING: return {4 + bytes_to_elements((exp.elts[end - 2].longconst + 7) / 8), 0};
  case OP_ARRAY: {
    const int low = count(end - 3), high = count(end - 2);
    return {4, high - low + 1};
  }
  case UNOP_MEMVAL_TLS: return {4, 1};
  case OP_THIS:
  case OP_OBJC_SELF: return {2, 0};
  case OP_F_RANGE: {
    const LONGEST kind = exp.elts[end - 2].longconst;
    const int args = kind == 0 ? 0 : kind == 1 || kind == 2 ? 1 : kind == 3 ? 2 : 0;
    return {3, args};
  }
  default: return {1, op < BINOP_END ? 2 : 1};
  }
}

operator_shape operator_length(const expression &exp, int end) {
  return exp.language->exp_desc->operator_length(exp, end);
}

int length_of_subexp(const expression &exp, int end) {
  if (end < 1) error(_("?error in operator_length_standard"));
  operator_shape shape = operator_length(exp, end);
  int total = shape.length;
  int at = end - shape.length;
  for (int i = 0; i < shape.args; ++i) {
    const int operand = length_of_subexp(exp, at);
    total += operand;
    at -= operand;
  }
  return total;
}

namespace {

/// How deeply operands may nest when an expression is turned.  Far beyond what evaluation
/// accepts; a small stack is watched as well.
constexpr int max_turning_depth = 10000;

/// Measures subexpressions once each, which keeps the turn linear in the depth.
struct postfix_walk {
  const expression &in;
  std::vector<exp_element> &out;
  int last_struct;
  std::vector<int> lengths;
  int depth = 0;

  int length_before(int end) {
    if (lengths[end] < 0) lengths[end] = length_of(end);
    return lengths[end];
  }

  int length_of(int end) {
    depth_guard level(depth, max_turning_depth);
    if (level.exceeded() || stack_running_out()) {
      error(_("Expression nests too deeply to evaluate."));
    }
    if (end < 1) error(_("?error in operator_length_standard"));
    const operator_shape shape = operator_length(in, end);
    int total = shape.length, at = end - shape.length;
    for (int i = 0; i < shape.args; ++i) {
      const int operand = length_before(at);
      total += operand;
      at -= operand;
    }
    return total;
  }

  /// Copies the subexpression that ends at `end` in prefix order.
  int copy(int end) {
    depth_guard level(depth, max_turning_depth);
    if (level.exceeded() || stack_running_out()) {
      error(_("Expression nests too deeply to evaluate."));
    }
    const operator_shape shape = operator_length(in, end);
    const int start = end - shape.length;
    const int result = start == last_struct ? static_cast<int>(out.size()) : -1;
    out.insert(out.end(), in.elts.begin() + start, in.elts.begin() + end);
    std::vector<int> ends(shape.args);
    int at = start;
    for (int i = shape.args - 1; i >= 0; --i) {
      ends[i] = at;
      at -= length_before(at);
    }
    for (int i = 0; i < shape.args; ++i) {
      const int found = copy(ends[i]);
      if (found != -1) return found;
    }
    return result;
  }
};

}  // namespace

int prefixify_expression(expression &exp, int last_struct) {
  if (exp.nelts() == 0) return -1;
  expression postfix = exp;
  exp.elts.clear();
  exp.elts.reserve(postfix.elts.size());
  postfix_walk walk{postfix, exp.elts, last_struct, std::vector<int>(postfix.elts.size() + 1, -1)};
  const int found = walk.copy(postfix.nelts());
  if (exp.elts.size() < postfix.elts.size()) exp.elts.resize(postfix.elts.size());
  return found;
}
