#include "quv/mips/link/stubs.h"

#include <utility>

#include "pallum/text.h"
#include "quv/core/intl.h"
#include "quv/elf/link/relocs.h"
#include "quv/link/general_way.h"
#include "quv/link/generic_link.h"
#include "quv/mips/link/instructions.h"

namespace {

constexpr std::string_view fn_stub_prefix = ".mips16.fn.";
constexpr std::string_view call_stub_prefix = ".mips16.call.";
constexpr std::string_view call_fp_stub_prefix = ".mips16.call.fp.";

constexpr quv_vma lead_in_size = 8;
constexpr quv_vma trampoline_size = 16;
constexpr unsigned trampoline_alignment_power = 4;

/// Which stub a reference to a function calls for.
enum stub_use : uint8_t { wants_fn_stub = 1, wants_call_stub = 2 };

/// The function that a stub is for: that of its marker relocation, or else of its first.
size_t mips16_stub_symndx(const quv *input, std::span<const elf_internal_rela> relocs) {
  const elf_size_info &sizes = elf_sizes(input);
  for (size_t i = 0; i < relocs.size(); i += sizes.int_rels_per_ext_rel) {
    if (sizes.r_type(relocs[i].r_info) == R_MIPS_NONE) return sizes.r_sym(relocs[i].r_info);
  }
  return relocs.empty() ? STN_UNDEF : sizes.r_sym(relocs.front().r_info);
}

bool find_local_stub_uses(quv *input, const quv_link_info &info) {
  std::vector<uint8_t> &uses = mips_tdata(input).rare().local_stub_uses;
  if (!uses.empty()) return true;
  uses.resize(elf_local_symbol_count(input));
  const elf_size_info &sizes = elf_sizes(input);
  std::vector<elf_internal_rela> buffer;
  for (quv_section *section : quv_sections(input)) {
    if (section->reloc_count == 0 || section_allows_mips16_refs_p(section)) continue;
    const auto relocs = _quv_elf_link_read_relocs(input, section, buffer, info.keep_memory);
    if (!relocs) return false;
    for (const elf_internal_rela &reloc : *relocs) {
      const size_t index = sizes.r_sym(reloc.r_info);
      const unsigned type = sizes.r_type(reloc.r_info);
      if (index >= uses.size() || type == R_MIPS16_CALL16) continue;
      uses[index] |= type == R_MIPS16_26 ? wants_call_stub : wants_fn_stub;
    }
  }
  return true;
}

/// Where a local function's stub is kept; null when nothing needs it.
quv_section **local_stub_slot(const quv *input, size_t index, stub_use use) {
  const std::vector<uint8_t> &uses = std::as_const(mips_tdata(input)).rare().local_stub_uses;
  if (index >= uses.size() || !(uses[index] & use)) return nullptr;
  mips_elf_rare_data &mips = mips_tdata(input).rare();
  std::vector<quv_section *> &stubs =
      use == wants_fn_stub ? mips.local_stubs : mips.local_call_stubs;
  stubs.resize(mips.local_stub_uses.size());
  return &stubs[index];
}

/// Where a global function's stub is kept; null when it already has one.
quv_section **global_stub_slot(quv_link_info &info, mips_elf_link_hash_entry &symbol,
                               std::string_view name) {
  mips_elf_rare_entry_data &stubs = symbol.rare(mips_hash_table(info));
  quv_section **slot = name.starts_with(fn_stub_prefix)        ? &stubs.fn_stub_section
                       : name.starts_with(call_fp_stub_prefix) ? &stubs.call_fp_stub_section
                                                               : &stubs.call_stub_section;
  return *slot == nullptr ? slot : nullptr;
}

void drop_stub(quv_section *&stub) {
  if (stub == nullptr) return;
  stub->size = 0;
  stub->reloc_count = 0;
  stub->flags = (stub->flags & ~SEC_RELOC) | SEC_EXCLUDE;
  stub = nullptr;
}

/// Enters a local symbol that is named after a global one.
elf_link_hash_entry *add_related_symbol(quv_link_info &info, const elf_link_hash_entry &model,
                                        std::string_view prefix, quv_section *section,
                                        quv_vma value) {
  quv_link_hash_entry *added = nullptr;
  if (!_quv_generic_link_add_one_symbol(info, section->owner, concat(prefix, model.string).c_str(),
                                        QSF_LOCAL, section, value, nullptr, true, false, &added)) {
    return nullptr;
  }
  elf_entry(added)->made_local = true;
  return elf_entry(added);
}

bool mips_elf_create_shadow_symbol(quv_link_info &info, const elf_link_hash_entry &symbol) {
  elf_link_hash_entry *shadow =
      add_related_symbol(info, symbol, ".mips16.", symbol.def.section, symbol.def.value);
  if (shadow == nullptr) return false;
  shadow->symbol_type = symbol.symbol_type;
  shadow->st_other = symbol.st_other;
  shadow->symbol_size = symbol.symbol_size;
  return true;
}

bool check_mips16_stubs(quv_link_info &info, mips_elf_link_hash_entry &symbol) {
  mips_elf_rare_entry_data *stubs = symbol.made_rare();
  if (stubs == nullptr) return true;
  // Other modules call by the standard convention, so the stub is what gets exported.
  if (stubs->fn_stub_section && symbol.has_dynamic_index() && symbol.is_defined()) {
    if (!mips_elf_create_shadow_symbol(info, symbol)) return false;
    symbol.needs_mips16_fn_stub = true;
  }
  if (!symbol.needs_mips16_fn_stub) drop_stub(stubs->fn_stub_section);
  if (elf_st_is_mips16(symbol.st_other)) {
    drop_stub(stubs->call_stub_section);
    drop_stub(stubs->call_fp_stub_section);
  }
  return true;
}

/// Whether the symbol is a function of this output that expects its own address in $25.
bool is_own_pic_function(const mips_elf_link_hash_entry &symbol) {
  if (!symbol.is_defined() || !symbol.defined_regular || elf_st_is_mips16(symbol.st_other)) {
    return false;
  }
  const quv *owner = symbol.def.section->owner;
  return is_mips_elf(owner) && (mips_is_pic(owner) || elf_st_is_mips_pic(symbol.st_other));
}

quv_section *trampoline_section(mips_elf_link_hash_table &table, const quv_section *function) {
  quv_section *&section = table.la25_trampoline_section;
  if (section == nullptr)
    section = table.add_stub_section(".text", nullptr, function->output_section);
  if (section != nullptr) section->alignment_power = trampoline_alignment_power;
  return section;
}

/// A section that is padded so that a stub at its end runs into the function's section.
quv_section *lead_in_section(quv_link_info &info, quv_section *function) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  const std::string name = concat(".text.stub.", std::to_string(table.la25_stub_table.size()));
  quv_section *section =
      table.add_stub_section(quv_strdup(info.output_quv, name), function, function->output_section);
  if (section == nullptr) return nullptr;
  section->alignment_power = function->alignment_power;
  section->size = std::max(quv_vma{1} << function->alignment_power, lead_in_size) - lead_in_size;
  return section;
}

bool add_la25_stub(quv_link_info &info, mips_elf_link_hash_entry &symbol) {
  mips_elf_link_hash_table &table = mips_hash_table(info);
  quv_section *function = symbol.def.section;
  if (!function->output_section || quv_is_discarded_section(function) ||
      (function->flags & SEC_EXCLUDE) || function->sec_info_type == SEC_INFO_JUST_SYMS) {
    return true;
  }
  if (!table.add_stub_section) return quv_fail(quv_error_invalid_operation);

  const auto [found, is_new] = table.la25_stub_table.try_emplace({function->id, symbol.def.value});
  mips_elf_la25_stub &stub = found->second;
  symbol.rare(table).la25_stub = &stub;
  if (!is_new) return true;

  const bool is_trampoline =
      symbol.def.value != 0 || function->alignment_power > trampoline_alignment_power;
  quv_section *section =
      is_trampoline ? trampoline_section(table, function) : lead_in_section(info, function);
  if (section == nullptr) return false;
  stub = {section, section->size, &symbol, is_trampoline};

  elf_link_hash_entry *label = add_related_symbol(info, symbol, ".pic.", section, stub.offset);
  if (label == nullptr) return false;
  label->symbol_type = STT_FUNC;
  label->symbol_size = is_trampoline ? trampoline_size : lead_in_size;
  section->size += label->symbol_size;
  return true;
}

}  // namespace

bool mips_names_mips16_refs_section(std::string_view name) {
  return name.starts_with(fn_stub_prefix) || name.starts_with(call_stub_prefix) || name == ".pdr";
}

bool mips16_register_stub(quv *input, quv_link_info &info, quv_section *section,
                          std::span<const elf_internal_rela> relocs) {
  const std::string_view name = section->name;
  const bool is_fn_stub = name.starts_with(fn_stub_prefix);
  if (!is_fn_stub && !name.starts_with(call_stub_prefix)) return true;
  if (name.starts_with(call_fp_stub_prefix)) mips_tdata(input).has_call_fp_stubs = true;

  const size_t index = mips16_stub_symndx(input, relocs);
  if (index == STN_UNDEF) {
    _quv_error_handler(_("%B: Warning: cannot determine the target function for stub section `%s'"),
                       input, section->name);
    return quv_fail(quv_error_bad_value);
  }

  quv_section **slot;
  if (elf_link_hash_entry *symbol = elf_global_symbol(input, index)) {
    slot = global_stub_slot(info, *mips_entry(symbol), name);
    mips_tdata(input).has_global_stubs |= slot != nullptr;
  } else {
    if (!find_local_stub_uses(input, info)) return false;
    slot = local_stub_slot(input, index, is_fn_stub ? wants_fn_stub : wants_call_stub);
  }
  if (slot != nullptr) *slot = section;
  section->flags |= slot != nullptr ? SEC_KEEP : SEC_EXCLUDE;
  return true;
}

namespace {

/// Whether the owner of a definition may be PIC, or may have given a global symbol a stub.
bool may_need_stubs(const quv *file) {
  if (file == nullptr || !is_mips_elf(file)) return false;
  const mips_elf_obj_tdata &data = mips_tdata(file);
  return data.has_global_stubs || data.has_pic_symbols || mips_is_pic(file);
}

/// Whether a final link's global symbols can need no MIPS16 stub, no la25 stub and no dropped
/// stub section: no input has given a global function a stub, and no definition can be a PIC
/// function of this output, for no input nor the output is PIC and no input marks a symbol so.
bool has_no_global_stubs(const quv *output, const quv_link_info &info) {
  const mips_elf_link_hash_table &table = mips_hash_table(info);
  // Another back end's hook sees the input symbols, and could not have noted PIC marks.
  if (table.vxworks_mode || mips_is_pic(output) || may_need_stubs(table.dynamic_owner)) {
    return false;
  }
  for (const quv *input : quv_link_inputs(info)) {
    if (may_need_stubs(input)) return false;
  }
  return true;
}

}  // namespace

bool mips_elf_size_stubs(quv *output, quv_link_info &info) {
  if (!info.relocatable && !quv_link_takes_general_way() && has_no_global_stubs(output, info)) {
    return true;
  }
  return mips_link_hash_traverse(info, [&](mips_elf_link_hash_entry *symbol) {
    if (!info.relocatable && !check_mips16_stubs(info, *symbol)) return false;
    if (!is_own_pic_function(*symbol)) return true;
    if (!info.relocatable) return !symbol->nonpic_branch_reference || add_la25_stub(info, *symbol);
    // The header will no longer say that this function is PIC.
    if (!mips_is_pic(output)) symbol->st_other = symbol->visibility() | STO_MIPS_PIC;
    return true;
  });
}

void mips_elf_write_la25_stubs(quv_link_info &info) {
  using namespace mips_code;
  for (const auto &[target, stub] : mips_hash_table(info).la25_stub_table) {
    quv_section *section = stub.stub_section;
    if (section->contents == nullptr) {
      section->contents = quv_new_array<quv_byte>(info.output_quv, section->size).data();
      section->flags |= SEC_IN_MEMORY;
    }
    const quv_vma function = stub.target->address();
    const quv_vma load_high = lui(t9, mips_elf_high(function));
    const quv_vma add_low = addiu(t9, t9, function);
    if (stub.is_trampoline) {
      mips_store_instructions(info.output_quv, section, stub.offset,
                              {load_high, j(function), add_low, nop});
    } else {
      mips_store_instructions(info.output_quv, section, stub.offset, {load_high, add_low});
    }
  }
}
