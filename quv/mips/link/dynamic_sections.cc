// Making the sections of a dynamic link, and sizing all that the link makes itself.

#include <algorithm>

#include "quv/elf/vxworks.h"
#include "quv/mips/link/dynamic.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/stubs.h"

namespace {

constexpr quv_size_type rld_map_size = 4;
constexpr quv_size_type delay_slot_size = 4;
constexpr flagword readonly_flags = mips_linker_section_flags | SEC_READONLY;

bool create_irix5_sections(quv *owner, quv_link_info &info) {
  for (const char *name :
       {"_procedure_table", "_procedure_string_table", "_procedure_table_size"}) {
    if (!mips_define_symbol(owner, info, name, &quv_und_section, 0, STT_SECTION, true))
      return false;
  }
  // An existing section keeps its size. A new one starts with the header alone, and the entries
  // are added by finish_section_size().
  if (quv_get_section_by_name(owner, ".compact_rel") == nullptr) {
    // Without SEC_ALLOC and SEC_LOAD the section is in the file but takes no part in the running
    // program.
    quv_section *compact =
        mips_make_linker_section(owner, ".compact_rel", readonly_flags & ~(SEC_ALLOC | SEC_LOAD));
    if (compact == nullptr) return false;
    compact->size = mips_compact_header_size;
  }
  // Those of these sections that exist are aligned to the file's word size; the others are passed
  // over.
  for (const char *name : {".hash", ".dynsym", ".dynstr", ".reginfo", ".dynamic"}) {
    if (quv_section *section = quv_get_section_by_name(owner, name)) {
      section->alignment_power = elf_sizes(owner).log_file_align;
    }
  }
  return true;
}

/// A debugger finds the loader's list of modules through a word that the executable sets aside.
bool create_rld_map(quv *owner) {
  // IRIX 6 gets no such section from here. If there is none, define_executable_symbols() leaves
  // out the symbol for it.
  return mips_irix_compat(owner) == ict_irix6 || quv_get_section_by_name(owner, ".rld_map") ||
         mips_make_linker_section(owner, ".rld_map", mips_linker_section_flags);
}

bool define_executable_symbols(quv *owner, quv_link_info &info) {
  const bool sgi = mips_sgi_compat(owner);
  if (!mips_define_symbol(owner, info, sgi ? "_DYNAMIC_LINK" : "_DYNAMIC_LINKING", &quv_abs_section,
                          0, STT_SECTION, true)) {
    return false;
  }
  quv_section *map = quv_get_section_by_name(owner, ".rld_map");
  // If rld_obj_head_seen is set the word is not needed: no symbol is defined for it here, and
  // finish_section_size() gives it no room.
  return map == nullptr || mips_hash_table(info).rld_obj_head_seen ||
         mips_define_symbol(owner, info, sgi ? "__rld_map" : "__RLD_MAP", map, 0, STT_OBJECT, true);
}

bool create_plt_sections(quv *owner, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (!_quv_elf_create_dynamic_sections(owner, info)) return false;
  table.dynbss_section = quv_get_section_by_name(owner, ".dynbss");
  // The sizing and writing steps rely on these sections, so there is no going on without them.
  if (!table.dynbss_section || !table.plt_section || !table.relplt_section) _quv_abort();
  if (!table.vxworks_mode) {
    table.plt_header_size = mips_plt_header_size;
    table.plt_entry_size = mips_plt_entry_size;
    return true;
  }
  // VxWorks keeps the relocations of copied data in a section of their own, and its PLT entries
  // differ in size between shared objects and executables.
  table.rel_bss_section = quv_get_section_by_name(owner, ".rela.bss");
  table.plt_header_size = mips_vxworks_plt_header_size;
  table.plt_entry_size =
      info.shared ? mips_vxworks_shared_plt_entry_size : mips_vxworks_executable_plt_entry_size;
  return elf_vxworks_create_dynamic_sections(owner, info, table.rel_plt2_section);
}

void set_interpreter(const quv *output, quv_link_info &info) {
  quv_section *section = elf_dynamic_section(info, ".interp");
  if (section == nullptr) return;
  const std::string_view path = mips_abi_n32(output)  ? "/usr/lib32/libc.so.1"
                                : mips_abi_64(output) ? "/usr/lib64/libc.so.1"
                                                      : "/usr/lib/libc.so.1";
  // The size counts the null byte that ends the path: "/usr/lib/libc.so.1" has 18 characters and
  // takes 19 bytes.
  section->size = path.size() + 1;
  section->contents = quv_new_array<quv_byte>(section->owner, section->size).data();
  std::ranges::copy(path, section->contents);
}

// The PLT section is made before it is known whether anything needs an entry, so an empty one
// counts as none.
bool has_plt(const mips_elf_link_hash_table &table) {
  return table.plt_section != nullptr && table.plt_section->size != 0;
}

bool define_plt_symbol(quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  // This has to wait until the PLT has its size, so that a link without entries does not get the
  // symbol. A second call does nothing.
  if (!has_plt(table) || table.plt_symbol != nullptr) return true;
  table.plt_symbol = _quv_elf_define_linkage_sym(table.dynamic_owner, info, table.plt_section,
                                                 "_PROCEDURE_LINKAGE_TABLE_");
  if (table.plt_symbol == nullptr) return false;
  table.plt_symbol->symbol_type = STT_FUNC;
  return true;
}

/// Reserves the relocations of a symbol whose address the loader may have the last word on.
bool allocate_dynrelocs(quv_link_info &info, mips_elf_link_hash_entry &symbol) {
  // A strong symbol that a regular input defines has a fixed address in an executable, so its
  // relocations can be settled by the link.
  const bool may_move =
      symbol.type == quv_link_hash_defweak || !symbol.defined_regular || info.shared;
  if (symbol.is_link() || symbol.dynamic_reloc_count == 0 || !may_move ||
      symbol.is_invisible_undefweak() || (mips_hash_table(info).vxworks_mode && !info.shared)) {
    return true;
  }
  // The loader can look up an undefined weak symbol only through the dynamic symbol table, so it
  // must be entered there before relocations are reserved for it.
  if (symbol.type == quv_link_hash_undefweak && !symbol.has_dynamic_index() && !symbol.made_local &&
      !quv_elf_link_record_dynamic_symbol(info, &symbol)) {
    return false;
  }
  // The loader takes a relocation's symbol from its GOT word.
  symbol.got_area = std::min(symbol.got_area, got_area_reloc_only);
  // Set this early so that dynamic_tags() makes room for DT_TEXTREL.
  if (symbol.has_readonly_dynamic_reloc) info.dt_flags |= DF_TEXTREL;
  return mips_elf_allocate_dynamic_relocations(info, symbol.dynamic_reloc_count);
}

/// IRIX's loader wants something after the last stub, so there is always one more.
void estimate_lazy_stubs(quv *output, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  // The extra stub is added just when there are real ones, so an output without lazy binding keeps
  // an empty section.
  if (table.lazy_stub_count == 0) return;
  ++table.lazy_stub_count;
  // A stub loads its symbol's number in the dynamic symbol table, so the number of symbols decides
  // how long its code must be. Section symbols count too, as they take numbers in the same table.
  table.lazy_stub_size =
      mips_lazy_stub_size(table.dynamic_symbol_count + count_section_dynsyms(output, info));
  // An upper estimate, for laying out the GOT. lay_out_lazy_stubs() sets the final size.
  table.stubs_section->size = table.lazy_stub_count * table.lazy_stub_size;
}

void lay_out_lazy_stubs(quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  if (table.lazy_stub_count == 0) return;
  quv_vma offset = 0;
  mips_link_hash_traverse(info, [&](mips_elf_link_hash_entry *symbol) {
    // A symbol that lost its stub while the GOT was laid out takes no room, so the remaining stubs
    // stay next to each other.
    if (!symbol->wants_lazy_stub) return;
    // From here on the symbol's address is that of its stub.
    symbol->def = {table.stubs_section, offset};
    symbol->plt_use.offset = offset;
    offset += table.lazy_stub_size;
  });
  // Keeps the extra stub at the end: three symbols with 16-byte stubs get offsets 0, 16 and 32,
  // and the section has 64 bytes.
  table.stubs_section->size = offset + table.lazy_stub_size;
  // Whatever takes a stub away from a symbol must also lower lazy_stub_count, or this fails.
  quv_assert(table.stubs_section->size == table.lazy_stub_count * table.lazy_stub_size);
}

/// Whether a relocation section may be for read-only contents.
bool may_relocate_text(const quv *output, const quv_link_info &info, const quv_section *relocs) {
  if (relocs->output_section == nullptr) return false;
  std::string_view name = relocs->output_section->name;
  // The general section holds relocations for many sections, so it is assumed that some of them
  // may be read-only.
  if (name == (mips_hash_table(info).vxworks_mode ? ".rela.dyn" : ".rel.dyn")) return true;
  // Taking four characters off ".rel.text" leaves ".text", the section that the relocations are
  // for.
  const quv_section *target =
      name.starts_with(".rel") ? quv_get_section_by_name(output, name.substr(4)) : nullptr;
  return target && (target->flags & SEC_ALLOC) && (target->flags & SEC_READONLY);
}

void finish_reloc_section_size(const quv *output, quv_link_info &info, quv_section *section) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  if (section->size == 0) return;
  if ((mips_sgi_compat(output) || table.vxworks_mode) && may_relocate_text(output, info, section)) {
    info.dt_flags |= DF_TEXTREL;
  }
  // Writers use reloc_count as the number of the next record, so it starts from 0. The general
  // section is left alone, because its count already allows for the null record.
  if (section != table.rel_dyn_section) section->reloc_count = 0;
  info.combreloc = false;  // They are sorted when the dynamic sections are finished.
}

/// Settles the size of a section that is this back end's to fill; false for any other.
bool finish_section_size(const quv *output, quv_link_info &info, quv_section *section) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  const std::string_view name = section->name;
  if (name.starts_with(".rel")) {
    finish_reloc_section_size(output, info, section);
  } else if (name.starts_with(".rld_map") && !info.shared && !table.rld_obj_head_seen) {
    section->size += rld_map_size;
  } else if (name == ".compact_rel" && mips_sgi_compat(output)) {
    section->size += table.compact_rel_size;
  } else if (section == table.plt_section) {
    // A processor without load interlocks needs room for one more instruction after the last
    // entry. An empty PLT must stay empty, so that it can be left out of the output.
    if (has_plt(table) && !table.vxworks_mode && !mips_has_load_interlocks(output)) {
      section->size += delay_slot_size;
    }
  } else {
    // The size of these is settled elsewhere, and they just need their contents. For any other
    // name the answer is false, and allocate_contents() does not touch the section.
    return name.starts_with(".init") || section == table.got_section ||
           section == table.gotplt_section || section == table.stubs_section ||
           section == table.dynbss_section;
  }
  return true;
}

void allocate_contents(const quv *output, quv_link_info &info) {
  quv *owner = mips_hash_table(info).dynamic_owner;
  for (quv_section *section : quv_sections(owner)) {
    if (!(section->flags & SEC_LINKER_CREATED) || !finish_section_size(output, info, section))
      continue;
    // An empty section is dropped from the output. Sizes must be final by now, since an excluded
    // section gets no contents.
    if (section->size == 0) {
      section->flags |= SEC_EXCLUDE;
    } else if (section->flags & SEC_HAS_CONTENTS) {
      // A section without SEC_HAS_CONTENTS, such as one for uninitialized data, has a size but
      // needs no bytes here.
      section->contents = quv_new_array<quv_byte>(owner, section->size).data();
    }
  }
}

/// The tags that this back end puts in the dynamic table, in order.
std::vector<quv_vma> dynamic_tags(const quv *output, const quv_link_info &info) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  std::vector<quv_vma> tags;
  const auto add_if = [&](bool wanted, std::initializer_list<quv_vma> more) {
    if (wanted) tags.insert(tags.end(), more);
  };
  // An empty relocation section is left out of the output, so no tag may point to it.
  const bool has_relocs = table.rel_dyn_section != nullptr && table.rel_dyn_section->size != 0;
  const irix_compat_t irix = mips_irix_compat(output);

  add_if(!info.shared, {DT_MIPS_RLD_MAP});
  add_if(info.executable && irix == ict_none, {DT_DEBUG});
  // At this point the flag says that such a relocation may come, not that one has been written.
  add_if(info.dt_flags & DF_TEXTREL, {DT_TEXTREL});
  add_if(true, {DT_PLTGOT});
  // The tags must match the kind of record in the section: VxWorks has addends in its records, the
  // others do not.
  add_if(has_relocs && table.vxworks_mode, {DT_RELA, DT_RELASZ, DT_RELAENT});
  add_if(has_relocs && !table.vxworks_mode, {DT_REL, DT_RELSZ, DT_RELENT});
  add_if(!table.vxworks_mode,
         {DT_MIPS_RLD_VERSION, DT_MIPS_FLAGS, DT_MIPS_BASE_ADDRESS, DT_MIPS_LOCAL_GOTNO,
          DT_MIPS_SYMTABNO, DT_MIPS_UNREFEXTNO, DT_MIPS_GOTSYM});
  add_if(irix == ict_irix5, {DT_MIPS_HIPAGENO});
  add_if(irix == ict_irix6 && elf_dynamic_section(info, mips_options_section_name(output)),
         {DT_MIPS_OPTIONS});
  add_if(has_plt(table), {DT_PLTREL, DT_JMPREL, DT_PLTRELSZ, DT_MIPS_PLTGOT});
  return tags;
}

bool add_dynamic_tags(quv *output, quv_link_info &info) {
  for (quv_vma tag : dynamic_tags(output, info)) {
    // Addresses and sizes are not settled yet, so the entries go in with 0. What counts here is
    // the length of the table.
    if (!_quv_elf_add_dynamic_entry(info, tag, 0)) return false;
  }
  // It is set again if such a relocation is really written.
  info.dt_flags &= ~DF_TEXTREL;
  return !mips_hash_table(info).vxworks_mode || elf_vxworks_add_dynamic_entries(output, info);
}

}  // namespace

bool _quv_mips_elf_create_dynamic_sections(quv *owner, quv_link_info &info) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  quv_section *dynamic = quv_get_section_by_name(owner, ".dynamic");
  if (dynamic != nullptr && !table.vxworks_mode) dynamic->flags = readonly_flags;

  if (!mips_elf_create_got_section(owner, info) || !mips_elf_rel_dyn_section(info)) return false;
  table.stubs_section = mips_make_linker_section(owner, ".MIPS.stubs", readonly_flags | SEC_CODE);
  // The word for debuggers has to be made before define_executable_symbols(), which looks the
  // section up by name.
  if (table.stubs_section == nullptr || (!info.shared && !create_rld_map(owner))) return false;
  if (mips_irix_compat(owner) == ict_irix5 && !create_irix5_sections(owner, info)) return false;
  if (!info.shared && !define_executable_symbols(owner, info)) return false;
  return create_plt_sections(owner, info);
}

/// An input's options go into the output only as far as a reader can step through them: past one
/// that it cannot step over, it would loop, or read the next input's from the wrong place.
bool keep_walkable_options(quv_link_info &info) {
  for (quv *input : quv_link_inputs(info)) {
    // Inputs of other formats have no MIPS data to ask, so is_mips_elf() must be tested first.
    if (!is_mips_elf(input) || !mips_tdata(input).has_options_sections) continue;
    for (quv_section *section : quv_sections(input)) {
      if (elf_section_type(section) != SHT_MIPS_OPTIONS || section->size == 0) continue;
      const std::optional<byte_vector> options = quv_malloc_and_get_section(input, section);
      if (!options) return false;
      // Cutting the size down here, before the output is laid out, leaves the unreadable tail of
      // the options out of the link. Returning false above is for a section that cannot be read at
      // all.
      section->size = mips_walkable_options_size(input, *options);
    }
  }
  return true;
}

bool _quv_mips_elf_always_size_sections(quv *output, quv_link_info &info) {
  if (quv_section *reginfo = quv_get_section_by_name(output, ".reginfo")) {
    // The inputs' records are combined into one, so the output needs room for one and not for
    // their sum.
    reginfo->size = MIPS_REGINFO32_SIZE;
  }
  return keep_walkable_options(info) && mips_elf_size_stubs(output, info);
}

bool _quv_mips_elf_size_dynamic_sections(quv *output, quv_link_info &info) {
  const bool is_dynamic = mips_hash_table(info).dynamic_sections_made;
  if (is_dynamic && info.executable) set_interpreter(output, info);
  if (is_dynamic && !define_plt_symbol(info)) return false;
  if (!mips_elf_settle_paged_symbols(info)) return false;
  // Comes before the stubs are estimated, because it can enter new symbols in the dynamic table,
  // and their number decides the size of a stub. It also lowers got_area, which has to be settled
  // before the GOT is laid out.
  if (!mips_link_hash_traverse(info,
                               [&](auto *symbol) { return allocate_dynrelocs(info, *symbol); })) {
    return false;
  }

  // The GOT's size depends on that of the stubs, and splitting it rules some of them out.
  estimate_lazy_stubs(output, info);
  if (!mips_elf_lay_out_got(output, info)) return false;
  lay_out_lazy_stubs(info);
  // Needs the final sizes, so it follows the layout of the GOT and the stubs.
  allocate_contents(output, info);
  // Runs last because the tags depend on which sections turned out empty and on the DF_TEXTREL
  // that the steps above may have set. The dynamic table is not among the sections allocated
  // above, so it can still grow.
  return !is_dynamic || add_dynamic_tags(output, info);
}
