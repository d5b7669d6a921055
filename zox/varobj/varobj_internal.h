// What the model of variable objects and their values share inside this folder.

#pragma once

#include <optional>
#include <string>

#include "zox/varobj/varobj.h"

/// The operations of one language row, in the order of the table.
struct language_specific {
  enum language language;
  int (*number_of_children)(varobj *var);
  std::string (*name_of_variable)(varobj *parent);
  std::string (*name_of_child)(varobj *parent, int index);
  std::optional<std::string> (*path_expr_of_child)(varobj *child);
  value *(*value_of_root)(varobj **root);
  value *(*value_of_child)(varobj *parent, int index);
  type *(*type_of_child)(varobj *parent, int index);
  std::optional<std::string> (*value_of_variable)(varobj *var, varobj_display_format format);
};

/// A pseudo-child of a C++ class: "public", "private" or "protected".
inline bool cplus_fake_child(const varobj *var) { return !var->type && !var->value; }

inline bool is_root_p(const varobj *var) { return var->root->rootvar == var; }

/// A root that is not installed, owned by the caller.
std::unique_ptr<varobj> varobj_create_temporary(std::string_view expression, CORE_ADDR frame,
                                                varobj_type kind);
/// Gives a temporary root its name and enters it in the table and the root list.
varobj *install_root(std::unique_ptr<varobj> root, std::string objname);

std::unique_ptr<varobj> create_child_with_value(varobj *parent, int index, std::string name,
                                                value *contents);

/// The object's type, or its value's, with typedefs stripped and references followed.
type *get_value_type(const varobj *var);

// From the values.
bool install_new_value(varobj *var, value *contents, bool initial);
std::optional<std::string> value_get_print_value(value *contents, varobj_display_format format,
                                                 varobj *var);
value *c_value_of_root(varobj **var_handle);
std::optional<std::string> c_value_of_variable(varobj *var, varobj_display_format format);
/// Makes the script's children; false when the printer has no "children" method.
bool update_dynamic_varobj_children(varobj *var, std::vector<varobj *> *changed,
                                    std::vector<varobj *> *new_children,
                                    std::vector<varobj *> *unchanged, bool &children_changed,
                                    bool update_children, int from, int to);
