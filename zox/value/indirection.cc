// Indirection, addresses and references, the decay of arrays and functions, whole objects, and
// program variables.

#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/lang/cp_abi.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/symtab/block.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/symtab.h"
#include "zox/value/operations.h"
#include "zox/value/types/type.h"
#include "zox/value/types/type_factory.h"
#include "zox/value/value.h"

// Turns pointers into the objects they point to, turns objects into pointers or references, and
// reads program variables by symbol, by name or as the language's object pointer. Indirection
// first rebuilds the enclosing object lazily, then lets value_full_object widen it to the type
// that run-time type information reports. The offset of a base part travels both ways: a pointer's
// pointed_to_offset becomes an object's embedded_offset here, and value_addr stores it back. The
// address-taking functions need a value that lives in memory and raise an error otherwise, while a
// variable lookup told not to complain can return null.
value *value_ind(value *pointer) {
  pointer = coerce_array(pointer);
  type *resolved = check_typedef(pointer->type);
  if (resolved->code() != TYPE_CODE_PTR)
    error(_("Attempt to take contents of a non-pointer value."));
  type *enclosing = check_typedef(pointer->enclosing_type)->target_type();
  const type_code target_code = check_typedef(enclosing)->code();
  CORE_ADDR address;
  // A function or method has no enclosing object to step back to, so its address is used without
  // the offset.
  if (target_code == TYPE_CODE_FUNC || target_code == TYPE_CODE_METHOD)
    address = value_as_address(pointer);
  else
    address = value_as_address(pointer) - pointer->pointed_to_offset;
  // A pointer holding 0x1010 with pointed_to_offset 16 gives a lazy object at 0x1000 whose
  // embedded_offset is 16, so the visible part is again the one at 0x1010.
  value *object = value_at_lazy(enclosing, address);
  object->type = resolved->target_type();
  object->enclosing_type = enclosing;
  object->embedded_offset = pointer->pointed_to_offset;
  return value_full_object(object);
}

value *value_addr(value *object) {
  type *resolved = check_typedef(object->type);
  if (resolved->code() == TYPE_CODE_REF) {
    // The contents of a reference are already the address wanted, so changing the types of a copy
    // is enough and the caller's value keeps its own type.
    value *pointer = value_copy(object);
    pointer->type = lookup_pointer_type(resolved->target_type());
    pointer->enclosing_type = pointer->type;
    return pointer;
  }
  if (resolved->code() == TYPE_CODE_FUNC) return value_coerce_function(object);
  object = value_coerce_to_target(object);
  if (object->lval != lval_memory)
    error(_("Attempt to take address of value not located in memory."));
  // The pointer holds the address of the visible part, while the enclosing type and offset set
  // below let value_ind find the whole object again.
  value *pointer = value_from_pointer(lookup_pointer_type(object->type),
                                      value_address(object) + object->embedded_offset);
  pointer->enclosing_type = lookup_pointer_type(object->enclosing_type);
  pointer->pointed_to_offset = object->embedded_offset;
  return pointer;
}

value *value_ref(value *object) {
  type *resolved = check_typedef(object->type);
  if (resolved->code() == TYPE_CODE_REF) return object;
  value *pointer = value_addr(object);
  // A reference and a pointer hold the same address, so only the type labels change.
  pointer->type = lookup_reference_type(object->type);
  pointer->enclosing_type = pointer->type;
  return pointer;
}

value *value_coerce_array(value *array) {
  array = value_coerce_to_target(array);
  if (array->lval != lval_memory)
    error(_("Attempt to take address of value not located in memory."));
  // The result points to the first element and not to the array: an int[4] at 0x2000 becomes an
  // int * holding 0x2000.
  return value_from_pointer(lookup_pointer_type(check_typedef(array->type)->target_type()),
                            value_address(array));
}

value *value_coerce_function(value *function) {
  if (function->lval != lval_memory)
    error(_("Attempt to take address of value not located in memory."));
  return value_from_pointer(lookup_pointer_type(function->type), value_address(function));
}

value *value_full_object(value *object) {
  auto known = value_rtti_type(object);
  if (!known) return object;
  return value_full_object(object, *known);
}

value *value_full_object(value *object, const run_time_type &known) {
  if (!known.type || known.type == object->enclosing_type) return object;
  // The bytes of the whole object are already held here, so relabelling the enclosing type avoids
  // a new value.
  if (known.full) return value_change_enclosing_type(object, known.type);
  // Reaching the rest of the object means stepping to another address, which a value outside
  // memory does not have. The partial object is then returned with a warning, not an error.
  if (object->lval != lval_memory) {
    warning(_("Couldn't retrieve complete object of RTTI type %s; object may be in register(s)."),
            known.type->name() ? known.type->name() : "");
    return object;
  }
  const CORE_ADDR address = full_object_address(object, known);
  value *whole = value_at_lazy(known.type, address);
  whole->type = object->type;
  whole->embedded_offset = known.using_enclosing ? known.top : known.top + object->embedded_offset;
  return whole;
}

// With the object at 0x1010, top 16 and using_enclosing set, the whole object begins at 0x1000.
// Without using_enclosing, top counts from the embedded part, so an object at 0x1000 with
// embedded_offset 8 and top 8 also gives 0x1000.
CORE_ADDR full_object_address(value *object, const run_time_type &known) {
  CORE_ADDR address = value_address(object) - known.top;
  if (!known.using_enclosing) address += object->embedded_offset;
  return address;
}

std::optional<run_time_type> value_rtti_target_type(value *pointer) {
  return value_rtti_type(value_ind(pointer));
}

value *value_of_variable(symbol *variable, const block *scope) {
  frame_info *frame = nullptr;
  // A variable that needs no frame, such as a static one, is read with a null frame and works even
  // when nothing is selected.
  if (symbol_read_needs_frame(variable)) {
    if (!scope) {
      frame = get_selected_frame(_("No frame selected."));
    } else {
      frame = block_innermost_frame(scope);
      if (!frame) {
        symbol *function = block_function(scope);
        if (function && !block_inlined_p(scope) && symbol_print_name(function))
          error(_("No frame is currently executing in block %s."), symbol_print_name(function));
        error(_("No frame is currently executing in specified block"));
      }
    }
  }
  value *read = read_var_value(variable, frame);
  if (!read) error(_("Address of symbol \"%s\" is unknown."), symbol_print_name(variable));
  return read;
}

value *address_of_variable(symbol *variable, const block *scope) {
  type *variable_type = symbol_type(variable);
  value *read = value_of_variable(variable, scope);
  // A lazy memory value already knows its address, so the pointer is built without fetching the
  // contents. This gives an address even where the memory cannot be read.
  if ((read->lval == lval_memory && read->lazy) ||
      check_typedef(variable_type)->code() == TYPE_CODE_FUNC)
    return value_from_pointer(lookup_pointer_type(variable_type),
                              value_address(read) + read->embedded_offset);
  if (read->lval == lval_register) {
    // The register is named from the architecture of the frame that the value was read in, which
    // need not be the selected frame.
    frame_info *frame = frame_find_by_id(read->frame_id);
    if (!frame) internal_error(__FILE__, __LINE__, "%s", "frame");
    const char *regname = zoxarch_register_name(get_frame_arch(frame), read->regnum);
    if (!regname || !*regname) internal_error(__FILE__, __LINE__, "%s", "regname && *regname");
    error(_("Address requested for identifier \"%s\" which is in register $%s"),
          symbol_print_name(variable), regname);
  }
  if (read->lval == lval_memory) return value_addr(read);
  if (read->optimized_out) error(_("value has been optimized out"));
  error(_("Can't take address of \"%s\" which isn't an lvalue."), symbol_print_name(variable));
}

value *value_of_local(std::string_view name, if_missing missing) {
  const bool complain = missing == if_missing::complain;
  frame_info *frame =
      complain ? get_selected_frame(_("no frame selected")) : deprecated_safe_get_selected_frame();
  if (!frame) return nullptr;
  symbol *function = get_frame_function(frame);
  if (!function) {
    if (complain) error(_("no `%s' in nameless context"), c_str(name));
    return nullptr;
  }
  // The search uses the block of the function itself and does not consult the program counter for
  // an inner one.
  const block *body = function->ginfo.value.block;
  if (dict_empty(body->dict)) {
    if (complain) error(_("no args, no `%s'"), c_str(name));
    return nullptr;
  }
  symbol *local = lookup_block_symbol(body, name, nullptr, VAR_DOMAIN);
  if (!local) {
    if (complain)
      error(_("current stack frame does not contain a variable named `%s'"), c_str(name));
    return nullptr;
  }
  value *read = read_var_value(local, frame);
  if (!read && complain) error(_("`%s' argument unreadable"), c_str(name));
  return read;
}

value *value_of_this(if_missing missing) {
  // A language without an object pointer gives null even when the caller asked for complaints, so
  // callers must test the result.
  if (!current_language->name_of_this) return nullptr;
  return value_of_local(current_language->name_of_this, missing);
}
