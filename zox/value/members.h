// Members of structures, classes and namespaces, and choosing among overloaded functions.
//
// Finding a method can move the object to the base class that has it, so the object is passed by
// reference.

#pragma once

#include "pallum/function_ref.h"
#include "zox/expr/opcodes.h"
#include "zox/value/value.h"

struct member_value {
  value *member;
  bool is_static = false;  ///< A call passes no object.
};

/// A data member, or else a method that is not overloaded, following pointers to the structure.
/// `what` names the expected operand in the error: "structure" or "structure pointer".
value *value_struct_elt(value *&object, std::string_view name, const char *what);

/// The method that fits the arguments, of which the first is the object's address, or else a data
/// member.  Arguments for reference parameters are converted in place.
member_value value_struct_elt(value *&object, std::span<value *> arguments, std::string_view name,
                              const char *what);

/// The base-class part of that name, or null.
value *search_base_class(std::string_view name, value *object);

/// `Class::name` or `&Class::name`; `instance`, if not null, is a method type that picks an
/// overload.  Null if a class has no such member.
value *value_aggregate_elt(type *aggregate, std::string_view name, type *instance,
                           bool want_address, eval_mode mode);

/// Null if it cannot be found.
value *value_static_field(type *aggregate, int fieldno);

/// A method of class `owner`, called without regard to virtual tables; null if it has no code.
/// `object` may be null.
value *value_fn_field(value *&object, const fn_field &method, type *owner);

/// The same, but through the object's virtual table if the method is virtual.
value *value_method(value *&object, const fn_field &method, type *owner);

/// Calls `visit` for each group of methods of that name, with its stubs completed, from the class
/// down through its bases, until it answers true.
bool for_each_method_group(type *aggregate, std::string_view name,
                           function_ref<bool(type *owner, const fn_fieldlist &group)> visit);

/// Whether the class, or a base of it, has a member of that name.
bool check_field(type *aggregate, std::string_view name);

/// Whether the name is a destructor's; throws if it is another class's.
bool destructor_name_p(std::string_view name, type *owner);

/// How a chosen method is reached: through the object's table if it is virtual, or as the
/// method of the class that declares it (`object.T::m(...)`).
enum class method_dispatch { virtual_table, direct };

/// Both warn of a poor match, and throw if there is none.  A method's first argument is its object.
member_value find_overloaded_method(value *&object, std::span<type *const> arguments,
                                    std::string_view name,
                                    method_dispatch dispatch = method_dispatch::virtual_table);

/// The overload of a C++ function that the argument types fit best, from the innermost
/// namespace of its qualified name outwards; the function itself when it has no C++ name.
symbol *find_overloaded_function(symbol *function, std::span<type *const> arguments);

/// A member of the namespace that the type names, seen from the selected block; null if none.
value *value_maybe_namespace_elt(type *scope_type, std::string_view name, bool want_address,
                                 eval_mode noside);

/// The "overload-resolution" setting.
extern bool overload_resolution;

/// How ill an argument fits a parameter.  These add up along pointers and references.
enum : int {
  EXACT_MATCH_BADNESS = 0,
  PROMOTION_BADNESS = 1,
  CONVERSION_BADNESS = 2,
  NON_STANDARD_BADNESS = 10,
  INCOMPATIBLE_BADNESS = 100,
};

int rank_one_type(type *parameter, type *argument);
/// Whether two integer names agree in their "short", "long" and "char".
bool integer_types_same_name_p(const char *first, const char *second);

/// The badness of the number of arguments, then that of each of them.
using rank_vector = std::vector<int>;
rank_vector rank_function(std::span<const field> parameters, std::span<type *const> arguments);

enum class badness_order { equal, incomparable, better, worse };
badness_order compare_badness(const rank_vector &first, const rank_vector &second);
