// "info registers" and "info all-registers", and the architecture's default register printer.

#include <cctype>
#include <cstring>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/reggroups.h"
#include "zox/arch/zoxarch.h"
#include "zox/cli/commands.h"
#include "zox/frame/frame.h"
#include "zox/lang/language.h"
#include "zox/output/printing.h"
#include "zox/target/target.h"
#include "zox/value/printing.h"
#include "zox/value/types/type.h"

// Prints registers by name, by group or all together. The info commands pick the selected frame
// and its architecture, turn their argument into register numbers and pass each to the
// architecture's printer; this function is the default form of that printer. It takes a regnum of
// -1 to mean a whole group, general or all depending on print_all, and any other number to mean
// that register alone. Numbers run over the raw registers first and then the pseudo registers.
void default_print_registers_info(zoxarch *arch, ui_file *file, frame_info *frame, int regnum,
                                  int print_all) {
  const int total = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  for (int i = 0; i < total; ++i) {
    if (regnum == -1) {
      const reggroup *group = print_all ? all_reggroup : general_reggroup;
      if (!zoxarch_register_reggroup_p(arch, i, group)) continue;
    } else if (i != regnum) {
      // A register asked for by number is printed whatever groups it belongs to, so print_all has
      // no effect here.
      continue;
    }
    const char *name = zoxarch_register_name(arch, i);
    // An empty name marks a number that this architecture variant does not offer, so it is left
    // out without a message.
    if (!name || !*name) continue;
    fputs_filtered(name, file);
    // Pads the name so that values start in column 15: a three-letter name is followed by 12
    // spaces.
    print_spaces_filtered(15 - static_cast<int>(std::strlen(name)), file);
    type *register_kind = register_type(arch, i);
    std::vector<zox_byte> buffer(register_size(arch, i));
    // An unreadable register gets a note in its row, and the listing goes on with the next one.
    if (!frame_register_read(frame, i, buffer)) {
      fputs_filtered("*value not available*\n", file);
      continue;
    }
    const byte_span contents(buffer.data(), buffer.size());
    const type_code code = check_typedef(register_kind)->code();
    // Typedefs are stripped first, as the type's own code could otherwise hide a floating-point
    // kind.
    if (code == TYPE_CODE_FLT || code == TYPE_CODE_DECFLOAT) {
      value_print_options options = get_user_print_options();
      options.deref_references = true;
      val_print(register_kind, contents, 0, 0, file, 0, options, current_language);
      fputs_filtered("\t(raw 0x", file);
      const bool big = zoxarch_byte_order(arch) == byte_order::big;
      for (std::size_t j = 0; j < buffer.size(); ++j) {
        // Writes the bytes most significant first whatever the target's order. On a little-endian
        // target the four bytes 00 00 80 3f give j = 0 the byte at index 3, and the text reads
        // 3f800000.
        fprintf_filtered(file, "%02x", buffer[big ? j : buffer.size() - 1 - j]);
      }
      fputs_filtered(")", file);
    } else {
      value_print_options options = get_formatted_print_options('x');
      print_scalar_formatted(contents, register_kind, options, 0, file);
      // Scalars are shown twice, in hexadecimal and then in their natural form; vectors get only
      // the first.
      if (!check_typedef(register_kind)->has(TYPE_FLAG_VECTOR)) {
        options = get_user_print_options();
        options.deref_references = true;
        fputs_filtered("\t", file);
        val_print(register_kind, contents, 0, 0, file, 0, options, current_language);
      }
    }
    fputs_filtered("\n", file);
  }
}

namespace {

// Words are handled one by one, so output for earlier words has already appeared when a later one
// is rejected. Each word is tried as a register name first and as a group name only if that fails.
void registers_info(std::string_view text, bool fpregs) {
  if (!target_has_registers()) error(_("The program has no registers now."));
  frame_info *frame = get_selected_frame(nullptr);
  zoxarch *arch = get_frame_arch(frame);
  if (text.empty()) {
    zoxarch_print_registers_info(arch, zox_stdout, frame, -1, fpregs);
    return;
  }
  while (!text.empty()) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
      text.remove_prefix(1);
    }
    if (text.empty()) break;
    std::size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    // Both `$pc` and `pc` are accepted, but a lone `$` leaves nothing to look up and is an error.
    if (word.starts_with('$')) word.remove_prefix(1);
    if (word.empty()) error(_("Missing register name"));
    // Copied because a view into the middle of the text has no terminator, and both the lookup and
    // the messages below need a C string.
    const std::string name(word);
    const int regnum =
        user_reg_map_name_to_regnum(arch, name.c_str(), static_cast<int>(name.size()));
    if (regnum >= 0) {
      // Numbers from this total upwards stand for user registers, whose value is computed from the
      // frame. The default printer's loop ends before them and would print nothing, so they are
      // formatted here.
      if (regnum < zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch)) {
        zoxarch_print_registers_info(arch, zox_stdout, frame, regnum, fpregs);
      } else {
        value *contents = value_of_user_reg(regnum, frame);
        printf_filtered("%s: ", name.c_str());
        print_scalar_formatted(value_contents(contents), value_type(contents),
                               get_formatted_print_options('x'), 0, zox_stdout);
        printf_filtered("\n");
      }
      continue;
    }
    const reggroup *found = nullptr;
    for (const reggroup *group = reggroup_next(arch, nullptr); group;
         group = reggroup_next(arch, group)) {
      // A prefix is enough, so `gen` selects a group called `general`. If several groups match,
      // the first in the architecture's order wins.
      if (std::string_view(reggroup_name(group)).starts_with(word)) {
        found = group;
        break;
      }
    }
    if (!found) {
      error(_("Invalid register `%.*s'"), static_cast<int>(word.size()), word.data());
    }
    const int total = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
    // Goes through the printer once for each member, since the printer's own -1 form knows only
    // the general and all groups.
    for (int i = 0; i < total; ++i) {
      if (zoxarch_register_reggroup_p(arch, i, found)) {
        zoxarch_print_registers_info(arch, zox_stdout, frame, i, fpregs);
      }
    }
  }
}

/// Every register of the group, through the architecture's printer; the text when there is none.
void print_register_group(zoxarch *arch, frame_info *frame, const reggroup *group,
                          const char *none) {
  bool printed = false;
  const int total = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  for (int i = 0; i < total; ++i) {
    if (!zoxarch_register_reggroup_p(arch, i, group)) continue;
    // Set for any member of the group, even one the printer then passes over, so the fallback text
    // appears only for a group that is empty.
    printed = true;
    zoxarch_print_registers_info(arch, zox_stdout, frame, i, 1);
  }
  if (!printed) printf_filtered("%s", none);
}

void float_info(std::string_view args, bool) {
  if (!target_has_registers()) error(_("The program has no registers now."));
  frame_info *frame = get_selected_frame(nullptr);
  zoxarch *arch = get_frame_arch(frame);
  // An architecture with its own printer takes over completely and also receives the argument
  // text, as null when there is none. The fallback lists the floating-point group and ignores the
  // argument.
  if (zoxarch_print_float_info_p(arch)) {
    const std::string text(args);
    zoxarch_print_float_info(arch, zox_stdout, frame, args.empty() ? nullptr : text.c_str());
    return;
  }
  print_register_group(arch, frame, float_reggroup,
                       _("No floating-point info available for this processor.\n"));
}

void vector_info(std::string_view args, bool) {
  if (!target_has_registers()) error(_("The program has no registers now."));
  frame_info *frame = get_selected_frame(nullptr);
  zoxarch *arch = get_frame_arch(frame);
  // Works as float_info does, with the vector group as the fallback.
  if (zoxarch_print_vector_info_p(arch)) {
    const std::string text(args);
    zoxarch_print_vector_info(arch, zox_stdout, frame, args.empty() ? nullptr : text.c_str());
    return;
  }
  print_register_group(arch, frame, vector_reggroup, _("No vector information\n"));
}

}  // namespace

void register_registers_info_commands() {
  add_info("float", float_info, _("Print the status of the floating point unit\n"));
  add_info("vector", vector_info, _("Print the status of the vector unit\n"));
  // The two commands share registers_info and differ in the flag alone, which chooses between the
  // general and the full group when no name is given.
  add_info(
      "registers", [](std::string_view args, bool) { registers_info(args, false); },
      _("List of integer registers and their contents, for selected stack frame.\n"
        "Register name as argument means describe only that register."));
  add_info_alias("r", "registers", alias_kind::listed);
  add_info(
      "all-registers", [](std::string_view args, bool) { registers_info(args, true); },
      _("List of all registers and their contents, for selected stack frame.\n"
        "Register name as argument means describe only that register."));
}
