// How C++ objects are laid out, which depends on the compiler that made the program.  Each known
// ABI is a table of operations, and the functions here ask the one in force.

#pragma once

#include <optional>
#include <string_view>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct fn_field;

/// What an object really is.
struct run_time_type {
  struct type *type;
  bool full = false;             ///< The value already holds the whole object.
  LONGEST top = -1;              ///< The value's offset within the whole object.
  bool using_enclosing = false;  ///< `top` is that of the enclosing object.
};

struct cp_abi_ops {
  const char *shortname;
  const char *longname;
  const char *doc;
  bool (*is_constructor_name)(std::string_view name);
  bool (*is_destructor_name)(std::string_view name);
  bool (*is_vtable_name)(std::string_view name);
  bool (*is_operator_name)(std::string_view name);
  value *(*virtual_fn_field)(value *&object, const fn_field &method, type *owner);
  std::optional<run_time_type> (*rtti_type)(value *object);
  std::optional<LONGEST> (*virtual_base_offset)(type *derived, int index, byte_span contents,
                                                CORE_ADDR address);

  // An ABI may lack the rest.
  void (*print_method_ptr)(byte_span contents, type *pointer, ui_file *stream) = nullptr;
  unsigned (*method_ptr_size)(type *method) = nullptr;
  void (*make_method_ptr)(type *pointer, mutable_byte_span contents, CORE_ADDR address_or_index,
                          bool is_virtual) = nullptr;
  value *(*method_ptr_to_value)(value *&object_pointer, value *method_pointer) = nullptr;
  CORE_ADDR (*skip_trampoline)(frame_info *frame, CORE_ADDR pc) = nullptr;
  bool (*pass_by_reference)(type *argument) = nullptr;
};

/// The table must live for ever.
void register_cp_abi(const cp_abi_ops &abi);
/// Chooses what the setting "auto" stands for.
void set_cp_abi_as_auto_default(std::string_view shortname);
/// Whether an ABI of that name is registered, and now in force.
bool switch_to_cp_abi(std::string_view shortname);
/// The ABI in force.
const cp_abi_ops &current_cp_abi();

bool is_constructor_name(std::string_view physname);
bool is_destructor_name(std::string_view physname);
bool is_vtable_name(std::string_view physname);
bool is_operator_name(std::string_view name);

/// The function that a virtual call reaches.  The object may be moved to a base class.
value *value_virtual_fn_field(value *&object, const fn_field &method, type *owner);

/// Never throws an error.
std::optional<run_time_type> value_rtti_type(value *object);

/// Where base class `index` lies in the object at `address`, which begins `contents`.
std::optional<LONGEST> baseclass_offset(type *derived, int index, byte_span contents,
                                        CORE_ADDR address);

void cplus_print_method_ptr(byte_span contents, type *pointer, ui_file *stream);
unsigned cplus_method_ptr_size(type *method);
/// From a function's address, or from a virtual method's index in its table.
void cplus_make_method_ptr(type *pointer, mutable_byte_span contents, CORE_ADDR address_or_index,
                           bool is_virtual);
/// Adjusts the object pointer and answers the function to call.
value *cplus_method_ptr_to_value(value *&object_pointer, value *method_pointer);

/// Where the thunk at `pc` leads; 0 if there is none.
CORE_ADDR cplus_skip_trampoline(frame_info *frame, CORE_ADDR pc);
bool cp_pass_by_reference(type *argument);
