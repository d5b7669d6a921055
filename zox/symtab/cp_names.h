// Helpers for C++ names: canonical forms, the parts of qualified and physical names, and the
// length of operator names.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The canonical spelling of a C++ name (blanks only where tokens need them, ", " between
/// arguments), or nothing when the name is canonical already.
std::optional<std::string> cp_canonicalize_string(std::string_view name);
/// The length of the first component of a qualified name: "A" of "A::B", "A<int>" of
/// "A<int>::B".
size_t cp_find_first_component(std::string_view name);
/// The unqualified function name of a qualified one, without its parameters.
std::optional<std::string> cp_func_name(std::string_view name);
/// The function name of a demangled function name, without its parameter list.
std::optional<std::string> cp_remove_params(std::string_view demangled_name);
/// The unqualified method name, and the class, of a physical name.
std::optional<std::string> method_name_from_physname(std::string_view physname);
std::optional<std::string> cp_class_name_from_physname(std::string_view physname);
/// How many characters of the operator name at the front of `text` are valid ("operator" and
/// its token, or a conversion's type); 0 when there is none.
size_t cp_validate_operator(std::string_view text);

struct block;
struct symbol;
struct type;
/// The class named by run-time type information, or null after a warning.
type *cp_lookup_rtti_type(std::string_view name, const block *scope);
/// The physical name of a method in the older mangling, rebuilt for a stub.
std::string zox_mangle_name(type *owner, int method_id, int signature_id);
/// The functions that a call of `func_name` in the namespace may mean, through the
/// using-directives of the selected block.
std::vector<symbol *> make_symbol_overload_list(std::string_view func_name,
                                                std::string_view namespace_name);
