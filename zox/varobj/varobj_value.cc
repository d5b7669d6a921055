// The values of variable objects: installing a new one and deciding whether that is a change,
// evaluating roots in their frames, the update walk, the text of a value in a display format,
// assignment, and the children that a script's printer supplies.

#include "pallum/scope.h"
#include "zox/base/exceptions.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/thread.h"
#include "zox/symtab/block.h"
#include "zox/value/operations.h"
#include "zox/value/printing.h"
#include "zox/varobj/varobj_internal.h"
#include "zox/varobj/wrapper.h"

// Keeps each object's stored value, printed text and printer in step, and detects changes mainly
// by comparing texts. varobj_update obtains a value from the root's expression or from the parent
// and hands it to install_new_value, which fetches, prints, compares and stores it and then
// chooses the printer. From there the walk goes down to the children with an explicit stack, and
// update_dynamic_varobj_children steps in where a printer supplies them. The fields updated,
// not_fetched, had_more and saved_item carry facts from one call to a later one, so the order in
// which they are read and reset matters.
varobj_scripting_ops varobj_scripting;

namespace {

/// Set for good by "-enable-pretty-printing": objects without a visualizer of their own look for
/// the default one.
bool pretty_printing = false;

// Indexed directly by varobj_display_format, so the entries must keep the order of that
// enumeration. The 0 stands for no format letter.
constexpr char format_code[] = {0, 't', 'd', 'x', 'o'};

/// The script's None: no printer, and no default lookup either.
class no_visualizer final : public varobj_constructor {
public:
  bool is_none() const override { return true; }
  std::unique_ptr<varobj_printer> make_printer(value *, bool &) override { return nullptr; }
};

// One instance serves every object set to None; callers recognise it through is_none(), not by its
// address.
std::shared_ptr<varobj_constructor> none_constructor() {
  static const auto none = std::make_shared<no_visualizer>();
  return none;
}

// Starts with the object itself, so a frozen object counts as well as one below a frozen parent.
bool frozen_or_ancestor(const varobj *var) {
  for (; var; var = var->parent) {
    if (var->frozen) return true;
  }
  return false;
}

// The iterator and the item read ahead came from the previous printer, so they go whenever a
// printer is installed, even when the new one is null.
void install_visualizer(varobj *var, std::shared_ptr<varobj_constructor> constructor,
                        std::unique_ptr<varobj_printer> printer) {
  var->constructor = std::move(constructor);
  var->pretty_printer = std::move(printer);
  var->child_iter.reset();
  var->saved_item.reset();
}

/// A printer from the constructor for the object's value; a failing one becomes None.
void construct_visualizer(varobj *var, std::shared_ptr<varobj_constructor> constructor) {
  std::unique_ptr<varobj_printer> printer;
  if (!constructor->is_none() && var->value) {
    bool failed = false;
    printer = constructor->make_printer(var->value.get(), failed);
    // Storing None in place of the failing constructor keeps later values from running it again,
    // because install_default_visualizer stops at None.
    if (failed) constructor = none_constructor();
  }
  install_visualizer(var, std::move(constructor), std::move(printer));
}

// Runs for each newly installed value, since a printer is made for one particular value. None
// blocks any lookup, a constructor set by the front end comes next, and the registered recognisers
// are asked only when pretty_printing is on. With no value the old printer stays in place.
void install_default_visualizer(varobj *var) {
  if (var->constructor && var->constructor->is_none()) return;
  if (!var->value) return;
  if (var->constructor) return construct_visualizer(var, var->constructor);
  if (!pretty_printing || !varobj_scripting.zoxpy_get_varobj_pretty_printer) return;
  std::unique_ptr<varobj_printer> printer =
      varobj_scripting.zoxpy_get_varobj_pretty_printer(var->value.get(), var->root->exp.get());
  install_visualizer(var, nullptr, std::move(printer));
}

value *value_of_child(varobj *parent, int index) {
  return parent->root->lang->value_of_child(parent, index);
}

}  // namespace

// Says whether the object's own text can show a change. Structures, unions and arrays answer false
// because their members are compared as separate children; a reference is judged by what it refers
// to.
bool varobj_value_is_changeable_p(varobj *var) {
  if (cplus_fake_child(var)) return false;
  type *of = get_value_type(var);
  if (!of) return false;
  switch (of->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION:
  case TYPE_CODE_ARRAY: return false;
  default: return true;
  }
}

// Returns whether the front end should hear of a change. `contents` may be null for an object that
// has no value now; otherwise the object takes it over. `initial` marks a first value, which has
// nothing earlier to be compared with.
bool install_new_value(varobj *var, value *contents, bool initial) {
  if (!var->type && var->value)
    internal_error(__FILE__, __LINE__, "var->type || CPLUS_FAKE_CHILD (var)");
  const bool changeable = varobj_value_is_changeable_p(var) || var->pretty_printer;
  // Must be noted before the printer is replaced below, which discards the saved item;
  // varobj_update compares it with the state afterwards.
  var->had_more = varobj_has_more(var, 0);
  if (contents) contents = coerce_ref(contents);

  // Unions are read at once although their text is not compared. Structures and arrays without a
  // printer may stay lazy.
  const bool need_to_fetch =
      changeable || (var->type && check_typedef(var->type)->code() == TYPE_CODE_UNION);
  bool intentionally_not_fetched = false;
  if (need_to_fetch && contents && contents->lazy) {
    // Only a first value under a frozen object stays unread. A later install fetches even then,
    // and a failed fetch counts as having no value.
    if (initial && frozen_or_ancestor(var)) {
      intentionally_not_fetched = true;
    } else if (!zox_value_fetch_lazy(contents)) {
      contents = nullptr;
    }
  }

  std::optional<std::string> print_value;
  if (contents && !contents->lazy && !var->pretty_printer)
    print_value = value_get_print_value(contents, var->format, var);

  bool changed = false;
  // For an aggregate without a printer only gaining or losing the value is a change; different
  // members are reported by the children.
  if (!initial && !changeable) {
    changed = static_cast<bool>(var->value) != (contents != nullptr);
  } else if (!initial && var->updated) {
    changed = true;
  } else if (!initial && !var->pretty_printer) {
    // The old value was never read, so there is no text to compare with, and the first real fetch
    // counts as a change.
    if (var->not_fetched && var->value && var->value->lazy) {
      changed = true;
    } else if (!var->value && !contents) {
      changed = false;
    } else if (!var->value || !contents) {
      changed = true;
    } else {
      if (var->value->lazy) internal_error(__FILE__, __LINE__, "!value_lazy (var->value)");
      if (contents->lazy) internal_error(__FILE__, __LINE__, "!value_lazy (value)");
      if (!var->print_value || !print_value)
        internal_error(__FILE__, __LINE__, "var->print_value != NULL && print_value != NULL");
      // The printed texts are compared, not the bytes: going from 7 to 8 gives "7" and "8", a
      // change, while a difference that the current format does not show is none.
      changed = *var->print_value != *print_value;
    }
  }

  // release_value hands ownership to the object. The test skips a value that the object already
  // owns, which must not be released a second time.
  if (var->value.get() != contents) var->value = contents ? release_value(contents) : nullptr;
  var->not_fetched = contents && contents->lazy && intentionally_not_fetched;
  var->updated = false;

  // The printer is chosen only now because it is made from var->value. Its text is then compared
  // with the previous one; a printer with children gives "{...}" each time, so its changes show up
  // through the children instead.
  install_default_visualizer(var);
  if (var->pretty_printer) {
    print_value = value_get_print_value(var->value.get(), var->format, var);
    if (var->print_value != print_value) changed = true;
  }
  var->print_value = std::move(print_value);
  if (var->value && !value_type(var->value.get()))
    internal_error(__FILE__, __LINE__, "!var->value || value_type (var->value)");
  return changed;
}

// Null means out of scope or failed evaluation, and callers cannot tell which. It can leave
// another thread and frame selected, so varobj_update holds a scoped_restore_current_thread around
// it.
value *c_value_of_root(varobj **var_handle) {
  varobj *var = *var_handle;
  varobj_root &root = *var->root;
  if (!is_root_p(var) || !root.exp) return nullptr;

  // Floating roots and expressions without a block are tied to no frame, so they are evaluated
  // wherever the selection stands.
  bool within_scope = root.floating || !root.valid_block;
  if (!within_scope) {
    thread_info *thread = root.thread_id ? find_thread_id(root.thread_id) : nullptr;
    // A thread number of 0 means that no particular thread is needed. A number whose thread is
    // gone leaves the root out of scope.
    if (!root.thread_id || thread) {
      if (thread) switch_to_thread(thread->id);
      if (frame_info *frame = frame_find_by_id(root.frame)) {
        const CORE_ADDR pc = get_frame_address_in_block(frame);
        // The end is exclusive: in a block from 0x100 to 0x180, 0x17f is inside and 0x180 is not.
        // The frame is selected so that the expression reads its locals from there.
        within_scope = pc >= block_start(root.valid_block) && pc < root.valid_block->end;
        if (within_scope) select_frame(frame);
      }
    }
  }
  if (!within_scope) return nullptr;
  value *contents = nullptr;
  return zox_evaluate_expression(*root.exp, contents) ? contents : nullptr;
}

std::optional<std::string> value_get_print_value(value *contents, varobj_display_format format,
                                                 varobj *var) {
  if (!contents) return std::nullopt;

  std::optional<varobj_printer_summary> text;
  if (var && var->pretty_printer) {
    varobj_printer &printer = *var->pretty_printer;
    // The script's to_string is not called when there are children, so such an object shows the
    // placeholder whatever the format.
    if (printer.has_children()) return std::string("{...}");
    if (printer.has_to_string()) {
      const bool string_hint = printer.display_hint() == "string";
      varobj_printer_summary summary = printer.to_string();
      if (summary.text) {
        summary.string = summary.string || string_hint;
        // Text that neither the summary nor the "string" hint marks as a string goes out as it is,
        // without quoting or the display format. Marked text continues to the language's string
        // printer.
        if (!summary.string) return std::string(summary.text->begin(), summary.text->end());
        text = std::move(summary);
      } else if (summary.replacement) {
        contents = summary.replacement;
      }
    }
  }

  value_print_options options = get_formatted_print_options(format_code[format]);
  options.deref_references = false;
  options.raw = true;
  mem_file stream;
  if (text) {
    current_language->printstr(&stream, text->char_type, *text->text, text->length,
                               text->encoding.empty() ? nullptr : text->encoding.c_str(), false,
                               options);
  } else {
    common_val_print(contents, &stream, 0, options, current_language);
  }
  return stream.release();
}

std::optional<std::string> c_value_of_variable(varobj *var, varobj_display_format format) {
  type *of = get_value_type(var);
  if (!of) return std::nullopt;
  switch (of->code()) {
  case TYPE_CODE_STRUCT:
  case TYPE_CODE_UNION: return std::string("{...}");
  case TYPE_CODE_ARRAY: return string_printf("[%d]", var->num_children);
  default: break;
  }
  // A value deliberately left unread has no text, and asking for it must not cause the fetch that
  // freezing avoided.
  if (!var->value || (var->not_fetched && var->value->lazy)) return std::nullopt;
  // The stored text was printed in the object's own format; any other format needs printing
  // afresh.
  if (format == var->format) return var->print_value;
  if (!varobj_value_is_changeable_p(var))
    internal_error(__FILE__, __LINE__, "varobj_value_is_changeable_p (var)");
  if (var->value->lazy) internal_error(__FILE__, __LINE__, "!value_lazy (var->value)");
  return value_get_print_value(var->value.get(), format, var);
}

std::optional<std::string> varobj_get_formatted_value(varobj *var, varobj_display_format format) {
  if (!var->root->is_valid) return std::nullopt;
  if (var->pretty_printer) return value_get_print_value(var->value.get(), var->format, var);
  return var->root->lang->value_of_variable(var, format);
}

std::optional<std::string> varobj_get_value(varobj *var) {
  return varobj_get_formatted_value(var, var->format);
}

bool varobj_set_value(varobj *var, std::string_view expression) {
  if (!varobj_editable_p(var)) internal_error(__FILE__, __LINE__, "varobj_editable_p (var)");
  // Digits are read as decimal whatever input radix the user has set, so "10" means ten. The old
  // radix returns on every way out, including an error from the parser.
  scoped_restore radix(input_radix, 10u);
  const std::string text(expression);
  const char *cursor = text.c_str();
  expression_up parsed = parse_exp_1(cursor, nullptr, false);
  value *contents;
  if (!zox_evaluate_expression(*parsed, contents)) return false;
  if (!varobj_value_is_changeable_p(var))
    internal_error(__FILE__, __LINE__, "varobj_value_is_changeable_p (var)");
  if (var->value->lazy) internal_error(__FILE__, __LINE__, "!value_lazy (var->value)");
  contents = coerce_array(contents);
  value *assigned;
  if (!zox_value_assign(var->value.get(), contents, assigned)) return false;
  // The flag has to be set after the call, because install_new_value clears it. It stays set until
  // the next install, which then reports the change.
  var->updated = install_new_value(var, assigned, false);
  return true;
}

// Children in the range from `from` up to but excluding `to` are reported; a negative bound leaves
// that side open. With `update_children` the iteration restarts and existing children receive new
// values, otherwise it resumes after those already made. The three lists may be null only when the
// range lets no existing child be reported, as with 0 and 0.
bool update_dynamic_varobj_children(varobj *var, std::vector<varobj *> *changed,
                                    std::vector<varobj *> *new_children,
                                    std::vector<varobj *> *unchanged, bool &children_changed,
                                    bool update_children, int from, int to) {
  children_changed = false;
  if (!var->pretty_printer || !var->pretty_printer->has_children()) return false;

  size_t i = var->children.size();
  if (update_children || !var->child_iter) {
    var->child_iter = var->pretty_printer->children();
    var->saved_item.reset();
    i = 0;
  }
  // Runs one step past the range to learn whether more exists. With `to` 2 and items a, b, c, the
  // first two become children and c goes to saved_item; a later call that resumes at 2 takes c
  // from there before asking the iterator again.
  for (; to < 0 || i <= static_cast<size_t>(to); ++i) {
    std::optional<varobj_child_item> item = std::exchange(var->saved_item, std::nullopt);
    if (!item) item = var->child_iter->next();
    if (!item) break;
    if (to >= 0 && i >= static_cast<size_t>(to)) {
      var->saved_item = std::move(item);
      break;
    }
    const bool report = from < 0 || i >= static_cast<size_t>(from);
    if (i < var->children.size() && var->children[i]) {
      varobj *existing = var->children[i].get();
      const bool child_changed = install_new_value(existing, item->contents, false);
      if (report) (child_changed ? changed : unchanged)->push_back(existing);
      continue;
    }
    std::unique_ptr<varobj> child =
        create_child_with_value(var, static_cast<int>(i), item->name, item->contents);
    varobj *made = child.get();
    made->made_by_printer = true;
    if (i < var->children.size()) {
      var->children[i] = std::move(child);
    } else {
      var->children.push_back(std::move(child));
    }
    if (report) {
      if (new_children) new_children->push_back(made);
      children_changed = true;
    }
  }

  // Reached after a restart that ended early, by running out of items or reaching `to`. Children
  // from position i on no longer belong to the list and are removed from the back.
  if (i < var->children.size()) {
    children_changed = true;
    while (var->children.size() > i) {
      if (varobj *surplus = var->children.back().get()) varobj_delete(surplus, false);
      var->children.pop_back();
    }
  }
  if (to >= 0 && var->children.size() < static_cast<size_t>(to)) children_changed = true;
  var->num_children = static_cast<int>(var->children.size());
  return true;
}

// Tells whether anything lies beyond `to`, either children already made or the item read ahead.
// With 2 children and a saved item, 2 gives true and 3 gives false. For -1 the unsigned cast makes
// the first test fail for any realistic count, so the saved item decides.
bool varobj_has_more(varobj *var, int to) {
  if (var->children.size() > static_cast<size_t>(static_cast<unsigned>(to))) return true;
  return (to == -1 || var->children.size() == static_cast<size_t>(to)) && var->saved_item;
}

void varobj_set_child_range(varobj *var, int from, int to) {
  var->from = from;
  var->to = to;
}

child_range varobj_get_child_range(const varobj *var) { return {var->from, var->to}; }

void varobj_enable_pretty_printing() { pretty_printing = true; }

void varobj_set_visualizer(varobj *var, std::string_view visualizer) {
  if (!varobj_scripting.evaluate_visualizer)
    error(_("Could not evaluate visualizer expression: %s"), c_str(visualizer));
  // Evaluation comes first: if the text raises an error, the old printer and children are still
  // intact. After that the children go, since they were made under the previous printer.
  construct_visualizer(var, varobj_scripting.evaluate_visualizer(visualizer, var->root->exp.get()));
  varobj_delete(var, true);
  var->num_children = -1;
}

std::optional<std::string> varobj_get_display_hint(varobj *var) {
  return var->pretty_printer ? var->pretty_printer->display_hint() : std::nullopt;
}

bool varobj_pretty_printed_p(const varobj *var) { return var->pretty_printer != nullptr; }

// Lists changed objects with a parent ahead of its descendants. A frozen object is updated only
// when named explicitly, and frozen children are skipped by the ordinary walk. `var_handle` is
// rewritten when a floating root is replaced, so the caller must not keep the old pointer.
std::vector<varobj_update_result> varobj_update(varobj **var_handle, bool is_explicit) {
  varobj *var = *var_handle;
  std::vector<varobj_update_result> result;
  if (!is_explicit && var->frozen) return result;
  if (!var->root->is_valid) {
    result.push_back({.var = var, .status = VAROBJ_INVALID});
    return result;
  }
  scoped_restore_current_thread restore;

  std::vector<varobj_update_result> stack;
  if (is_root_p(var)) {
    bool type_changed = false;
    // A floating root follows the selected frame, so its expression is parsed there again. If that
    // fails, the object loses its value and is reported only if it had one to lose.
    if (var->root->floating) {
      std::unique_ptr<varobj> fresh;
      catch_exception(
          uiout, [&] { fresh = varobj_create_temporary(var->name, 0, USE_SELECTED_FRAME); },
          CATCH_MASK_ERROR);
      if (!fresh) {
        if (!install_new_value(var, nullptr, false)) return result;
        result.push_back({.var = var, .changed = true, .status = VAROBJ_NOT_IN_SCOPE});
        return result;
      }
      if (varobj_get_type(var) != varobj_get_type(fresh.get())) {
        fresh->from = var->from;
        fresh->to = var->to;
        // The name is copied because deleting the old root destroys the original, and the old root
        // must leave the table before the new one enters under the same name.
        std::string objname = *var->obj_name;
        varobj_delete(var, false);
        var = install_root(std::move(fresh), std::move(objname));
        *var_handle = var;
        type_changed = true;
      } else {
        // With the type unchanged the object and its children survive, and only the expression is
        // exchanged for the newly parsed one.
        std::swap(var->root->exp, fresh->root->exp);
      }
    }
    value *contents = var->root->lang->value_of_root(var_handle);
    // A replaced root counts as initial, having no earlier value to compare; type_changed gets it
    // reported all the same.
    const bool changed = install_new_value(var, contents, type_changed);
    if (!contents) {
      if (type_changed || changed) {
        result.push_back({.var = var,
                          .type_changed = type_changed,
                          .changed = changed,
                          .status = VAROBJ_NOT_IN_SCOPE});
      }
      return result;
    }
    stack.push_back(
        {.var = var, .type_changed = type_changed, .changed = changed, .value_installed = true});
  } else {
    stack.push_back({.var = var});
  }

  while (!stack.empty()) {
    varobj_update_result entry = std::move(stack.back());
    stack.pop_back();
    varobj *v = entry.var;

    // Roots and the children of printers arrive with their value installed. Others are computed
    // from the parent, which has already been updated because it was popped first.
    if (!entry.value_installed &&
        install_new_value(v, value_of_child(v->parent, v->index), false)) {
      entry.changed = true;
      v->updated = false;
    }

    if (v->pretty_printer) {
      if (v->frozen) continue;
      bool children_changed = false;
      if (!v->children_requested) {
        // The new value's printer offers its children afresh; what counts is whether the front
        // end had been told of more before.
        if (!varobj_has_more(v, 0)) {
          update_dynamic_varobj_children(v, nullptr, nullptr, nullptr, children_changed, false, 0,
                                         0);
          if (!v->had_more && varobj_has_more(v, 0)) entry.changed = true;
        }
        if (entry.changed) result.push_back(std::move(entry));
        continue;
      }
      std::vector<varobj *> changed, new_children, unchanged;
      // On success the child values are already installed, so they are pushed as such. Unchanged
      // ones are pushed too, since something deeper may have changed. A printer without children
      // falls through to the ordinary walk.
      if (update_dynamic_varobj_children(v, &changed, &new_children, &unchanged, children_changed,
                                         true, v->from, v->to)) {
        if (children_changed || !new_children.empty()) {
          entry.children_changed = true;
          entry.new_children = std::move(new_children);
        }
        for (auto child = changed.rbegin(); child != changed.rend(); ++child)
          stack.push_back({.var = *child, .changed = true, .value_installed = true});
        for (auto child = unchanged.rbegin(); child != unchanged.rend(); ++child) {
          if (!(*child)->frozen) stack.push_back({.var = *child, .value_installed = true});
        }
        if (entry.changed || entry.children_changed) result.push_back(std::move(entry));
        continue;
      }
    }

    // Pushed in reverse so that the first child is popped first. Empty slots are left by deleted
    // children.
    for (auto child = v->children.rbegin(); child != v->children.rend(); ++child) {
      if (*child && !(*child)->frozen) stack.push_back({.var = child->get()});
    }
    if (entry.changed || entry.type_changed) result.push_back(std::move(entry));
  }
  return result;
}
