/*
 * Lays out an ELF file and writes it. The first write of section contents, or else the closing
 * write, fills in the headers, numbers the sections and assigns offsets, then sets
 * `output_has_begun` so that this happens once. Contents then go straight to their section's
 * offset. The closing write adds the relocations, the cached contents and the section names, and
 * leaves the headers to the end because earlier steps still change them. The checksum pass encodes
 * the same headers but hands them to a callback.
 */
#include "quv/elf/output.h"

#include <algorithm>

#include "quv/elf/class.h"
#include "quv/elf/elf.h"
#include "quv/elf/output_steps.h"

namespace {

uint16_t file_type(const quv *file) {
  // Tested first, so a file with both flags, such as a position-independent executable, becomes
  // ET_DYN.
  if (file->flags & DYNAMIC) return ET_DYN;
  if (file->flags & EXEC_P) return ET_EXEC;
  return file->format == quv_core ? ET_CORE : ET_REL;
}

void prepare_file_header(quv *file) {
  const elf_size_info &sizes = elf_sizes(file);
  elf_internal_ehdr &header = elf_header(file);
  header.e_ident[EI_MAG0] = ELFMAG0;
  header.e_ident[EI_MAG1] = ELFMAG1;
  header.e_ident[EI_MAG2] = ELFMAG2;
  header.e_ident[EI_MAG3] = ELFMAG3;
  header.e_ident[EI_CLASS] = sizes.elfclass;
  header.e_ident[EI_DATA] = quv_big_endian(file) ? ELFDATA2MSB : ELFDATA2LSB;
  header.e_ident[EI_VERSION] = sizes.ev_current;
  header.e_type = file_type(file);
  header.e_machine =
      quv_get_arch(file) == quv_arch_unknown ? EM_NONE : elf_backend(file).elf_machine_code;
  header.e_version = sizes.ev_current;
  header.e_entry = file->start_address;
  header.e_ehsize = sizes.sizeof_ehdr;
  header.e_shentsize = sizes.sizeof_shdr;
  header.e_phoff = header.e_phentsize = header.e_phnum = 0;
}

bool prepare_section_headers(quv *file, quv_link_info *info) {
  elf_obj_tdata &elf = *elf_tdata(file);
  // A fresh name table also marks the handle as prepared: the closing write does nothing more when
  // it finds this pointer null.
  elf.output().strtab_ptr = std::make_unique<elf_strtab_hash>();
  elf.symtab_hdr.sh_name = elf.output().strtab_ptr->add(".symtab");
  elf.strtab_hdr.sh_name = elf.output().strtab_ptr->add(".strtab");
  elf.shstrtab_hdr.sh_name = elf.output().strtab_ptr->add(".shstrtab");
  for (quv_section *section : quv_sections(file)) {
    if (!elf_fake_sections(file, section)) return false;
  }
  if (!elf_assign_section_numbers(file, info)) return false;
  elf.shstrtab_hdr.sh_type = SHT_STRTAB;
  // Read only after the sections have been set up and numbered, so that names added by those steps
  // are counted.
  elf.shstrtab_hdr.sh_size = elf.output().strtab_ptr->size();
  elf.shstrtab_hdr.sh_addralign = 1;
  return true;
}

bool place_symbol_table(quv *file, const quv_strtab_hash &names) {
  elf_obj_tdata &elf = *elf_tdata(file);
  for (elf_internal_shdr *table : {&elf.symtab_hdr, &elf.symtab_shndx_hdr(), &elf.strtab_hdr}) {
    if (table->sh_size == 0) continue;
    // Each table starts from the position that the previous one left, so the order of the list is
    // the order in the file.
    elf.next_file_pos = _quv_elf_assign_file_position_for_section(*table, elf.next_file_pos, true);
  }
  return quv_elf_positions_fit(file) && quv_seek(file, elf.strtab_hdr.sh_offset, SEEK_SET) == 0 &&
         names.emit(file);
}

bool write_cached_contents(quv *file) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  const auto process = elf_backend(file).section_processing;
  for (elf_internal_shdr *header : std::span(elf.elf_sect_ptr).subspan(1)) {
    // The hook runs before the test for contents, so it also sees headers that have none and can
    // still change what is written.
    if (process && !process(file, *header)) return false;
    if (header->contents == nullptr) continue;
    if (!quv_write_at(file, header->sh_offset, {header->contents, header->sh_size})) return false;
  }
  return quv_seek(file, elf.shstrtab_hdr.sh_offset, SEEK_SET) == 0 &&
         elf.output().strtab_ptr->emit(file);
}

/// The file header as a file holds it: the first section header has the counts that do not fit.
byte_vector encode_file_header(const quv *file, elf_internal_ehdr header) {
  // Works on a copy, so the handle keeps the full counts. With 70000 program headers the field
  // gets PN_XNUM, and with 70000 sections `e_shnum` becomes 0; `quv_elf_write_shdrs_and_ehdr` puts
  // the real numbers in the first section header.
  header.e_phnum = std::min(header.e_phnum, PN_XNUM);
  if (header.e_shnum >= SHN_FILE_LORESERVE) header.e_shnum = 0;
  if (header.e_shstrndx >= SHN_FILE_LORESERVE) header.e_shstrndx = SHN_FILE_XINDEX;
  byte_vector record(elf_sizes(file).sizeof_ehdr);
  elf_sizes(file).swap_ehdr_out(file, header, record);
  return record;
}

byte_vector encode_program_headers(const quv *file, std::span<const elf_internal_phdr> headers) {
  const elf_size_info &sizes = elf_sizes(file);
  byte_vector table(headers.size() * sizes.sizeof_phdr);
  for (size_t i = 0; i < headers.size(); ++i) {
    // Entry i fills its own slice: with the 56-byte entries of 64-bit ELF, the third starts at
    // byte 112.
    sizes.swap_phdr_out(file, headers[i], std::span(table).subspan(i * sizes.sizeof_phdr));
  }
  return table;
}

}  // namespace

bool _quv_elf_compute_section_file_positions(quv *file, quv_link_info *info) {
  if (file->output_has_begun) return true;
  const elf_backend_data &backend = elf_backend(file);
  if (backend.begin_write_processing) backend.begin_write_processing(file, info);
  prepare_file_header(file);
  // Runs after the generic fields are filled in, so a back end can override them.
  if (backend.post_process_headers) backend.post_process_headers(file, info);
  if (!prepare_section_headers(file, info)) return false;

  // A link writes the symbols and the groups itself, later.
  const bool needs_symbols = info == nullptr && elf_wants_symbol_table(file, info);
  quv_strtab_hash names;
  if (needs_symbols && !elf_build_symbol_table(file, names)) return false;
  // Needs the section numbers and the symbol table made above: a group lists its members by
  // section index and may name its signature by symbol index.
  if (info == nullptr) {
    for (quv_section *section : quv_sections(file)) {
      if (!quv_elf_set_group_contents(file, section)) return false;
    }
  }

  if (!assign_file_positions_except_relocs(file, info)) return false;
  if (needs_symbols && !place_symbol_table(file, names)) return false;
  // Set only on success; after a failure the next call goes through the preparation again.
  file->output_has_begun = true;
  return true;
}

bool _quv_elf_set_section_contents(quv *file, quv_section *section, byte_span data,
                                   file_ptr offset) {
  // Once the output has begun its positions are settled: asked of every input section written.
  if (!file->output_has_begun && !_quv_elf_compute_section_file_positions(file, nullptr)) {
    return false;
  }
  // A section that has no room in the file must not overwrite its neighbours.
  const elf_section_data &elf = *elf_data(section);
  // The data is dropped and the call still succeeds. Index 0 means that the section was given no
  // header.
  if (elf.this_hdr.sh_type == SHT_NOBITS || elf.this_idx == 0) return true;
  return quv_write_at(file, elf.this_hdr.sh_offset + offset, data);
}

bool _quv_elf_write_object_contents(quv *file) {
  // Lays out a file for which no contents were ever written; otherwise it returns at once.
  if (!_quv_elf_compute_section_file_positions(file, nullptr)) return false;
  const elf_backend_data &backend = elf_backend(file);
  // Const, so that `output()` below reads the empty record rather than making one.
  const elf_obj_tdata &elf = *elf_tdata(file);
  // A file that was opened for update keeps the headers that it has.
  if (elf.output().strtab_ptr == nullptr) return true;

  for (quv_section *section : quv_sections(file)) {
    const bool has_relocs = (section->flags & SEC_RELOC) && section->reloc_count != 0;
    if (has_relocs && section->orelocation && !backend.size_info->write_relocs(file, section)) {
      return false;
    }
  }
  // Must come before the cached contents are written, since those go to the `sh_offset` of each
  // header.
  if (!_quv_elf_assign_file_positions_for_relocs(file)) return false;
  if (!write_cached_contents(file)) return false;
  // The last hook before the headers are encoded, so changes it makes to them still reach the
  // file.
  if (backend.final_write_processing) backend.final_write_processing(file, elf.linker);
  if (!backend.size_info->write_shdrs_and_ehdr(file)) return false;
  // Runs once the headers are in the file, and its failure fails the whole write.
  return !elf.output().after_write_object_contents ||
         elf.output().after_write_object_contents(file);
}

// Writes at the handle's current position, so the caller must seek first.
bool quv_elf_write_out_phdrs(quv *file, std::span<const elf_internal_phdr> headers) {
  return quv_write(file, encode_program_headers(file, headers));
}

bool quv_elf_write_shdrs_and_ehdr(quv *file) {
  const elf_size_info &sizes = elf_sizes(file);
  const elf_internal_ehdr &header = elf_header(file);
  const auto &sections = elf_tdata(file)->elf_sect_ptr;
  elf_internal_shdr &first = *sections.front();
  // These must be stored before the loop below encodes the first header. They use the same limits
  // as `encode_file_header`, so a reader that finds a marker there finds the number here.
  if (header.e_phnum >= PN_XNUM) first.sh_info = header.e_phnum;
  if (header.e_shnum >= SHN_FILE_LORESERVE) first.sh_size = header.e_shnum;
  if (header.e_shstrndx >= SHN_FILE_LORESERVE) first.sh_link = header.e_shstrndx;

  // A size or offset past its field, which would wrap, fails the file rather than being written.
  ufile_ptr widest = 0;
  byte_vector table(sections.size() * sizes.sizeof_shdr);
  for (size_t i = 0; i < sections.size(); ++i) {
    // Joining the values with OR keeps every high bit: against a limit of 0xffffffff, a single
    // 0x100000000 among small values is enough to exceed it, while values that all fit never do.
    widest |= static_cast<ufile_ptr>(sections[i]->sh_offset) | sections[i]->sh_size;
    sizes.swap_shdr_out(file, *sections[i], std::span(table).subspan(i * sizes.sizeof_shdr));
  }
  for (const elf_internal_phdr &segment : elf_tdata(file)->phdr)
    widest |= segment.p_offset | segment.p_filesz | segment.p_memsz;
  // Checked before either write below, so an oversized file gets no headers.
  if (widest > quv_elf_largest_field(file)) return quv_fail(quv_error_file_too_big);
  if (!quv_elf_positions_fit(file)) return false;
  return quv_write_at(file, 0, encode_file_header(file, header)) &&
         quv_write_at(file, header.e_shoff, table);
}

// Passes the pieces in a fixed order: file header, program headers, then each section header
// followed by its contents. The table offsets and each `sh_offset` are passed as zero, so they do
// not affect the result, but the program headers keep theirs. On a failed read the callback has
// already had the earlier pieces.
bool quv_elf_checksum_contents(quv *file, function_ref<void(byte_span)> process) {
  const elf_obj_tdata &elf = *elf_tdata(file);
  elf_internal_ehdr file_header = elf.elf_header;
  file_header.e_phoff = file_header.e_shoff = 0;
  process(encode_file_header(file, file_header));
  process(encode_program_headers(file, elf.phdr));

  // One buffer serves all the section headers, so the callback must not keep the span.
  byte_vector record(elf_sizes(file).sizeof_shdr);
  for (const elf_internal_shdr *section : elf.elf_sect_ptr) {
    elf_internal_shdr header = *section;
    header.sh_offset = 0;
    elf_sizes(file).swap_shdr_out(file, header, record);
    process(record);
    if (header.sh_type == SHT_NULL || header.sh_type == SHT_NOBITS || header.sh_size == 0) continue;
    if (header.contents != nullptr) {
      process({header.contents, header.sh_size});
      continue;
    }
    // Uses the real offset from `section`, as the copy's was cleared. Contents that are not cached
    // must therefore already be in the file.
    const auto contents = quv_read_bytes(file, section->sh_offset, header.sh_size);
    if (!contents) return false;
    process(*contents);
  }
  return true;
}

void _quv_elf_set_osabi(quv *file) {
  const int osabi = elf_backend(file).elf_osabi;
  // The symbols matter only when the back end names no ABI of its own: ELFOSABI_NONE then becomes
  // ELFOSABI_LINUX, while any other value stays. Call it before the file header is encoded.
  const bool needs_extensions = osabi == ELFOSABI_NONE && elf_tdata(file)->has_osabi_symbols;
  elf_header(file).e_ident[EI_OSABI] = needs_extensions ? ELFOSABI_LINUX : osabi;
}
