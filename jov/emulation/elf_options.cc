// The options that ELF emulations add to the command line.
#include <bit>

#include "formats/elf.h"
#include "jov/emulation/elf.h"
#include "jov/inputs/input_files.h"
#include "jov/messages.h"
#include "jov/options/options.h"
#include "pallum/text.h"

namespace {

enum elf_option_code {
  option_disable_new_dtags = 400,
  option_enable_new_dtags,
  option_group,
  option_eh_frame_hdr,
  option_exclude_libs,
  option_hash_style,
  option_build_id,
  option_audit,
};

constexpr option long_options[] = {
    {"build-id", optional_argument, nullptr, option_build_id},
    {"audit", required_argument, nullptr, option_audit},
    {"depaudit", required_argument, nullptr, 'P'},
    {"disable-new-dtags", no_argument, nullptr, option_disable_new_dtags},
    {"enable-new-dtags", no_argument, nullptr, option_enable_new_dtags},
    {"eh-frame-hdr", no_argument, nullptr, option_eh_frame_hdr},
    {"exclude-libs", required_argument, nullptr, option_exclude_libs},
    {"hash-style", required_argument, nullptr, option_hash_style},
    {"Bgroup", no_argument, nullptr, option_group},
};

constexpr const char *help_lines[] = {
    N_("  --build-id[=STYLE]          Generate build ID note\n"),
    N_("  --audit=AUDITLIB            Specify a library to use for auditing\n"),
    N_("  -P AUDITLIB, --depaudit=AUDITLIB\n                              Specify a library to use for auditing dependencies\n"),
    N_("  -Bgroup                     Selects group name lookup rules for DSO\n"),
    N_("  --disable-new-dtags         Disable new dynamic tags\n"),
    N_("  --enable-new-dtags          Enable new dynamic tags\n"),
    N_("  --eh-frame-hdr              Create .eh_frame_hdr section\n"),
    N_("  --hash-style=STYLE          Set hash style to sysv, gnu or both\n"),
    N_("  -z combreloc                Merge dynamic relocs into one section and sort\n"),
    N_("  -z defs                     Report unresolved symbols in object files.\n"),
    N_("  -z execstack                Mark executable as requiring executable stack\n"),
    N_("  -z initfirst                Mark DSO to be initialized first at runtime\n"),
    N_("  -z interpose                Mark object to interpose all DSOs but executable\n"),
    N_("  -z lazy                     Mark object lazy runtime binding (default)\n"),
    N_("  -z loadfltr                 Mark object requiring immediate process\n"),
    N_("  -z muldefs                  Allow multiple definitions\n"),
    N_("  -z nocombreloc              Don't merge dynamic relocs into one section\n"),
    N_("  -z nocopyreloc              Don't create copy relocs\n"),
    N_("  -z nodefaultlib             Mark object not to use default search paths\n"),
    N_("  -z nodelete                 Mark DSO non-deletable at runtime\n"),
    N_("  -z nodlopen                 Mark DSO not available to dlopen\n"),
    N_("  -z nodump                   Mark DSO not available to dldump\n"),
    N_("  -z noexecstack              Mark executable as not requiring executable stack\n"),
    N_("  -z norelro                  Don't create RELRO program header\n"),
    N_("  -z now                      Mark object non-lazy runtime binding\n"),
    N_("  -z origin                   Mark object requiring immediate $ORIGIN\n                                processing at runtime\n"),
    N_("  -z relro                    Create RELRO program header\n"),
    N_("  -z max-page-size=SIZE       Set maximum page size to SIZE\n"),
    N_("  -z common-page-size=SIZE    Set common page size to SIZE\n"),
    N_("  -z KEYWORD                  Ignored for Solaris compatibility\n"),
};

void set_dynamic_flags(quv_vma flags, quv_vma flags_1) {
  link_info.dt_flags |= flags;
  link_info.dt_flags_1 |= flags_1;
}

void bind_lazily() {
  link_info.dt_flags &= ~DF_BIND_NOW;
  link_info.dt_flags_1 &= ~DF_1_NOW;
}

void set_stack_executable(bool executable) {
  link_info.execstack = executable;
  link_info.noexecstack = !executable;
}

constexpr std::pair<std::string_view, void (*)()> z_keywords[] = {
    {"combreloc", [] { link_info.combreloc = true; }},
    {"defs", [] { link_info.unresolved_in_objects = report_error; }},
    {"execstack", [] { set_stack_executable(true); }},
    {"initfirst", [] { set_dynamic_flags(0, DF_1_INITFIRST); }},
    {"interpose", [] { set_dynamic_flags(0, DF_1_INTERPOSE); }},
    {"lazy", bind_lazily},
    {"loadfltr", [] { set_dynamic_flags(0, DF_1_LOADFLTR); }},
    {"muldefs", [] { link_info.allow_multiple_definition = true; }},
    {"nocombreloc", [] { link_info.combreloc = false; }},
    {"nocopyreloc", [] { link_info.nocopyreloc = true; }},
    {"nodefaultlib", [] { set_dynamic_flags(0, DF_1_NODEFLIB); }},
    {"nodelete", [] { set_dynamic_flags(0, DF_1_NODELETE); }},
    {"nodlopen", [] { set_dynamic_flags(0, DF_1_NOOPEN); }},
    {"nodump", [] { set_dynamic_flags(0, DF_1_NODUMP); }},
    {"noexecstack", [] { set_stack_executable(false); }},
    {"norelro", [] { link_info.relro = false; }},
    {"now", [] { set_dynamic_flags(DF_BIND_NOW, DF_1_NOW); }},
    {"origin", [] { set_dynamic_flags(DF_ORIGIN, DF_1_ORIGIN); }},
    {"relro", [] { link_info.relro = true; }},
};

uint64_t page_size(const char *text, const char *complaint) {
  const char *end;
  const uint64_t size = quv_scan_vma(text, &end, 0);
  if (*end != '\0' || !std::has_single_bit(size)) fatal_error(complaint, text);
  return size;
}

/// Other linkers' keywords are ignored.
void apply_z_keyword(const char *argument) {
  std::string_view word = argument;
  for (const auto &[keyword, apply] : z_keywords) {
    if (keyword == word) return apply();
  }
  if (consume(word, "max-page-size=")) {
    config.maxpagesize = page_size(word.data(), _("%P%F: invalid maxium page size `%s'\n"));
  } else if (consume(word, "common-page-size=")) {
    config.commonpagesize = page_size(word.data(), _("%P%F: invalid common page size `%s'\n"));
  }
}

void set_hash_style(std::string_view style) {
  link_info.emit_hash = style == "sysv" || style == "both";
  link_info.emit_bloom_hash = style == "gnu" || style == "both";
  if (!link_info.emit_hash && !link_info.emit_bloom_hash)
    fatal_error(_("%P%F: invalid hash style `%s'\n"), style);
}

void set_build_id_style(const char *style) {
  link_info.build_id_style = style != std::string_view("none") ? style : nullptr;
}

}  // namespace

void elf_add_options(option_tables &tables) {
  tables.letters += "z:P:";
  tables.names.insert(tables.names.end(), std::begin(long_options), std::end(long_options));
}

bool elf_handle_option(int code, const char *argument) {
  switch (code) {
  case 'z': apply_z_keyword(argument); break;
  case 'P': add_to_separated_string(elf_options.depaudit, argument); break;
  case option_audit: add_to_separated_string(elf_options.audit, argument); break;
  case option_build_id: set_build_id_style(argument != nullptr ? argument : "sha1"); break;
  case option_hash_style: set_hash_style(argument); break;
  case option_disable_new_dtags: link_info.new_dtags = false; break;
  case option_enable_new_dtags: link_info.new_dtags = true; break;
  case option_eh_frame_hdr: link_info.eh_frame_hdr = true; break;
  case option_exclude_libs: add_excluded_libs(argument); break;
  case option_group:
    set_dynamic_flags(0, DF_1_GROUP);
    link_info.unresolved_in_objects = link_info.unresolved_in_shared_libs = report_error;
    break;
  default: return false;
  }
  return true;
}

void elf_list_options(std::FILE *stream) {
  for (const char *line : help_lines) std::fputs(_(line), stream);
}
