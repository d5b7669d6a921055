// The dumper's listing of an ELF file's program headers, dynamic section and versions.

#include <algorithm>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/elf.h"

namespace {

struct dynamic_tag {
  quv_vma tag;
  const char *name;
  bool is_string = false;
};

constexpr dynamic_tag dynamic_tags[] = {
    {DT_NEEDED, "NEEDED", true},
    {DT_PLTRELSZ, "PLTRELSZ"},
    {DT_PLTGOT, "PLTGOT"},
    {DT_HASH, "HASH"},
    {DT_STRTAB, "STRTAB"},
    {DT_SYMTAB, "SYMTAB"},
    {DT_RELA, "RELA"},
    {DT_RELASZ, "RELASZ"},
    {DT_RELAENT, "RELAENT"},
    {DT_STRSZ, "STRSZ"},
    {DT_SYMENT, "SYMENT"},
    {DT_INIT, "INIT"},
    {DT_FINI, "FINI"},
    {DT_SONAME, "SONAME", true},
    {DT_RPATH, "RPATH", true},
    {DT_SYMBOLIC, "SYMBOLIC"},
    {DT_REL, "REL"},
    {DT_RELSZ, "RELSZ"},
    {DT_RELENT, "RELENT"},
    {DT_PLTREL, "PLTREL"},
    {DT_DEBUG, "DEBUG"},
    {DT_TEXTREL, "TEXTREL"},
    {DT_JMPREL, "JMPREL"},
    {DT_BIND_NOW, "BIND_NOW"},
    {DT_INIT_ARRAY, "INIT_ARRAY"},
    {DT_FINI_ARRAY, "FINI_ARRAY"},
    {DT_INIT_ARRAYSZ, "INIT_ARRAYSZ"},
    {DT_FINI_ARRAYSZ, "FINI_ARRAYSZ"},
    {DT_RUNPATH, "RUNPATH", true},
    {DT_FLAGS, "FLAGS"},
    {DT_PREINIT_ARRAY, "PREINIT_ARRAY"},
    {DT_PREINIT_ARRAYSZ, "PREINIT_ARRAYSZ"},
    {DT_CHECKSUM, "CHECKSUM"},
    {DT_PLTPADSZ, "PLTPADSZ"},
    {DT_MOVEENT, "MOVEENT"},
    {DT_MOVESZ, "MOVESZ"},
    {DT_FEATURE, "FEATURE"},
    {DT_POSFLAG_1, "POSFLAG_1"},
    {DT_SYMINSZ, "SYMINSZ"},
    {DT_SYMINENT, "SYMINENT"},
    {DT_GNU_HASH, "GNU_HASH"},
    {DT_CONFIG, "CONFIG", true},
    {DT_DEPAUDIT, "DEPAUDIT", true},
    {DT_AUDIT, "AUDIT", true},
    {DT_PLTPAD, "PLTPAD"},
    {DT_MOVETAB, "MOVETAB"},
    {DT_SYMINFO, "SYMINFO"},
    {DT_VERSYM, "VERSYM"},
    {DT_RELACOUNT, "RELACOUNT"},
    {DT_RELCOUNT, "RELCOUNT"},
    {DT_FLAGS_1, "FLAGS_1"},
    {DT_VERDEF, "VERDEF"},
    {DT_VERDEFNUM, "VERDEFNUM"},
    {DT_VERNEED, "VERNEED"},
    {DT_VERNEEDNUM, "VERNEEDNUM"},
    {DT_AUXILIARY, "AUXILIARY", true},
    {DT_USED, "USED"},
    {DT_FILTER, "FILTER", true},
};

void print_segment(const quv *file, FILE *stream, const elf_internal_phdr &segment) {
  const auto print_field = [&](const char *label, quv_vma value) {
    fputs(label, stream);
    quv_fprintf_vma(file, stream, value);
  };
  const char *name = get_segment_type(segment.p_type);
  const std::string type = name ? name : string_printf("0x%lx", uint64_t{segment.p_type});

  fprintf(stream, "%8s off    0x", type.c_str());
  quv_fprintf_vma(file, stream, segment.p_offset);
  print_field(" vaddr 0x", segment.p_vaddr);
  print_field(" paddr 0x", segment.p_paddr);
  fprintf(stream, " align 2**%u\n", quv_log2(segment.p_align));
  print_field("         filesz 0x", segment.p_filesz);
  print_field(" memsz 0x", segment.p_memsz);
  fprintf(stream, " flags %c%c%c", (segment.p_flags & PF_R) ? 'r' : '-',
          (segment.p_flags & PF_W) ? 'w' : '-', (segment.p_flags & PF_X) ? 'x' : '-');
  if (const uint64_t others = segment.p_flags & ~(PF_R | PF_W | PF_X)) {
    fprintf(stream, " %lx", others);
  }
  fputc('\n', stream);
}

std::string unlisted_tag_name(const quv *file, quv_vma tag) {
  const auto hook = elf_backend(file).get_target_dtag;
  const std::string name = hook ? hook(tag) : "";
  return name.empty() ? string_printf("0x%lx", tag) : name;
}

bool print_dynamic_entry(quv *file, FILE *stream, const elf_internal_dyn &entry, unsigned strings) {
  const dynamic_tag *known = std::ranges::find(dynamic_tags, entry.d_tag, &dynamic_tag::tag);
  if (known == std::end(dynamic_tags)) known = nullptr;
  fprintf(stream, "  %-20s ", known ? known->name : unlisted_tag_name(file, entry.d_tag).c_str());
  if (known && known->is_string) {
    const char *text = quv_elf_string_from_elf_section(file, strings, entry.d_un);
    if (text == nullptr) return false;
    fputs(text, stream);
  } else {
    fputs("0x", stream);
    quv_fprintf_vma(file, stream, entry.d_un);
  }
  fputc('\n', stream);
  return true;
}

bool print_dynamic_section(quv *file, FILE *stream, quv_section *section) {
  fputs(_("\nDynamic Section:\n"), stream);
  // A file of debugging information alone keeps the header but not the contents.
  if (!(section->flags & SEC_HAS_CONTENTS)) return true;
  const auto contents = quv_malloc_and_get_section(file, section);
  if (!contents) return false;
  const unsigned index = _quv_elf_section_from_quv_section(file, section);
  if (index >= elf_numsections(file)) return false;
  const unsigned strings = elf_tdata(file)->elf_sect_ptr[index]->sh_link;

  const elf_size_info &sizes = elf_sizes(file);
  for (byte_reader in = quv_reader(file, *contents); in.holds(sizes.sizeof_dyn);) {
    const elf_internal_dyn entry = sizes.swap_dyn_in(file, in.bytes(sizes.sizeof_dyn));
    if (entry.d_tag == DT_NULL) break;
    if (!print_dynamic_entry(file, stream, entry, strings)) return false;
  }
  return true;
}

const char *or_corrupt(const char *name) { return name ? name : "<corrupt>"; }

void print_definitions(const elf_obj_tdata &elf, FILE *stream) {
  fputs(_("\nVersion definitions:\n"), stream);
  for (const elf_internal_verdef &definition : elf.verdef) {
    fprintf(stream, "%d 0x%2.2x 0x%8.8lx %s\n", definition.vd_ndx, definition.vd_flags,
            uint64_t{definition.vd_hash}, or_corrupt(definition.vd_name_text));
    if (definition.vd_owner == nullptr) break;
    if (definition.vd_aux_list.size() <= 1) continue;
    fputc('\t', stream);
    for (const elf_internal_verdaux &parent : std::span(definition.vd_aux_list).subspan(1)) {
      fprintf(stream, "%s ", or_corrupt(parent.vda_name_text));
    }
    fputc('\n', stream);
  }
}

void print_needs(const elf_obj_tdata &elf, FILE *stream) {
  fputs(_("\nVersion References:\n"), stream);
  for (const elf_internal_verneed &need : elf.verref) {
    fprintf(stream, _("  required from %s:\n"), or_corrupt(need.vn_file_text));
    for (const elf_internal_vernaux &version : need.vn_aux_list) {
      fprintf(stream, "    0x%8.8lx 0x%2.2x %2.2d %s\n", uint64_t{version.vna_hash},
              version.vna_flags, version.vna_other, or_corrupt(version.vna_name_text));
    }
  }
}

}  // namespace

bool _quv_elf_print_private_quv_data(quv *file, FILE *stream) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  if (!elf.phdr.empty()) fputs(_("\nProgram Header:\n"), stream);
  for (const elf_internal_phdr &segment : elf.phdr) print_segment(file, stream, segment);

  quv_section *dynamic = quv_get_section_by_name(file, ".dynamic");
  if (dynamic != nullptr && !print_dynamic_section(file, stream, dynamic)) return false;

  if (!elf_need_version_tables(file)) return false;
  if (elf.dynverdef_section != 0) print_definitions(elf, stream);
  if (elf.dynverref_section != 0) print_needs(elf, stream);
  return true;
}
