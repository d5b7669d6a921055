// The fourteen MIPS vectors: three ABIs in both byte orders, each also with the conventions of
// IRIX, and o32 with those of VxWorks. Only the first six can be selected.

#include "quv/elf/link/dynamic.h"
#include "quv/elf/vector.h"
#include "quv/elf/vxworks.h"
#include "quv/mips/link/abi_flags.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/mdebug.h"
#include "quv/mips/object.h"
#include "quv/mips/relocations.h"

namespace {

using enum mips_abi;

constexpr quv_vma small_page_size = 0x1000;
constexpr quv_vma large_page_size = 0x10000;
// SHF_MIPS_GPREL marks data that is addressed relative to gp, which a signed 16-bit offset can
// reach.
constexpr quv_vma small_data_flags = SHF_ALLOC | SHF_WRITE | SHF_MIPS_GPREL;

// The types and flags that go with these section names. `.sbss` is SHT_NOBITS and so takes no room
// in the file, while `.mdebug` and `.ucode` have no SHF_ALLOC and so take none in memory.
constexpr elf_special_section _quv_mips_elf_special_sections[] = {
    {".lit4", elf_name_match::exact, SHT_PROGBITS, small_data_flags},
    {".lit8", elf_name_match::exact, SHT_PROGBITS, small_data_flags},
    {".mdebug", elf_name_match::exact, SHT_MIPS_DEBUG, 0},
    {".sbss", elf_name_match::dotted_prefix, SHT_NOBITS, small_data_flags},
    {".sdata", elf_name_match::dotted_prefix, SHT_PROGBITS, small_data_flags},
    {".ucode", elf_name_match::exact, SHT_MIPS_UCODE, 0},
};

template <mips_abi Abi>
bool mips_object_p(quv *file) {
  // The o32 and n32 ABIs share the 32-bit ELF format, so the file itself must tell them apart. For
  // an n32 file the o32 instance compares true with false and refuses, and the n32 instance
  // accepts; for an o32 file it is the other way round. The n64 instance skips the test.
  if (Abi != n64 && mips_abi_n32(file) != (Abi == n32)) return false;
  // IRIX tools do not always put the local symbols first.
  elf_tdata(file)->bad_symtab = mips_sgi_compat(file);
  quv_default_set_arch_mach(file, quv_arch_mips, _quv_elf_mips_mach(elf_header(file).e_flags));
  return true;
}

// Both parameters are fixed at compile time, so each combination gets a constant table of its own
// and the conditions inside cost nothing at run time. A difference between ABIs belongs in a test
// of `Abi`, and one between conventions in a test of `Irix`.
template <mips_abi Abi, irix_compat_t Irix>
constexpr elf_backend_data mips_backend() {
  // The initialisers must follow the order in which elf_backend_data declares its members, and a
  // member not named here keeps its default. The o32 tables read and write REL relocations, whose
  // addends lie in the fields; n32 and n64 accept REL too but default to RELA. Sign extension of
  // addresses means that a 32-bit 0x80000000 is held as 0xffffffff80000000. The `mips_irix_compat`
  // entry ignores its argument, since the answer is a property of the table.
  return {
      .arch = quv_arch_mips,
      .elf_machine_code = EM_MIPS,
      .maxpagesize = Irix == ict_irix5 ? small_page_size : large_page_size,
      .minpagesize = small_page_size,
      .commonpagesize = small_page_size,
      .info_to_howto = Abi == o32 ? mips_info_to_howto_rel : mips_info_to_howto_rela,
      .info_to_howto_rel = mips_info_to_howto_rel,
      .sym_is_global = Abi == n64 ? nullptr : mips_elf_sym_is_global,
      .object_p = mips_object_p<Abi>,
      .symbol_processing = _quv_mips_elf_symbol_processing,
      .name_local_section_symbols = _quv_mips_elf_name_local_section_symbols,
      .section_processing = _quv_mips_elf_section_processing,
      .section_from_shdr = _quv_mips_elf_section_from_shdr,
      .fake_sections = _quv_mips_elf_fake_sections,
      .section_from_quv_section = _quv_mips_elf_section_from_quv_section,
      .add_symbol_hook = _quv_mips_elf_add_symbol_hook,
      .add_symbol_hook_filter = {.every = false, .leading = '_', .other = STO_MIPS16},
      .link_output_symbol_hook = _quv_mips_elf_link_output_symbol_hook,
      // It moves commons in `.scommon`, whose index is reserved, and clears MIPS16 addresses'
      // low bit.
      .link_output_symbol_hook_filter = {.every = false, .other = STO_MIPS16},
      .create_dynamic_sections = _quv_mips_elf_create_dynamic_sections,
      .check_relocs = _quv_mips_elf_check_relocs,
      .adjust_dynamic_symbol = _quv_mips_elf_adjust_dynamic_symbol,
      .always_size_sections = _quv_mips_elf_always_size_sections,
      .size_dynamic_sections = _quv_mips_elf_size_dynamic_sections,
      .init_index_section = _quv_elf_init_1_index_section,
      .relocate_section = _quv_mips_elf_relocate_section,
      .finish_dynamic_symbol = _quv_mips_elf_finish_dynamic_symbol,
      .finish_dynamic_sections = _quv_mips_elf_finish_dynamic_sections,
      .final_write_processing = _quv_mips_elf_final_write_processing,
      .additional_program_headers = _quv_mips_elf_additional_program_headers,
      .modify_segment_map = _quv_mips_elf_modify_segment_map,
      .gc_mark_hook = _quv_mips_elf_gc_mark_hook,
      .post_process_headers = _quv_mips_post_process_headers,
      .copy_indirect_symbol = _quv_mips_elf_copy_indirect_symbol,
      .merge_symbol_attribute = _quv_mips_elf_merge_symbol_attribute,
      .get_target_dtag = _quv_mips_elf_get_target_dtag,
      .ignore_undef_symbol = _quv_mips_elf_ignore_undef_symbol,
      .grok_prstatus = mips_elf_grok_prstatus,
      .grok_psinfo = mips_elf_grok_psinfo,
      .discard_info = Abi == n64 ? nullptr : _quv_mips_elf_discard_info,
      .discard_info_section = Abi == n64 ? std::string_view() : mips_procedure_records_name,
      .ignore_discarded_relocs = _quv_mips_elf_ignore_discarded_relocs,
      .eh_frame_address_size = _quv_mips_elf_eh_frame_address_size,
      .write_section = _quv_mips_elf_write_section,
      .mips_irix_compat = [](const quv *) { return Irix; },
      .mips_rtype_to_howto = mips_howto_of<Abi>,
      .ecoff_debug_swap = Abi == n64 ? &mips_elf64_ecoff_debug_swap : &mips_elf32_ecoff_debug_swap,
      .plt_sym_val = _quv_mips_elf_plt_sym_val,
      .common_definition = _quv_mips_elf_common_definition,
      .size_info = Abi == n64 ? &mips_elf64_size_info : &_quv_elf32_size_info,
      .special_sections = _quv_mips_elf_special_sections,
      .got_header_size = 8,
      .collect = true,
      .type_change_ok = true,
      .may_use_rel_p = true,
      .may_use_rela_p = Abi != o32,
      .default_use_rela_p = Abi != o32,
      .rela_plts_and_copies_p = false,
      .sign_extend_vma = true,
      .plt_readonly = true,
      .can_gc_sections = true,
  };
}

// A table has a single entry for this hook, so the VxWorks step can be added only by calling both
// functions from one.
void mips_vxworks_final_write_processing(quv *file, bool linker) {
  _quv_mips_elf_final_write_processing(file, linker);
  elf_vxworks_final_write_processing(file, linker);
}

// Starts from a copy of the plain o32 table and replaces what differs. A change to mips_backend
// therefore reaches VxWorks as well, unless the member is set again below.
constexpr elf_backend_data vxworks_backend() {
  elf_backend_data backend = mips_backend<o32, ict_none>();
  backend.maxpagesize = small_page_size;
  // Without this hook the reserved MIPS section indices get no special treatment, and odd function
  // addresses are not turned into STO_MIPS16.
  backend.symbol_processing = nullptr;
  backend.add_symbol_hook = elf_vxworks_add_symbol_hook;
  // A filter belongs to the hook beside it. The inherited one was chosen for the MIPS hook, so it
  // is reset along with the function, here and for the output hook below.
  backend.add_symbol_hook_filter = {};
  backend.link_output_symbol_hook = elf_vxworks_link_output_symbol_hook;
  backend.link_output_symbol_hook_filter = {};
  backend.finish_dynamic_symbol = _quv_mips_vxworks_finish_dynamic_symbol;
  backend.final_write_processing = mips_vxworks_final_write_processing;
  // The count of extra headers and the change to the segment map are dropped together, because the
  // one makes room for what the other adds.
  backend.additional_program_headers = nullptr;
  backend.modify_segment_map = nullptr;
  backend.emit_relocs = elf_vxworks_emit_relocs;
  backend.plt_sym_val = nullptr;
  backend.got_header_size = 12;
  // These three flags reverse the choice made for o32: RELA becomes both the default and the sole
  // form allowed.
  backend.may_use_rel_p = false;
  backend.may_use_rela_p = true;
  backend.default_use_rela_p = true;
  backend.rela_plts_and_copies_p = true;
  backend.want_got_plt = true;
  backend.want_plt_sym = true;
  return backend;
}

// One table serves both byte orders of its ABI, so a change made to it at run time would show in
// both vectors. The tables are not const because mips_vector takes them by plain reference;
// constinit still guarantees that they are ready before any dynamic initialisation runs.
constinit elf_backend_data o32_bed = mips_backend<o32, ict_none>();
constinit elf_backend_data n32_bed = mips_backend<n32, ict_none>();
constinit elf_backend_data n64_bed = mips_backend<n64, ict_none>();
// With IRIX conventions o32 goes with ict_irix5, and n32 and n64 go with ict_irix6. This decides
// the maximum page size, 0x1000 for the first and 0x10000 for the other two, and which extra
// segments segments.cc adds.
constinit elf_backend_data irix_o32_bed = mips_backend<o32, ict_irix5>();
constinit elf_backend_data irix_n32_bed = mips_backend<n32, ict_irix6>();
constinit elf_backend_data irix_n64_bed = mips_backend<n64, ict_irix6>();
constinit elf_backend_data vxworks_bed = vxworks_backend();

// Takes the general ELF vector and replaces the entries that MIPS handles itself. `other_order` is
// the vector of the opposite byte order, which may not be initialised yet: its address can be
// taken here, but reading its members would not be a constant expression.
template <mips_abi Abi>
constexpr quv_target mips_vector(const char *name, quv_endian order, elf_backend_data &backend,
                                 const quv_target &other_order) {
  quv_target vector = elf_vector(name, order, backend, other_order);
  vector._quv_set_format.object = _quv_mips_elf_mkobject;
  vector._quv_set_format.core = _quv_mips_elf_mkobject;
  vector._new_section_hook = _quv_mips_elf_new_section_hook;
  vector._section_already_linked = _quv_mips_elf_section_already_linked;
  vector._quv_merge_private_quv_data = _quv_mips_elf_merge_private_quv_data;
  vector._quv_set_private_flags = _quv_mips_elf_set_private_flags;
  vector._quv_print_private_quv_data = _quv_mips_elf_print_private_quv_data;
  vector._quv_find_nearest_line = _quv_mips_elf_find_nearest_line;
  vector._quv_find_inliner_info = _quv_mips_elf_find_inliner_info;
  // The lookup needs the ABI, which the function's arguments do not carry. As a template parameter
  // it can be used without a capture, which lets the lambda convert to a plain function pointer;
  // an ordinary parameter of mips_vector could not be used this way.
  vector.reloc_type_lookup = [](quv *file, quv_reloc_code_real code) {
    return mips_reloc_type_lookup(Abi, file, code);
  };
  vector.reloc_name_lookup = [](quv *, std::string_view reloc_name) {
    return mips_reloc_name_lookup(Abi, reloc_name);
  };
  vector._quv_set_section_contents = _quv_mips_elf_set_section_contents;
  // This is the function in special_functions.cc that also completes the high parts still waiting
  // at the end of a section.
  vector._quv_get_relocated_section_contents = _quv_elf_mips_get_relocated_section_contents;
  vector._quv_link_hash_table_create = _quv_mips_elf_link_hash_table_create;
  vector._quv_final_link = _quv_mips_elf_final_link;
  // Names such as `$L5` count as local labels in o32 alone; the other two ABIs keep the rule that
  // elf_vector supplied.
  if (Abi == o32) vector._quv_is_local_label_name = mips_elf_is_local_label_name;
  // Relaxation is replaced for n32 and n64, and o32 keeps the entry from elf_vector.
  if (Abi != o32) vector._quv_relax_section = _quv_mips_relax_section;
  if (Abi == n64) vector.archive_operations = &quv_elf64_archive_operations;
  return vector;
}

// Being built as an o32 vector, it also inherits the `$` label rule. What differs lies in
// vxworks_bed, apart from the creation of the link's hash table, which is an entry of the vector
// and so has to be replaced here.
constexpr quv_target vxworks_vector(const char *name, quv_endian order,
                                    const quv_target &other_order) {
  quv_target vector = mips_vector<o32>(name, order, vxworks_bed, other_order);
  vector._quv_link_hash_table_create = _quv_mips_vxworks_link_hash_table_create;
  return vector;
}

constexpr quv_endian big = QUV_ENDIAN_BIG;
constexpr quv_endian little = QUV_ENDIAN_LITTLE;

}  // namespace

// The two vectors of a pair name each other, so one of them is referred to before its definition.
// That works because the reference needs just an address, and constinit makes the build fail if
// the initialiser ever stops being a constant.
constinit const quv_target quv_elf32_ntradbigmips_vec =
    mips_vector<n32>("elf32-ntradbigmips", big, n32_bed, quv_elf32_ntradlittlemips_vec);
constinit const quv_target quv_elf32_ntradlittlemips_vec =
    mips_vector<n32>("elf32-ntradlittlemips", little, n32_bed, quv_elf32_ntradbigmips_vec);

constinit const quv_target quv_elf32_tradbigmips_vec =
    mips_vector<o32>("elf32-tradbigmips", big, o32_bed, quv_elf32_tradlittlemips_vec);
constinit const quv_target quv_elf32_tradlittlemips_vec =
    mips_vector<o32>("elf32-tradlittlemips", little, o32_bed, quv_elf32_tradbigmips_vec);

constinit const quv_target quv_elf64_tradbigmips_vec =
    mips_vector<n64>("elf64-tradbigmips", big, n64_bed, quv_elf64_tradlittlemips_vec);
constinit const quv_target quv_elf64_tradlittlemips_vec =
    mips_vector<n64>("elf64-tradlittlemips", little, n64_bed, quv_elf64_tradbigmips_vec);

// From here to the end of the IRIX group the vectors have the same functions as those above and
// differ in name and table. A pair must be given the table of its own ABI, since the template
// argument and the table are not checked against each other.
constinit const quv_target quv_elf32_nbigmips_vec =
    mips_vector<n32>("elf32-nbigmips", big, irix_n32_bed, quv_elf32_nlittlemips_vec);
constinit const quv_target quv_elf32_nlittlemips_vec =
    mips_vector<n32>("elf32-nlittlemips", little, irix_n32_bed, quv_elf32_nbigmips_vec);

constinit const quv_target quv_elf32_bigmips_vec =
    mips_vector<o32>("elf32-bigmips", big, irix_o32_bed, quv_elf32_littlemips_vec);
constinit const quv_target quv_elf32_littlemips_vec =
    mips_vector<o32>("elf32-littlemips", little, irix_o32_bed, quv_elf32_bigmips_vec);

constinit const quv_target quv_elf64_bigmips_vec =
    mips_vector<n64>("elf64-bigmips", big, irix_n64_bed, quv_elf64_littlemips_vec);
constinit const quv_target quv_elf64_littlemips_vec =
    mips_vector<n64>("elf64-littlemips", little, irix_n64_bed, quv_elf64_bigmips_vec);

// These go through vxworks_vector, which fixes both the ABI and the table, so a byte order, a name
// and the opposite vector are all they pass.
constinit const quv_target quv_elf32_bigmips_vxworks_vec =
    vxworks_vector("elf32-bigmips-vxworks", big, quv_elf32_littlemips_vxworks_vec);
constinit const quv_target quv_elf32_littlemips_vxworks_vec =
    vxworks_vector("elf32-littlemips-vxworks", little, quv_elf32_bigmips_vxworks_vec);
