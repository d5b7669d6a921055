// The value history and the convenience variables and functions.

#include "zox/value/convenience.h"

#include <map>
#include <memory>
#include <variant>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/output/annotations.h"
#include "zox/output/printing.h"
#include "zox/value/arithmetic.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

struct internal_function {
  std::string name;
  internal_function_handler handler;
};

struct internalvar {
  std::string name;

  struct empty {};
  struct made {
    std::function<value *(zoxarch *)> make;
  };
  struct function {
    std::shared_ptr<internal_function> callee;
    bool canonical;
  };
  struct integer {
    type *of;  ///< Null for int.
    LONGEST number;
  };
  struct pointer {
    type *of;
    CORE_ADDR address;
  };
  using contents_t = std::variant<empty, held_value, made, function, integer, pointer, std::string>;
  contents_t contents;
};

void (*preserve_script_values_hook)(objfile *file, copied_types &copies) = nullptr;
value *(*internalvar_value_hook)(zoxarch *arch, std::string_view name) = nullptr;

namespace {

std::vector<held_value> value_history;
int show_values_next = 1;

/// Newest last; found by name through the map.
std::vector<std::unique_ptr<internalvar>> internalvars;
std::map<std::string, internalvar *, std::less<>> internalvars_by_name;

cmd_list functionlist;

internalvar *create_internalvar(std::string_view name) {
  internalvars.push_back(std::make_unique<internalvar>(internalvar{std::string(name), {}}));
  internalvar *made = internalvars.back().get();
  internalvars_by_name.emplace(made->name, made);
  return made;
}

}  // namespace

int record_latest_value(value *shown) {
  if (shown->lazy) value_fetch_lazy(shown);
  shown->modifiable = false;
  value_history.push_back(release_value(shown));
  return static_cast<int>(value_history.size());
}

value *access_value_history(int number) {
  const int count = static_cast<int>(value_history.size());
  const LONGEST absolute = number <= 0 ? LONGEST{number} + count : number;
  if (absolute <= 0) {
    if (number == 0) error(_("The history is empty."));
    error(_("History does not go back to $$%d."), -number);
  }
  if (absolute > count) error(_("History has not yet reached $%d."), static_cast<int>(absolute));
  return value_copy(value_history[absolute - 1].get());
}

void show_values(std::string_view args, bool from_tty) {
  int start;
  if (args.empty())
    start = static_cast<int>(value_history.size()) - 9;
  else if (args == "+")
    start = show_values_next;
  else
    start = static_cast<int>(parse_and_eval_long(args)) - 5;
  if (start <= 0) start = 1;
  const value_print_options options = get_user_print_options();
  int number = start;
  for (; number < start + 10 && number <= static_cast<int>(value_history.size()); ++number) {
    printf_filtered("$%d = ", number);
    value_print(access_value_history(number), zox_stdout, options);
    printf_filtered("\n");
  }
  show_values_next = start + 10;
  if (from_tty && !args.empty()) repeat_with_arguments("+");
}

void preserve_value_history(objfile *file, copied_types &copies) {
  for (held_value &kept : value_history) preserve_one_value(kept.get(), file, copies);
}

internalvar *lookup_only_internalvar(std::string_view name) {
  auto found = internalvars_by_name.find(name);
  return found == internalvars_by_name.end() ? nullptr : found->second;
}

internalvar *lookup_internalvar(std::string_view name) {
  if (internalvar *found = lookup_only_internalvar(name)) return found;
  return create_internalvar(name);
}

internalvar *create_internalvar_type_lazy(std::string_view name,
                                          std::function<value *(zoxarch *)> make) {
  internalvar *made = create_internalvar(name);
  made->contents = internalvar::made{std::move(make)};
  return made;
}

const char *internalvar_name(const internalvar *variable) { return variable->name.c_str(); }

bool internalvar_is_void(const internalvar *variable) {
  return std::holds_alternative<internalvar::empty>(variable->contents);
}

value *value_of_internalvar(zoxarch *arch, internalvar *variable) {
  if (internalvar_value_hook) {
    if (value *elsewhere = internalvar_value_hook(arch, variable->name)) return elsewhere;
  }
  value *read;
  bool becomes_variable = true;
  std::visit(
      [&](auto &contents) {
        using kind = std::decay_t<decltype(contents)>;
        if constexpr (std::is_same_v<kind, internalvar::empty>) {
          read = allocate_value(builtin_type(arch)->bt_void);
        } else if constexpr (std::is_same_v<kind, held_value>) {
          read = value_copy(contents.get());
          if (read->lazy) value_fetch_lazy(read);
        } else if constexpr (std::is_same_v<kind, internalvar::made>) {
          read = contents.make(arch);
          becomes_variable = false;
        } else if constexpr (std::is_same_v<kind, internalvar::function>) {
          read = allocate_value(builtin_type(arch)->bt_internal_function);
        } else if constexpr (std::is_same_v<kind, internalvar::integer>) {
          read = value_from_longest(contents.of ? contents.of : builtin_type(arch)->bt_int,
                                    contents.number);
        } else if constexpr (std::is_same_v<kind, internalvar::pointer>) {
          read = value_from_pointer(contents.of, contents.address);
        } else {
          read = value_cstring(bytes_of(contents), builtin_type(arch)->bt_char);
        }
      },
      variable->contents);
  if (becomes_variable && read->lval != lval_computed) {
    read->lval = lval_internalvar;
    read->variable = variable;
    // Parts of the variable are found by their offset within what it stores.
    read->offset = 0;
  }
  return read;
}

std::optional<LONGEST> get_internalvar_integer(const internalvar *variable) {
  if (auto *integer = std::get_if<internalvar::integer>(&variable->contents))
    return integer->number;
  return std::nullopt;
}

void set_internalvar(internalvar *variable, value *contents) {
  if (auto *function = std::get_if<internalvar::function>(&variable->contents);
      function && function->canonical)
    error(_("Cannot overwrite convenience function %s"), variable->name.c_str());

  internalvar::contents_t replacement;
  type *resolved = check_typedef(contents->type);
  switch (resolved->code()) {
  case TYPE_CODE_VOID: replacement = internalvar::empty{}; break;
  case TYPE_CODE_INTERNAL_FUNCTION: {
    zox_assert(contents->lval == lval_internalvar);
    auto *source = std::get_if<internalvar::function>(&contents->variable->contents);
    zox_assert(source);
    replacement = internalvar::function{source->callee, false};
    break;
  }
  case TYPE_CODE_INT:
    replacement = internalvar::integer{contents->type, value_as_long(contents)};
    break;
  case TYPE_CODE_PTR:
    replacement = internalvar::pointer{contents->type, value_as_address(contents)};
    break;
  default: {
    value *copy = value_copy(contents);
    copy->modifiable = true;
    if (copy->lazy) value_fetch_lazy(copy);
    replacement = release_value(copy);
  }
  }
  variable->contents = std::move(replacement);
}

void set_internalvar_integer(internalvar *variable, LONGEST number) {
  variable->contents = internalvar::integer{nullptr, number};
}

void set_internalvar_string(internalvar *variable, std::string_view text) {
  variable->contents = std::string(text);
}

void set_internalvar_component(internalvar *variable, LONGEST offset, int bitpos, int bitsize,
                               value *part) {
  auto *stored = std::get_if<held_value>(&variable->contents);
  if (!stored) internal_error(__FILE__, __LINE__, "%s", "set_internalvar_component");
  value *whole = stored->get();
  mutable_byte_span contents = value_contents_all_raw(whole);
  if (whole->lazy) value_fetch_lazy(whole);
  mutable_byte_span at = checked_rest(contents, offset);
  if (bitsize) {
    modify_field(whole->type, at, value_as_long(part), bitpos, bitsize);
  } else {
    byte_span bytes = value_contents(part);
    std::copy(bytes.begin(), bytes.end(), checked_part(at, 0, bytes.size()).begin());
  }
}

void clear_internalvar(internalvar *variable) { variable->contents = internalvar::empty{}; }

void add_internal_function(std::string_view name, std::string_view doc,
                           internal_function_handler handler) {
  internalvar *variable = lookup_internalvar(name);
  auto callee = std::make_shared<internal_function>(internal_function{std::string(name), handler});
  variable->contents = internalvar::function{callee, true};
  add_cmd(
      name, class_none, [](std::string_view, bool) {}, doc, functionlist);
}

namespace {

internal_function &function_of(value *function) {
  zox_assert(function->lval == lval_internalvar);
  auto *held = std::get_if<internalvar::function>(&function->variable->contents);
  zox_assert(held);
  return *held->callee;
}

}  // namespace

value *call_internal_function(zoxarch *arch, const language_defn *lang, value *function,
                              std::span<value *const> arguments) {
  return function_of(function).handler(arch, lang, arguments);
}

const char *value_internal_function_name(value *function) {
  return function_of(function).name.c_str();
}

void preserve_one_value(value *kept, objfile *file, copied_types &copies) {
  if (kept->type->main->owner_objfile() == file)
    kept->type = copy_type_recursive(file, kept->type, copies);
  if (kept->enclosing_type->main->owner_objfile() == file)
    kept->enclosing_type = copy_type_recursive(file, kept->enclosing_type, copies);
}

void preserve_values(objfile *file) {
  copied_types copies;
  preserve_value_history(file, copies);
  for (auto &variable : internalvars) {
    if (auto *stored = std::get_if<held_value>(&variable->contents))
      preserve_one_value(stored->get(), file, copies);
    else if (auto *integer = std::get_if<internalvar::integer>(&variable->contents))
      integer->of = copy_type_recursive(file, integer->of, copies);
    else if (auto *pointer = std::get_if<internalvar::pointer>(&variable->contents))
      pointer->of = copy_type_recursive(file, pointer->of, copies);
  }
  if (preserve_script_values_hook) preserve_script_values_hook(file, copies);
}

namespace {

void show_convenience(std::string_view, bool) {
  const value_print_options options = get_user_print_options();
  zoxarch *arch = get_current_arch();
  bool any = false;
  for (auto variable = internalvars.rbegin(); variable != internalvars.rend(); ++variable) {
    any = true;
    printf_filtered("$%s = ", (*variable)->name.c_str());
    value_print(value_of_internalvar(arch, variable->get()), zox_stdout, options);
    printf_filtered("\n");
  }
  if (!any)
    printf_unfiltered(_("No debugger convenience variables now defined.\n"
                        "Convenience variables have names starting with \"$\";\n"
                        "use \"set\" as in \"set $foo = 5\" to define them.\n"));
}

void init_if_undefined_command(std::string_view args, bool) {
  expression_up parsed = parse_expression(args);
  if (parsed->nelts() == 0 || parsed->op(0) != BINOP_ASSIGN)
    error(_("Init-if-undefined requires an assignment expression."));
  if (parsed->nelts() < 2 || parsed->op(1) != OP_INTERNALVAR)
    error(_("The first parameter to init-if-undefined should be a ZOX variable."));
  if (internalvar_is_void(parsed->elts[2].var)) evaluate_expression(*parsed);
}

}  // namespace

void _initialize_values() {
  add_cmd("convenience", class_none, show_convenience,
          _("Debugger convenience (\"$foo\") variables.\n"
            "These variables are created when you assign them values;\n"
            "thus, \"print $foo=1\" gives \"$foo\" the value 1.  Values may be any type.\n\n"
            "A few convenience variables are given values automatically:\n"
            "\"$_\"holds the last address examined with \"x\" or \"info lines\",\n"
            "\"$__\" holds the contents of the last address examined with \"x\"."),
          showlist);
  add_cmd("values", class_none, show_values,
          _("Elements of value history around item number IDX (or last ten)."), showlist);
  add_com("init-if-undefined", class_data, init_if_undefined_command,
          _("Initialize a convenience variable if necessary.\n"
            "init-if-undefined VARIABLE = EXPRESSION\n"
            "Set an internal VARIABLE to the result of the EXPRESSION if it does not\n"
            "exist or does not contain a value.  The EXPRESSION is not evaluated if the\n"
            "VARIABLE is already initialized."));
  add_prefix_cmd(
      "function", class_none, [](std::string_view, bool) {},
      _("Placeholder command for showing help on convenience functions."), functionlist,
      "function ", unknown_words::refuse, cmdlist);
}
