// The registry of C++ ABIs, the one in force, and the "cp-abi" setting.
//
// "auto" is a copy of whichever ABI was last made the automatic default; the ABI in force is a
// copy too, so that a change of default reaches it only when it is "auto".

#include <string>
#include <vector>

#include "zox/base/exceptions.h"
#include "zox/cli/commands.h"
#include "zox/lang/cp_abi.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

// The "auto" entry takes one of these places, which leaves seven for real ABIs.
constexpr size_t cp_abi_max = 8;

// Holds addresses, not copies, so a later change to `auto_cp_abi` is seen by the next lookup.
std::vector<const cp_abi_ops *> cp_abis;
// The texts start as empty strings, not null, because the name is compared as a string before any
// ABI has been chosen.
cp_abi_ops current_abi{.shortname = "", .longname = "", .doc = ""};

/// The texts of "auto", which change with the default.
std::string auto_longname, auto_doc;
cp_abi_ops auto_cp_abi{.shortname = "auto", .longname = "", .doc = ""};

// Names must match exactly. Registration doesn't check for duplicates, and the first one
// registered wins.
const cp_abi_ops *find_cp_abi(std::string_view shortname) {
  for (const cp_abi_ops *abi : cp_abis)
    if (shortname == abi->shortname) return abi;
  return nullptr;
}

// For operations that every ABI has to supply. Like no_method_pointers, it throws, so the wrappers
// can call through the table straight after their test.
[[noreturn]] void missing(const char *function) {
  error(_("ABI doesn't define required function %s"), function);
}

[[noreturn]] void no_method_pointers() {
  error(_("ZOX does not support pointers to methods on this target"));
}

void list_cp_abis() {
  ui_out_text(uiout, _("The available C++ ABIs are:\n"));
  tuple_scope list(uiout, "cp-abi-list");
  for (const cp_abi_ops *abi : cp_abis) {
    ui_out_text(uiout, "  ");
    ui_out_field_string(uiout, "cp-abi", abi->shortname);
    std::string_view name = abi->shortname;
    // Pads the name so that descriptions start in column 16: two spaces of indent, "auto" with 4
    // letters, then 10 spaces.
    if (name.size() < 14) ui_out_spaces(uiout, static_cast<int>(16 - 2 - name.size()));
    ui_out_field_string(uiout, "doc", abi->doc);
    ui_out_text(uiout, "\n");
  }
}

void set_cp_abi_command(std::string_view args, bool) {
  if (args.empty()) {
    list_cp_abis();
    return;
  }
  // A failed switch leaves the ABI in force as it was, so a mistyped name changes nothing but the
  // message shown.
  if (!switch_to_cp_abi(args)) error(_("Could not find \"%s\" in ABI list"), c_str(args));
}

void show_cp_abi_command(std::string_view, bool) {
  ui_out_text(uiout, _("The currently selected C++ ABI is \""));
  ui_out_field_string(uiout, "cp-abi", current_abi.shortname);
  ui_out_text(uiout, "\" (");
  ui_out_field_string(uiout, "longname", current_abi.longname);
  ui_out_text(uiout, ").\n");
}

}  // namespace

void register_cp_abi(const cp_abi_ops &abi) {
  if (cp_abis.size() >= cp_abi_max)
    internal_error(__FILE__, __LINE__,
                   _("Too many C++ ABIs, please increase CP_ABI_MAX in cp-abi"));
  cp_abis.push_back(&abi);
}

// Copies the table as it is now. Later changes to the registered one have no effect until another
// switch.
bool switch_to_cp_abi(std::string_view shortname) {
  const cp_abi_ops *abi = find_cp_abi(shortname);
  if (!abi) return false;
  current_abi = *abi;
  return true;
}

const cp_abi_ops &current_cp_abi() { return current_abi; }

// The ABI must already be registered; an unknown name is an internal error, not a user's mistake.
void set_cp_abi_as_auto_default(std::string_view shortname) {
  const cp_abi_ops *abi = find_cp_abi(shortname);
  if (!abi)
    internal_error(__FILE__, __LINE__, _("Cannot find C++ ABI \"%s\" to set it as auto default."),
                   c_str(shortname));
  // These strings own the text that `auto_cp_abi` points to. Assigning them may free the old text,
  // to which `current_abi` also points while "auto" is in force; the switch at the end renews
  // those pointers.
  auto_longname = concat("currently \"", abi->shortname, "\"");
  auto_doc = concat("Automatically selected; currently \"", abi->shortname, "\"");
  auto_cp_abi = *abi;
  // The copy above brought the ABI's own name with it. It has to become "auto" again, or the entry
  // could no longer be found under that name.
  auto_cp_abi.shortname = "auto";
  auto_cp_abi.longname = auto_longname.c_str();
  auto_cp_abi.doc = auto_doc.c_str();
  if (std::string_view(current_abi.shortname) == "auto") switch_to_cp_abi("auto");
}

bool is_constructor_name(std::string_view physname) {
  if (!current_abi.is_constructor_name) missing("is_constructor_name");
  return current_abi.is_constructor_name(physname);
}

bool is_destructor_name(std::string_view physname) {
  if (!current_abi.is_destructor_name) missing("is_destructor_name");
  return current_abi.is_destructor_name(physname);
}

bool is_vtable_name(std::string_view physname) {
  if (!current_abi.is_vtable_name) missing("is_vtable_name");
  return current_abi.is_vtable_name(physname);
}

bool is_operator_name(std::string_view name) {
  if (!current_abi.is_operator_name) missing("is_operator_name");
  return current_abi.is_operator_name(name);
}

// An ABI without this operation gives a null result instead of an error, so callers must test for
// it.
value *value_virtual_fn_field(value *&object, const fn_field &method, type *owner) {
  if (!current_abi.virtual_fn_field) return nullptr;
  return current_abi.virtual_fn_field(object, method, owner);
}

// Finding the dynamic type reads the program's memory, which may be uninitialised or corrupt, so a
// zox_error counts as "type unknown". Any other exception still passes through.
std::optional<run_time_type> value_rtti_type(value *object) {
  if (!current_abi.rtti_type) return std::nullopt;
  try {
    return current_abi.rtti_type(object);
  } catch (const zox_error &) {
    return std::nullopt;
  }
}

// The result is relative to `address`, and `contents` must begin at that same place. Both no value
// and -1 can mean that the base wasn't found.
std::optional<LONGEST> baseclass_offset(type *derived, int index, byte_span contents,
                                        CORE_ADDR address) {
  if (!current_abi.virtual_base_offset) missing("baseclass_offset");
  return current_abi.virtual_base_offset(derived, index, contents, address);
}

void cplus_print_method_ptr(byte_span contents, type *pointer, ui_file *stream) {
  if (!current_abi.print_method_ptr) no_method_pointers();
  current_abi.print_method_ptr(contents, pointer, stream);
}

unsigned cplus_method_ptr_size(type *method) {
  if (!current_abi.method_ptr_size) no_method_pointers();
  return current_abi.method_ptr_size(method);
}

void cplus_make_method_ptr(type *pointer, mutable_byte_span contents, CORE_ADDR address_or_index,
                           bool is_virtual) {
  if (!current_abi.make_method_ptr) no_method_pointers();
  current_abi.make_method_ptr(pointer, contents, address_or_index, is_virtual);
}

value *cplus_method_ptr_to_value(value *&object_pointer, value *method_pointer) {
  if (!current_abi.method_ptr_to_value) no_method_pointers();
  return current_abi.method_ptr_to_value(object_pointer, method_pointer);
}

CORE_ADDR cplus_skip_trampoline(frame_info *frame, CORE_ADDR pc) {
  if (!current_abi.skip_trampoline) return 0;
  return current_abi.skip_trampoline(frame, pc);
}

// An ABI with no rule of its own answers false, so the argument is not treated as passed by
// reference on its account.
bool cp_pass_by_reference(type *argument) {
  if (!current_abi.pass_by_reference) return false;
  return current_abi.pass_by_reference(argument);
}

// Works before or after another ABI makes itself the default. If this runs first, "auto" is in
// force with no operations until the default arrives and is copied in; if it runs last, the switch
// picks up a table already filled.
void _initialize_cp_abi() {
  register_cp_abi(auto_cp_abi);
  switch_to_cp_abi("auto");
  add_cmd("cp-abi", class_obscure, set_cp_abi_command,
          _("Set the ABI used for inspecting C++ objects.\n"
            "\"set cp-abi\" with no arguments will list the available ABIs."),
          setlist);
  add_cmd("cp-abi", class_obscure, show_cp_abi_command,
          _("Show the ABI used for inspecting C++ objects."), showlist);
}
