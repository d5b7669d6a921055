// The ELF data that hangs on a handle, on each of its sections and on each of its symbols.
//
// A back end extends the handle's and the section's record by deriving from them. The accessors
// trust that the handle is an ELF object or core file.
#pragma once

#include <algorithm>
#include <cstdlib>

#include <functional>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

#include "quv/elf/attributes.h"
#include "quv/elf/backend.h"

class dwarf1_stash;
class dwarf2_stash;
class elf_strtab_hash;
struct eh_cie_fde;
struct elf_function_index;
struct elf_input_symbol_index;
struct elf_header_scan;
struct stab_find_info;

/// Which back end's extension of `elf_obj_tdata` a handle has.
enum elf_object_id { GENERIC_ELF_TDATA = 0, MIPS_ELF_TDATA = 5 };

/// The value of `program_header_size` until it has been worked out.
inline constexpr quv_size_type elf_size_unknown = ~quv_size_type{0};

/// One program header to be written.
struct elf_segment_map {
  uint32_t p_type = PT_NULL;
  uint32_t p_flags = 0;
  quv_vma p_paddr = 0;
  quv_vma vaddr_offset = 0;  ///< How far the first section lies into the segment.
  quv_vma p_align = 0;
  quv_vma segment_size = 0;
  quv_vma headers_size = 0;
  bool flags_valid = false;
  bool paddr_valid = false;
  bool align_valid = false;
  bool size_valid = false;
  bool has_file_header = false;
  bool has_program_headers = false;
  std::vector<quv_section *> sections = {};
};

struct elf_free_block {
  void operator()(void *block) const { std::free(block); }
};

/// The headers of the dynamic tables and of the extended section indexes of a file of very many
/// sections.
struct elf_rare_headers {
  elf_internal_shdr dynsymtab_hdr, dynstrtab_hdr, dynversym_hdr, dynverref_hdr, dynverdef_hdr;
  elf_internal_shdr symtab_shndx_hdr;
};

/// What only a handle being written uses. A link reads thousands of inputs for the one output it
/// writes, so this is a record of its own.
struct elf_output_tdata {
  elf_output_tdata();
  ~elf_output_tdata();

  std::vector<elf_segment_map> segment_map;     ///< Cleared to have it rebuilt.
  std::unique_ptr<elf_strtab_hash> strtab_ptr;  ///< The section names.
  std::vector<quv_symbol *> section_syms;       ///< By `quv_section::index`.
  std::function<bool(quv *)> after_write_object_contents;
};

/// What few of the handles a link opens use: a core file's process, the state of line lookups,
/// what garbage collection of virtual tables and local GOT entries keeps. A link reads thousands of
/// inputs, so this is a record of its own.
struct elf_obj_extras {
  int core_signal = 0;
  int core_pid = 0;
  int core_lwpid = 0;
  const char *core_program = nullptr;
  const char *core_command = nullptr;

  // The state of the line lookups, in the handle's pool.
  stab_find_info *line_info = nullptr;
  dwarf1_stash *dwarf1_find_line_info = nullptr;
  dwarf2_stash *dwarf2_find_line_info = nullptr;
  elf_function_index *function_index = nullptr;

  std::vector<elf_link_hash_entry *> sorted_definitions;  ///< For finding virtual tables.
  std::vector<quv_signed_vma> local_got;  ///< Reference counts of local symbols, later offsets.
};

struct elf_section_data;

/// The header of each section index. A handle being written grows its table; one being read has
/// as many headers as its file, and keeps their slots in its pool, which spares an allocation of
/// the heap for every input.
class elf_header_slots {
public:
  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  elf_internal_shdr *&operator[](size_t index) const { return slots_[index]; }
  elf_internal_shdr *&front() const { return slots_.front(); }
  elf_internal_shdr **data() const { return slots_.data(); }
  elf_internal_shdr **begin() const { return slots_.data(); }
  elf_internal_shdr **end() const { return slots_.data() + slots_.size(); }

  /// Takes `slots`, which outlive the handle's records, for those of a file being read.
  void place(std::span<elf_internal_shdr *> slots) {
    grown_ = {};
    slots_ = slots;
  }
  /// Keeps the first `count`.
  void truncate(size_t count) { slots_ = slots_.first(std::min(count, slots_.size())); }

  void push_back(elf_internal_shdr *header) {
    if (slots_.data() != grown_.data()) grown_.assign(begin(), end());
    grown_.push_back(header);
    slots_ = grown_;
  }
  void assign(size_t count, elf_internal_shdr *header) {
    grown_.assign(count, header);
    slots_ = grown_;
  }

private:
  std::vector<elf_internal_shdr *> grown_;
  std::span<elf_internal_shdr *> slots_;
};

struct elf_obj_tdata : quv_format_data {
  elf_obj_tdata();
  ~elf_obj_tdata() override;

  elf_internal_ehdr elf_header;
  elf_header_slots elf_sect_ptr;
  /// Where the headers read from an input live until its sections are made; from malloc, so that
  /// no header is set to its defaults before it is read. Then each section's record holds its
  /// header, and the few without a record of their own are in the handle's pool.
  std::unique_ptr<elf_internal_shdr, elf_free_block> header_storage;
  elf_header_scan *header_scan = nullptr;  ///< Only while an input's sections are being made.
  std::vector<elf_internal_phdr> phdr;
  unsigned num_locals = 0;
  unsigned num_globals = 0;

  // The tables that are no sections of the handle, or not only, and their indexes (0: none).
  elf_internal_shdr symtab_hdr, shstrtab_hdr, strtab_hdr;
  // Those that a relocatable input never has are made when first written to; each reads as an
  // empty header until then.
  const elf_internal_shdr &dynsymtab_hdr() const { return rare_headers().dynsymtab_hdr; }
  const elf_internal_shdr &dynstrtab_hdr() const { return rare_headers().dynstrtab_hdr; }
  const elf_internal_shdr &dynversym_hdr() const { return rare_headers().dynversym_hdr; }
  const elf_internal_shdr &dynverref_hdr() const { return rare_headers().dynverref_hdr; }
  const elf_internal_shdr &dynverdef_hdr() const { return rare_headers().dynverdef_hdr; }
  const elf_internal_shdr &symtab_shndx_hdr() const { return rare_headers().symtab_shndx_hdr; }
  elf_internal_shdr &dynsymtab_hdr() { return rare_headers().dynsymtab_hdr; }
  elf_internal_shdr &dynstrtab_hdr() { return rare_headers().dynstrtab_hdr; }
  elf_internal_shdr &dynversym_hdr() { return rare_headers().dynversym_hdr; }
  elf_internal_shdr &dynverref_hdr() { return rare_headers().dynverref_hdr; }
  elf_internal_shdr &dynverdef_hdr() { return rare_headers().dynverdef_hdr; }
  elf_internal_shdr &symtab_shndx_hdr() { return rare_headers().symtab_shndx_hdr; }
  unsigned symtab_section = 0, shstrtab_section = 0, strtab_section = 0, dynsymtab_section = 0;
  unsigned symtab_shndx_section = 0;
  unsigned dynversym_section = 0, dynverdef_section = 0, dynverref_section = 0;

  file_ptr next_file_pos = 0;
  quv_vma gp = 0;
  unsigned gp_size = 0;

  /// The link symbols of an input's symbols, counted from the first global one.
  std::span<elf_link_hash_entry *> sym_hashes;
  /// An input's, when a link keeps them: in the handle's pool (see `elf_keep_local_syms`).
  std::span<elf_internal_sym> local_syms;
  elf_input_symbol_index *symbuf = nullptr;  ///< An input's definitions by section, once needed.
  const char *dt_name = nullptr;             ///< A shared object's name in DT_NEEDED.
  const char *dt_audit = nullptr;
  quv_size_type program_header_size = elf_size_unknown;

  quv_section *eh_frame_hdr = nullptr;  ///< The section for an output's PT_GNU_EH_FRAME.
  unsigned cverdefs = 0;
  unsigned cverrefs = 0;
  unsigned stack_flags = 0;  ///< Of an output's PT_GNU_STACK; 0 for none.
  /// What each section of an input takes from the handle's pool: its record and the back end's
  /// section data (its symbol waits for a use).
  unsigned section_pool_size;
  /// Makes the back end's section data of a section read from a header, at `place`, and returns
  /// it: for a handle being read, which takes the section and its data as one block.
  elf_section_data *(*make_read_section_data)(void *place, const elf_internal_shdr &header,
                                              unsigned index);
  std::vector<elf_internal_verdef> verdef;  ///< By version index less one.
  std::vector<elf_internal_verneed> verref;
  /// The header flags of an input's sections made from headers, together: a pass over the
  /// sections that have a flag passes over no other input's.
  uint64_t section_header_flags = 0;
  quv_section *eh_frame_section = nullptr;  ///< An input's .eh_frame.
  unsigned dyn_lib_class = 0;               ///< How a shared object entered the link.
  bool linker = false;                      ///< The linker is writing this handle.
  bool bad_symtab = false;  ///< Local and global symbols are mixed, whatever `sh_info` says.
  bool flags_init = false;  ///< `e_flags` has been set.
  elf_object_attributes attributes;
  std::vector<quv_byte> build_id;
  bool has_osabi_symbols = false;
  elf_object_id object_id = GENERIC_ELF_TDATA;

  /// Made when first asked for; reads as empty until then.
  elf_output_tdata &output();
  const elf_output_tdata &output() const;
  elf_obj_extras &extras();
  const elf_obj_extras &extras() const;
  /// Null until made.
  elf_obj_extras *extras_if_made() { return extras_.get(); }

private:
  const elf_rare_headers &rare_headers() const;
  elf_rare_headers &rare_headers();

  std::unique_ptr<elf_rare_headers> rare_headers_;
  std::unique_ptr<elf_output_tdata> output_;
  std::unique_ptr<elf_obj_extras> extras_;
};

/// What only a section being written uses. A link reads thousands of sections for each one it
/// writes, so this is a record of its own: a section being written gets it when made, one being
/// read when first written to (see `elf_output_data`).
struct elf_section_output_data {
  unsigned rel_count = 0;  ///< Output relocations written to each table so far.
  unsigned rel_count2 = 0;
  unsigned rel_idx = 0;  ///< The header indexes of the section's relocation tables, or 0.
  unsigned rel_idx2 = 0;
  int dynindx = 0;  ///< The section symbol's dynamic index, or 0.
  /// The link symbol of each relocation that is against a global one.
  std::span<elf_link_hash_entry *> rel_hashes;
  quv_symbol *group_signature = nullptr;  ///< Of a group section.
};

/// What few of a link's sections have: a link order, dynamic relocations, exception frames, a
/// second relocation table, a group, a record of how the link edits them. An
/// input's sections are many, so this is a record of its own, made on first use (see
/// `elf_rare_data`).
struct elf_section_rare_data {
  quv_section *linked_to = nullptr;  ///< What SHF_LINK_ORDER refers to.
  quv_section *sreloc = nullptr;     ///< The dynamic relocations that serve this section.
  eh_cie_fde *fde_list = nullptr;    ///< The frame descriptions of a code section.
  /// The header of a second relocation section, when the section has relocations of both forms.
  elf_internal_shdr *rel_hdr2 = nullptr;
  const char *group_name = nullptr;  ///< Of a group's member.
  quv_section *sec_group = nullptr;  ///< A member's group section.
  /// The members of a group form a ring, and the group section points into it.
  quv_section *next_in_group = nullptr;
  void *sec_info = nullptr;  ///< The record of the kind that `sec_info_type` names.
  /// What only a section being written uses (see `elf_output_data`).
  elf_section_output_data *output = nullptr;
  /// Bytes a back end keeps for the section.
  mutable_byte_span private_bytes;
};

struct elf_section_data {
  elf_section_data() = default;
  /// The record of a section read from the header of that index.
  elf_section_data(const elf_internal_shdr &header, unsigned index)
      : this_hdr(header), this_idx(index) {}

  elf_internal_shdr this_hdr;
  /// The header of its relocation section, in the handle's pool: most sections of an input have
  /// none, so it is made when read or first written to. Read it through `elf_rel_hdr`, fill it in
  /// through `elf_rel_hdr_to_write`.
  elf_internal_shdr *rel_hdr = nullptr;
  unsigned this_idx = 0;
  std::span<elf_internal_rela> relocs;  ///< An input's relocations, when they are kept.
  /// In the handle's pool: what a section being written uses, the second relocation header, the
  /// group and the editing record are there too. Read it through `elf_rare_data`.
  elf_section_rare_data *rare = nullptr;
};

struct elf_symbol_type : quv_symbol {
  elf_internal_sym elf_sym;
  uint16_t version = 0;  ///< The entry of the version-symbol section.
};

inline elf_obj_tdata *elf_tdata(const quv *file) { return quv_tdata<elf_obj_tdata>(file); }

/// Keeps a copy of an input's local symbols for the handle's life, where `local_syms` shows them.
/// The input's pool has room set aside for them (see the header scan).
inline void elf_keep_local_syms(quv *input, std::span<const elf_internal_sym> symbols) {
  elf_tdata(input)->local_syms = input->memory.copy_array(symbols);
}
inline elf_internal_ehdr &elf_header(const quv *file) { return elf_tdata(file)->elf_header; }
inline unsigned elf_numsections(const quv *file) { return elf_tdata(file)->elf_sect_ptr.size(); }

/// Makes a back end's section data, a `Data`, at `place` (see
/// `elf_obj_tdata::make_read_section_data`).
template <typename Data>
elf_section_data *elf_make_read_section_data(void *place, const elf_internal_shdr &header,
                                             unsigned index) {
  // The pool keeps no finaliser for a record made in place.
  static_assert(std::is_trivially_destructible_v<Data>);
  return new (place) Data(header, index);
}

/// Whether the handle has ELF data: it is of an ELF vector, and no archive.
inline bool elf_has_tdata(const quv *file) {
  return file != nullptr && quv_is_elf(file) && file->format != quv_archive && file->tdata;
}

/// Null for a shared section, and for one that a back end made without the new-section hook.
inline elf_section_data *elf_data(const quv_section *section) {
  return static_cast<elf_section_data *>(section->used_by_quv);
}

elf_section_output_data &elf_make_output_data(quv_section *section);

/// The section's data for writing it, made now if need be.
inline elf_section_output_data &elf_output_data(quv_section *section) {
  const elf_section_rare_data *rare = elf_data(section)->rare;
  return rare != nullptr && rare->output != nullptr ? *rare->output : elf_make_output_data(section);
}
/// The same to read, all zero for a section never written to.
inline const elf_section_output_data &elf_output_data(const quv_section *section) {
  static constexpr elf_section_output_data none;
  const elf_section_rare_data *rare = elf_data(section)->rare;
  return rare != nullptr && rare->output != nullptr ? *rare->output : none;
}

/// The header of the section's relocations, all zero for a section that has none.
inline const elf_internal_shdr &elf_rel_hdr(const quv_section *section) {
  static constexpr elf_internal_shdr none;
  const elf_internal_shdr *own = elf_data(section)->rel_hdr;
  return own != nullptr ? *own : none;
}

/// The section's rare members, all empty for a section that has none.
inline const elf_section_rare_data &elf_rare_data(const elf_section_data &data) {
  static constexpr elf_section_rare_data none;
  return data.rare != nullptr ? *data.rare : none;
}
inline const elf_section_rare_data &elf_rare_data(const quv_section *section) {
  return elf_rare_data(*elf_data(section));
}

elf_section_rare_data &elf_make_rare_data(quv_section *section);

/// The same to fill in, made now if need be.
inline elf_section_rare_data &elf_rare_data_to_write(quv_section *section) {
  elf_section_rare_data *own = elf_data(section)->rare;
  return own != nullptr ? *own : elf_make_rare_data(section);
}

elf_internal_shdr &elf_make_rel_hdr(quv_section *section);

/// The same to fill in, made now if need be.
inline elf_internal_shdr &elf_rel_hdr_to_write(quv_section *section) {
  elf_internal_shdr *own = elf_data(section)->rel_hdr;
  return own != nullptr ? *own : elf_make_rel_hdr(section);
}

inline uint32_t &elf_section_type(const quv_section *section) {
  return elf_data(section)->this_hdr.sh_type;
}
inline quv_vma &elf_section_flags(const quv_section *section) {
  return elf_data(section)->this_hdr.sh_flags;
}

/// The ELF record of a symbol; null for a synthetic one and for one of another format.
inline elf_symbol_type *elf_symbol_from(quv_symbol *symbol) {
  const bool is_elf = elf_has_tdata(symbol->the_quv) && !(symbol->flags & QSF_SYNTHETIC);
  return is_elf ? static_cast<elf_symbol_type *>(symbol) : nullptr;
}
inline const elf_symbol_type *elf_symbol_from(const quv_symbol *symbol) {
  return elf_symbol_from(const_cast<quv_symbol *>(symbol));
}

/// Whether addresses in the handle's symbols and relocations are absolute.
inline bool elf_is_linked(const quv *file) { return (file->flags & (EXEC_P | DYNAMIC)) != 0; }

/// The set-format operations of vectors that add nothing to the ELF data.
bool quv_elf_make_generic_object(quv *file);
bool quv_elf_mkcorefile(quv *file);

bool _quv_elf_set_arch_mach(quv *file, quv_architecture arch, unsigned long machine);
