#include "tandriks/vyn/formats.h"

#include "quv/core/queries.h"
#include "quv/elf/elf.h"
#include "tandriks/common/tool.h"

namespace {

constexpr char stab_class = '-';
constexpr int stab_other_digits = 2;
constexpr int stab_desc_digits = 4;

int set_print_width(const quv *file) {
  const int bits = quv_get_arch_size(file);
  if (bits >= 0) return bits;
  const std::string_view target = quv_get_target(file);
  return contains(target, "64") || target == "mmo" ? 64 : 32;
}

void print_value_or_blanks(const listing_target &target, quv_vma value, bool is_known) {
  if (is_known) {
    target.print_value(value);
  } else {
    target.out.repeat(' ', target.digits);
  }
}

void print_no_heading(const listing_target &) {}

/// "ARCHIVE[MEMBER]" for a member.
std::string bracketed_name(const listing_target &target) {
  if (target.archive == nullptr) return target.file->filename;
  return concat(target.archive->filename, "[", target.file->filename, "]");
}

void print_archive_filename_bsd(const listing_target &archive) {
  if (archive.settings.filename_per_file()) archive.out.printf("\n%s:\n", archive.file->filename);
}

void print_object_filename_bsd(const listing_target &target) {
  if (target.settings.filename_per_file() && !target.settings.filename_per_symbol) {
    target.out.printf("\n%s:\n", target.file->filename);
  }
}

void print_archive_member_bsd(const listing_target &member) {
  if (!member.settings.filename_per_symbol) member.out.printf("\n%s:\n", member.file->filename);
}

void print_symbol_filename_bsd(const listing_target &target) {
  if (target.archive != nullptr) target.out.put(target.archive->filename).put(':');
  target.out.put(target.file->filename).put(':');
}

void print_symbol_info_bsd(const listing_target &target, const listed_symbol &entry,
                           const symbol_info &info) {
  const list_settings &settings = target.settings;
  output_buffer &out = target.out;
  const bool is_defined = !quv_is_undefined_symclass(info.type);
  const bool size_for_value = settings.sort_by_size && !settings.print_size;
  print_value_or_blanks(target, size_for_value ? entry.size : info.value, is_defined);
  if (is_defined && settings.print_size && entry.size != 0) {
    out.put(' ');
    target.print_value(entry.size);
  }
  out.put(' ').put(info.type).put(' ');
  if (info.type == stab_class) {
    target.print_number(static_cast<uint8_t>(info.stab_other), stab_other_digits);
    out.put(' ');
    target.print_number(static_cast<uint16_t>(info.stab_desc), stab_desc_digits);
    out.printf(" %5s ", info.stab_name);
  }
  target.print_symname(entry.name);
}

void print_column_header_sysv(const listing_target &target) {
  if (target.digits == 8) {
    target.out.put(
        _("Name                  Value   Class        Type         Size     Line  Section\n\n"));
  } else {
    target.out.put(_("Name                  Value           Class        Type         "
                     "Size             Line  Section\n\n"));
  }
}

void print_object_filename_sysv(const listing_target &target) {
  target.out.printf(target.settings.undefined_only ? _("\n\nUndefined symbols from %s:\n\n")
                                                   : _("\n\nSymbols from %s:\n\n"),
                    target.file->filename);
  print_column_header_sysv(target);
}

void print_archive_member_sysv(const listing_target &member) {
  member.out.printf(member.settings.undefined_only ? _("\n\nUndefined symbols from %s[%s]:\n\n")
                                                   : _("\n\nSymbols from %s[%s]:\n\n"),
                    member.archive->filename, member.file->filename);
  print_column_header_sysv(member);
}

std::string elf_type_name(unsigned type) {
  constexpr const char *names[] = {"NOTYPE", "OBJECT", "FUNC", "SECTION", "FILE", "COMMON", "TLS"};
  if (type < std::size(names)) return names[type];
  if (type >= STT_LOPROC) return string_printf(_("<processor specific>: %d"), type);
  if (type >= STT_LOOS) return string_printf(_("<OS specific>: %d"), type);
  return string_printf(_("<unknown>: %d"), type);
}

void print_symbol_info_sysv(const listing_target &target, const listed_symbol &entry,
                            const symbol_info &info) {
  constexpr size_t name_width = 20;
  constexpr size_t type_width = 18;
  output_buffer &out = target.out;
  target.print_symname(entry.name, name_width);
  out.put('|');
  print_value_or_blanks(target, info.value, !quv_is_undefined_symclass(info.type));
  out.put("|   ").put(info.type).put("  |");
  if (info.type == stab_class) {
    out.printf("%18s|  ", info.stab_name);
    target.print_number(static_cast<uint16_t>(info.stab_desc), stab_desc_digits);
    out.put("|     |");
    return;
  }
  const elf_symbol_type *elf_symbol = elf_symbol_from(entry.symbol);
  out.right_justified(elf_symbol ? elf_type_name(elf_st_type(elf_symbol->elf_sym.st_info)) : "",
                      type_width);
  out.put('|');
  print_value_or_blanks(target, entry.size, entry.size != 0);
  out.put("|     |");
  if (elf_symbol != nullptr) out.put(elf_symbol->section->name);
}

void print_object_filename_posix(const listing_target &target) {
  if (target.settings.filename_per_file() && !target.settings.filename_per_symbol) {
    target.out.put(target.file->filename).put(":\n");
  }
}

void print_archive_member_posix(const listing_target &member) {
  if (!member.settings.filename_per_symbol) member.out.put(bracketed_name(member)).put(":\n");
}

void print_symbol_filename_posix(const listing_target &target) {
  target.out.put(bracketed_name(target)).put(": ");
}

void print_symbol_info_posix(const listing_target &target, const listed_symbol &entry,
                             const symbol_info &info) {
  output_buffer &out = target.out;
  target.print_symname(entry.name);
  out.put(' ').put(info.type).put(' ');
  if (quv_is_undefined_symclass(info.type)) {
    out.put("        ");
    return;
  }
  target.print_value(info.value);
  out.put(' ');
  if (entry.size != 0) target.print_value(entry.size);
}

/// In the order of `listing_style`.
constexpr output_fns formats[] = {
    {
        .print_object_filename = print_object_filename_bsd,
        .print_archive_filename = print_archive_filename_bsd,
        .print_archive_member = print_archive_member_bsd,
        .print_symbol_filename = print_symbol_filename_bsd,
        .print_symbol_info = print_symbol_info_bsd,
    },
    {
        .print_object_filename = print_object_filename_sysv,
        .print_archive_filename = print_no_heading,
        .print_archive_member = print_archive_member_sysv,
        .print_symbol_filename = print_symbol_filename_bsd,
        .print_symbol_info = print_symbol_info_sysv,
    },
    {
        .print_object_filename = print_object_filename_posix,
        .print_archive_filename = print_no_heading,
        .print_archive_member = print_archive_member_posix,
        .print_symbol_filename = print_symbol_filename_posix,
        .print_symbol_info = print_symbol_info_posix,
    },
};

}  // namespace

listing_target::listing_target(const list_settings &settings, quv *file, const quv *archive)
    : settings(settings), out(tool_output()), file(file), archive(archive),
      print_width(set_print_width(file)), digits(print_width / 4) {}

void listing_target::print_value(quv_vma value) const {
  if (print_width != 32 && print_width != 64) {
    fatal(_("Print width has not been initialized (%d)"), print_width);
  }
  print_number(value, digits);
}

void listing_target::print_number(quv_vma value, int width) const {
  if (settings.print_radix == 16) {
    out.hex(value, width);
  } else if (settings.print_radix == 8) {
    out.octal(value, width);
  } else {
    out.printf("%0*ld", width, value);
  }
}

void listing_target::print_symname(std::string_view name, size_t width) const {
  const std::optional<std::string> demangled =
      settings.do_demangle ? demangle_for_display(file, name) : std::nullopt;
  out.left_justified(demangled ? *demangled : name, width);
}

const output_fns &output_format(listing_style style) { return formats[static_cast<size_t>(style)]; }

listing_style set_output_format(const char *name) {
  switch (to_lower(*name)) {
  case 'b': return listing_style::bsd;
  case 's': return listing_style::sysv;
  case 'p': return listing_style::posix;
  default: fatal(_("%s: invalid output format"), name);
  }
}
