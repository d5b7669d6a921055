// "compare-sections": each loaded section of the executable against the target's memory, by a
// CRC that the stub computes, so that no section has to travel back over the line.

#include <string>
#include <vector>

#include "pallum/digest.h"
#include "quv/core/section.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/cli/commands.h"
#include "zox/output/printing.h"
#include "zox/remote/packet.h"
#include "zox/remote/remote_target.h"
#include "zox/run/progspace.h"
#include "zox/target/target.h"

namespace {

/// The stub's CRC of a section's load range; an error when it cannot give one.
uint32_t target_crc(quv_section *section, zoxarch *arch) {
  char body[64];
  std::snprintf(body, sizeof body, "qCRC:%lx,%lx", static_cast<unsigned long>(section->lma),
                static_cast<unsigned long>(section->size));
  const long length = remote_exchange(body);
  const std::string &reply = get_remote_state_raw().buf;
  if (length >= 0 && reply.starts_with('E')) {
    const std::string start = paddress(arch, section->lma);
    error(_("target memory fault, section %s, range %s -- %s"), section->name, start.c_str(),
          paddress(arch, section->lma + section->size));
  }
  if (length < 0 || !reply.starts_with('C')) {
    error(_("remote target does not support this operation"));
  }
  uint32_t crc = 0;
  for (size_t i = 1; i < reply.size() && stubhex(static_cast<unsigned char>(reply[i])) >= 0; ++i) {
    crc = crc << 4 | static_cast<uint32_t>(stubhex(static_cast<unsigned char>(reply[i])));
  }
  return crc;
}

void compare_sections_command(std::string_view args, bool) {
  quv *exec = current_program_space->exec_handle;
  if (!exec) error(_("command cannot be used without an exec file"));
  if (!current_target.to_shortname || std::string_view(current_target.to_shortname) != "remote") {
    error(_("command can only be used with remote target"));
  }
  zoxarch *arch = target_zoxarch;
  bool mismatched = false, found = false;
  std::vector<quv_byte> contents;
  for (quv_section *section : quv_sections(exec)) {
    if (!(section->flags & SEC_LOAD) || section->size == 0) continue;
    if (!args.empty() && args != section->name) continue;
    found = true;
    const uint32_t remote = target_crc(section, arch);
    contents.resize(static_cast<size_t>(section->size));
    quv_get_section_contents(exec, section, contents, 0);
    const uint32_t local = crc32_msb_update(0xffffffff, contents);
    const std::string start = paddress(arch, section->lma);
    printf_filtered("Section %s, range %s -- %s: ", section->name, start.c_str(),
                    paddress(arch, section->lma + section->size));
    if (remote == local) {
      printf_filtered("matched.\n");
    } else {
      printf_filtered("MIS-MATCHED!\n");
      mismatched = true;
    }
  }
  if (mismatched) {
    warning(_("One or more sections of the remote executable does not match\nthe loaded file\n"));
  }
  if (!args.empty() && !found) {
    printf_filtered(_("No loaded section named '%s'.\n"), std::string(args).c_str());
  }
}

}  // namespace

void initialize_compare_sections() {
  add_com("compare-sections", class_obscure, compare_sections_command,
          _("Compare section data on target to the exec file.\nArgument is a single section name "
            "(default: all loaded sections)."));
}
