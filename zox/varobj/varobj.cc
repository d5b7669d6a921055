/*
 * Builds, names, lists and deletes trees of variable objects over evaluated expressions. A root is
 * parsed and evaluated by varobj_create_temporary, then entered in the name table and in the
 * owning root list; its language row supplies the functions that count, name, type and read its
 * children. Children are made when listed, through create_child_with_value, and share the root's
 * record by pointer. The table holds bare pointers, so an object has to leave it before it is
 * freed, which uninstall_tree sees to. When symbols are discarded, varobj_invalidate rebuilds or
 * empties the roots.
 */
#include "zox/varobj/varobj.h"

#include <unordered_map>

#include "pallum/scope.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/cli/settings.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/thread.h"
#include "zox/value/members.h"
#include "zox/value/operations.h"
#include "zox/value/type_print.h"
#include "zox/varobj/varobj_internal.h"
#include "zox/varobj/wrapper.h"

// The entries stand in the order of the varobj_display_format enumerators, so that a format can
// serve as the index.
const char *const varobj_format_string[] = {"natural", "binary", "decimal", "hexadecimal", "octal"};
const char *const varobj_language_string[] = {"unknown", "C", "C++", "Java"};
int varobjdebug = 0;

namespace {

/// Every installed object by its object name.
std::unordered_map<std::string, varobj *> varobj_table;
/// The installed roots, oldest first; they own their trees.
std::vector<std::unique_ptr<varobj>> rootlist;
int varobj_counter = 0;

// Children in C.

type *stripped_target(type *of) { return check_typedef(of->target_type()); }

/// A pointer to a structure or union is looked through to the structure, dereferencing the value.
/// Answers whether it was.
bool adjust_value_for_child_access(value **contents, type **of) {
  *of = check_typedef(*of);
  // Callers take the type from get_value_type, which has already looked through a reference, so
  // meeting one here means that a caller skipped that step.
  if ((*of)->code() == TYPE_CODE_REF)
    internal_error(__FILE__, __LINE__, "TYPE_CODE (*type) != TYPE_CODE_REF");
  if ((*of)->code() != TYPE_CODE_PTR) return false;
  type *target = stripped_target(*of);
  if (!target->is_struct_or_union()) return false;
  // Callers that only need the type pass null. A failed dereference leaves the value null but
  // still moves the type to the structure, so the children keep their names and types and merely
  // lack values.
  if (contents && *contents) {
    value *dereferenced;
    *contents = zox_value_ind(*contents, dereferenced) ? dereferenced : nullptr;
  }
  *of = target;
  return true;
}

const range_bounds *array_bounds(type *array) {
  type *index = array->index_type();
  return index ? index->main->bounds : nullptr;
}

// An array without recorded bounds counts from 0. With a low bound of 1, the child at index 0 is
// element 1: it is named "1" and its path ends in "[1]".
LONGEST array_low_bound(type *array) {
  const range_bounds *bounds = array_bounds(array);
  return bounds ? bounds->low : 0;
}

// Counts from the type alone, without reading the value. A pointer to a structure counts the
// structure's fields, any other pointer has one child, its target, and a pointer to void or to a
// function has none.
int c_number_of_children(varobj *var) {
  type *of = get_value_type(var);
  if (!of) return 0;
  adjust_value_for_child_access(nullptr, &of);
  switch (of->code()) {
  case TYPE_CODE_ARRAY: {
    type *element = stripped_target(of);
    const range_bounds *bounds = array_bounds(of);
    // The count is total length over element length: 40 bytes of 4-byte elements give 10 children.
    // The length tests keep the division from dividing by zero, and an array with an open upper
    // bound reports no children.
    if (of->length > 0 && element->length > 0 && !(bounds && bounds->high_undefined))
      return static_cast<int>(of->length / element->length);
    return 0;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return of->nfields();
  case TYPE_CODE_PTR: {
    type *target = stripped_target(of);
    return target->code() == TYPE_CODE_FUNC || target->code() == TYPE_CODE_VOID ? 0 : 1;
  }
  default: return 0;
  }
}

/// A member's value, static or not; null when it cannot be read.
value *member_value(value *whole, type *aggregate, int fieldno) {
  value *result = nullptr;
  catch_exception(
      uiout,
      [&] {
        result = field_is_static(aggregate->fields()[fieldno])
                     ? value_static_field(aggregate, fieldno)
                     : value_primitive_field(whole, 0, fieldno, aggregate);
      },
      CATCH_MASK_ERROR);
  return result;
}

/// What one child of a C object is. Each part is filled only when asked for.
struct child_description {
  std::string *name = nullptr;
  value **contents = nullptr;
  type **of = nullptr;
  std::string *path = nullptr;
};

void c_describe_child(varobj *parent, int index, const child_description &want) {
  value *contents = parent->value.get();
  type *of = get_value_type(parent);
  if (!of) return;
  const bool through_pointer = adjust_value_for_child_access(&contents, &of);
  // A lambda, because the parent's path may itself have to be built up through its ancestors; that
  // work is done only when a path is asked for.
  auto parent_path = [&] { return varobj_get_path_expr(parent).value_or(""); };

  switch (of->code()) {
  case TYPE_CODE_ARRAY: {
    const LONGEST real_index = index + array_low_bound(of);
    if (want.name) *want.name = std::to_string(real_index);
    if (want.contents && contents) {
      value *element;
      if (zox_value_subscript(contents, real_index, element)) *want.contents = element;
    }
    if (want.of) *want.of = of->target_type();
    // The parentheses keep the parent's expression whole: a parent path of "*p" gives "(*p)[2]",
    // whereas "*p[2]" would subscript first.
    if (want.path)
      *want.path =
          string_printf("(%s)[%s]", parent_path().c_str(), std::to_string(real_index).c_str());
    return;
  }
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: {
    const field &member = of->fields()[index];
    const char *field_name = member.name ? member.name : "";
    if (want.name) *want.name = field_name;
    if (want.contents && contents) *want.contents = member_value(contents, of, index);
    if (want.of) *want.of = member.type;
    // The parent's path still names the pointer when one was looked through, so the operator
    // follows what adjust_value_for_child_access answered: "(p)->x" for a pointer, "(s).x" for a
    // structure.
    if (want.path)
      *want.path = string_printf("(%s)%s%s", parent_path().c_str(), through_pointer ? "->" : ".",
                                 field_name);
    return;
  }
  case TYPE_CODE_PTR:
    if (want.name) *want.name = string_printf("*%s", parent->name.c_str());
    if (want.contents && contents) {
      value *target;
      if (zox_value_ind(contents, target)) *want.contents = target;
    }
    if (want.of) *want.of = of->target_type();
    if (want.path) *want.path = string_printf("*(%s)", parent_path().c_str());
    return;
  default:
    if (want.name) *want.name = "???";
    if (want.path) *want.path = "???";
    return;
  }
}

std::string c_name_of_variable(varobj *var) { return var->name; }

std::string c_name_of_child(varobj *parent, int index) {
  std::string name;
  c_describe_child(parent, index, {.name = &name});
  return name;
}

std::optional<std::string> c_path_expr_of_child(varobj *child) {
  std::string path;
  c_describe_child(child->parent, child->index, {.path = &path});
  return path;
}

value *c_value_of_child(varobj *parent, int index) {
  value *contents = nullptr;
  c_describe_child(parent, index, {.contents = &contents});
  return contents;
}

type *c_type_of_child(varobj *parent, int index) {
  type *of = nullptr;
  c_describe_child(parent, index, {.of = &of});
  return of;
}

// Children in C++.

enum member_access_kind { v_public, v_private, v_protected };
constexpr const char *access_names[] = {"public", "private", "protected"};

member_access_kind access_kind(const field &member) {
  switch (member.access) {
  case member_access::is_protected: return v_protected;
  case member_access::is_private: return v_private;
  default: return v_public;
  }
}

/// Whether a data member is listed under its access: not the virtual-table pointer, not artificial.
bool listed_member(type *of, int fieldno) {
  const field &member = of->fields()[fieldno];
  if (member.artificial) return false;
  // The virtual-table pointer may belong to a base class, where its field number counts that
  // base's fields. Comparing the holder as well keeps an unrelated member with the same number in
  // this class from being hidden.
  const std::optional<vptr_field> vptr = get_vptr_fieldno(of);
  return !(vptr && vptr->holder == of && vptr->fieldno == fieldno);
}

std::array<int, 3> cplus_class_num_children(type *of) {
  std::array<int, 3> counts{};
  // The base classes occupy the first n_baseclasses() fields and are listed as children of their
  // own, so the count of members starts after them.
  for (int fieldno = of->n_baseclasses(); fieldno < of->nfields(); ++fieldno) {
    if (listed_member(of, fieldno)) ++counts[access_kind(of->fields()[fieldno])];
  }
  return counts;
}

/// The field numbers of the members listed under each access, for the class last asked about:
/// listing one pseudo-child asks for each of its members in turn.
struct member_position_cache {
  const type *of = nullptr;
  std::array<std::vector<int>, 3> fieldnos;
};
member_position_cache last_member_positions;

// The fields are listed in declaration order under their access. The reference returned is into
// the one shared cache, so it holds only until another class is asked about. The cache is matched
// by the type's address, which is why it has to be emptied when types are discarded.
const std::array<std::vector<int>, 3> &member_positions(type *of) {
  member_position_cache &cache = last_member_positions;
  if (cache.of == of) return cache.fieldnos;
  cache = {.of = of};
  for (int fieldno = of->n_baseclasses(); fieldno < of->nfields(); ++fieldno) {
    if (listed_member(of, fieldno))
      cache.fieldnos[access_kind(of->fields()[fieldno])].push_back(fieldno);
  }
  return cache.fieldnos;
}

/// The access of the pseudo-child at position k after the base classes.
const char *pseudo_child_access(const std::array<int, 3> &counts, int k) {
  int seen = 0;
  for (const member_access_kind kind : {v_public, v_private, v_protected}) {
    if (counts[kind] > 0 && seen++ == k) return access_names[kind];
  }
  return access_names[v_protected];
}

// A pseudo-child stores its access only as its name, so this turns the name back into an index.
member_access_kind access_named(std::string_view name) {
  for (int kind = 0; kind < 3; ++kind) {
    if (name == access_names[kind]) return static_cast<member_access_kind>(kind);
  }
  return v_public;
}

// A class has one child for each base and one for each access group that is not empty: one base,
// two public members and one private member give 1 + 1 + 1 = 3. A pseudo-child instead counts the
// members of its own group, taken from its parent's type.
int cplus_number_of_children(varobj *var) {
  const bool fake = cplus_fake_child(var);
  type *of = get_value_type(fake ? var->parent : var);
  if (!of) return 0;
  adjust_value_for_child_access(nullptr, &of);
  if (!of->is_struct_or_union()) return fake ? 0 : c_number_of_children(var);
  const std::array<int, 3> counts = cplus_class_num_children(of);
  if (fake) return counts[access_named(var->name)];
  return of->n_baseclasses() + (counts[v_public] > 0) + (counts[v_private] > 0) +
         (counts[v_protected] > 0);
}

// Child positions run through the base classes first and then the access groups, in the same order
// that cplus_number_of_children counts them; the two must agree. Below a pseudo-child, the index
// is a position within its group. What is not a structure or union is handed to the C description.
void cplus_describe_child(varobj *parent, int index, const child_description &want) {
  const bool fake = cplus_fake_child(parent);
  // A pseudo-child has neither type nor value, so its members are read from the object above it,
  // and their paths skip over it.
  varobj *holder = fake ? parent->parent : parent;
  value *contents = holder->value.get();
  type *of = get_value_type(holder);
  if (!of) return;
  const bool through_pointer = adjust_value_for_child_access(&contents, &of);
  if (!of->is_struct_or_union()) return c_describe_child(parent, index, want);
  auto holder_path = [&] { return varobj_get_path_expr(holder).value_or(""); };

  if (fake) {
    const std::vector<int> &positions = member_positions(of)[access_named(parent->name)];
    if (index < 0 || index >= static_cast<int>(positions.size())) return;
    const int fieldno = positions[index];
    if (fieldno >= of->nfields()) return;
    const field &member = of->fields()[fieldno];
    const char *field_name = member.name ? member.name : "";
    if (want.name) *want.name = field_name;
    if (want.contents && contents) *want.contents = member_value(contents, of, fieldno);
    if (want.of) *want.of = member.type;
    if (want.path)
      *want.path = string_printf("((%s)%s%s)", holder_path().c_str(), through_pointer ? "->" : ".",
                                 field_name);
    return;
  }

  if (index < of->n_baseclasses()) {
    const field &base = of->fields()[index];
    const char *base_name = base.name ? base.name : "";
    if (want.name) *want.name = base_name;
    if (want.contents && contents) {
      value *cast = nullptr;
      catch_exception(
          uiout, [&] { cast = value_cast(base.type, contents); }, CATCH_MASK_ERROR);
      *want.contents = cast;
    }
    if (want.of) *want.of = base.type;
    if (want.path) {
      // The base is reached by a cast, which for a pointer has to be a pointer cast followed by a
      // dereference: base B of pointer p gives "(*(B*) p)", and of object d gives "((B) d)".
      const char *star = through_pointer ? "*" : "";
      *want.path = string_printf("(%s(%s%s) %s)", star, base_name, star, holder_path().c_str());
    }
    return;
  }

  // Only the name is filled in for an access group. The type, value and path keep the empty state
  // the caller gave them, and that is how a pseudo-child comes to have none.
  if (want.name)
    *want.name = pseudo_child_access(cplus_class_num_children(of), index - of->n_baseclasses());
}

std::string cplus_name_of_child(varobj *parent, int index) {
  std::string name;
  cplus_describe_child(parent, index, {.name = &name});
  return name;
}

std::optional<std::string> cplus_path_expr_of_child(varobj *child) {
  std::string path;
  cplus_describe_child(child->parent, child->index, {.path = &path});
  // An empty path means that nothing was described, as for a pseudo-child, and is reported as no
  // path rather than as an empty expression.
  if (path.empty()) return std::nullopt;
  return path;
}

value *cplus_value_of_child(varobj *parent, int index) {
  value *contents = nullptr;
  cplus_describe_child(parent, index, {.contents = &contents});
  return contents;
}

type *cplus_type_of_child(varobj *parent, int index) {
  type *of = nullptr;
  cplus_describe_child(parent, index, {.of = &of});
  return of;
}

std::optional<std::string> cplus_value_of_variable(varobj *var, varobj_display_format format) {
  // A pseudo-child has no value to print, so it shows empty text instead of going to the C
  // function.
  if (cplus_fake_child(var)) return std::string();
  return c_value_of_variable(var, format);
}

// Children in Java: C++'s, with the package separators of the language.

std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::string java_name_of_variable(varobj *var) { return replaced(var->name, '-', '.'); }
// Object names join their parts with dots, so the dots inside a package-qualified base class name
// are replaced: "java.lang.Object" below "var1" is installed as "var1.java-lang-Object".
std::string java_name_of_child(varobj *parent, int index) {
  return replaced(cplus_name_of_child(parent, index), '.', '-');
}
std::optional<std::string> java_path_expr_of_child(varobj *) { return std::nullopt; }

constexpr language_specific c_row = {language_c,       c_number_of_children, c_name_of_variable,
                                     c_name_of_child,  c_path_expr_of_child, c_value_of_root,
                                     c_value_of_child, c_type_of_child,      c_value_of_variable};

// The rows must stay in the order of varobj_languages: a root's row is picked by using the
// enumerator as index, and varobj_get_language recovers the enumerator from the row's position in
// this array.
constexpr language_specific languages[] = {
    {language_unknown, c_number_of_children, c_name_of_variable, c_name_of_child,
     c_path_expr_of_child, c_value_of_root, c_value_of_child, c_type_of_child, c_value_of_variable},
    c_row,
    {language_cplus, cplus_number_of_children, c_name_of_variable, cplus_name_of_child,
     cplus_path_expr_of_child, c_value_of_root, cplus_value_of_child, cplus_type_of_child,
     cplus_value_of_variable},
    {language_java, cplus_number_of_children, java_name_of_variable, java_name_of_child,
     java_path_expr_of_child, c_value_of_root, cplus_value_of_child, cplus_type_of_child,
     cplus_value_of_variable},
};

varobj_languages language_row(const expression &exp) {
  switch (exp.language->language) {
  case language_cplus: return vlang_cplus;
  case language_java: return vlang_java;
  // Languages without a row of their own are treated as C.
  default: return vlang_c;
  }
}

// The name table and the root list.

void install_variable(varobj *var) {
  // emplace leaves an existing entry alone, so a duplicate name raises the error without
  // disturbing the object that already holds it.
  if (!varobj_table.emplace(*var->obj_name, var).second) error(_("Duplicate variable object name"));
}

void uninstall_variable(varobj *var) {
  if (varobjdebug) fprintf_unfiltered(zox_stdlog, "Deleting %s\n", var->obj_name->c_str());
  if (varobj_table.erase(*var->obj_name) == 0) {
    warning(_("Assertion failed: Could not find variable object \"%s\" to delete"),
            var->obj_name->c_str());
  }
}

/// Uninstalls the children, and the object itself unless only the children go; frees the
/// children.
void uninstall_tree(int &count, varobj *var, bool only_children) {
  for (std::unique_ptr<varobj> &child : var->children) {
    // An entry is null where a child was deleted on its own.
    if (child) uninstall_tree(count, child.get(), false);
  }
  var->children.clear();
  if (only_children) return;
  if (var->obj_name) {
    ++count;
    uninstall_variable(var);
  }
}

/// Frees a root of the root list.
void free_root(varobj *var) {
  for (auto root = rootlist.begin(); root != rootlist.end(); ++root) {
    if (root->get() == var) {
      rootlist.erase(root);
      return;
    }
  }
  warning(_("Assertion failed: Could not find varobj \"%s\" in root list"), var->name.c_str());
}

/// The frame whose base address is `address`, cut to the architecture's width; null for none.
frame_info *find_frame_addr_in_frame_chain(CORE_ADDR address) {
  if (address == 0) return nullptr;
  for (frame_info *frame = get_current_frame(); frame; frame = get_prev_frame(frame)) {
    CORE_ADDR base = get_frame_base_address(frame);
    const int bits = zoxarch_addr_bit(get_frame_arch(frame));
    // Bases are compared at the width of an address: with 32 bits, a sign-extended
    // 0xffffffff80001000 is compared as 0x80001000. The test on 64 is needed because shifting a
    // 64-bit value by 64 is undefined.
    if (bits < 64) base &= (CORE_ADDR{1} << bits) - 1;
    if (base == address) return frame;
  }
  return nullptr;
}

/// Selects a frame for as long as it lives, then the one that was selected.
class scoped_frame_selection {
public:
  explicit scoped_frame_selection(frame_info *frame)
      : previous_(get_frame_id(get_selected_frame(nullptr))) {
    select_frame(frame);
  }
  ~scoped_frame_selection() {
    if (frame_info *previous = frame_find_by_id(previous_)) select_frame(previous);
  }

private:
  frame_id previous_;
};

/// Forgets what a root holds of the symbols being discarded: its expression, its value and type,
/// and its children, which are made again from the expression's text.
void drop_symbol_data(varobj *root) {
  int count = 0;
  uninstall_tree(count, root, true);
  root->num_children = -1;
  root->children_requested = false;
  root->value = nullptr;
  root->type = nullptr;
  root->root->exp.reset();
  root->root->valid_block = nullptr;
  root->pretty_printer.reset();
  root->child_iter.reset();
  root->saved_item.reset();
}

}  // namespace

varobj::varobj() = default;
varobj::~varobj() = default;

// Prefers the type of the value over the declared one, then strips typedefs and one reference, so
// that the child functions see the type referred to. Null when the object has neither value nor
// type, as for a pseudo-child.
type *get_value_type(const varobj *var) {
  type *of = var->value ? value_type(var->value.get()) : var->type;
  if (!of) return nullptr;
  of = check_typedef(of);
  if (of->code() == TYPE_CODE_REF) of = check_typedef(of->target_type());
  return of;
}

// Makes a root that is in neither the table nor the root list, so the caller may drop it or hand
// it to install_root. Null is returned when the text does not parse or names a type.
std::unique_ptr<varobj> varobj_create_temporary(std::string_view expression, CORE_ADDR address,
                                                varobj_type kind) {
  auto var = std::make_unique<varobj>();
  var->root_record = std::make_unique<varobj_root>();
  var->root = var->root_record.get();
  varobj_root &root = *var->root;

  frame_info *frame = nullptr;
  if (has_stack_frames()) {
    frame = kind == USE_SPECIFIED_FRAME ? find_frame_addr_in_frame_chain(address)
                                        : get_selected_frame(nullptr);
  }
  root.floating = kind == USE_SELECTED_FRAME;

  // The parser works on a null-terminated string, which a string_view does not promise, so it gets
  // a copy that outlives the parse.
  const std::string text(expression);
  const char *cursor = text.c_str();
  // The parser reports the innermost block it needed through this global. It is cleared first,
  // since a block left by an earlier parse would tie an expression that needs no frame to one.
  innermost_block = nullptr;
  const block *scope = frame ? get_frame_block(frame, nullptr) : nullptr;
  if (!zox_parse_exp_1(cursor, scope, false, root.exp)) return nullptr;
  if (root.exp->nelts() > 0 && root.exp->op(0) == OP_TYPE) {
    fprintf_unfiltered(zox_stderr, "Attempt to use a type name as an expression.\n");
    return nullptr;
  }
  var->name = text;
  var->path_expr = text;
  root.valid_block = innermost_block;

  // Declared out here so that the frame, once selected, stays selected through the evaluation
  // below and the old selection returns on leaving, also when an error is thrown. An expression
  // that needs no block leaves the selection untouched.
  std::optional<scoped_frame_selection> selection;
  if (root.valid_block) {
    if (!frame) error(_("Failed to find the specified frame"));
    root.frame = get_frame_id(frame);
    root.thread_id = inferior_ptid == null_ptid ? 0 : pid_to_thread_id(inferior_ptid);
    selection.emplace(frame);
  }

  value *contents = nullptr;
  if (zox_evaluate_expression(*root.exp, contents)) {
    var->type = value_type(contents);
  } else {
    // An expression that cannot be evaluated now, such as a dereference of a null pointer, still
    // makes an object: it has its static type but no value.
    var->type = value_type(evaluate_type(*root.exp));
    contents = nullptr;
  }
  install_new_value(var.get(), contents, true);
  root.lang = &languages[language_row(*root.exp)];
  root.rootvar = var.get();
  return var;
}

varobj *install_root(std::unique_ptr<varobj> root, std::string objname) {
  root->obj_name = std::move(objname);
  // The name is entered before the root joins the list, so a duplicate name raises its error while
  // `root` still owns the object and nothing has been listed.
  install_variable(root.get());
  rootlist.push_back(std::move(root));
  return rootlist.back().get();
}

varobj *varobj_create(std::optional<std::string_view> objname, std::string_view expression,
                      CORE_ADDR frame, varobj_type kind) {
  std::unique_ptr<varobj> var = varobj_create_temporary(expression, frame, kind);
  // Without a name nothing is installed: the temporary is freed on return and the answer is null.
  if (!var || !objname) return nullptr;
  return install_root(std::move(var), std::string(*objname));
}

// The counter only rises, so the first name is "var1" and the name of a deleted object is not
// handed out again.
std::string varobj_gen_name() { return string_printf("var%d", ++varobj_counter); }

varobj *varobj_get_handle(std::string_view objname) {
  auto found = varobj_table.find(std::string(objname));
  if (found == varobj_table.end()) error(_("Variable object not found"));
  return found->second;
}

// Names are removed from the whole subtree first and memory is freed afterwards. When the object
// itself goes, `var` dangles on return.
int varobj_delete(varobj *var, bool only_children) {
  int count = 0;
  uninstall_tree(count, var, only_children);
  if (only_children) return count;
  if (var->parent) {
    // The slot is emptied rather than erased, because the siblings' `index` fields must go on
    // matching their places in the vector.
    var->parent->children[var->index].reset();
  } else {
    free_root(var);
  }
  return count;
}

std::unique_ptr<varobj> create_child_with_value(varobj *parent, int index, std::string name,
                                                value *contents) {
  auto child = std::make_unique<varobj>();
  child->name = std::move(name);
  child->index = index;
  child->parent = parent;
  child->root = parent->root;
  // Names grow down the tree: member "x" under "public" of "var1" is "var1.public.x". The parent
  // must therefore be installed already.
  child->obj_name = string_printf("%s.%s", parent->obj_name->c_str(), child->name.c_str());
  // The value's own type is preferred; the language is asked only when there is no value, and it
  // answers null for a pseudo-child.
  child->type = contents ? value_type(contents) : parent->root->lang->type_of_child(parent, index);
  install_new_value(child.get(), contents, true);
  // Last, so that the table never holds a child that failed to be made.
  install_variable(child.get());
  return child;
}

// A count of -1 means not yet known, and callers see it as 0. A pseudo-child is counted although
// it has no type, because its count comes from its parent.
int varobj_get_num_children(varobj *var) {
  if (var->num_children == -1) {
    if (var->pretty_printer) {
      bool children_changed;
      update_dynamic_varobj_children(var, nullptr, nullptr, nullptr, children_changed, false, 0, 0);
    } else if (var->root->is_valid && (var->type || cplus_fake_child(var))) {
      var->num_children = var->root->lang->number_of_children(var);
    }
  }
  return var->num_children >= 0 ? var->num_children : 0;
}

const std::vector<std::unique_ptr<varobj>> &varobj_list_children(varobj *var, int &from, int &to) {
  var->children_requested = true;
  // A negative bound asks for everything. Otherwise the range is cut to the children present: with
  // 5 children, 2 to 10 becomes 2 to 5, and 7 to 10 becomes the empty range 5 to 5.
  auto clamp = [&] {
    const int count = static_cast<int>(var->children.size());
    if (from < 0 || to < 0) {
      from = 0;
      to = count;
    } else {
      to = std::min(to, count);
      from = std::min(from, to);
    }
  };

  if (var->pretty_printer) {
    bool children_changed;
    update_dynamic_varobj_children(var, nullptr, nullptr, nullptr, children_changed, false, 0, to);
    clamp();
    return var->children;
  }
  if (var->num_children == -1) varobj_get_num_children(var);
  if (var->num_children == -1) return var->children;

  if (static_cast<int>(var->children.size()) < var->num_children)
    var->children.resize(var->num_children);
  for (int index = 0; index < var->num_children; ++index) {
    // Children already made are kept, so their pointers and state survive another listing. Empty
    // slots are filled, which also brings back a child that was deleted on its own.
    if (var->children[index]) continue;
    std::string name = var->root->lang->name_of_child(var, index);
    value *contents = var->root->lang->value_of_child(var, index);
    var->children[index] = create_child_with_value(var, index, std::move(name), contents);
  }
  clamp();
  return var->children;
}

const std::string &varobj_get_objname(const varobj *var) { return *var->obj_name; }

std::string varobj_get_expression(varobj *var) { return var->root->lang->name_of_variable(var); }

varobj_display_format varobj_get_display_format(const varobj *var) { return var->format; }

varobj_languages varobj_get_language(const varobj *var) {
  return static_cast<varobj_languages>(var->root->lang - languages);
}

type *varobj_get_zox_type(const varobj *var) { return var->type; }

std::optional<std::string> varobj_get_type(varobj *var) {
  if (!var->type || !var->root->is_valid) return std::nullopt;
  return type_to_string(var->type);
}

bool varobj_made_by_printer(const varobj *var) {
  for (; var; var = var->parent) {
    if (var->made_by_printer) return true;
  }
  return false;
}

// The path is built on first request and then kept; building it asks for the parent's path, so a
// deep child fills in its ancestors' too. The reference is into the object, or to a shared empty
// value, so it must not outlive the object.
const std::optional<std::string> &varobj_get_path_expr(varobj *var) {
  static const std::optional<std::string> none;
  // The printer's child at position i need not be the member or element i, nor any at all.
  if (varobj_made_by_printer(var)) return none;
  if (!var->path_expr && var->parent && !cplus_fake_child(var))
    var->path_expr = var->root->lang->path_expr_of_child(var);
  return var->path_expr;
}

// Answers -1 when the expression is not bound to a block, or when no thread was known at creation,
// which is recorded as 0.
int varobj_get_thread_id(const varobj *var) {
  return var->root->valid_block && var->root->thread_id > 0 ? var->root->thread_id : -1;
}

bool varobj_get_frozen(const varobj *var) { return var->frozen; }
void varobj_set_frozen(varobj *var, bool frozen) { var->frozen = frozen; }
bool varobj_floating_p(const varobj *var) { return var->root->floating; }

// The value is tested first, which also guarantees that get_value_type answers a type below.
// Aggregates are not editable as a whole, though their members or elements may be.
bool varobj_editable_p(varobj *var) {
  if (!var->root->is_valid || !var->value || !value_is_lvalue(var->value.get())) return false;
  switch (get_value_type(var)->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_ARRAY:
  case TYPE_CODE_FUNC:
  case TYPE_CODE_METHOD: return false;
  default: return true;
  }
}

int varobj_get_attributes(varobj *var) { return varobj_editable_p(var) ? 1 : 0; }

varobj_display_format varobj_set_display_format(varobj *var, varobj_display_format format) {
  // A format outside the enumeration falls back to natural. Only this object is changed; its
  // children keep their own formats.
  var->format = format >= FORMAT_NATURAL && format <= FORMAT_OCTAL ? format : FORMAT_NATURAL;
  // The stored text is rendered again at once so that it matches the new format. A lazy value is
  // left alone, since printing it would need its contents read.
  if (varobj_value_is_changeable_p(var) && var->value && !var->value->lazy)
    var->print_value = value_get_print_value(var->value.get(), var->format, var);
  return var->format;
}

void all_root_varobjs(function_ref<void(varobj *)> function) {
  // Walks a copy of the list, because `function` may delete its root or install another, which
  // would invalidate iterators into rootlist. The copy holds bare pointers, so deleting a root
  // other than the one given would leave a later call with a dangling pointer.
  std::vector<varobj *> roots;
  for (auto root = rootlist.rbegin(); root != rootlist.rend(); ++root) roots.push_back(root->get());
  for (varobj *root : roots) function(root);
}

void varobj_invalidate() {
  // The classes go with the symbols; another may be made where one was.
  last_member_positions = {};
  all_root_varobjs([](varobj *var) {
    // A floating root stays valid: it is not bound to one frame, so only the data taken from the
    // symbols is dropped.
    if (var->root->floating) return drop_symbol_data(var);
    // An expression that needs no block, such as one over globals, can be parsed again from its
    // text right away. If that fails, the root is marked invalid like one bound to a block.
    if (!var->root->valid_block) {
      std::unique_ptr<varobj> fresh;
      catch_exception(
          uiout, [&] { fresh = varobj_create_temporary(var->name, 0, USE_CURRENT_FRAME); },
          CATCH_MASK_ERROR);
      if (fresh) {
        // The name is copied because deleting the old root destroys it, and the old root goes
        // first because install_root refuses a name still in the table.
        std::string objname = *var->obj_name;
        varobj_delete(var, false);
        install_root(std::move(fresh), std::move(objname));
        return;
      }
    }
    // An invalid root remains installed, so its handle is still found, but it reports no type,
    // cannot be edited and has no children.
    var->root->is_valid = false;
    drop_symbol_data(var);
  });
}

void _initialize_varobj() {
  add_setshow_zinteger_cmd("debugvarobj", class_maintenance, varobjdebug, setlist, showlist,
                           {.set_doc = _("Set varobj debugging."),
                            .show_doc = _("Show varobj debugging."),
                            .help_doc = _("When non-zero, varobj debugging is enabled."),
                            .shown_as = _("Varobj debugging is %s.\n")});
}
