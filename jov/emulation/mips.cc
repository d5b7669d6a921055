// The six MIPS emulations, which differ only in their names and formats.
#include "formats/mips_elf.h"
#include "jov/emulation/elf.h"
#include "jov/inputs/input_files.h"
#include "jov/layout/placement.h"
#include "jov/messages.h"
#include "jov/output/output_file.h"
#include "quv/mips/link/emulation.h"

namespace {

/// The input that owns the stub sections.
quv *make_stub_file() {
  constexpr const char *name = "linker stubs";
  const quv *output = link_info.output_quv;
  // The fake kind leaves the statement not real, so the loading of inputs passes over it and the
  // handle has to be made here.
  lang_input_statement &input = lang_add_input_file(name, lang_input_file_kind::fake);
  input.handle = quv_create(name, output);
  if (input.handle == nullptr ||
      !quv_set_arch_mach(input.handle, quv_get_arch(output), quv_get_mach(output))) {
    fatal_error(_("%F%P: can not create QUV %E\n"));
  }
  input.handle->flags |= QUV_LINKER_CREATED;
  // Comes after the handle is set, since it enters that handle in the link and points its user
  // data back at the statement.
  jovlang_add_file(input);
  return input.handle;
}

// Searches depth first in statement order, going down into nested lists, and gives null if no
// input section is there.
quv_section *first_input_section(const lang_statement_list &list) {
  for (lang_statement &statement : list) {
    if (const auto *input = statement.get_if<lang_input_section>()) return input->section;
    const lang_statement_list *children = children_of(statement);
    if (quv_section *section = children != nullptr ? first_input_section(*children) : nullptr)
      return section;
  }
  return nullptr;
}

bool hook_in_stub(quv_section *stub, quv_section *before, const quv_section *output_section) {
  // Several statements can share a name, so the search goes on until it meets the one that made
  // this very output section.
  lang_output_section_statement *os = lang_output_section_find(output_section->name);
  while (os != nullptr && os->out_section != output_section)
    os = next_matching_output_section_statement(*os);
  // Without a section to stand before, the stub goes to the front of the output section. If that
  // holds no input section either, there is no place for it and the call fails with a bad value.
  if (os != nullptr && before == nullptr) before = first_input_section(os->children);
  if (os == nullptr || before == nullptr) return quv_fail(quv_error_bad_value);
  lang_add_section_before(before, stub, *os);
  return true;
}

quv_section *mips_add_stub_section(const char *name, quv_section *input_section,
                                   quv_section *output_section) {
  // Made at the first request, so a link without stubs gets no extra input, and shared by all
  // later stubs.
  static quv *const stub_file = make_stub_file();
  quv_section *stub = quv_make_section_anyway_with_flags(
      stub_file, name,
      SEC_ALLOC | SEC_LOAD | SEC_READONLY | SEC_CODE | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_KEEP);
  if (stub != nullptr && hook_in_stub(stub, input_section, output_section)) return stub;
  einfo(_("%X%P: can not make stub section: %E\n"));
  return nullptr;
}

void mips_before_parse() {
  jovfile_set_output_arch("mips");
  // Each input copies dynamic_link when its statement is made, so this has to be set before the
  // first input is named.
  config.dynamic_link = config.shared_supported = true;
}

/// Both .gnu.hash and the GOT would dictate the order of the dynamic symbols.
void mips_after_parse() {
  // Withdraws the request as it reports it, and turns on the other hash table in its place.
  if (std::exchange(link_info.emit_bloom_hash, false)) {
    einfo(_("%X%P: .gnu.hash is incompatible with the MIPS ABI\n"));
    link_info.emit_hash = true;
  }
  // This hook takes the slot of the default one, so it must call it for the entry symbol to be
  // made wanted.
  after_parse_default();
}

void mips_create_output_section_statements() {
  // The output format may be another than the emulation's own, and the MIPS stub code applies just
  // to MIPS ELF.
  if (is_mips_elf(link_info.output_quv)) _quv_mips_elf_init_stubs(link_info, mips_add_stub_section);
}

void mips_before_allocation(const wild_section_index &index) {
  const quv *output = link_info.output_quv;
  // Asks for CPIC without PIC. With the bits 4 and 2, flags of 4 pass, while 6 masks to 6 and does
  // not. The format is tested first because the ELF header is read afterwards.
  if (is_mips_elf(output) && !link_info.shared && !link_info.nocopyreloc &&
      (elf_header(output).e_flags & (EF_MIPS_PIC | EF_MIPS_CPIC)) == EF_MIPS_CPIC) {
    _quv_mips_elf_use_plts_and_copy_relocs(link_info);
  }
  elf_before_allocation(index);
}

// Slots left out here keep the defaults of the table, such as finish_default. get_script has no
// default, so it must be given.
constexpr jov_emulation_ops make_emulation(const char *name, const char *target) {
  return {
      .emulation_name = name,
      .target_name = target,
      .before_parse = mips_before_parse,
      .add_options = elf_add_options,
      .handle_option = elf_handle_option,
      .list_options = elf_list_options,
      .get_script = elf_get_script,
      .after_parse = mips_after_parse,
      .create_output_section_statements = mips_create_output_section_statements,
      .open_dynamic_archive = elf_open_dynamic_archive,
      .recognized_file = elf_recognized_file,
      .after_open = elf_after_open,
      .place_orphan = elf_place_orphan,
      .place_like_orphans = elf_place_like_orphans,
      .before_allocation = mips_before_allocation,
      .after_allocation = elf_after_allocation,
  };
}

// The rows are those from which the build makes the scripts, so names and script files agree. The
// first row is the default here too.
constexpr jov_emulation_ops emulations[] = {
#define EMULATION(name, format, ...) make_emulation(name, format),
#include "jov/emulation/emulations.def"
#undef EMULATION
};

}  // namespace

// jov_emulation points into this array, which lasts for the whole run.
const std::span<const jov_emulation_ops> jov_emulations = emulations;
