// Prints a tree of demangle components as a declaration.
//
// A C++ declarator reads inside out: in `int (*name)[3]` the name and the pointer stand within the
// array type that the tree has beneath them.  So whatever modifies a type is pushed on a stack
// before that type is printed, and a function or array type prints, and marks, the modifiers that
// belong inside it.  What is left unmarked is printed on the way back.

#include "pallum/demangle/component.h"

#include "pallum/scope.h"
#include "pallum/text.h"

#include <array>

namespace {

using node = const demangle_component;

// The three limits bound the work on a malformed or cyclic tree, where shared substitutions could
// also multiply the output. Passing one of them fails the whole print instead of cutting the text
// short.
constexpr int depth_limit = 1024;
constexpr size_t step_limit = 1 << 20;
constexpr size_t length_limit = 1 << 20;

/// A template whose arguments the template parameters now stand for.
struct print_template {
  // Each entry is a local of the call that opened the scope, linked outwards to the one around it,
  // so a pointer to it must not outlive that call.
  const print_template *enclosing;
  node *declaration;
};

// One pending modifier. Entries live in the stack frames of the functions that push them, and
// `next` leads to the one pushed before, which lies further out in the type. `templates` keeps the
// scope at the time of the push, because the text may be printed much later under another scope.
struct print_modifier {
  print_modifier *next = nullptr;
  node *modifier = nullptr;
  const print_template *templates = nullptr;
  bool printed = false;
};

/// A name, or an array type, and its three possible qualifiers.
using modifier_group = std::array<print_modifier, 4>;

/// The text before the operand, for the kinds that are no more than that.
const char *fixed_prefix(demangle_component_kind kind) {
  // An empty string is not the same as null here: it means that the operand is printed alone,
  // whereas null sends the kind on to the other rules in emit_by_kind.
  switch (kind) {
  case DCK_CTOR:
  case DCK_VENDOR_TYPE: return "";
  case DCK_DTOR: return "~";
  case DCK_VTABLE: return "vtable for ";
  case DCK_VTT: return "VTT for ";
  case DCK_TYPEINFO: return "typeinfo for ";
  case DCK_TYPEINFO_NAME: return "typeinfo name for ";
  case DCK_TYPEINFO_FN: return "typeinfo fn for ";
  case DCK_THUNK: return "non-virtual thunk to ";
  case DCK_VIRTUAL_THUNK: return "virtual thunk to ";
  case DCK_COVARIANT_THUNK: return "covariant return thunk to ";
  case DCK_JAVA_CLASS: return "java Class for ";
  case DCK_GUARD: return "guard variable for ";
  case DCK_REFTEMP: return "reference temporary for ";
  case DCK_HIDDEN_ALIAS: return "hidden alias for ";
  case DCK_TLS_INIT: return "TLS init function for ";
  case DCK_TLS_WRAPPER: return "TLS wrapper function for ";
  case DCK_EXTENDED_OPERATOR: return "operator ";
  case DCK_LITERAL_OPERATOR: return "operator\"\" ";
  case DCK_JAVA_RESOURCE: return "java resource ";
  case DCK_GLOBAL_CONSTRUCTORS: return "global constructors keyed to ";
  case DCK_GLOBAL_DESTRUCTORS: return "global destructors keyed to ";
  default: return nullptr;
  }
}

// Null marks a style that has no integer shorthand, so literal() must tell it from the empty
// suffix of a plain int. The value 5 prints as "5" for as_int and as "5ul" for as_unsigned_long.
const char *integer_suffix(literal_style style) {
  switch (style) {
  case literal_style::as_int: return "";
  case literal_style::as_unsigned: return "u";
  case literal_style::as_long: return "l";
  case literal_style::as_unsigned_long: return "ul";
  case literal_style::as_long_long: return "ll";
  case literal_style::as_unsigned_long_long: return "ull";
  default: return nullptr;
  }
}

bool is(node *component, demangle_component_kind kind) {
  return component && component->kind == kind;
}

bool is_operator(node *component, std::string_view code) {
  return is(component, DCK_OPERATOR) && component->op->code == code;
}

bool is_pointer_or_reference(demangle_component_kind kind) {
  return kind == DCK_POINTER || kind == DCK_REFERENCE || kind == DCK_RVALUE_REFERENCE;
}

// These modifiers begin with a word or a class name, so parameter_part sets them off with a space
// and parentheses.
bool is_worded_modifier(demangle_component_kind kind) {
  return is_cv_qualifier(kind) || kind == DCK_VENDOR_TYPE_QUAL || kind == DCK_COMPLEX ||
         kind == DCK_IMAGINARY || kind == DCK_PTRMEM_TYPE;
}

/// "__U41_" stands for 'A' in a Java name.
std::optional<char> consume_java_escape(std::string_view &text) {
  // Work is done on a copy, so that a failed match leaves the caller's text where it was and the
  // characters print as they stand.
  std::string_view rest = text;
  if (!consume(rest, "__U")) return std::nullopt;
  uint64_t value = consume_number(rest, 16).value_or(0);
  if (value > 0xff || !consume(rest, '_')) return std::nullopt;
  text = rest;
  return static_cast<char>(value);
}

// Holds the state of a single print: the text, the failure flag and the step count are not reset,
// so each tree needs a printer of its own. Stacks and scopes change through scoped_restore, which
// puts them back on early returns too.
class abi_printer {
public:
  explicit abi_printer(int options)
      : java_(options & DMO_JAVA), postfix_(options & DMO_RET_POSTFIX),
        drop_return_(options & DMO_RET_DROP) {}

  // The root is remembered so that typed_name can tell the outermost declaration from those nested
  // in it. Text written before a failure is thrown away.
  std::optional<std::string> text_of(node *tree) {
    root_ = tree;
    emit(tree);
    if (failed_) return std::nullopt;
    return std::move(out_);
  }

private:
  // Failure is a flag and unwinds nothing. Callers run on and may still append fixed text, but
  // emit() of a component stops descending, so the print soon ends.
  void fail() { failed_ = true; }

  /// Counts one step of work, and answers whether printing is still going on.
  bool proceed() {
    // The length is tested before a component is printed, not while text is added, so the output
    // can pass the limit by a few pieces before this notices.
    if (++steps_ > step_limit || depth_ > depth_limit || out_.size() > length_limit) fail();
    return !failed_;
  }

  // Empty text leaves last_char_ alone, so the spacing decisions that read it still see the last
  // character really written.
  void emit(std::string_view text) {
    out_ += text;
    if (!text.empty()) last_char_ = text.back();
  }
  void emit(char c) { out_ += last_char_ = c; }

  // A null component is a failure, not an empty print. Children that may be missing, such as array
  // bounds and parameter lists, have to be tested by the caller first.
  void emit(node *component) {
    depth_guard nesting(depth_, depth_limit);
    if (!component) fail();
    if (proceed()) emit_by_kind(*component);
  }

  // The pieces print from left to right, but all arguments are evaluated before the first is
  // printed. An argument that reads last_char_ therefore sees it as it was before this call.
  template <typename... Pieces>
  void print(const Pieces &...pieces) {
    (emit(pieces), ...);
  }

  // Numbers in the tree count from zero and the printed ones from one: number 0 gives "{parm#1}".
  static std::string ordinal(node &component) { return std::to_string(component.number + 1); }
  const char *scope_separator() const { return java_ ? "." : "::"; }

  void emit_by_kind(node &it) {
    if (const char *prefix = fixed_prefix(it.kind)) return print(prefix, it.left);
    // A qualifier already waiting outside is not repeated: const over const over int prints "int
    // const".
    if (is_cv_qualifier(it.kind) && is_pending(it.kind)) return print(it.left);
    if (it.kind == DCK_REFERENCE || it.kind == DCK_RVALUE_REFERENCE) return reference(it);
    // This relies on the order of the enumeration: whatever lies between DCK_RESTRICT and
    // DCK_IMAGINARY, and was not handled above, is treated as a modifier. If nothing beneath has
    // printed it, it follows its operand, as in "int*".
    if ((it.kind >= DCK_RESTRICT && it.kind <= DCK_IMAGINARY) || is_this_qualifier(it.kind)) {
      if (!print_under_modifier(it, it.left)) modifier_text(it);
      return;
    }
    switch (it.kind) {
    case DCK_NAME: return java_ ? java_name(it.text) : print(it.text);
    case DCK_SUB_STD: return print(it.text);
    case DCK_CHARACTER: return print(static_cast<char>(it.number));
    case DCK_COMPOUND_NAME: return print(it.left, it.right);
    case DCK_QUAL_NAME:
    case DCK_LOCAL_NAME: return print(it.left, scope_separator(), it.right);
    case DCK_TAGGED_NAME: return print(it.left, "[abi:", it.right, "]");
    case DCK_STRUCTURED_BINDING: return print("[", it.left, "]");
    case DCK_NAMED_CAST: return print(it.text, "<", it.left, ">(", it.right, ")");
    case DCK_SIZEOF_PACK: return sizeof_pack(it.left);
    case DCK_FOLD: return fold(it);
    case DCK_NEW: return new_expression(it);
    case DCK_TYPED_NAME: return typed_name(it);
    case DCK_TEMPLATE: return template_instance(it);
    case DCK_TEMPLATE_PARAM: return template_parameter(it);
    case DCK_PACK_EXPANSION: return pack_expansion(it.left);
    case DCK_FUNCTION_PARAM: return print("{parm#", ordinal(it), "}");
    case DCK_LAMBDA: return print("{lambda(", it.left, ")#", ordinal(it), "}");
    case DCK_UNNAMED_TYPE: return print("{unnamed type#", ordinal(it), "}");
    case DCK_DEFAULT_ARG: return print(default_argument_scope(it), it.left);
    case DCK_CONSTRUCTION_VTABLE:
      return print("construction vtable for ", it.left, "-in-", it.right);
    case DCK_BUILTIN_TYPE: return print(java_ ? it.builtin->java_name : it.builtin->name);
    case DCK_FUNCTION_TYPE: return function_type(it);
    case DCK_ARRAY_TYPE: return array_type(it);
    case DCK_FIXED_TYPE: return fixed_point_type(it);
    case DCK_DECLTYPE: return print("decltype (", it.left, ")");
    case DCK_PTRMEM_TYPE:
      // The member's type is on the right and the class on the left, so an int member of A prints
      // as "int A::*". For a member function the function type prints the class part inside its
      // parentheses instead.
      if (!print_under_modifier(it, it.right)) print(' ', it.left, "::*");
      return;
    case DCK_ARGLIST:
    case DCK_TEMPLATE_ARGLIST: return argument_list(it);
    case DCK_OPERATOR:
      // A name that starts with a letter needs the space: "operator new", but "operator+".
      return print(is_lower(it.op->name[0]) ? "operator " : "operator", it.op->name);
    case DCK_CAST: print("operator "); return cast_type(it.left);
    case DCK_UNARY: return unary(it.left, it.right);
    case DCK_BINARY: return binary(it.left, it.right);
    case DCK_TRINARY: return trinary(it.left, it.right);
    case DCK_LITERAL:
    case DCK_LITERAL_NEG: return literal(it);
    default: return fail();
    }
  }

  // Names and lists.

  static std::string default_argument_scope(node &scope) {
    return concat("{default arg#", ordinal(scope), "}::");
  }

  void java_name(std::string_view text) {
    while (!text.empty()) {
      // A match has already moved `text` past the escape; without one, a single character is
      // printed and skipped, so the loop advances either way.
      std::optional<char> escaped = consume_java_escape(text);
      print(escaped ? *escaped : text.front());
      if (!escaped) text.remove_prefix(1);
    }
  }

  /// An element that prints nothing, such as an empty argument pack, takes no separator.
  void argument_list(node &list) {
    const size_t start = out_.size();
    if (list.left) print(list.left);
    if (!list.right) return;
    // Whether the rest of the list prints anything is known only once it has been tried, so the
    // separator is written first and taken back if nothing followed. With "int" and an empty pack,
    // the text grows from 3 to 5 characters and is cut back to 3.
    const size_t before = out_.size();
    const bool first = before == start;
    if (!first) print(", ");
    const size_t length = out_.size();
    print(list.right);
    if (out_.size() == length && !first) forget_after(before);  // an empty pack
  }

  void forget_after(size_t length) {
    out_.erase(length);
    // last_char_ must follow the cut. After "B<int>, " is cut to "B<int>", angle_bracketed has to
    // see the '>' to put a space before its own.
    last_char_ = out_.empty() ? '\0' : out_.back();
  }

  void fixed_point_type(node &type) {
    if (type.saturating) print("_Sat ");
    // A plain int is left out, since the fixed-point keyword alone implies it.
    if (!type.left->builtin || type.left->builtin->style != literal_style::as_int)
      print(type.left, ' ');
    print(type.accumulator ? "_Accum" : "_Fract");
  }

  // Modifiers.

  /// Prints `inner` with the modifier pending, and answers whether that printed the modifier too.
  bool print_under_modifier(node &modifier, node *inner) {
    // The entry is valid only during this call. If the answer is false, nothing beneath has taken
    // the modifier and the caller has to print it.
    print_modifier entry{modifiers_, &modifier, templates_};
    scoped_restore push(modifiers_, &entry);
    print(inner);
    return entry.printed;
  }

  bool is_pending(demangle_component_kind qualifier) const {
    for (print_modifier *entry = modifiers_; entry; entry = entry->next) {
      if (entry->printed) continue;
      if (entry->modifier->kind == qualifier) return true;
      // An unprinted modifier of another kind ends the search, because qualifiers beyond it apply
      // to another level. In a const pointer to const int both stay: "int const* const".
      if (!is_cv_qualifier(entry->modifier->kind)) break;
    }
    return false;
  }

  // Prints the modifier's own text without the type it applies to. A name that typed_name has
  // pushed reaches the default case and prints as an ordinary component.
  void modifier_text(node &modifier) {
    switch (modifier.kind) {
    case DCK_RESTRICT:
    case DCK_RESTRICT_THIS: return print(" restrict");
    case DCK_VOLATILE:
    case DCK_VOLATILE_THIS: return print(" volatile");
    case DCK_CONST:
    case DCK_CONST_THIS: return print(" const");
    case DCK_REFERENCE_THIS: return print(" &");
    case DCK_RVALUE_REFERENCE_THIS: return print(" &&");
    case DCK_NOEXCEPT: return print(" noexcept");
    case DCK_VENDOR_TYPE_QUAL: return print(' ', modifier.right);
    case DCK_POINTER: return print(java_ ? "" : "*");
    case DCK_REFERENCE: return print('&');
    case DCK_RVALUE_REFERENCE: return print("&&");
    case DCK_COMPLEX: return print("complex ");
    case DCK_IMAGINARY: return print("imaginary ");
    // Directly after the parenthesis of a declarator no space is wanted: "int (A::*)()" against
    // "int A::*".
    case DCK_PTRMEM_TYPE: return print(last_char_ == '(' ? "" : " ", modifier.left, "::*");
    case DCK_TYPED_NAME: return print(modifier.left);
    default: return print(&modifier);
    }
  }

  /// The qualifiers of `this` wait until after the parameters.
  void modifier_list(print_modifier *entry, bool after_parameters) {
    // Walks from the innermost modifier outwards. A function or array type takes over the rest of
    // the chain, since everything further out belongs inside its own declarator; the loop must
    // therefore end there.
    depth_guard nesting(depth_, depth_limit);
    for (; entry && proceed(); entry = entry->next) {
      node &modifier = *entry->modifier;
      if (entry->printed || (!after_parameters && is_this_qualifier(modifier.kind))) continue;
      // Marked before it is printed, so that neither a nested call nor the function that pushed it
      // prints it again.
      entry->printed = true;
      scoped_restore its_templates(templates_, entry->templates);
      if (modifier.kind == DCK_FUNCTION_TYPE) return parameter_part(modifier, entry->next);
      if (modifier.kind == DCK_ARRAY_TYPE) return array_suffix(modifier, entry->next);
      if (modifier.kind == DCK_LOCAL_NAME) return local_function_name(modifier);
      modifier_text(modifier);
    }
  }

  void local_function_name(node &name) {
    {
      // The enclosing function is a full declaration of its own and must not pick up the modifiers
      // that wait for the local name.
      scoped_restore none_pending(modifiers_, nullptr);
      print(name.left, scope_separator());
    }
    // typed_name has pushed the entity's `this` qualifiers as separate entries, to come after the
    // parameters. They are stepped over here, or they would print twice.
    node *entity = name.right;
    if (is(entity, DCK_DEFAULT_ARG)) {
      print(default_argument_scope(*entity));
      entity = entity->left;
    }
    while (entity && is_this_qualifier(entity->kind)) entity = entity->left;
    print(entity);
  }

  /// A reference to a reference, which a template argument can make, is one reference: an
  /// rvalue reference only if both are.
  void reference(node &outer) {
    node *modifier = &outer;
    node *referee = outer.left;
    scoped_restore its_templates(templates_);
    // With T standing for int&, the type T&& takes the inner reference as its modifier and int as
    // its referee, giving "int&". With T standing for int&&, T& keeps the outer one and also gives
    // "int&". Each turn counts as a step, so arguments that lead back to themselves end at the
    // limit.
    while (is(referee, DCK_TEMPLATE_PARAM) && proceed()) {
      template_argument argument = element_for(*referee);
      if (!is(argument.value, DCK_REFERENCE) && !is(argument.value, DCK_RVALUE_REFERENCE)) break;
      templates_ = argument.scope;
      if (argument.value->kind == DCK_REFERENCE) modifier = argument.value;
      referee = argument.value->left;
    }
    if (referee == outer.left) templates_ = its_templates.saved();
    if (!print_under_modifier(*modifier, referee)) modifier_text(*modifier);
  }

  // Declarators.

  void typed_name(node &typed) {
    // The declaration's type must see its own name and qualifiers only, not modifiers pending
    // around the declaration.
    scoped_restore own_stack(modifiers_, nullptr);
    modifier_group group;
    size_t count = 0;
    auto push = [&](node *modifier) {
      // The entries are linked by address within a fixed array, so a fifth one fails the print.
      if (count == group.size()) return fail();
      group[count] = {modifiers_, modifier, templates_};
      modifiers_ = &group[count++];
    };
    auto push_this_qualifiers = [&](node *name) {
      for (; name && is_this_qualifier(name->kind); name = name->left) push(name);
      return name;
    };

    node *name = push_this_qualifiers(typed.left);
    if (!name) return fail();
    if (name->kind == DCK_LOCAL_NAME)
      push_this_qualifiers(is(name->right, DCK_DEFAULT_ARG) ? name->right->left : name->right);
    // The name goes on last and so is printed first; the qualifiers beneath it wait for the end of
    // the parameter list.
    push(name);
    {
      // The function's type may use the template's parameters, so it prints with this template
      // innermost. The name was pushed before and keeps the outer scope, in which its own
      // arguments are written.
      print_template own{templates_, name};
      scoped_restore scope(templates_, name->kind == DCK_TEMPLATE ? &own : templates_);
      dropping_return_ = drop_return_ && &typed == root_;
      print(typed.right);
    }
    // Reached by what no function or array type has taken, such as a variable's name: after "int"
    // this adds " x".
    while (count-- > 0) {
      if (group[count].printed) continue;
      print(' ');
      modifier_text(*group[count].modifier);
    }
  }

  void function_type(node &function) {
    // The flag is cleared as it is read, so that function types within the parameters or the
    // result keep their return types.
    node *result = std::exchange(dropping_return_, false) ? nullptr : function.left;
    // In postfix form the parameters come before the result: a function f from int to int prints
    // as "f(int)int".
    if (postfix_) parameter_part(function, modifiers_);
    // The function waits as a modifier while its result prints. If the result is a pointer to a
    // function, that inner type prints this one inside its own parentheses, and nothing is left to
    // do here.
    if (result && print_under_modifier(function, result)) return;
    if (postfix_) return;
    if (result) print(' ');
    parameter_part(function, modifiers_, result != nullptr);
  }

  void parameter_part(node &function, print_modifier *inside) {
    parameter_part(function, inside, function.left != nullptr);
  }

  void parameter_part(node &function, print_modifier *inside, bool has_result) {
    bool any_inside = false, parenthesised = false, spaced = false;
    // Looks outwards for the first modifier that needs parentheses, since without them a pointer
    // would bind to the result. For a pointer to a function from char to int this gives "int
    // (*)(char)"; a plain name needs none.
    for (auto *entry = inside; entry && !entry->printed && !parenthesised; entry = entry->next) {
      any_inside = true;
      spaced = is_worded_modifier(entry->modifier->kind);
      parenthesised = spaced || is_pointer_or_reference(entry->modifier->kind);
    }
    // With a result but nothing inside, an empty pair stands where the declarator would be: "int
    // ()(int)".
    if (!any_inside && has_result) parenthesised = true;

    // The modifiers inside are held in `inside`; the stack is emptied so that the parameter types
    // do not print them.
    scoped_restore none_pending(modifiers_, nullptr);
    if (parenthesised) {
      spaced |= last_char_ != '(' && last_char_ != '*';
      print(spaced && last_char_ != ' ' ? " (" : "(");
    }
    modifier_list(inside, false);
    print(parenthesised ? ")(" : "(");
    if (function.right) print(function.right);
    print(')');
    // The second pass prints what the first one skipped, as in "f() const".
    modifier_list(inside, true);
  }

  /// Qualifiers of an array belong to its elements, so they move inside it.
  void array_type(node &array) {
    // The array is the bottom of a private stack. Pending qualifiers are moved on top of it and
    // marked as printed at their old place, so they come out next to the element type: a const
    // array of three int prints as "int const [3]".
    modifier_group group = {print_modifier{modifiers_, &array, templates_}};
    size_t count = 1;
    for (auto *entry = modifiers_; entry && is_cv_qualifier(entry->modifier->kind);
         entry = entry->next) {
      if (entry->printed) continue;
      if (count == group.size()) return fail();
      group[count] = {&group[count - 1], entry->modifier, entry->templates};
      entry->printed = true;
      ++count;
    }
    {
      scoped_restore push(modifiers_, &group[count - 1]);
      print(array.right);
    }
    // An element type with a declarator of its own, such as a pointer to a function, has already
    // printed the array inside it.
    if (group[0].printed) return;
    while (--count > 0) modifier_text(*group[count].modifier);
    array_suffix(array, modifiers_);
  }

  void array_suffix(node &array, print_modifier *inside) {
    while (inside && inside->printed) inside = inside->next;
    // Dimensions of nested arrays follow each other without a space or parentheses. The outer
    // bound prints first, through modifier_list, giving "int [2][3]"; a pointer inside gives "int
    // (*) [3]".
    bool joins_dimensions = inside && inside->modifier->kind == DCK_ARRAY_TYPE;
    bool parenthesised = inside && !joins_dimensions;
    if (parenthesised) print(" (");
    modifier_list(inside, false);
    if (parenthesised) print(')');
    print(joins_dimensions ? "[" : " [");
    if (array.left) print(array.left);
    print(']');
  }

  // Templates.

  void angle_bracketed(node *arguments) {
    // The spaces keep "operator< <int>" and "A<B<int> >" from running two brackets together. Two
    // calls are needed because the closing test must read last_char_ after the arguments have
    // printed.
    print(last_char_ == '<' ? " <" : "<", arguments);
    print(last_char_ == '>' ? " >" : ">");
  }

  void template_instance(node &instance) {
    // Modifiers that wait around the template apply to the whole of it and must not come out among
    // its arguments.
    scoped_restore none_pending(modifiers_, nullptr);
    if (java_ && is(instance.left, DCK_NAME) && instance.left->text == "JArray")
      return print(instance.right, "[]");
    print_template own{templates_, &instance};
    {
      // A conversion operator template's type may name the operator's own parameters.
      node *named = instance.left;
      while (is(named, DCK_QUAL_NAME) || is(named, DCK_LOCAL_NAME)) named = named->right;
      scoped_restore scope(templates_, is(named, DCK_CAST) ? &own : templates_);
      print(instance.left);
    }
    angle_bracketed(instance.right);
  }

  void cast_type(node *type) {
    if (!is(type, DCK_TEMPLATE)) return print(type);
    scoped_restore none_pending(modifiers_, nullptr);
    {
      // The template's name prints with its own arguments in scope, but the argument list below
      // prints in the surrounding scope again.
      print_template own{templates_, type};
      scoped_restore scope(templates_, &own);
      print(type->left);
    }
    angle_bracketed(type->right);
  }

  // The index counts from zero. A list that is too short, or a halted print, gives null.
  node *element_of(node *list, int64_t index) {
    for (; is(list, DCK_TEMPLATE_ARGLIST) && proceed(); list = list->right)
      if (index-- == 0) return list->left;
    return nullptr;
  }

  /// What a template parameter stands for, and the templates in whose scope that prints.
  struct template_argument {
    node *value = nullptr;
    const print_template *scope = nullptr;
  };

  /// A parameter bound to its function template takes that template's argument, also where a
  /// substitution has carried it outside; any other takes the innermost template's.
  template_argument argument_for(node &parameter) {
    const print_template *declaring = templates_;
    if (parameter.right) {
      while (declaring && declaring->declaration != parameter.right)
        declaring = declaring->enclosing;
      // The declaring template is not being printed, so its argument list is read straight from
      // the declaration, and the current scope stays.
      if (!declaring) return {element_of(parameter.right->right, parameter.number), templates_};
    }
    if (declaring)
      return {element_of(declaring->declaration->right, parameter.number), declaring->enclosing};
    fail();
    return {};
  }

  /// The same, with an argument pack's element for the pack expansion being printed.
  template_argument element_for(node &parameter) {
    template_argument argument = argument_for(parameter);
    if (is(argument.value, DCK_TEMPLATE_ARGLIST))
      argument.value = element_of(argument.value, pack_index_);
    return argument;
  }

  void template_parameter(node &parameter) {
    template_argument argument = element_for(parameter);
    if (!argument.value) return fail();
    scoped_restore outer_scope(templates_, argument.scope);
    print(argument.value);
  }

  /// The first argument pack that the pattern refers to.
  node *find_pack(node *pattern) {
    depth_guard nesting(depth_, depth_limit);
    // A nested expansion handles its own pack, so the search does not enter it.
    if (!pattern || !proceed() || pattern->kind == DCK_PACK_EXPANSION) return nullptr;
    if (pattern->kind == DCK_TEMPLATE_PARAM) {
      node *argument = argument_for(*pattern).value;
      return is(argument, DCK_TEMPLATE_ARGLIST) ? argument : nullptr;
    }
    node *pack = find_pack(pattern->left);
    return pack ? pack : find_pack(pattern->right);
  }

  void pack_expansion(node *pattern) {
    node *pack = find_pack(pattern);
    if (!pack) {
      subexpression(pattern);
      return print("...");
    }
    // The first pack found sets the number of elements, and the pattern is printed once for each:
    // T* with the pack int, char gives "int*, char*". An empty pack has no left element and prints
    // nothing, which argument_list then notices.
    for (int64_t index = 0; is(pack, DCK_TEMPLATE_ARGLIST) && pack->left; pack = pack->right) {
      scoped_restore element(pack_index_, index);
      print(index++ == 0 ? "" : ", ", pattern);
    }
  }

  // Expressions.

  void sizeof_pack(node *pack) {
    print("sizeof...(");
    // When the pack is known, its elements are listed; otherwise the operand is printed as it
    // stands.
    find_pack(pack) ? pack_expansion(pack) : print(pack);
    print(')');
  }

  void new_expression(node &it) {
    print(it.text, ' ');
    if (it.left) print('(', it.left, ") ");
    print(it.right->left);
    if (it.right->right) print('(', it.right->right, ')');
  }

  void fold(node &it) {
    auto fold_operator = [&] {
      print(' ');
      operator_sign(it.left);
      print(' ');
    };
    print('(');
    switch (it.number) {
    // The three forms are "(... + x)", "(x + ...)" and, for any other number, "(x + ... + y)",
    // where the right child holds both operands.
    case demangle_fold::left: print("..."), fold_operator(), subexpression(it.right); break;
    case demangle_fold::right: subexpression(it.right), fold_operator(), print("..."); break;
    default:
      subexpression(it.right->left);
      fold_operator();
      print("...");
      fold_operator();
      subexpression(it.right->right);
    }
    print(')');
  }

  void subexpression(node *operand) {
    if (is(operand, DCK_NAME) || is(operand, DCK_FUNCTION_PARAM)) return print(operand);
    print('(', operand, ')');
  }

  // Within an expression just the sign is wanted, "+" and not the "operator+" that printing the
  // component would give.
  void operator_sign(node *op) { is(op, DCK_OPERATOR) ? print(op->op->name) : print(op); }

  void unary(node *op, node *operand) {
    if (is(op, DCK_CAST)) {
      print('(');
      cast_type(op->left);
      print(')');
    } else {
      operator_sign(op);
    }
    subexpression(operand);
  }

  void binary(node *op, node *operands) {
    if (!is(operands, DCK_BINARY_ARGS)) return fail();
    // Bare, this one would seem to close a list of template arguments.
    bool parenthesised = is_operator(op, "gt");
    if (parenthesised) print('(');
    subexpression(operands->left);
    if (is_operator(op, "ix")) return print('[', operands->right, ']');
    // A call has no sign of its own: the argument list gets its parentheses from subexpression().
    if (!is_operator(op, "cl")) operator_sign(op);
    subexpression(operands->right);
    if (parenthesised) print(')');
  }

  void trinary(node *op, node *operands) {
    // Three operands are spread over two nested pairs: the first pair holds the condition and the
    // second pair, which holds both alternatives.
    if (!is(operands, DCK_TRINARY_ARG1) || !is(operands->right, DCK_TRINARY_ARG2)) return fail();
    subexpression(operands->left);
    operator_sign(op);
    subexpression(operands->right->left);
    print(" : ");
    subexpression(operands->right->right);
  }

  void literal(node &it) {
    const char *sign = it.kind == DCK_LITERAL_NEG ? "-" : "";
    literal_style style =
        is(it.left, DCK_BUILTIN_TYPE) ? it.left->builtin->style : literal_style::plain;
    // The short forms need a value that is plain text. A long 5 prints as "5l" and a bool 1 as
    // "true", while a bool with another value, or a negated one, falls through to the cast form,
    // such as "(bool)2".
    if (is(it.right, DCK_NAME)) {
      if (const char *suffix = integer_suffix(style)) return print(sign, it.right, suffix);
      bool is_truth = style == literal_style::as_bool && it.kind == DCK_LITERAL;
      if (is_truth && it.right->text == "0") return print("false");
      if (is_truth && it.right->text == "1") return print("true");
    }
    print('(', it.left, ')', sign);
    style == literal_style::as_floating ? print('[', it.right, ']') : print(it.right);
  }

  const bool java_;
  const bool postfix_;
  const bool drop_return_;
  bool dropping_return_ = false;  ///< For the function type of the name at the root.
  node *root_ = nullptr;
  std::string out_;
  // The null character stands for empty output.
  char last_char_ = '\0';
  const print_template *templates_ = nullptr;
  // The innermost pending modifier. It points into the frames of running calls, so whoever sets it
  // must restore it before returning.
  print_modifier *modifiers_ = nullptr;
  // Set by pack_expansion for each element; outside an expansion, a parameter that stands for a
  // pack prints the pack's first element.
  int64_t pack_index_ = 0;
  // Grows over the whole print, unlike depth_, which follows the nesting.
  size_t steps_ = 0;
  int depth_ = 0;
  bool failed_ = false;
};

}  // namespace

// A null tree gives no value, as does any component that cannot be printed.
std::optional<std::string> cplus_demangle_print(int options, const demangle_component *tree) {
  return abi_printer(options).text_of(tree);
}
