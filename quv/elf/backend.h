// What the generic ELF code knows of a class and of a processor.
//
// The generic code never names a processor: it reads the `elf_backend_data` of the handle's vector
// and calls its hooks. A hook that is null by default is optional; the others start out as the
// generic operation. A hook that answers false fails the operation that called it.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "pallum/function_ref.h"
#include "quv/core/arch.h"
#include "quv/core/byte_access.h"
#include "quv/elf/records.h"

struct ecoff_debug_swap;
struct elf_link_hash_entry;
struct elf_reloc_cookie;

/// One ELF class: its record sizes, and the operations that depend on them. A converter's span
/// begins at the record and may be longer; a relocation record stands for `int_rels_per_ext_rel`
/// host relocations.
struct elf_size_info {
  uint8_t sizeof_ehdr, sizeof_phdr, sizeof_shdr, sizeof_rel, sizeof_rela, sizeof_sym, sizeof_dyn;
  uint8_t sizeof_note, sizeof_hash_entry;
  uint8_t int_rels_per_ext_rel;
  uint8_t arch_size;
  uint8_t log_file_align;
  uint8_t elfclass;
  uint8_t ev_current;

  // The file header's converters leave the escapes of extended numbering to their callers.
  elf_internal_ehdr (*swap_ehdr_in)(const quv *, byte_span record);
  void (*swap_ehdr_out)(const quv *, const elf_internal_ehdr &, mutable_byte_span record);
  elf_internal_shdr (*swap_shdr_in)(const quv *, byte_span record);
  void (*swap_shdr_out)(const quv *, const elf_internal_shdr &, mutable_byte_span record);
  elf_internal_phdr (*swap_phdr_in)(const quv *, byte_span record);
  void (*swap_phdr_out)(const quv *, const elf_internal_phdr &, mutable_byte_span record);

  /// Writes program headers at the handle's position.
  bool (*write_out_phdrs)(quv *, std::span<const elf_internal_phdr>);
  bool (*write_shdrs_and_ehdr)(quv *);
  /// Hands `process` everything that identifies a written file, leaving out file positions.
  bool (*checksum_contents)(quv *, function_ref<void(byte_span)> process);
  /// Builds the records of the section's `orelocation` as the contents of its `rel_hdr`.
  bool (*write_relocs)(quv *, quv_section *);
  /// `shndx` is the symbol's entry of the extended index table, or empty when there is none.
  /// Reading fails when the symbol needs one and has none.
  bool (*swap_symbol_in)(const quv *, byte_span record, byte_span shndx, elf_internal_sym &);
  void (*swap_symbol_out)(const quv *, const elf_internal_sym &, mutable_byte_span record,
                          mutable_byte_span shndx);
  /// Fills the section's `relocation`.
  bool (*slurp_reloc_table)(quv *, quv_section *, quv_symbol_table, bool dynamic);
  std::optional<quv_symbol_table> (*slurp_symbol_table)(quv *, bool dynamic);
  elf_internal_dyn (*swap_dyn_in)(const quv *, byte_span record);
  void (*swap_dyn_out)(const quv *, const elf_internal_dyn &, mutable_byte_span record);
  void (*swap_reloc_in)(const quv *, byte_span record, elf_internal_rela *);
  void (*swap_reloc_out)(const quv *, const elf_internal_rela *, mutable_byte_span record);
  void (*swap_reloca_in)(const quv *, byte_span record, elf_internal_rela *);
  void (*swap_reloca_out)(const quv *, const elf_internal_rela *, mutable_byte_span record);

  uint32_t r_sym(quv_vma info) const {
    return arch_size == 32 ? elf32_r_sym(info) : elf64_r_sym(info);
  }
  uint32_t r_type(quv_vma info) const {
    return arch_size == 32 ? elf32_r_type(info) : elf64_r_type(info);
  }
  quv_vma r_info(uint64_t symbol, uint32_t type) const {
    return arch_size == 32 ? elf32_r_info(symbol, type) : elf64_r_info(symbol, type);
  }
};

/// How the rest of a name may look after a special section's prefix.
enum class elf_name_match {
  exact,
  prefix,         ///< Anything may follow.
  dotted_prefix,  ///< Nothing follows, or a '.' and anything.
  with_suffix,    ///< Anything may follow, but the name ends in the entry's suffix.
};

/// The type and flags that a section gets from its name.
struct elf_special_section {
  std::string_view prefix;
  elf_name_match match;
  uint32_t type;
  quv_vma flags;
  std::string_view suffix = {};
};

enum elf_reloc_type_class {
  reloc_class_normal,
  reloc_class_relative,
  reloc_class_plt,
  reloc_class_copy,
};

/// What to do about relocations against a discarded section.
enum : unsigned { ACTION_COMPLAIN = 1, ACTION_PRETEND = 2 };

enum irix_compat_t { ict_none, ict_irix5, ict_irix6 };

/// What becomes of a symbol on its way to the output.
enum class elf_symbol_output { failed, written, left_out };

/// The outcome of relocating a section.
enum class elf_relocate_result { failed, done, emit_relocations };

/// An input symbol on its way into a link. A hook may change any of it; a null name skips it.
struct elf_added_symbol {
  elf_internal_sym &sym;
  const char *&name;
  flagword &flags;
  quv_section *&section;
  quv_vma &value;
};

/// The symbols that a symbol hook can act on: every one, or only those with a reserved section
/// index, a name that starts with `leading` (when not NUL) or any of the `other` bits of
/// `st_other`. The rest are entered or written without the call.
struct elf_symbol_hook_filter {
  bool every = true;
  char leading = '\0';
  uint8_t other = 0;

  bool wants(const elf_internal_sym &sym, const char *name) const {
    return every || sym.st_shndx >= SHN_LORESERVE || (sym.st_other & other) != 0 ||
           (leading != '\0' && name[0] == leading);
  }
};

/// An input section ready to be relocated.
struct elf_relocation_input {
  quv *input;
  quv_section *section;
  mutable_byte_span contents;
  std::span<elf_internal_rela> relocs;
  std::span<elf_internal_sym> local_syms;
  std::span<quv_section *> local_sections;  ///< One for each of `local_syms`; may hold nulls.
  /// Readies the symbols of the relocations from a position on, which may change the local
  /// symbols and sections and the link symbols they name; false fails the section. The back end
  /// asks once, before it applies any relocation from there on, or reports anything: only the
  /// relocations before it, each against a link symbol that is defined in a section that reaches
  /// the output and is not given by an expression (STT_RELC, STT_SRELC), may be applied without it.
  function_ref<bool(size_t first)> ready_symbols;
};

struct elf_encoded_address {
  quv_byte encoding;
  quv_vma value;
};

struct elf_memory_image {
  quv *handle;
  quv_vma load_base;
};

/// Fills the buffer from another process's memory; answers 0 or an error number.
using elf_memory_reader = function_ref<int(quv_vma address, mutable_byte_span buffer)>;

using elf_symbol_writer = function_ref<elf_symbol_output(const char *name, elf_internal_sym &,
                                                         quv_section *, elf_link_hash_entry *)>;

/// The section that a relocation against a global `entry` or a local `sym` keeps alive, or null.
using elf_gc_mark_hook_fn = quv_section *(*)(quv_section *, quv_link_info &,
                                             const elf_internal_rela &, elf_link_hash_entry *entry,
                                             const elf_internal_sym *sym);

// The generic hooks for reading and writing.

bool _quv_elf_make_section_from_shdr(quv *, elf_internal_shdr &, const char *name, unsigned index);
const elf_special_section *_quv_elf_get_sec_type_attr(quv *, const quv_section *);
bool _quv_elf_make_section_from_phdr(quv *, const elf_internal_phdr &, int index,
                                     const char *type_name);
bool _quv_elf_is_function_type(unsigned type);
elf_reloc_type_class _quv_elf_reloc_type_class(const elf_internal_rela &);
std::optional<elf_memory_image> _quv_elf_quv_from_remote_memory(quv *model, quv_vma header_address,
                                                                elf_memory_reader read);

// The generic hooks for linking, in quv/elf/link.

elf_link_hash_entry *_quv_elf_archive_symbol_lookup(quv *archive, quv_link_info &,
                                                    const char *name);
bool _quv_elf_link_omit_section_dynsym(quv *output, quv_link_info &, quv_section *);
bool _quv_elf_default_relocs_compatible(const quv_target *input, const quv_target *output);
void _quv_elf_gc_keep(quv_link_info &);
void quv_elf_gc_mark_dynamic_ref_symbol(elf_link_hash_entry *, quv_link_info &);
quv_section *_quv_elf_gc_mark_hook(quv_section *, quv_link_info &, const elf_internal_rela &,
                                   elf_link_hash_entry *, const elf_internal_sym *);
void _quv_elf_link_hash_copy_indirect(quv_link_info &, elf_link_hash_entry *direct,
                                      elf_link_hash_entry *indirect);
void _quv_elf_link_hash_hide_symbol(quv_link_info &, elf_link_hash_entry *, bool force_local);
bool _quv_elf_link_hash_fixup_symbol(quv_link_info &, elf_link_hash_entry *);
bool _quv_elf_link_output_relocs(quv *output, quv_section *input_section,
                                 const elf_internal_shdr &input_rel_hdr,
                                 std::span<elf_internal_rela> relocs,
                                 std::span<elf_link_hash_entry *> rel_hashes);
unsigned _quv_elf_default_action_discarded(const quv_section *);
unsigned _quv_elf_eh_frame_address_size(quv *, quv_section *);
bool _quv_elf_can_make_relative(quv *, quv_link_info &, quv_section *);
elf_encoded_address _quv_elf_encode_eh_address(quv *, quv_link_info &, quv_section *,
                                               quv_vma offset, quv_section *location_section,
                                               quv_vma location_offset);
bool _quv_elf_common_definition(const elf_internal_sym &);
unsigned _quv_elf_common_section_index(const quv_section *);
quv_section *_quv_elf_common_section(quv_section *);
bool _quv_elf_hash_symbol(const elf_link_hash_entry *);
quv_vma _quv_elf_default_got_elt_size(quv *output, quv_link_info &, elf_link_hash_entry *,
                                      quv *input, unsigned long local_index);

struct elf_backend_data {
  quv_architecture arch = quv_arch_unknown;
  int elf_machine_code = EM_NONE;  ///< EM_NONE marks the generic back end.
  int elf_osabi = ELFOSABI_NONE;
  quv_vma maxpagesize = 1;
  quv_vma minpagesize = 1;
  quv_vma commonpagesize = 1;
  flagword dynamic_sec_flags =
      SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_LINKER_CREATED;

  // Reading and writing.

  /// Set a relocation's howto; false, after a report, for an unknown type.
  bool (*info_to_howto)(quv *, arelent &, const elf_internal_rela &) = nullptr;
  bool (*info_to_howto_rel)(quv *, arelent &, const elf_internal_rela &) = nullptr;
  bool (*sym_is_global)(quv *, const quv_symbol *) = nullptr;
  /// False rejects the file.
  bool (*object_p)(quv *) = nullptr;
  void (*symbol_processing)(quv *, quv_symbol *) = nullptr;
  bool (*symbol_table_processing)(quv *, quv_symbol_table) = nullptr;
  unsigned (*get_symbol_type)(const elf_internal_sym &, unsigned proposed_type) = nullptr;
  elf_link_hash_entry *(*archive_symbol_lookup)(quv *, quv_link_info &,
                                                const char *) = _quv_elf_archive_symbol_lookup;
  bool (*name_local_section_symbols)(quv *) = nullptr;
  bool (*section_processing)(quv *, elf_internal_shdr &) = nullptr;
  bool (*section_from_shdr)(quv *, elf_internal_shdr &, const char *name,
                            unsigned index) = _quv_elf_make_section_from_shdr;
  bool (*section_flags)(flagword &, const elf_internal_shdr &) = nullptr;
  const elf_special_section *(*get_sec_type_attr)(quv *,
                                                  const quv_section *) = _quv_elf_get_sec_type_attr;
  bool (*section_from_phdr)(quv *, const elf_internal_phdr &, int index,
                            const char *type_name) = _quv_elf_make_section_from_phdr;
  bool (*fake_sections)(quv *, elf_internal_shdr &, quv_section *) = nullptr;
  /// The reserved index of one of the processor's own sections.
  std::optional<unsigned> (*section_from_quv_section)(quv *, const quv_section *) = nullptr;

  // Linking.

  bool (*add_symbol_hook)(quv *input, quv_link_info &, const elf_added_symbol &) = nullptr;
  elf_symbol_hook_filter add_symbol_hook_filter = {};
  /// The name and the entry may be null.
  elf_symbol_output (*link_output_symbol_hook)(quv_link_info &, const char *name,
                                               elf_internal_sym &, quv_section *input_section,
                                               elf_link_hash_entry *) = nullptr;
  elf_symbol_hook_filter link_output_symbol_hook_filter = {};
  bool (*create_dynamic_sections)(quv *dynamic_owner, quv_link_info &) = nullptr;
  bool (*omit_section_dynsym)(quv *output, quv_link_info &,
                              quv_section *) = _quv_elf_link_omit_section_dynsym;
  bool (*relocs_compatible)(const quv_target *input,
                            const quv_target *output) = _quv_elf_default_relocs_compatible;
  bool (*check_relocs)(quv *input, quv_link_info &, quv_section *,
                       std::span<const elf_internal_rela>) = nullptr;
  bool (*check_directives)(quv *input, quv_link_info &) = nullptr;
  bool (*as_needed_cleanup)(quv *input, quv_link_info &) = nullptr;
  bool (*adjust_dynamic_symbol)(quv_link_info &, elf_link_hash_entry *) = nullptr;
  bool (*always_size_sections)(quv *output, quv_link_info &) = nullptr;
  bool (*size_dynamic_sections)(quv *output, quv_link_info &) = nullptr;
  void (*init_index_section)(quv *output, quv_link_info &) = quv_nothing;
  elf_relocate_result (*relocate_section)(quv *output, quv_link_info &,
                                          const elf_relocation_input &) = nullptr;
  bool (*finish_dynamic_symbol)(quv *output, quv_link_info &, elf_link_hash_entry *,
                                elf_internal_sym &) = nullptr;
  bool (*finish_dynamic_sections)(quv *output, quv_link_info &) = nullptr;

  // Laying out an output. The link information is null outside a link.

  void (*begin_write_processing)(quv *, quv_link_info *) = nullptr;
  void (*final_write_processing)(quv *, bool linker) = nullptr;
  int (*additional_program_headers)(quv *, quv_link_info *) = nullptr;
  bool (*modify_segment_map)(quv *, quv_link_info *) = nullptr;
  bool (*modify_program_headers)(quv *, quv_link_info *) = nullptr;

  // Garbage collection.

  void (*gc_keep)(quv_link_info &) = _quv_elf_gc_keep;
  void (*gc_mark_dynamic_ref)(elf_link_hash_entry *,
                              quv_link_info &) = quv_elf_gc_mark_dynamic_ref_symbol;
  elf_gc_mark_hook_fn gc_mark_hook = _quv_elf_gc_mark_hook;
  bool (*gc_mark_extra_sections)(quv_link_info &, elf_gc_mark_hook_fn) = nullptr;
  bool (*gc_sweep_hook)(quv *input, quv_link_info &, quv_section *,
                        std::span<const elf_internal_rela>) = nullptr;

  void (*post_process_headers)(quv *, quv_link_info *) = nullptr;
  /// Prints the value part itself and answers the name to print, or answers null.
  const char *(*print_symbol_all)(quv *, FILE *, const quv_symbol *) = nullptr;

  // Link symbols.

  bool (*output_arch_local_syms)(quv *output, quv_link_info &, elf_symbol_writer) = nullptr;
  bool (*output_arch_syms)(quv *output, quv_link_info &, elf_symbol_writer) = nullptr;
  void (*copy_indirect_symbol)(quv_link_info &, elf_link_hash_entry *direct,
                               elf_link_hash_entry *indirect) = _quv_elf_link_hash_copy_indirect;
  void (*hide_symbol)(quv_link_info &, elf_link_hash_entry *,
                      bool force_local) = _quv_elf_link_hash_hide_symbol;
  bool (*fixup_symbol)(quv_link_info &, elf_link_hash_entry *) = _quv_elf_link_hash_fixup_symbol;
  void (*merge_symbol_attribute)(elf_link_hash_entry *, const elf_internal_sym &, bool definition,
                                 bool dynamic) = nullptr;
  /// The name of a processor-specific dynamic tag, or "".
  const char *(*get_target_dtag)(quv_vma tag) = nullptr;
  bool (*ignore_undef_symbol)(const elf_link_hash_entry *) = nullptr;
  bool (*emit_relocs)(quv *output, quv_section *input_section, const elf_internal_shdr &,
                      std::span<elf_internal_rela>,
                      std::span<elf_link_hash_entry *>) = _quv_elf_link_output_relocs;
  unsigned (*count_relocs)(quv_link_info &, quv_section *) = nullptr;

  /// False for a note of a layout that the back end does not know.
  bool (*grok_prstatus)(quv *, const elf_internal_note &) = nullptr;
  bool (*grok_psinfo)(quv *, const elf_internal_note &) = nullptr;

  // Edited sections.

  elf_reloc_type_class (*reloc_type_class)(const elf_internal_rela &) = _quv_elf_reloc_type_class;
  /// Drops the records of `discard_info_section`, the input's first section of that name or null,
  /// that describe discarded code. Answers whether anything was discarded.
  bool (*discard_info)(quv *input, quv_section *records, elf_reloc_cookie &,
                       quv_link_info &) = nullptr;
  std::string_view discard_info_section = {};
  bool (*ignore_discarded_relocs)(const quv_section *) = nullptr;
  unsigned (*action_discarded)(const quv_section *) = _quv_elf_default_action_discarded;
  /// 0 when it cannot be told.
  unsigned (*eh_frame_address_size)(quv *, quv_section *) = _quv_elf_eh_frame_address_size;
  bool (*can_make_relative_eh_frame)(quv *, quv_link_info &,
                                     quv_section *) = _quv_elf_can_make_relative;
  bool (*can_make_lsda_relative_eh_frame)(quv *, quv_link_info &,
                                          quv_section *) = _quv_elf_can_make_relative;
  elf_encoded_address (*encode_eh_address)(quv *, quv_link_info &, quv_section *, quv_vma,
                                           quv_section *, quv_vma) = _quv_elf_encode_eh_address;
  /// Answers whether it wrote the section itself.
  bool (*write_section)(quv *output, quv_link_info &, quv_section *,
                        mutable_byte_span contents) = nullptr;

  // For the MIPS back end's own use.

  irix_compat_t (*mips_irix_compat)(const quv *) = nullptr;
  /// Null for a number that is no relocation type of the ABI.
  const reloc_howto_struct *(*mips_rtype_to_howto)(unsigned type, bool rela) = nullptr;
  const struct ecoff_debug_swap *ecoff_debug_swap = nullptr;

  std::optional<elf_memory_image> (*from_remote_memory)(quv *, quv_vma, elf_memory_reader) =
      _quv_elf_quv_from_remote_memory;
  /// The address of a PLT entry, or nothing when the relocation has none.
  std::optional<quv_vma> (*plt_sym_val)(size_t index, const quv_section *plt,
                                        const arelent &) = nullptr;
  /// Whether the symbol is a common definition. Only a symbol whose section index is reserved
  /// (SHN_LORESERVE or above) may be one, so a caller may take any other symbol as not common
  /// without asking.
  bool (*common_definition)(const elf_internal_sym &) = _quv_elf_common_definition;
  unsigned (*common_section_index)(const quv_section *) = _quv_elf_common_section_index;
  quv_section *(*common_section)(quv_section *) = _quv_elf_common_section;
  bool (*hash_symbol)(const elf_link_hash_entry *) = _quv_elf_hash_symbol;
  bool (*is_function_type)(unsigned type) = _quv_elf_is_function_type;
  void (*link_order_error_handler)(const char *format, ...) = quv_call_error_handler;

  const char *relplt_name = nullptr;  ///< Null for ".rel.plt" or ".rela.plt".
  int elf_machine_alt1 = EM_NONE;
  int elf_machine_alt2 = EM_NONE;
  const elf_size_info *size_info = nullptr;
  std::span<const elf_special_section> special_sections = {};
  quv_vma got_header_size = 0;
  quv_vma (*got_elt_size)(quv *, quv_link_info &, elf_link_hash_entry *, quv *,
                          unsigned long) = _quv_elf_default_got_elt_size;

  // Object attributes of the processor's own vendor.

  const char *obj_attrs_vendor = nullptr;
  const char *obj_attrs_section = nullptr;  ///< Null for ".gnu.attributes".
  int (*obj_attrs_arg_type)(unsigned tag) = nullptr;
  uint32_t obj_attrs_section_type = SHT_GNU_ATTRIBUTES;
  /// The tag to write at a position.
  unsigned (*obj_attrs_order)(unsigned position) = nullptr;

  bool collect = false;         ///< The linker looks for constructors by name.
  bool type_change_ok = false;  ///< A symbol may change its type without a warning.
  bool may_use_rel_p = false;
  bool may_use_rela_p = true;
  bool default_use_rela_p = true;
  bool rela_plts_and_copies_p = true;
  bool rela_normal = false;  ///< A relocatable link adjusts addends against section symbols.
  bool sign_extend_vma = false;
  bool want_got_plt = false;
  bool plt_readonly = false;
  bool want_plt_sym = false;
  bool plt_not_loaded = false;
  unsigned plt_alignment = 2;
  bool can_gc_sections = false;
  bool can_refcount = false;
  bool want_got_sym = true;
  bool want_dynbss = true;
  bool want_p_paddr_set_to_zero = false;
  bool default_execstack = true;
};

/// The back end of an ELF vector or handle. Page sizes and the OS ABI may be changed through it.
inline elf_backend_data &elf_backend(const quv_target *target) {
  return *static_cast<elf_backend_data *>(target->backend_data);
}
inline elf_backend_data &elf_backend(const quv *file) { return elf_backend(file->xvec); }

inline const elf_size_info &elf_sizes(const quv *file) { return *elf_backend(file).size_info; }
