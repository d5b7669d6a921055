// The "-var-" commands: variable objects for a front end.

#include <cstdlib>

#include "pallum/char_class.h"
#include "zox/base/number_text.h"
#include "zox/mi/mi_cmds.h"
#include "zox/mi/mi_out.h"
#include "zox/mi/mi_values.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"
#include "zox/run/thread.h"
#include "zox/value/types/type.h"
#include "zox/varobj/varobj.h"

namespace {

// Past the first two tests the mode is the simple one, which leaves out the values of aggregates.
// An object with a pretty printer is an exception, since its value is the printer's text, and so
// is one without a type, which cannot be called an aggregate.
bool mi_print_value_p(varobj *var, mi_print_values mode) {
  if (mode == PRINT_NO_VALUES) return false;
  if (mode == PRINT_ALL_VALUES) return true;
  if (varobj_pretty_printed_p(var)) return true;
  type *of = varobj_get_zox_type(var);
  return !of || !is_aggregate(of);
}

varobj_display_format mi_parse_format(const std::string *text) {
  if (text) {
    // The text may be shortened: "hex" is enough for "hexadecimal", and the first format in enum
    // order that fits is taken. This needs the formats to be consecutive from FORMAT_NATURAL to
    // FORMAT_OCTAL and the table of names to follow the same order.
    for (int format = FORMAT_NATURAL; format <= FORMAT_OCTAL; ++format) {
      if (std::string_view(varobj_format_string[format]).starts_with(*text))
        return static_cast<varobj_display_format>(format);
    }
  }
  // Reached without a text or without a match. error does not return, so no value is needed after
  // it.
  error(_("Must specify the format as: \"natural\", \"binary\", \"decimal\", \"hexadecimal\", or "
          "\"octal\""));
}

// Writes fields without a tuple of their own, so the caller decides what encloses them:
// mi_cmd_var_create puts them straight in its result, while the listings of children open a tuple
// for each.
void print_varobj(varobj *var, mi_print_values mode, bool print_expression) {
  ui_out_field_string(uiout, "name", varobj_get_objname(var));
  // mi_cmd_var_create leaves this out, as the front end has just sent the expression itself. For
  // children it is the way to learn what they stand for.
  if (print_expression) ui_out_field_string(uiout, "exp", varobj_get_expression(var));
  ui_out_field_int(uiout, "numchild", varobj_get_num_children(var));
  if (mi_print_value_p(var, mode))
    ui_out_field_string(uiout, "value", varobj_get_value(var).value_or(""));
  if (std::optional<std::string> type_text = varobj_get_type(var))
    ui_out_field_string(uiout, "type", *type_text);
  const int thread_id = varobj_get_thread_id(var);
  // Thread numbers start at 1, so anything lower means that the object is tied to no thread.
  if (thread_id > 0) ui_out_field_int(uiout, "thread-id", thread_id);
  // Like "dynamic" below, this field is written when it holds and otherwise left out, never
  // written as 0.
  if (varobj_get_frozen(var)) ui_out_field_int(uiout, "frozen", 1);
  if (std::optional<std::string> hint = varobj_get_display_hint(var))
    ui_out_field_string(uiout, "displayhint", *hint);
  if (varobj_pretty_printed_p(var)) ui_out_field_int(uiout, "dynamic", 1);
}

/// A tuple in MI version 1, a list in the later ones.
class changelist_scope {
public:
  // The kind is worked out once and kept, so that the destructor closes the same kind of container
  // that was opened here.
  changelist_scope(std::string_view id)
      : kind_(mi_version(uiout) == 1 ? ui_out_tuple : ui_out_list) {
    ui_out_begin(uiout, kind_, id);
  }
  ~changelist_scope() { ui_out_end(uiout, kind_); }
  // A copy would close the container a second time, so copying is ruled out.
  changelist_scope(const changelist_scope &) = delete;
  changelist_scope &operator=(const changelist_scope &) = delete;

private:
  ui_out_kind kind_;
};

void varobj_update_one(varobj *var, mi_print_values mode, bool is_explicit) {
  // One object can give several results, for itself and for children that changed. The address of
  // var is passed, so the update can put another object there; the code below therefore reads each
  // object from its result.
  for (const varobj_update_result &change : varobj_update(&var, is_explicit)) {
    std::optional<tuple_scope> tuple;
    // In version 1 the fields of all changes follow each other directly in the changelist; later
    // versions wrap each change in its own tuple.
    if (mi_version(uiout) > 1) tuple.emplace(uiout);
    varobj *v = change.var;
    ui_out_field_string(uiout, "name", varobj_get_objname(v));
    switch (change.status) {
    // The value is written for an object in scope and for no other, as there is nothing to read
    // for the rest.
    case VAROBJ_IN_SCOPE:
      if (mi_print_value_p(v, mode))
        ui_out_field_string(uiout, "value", varobj_get_value(v).value_or(""));
      ui_out_field_string(uiout, "in_scope", "true");
      break;
    case VAROBJ_NOT_IN_SCOPE: ui_out_field_string(uiout, "in_scope", "false"); break;
    case VAROBJ_INVALID: ui_out_field_string(uiout, "in_scope", "invalid"); break;
    }
    // For an invalid object there is no type left to compare, so the field is left out.
    if (change.status != VAROBJ_INVALID)
      ui_out_field_string(uiout, "type_changed", change.type_changed ? "true" : "false");
    if (change.type_changed)
      ui_out_field_string(uiout, "new_type", varobj_get_type(v).value_or(""));
    // A new type usually means new children, so the count is sent in either case.
    if (change.type_changed || change.children_changed)
      ui_out_field_int(uiout, "new_num_children", varobj_get_num_children(v));
    if (std::optional<std::string> hint = varobj_get_display_hint(v))
      ui_out_field_string(uiout, "displayhint", *hint);
    if (varobj_pretty_printed_p(v)) ui_out_field_int(uiout, "dynamic", 1);
    // Asks whether there are children past v->to, the upper end of the range kept in the object.
    ui_out_field_int(uiout, "has_more", varobj_has_more(v, v->to));
    if (change.new_children.empty()) continue;
    list_scope new_children(uiout, "new_children");
    // The front end has not seen these children yet, so each is described in full, with its
    // expression.
    for (varobj *child : change.new_children) {
      tuple_scope child_tuple(uiout);
      print_varobj(child, mode, true);
    }
  }
}

}  // namespace

void mi_cmd_var_create(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 3) error(_("mi_cmd_var_create: Usage: NAME FRAME EXPRESSION."));
  std::string name = argv[0];
  const std::string &frame = argv[1];
  const std::string &expression = argv[2];
  // A name of "-" asks for a generated one. Otherwise the first character must be a letter, and an
  // empty name is tested as a null character, which is none.
  if (name == "-") {
    name = varobj_gen_name();
  } else if (!is_alpha(name.empty() ? '\0' : name[0])) {
    error(_("mi_cmd_var_create: name of object must begin with a letter"));
  }

  // "*" and "@" choose a kind of frame and leave the address at 0. Any other text is read as the
  // address of a frame.
  varobj_type kind = USE_SPECIFIED_FRAME;
  CORE_ADDR address = 0;
  if (frame == "*") {
    kind = USE_CURRENT_FRAME;
  } else if (frame == "@") {
    kind = USE_SELECTED_FRAME;
  } else {
    address = string_to_core_addr(frame);
  }
  if (varobjdebug) {
    fprintf_unfiltered(zox_stdlog, "Name=\"%s\", Frame=\"%s\" (%s), Expression=\"%s\"\n",
                       name.c_str(), frame.c_str(), hex_string(address), expression.c_str());
  }
  varobj *var = varobj_create(name, expression, address, kind);
  if (!var) error(_("mi_cmd_var_create: unable to create variable object"));
  // Describing the object runs its printer, which may fail (a bad child); the front end then
  // knows of no object, so none may be left behind.
  try {
    print_varobj(var, PRINT_ALL_VALUES, false);
    // None of the children has been sent yet, so the question is whether there are any past 0.
    ui_out_field_int(uiout, "has_more", varobj_has_more(var, 0));
  } catch (...) {
    // Removes the object together with its children and passes the same error on, so the command
    // still fails with the printer's message.
    varobj_delete(var, false);
    throw;
  }
}

void mi_cmd_var_delete(std::string_view, std::span<const std::string> argv) {
  if (argv.empty() || argv.size() > 2) error(_("mi_cmd_var_delete: Usage: [-c] EXPRESSION."));
  bool children_only = false;
  const std::string *name = &argv[0];
  // A single argument must be a name. A lone "-c" gets its own message, since the name after it
  // was forgotten, and other text with a leading dash is turned down.
  if (argv.size() == 1) {
    if (*name == "-c")
      error(_("mi_cmd_var_delete: Missing required argument after '-c': variable object name"));
    if (name->starts_with('-')) error(_("mi_cmd_var_delete: Illegal variable object name"));
  } else {
    if (argv[0] != "-c") error(_("mi_cmd_var_delete: Invalid option."));
    children_only = true;
    name = &argv[1];
  }
  // With children_only the object itself stays. The reply gives the number that varobj_delete
  // returns.
  ui_out_field_int(uiout, "ndeleted", varobj_delete(varobj_get_handle(*name), children_only));
}

void mi_cmd_var_set_format(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 2) error(_("mi_cmd_var_set_format: Usage: NAME FORMAT."));
  varobj *var = varobj_get_handle(argv[0]);
  // The reply names the format the setter returned, which is the one in force, and the value is
  // read afterwards so that it is already in that format.
  const varobj_display_format format = varobj_set_display_format(var, mi_parse_format(&argv[1]));
  ui_out_field_string(uiout, "format", varobj_format_string[format]);
  ui_out_field_string(uiout, "value", varobj_get_value(var).value_or(""));
}

void mi_cmd_var_show_format(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_var_show_format: Usage: NAME."));
  varobj *var = varobj_get_handle(argv[0]);
  ui_out_field_string(uiout, "format", varobj_format_string[varobj_get_display_format(var)]);
}

void mi_cmd_var_info_num_children(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_var_info_num_children: Usage: NAME."));
  ui_out_field_int(uiout, "numchild", varobj_get_num_children(varobj_get_handle(argv[0])));
}

void mi_cmd_var_list_children(std::string_view, std::span<const std::string> argv) {
  if (argv.empty() || argv.size() > 4)
    error(_("mi_cmd_var_list_children: Usage: [PRINT_VALUES] NAME [FROM TO]"));
  // The number of arguments tells the forms apart: 1 is NAME, 2 is PRINT_VALUES NAME, 3 is NAME
  // FROM TO and 4 is all of them. An even number thus means that a mode comes first.
  const bool with_mode = argv.size() == 2 || argv.size() == 4;
  const mi_print_values mode = with_mode ? mi_parse_values_option(argv[0]) : PRINT_NO_VALUES;
  varobj *var = varobj_get_handle(argv[with_mode ? 1 : 0]);
  // A pair of -1 stands for no range given.
  int from = -1;
  int to = -1;
  if (argv.size() >= 3) {
    // The range is counted from the end of the arguments, so the same lines serve with and without
    // a mode.
    from = std::atoi(argv[argv.size() - 2].c_str());
    to = std::atoi(argv[argv.size() - 1].c_str());
  }

  const auto &children = varobj_list_children(var, from, to);
  // This counts the children in the range and not all the object has: from 2 to 5 gives 3, for the
  // indexes 2, 3 and 4.
  ui_out_field_int(uiout, "numchild", to - from);
  if (std::optional<std::string> hint = varobj_get_display_hint(var))
    ui_out_field_string(uiout, "displayhint", *hint);
  // For an empty range no "children" container is written at all.
  if (from < to) {
    changelist_scope container("children");
    // The range may reach past the children there are, so the size of the vector bounds the loop
    // as well.
    for (int index = from; index < to && index < static_cast<int>(children.size()); ++index) {
      tuple_scope child(uiout, "child");
      print_varobj(children[index].get(), mode, true);
    }
  }
  ui_out_field_int(uiout, "has_more", varobj_has_more(var, to));
}

void mi_cmd_var_info_type(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_var_info_type: Usage: NAME."));
  ui_out_field_string(uiout, "type", varobj_get_type(varobj_get_handle(argv[0])).value_or(""));
}

void mi_cmd_var_info_path_expression(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("Usage: NAME."));
  varobj *var = varobj_get_handle(argv[0]);
  const std::optional<std::string> &path = varobj_get_path_expr(var);
  // A child made by a printer has no expression that leads to it from its parent, and that is an
  // error. Any other object without a path gets an empty one in the reply.
  if (!path && varobj_made_by_printer(var))
    error(_("No path expression for \"%s\": a pretty printer made it."), argv[0].c_str());
  ui_out_field_string(uiout, "path_expr", path.value_or(""));
}

void mi_cmd_var_info_expression(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_var_info_expression: Usage: NAME."));
  varobj *var = varobj_get_handle(argv[0]);
  ui_out_field_string(uiout, "lang", varobj_language_string[varobj_get_language(var)]);
  ui_out_field_string(uiout, "exp", varobj_get_expression(var));
}

void mi_cmd_var_show_attributes(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 1) error(_("mi_cmd_var_show_attributes: Usage: NAME."));
  varobj *var = varobj_get_handle(argv[0]);
  // The lowest bit of the attributes tells whether the object can be edited; the others are
  // ignored.
  ui_out_field_string(uiout, "attr", varobj_get_attributes(var) & 1 ? "editable" : "noneditable");
}

void mi_cmd_var_evaluate_expression(std::string_view, std::span<const std::string> argv) {
  static constexpr mi_opt options[] = {{"f", 0, true}};
  // Stays empty unless "-f" is given, which also serves to notice a second "-f".
  std::optional<varobj_display_format> format;
  int optind = 0;
  const std::string *optarg;
  while (mi_getopt("-var-evaluate-expression", argv, options, optind, optarg) >= 0) {
    if (format) error(_("Cannot specify format more than once"));
    format = mi_parse_format(optarg);
  }
  // After the options exactly one argument must be left, the name. This test catches none, and the
  // next one catches more than one.
  if (optind >= static_cast<int>(argv.size())) error(_("Usage: [-f FORMAT] NAME"));
  if (optind + 1 < static_cast<int>(argv.size())) error(_("Garbage at end of command"));
  varobj *var = varobj_get_handle(argv[optind]);
  ui_out_field_string(
      uiout, "value",
      (format ? varobj_get_formatted_value(var, *format) : varobj_get_value(var)).value_or(""));
}

void mi_cmd_var_assign(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 2) error(_("mi_cmd_var_assign: Usage: NAME EXPRESSION."));
  varobj *var = varobj_get_handle(argv[0]);
  // Tested first so that an object that cannot be edited gets a message of its own, apart from an
  // expression that cannot be assigned.
  if (!varobj_editable_p(var)) error(_("mi_cmd_var_assign: Variable object is not editable"));
  if (!varobj_set_value(var, argv[1]))
    error(_("mi_cmd_var_assign: Could not assign expression to variable object"));
  // The value is read back and not echoed, so the front end sees what the variable now holds.
  ui_out_field_string(uiout, "value", varobj_get_value(var).value_or(""));
}

void mi_cmd_var_update(std::string_view, std::span<const std::string> argv) {
  if (argv.empty() || argv.size() > 2) error(_("mi_cmd_var_update: Usage: [PRINT_VALUES] NAME."));
  const mi_print_values mode = argv.size() == 2 ? mi_parse_values_option(argv[0]) : PRINT_NO_VALUES;
  const std::string &target = argv.back();

  // Opened before any object is looked at, so the reply has a changelist even if nothing has
  // changed.
  changelist_scope changelist("changelist");
  if (target != "*" && target != "@")
    return varobj_update_one(varobj_get_handle(target), mode, true);
  // "*" takes all root objects and "@" the floating ones among them.
  const bool only_floating = target == "@";
  all_root_varobjs([&](varobj *root) {
    if (only_floating && !varobj_floating_p(root)) return;
    const int thread_id = varobj_get_thread_id(root);
    if (thread_id > 0) {
      thread_info *thread = find_thread_id(thread_id);
      // An object tied to a thread that is not stopped is left for a later update, as its values
      // cannot be read now. If the thread is no longer found the object is still updated, so that
      // the front end hears what became of it.
      if (thread && !is_stopped(thread->id)) return;
    }
    varobj_update_one(root, mode, false);
  });
}

void mi_cmd_var_set_frozen(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 2) error(_("-var-set-frozen: Usage: NAME FROZEN_FLAG."));
  varobj *var = varobj_get_handle(argv[0]);
  // Just the exact texts "0" and "1" count as a flag; anything else is an error and leaves the
  // object as it was.
  if (argv[1] == "0") {
    varobj_set_frozen(var, false);
  } else if (argv[1] == "1") {
    varobj_set_frozen(var, true);
  } else {
    error(_("Invalid flag value"));
  }
}

void mi_cmd_var_set_visualizer(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 2) error(_("Usage: NAME VISUALIZER_FUNCTION."));
  // The second argument is passed on as text, and what it names is settled by
  // varobj_set_visualizer.
  varobj_set_visualizer(varobj_get_handle(argv[0]), argv[1]);
}

void mi_cmd_var_set_update_range(std::string_view, std::span<const std::string> argv) {
  if (argv.size() != 3) error(_("mi_cmd_var_set_update_range: Usage: VAROBJ FROM TO"));
  // Unlike the optional range of mi_cmd_var_list_children, both ends are required here and are
  // handed to the object itself. No children are written in reply.
  varobj_set_child_range(varobj_get_handle(argv[0]), std::atoi(argv[1].c_str()),
                         std::atoi(argv[2].c_str()));
}

void mi_cmd_enable_pretty_printing(std::string_view, std::span<const std::string> argv) {
  if (!argv.empty()) error(_("mi_cmd_enable_pretty_printing: no arguments allowed"));
  varobj_enable_pretty_printing();
}
