// Java's `new`: an object or an array made in the program's memory, as an instance of a class
// that the program's run time already holds.
//
// `new C(args)` is written as its arguments, then OP_JAVA_NEW with the class type and the count;
// `new T[n]...[]` as its dimension expressions, then OP_JAVA_NEW_ARRAY with the element type, the
// count of given dimensions and the count of dimensions left open.

#include <string>
#include <vector>

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/expr/evaluate.h"
#include "zox/expr/expression.h"
#include "zox/lang/java/java_lang.h"
#include "zox/output/printing.h"
#include "zox/target/memory.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/value/type_print.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

namespace {

/// Elements of the trailer of each operator: the opcode, its data, the opcode again.
constexpr int new_object_elements = 4;
constexpr int new_array_elements = 5;
/// An array holds its length in a 32-bit word after the object's header.
constexpr int array_length_bytes = 4;

std::string type_name_of(type *of) {
  if (of->tagname()) return of->tagname();
  if (of->name()) return of->name();
  return "?";
}

/// The name the run time gives the array class of `element` with `dimensions` more levels.
std::string array_class_name(type *element, int dimensions) {
  std::string name = type_name_of(element);
  for (int i = 0; i < dimensions; ++i) name += "[]";
  return name;
}

/// The array class of `element` with `dimensions` levels, which the run time must hold.
type *array_class(type *element, int dimensions) {
  const std::string name = array_class_name(element, dimensions);
  type *array = java_lookup_class_named(name);
  if (!array) error(_("No run-time class object for %s"), name.c_str());
  return array;
}

/// The class object of a class type, which a creation needs: the program's run time made it.
value *class_object_of(type *klass) {
  value *object = java_class_object(klass);
  if (!object) error(_("No run-time class object for %s"), type_name_of(klass).c_str());
  return object;
}

/// Zeroed memory of the program for `length` bytes.
CORE_ADDR allocate_zeroed(LONGEST length) {
  const CORE_ADDR address = value_as_address(value_allocate_space_in_inferior(length));
  write_memory(address, std::vector<zox_byte>(static_cast<size_t>(length)));
  return address;
}

value *new_object(zoxarch *, type *klass, eval_mode noside) {
  if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(lookup_pointer_type(klass), not_lval);
  value *class_object = class_object_of(klass);
  const CORE_ADDR object = allocate_zeroed(check_typedef(klass)->length);
  java_set_object_class(object, class_object);
  return value_from_pointer(lookup_pointer_type(klass), object);
}

/// An array of `counts[level]` elements, each made by the next level while counts remain.
CORE_ADDR new_array_level(zoxarch *arch, type *element, const std::vector<LONGEST> &counts,
                          size_t level, int open_dimensions) {
  const int dimensions = static_cast<int>(counts.size() - level) + open_dimensions;
  type *array = array_class(element, dimensions);
  value *class_object = class_object_of(array);
  const LONGEST count = counts[level];
  if (count < 0) error(_("Negative Java array size %ld"), static_cast<long>(count));
  type *held = check_typedef(element);
  const bool references = dimensions > 1 || held->code() == TYPE_CODE_STRUCT;
  const LONGEST element_size = references ? zoxarch_ptr_bit(arch) / 8 : held->length;
  const unsigned header = java_array_header_size(array);
  const CORE_ADDR object = allocate_zeroed(header + array_length_bytes + count * element_size);
  java_set_object_class(object, class_object);
  std::vector<zox_byte> length(array_length_bytes);
  pack_long(length, builtin_java_type(arch)->builtin_int, count);
  write_memory(object + header, length);
  if (level + 1 < counts.size()) {
    type *pointer = lookup_pointer_type(builtin_java_type(arch)->builtin_int);
    for (LONGEST i = 0; i < count; ++i) {
      const CORE_ADDR inner = new_array_level(arch, element, counts, level + 1, open_dimensions);
      std::vector<zox_byte> word(static_cast<size_t>(element_size));
      pack_long(word, pointer, static_cast<LONGEST>(inner));
      write_memory(object + header + array_length_bytes + i * element_size, word);
    }
  }
  return object;
}

value *new_array(zoxarch *arch, type *element, int given, const std::vector<LONGEST> &counts,
                 int open_dimensions, eval_mode noside) {
  const int dimensions = given + open_dimensions;
  type *array = array_class(element, dimensions);
  if (noside == EVAL_NO_SIDE_EFFECTS) return value_zero(lookup_pointer_type(array), not_lval);
  const CORE_ADDR object = new_array_level(arch, element, counts, 0, open_dimensions);
  return value_from_pointer(lookup_pointer_type(array), object);
}

}  // namespace

operator_shape java_operator_length(const expression &exp, int end) {
  if (end >= 1) {
    switch (exp.op(end - 1)) {
    case OP_JAVA_NEW: return {new_object_elements, longest_to_int(exp.elts[end - 2].longconst)};
    case OP_JAVA_NEW_ARRAY:
      return {new_array_elements, longest_to_int(exp.elts[end - 3].longconst)};
    default: break;
    }
  }
  return operator_length_standard(exp, end);
}

const char *java_op_name(exp_opcode op) {
  switch (op) {
  case OP_JAVA_NEW: return "OP_JAVA_NEW";
  case OP_JAVA_NEW_ARRAY: return "OP_JAVA_NEW_ARRAY";
  default: return op_name_standard(op);
  }
}

void java_print_subexp(const expression &exp, int &pos, ui_file *stream, op_precedence prec) {
  const int pc = pos;
  switch (exp.op(pc)) {
  case OP_JAVA_NEW: {
    const int arguments = longest_to_int(exp.elts[pc + 2].longconst);
    pos += new_object_elements;
    fprintf_filtered(stream, "new %s(", type_name_of(exp.elts[pc + 1].typ).c_str());
    for (int i = 0; i < arguments; ++i) {
      if (i > 0) fputs_filtered(", ", stream);
      print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
    }
    fputs_filtered(")", stream);
    return;
  }
  case OP_JAVA_NEW_ARRAY: {
    const int given = longest_to_int(exp.elts[pc + 2].longconst);
    const int open = longest_to_int(exp.elts[pc + 3].longconst);
    pos += new_array_elements;
    fprintf_filtered(stream, "new %s", type_name_of(exp.elts[pc + 1].typ).c_str());
    for (int i = 0; i < given; ++i) {
      fputs_filtered("[", stream);
      print_subexp(exp, pos, stream, PREC_ABOVE_COMMA);
      fputs_filtered("]", stream);
    }
    for (int i = 0; i < open; ++i) fputs_filtered("[]", stream);
    return;
  }
  default: print_subexp_standard(exp, pos, stream, prec);
  }
}

int java_dump_subexp_body(const expression &exp, ui_file *stream, int elt) {
  int operands = 0;
  switch (exp.op(elt)) {
  case OP_JAVA_NEW:
    dump_type(exp.elts[elt + 1].typ, stream);
    operands = longest_to_int(exp.elts[elt + 2].longconst);
    fprintf_filtered(stream, " (%d arguments)", operands);
    elt += new_object_elements;
    break;
  case OP_JAVA_NEW_ARRAY:
    dump_type(exp.elts[elt + 1].typ, stream);
    operands = longest_to_int(exp.elts[elt + 2].longconst);
    fprintf_filtered(stream, " (%d dimensions given, %d open)", operands,
                     static_cast<int>(exp.elts[elt + 3].longconst));
    elt += new_array_elements;
    break;
  default: return dump_subexp_body_standard(exp, stream, elt);
  }
  for (int operand = 0; operand < operands && elt < exp.nelts(); ++operand)
    elt = dump_subexp(exp, stream, elt);
  return elt;
}

value *evaluate_java_new(const expression &exp, int &pos, eval_mode noside) {
  const int pc = pos;
  type *named = exp.elts[pc + 1].typ;
  const int operands = longest_to_int(exp.elts[pc + 2].longconst);
  const bool array = exp.op(pc) == OP_JAVA_NEW_ARRAY;
  const int open = array ? longest_to_int(exp.elts[pc + 3].longconst) : 0;
  pos += array ? new_array_elements : new_object_elements;
  std::vector<LONGEST> counts;
  for (int i = 0; i < operands; ++i) {
    value *operand = evaluate_subexp(nullptr, exp, pos, noside);
    if (array && noside == EVAL_NORMAL) counts.push_back(value_as_long(operand));
  }
  if (noside == EVAL_SKIP) return value_from_longest(builtin_java_type(exp.arch)->builtin_int, 1);
  if (!array) {
    if (operands > 0) {
      error(_("Cannot run a constructor of %s: only `new %s()' can be made"),
            type_name_of(named).c_str(), type_name_of(named).c_str());
    }
    return new_object(exp.arch, named, noside);
  }
  return new_array(exp.arch, named, operands, counts, open, noside);
}
