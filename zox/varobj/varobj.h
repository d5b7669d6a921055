// Variable objects: named, lasting handles on an expression and on its parts, which a front end
// makes once and then reads again cheaply.
//
// A tree of them shares one root record. The root evaluates the expression in a chosen frame, or
// in whatever frame is selected when it is read (a floating root); its children are the elements,
// members and targets of the value, made lazily when first listed and kept across updates. Each
// installed object is found by its unique object name. A C++ class shows its members through
// "public", "private" and "protected" pseudo-children, which have neither type nor value.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/expr/expression.h"
#include "zox/frame/frame_id.h"
#include "zox/value/value.h"
#include "zox/varobj/varobj_scripting.h"

enum varobj_display_format : int {
  FORMAT_NATURAL,
  FORMAT_BINARY,
  FORMAT_DECIMAL,
  FORMAT_HEXADECIMAL,
  FORMAT_OCTAL,
};
extern const char *const varobj_format_string[];

enum varobj_languages : int { vlang_unknown, vlang_c, vlang_cplus, vlang_java };
extern const char *const varobj_language_string[];

enum varobj_type : int { USE_SPECIFIED_FRAME, USE_CURRENT_FRAME, USE_SELECTED_FRAME };

enum varobj_scope_status : int { VAROBJ_IN_SCOPE, VAROBJ_NOT_IN_SCOPE, VAROBJ_INVALID };

struct varobj;
struct language_specific;

struct varobj_root {
  expression_up exp;
  /// The innermost block the expression needs; null when it needs no frame.
  const block *valid_block = nullptr;
  struct frame_id frame = null_frame_id;
  int thread_id = 0;
  bool floating = false;
  bool is_valid = true;
  const language_specific *lang = nullptr;
  varobj *rootvar = nullptr;
};

struct varobj {
  varobj();
  ~varobj();
  varobj(const varobj &) = delete;
  varobj &operator=(const varobj &) = delete;

  std::string name;  ///< Of a root the expression, of a child its child name.
  std::optional<std::string> path_expr;
  std::optional<std::string> obj_name;  ///< Nothing for an object that is not installed.
  int index = -1;
  struct type *type = nullptr;  ///< Null for a pseudo-child.
  held_value value;
  int num_children = -1;
  varobj *parent = nullptr;
  /// An entry is null after its child was deleted.
  std::vector<std::unique_ptr<varobj>> children;
  bool children_requested = false;
  varobj_root *root = nullptr;
  /// The root record, which a root owns.
  std::unique_ptr<varobj_root> root_record;
  varobj_display_format format = FORMAT_NATURAL;
  bool updated = false;  ///< Assigned since the last update.
  std::optional<std::string> print_value;
  bool frozen = false;
  bool not_fetched = false;  ///< Left lazy at creation because an ancestor was frozen.
  int from = -1;
  int to = -1;

  // From the scripts.
  std::shared_ptr<varobj_constructor> constructor;
  std::unique_ptr<varobj_printer> pretty_printer;
  std::unique_ptr<varobj_child_iterator> child_iter;
  std::optional<varobj_child_item> saved_item;
  /// Whether it had children to offer before its value was last installed, which starts a
  /// printer's children over.
  bool had_more = false;
  /// Made from an item of its parent's printer, which names no expression for it.
  bool made_by_printer = false;
};

struct varobj_update_result {
  varobj *var;
  bool type_changed = false;
  bool children_changed = false;
  bool changed = false;
  varobj_scope_status status = VAROBJ_IN_SCOPE;
  bool value_installed = false;
  std::vector<varobj *> new_children;
};

/// A root on the expression, installed under `objname` unless that is nothing. Null when the
/// expression does not parse or names a type.
varobj *varobj_create(std::optional<std::string_view> objname, std::string_view expression,
                      CORE_ADDR frame, varobj_type kind);
std::string varobj_gen_name();
/// The installed object of that name, or the error "Variable object not found".
varobj *varobj_get_handle(std::string_view objname);
/// Deletes the object with its subtree, or only the subtree; answers how many installed objects
/// went.
int varobj_delete(varobj *var, bool only_children);

int varobj_get_num_children(varobj *var);
/// Lists the children, making those not yet made, and clamps the range to them.
const std::vector<std::unique_ptr<varobj>> &varobj_list_children(varobj *var, int &from, int &to);

const std::string &varobj_get_objname(const varobj *var);
std::string varobj_get_expression(varobj *var);
varobj_display_format varobj_get_display_format(const varobj *var);
varobj_languages varobj_get_language(const varobj *var);
struct type *varobj_get_zox_type(const varobj *var);
/// The type as text; nothing for a pseudo-child or an invalid root.
std::optional<std::string> varobj_get_type(varobj *var);
/// Nothing for a C++ access pseudo-child, and for an object that a printer made or one below it.
const std::optional<std::string> &varobj_get_path_expr(varobj *var);
/// Whether the object, or one it lies below, was made by a printer.
bool varobj_made_by_printer(const varobj *var);
int varobj_get_thread_id(const varobj *var);
bool varobj_get_frozen(const varobj *var);
void varobj_set_frozen(varobj *var, bool frozen);
bool varobj_floating_p(const varobj *var);
int varobj_get_attributes(varobj *var);
bool varobj_editable_p(varobj *var);
varobj_display_format varobj_set_display_format(varobj *var, varobj_display_format format);

/// Calls `function` on every root, newest first; it may delete the root it is given.
void all_root_varobjs(function_ref<void(varobj *)> function);

/// Symbol tables are about to be discarded.
void varobj_invalidate();

// Values and updates.

/// The objects of the tree that changed; may replace `*var` (a floating root whose type changed).
std::vector<varobj_update_result> varobj_update(varobj **var, bool is_explicit);
std::optional<std::string> varobj_get_value(varobj *var);
std::optional<std::string> varobj_get_formatted_value(varobj *var, varobj_display_format format);
/// False when the expression cannot be evaluated or assigned.
bool varobj_set_value(varobj *var, std::string_view expression);
bool varobj_value_is_changeable_p(varobj *var);

void varobj_enable_pretty_printing();
void varobj_set_visualizer(varobj *var, std::string_view visualizer);
std::optional<std::string> varobj_get_display_hint(varobj *var);
bool varobj_pretty_printed_p(const varobj *var);
bool varobj_has_more(varobj *var, int to);
void varobj_set_child_range(varobj *var, int from, int to);
struct child_range {
  int from;
  int to;
};
child_range varobj_get_child_range(const varobj *var);

/// The setting "debug varobj".
extern int varobjdebug;

void _initialize_varobj();
