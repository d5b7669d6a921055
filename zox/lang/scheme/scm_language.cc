// The Scheme language vector, the SCM type, and the evaluation of names and quoted forms by the
// interpreter inside the program.

#include <string>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/c/c_lang.h"
#include "zox/lang/c/type_print.h"
#include "zox/lang/scheme/scm_lang.h"
#include "zox/run/infcall.h"
#include "zox/symtab/source.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/arithmetic.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

// Names and quoted forms get their values from functions called inside the running program: the
// text is copied into its heap, the call is made by hand, and a tagged word comes back. The reader
// calls scm_evaluate_string while it is still parsing, whereas evaluate_scm_exp runs on the
// finished expression and hands everything but names to the standard evaluator. The handle below
// is shared state: _initialize_scheme_language must set it before builtin_scm_type is called.
zoxarch_data_handle *scm_type_data = nullptr;

void *build_scm_types(zoxarch *arch) {
  auto *types = zoxarch_obstack_new<builtin_scm_type_set>(arch);
  // The name given here is what is_scmvalue_type compares, so the two must agree.
  types->builtin_scm = arch_integer_type(arch, zoxarch_long_bit(arch), false, "SCM");
  return types;
}

/// Texts handed to the interpreter live in its heap, taken by the program's "malloc".
CORE_ADDR copy_to_inferior(std::string_view text, bool terminate) {
  value *space = value_allocate_space_in_inferior(text.size() + (terminate ? 1 : 0));
  const CORE_ADDR address = value_as_address(space);
  write_memory(address, std::span(reinterpret_cast<const zox_byte *>(text.data()), text.size()));
  // The view need not be followed by a null in our own memory, so the zero is written separately
  // instead of copying one byte more.
  if (terminate) {
    const zox_byte zero = 0;
    write_memory(address + text.size(), std::span(&zero, 1));
  }
  return address;
}

/// The interpreter's own environment while stopped inside its evaluator, else none (false).
value *current_environment(zoxarch *arch, const block *scope) {
  const symtab_and_line cursal = get_current_source_symtab_and_line();
  const char *file = cursal.symtab ? cursal.symtab->filename : nullptr;
  if (file) {
    const std::string_view name(file);
    if (name.size() > 5 && name.ends_with("eval.c")) {
      if (symbol *env = lookup_symbol("env", scope, VAR_DOMAIN, nullptr))
        return value_of_variable(env, scope);
    }
  }
  return value_from_longest(builtin_scm_type(arch)->builtin_scm, scm_false);
}

value *evaluate_scm_name(const expression &exp, std::string_view name) {
  const block *scope = get_selected_block(nullptr);
  const inferior_function lookup = find_function_in_inferior("scm_lookup_cstr");
  // No terminator is needed, because the length travels as the second argument.
  const CORE_ADDR text = copy_to_inferior(name, false);
  type *int_type = builtin_type(exp.arch)->bt_int;
  value *arguments[] = {
      value_from_pointer(lookup_pointer_type(builtin_type(exp.arch)->bt_char), text),
      value_from_longest(int_type, static_cast<LONGEST>(name.size())),
      current_environment(exp.arch, scope),
  };
  value *location = call_function_by_hand(lookup.function, arguments);
  // The call answers the address of the word that holds the variable, so the value is one
  // indirection away; a null answer means that the interpreter does not know the name, and only
  // then are the debugging symbols tried.
  if (!value_logical_not(location)) return value_ind(location);
  const std::string copy(name);
  if (symbol *variable = lookup_symbol(copy, scope, VAR_DOMAIN, nullptr))
    return value_of_variable(variable, nullptr);
  error(_("No symbol \"%s\" in current context."), copy.c_str());
}

}  // namespace

const builtin_scm_type_set *builtin_scm_type(zoxarch *arch) {
  return static_cast<const builtin_scm_type_set *>(zoxarch_data(arch, scm_type_data));
}

// The type's own name decides, before typedefs are resolved, so a typedef called SCM matches
// whatever lies beneath it; a type without a name does not.
bool is_scmvalue_type(type *of) {
  const char *name = of->name();
  return name && std::string_view(name) == "SCM";
}

value *scm_evaluate_string(std::string_view text) {
  const inferior_function evaluator = find_function_in_inferior("scm_evstr");
  zoxarch *arch = get_type_arch(value_type(evaluator.function));
  value *argument = value_from_pointer(lookup_pointer_type(builtin_type(arch)->bt_char),
                                       copy_to_inferior(text, true));
  value *result = call_function_by_hand(evaluator.function, std::span(&argument, 1));
  // A call's value has the resolved return type; the form's value must keep the name SCM.
  type *function_type = check_typedef(value_type(evaluator.function));
  if (function_type->code() == TYPE_CODE_FUNC && function_type->target_type() &&
      is_scmvalue_type(function_type->target_type()))
    deprecated_set_value_type(result, function_type->target_type());
  return result;
}

value *evaluate_scm_exp(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  // A string or character literal, a keyword or a comment writes nothing to evaluate.
  if (pos >= exp.nelts()) error(_("This datum has no value."));
  if (exp.op(pos) != OP_NAME) return evaluate_subexp_standard(expect_type, exp, pos, noside);
  const LONGEST length = exp.elts[pos + 1].longconst;
  const std::string_view name = exp.string_at(pos + 2, length);
  // Two elements precede the characters and two follow them, which makes the four. The step comes
  // before the EVAL_SKIP test so that a skipped name is passed over too.
  pos += 4 + bytes_to_elements(length + 1);
  if (noside == EVAL_SKIP) return value_from_longest(builtin_type(exp.arch)->bt_int, 1);
  return evaluate_scm_name(exp, name);
}

LONGEST scm_unpack(type *of, byte_span bytes, type_code context) {
  if (!is_scmvalue_type(of)) return unpack_long(of, bytes);
  type *resolved = check_typedef(of);
  const LONGEST word =
      extract_signed_integer(bytes.first(resolved->length), zoxarch_byte_order(get_type_arch(of)));
  // Only the false word is false here: the fixnum 0, whose word is 2, counts as true.
  if (context == TYPE_CODE_BOOL) return word != scm_false;
  // Two tag bits cover both fixnum tags, 2 and 6: the word 22 gives 5, and -6 gives -2.
  if ((word & 3) == 2) return word >> 2;
  if ((word & 0xff) == 0xf4) return (word >> 8) & 0xff;
  // Both truth words end in the immediate tag 4, so they must be picked out before the test that
  // raises the error.
  if (word == scm_false) return 0;
  if (word == scm_true) return 1;
  if ((word & 7) == 4) error(_("Value can't be converted to integer."));
  // Cells and global references come back as the raw word.
  return word;
}

const exp_descriptor exp_descriptor_scm = {
    .evaluate_exp = evaluate_scm_exp,
};

const language_defn scm_language_defn = {
    .name = "scheme",
    .language = language_scm,
    .case_sensitivity = case_sensitive_off,
    .exp_desc = &exp_descriptor_scm,
    .parser = scm_parse,
    .printchar = scm_printchar,
    .printstr = scm_printstr,
    .emit_char = nullptr,
    .print_type = c_print_type,
    .val_print = scm_val_print,
    .value_print = scm_value_print,
    .language_arch_info = c_language_arch_info,
};

void _initialize_scheme_language() {
  scm_type_data = zoxarch_data_register_post_init(build_scm_types);
  add_language(scm_language_defn);
}
