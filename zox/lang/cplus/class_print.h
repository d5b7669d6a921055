// The members of structures and C++ classes, for the C value printer: base classes first, each
// virtual base once, then the data members.  A static member of the class's own type would
// recur for ever, so one print of a value keeps the addresses of the static members it has
// shown, and shows each once.

#pragma once

#include <vector>

#include "pallum/bytes.h"
#include "zox/base/defs.h"

struct value_print_options;

/// The name of the type of a virtual table's entries.
inline constexpr char vtbl_ptr_name[] = "__vtbl_ptr_type";

/// One print of a value, within which each static member of class type is shown once.  The
/// outermost scope forgets them when it ends; inner ones (an array's elements, members, bases)
/// share its list.
class static_member_print_scope {
public:
  static_member_print_scope();
  ~static_member_print_scope();
  static_member_print_scope(const static_member_print_scope &) = delete;
  static_member_print_scope &operator=(const static_member_print_scope &) = delete;

private:
  size_t start_;
};

/// Prints "{...}" for an object of `type` at `offset` in `contents`, found at `address`.
/// `seen_virtual_bases` is null at the top; `within_static_member` is set while printing the
/// value of a static member.
void cp_print_value_fields(type *printed, type *real_type, byte_span contents, LONGEST offset,
                           CORE_ADDR address, ui_file *stream, int recurse,
                           const value_print_options &options,
                           std::vector<type *> *seen_virtual_bases, bool within_static_member);

/// A pointer to a data member, as `prefix`Class::member, "NULL" or the offset.
void cp_print_class_member(byte_span contents, type *member_pointer, ui_file *stream,
                           const char *prefix);

bool cp_is_vtbl_ptr_type(type *of);
/// A pointer to (an array of) virtual-table entries.
bool cp_is_vtbl_member(type *of);
