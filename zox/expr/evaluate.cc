// The standard evaluator: one function over the prefix array, opcode by opcode.
//
// Every case leaves the cursor after its whole subexpression, in every mode: a skipped operand
// is still walked, in skip mode, and the skip placeholder stands for its value. Calls are in
// calls.cc, Fortran's argument lists in fortran_arguments.cc, C's promotions in promotion.cc.

#include "zox/expr/evaluate.h"
#include "zox/expr/operands.h"

#include "pallum/scope.h"
#include "pallum/stack_room.h"
#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/run/infcall.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/target/target.h"
#include "zox/value/arithmetic.h"
#include "zox/value/convenience.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

// The Objective-C run time, which its language supplies.
value *value_nsstring(zoxarch *arch, byte_span bytes);
// Takes the selector's text and gives back the number the run time knows it by. Zero means no such
// selector: evaluate_message tests for it before it sends anything by that number.
LONGEST lookup_child_selector(zoxarch *arch, std::string_view selector);

// The types are those of the expression's own architecture, so the width of an int or a long in a
// result follows the debugged program and not the host.
const builtin_type_set &builtins(const expression &exp) { return *builtin_type(exp.arch); }

// The placeholder is a real int value and never null, because callers read its type before they
// test for skip mode: an assignment passes left->type on as the expected type of its right
// operand, and a dereference looks at the operand's type code first.
value *skip_placeholder(const expression &exp) {
  return value_from_longest(builtins(exp).bt_int, 1);
}

/// Skips the operand at `pos` and answers what a skipped expression yields.
value *skip_operand(const expression &exp, int &pos) {
  // The value is dropped; the call is made for what it does to `pos`, which ends up just past the
  // operand.
  evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
  return skip_placeholder(exp);
}

// A truth value takes the type the expression's language gives to booleans, so the same comparison
// can have a different result type in another language.
value *boolean(const expression &exp, bool truth) {
  return value_from_longest(language_bool_type(exp.language, exp.arch), truth);
}

bool c_family(const language_defn *lang) {
  return lang->language == language_c || lang->language == language_cplus ||
         lang->language == language_objc;
}

bool c_family_or_asm(const language_defn *lang) {
  return c_family(lang) || lang->language == language_asm;
}

int count_at(const expression &exp, int index) { return longest_to_int(exp.elts[index].longconst); }

// `index` is the cell that holds the length and the bytes begin in the cell after it. The result
// is a view, so callers that need a terminated C string copy it into a std::string first.
std::string_view string_operand(const expression &exp, int index) {
  return exp.string_at(index + 1, exp.elts[index].longconst);
}

/// The cells of a string operand that starts at `index`: its length, bytes and length again.
int string_operand_cells(const expression &exp, int index) {
  // The 2 counts the two length cells and the + 1 makes room for a terminating byte. A name of 5
  // bytes needs room for 6; if those fit in one cell the operand takes 3 cells. Callers add the
  // cells around it: for OP_REGISTER at cell p the length is at p+1, the bytes at p+2, the length
  // again at p+3, and the cursor moves by 2 + 3 to p+5.
  return 2 + bytes_to_elements(exp.elts[index].longconst + 1);
}

// Operands lie one after another, so each round starts where the one before left `pos`. A count of
// zero leaves the cursor alone.
void skip_operands(const expression &exp, int &pos, int count) {
  for (int i = 0; i < count; ++i) evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
}

namespace {

// Both operands are already evaluated here and the mode is not skip. A class's own operator is
// tried first, since the promotions below are meant for built-in types.
value *arithmetic(const expression &exp, exp_opcode op, value *left, value *right,
                  eval_mode noside) {
  if (binop_user_defined_p(op, left, right)) return value_x_binop(left, right, op, OP_NULL, noside);
  // A type query must not fail on a zero divisor, so the divisor becomes a one of the same type:
  // `sizeof (10 / 0)` computes 10 / 1 and still gets the right type. In normal mode the zero is
  // left for value_binop to deal with.
  if (noside == EVAL_NO_SIDE_EFFECTS &&
      (op == BINOP_DIV || op == BINOP_INTDIV || op == BINOP_REM || op == BINOP_MOD) &&
      value_logical_not(right))
    right = value_one(right->type, not_lval);
  // With an integral right operand only the left one is promoted, so the type of a shift count has
  // no say in the type of the result: in C an int shifted by a long stays an int. A non-integral
  // exponent takes the usual promotion of both sides.
  if ((op == BINOP_LSH || op == BINOP_RSH || op == BINOP_EXP) && is_integral_type(right->type))
    unop_promote(exp.language, exp.arch, left);
  else
    binop_promote(exp.language, exp.arch, left, right);
  return value_binop(left, right, op);
}

// Pointer forms are tried before plain arithmetic. `p + 3` and `3 + p` give the same pointer, as
// the second form swaps its operands, while `3 - p` matches no pointer form and goes on to the
// ordinary promotion and value_binop.
value *add_or_subtract(const expression &exp, exp_opcode op, value *left, value *right) {
  if (op == BINOP_ADD) {
    if (ptrmath_type_p(left->type) && is_integral_type(right->type))
      return value_ptradd(left, value_as_long(right));
    if (ptrmath_type_p(right->type) && is_integral_type(left->type))
      return value_ptradd(right, value_as_long(left));
  } else {
    // The difference of two pointers is a number and not a pointer, and it is given the target's
    // long type.
    if (ptrmath_type_p(left->type) && ptrmath_type_p(right->type))
      return value_from_longest(builtins(exp).bt_long, value_ptrdiff(left, right));
    // Subtraction is addition of the negated count: `p - 2` becomes value_ptradd(p, -2).
    if (ptrmath_type_p(left->type) && is_integral_type(right->type))
      return value_ptradd(left, -value_as_long(right));
  }
  binop_promote(exp.language, exp.arch, left, right);
  return value_binop(left, right, op);
}

// The six comparisons are built from value_equal and value_less alone, after both sides are
// promoted to a common type. `>` swaps the operands. `<=` and `>=` ask for less or equal, not for
// the negation of the opposite test: where neither helper holds for a pair, both answer false,
// while a negated test would answer true.
bool compare(const expression &exp, exp_opcode op, value *left, value *right) {
  binop_promote(exp.language, exp.arch, left, right);
  switch (op) {
  case BINOP_EQUAL: return value_equal(left, right);
  case BINOP_NOTEQUAL: return !value_equal(left, right);
  case BINOP_LESS: return value_less(left, right);
  case BINOP_GTR: return value_less(right, left);
  case BINOP_LEQ: return value_less(left, right) || value_equal(left, right);
  // The caller passes only the six comparison opcodes, so what arrives here is BINOP_GEQ. Another
  // opcode added to that case list would be taken for `>=` without a warning.
  default: return value_less(right, left) || value_equal(left, right);
  }
}

// An unnamed type has a null name, which must not reach the `%s` of the first message.
[[noreturn]] void cannot_subscript(type *of) {
  if (of->name()) error(_("cannot subscript something of type `%s'"), of->name());
  error(_("cannot subscript requested type"));
}

// The operand's cells are the block at pc + 1 and the symbol at pc + 2. The caller has already
// moved the cursor, so this function is free to return early or throw.
value *evaluate_variable(const expression &exp, int pc, eval_mode noside) {
  symbol *sym = exp.elts[pc + 2].sym;
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  try {
    return value_of_variable(sym, exp.elts[pc + 1].blk);
  } catch (const zox_error &) {
    // A type query needs only the type, so a variable that cannot be read, for lack of a frame for
    // instance, still answers with a zero of its declared type. In normal mode the error goes on
    // to the user.
    if (noside != EVAL_NO_SIDE_EFFECTS) throw;
    return value_zero(symbol_type(sym), not_lval);
  }
}

value *evaluate_register(const expression &exp, int pc, eval_mode noside) {
  const std::string name(string_operand(exp, pc + 1));
  const int regnum = user_reg_map_name_to_regnum(exp.arch, name.c_str(), -1);
  if (regnum == -1) error(_("Register $%s not available."), name.c_str());
  // For raw and pseudo registers the type is known from the number alone, so a type query needs no
  // frame. Numbers at or above that sum belong to registers that are only reachable by name
  // through the user map, and their type comes from reading them below.
  if (noside == EVAL_NO_SIDE_EFFECTS &&
      regnum < zoxarch_num_regs(exp.arch) + zoxarch_num_pseudo_regs(exp.arch))
    return value_zero(register_type(exp.arch, regnum), not_lval);
  value *read = value_of_register(regnum, get_selected_frame(nullptr));
  if (!read) error(_("Value of register %s not available."), name.c_str());
  return read;
}

// The field's name is stored before the object, so the name is copied and the cursor moved over it
// first; only then does `pos` stand at the object's own subexpression.
value *evaluate_field(const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  const std::string name(string_operand(exp, pos + 1));
  pos += 2 + string_operand_cells(exp, pos + 1);
  value *object = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  // With object printing on, `p->m` looks for the member in the class the object really has. If p
  // is a `Base *` that points at a `Derived`, it is first cast to `Derived *`, and a member that
  // only Derived declares is found. This stands before the type-query return so that both modes
  // look the name up in the same class.
  if (op == STRUCTOP_PTR && user_print_options.object_print) {
    type *of = check_typedef(object->type);
    if (of->target_type() && check_typedef(of->target_type())->code() == TYPE_CODE_STRUCT)
      if (auto known = value_rtti_target_type(object))
        object = value_cast(of->code() == TYPE_CODE_PTR ? lookup_pointer_type(known->type)
                                                        : lookup_reference_type(known->type),
                            object);
  }
  // The zero is marked as being in memory, so that `&p->m` still passes the memory test in
  // evaluate_subexp_for_address when only its type is asked for.
  if (noside == EVAL_NO_SIDE_EFFECTS)
    return value_zero(lookup_struct_elt_type(object->type, name, if_missing::complain),
                      lval_memory);
  return value_struct_elt(object, name, op == STRUCTOP_STRUCT ? "structure" : "structure pointer");
}

// Brings `object.*member` and `pointer->*member` to one form: for the first the object's address
// is taken, for the second the pointer is used as it is. From there on `object` is a pointer in
// both cases.
value *evaluate_member_pointer(const expression &exp, int &pos, eval_mode noside, exp_opcode op) {
  ++pos;
  value *object = op == STRUCTOP_MEMBER ? evaluate_subexp_for_address(exp, pos, noside)
                                        : evaluate_subexp(nullptr, exp, pos, noside);
  // "x.T::m" names its member bare: the member's pointer is that of `&T::m`.
  value *member = exp.op(pos) == OP_SCOPE ? evaluate_subexp_for_address(exp, pos, noside)
                                          : evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  type *member_type = check_typedef(member->type);
  if (member_type->code() == TYPE_CODE_METHODPTR) {
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(member_type->target_type(), not_lval);
    // The object takes part in the lookup because a pointer to a virtual method names a slot, not
    // a function; the class of the object decides which function that is. The pointer that comes
    // back is dereferenced so that the result is a function that can be called.
    value *function = cplus_method_ptr_to_value(object, member);
    if (check_typedef(function->type)->code() != TYPE_CODE_PTR)
      internal_error("eval", 0, _("%s: Assertion `%s' failed."), "evaluate_subexp_standard",
                     "TYPE_CODE (value_type (arg2)) == TYPE_CODE_PTR");
    return value_ind(function);
  }
  if (member_type->code() == TYPE_CODE_MEMBERPTR) {
    // A pointer to data member holds an offset counted from the start of the class it names. The
    // cast comes before the addition since it may move the address to that class's part of a
    // larger object. With the part at 0x1000 and an offset of 8, the member is read at 0x1008.
    object = value_cast(lookup_pointer_type(member_type->domain()), object);
    const CORE_ADDR address = static_cast<CORE_ADDR>(value_as_long(object) + value_as_long(member));
    return value_ind(value_from_pointer(lookup_pointer_type(member_type->target_type()), address));
  }
  error(_("non-pointer-to-member value used in pointer-to-member construct"));
}

// The vector is taken by value, so a change made to its elements during the call stays out of the
// caller's list. evaluate_message relies on this when it passes the same arguments to two calls in
// a row.
value *call_with(value *function, std::vector<value *> arguments) {
  return call_function_by_hand(function, arguments);
}

/// A message sent to an Objective-C object, through the run time's dispatcher.
value *evaluate_message(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  const LONGEST selector = exp.elts[pos + 1].longconst;
  const int nargs = count_at(exp, pos + 2);
  pos += 4;
  if (noside == EVAL_SKIP) {
    // The receiver is stored as an operand ahead of the arguments, hence one more than `nargs`.
    skip_operands(exp, pos, nargs + 1);
    return skip_placeholder(exp);
  }
  const builtin_type_set &types = builtins(exp);
  type *long_type = types.bt_long;
  type *selector_type = types.bt_data_pointer;
  // The receiver must be a live object for the questions below, so a type query evaluates it in
  // normal mode too, with whatever effects that has.
  value *receiver = evaluate_subexp(selector_type, exp, pos,
                                    noside == EVAL_NO_SIDE_EFFECTS ? EVAL_NORMAL : noside);
  // A message to nil does nothing and yields zero, as in the language itself. The arguments are
  // walked but not evaluated, so calls and assignments inside them do not happen.
  if (value_as_long(receiver) == 0) {
    skip_operands(exp, pos, nargs);
    return value_from_longest(long_type, 0);
  }

  // Two kinds of run time are told apart by this symbol. Where it exists, a lookup function
  // returns the method's address and the caller must then call that address. Otherwise
  // objc_msgSend looks the method up and calls it in one go, with a separate entry for methods
  // that return a structure.
  const bool two_step = lookup_minimal_symbol("objc_msg_lookup", nullptr, nullptr) != nullptr;
  // Read from the inside: a pointer to a function that returns a pointer to a function that
  // returns a data pointer. The answer of the first call therefore already has a type that can be
  // called, which the second step in `ask` needs.
  type *dispatcher_type = lookup_pointer_type(
      lookup_function_type(lookup_pointer_type(lookup_function_type(selector_type))));
  value *send, *send_stret;
  if (two_step) {
    send = value_from_pointer(
        dispatcher_type, value_as_address(find_function_in_inferior("objc_msg_lookup").function));
    send_stret = send;
  } else {
    send = find_function_in_inferior("objc_msgSend").function;
    send_stret = find_function_in_inferior("objc_msgSend_stret").function;
  }
  // Object classes differ in which spelling they offer, so the second name is tried when the first
  // has no selector. Only if both come back as zero does the command end, with the caller's
  // message.
  auto selector_of = [&](const char *first, const char *second, const char *missing) {
    LONGEST found = lookup_child_selector(exp.arch, first);
    if (!found) found = lookup_child_selector(exp.arch, second);
    if (!found) error("%s", missing);
    return found;
  };
  const LONGEST responds = selector_of(
      "respondsToSelector:", "respondsTo:", _("no 'respondsTo:' or 'respondsToSelector:' method"));
  const LONGEST method_for = selector_of(
      "methodForSelector:", "methodFor:", _("no 'methodFor:' or 'methodForSelector:' method"));
  // Sends the receiver a question about `selector`, which travels as the third argument after the
  // receiver and the question's own selector. In the two-step case the first call only fetches the
  // code that answers, and the second runs it with the same arguments.
  auto ask = [&](LONGEST question) {
    std::vector<value *> arguments{receiver, value_from_longest(long_type, question),
                                   value_from_longest(long_type, selector)};
    value *answer = call_with(send, arguments);
    if (two_step) answer = call_with(answer, arguments);
    return answer;
  };
  // This comes before the address is asked for, so an object that lacks the method gives a plain
  // error instead of an attempt to call something it does not have.
  if (value_as_long(ask(responds)) == 0)
    error(_("Target does not respond to this message selector."));
  value *method = nullptr;
  // On targets where a function pointer refers to a descriptor, the address is first turned into
  // that of the code, as symbols are found by code address. `method` stays null if the address is
  // zero or no function symbol covers it, and the types then come from `expect_type`.
  if (const CORE_ADDR address = value_as_address(ask(method_for))) {
    const CORE_ADDR code =
        zoxarch_convert_from_func_ptr_addr(exp.arch, address, current_target_ops());
    if (symbol *function = find_pc_function(code)) method = value_of_variable(function, nullptr);
  }

  // Settles two things at once: which entry point to use, and which type to give it. Without a
  // method symbol and without an expected type, `called` stays the plain dispatcher with its
  // generic type.
  bool struct_return = false;
  value *called = send;
  if (method) {
    type *returned = nullptr;
    find_function_addr(method, &returned);
    if (returned) returned = check_typedef(returned);
    // A method whose return type is missing or unknown takes the expected one. A cast provides it:
    // UNOP_CAST passes its type down, so `(int)[obj count]` arrives here with int.
    if ((!returned || returned->code() == TYPE_CODE_ERROR) && expect_type) returned = expect_type;
    if (check_typedef(method->type)->code() != TYPE_CODE_FUNC)
      error(_("method address has symbol information with non-function type; skipping"));
    if (returned) struct_return = using_struct_return(exp.arch, method->type, returned);
    // The address is the dispatcher's but the type is the method's, so the arguments and the
    // result of the call are handled as the method declares them.
    called = value_from_pointer(lookup_pointer_type(method->type),
                                value_as_address(struct_return ? send_stret : send));
  } else if (expect_type) {
    struct_return = using_struct_return(exp.arch, nullptr, check_typedef(expect_type));
    called = struct_return ? send_stret : send;
  }

  // Only the return type matters now, so the arguments are skipped and the method itself is not
  // called. `called` may be a pointer to a function, in which case one level is taken off before
  // its return type is read.
  if (noside == EVAL_NO_SIDE_EFFECTS) {
    skip_operands(exp, pos, nargs);
    type *function_type = check_typedef(called->type);
    if (function_type->code() == TYPE_CODE_PTR)
      function_type = check_typedef(function_type->target_type());
    type *returned = function_type->target_type();
    if (!returned)
      error(_("Expression of type other than \"method returning ...\" used as a method"));
    if (check_typedef(returned)->code() == TYPE_CODE_ERROR && expect_type)
      return allocate_value(expect_type);
    return allocate_value(returned);
  }
  // The receiver and the selector lead the list because an Objective-C method takes them as its
  // two hidden first parameters.
  std::vector<value *> arguments{receiver, value_from_longest(long_type, selector)};
  for (int i = 0; i < nargs; ++i)
    arguments.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
  // `called` carries the method's type but holds the address of the lookup function. For the first
  // call it is retyped as a function that returns `called`'s type; the result is then the method's
  // own address, correctly typed, and the second call runs it.
  if (two_step && method) {
    value *address =
        call_with(value_from_pointer(lookup_pointer_type(lookup_function_type(called->type)),
                                     value_as_address(called)),
                  arguments);
    return call_with(address, arguments);
  }
  return call_with(called, arguments);
}

// Takes the size from types, evaluating no more than it must. The common forms are handled apart
// so that the object itself is not read: `sizeof *p` needs the type of p but not what it points
// at. The caller deals with skip mode, as no mode is passed in, and each case still has to move
// `pos` past the whole operand.
value *evaluate_sizeof(const expression &exp, int &pos) {
  type *int_type = builtins(exp).bt_int;
  const exp_opcode op = exp.op(pos);
  switch (op) {
  case UNOP_IND: {
    ++pos;
    value *pointer = evaluate_subexp(nullptr, exp, pos, EVAL_NO_SIDE_EFFECTS);
    type *of = check_typedef(pointer->type);
    if (of->code() != TYPE_CODE_PTR && of->code() != TYPE_CODE_REF && of->code() != TYPE_CODE_ARRAY)
      error(_("Attempt to take contents of a non-pointer value."));
    // For an array the target type is its element, so `sizeof *a` on an `int a[10]` is the size of
    // one int.
    return value_from_longest(int_type, check_typedef(of->target_type())->length);
  }
  case UNOP_MEMVAL: {
    type *view = exp.elts[pos + 1].typ;
    pos += 3;
    // The size is already known from `view`; the address is walked only to bring the cursor to its
    // end.
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    return value_from_longest(int_type, check_typedef(view)->length);
  }
  case OP_VAR_VALUE: {
    type *of = symbol_type(exp.elts[pos + 2].sym);
    pos += 4;
    return value_from_longest(int_type, language_sizeof_length(exp.language, of));
  }
  default: {
    value *operand = evaluate_subexp(nullptr, exp, pos, EVAL_NO_SIDE_EFFECTS);
    return value_from_longest(int_type, language_sizeof_length(exp.language, operand->type));
  }
  }
}

// Builds a method type that has just the listed parameter types and hands it down as the expected
// type, which lets OP_SCOPE pick the overload that matches. Both type objects live in this stack
// frame, so nothing that outlasts the call may keep a pointer to them.
value *evaluate_type_instance(const expression &exp, int &pos, eval_mode noside) {
  const int count = count_at(exp, pos + 1);
  main_type method_main;
  method_main.code = TYPE_CODE_METHOD;
  std::vector<field> parameters(count);
  for (int i = 0; i < count; ++i) parameters[i].type = exp.elts[pos + 2 + i].typ;
  method_main.set_fields(parameters);
  type method;
  method.main = &method_main;
  method.length = 1;
  method.type_chain = &method;
  // The cells are the opcode, the count, `count` types, the count again and a closing cell: for
  // two parameters the cursor moves by 6 and reaches the operand.
  pos += count + 4;
  return evaluate_subexp_standard(&method, exp, pos, noside);
}

}  // namespace

namespace {

/// How deeply operands may nest when evaluated. The parsers accept deeper nesting than the host's
/// stack can recurse through, so a typed expression ends in an error, never in a crash; the
/// stack is watched as well, since evaluation can recurse through Python and a stack may be
/// small.
constexpr int max_evaluation_depth = 2500;
// One count for the whole process and not one per expression, so an evaluation started from inside
// another adds to the same depth.
int evaluation_depth = 0;

}  // namespace

// Operands come back through here, which gives each level the depth and stack checks and lets the
// expression's language put its own evaluator before the standard one. The checks come first, so
// the error is raised while there is still stack left to report it.
value *evaluate_subexp(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  depth_guard level(evaluation_depth, max_evaluation_depth);
  if (level.exceeded() || stack_running_out()) error(_("Expression nests too deeply to evaluate."));
  return exp.language->exp_desc->evaluate_exp(expect_type, exp, pos, noside);
}

// In C-like languages an array variable used as an operand becomes a pointer to its first element,
// as C has it, so its contents need not be fetched: an `int a[1000]` in `a[3]` turns into an `int
// *`. Operands of other kinds leave the cursor where it was and take the ordinary path at the end.
value *evaluate_subexp_with_coercion(const expression &exp, int &pos, eval_mode noside) {
  if (exp.op(pos) == OP_VAR_VALUE && c_family(current_language)) {
    symbol *sym = exp.elts[pos + 2].sym;
    type *of = check_typedef(symbol_type(sym));
    if (of->code() == TYPE_CODE_ARRAY) {
      const block *scope = exp.elts[pos + 1].blk;
      pos += 4;
      // An array that is not in memory (in registers, pieced, optimized out) is subscripted as
      // the value it is, having no address to decay to.
      value *whole = value_of_variable(sym, scope);
      if (whole->lval != lval_memory) return whole;
      // address_of_variable gives a pointer to the array as a whole; the cast makes it a pointer
      // to one element, so that adding 1 moves by an element and not by the array's full size.
      return value_cast(lookup_pointer_type(of->target_type()), address_of_variable(sym, scope));
    }
  }
  return evaluate_subexp(nullptr, exp, pos, noside);
}

// Evaluates the operand of `&`. The cases before the default reach the address without evaluating
// the object first, which avoids reading memory and works for things whose value cannot be had,
// such as a class member named without an object.
value *evaluate_subexp_for_address(const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  switch (op) {
  case UNOP_IND: {
    ++pos;
    value *pointer = evaluate_subexp(nullptr, exp, pos, noside);
    // `&*p` is p itself, so nothing is dereferenced. An array operand is turned into a pointer by
    // coerce_array. If a class defines its own `*`, the operator must run, and the address is that
    // of the object it returned.
    if (!unop_user_defined_p(UNOP_IND, pointer)) return coerce_array(pointer);
    value *object = value_x_unop(pointer, UNOP_IND, noside);
    return noside == EVAL_NORMAL ? value_addr(object)
                                 : value_zero(lookup_pointer_type(object->type), not_lval);
  }
  case UNOP_MEMVAL: {
    type *view = exp.elts[pos + 1].typ;
    pos += 3;
    return value_cast(lookup_pointer_type(view), evaluate_subexp(nullptr, exp, pos, noside));
  }
  case OP_SCOPE: {
    type *aggregate = exp.elts[pos + 1].typ;
    const std::string name(string_operand(exp, pos + 2));
    pos += 3 + string_operand_cells(exp, pos + 2);
    // The `true` asks for a pointer to the member. The same opcode in evaluate_subexp_standard
    // passes false and gets the member's value.
    value *member = value_aggregate_elt(aggregate, name, nullptr, true, noside);
    if (!member) error(_("There is no field named %s"), name.c_str());
    return member;
  }
  case OP_VAR_VALUE: {
    symbol *sym = exp.elts[pos + 2].sym;
    // For a reference the cursor has not moved yet when control falls through, so the default case
    // evaluates the whole variable again from its first cell.
    if (symbol_type(sym)->code() != TYPE_CODE_REF) {
      pos += 4;
      if (noside == EVAL_NO_SIDE_EFFECTS) {
        // Constants and register variables have no address, and a type query says so as well
        // instead of inventing a pointer type.
        if (sym->aclass == LOC_CONST || sym->aclass == LOC_REGISTER ||
            sym->aclass == LOC_CONST_BYTES)
          error(_("Attempt to take address of register or constant."));
        return value_zero(lookup_pointer_type(symbol_type(sym)), not_lval);
      }
      // The cursor has already moved by 4, so pos - 3 is the operand's second cell, its block:
      // starting at cell 10, `pos` is 14 and the block is at 11.
      return address_of_variable(sym, exp.elts[pos - 3].blk);
    }
    [[fallthrough]];
  }
  default: {
    value *operand = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      // The address of a reference is that of the object it refers to, wherever the reference
      // itself is kept: there are no pointers to references.
      type *of = check_typedef(operand->type);
      if (of->code() == TYPE_CODE_REF)
        return value_zero(lookup_pointer_type(of->target_type()), not_lval);
      if (operand->lval == lval_memory || value_must_coerce_to_target(operand))
        return value_zero(lookup_pointer_type(operand->type), not_lval);
      error(_("Attempt to take address of value not located in memory."));
    }
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return value_addr(operand);
  }
  }
}

namespace {

/// "a op= b": a pointer moves by whole elements; other operands are promoted for the operator.
value *evaluate_compound_assignment(const expression &exp, int &pos, eval_mode noside) {
  const int pc = pos;
  pos += 3;
  const exp_opcode modify = exp.elts[pc + 1].opcode;
  value *target = evaluate_subexp(nullptr, exp, pos, noside);
  value *source = evaluate_subexp(target->type, exp, pos, noside);
  // The type of an assignment is that of its target, so a type query returns here, before anything
  // is written.
  if (noside == EVAL_SKIP || noside == EVAL_NO_SIDE_EFFECTS) return target;
  if (binop_user_defined_p(BINOP_ASSIGN_MODIFY, target, source))
    return value_x_binop(target, source, BINOP_ASSIGN_MODIFY, modify, noside);
  value *updated;
  if ((modify == BINOP_ADD || modify == BINOP_SUB) && ptrmath_type_p(target->type) &&
      is_integral_type(source->type)) {
    const LONGEST count = value_as_long(source);
    updated = value_ptradd(target, modify == BINOP_ADD ? count : -count);
  } else {
    // The promotion works on a copy because `target` has to stay the object in memory that
    // value_assign writes to. For a char `c`, `c += 1` adds in int on the copy and then stores the
    // sum in the char.
    value *copy = value_copy(target);
    if ((modify == BINOP_LSH || modify == BINOP_RSH || modify == BINOP_EXP) &&
        is_integral_type(source->type))
      unop_promote(exp.language, exp.arch, copy);
    else
      binop_promote(exp.language, exp.arch, copy, source);
    updated = value_binop(copy, source, modify);
  }
  return value_assign(target, updated);
}

/// "a[i, j, ...]": each index in turn subscripts what the one before gave.
value *evaluate_multi_subscript(const expression &exp, int &pos, eval_mode noside) {
  const int pc = pos;
  const int count = count_at(exp, pc + 1);
  pos += 3;
  value *array = evaluate_subexp_with_coercion(exp, pos, noside);
  for (int i = 0; i < count; ++i) {
    value *index = evaluate_subexp_with_coercion(exp, pos, noside);
    // The index has been walked by now, which is all that skip mode needs. Leaving the loop early
    // would strand the cursor between the indexes.
    if (noside == EVAL_SKIP) continue;
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      type *of = check_typedef(array->type);
      if (!of->target_type()) cannot_subscript(of);
      // The element keeps the array's place, memory or not, so the next round and an enclosing `&`
      // treat it the same way. `a[1, 2]` on an int[4][3] goes from int[3] to int.
      array = value_zero(of->target_type(), array->lval);
      continue;
    }
    if (binop_user_defined_p(MULTI_SUBSCRIPT, array, index)) {
      array = value_x_binop(array, index, MULTI_SUBSCRIPT, OP_NULL, noside);
      continue;
    }
    // Done in each round, since the element just fetched may be a reference in its own right.
    array = coerce_ref(array);
    type *of = check_typedef(array->type);
    if (of->code() == TYPE_CODE_BITSTRING)
      array = value_bitstring_subscript(language_bool_type(exp.language, exp.arch), array,
                                        value_as_long(index));
    else if (of->code() == TYPE_CODE_PTR || of->code() == TYPE_CODE_ARRAY ||
             of->code() == TYPE_CODE_STRING)
      array = value_subscript(array, value_as_long(index));
    else
      cannot_subscript(of);
  }
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  return array;
}

/// "&&" and "||", which evaluate the right operand only when the left does not decide.
value *evaluate_logical(const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  ++pos;
  value *left = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_operand(exp, pos);
  // The right operand's type decides whether a class's operator runs.  Its errors show even
  // when the operand is then skipped; in that same mode it is evaluated only once, so nested
  // operators cost no more than twice at each level.
  int after = pos;
  value *right_type = evaluate_subexp(nullptr, exp, after, EVAL_NO_SIDE_EFFECTS);
  auto right_value = [&] {
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      pos = after;
      return right_type;
    }
    return evaluate_subexp(nullptr, exp, pos, noside);
  };
  if (binop_user_defined_p(op, left, right_type)) {
    value *right = right_value();
    return value_x_binop(left, right, op, OP_NULL, noside);
  }
  const bool left_false = value_logical_not(left);
  // In `0 && f()` the left side is false, so f is not called and the answer is false; in `1 ||
  // f()` it is true and the answer is true. When the left side does not decide, the answer is the
  // truth of the right operand, as in `1 && x`.
  const bool short_circuit = op == BINOP_LOGICAL_AND ? left_false : !left_false;
  if (short_circuit) {
    pos = after;
    return boolean(exp, op == BINOP_LOGICAL_OR);
  }
  return boolean(exp, !value_logical_not(right_value()));
}

/// "value@count": that many copies of the value, as an array.
value *evaluate_repeat(const expression &exp, int &pos, eval_mode noside) {
  ++pos;
  value *left = evaluate_subexp(nullptr, exp, pos, noside);
  value *right = evaluate_subexp(nullptr, exp, pos, noside);
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  if (check_typedef(right->type)->code() != TYPE_CODE_INT)
    error(_("Non-integral right operand for \"@\" operator."));
  const int count = longest_to_int(value_as_long(right));
  // A type query makes the array type without reading the copies: `x@3` on an int gives an int[3].
  // It checks the count itself, since it does not go through value_repeat.
  if (noside == EVAL_NO_SIDE_EFFECTS) {
    if (count < 1) error(_("Invalid number %d of repetitions."), count);
    return allocate_repeat_value(left->type, count);
  }
  return value_repeat(left, count);
}

/// "*pointer"; an integer is taken as the address of an int.
value *evaluate_dereference(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  ++pos;
  type *expected = expect_type;
  if (expect_type && expect_type->code() == TYPE_CODE_PTR)
    expected = check_typedef(expect_type)->target_type();
  value *operand = evaluate_subexp(expected, exp, pos, noside);
  type *of = check_typedef(operand->type);
  if (of->code() == TYPE_CODE_METHODPTR || of->code() == TYPE_CODE_MEMBERPTR)
    error(_("Attempt to dereference pointer to member without an object"));
  if (noside == EVAL_SKIP) return skip_placeholder(exp);
  if (unop_user_defined_p(UNOP_IND, operand)) return value_x_unop(operand, UNOP_IND, noside);
  if (noside == EVAL_NO_SIDE_EFFECTS) {
    // The zero counts as being in memory, so that a type query on `&*p` or on a member of `*p`
    // does not fail for want of an address.
    if (of->code() == TYPE_CODE_PTR || of->code() == TYPE_CODE_REF || of->code() == TYPE_CODE_ARRAY)
      return value_zero(of->target_type(), lval_memory);
    if (of->code() == TYPE_CODE_INT) return value_zero(builtins(exp).bt_int, lval_memory);
    error(_("Attempt to take contents of a non-pointer value."));
  }
  if (of->code() == TYPE_CODE_INT)
    return value_at_lazy(builtins(exp).bt_int, value_as_address(operand));
  return value_ind(operand);
}

/// "++" and "--", before or after: the operand is assigned its next value.
value *evaluate_increment(type *expect_type, const expression &exp, int &pos, eval_mode noside) {
  const exp_opcode op = exp.op(pos);
  ++pos;
  value *operand = evaluate_subexp(expect_type, exp, pos, noside);
  if (noside == EVAL_SKIP || noside == EVAL_NO_SIDE_EFFECTS) return operand;
  if (unop_user_defined_p(op, operand)) return value_x_unop(operand, op, noside);
  const bool up = op == UNOP_PREINCREMENT || op == UNOP_POSTINCREMENT;
  value *before = value_copy(operand);
  // The old value must be read before the store below. A lazy copy would otherwise fetch its
  // contents afterwards and see the new value: with i at 5, `i++` has to give 5 while memory goes
  // to 6.
  if (before->lazy) value_fetch_lazy(before);
  value *updated;
  // A pointer steps by one element. Other operands add or subtract a one of their own type, after
  // the usual promotion.
  if (ptrmath_type_p(operand->type)) {
    updated = value_ptradd(operand, up ? 1 : -1);
  } else {
    value *current = operand, *one = value_one(operand->type, not_lval);
    binop_promote(exp.language, exp.arch, current, one);
    updated = value_binop(current, one, up ? BINOP_ADD : BINOP_SUB);
  }
  value *stored = value_assign(operand, updated);
  // The prefix forms give the object as stored, the postfix forms the copy saved before it.
  return op == UNOP_PREINCREMENT || op == UNOP_PREDECREMENT ? stored : before;
}

}  // namespace

// `pc` keeps the opcode's position while `pos` runs ahead, so operands held in cells are read as
// pc + n and nested ones through `pos`. Fixed forms count the closing cell too: OP_LONG is opcode,
// type, number and closing cell, 4 in all. Cases move `pos` before they return or test for skip,
// because the enclosing operator goes on from there.
value *evaluate_subexp_standard(type *expect_type, const expression &exp, int &pos,
                                eval_mode noside) {
  const int pc = pos;
  const exp_opcode op = exp.op(pc);
  switch (op) {
  case OP_SCOPE: {
    type *aggregate = exp.elts[pc + 1].typ;
    const std::string name(string_operand(exp, pc + 2));
    pos += 3 + string_operand_cells(exp, pc + 2);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    // `expect_type` matters for an overloaded method: evaluate_type_instance passes a method type
    // here to say which one is meant.
    value *member = value_aggregate_elt(aggregate, name, expect_type, false, noside);
    if (!member) error(_("There is no field named %s"), name.c_str());
    return member;
  }
  case OP_LONG:
    pos += 4;
    return value_from_longest(exp.elts[pc + 1].typ, exp.elts[pc + 2].longconst);
  case OP_DOUBLE:
    pos += 4;
    return value_from_double(exp.elts[pc + 1].typ, exp.elts[pc + 2].doubleconst);
  case OP_DECFLOAT:
    pos += 4;
    return value_from_decfloat(exp.elts[pc + 1].typ, byte_span(exp.elts[pc + 2].decfloatconst, 16));
  case OP_VAR_VALUE: pos += 4; return evaluate_variable(exp, pc, noside);
  case OP_LAST: pos += 3; return access_value_history(longest_to_int(exp.elts[pc + 1].longconst));
  case OP_REGISTER:
    pos += 2 + string_operand_cells(exp, pc + 1);
    return evaluate_register(exp, pc, noside);
  case OP_BOOL:
    pos += 3;
    return value_from_longest(language_bool_type(exp.language, exp.arch),
                              exp.elts[pc + 1].longconst);
  case OP_INTERNALVAR: pos += 3; return value_of_internalvar(exp.arch, exp.elts[pc + 1].var);
  case OP_STRING: {
    const LONGEST length = exp.elts[pc + 1].longconst;
    pos += 2 + string_operand_cells(exp, pc + 1);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return value_string(bytes_of(exp.string_at(pc + 2, length)),
                        language_string_char_type(exp.language, exp.arch));
  }
  case OP_BITSTRING: {
    const LONGEST bits = exp.elts[pc + 1].longconst;
    // The length is in bits and rounds up to whole bytes: 10 bits take (10 + 7) / 8 = 2.
    pos += 4 + bytes_to_elements((bits + 7) / 8);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return value_bitstring(bytes_of(exp.string_at(pc + 2, (bits + 7) / 8)), static_cast<int>(bits),
                           builtins(exp).bt_int);
  }
  case OP_ARRAY: {
    const int low = count_at(exp, pc + 1), high = count_at(exp, pc + 2);
    // Both bounds are inclusive, so bounds 0 and 2 mean three elements.
    const int count = high - low + 1;
    pos += 4;
    // Where the context expects a structure, array or set, as under a cast or on the right of an
    // assignment, the braces are filled in to that type. Otherwise the elements form a plain array
    // of their own. Skip mode takes the plain path, which walks the same operands.
    if (expect_type && noside != EVAL_SKIP) {
      const type_code code = check_typedef(expect_type)->code();
      if (code == TYPE_CODE_STRUCT || code == TYPE_CODE_ARRAY || code == TYPE_CODE_SET)
        return evaluate_typed_aggregate(expect_type, exp, pos, noside, count);
    }
    std::vector<value *> elements;
    for (int i = 0; i < count; ++i)
      elements.push_back(evaluate_subexp_with_coercion(exp, pos, noside));
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return value_array(low, high, elements);
  }
  case TERNOP_SLICE:
  case TERNOP_SLICE_COUNT: {
    ++pos;
    value *array = evaluate_subexp(nullptr, exp, pos, noside);
    value *low = evaluate_subexp(nullptr, exp, pos, noside);
    value *other = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    const LONGEST first = value_as_long(low);
    // One form gives the last index, the other a length. From 2 to 5 inclusive is 5 - 2 + 1 = 4
    // elements.
    const LONGEST length =
        op == TERNOP_SLICE ? value_as_long(other) - first + 1 : value_as_long(other);
    return value_slice(array, first, length);
  }
  // Exactly one branch is evaluated, but both are walked so the cursor ends behind the second.
  // When the first is chosen its value is kept while the other is skipped. In skip mode the
  // condition is the nonzero placeholder and both branches are walked in skip mode.
  case TERNOP_COND: {
    ++pos;
    value *condition = evaluate_subexp(nullptr, exp, pos, noside);
    if (value_logical_not(condition)) {
      evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
      return evaluate_subexp(nullptr, exp, pos, noside);
    }
    value *chosen = evaluate_subexp(nullptr, exp, pos, noside);
    evaluate_subexp(nullptr, exp, pos, EVAL_SKIP);
    return chosen;
  }
  case OP_FUNCALL: return evaluate_call(exp, pos, noside);
  case OP_F77_ARGLIST: return evaluate_f77_arglist(exp, pos, noside);
  case OP_COMPLEX: {
    type *complex = exp.elts[pc + 1].typ;
    pos += 3;
    value *real = evaluate_subexp(nullptr, exp, pos, noside);
    value *imaginary = evaluate_subexp(nullptr, exp, pos, noside);
    return value_literal_complex(real, imaginary, complex);
  }
  case STRUCTOP_STRUCT:
  case STRUCTOP_PTR: return evaluate_field(exp, pos, noside);
  case STRUCTOP_MEMBER:
  case STRUCTOP_MPTR: return evaluate_member_pointer(exp, pos, noside, op);
  case BINOP_CONCAT: {
    ++pos;
    value *left = evaluate_subexp_with_coercion(exp, pos, noside);
    value *right = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (binop_user_defined_p(op, left, right))
      return value_x_binop(left, right, op, OP_NULL, noside);
    return value_concat(left, right);
  }
  case BINOP_ASSIGN: {
    ++pos;
    value *left = evaluate_subexp(nullptr, exp, pos, noside);
    // The left side's type is passed down so that a braced list on the right can be built as the
    // structure or array being assigned to.
    value *right = evaluate_subexp(left->type, exp, pos, noside);
    if (noside == EVAL_SKIP || noside == EVAL_NO_SIDE_EFFECTS) return left;
    if (binop_user_defined_p(op, left, right))
      return value_x_binop(left, right, op, OP_NULL, noside);
    return value_assign(left, right);
  }
  case BINOP_ASSIGN_MODIFY: return evaluate_compound_assignment(exp, pos, noside);
  case BINOP_ADD:
  case BINOP_SUB: {
    ++pos;
    // Operands are coerced here so that an array variable takes part in the sum as a pointer,
    // which add_or_subtract then recognises.
    value *left = evaluate_subexp_with_coercion(exp, pos, noside);
    value *right = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (binop_user_defined_p(op, left, right))
      return value_x_binop(left, right, op, OP_NULL, noside);
    return add_or_subtract(exp, op, left, right);
  }
  case BINOP_EXP:
  case BINOP_MUL:
  case BINOP_DIV:
  case BINOP_INTDIV:
  case BINOP_REM:
  case BINOP_MOD:
  case BINOP_LSH:
  case BINOP_RSH:
  case BINOP_BITWISE_AND:
  case BINOP_BITWISE_IOR:
  case BINOP_BITWISE_XOR: {
    ++pos;
    value *left = evaluate_subexp(nullptr, exp, pos, noside);
    value *right = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return arithmetic(exp, op, left, right, noside);
  }
  // A range has no value of its own, so evaluating one is an error. In skip mode its two ends are
  // walked like other operands.
  case BINOP_RANGE: {
    ++pos;
    evaluate_subexp(nullptr, exp, pos, noside);
    evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    error(_("':' operator used in invalid context"));
  }
  case BINOP_SUBSCRIPT: {
    ++pos;
    value *array = evaluate_subexp_with_coercion(exp, pos, noside);
    value *index = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (binop_user_defined_p(op, array, index))
      return value_x_binop(array, index, op, OP_NULL, noside);
    // The reference is followed before the type test, so a reference to an array can be
    // subscripted as the array.
    array = coerce_ref(array);
    type *of = check_typedef(array->type);
    if (of->code() != TYPE_CODE_ARRAY && of->code() != TYPE_CODE_PTR) cannot_subscript(of);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(of->target_type(), array->lval);
    return value_subscript(array, value_as_long(index));
  }
  case BINOP_IN: {
    ++pos;
    value *element = evaluate_subexp_with_coercion(exp, pos, noside);
    value *set = evaluate_subexp_with_coercion(exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return boolean(exp, value_in(element, set));
  }
  case MULTI_SUBSCRIPT: return evaluate_multi_subscript(exp, pos, noside);
  case BINOP_LOGICAL_AND:
  case BINOP_LOGICAL_OR: return evaluate_logical(exp, pos, noside);
  case BINOP_EQUAL:
  case BINOP_NOTEQUAL:
  case BINOP_LESS:
  case BINOP_GTR:
  case BINOP_GEQ:
  case BINOP_LEQ: {
    ++pos;
    value *left = evaluate_subexp(nullptr, exp, pos, noside);
    value *right = evaluate_subexp(left->type, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (binop_user_defined_p(op, left, right))
      return value_x_binop(left, right, op, OP_NULL, noside);
    return boolean(exp, compare(exp, op, left, right));
  }
  case BINOP_REPEAT: return evaluate_repeat(exp, pos, noside);
  // The left operand is evaluated in the same mode for its effects and its value is dropped.
  case BINOP_COMMA:
    ++pos;
    evaluate_subexp(nullptr, exp, pos, noside);
    return evaluate_subexp(nullptr, exp, pos, noside);
  case UNOP_PLUS:
  case UNOP_NEG:
  case UNOP_COMPLEMENT:
  case UNOP_LOGICAL_NOT: {
    ++pos;
    value *operand = evaluate_subexp(nullptr, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (unop_user_defined_p(op, operand)) return value_x_unop(operand, op, noside);
    // Negation only asks whether the operand is zero, so it is answered before the promotion that
    // the arithmetic forms need. For those, `-c` on a char is computed in int in C.
    if (op == UNOP_LOGICAL_NOT) return boolean(exp, value_logical_not(operand));
    unop_promote(exp.language, exp.arch, operand);
    if (op == UNOP_PLUS) return value_pos(operand);
    if (op == UNOP_NEG) return value_neg(operand);
    return value_complement(operand);
  }
  case UNOP_IND: return evaluate_dereference(expect_type, exp, pos, noside);
  case UNOP_ADDR:
    ++pos;
    // Skipping uses the plain walk, so no attempt is made to take the address of a placeholder.
    if (noside == EVAL_SKIP) return skip_operand(exp, pos);
    return evaluate_subexp_for_address(exp, pos, noside);
  case UNOP_SIZEOF:
    ++pos;
    if (noside == EVAL_SKIP) return skip_operand(exp, pos);
    return evaluate_sizeof(exp, pos);
  case UNOP_CAST:
  case UNOP_DYNAMIC_CAST:
  case UNOP_REINTERPRET_CAST: {
    type *to = exp.elts[pc + 1].typ;
    pos += 3;
    // With the cast's type as the expected one, a braced list is built as that type straight away.
    // The operand may then already have exactly the type `to`, and the test below returns it
    // without a further conversion.
    value *operand = evaluate_subexp(to, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (op == UNOP_DYNAMIC_CAST) return value_dynamic_cast(to, operand);
    if (op == UNOP_REINTERPRET_CAST) return value_reinterpret_cast(to, operand);
    if (operand->type == to) return operand;
    return value_cast(to, operand);
  }
  case UNOP_MEMVAL: {
    type *view = exp.elts[pc + 1].typ;
    pos += 3;
    value *address = evaluate_subexp(expect_type, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(view, lval_memory);
    return value_at_lazy(view, value_as_address(address));
  }
  case UNOP_MEMVAL_TLS: {
    objfile *file = exp.elts[pc + 1].file;
    type *view = exp.elts[pc + 2].typ;
    pos += 4;
    value *address = evaluate_subexp(expect_type, exp, pos, noside);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(view, lval_memory);
    // The operand is an address within the file's thread-local block, and the target turns it into
    // the address for the thread at hand. A type query has returned by now and does not need the
    // translation.
    return value_at_lazy(view, target_translate_tls_address(file, value_as_address(address)));
  }
  case UNOP_PREINCREMENT:
  case UNOP_PREDECREMENT:
  case UNOP_POSTINCREMENT:
  case UNOP_POSTDECREMENT: return evaluate_increment(expect_type, exp, pos, noside);
  case OP_THIS: pos += 2; return value_of_this(if_missing::complain);
  case OP_OBJC_SELF: pos += 2; return value_of_local("self", if_missing::complain);
  // A type name has a type but no value, so it works only where just the type is wanted, as under
  // sizeof.
  case OP_TYPE: {
    type *named = exp.elts[pc + 1].typ;
    pos += 3;
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    if (noside == EVAL_NO_SIDE_EFFECTS) {
      check_typedef(named);
      // One level of typedef is taken off, not the whole chain: for a name A defined as B, which
      // is itself a typedef of int, the value has type B.
      type *stripped =
          named->code() == TYPE_CODE_TYPEDEF && named->target_type() ? named->target_type() : named;
      return allocate_value(stripped);
    }
    error(_("Attempt to use a type name as an expression"));
  }
  case OP_TYPE_INSTANCE: return evaluate_type_instance(exp, pos, noside);
  case OP_OBJC_MSGCALL: return evaluate_message(expect_type, exp, pos, noside);
  case OP_OBJC_NSSTRING: {
    const LONGEST length = exp.elts[pc + 1].longconst;
    pos += 2 + string_operand_cells(exp, pc + 1);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    std::string text(exp.string_at(pc + 2, length));
    // The length includes the terminating byte that c_str() guarantees: "abc" is passed as 4
    // bytes. That is why the text is copied from the view into a string first.
    return value_nsstring(
        exp.arch, byte_span(reinterpret_cast<const zox_byte *>(text.c_str()), text.size() + 1));
  }
  case OP_OBJC_SELECTOR: {
    const std::string name(string_operand(exp, pc + 1));
    pos += 2 + string_operand_cells(exp, pc + 1);
    if (noside == EVAL_SKIP) return skip_placeholder(exp);
    return value_from_longest(builtins(exp).bt_data_pointer, lookup_child_selector(exp.arch, name));
  }
  default: error(_("ZOX does not (yet) know how to evaluate that kind of expression"));
  }
}

// The array is in prefix order, so the outermost operator is at cell 0 and evaluating from there
// covers the whole expression.
value *evaluate_expression(const expression &exp) {
  int pos = 0;
  return evaluate_subexp(nullptr, exp, pos, EVAL_NORMAL);
}

value *evaluate_type(const expression &exp) {
  int pos = 0;
  return evaluate_subexp(nullptr, exp, pos, EVAL_NO_SIDE_EFFECTS);
}

// `pos` is taken by value, so the caller's cursor does not move.
value *evaluate_subexpression_type(const expression &exp, int pos) {
  return evaluate_subexp(nullptr, exp, pos, EVAL_NO_SIDE_EFFECTS);
}

// Lets a caller peel field accesses off an expression one at a time. For `.` and `->` it returns
// the name and moves `pos` to the object's subexpression; for another opcode it returns null and
// leaves `pos` alone. The name points into the expression and is valid only as long as that is.
const char *extract_field_op(const expression &exp, int &pos) {
  const exp_opcode op = exp.op(pos);
  if (op != STRUCTOP_STRUCT && op != STRUCTOP_PTR) return nullptr;
  const char *name = exp.elts[pos + 2].string;
  pos += 2 + string_operand_cells(exp, pos + 1);
  return name;
}

value *parse_and_eval(std::string_view text) {
  expression_up parsed = parse_expression(text);
  return evaluate_expression(*parsed);
}

LONGEST parse_and_eval_long(std::string_view text) { return value_as_long(parse_and_eval(text)); }

CORE_ADDR parse_and_eval_address(std::string_view text) {
  return value_as_address(parse_and_eval(text));
}

// `text` goes to the parser by reference, so the caller can go on from where parsing stopped.
CORE_ADDR parse_and_eval_address_1(const char *&text) {
  expression_up parsed = parse_exp_1(text, nullptr, false);
  return value_as_address(evaluate_expression(*parsed));
}

// Differs from the function above in the last argument, which makes a top-level comma end the
// expression: in `a, b` only `a` is parsed and evaluated.
value *parse_to_comma_and_eval(const char *&text) {
  expression_up parsed = parse_exp_1(text, nullptr, true);
  return evaluate_expression(*parsed);
}

// The parser takes expressions, so the type is wrapped in a cast of zero: `unsigned int` becomes
// `(unsigned int)0`. Nothing is evaluated; the type is read from the cast's second cell, after a
// check that the text really parsed as a cast.
type *parse_and_eval_type(std::string_view text) {
  const std::string cast = "(" + std::string(text) + ")0";
  expression_up parsed = parse_expression(cast);
  if (parsed->nelts() < 2 || parsed->op(0) != UNOP_CAST) error(_("Internal error in eval_type."));
  return parsed->elts[1].typ;
}

// The mark lets go of the values made along the way when the function returns, so a condition
// tested over and over does not pile them up. Only the bool leaves, and it is computed while the
// values still exist.
bool evaluate_condition(const expression &condition) {
  scoped_value_mark mark;
  return value_true(evaluate_expression(condition));
}
