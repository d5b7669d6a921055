#include "jov/script/commands.h"

#include "quv/core/queries.h"

void lang_add_output(std::string_view name, origin from) {
  if (script_commands.had_output_filename && from == origin::script) return;
  script_commands.output_filename = name;
  script_commands.had_output_filename = true;
}

void lang_add_output_format(std::string_view name, origin from) {
  if (!script_commands.output_target || from == origin::command_line)
    script_commands.output_target = name;
}

void lang_add_entry(std::string_view name, origin from) {
  if (script_commands.entry_from_cmdline && from == origin::script) return;
  script_commands.entry_symbol = name;
  script_commands.entry_from_cmdline = from == origin::command_line;
}

void lang_add_nocrossref(std::vector<std::string> section_names) {
  script_commands.nocrossrefs.push_back(std::move(section_names));
  link_info.notice_all = true;
}

std::optional<quv_vma> entry_as_number(const std::string &name) {
  const char *end;
  const quv_vma address = quv_scan_vma(name.c_str(), &end, 0);
  return *end == '\0' ? std::optional(address) : std::nullopt;
}
