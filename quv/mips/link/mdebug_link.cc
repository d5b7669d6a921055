// The ".mdebug" section of a final link: the inputs' ECOFF tables merged, the link's global
// symbols as ECOFF externals, and an IRIX shared object's runtime procedure table.

#include "formats/ecoff.h"
#include "pallum/byte_writer.h"
#include "quv/core/error.h"
#include "quv/ecoff/debug.h"
#include "quv/elf/link/elf_link.h"
#include "quv/link/link_order.h"
#include "quv/mips/link/table.h"
#include "quv/mips/mdebug.h"

namespace {

/// The section externals that every linked ".mdebug" starts with.
struct section_external {
  const char *name;
  uint8_t storage_class;
};
constexpr section_external section_externals[] = {
    {".text", scText},    {".init", scInit},   {".fini", scFini}, {".data", scData},
    {".rodata", scRData}, {".sdata", scSData}, {".sbss", scSBss}, {".bss", scBss},
};

/// The storage class of a symbol defined in an output section of this name.
uint8_t storage_class_of_section(std::string_view name) {
  struct named_class {
    std::string_view name;
    uint8_t storage_class;
  };
  static constexpr named_class classes[] = {
      {".text", scText},    {".data", scData},   {".sdata", scSData},
      {".rodata", scRData}, {".rdata", scRData}, {".bss", scBss},
      {".sbss", scSBss},    {".init", scInit},   {".fini", scFini},
  };
  for (const auto &[section, storage_class] : classes) {
    if (section == name) return storage_class;
  }
  // A section with any other name has no storage class in the table, so its symbols count as
  // absolute.
  return scAbs;
}

/// What the walk that turns the link's symbols into ECOFF externals works with.
struct extsym_info {
  quv *output;
  quv_link_info &info;
  ecoff_debug_info &debug;
  const ecoff_debug_swap &swap;
  // Set when adding an external fails; add_symbol_externals reads it after the walk, whose own
  // result it does not use.
  bool failed = false;
};

// Turns away symbols that only shared objects mention, or that the link never gave a meaning, and
// then those that the strip options remove. The caller skips this test for a symbol whose output
// index is elf_index_wanted.
bool is_wanted(const mips_elf_link_hash_entry &entry, const quv_link_info &info) {
  const bool only_dynamic =
      entry.defined_dynamic || entry.referenced_dynamic || entry.type == quv_link_hash_new;
  if (only_dynamic && !entry.defined_regular && !entry.referenced_regular) return false;
  if (info.strip == strip_all) return false;
  return !(info.strip == strip_some && quv_link_strips_symbol(info, entry.string));
}

/// A record that no input's ".mdebug" gave the symbol.
void fill_blank_record(const mips_elf_link_hash_entry &entry, const extsym_info &walk,
                       ecoff_ext &record) {
  record = {.ifd = ifdNil, .asym = {.value = 0, .st = stGlobal}};
  const std::string_view name = entry.string;
  if (entry.is_undefined()) {
    if (name == "_procedure_table" || name == "_procedure_string_table") {
      record.asym.sc = scData;
      record.asym.st = stLabel;
    } else if (name == "_procedure_table_size") {
      record.asym.sc = scAbs;
      record.asym.st = stLabel;
      // This count is right only once make_runtime_procedures has run, which is why gather()
      // builds the procedure table before it walks the symbols.
      record.asym.value = mips_hash_table(walk.info).rtproc_count;
    } else if (name == "_gp_disp" && !mips_new_abi(walk.output)) {
      record.asym.sc = scAbs;
      record.asym.st = stLabel;
      record.asym.value = elf_tdata(walk.output)->gp;
    } else {
      record.asym.sc = scUndefined;
    }
  } else if (!entry.is_defined()) {
    record.asym.sc = scAbs;
  } else if (const quv_section *output_section = entry.def.section->output_section) {
    record.asym.sc = storage_class_of_section(output_section->name);
  } else {
    record.asym.sc = scUndefined;
  }
  record.asym.reserved = false;
  record.asym.index = indexNil;
}

// Sets the value for blank and adopted records alike, since an adopted one still holds the value
// from its input. A common symbol's value is its size, a defined one's its output address, and an
// undefined one's stays as it was unless it has a lazy stub.
void set_value(const mips_elf_link_hash_entry &entry, const extsym_info &walk, ecoff_ext &record) {
  if (entry.type == quv_link_hash_common) {
    record.asym.value = entry.common.size;
  } else if (entry.is_defined()) {
    // The input's record called the symbol common, but the link has since given it a place in a
    // section, so the class becomes the matching bss one.
    if (record.asym.sc == scCommon) record.asym.sc = scBss;
    if (record.asym.sc == scSCommon) record.asym.sc = scSBss;
    // A symbol whose section has no place in the output gets 0.
    record.asym.value = entry.def.section->output_section != nullptr ? entry.address() : 0;
  } else {
    const mips_elf_link_hash_entry *target = &entry;
    while (target->type == quv_link_hash_indirect) target = mips_entry(target->ind.link);
    // Calls to such a symbol go through its stub, so the record describes a procedure at the
    // stub's address. For a stub, plt_use.offset counts from the start of the stubs section.
    if (target->wants_lazy_stub) {
      record.asym.st = stProc;
      const quv_section *stubs = mips_hash_table(walk.info).stubs_section;
      record.asym.value = stubs != nullptr && stubs->output_section != nullptr
                              ? quv_output_address(stubs) + target->plt_use.offset
                              : 0;
    }
  }
}

/// Decides whether a global symbol is an ECOFF external, completes its record and adds it.
/// False, with the walk's failure set, stops the walk.
bool mips_elf_output_extsym(mips_elf_link_hash_entry &given, extsym_info &walk) {
  mips_elf_link_hash_entry *entry = &given;
  // A warning entry only wraps the real symbol, which is the one to describe.
  if (entry->type == quv_link_hash_warning) entry = mips_entry(entry->ind.link);
  if (entry->output_index != elf_index_wanted && !is_wanted(*entry, walk.info)) return true;

  ecoff_ext &record = entry->rare(mips_hash_table(walk.info)).ecoff_external;
  // Records that adopt_externals has already filled are kept.
  if (record.ifd == mips_ecoff_ifd_unset) fill_blank_record(*entry, walk, record);
  set_value(*entry, walk, record);
  if (!quv_ecoff_debug_one_external(walk.output, walk.debug, walk.swap, entry->string, record))
    walk.failed = true;
  return !walk.failed;
}

// Six words, two halfwords and the name's offset take 24 + 4 + 4 = 32 bytes; fill makes up the
// other 8.
constexpr size_t rtproc_descriptor_size = 40;
constexpr std::string_view no_procedure_name = "static procedure (no name)";

// Works in two steps. gather() merges everything in memory and fixes the section's size; write()
// runs later, when the section's file position is known. The accumulator in handle_ lives from one
// to the other, and write() gives it up, so it can be called only once.
class mdebug_link final : public mips_mdebug_output {
public:
  mdebug_link(quv *output, quv_link_info &info, quv_section *section)
      : output_(output), info_(info), section_(section), swap_(mips_ecoff_debug_swap(output)) {}

  bool gather() {
    out_.symbolic_header = {.magic = swap_.symbol_magic};
    handle_ = quv_ecoff_debug_init(output_, out_, swap_, info_);
    if (handle_ == nullptr || !add_section_externals()) return false;
    for (const quv_link_order *order : quv_link_orders(section_)) {
      // Link orders that do not stand for an input section add nothing to the tables.
      if (order->is_indirect() && !add_input(order->section)) return false;
    }
    if (mips_sgi_compat(output_) && info_.shared && !make_runtime_procedures()) return false;
    if (!add_symbol_externals()) return false;
    // The size is taken last because every earlier step can add to the tables.
    section_->size = quv_ecoff_debug_size(output_, out_, swap_);
    return true;
  }

  bool write() override {
    const bool written =
        quv_ecoff_write_accumulated_debug(*handle_, output_, out_, swap_, info_, section_->filepos);
    // The accumulator is released whether or not the write succeeded. The procedure table does not
    // need it, as rtproc_contents_ holds its own bytes.
    quv_ecoff_debug_free(std::move(handle_), output_, out_, swap_, info_);
    if (!written) return false;
    return rtproc_ == nullptr || rtproc_contents_.empty() ||
           quv_set_section_contents(output_, rtproc_, rtproc_contents_, 0);
  }

private:
  bool add_section_externals() {
    // The end of the last section found stands in for the address of one that is missing. With
    // ".text" at 0x1000, 0x200 bytes long, and no ".init", the external for ".init" gets 0x1200.
    // The order of section_externals therefore affects the values.
    quv_vma last_end = 0;
    for (const auto &[name, storage_class] : section_externals) {
      ecoff_ext record{.ifd = ifdNil,
                       .asym = {.st = stLocal, .sc = storage_class, .index = indexNil}};
      if (const quv_section *section = quv_get_section_by_name(output_, name)) {
        record.asym.value = section->vma;
        last_end = section->vma + section->size;
      } else {
        record.asym.value = last_end;
      }
      if (!quv_ecoff_debug_one_external(output_, out_, swap_, name, record)) return false;
    }
    return true;
  }

  bool add_input(quv_section *section) {
    quv *input = section->owner;
    // An input of another format is passed over without failing the link.
    if (!is_mips_elf(input)) return true;
    const ecoff_debug_swap &input_swap = mips_ecoff_debug_swap(input);
    ecoff_debug_info input_info;
    if (!input_swap.read_debug_info(input, section, input_info) ||
        !quv_ecoff_debug_accumulate(*handle_, output_, out_, swap_, input, input_info, input_swap,
                                    info_)) {
      return false;
    }
    adopt_externals(input, input_info, input_swap);
    return true;
  }

  /// An input's external records describe the link's symbols better than a blank record would.
  void adopt_externals(const quv *input, const ecoff_debug_info &input_info,
                       const ecoff_debug_swap &input_swap) {
    for (int64_t i = 0; i < input_info.symbolic_header.iextMax; ++i) {
      const auto bytes = ecoff_record(input_info.external_ext, i, input_swap.size_ext);
      if (!bytes) break;
      ecoff_ext record = input_swap.ext_in(input, *bytes);
      const uint8_t storage_class = record.asym.sc;
      // A record that does not define the symbol is skipped, which leaves room for a later input's
      // better one.
      if (storage_class == scNil || storage_class == scUndefined || storage_class == scSUndefined) {
        continue;
      }
      const char *name = string_at(input_info.ssext, record.asym.iss);
      if (name == nullptr) continue;
      quv_link_hash_entry *found = quv_link_hash_lookup(info_.hash, name, false, false, true);
      while (found != nullptr && found->type == quv_link_hash_indirect) found = found->ind.link;
      if (found == nullptr) continue;
      mips_elf_link_hash_entry &entry = *mips_entry(found);
      // The first input with a usable record wins; later ones leave it alone.
      if (entry.rare().ecoff_external.ifd != mips_ecoff_ifd_unset) continue;
      // The file index counts within the input and must be mapped to the merged table. With an
      // ifdmap of {4, 5}, index 1 becomes 5, while index 2 is out of range and drops the record.
      // ifdNil names no file and passes unchanged.
      if (record.ifd != ifdNil) {
        if (record.ifd < 0 || record.ifd >= std::ssize(input_info.ifdmap)) continue;
        record.ifd = input_info.ifdmap[record.ifd];
      }
      entry.rare(mips_hash_table(info_)).ecoff_external = record;
    }
  }

  bool add_symbol_externals() {
    extsym_info walk{.output = output_, .info = info_, .debug = out_, .swap = swap_};
    mips_link_hash_traverse(info_, [&](mips_elf_link_hash_entry *entry) {
      return mips_elf_output_extsym(*entry, walk);
    });
    return !walk.failed;
  }

  /// IRIX's loader finds the procedures of a shared object in ".rtproc": a blank descriptor, one
  /// for each procedure, one whose address is all ones, then the names.
  bool make_runtime_procedures() {
    mips_elf_link_hash_table &table = mips_hash_table(info_);
    const bool made = fill_runtime_procedures();
    if (!made) {
      // Clearing the contents keeps a partly built table from being written.
      rtproc_contents_.clear();
      table.rtproc_count = 0;
    }
    return made;
  }

  bool fill_runtime_procedures() {
    const ecoff_hdr &hdr = out_.symbolic_header;
    // The merged header's counts size these buffers, so all inputs must have been accumulated by
    // now.
    byte_vector procedures(hdr.ipdMax * swap_.size_pdr);
    byte_vector symbols(hdr.isymMax * swap_.size_sym);
    byte_vector strings(hdr.issMax);
    if (!_quv_ecoff_get_accumulated_pdr(*handle_, procedures) ||
        !_quv_ecoff_get_accumulated_sym(*handle_, symbols) ||
        !_quv_ecoff_get_accumulated_ss(*handle_, strings)) {
      return false;
    }

    // The placeholder name sits at offset 0, so a procedure whose symbol or name cannot be found
    // needs only the default offset. It takes 27 bytes with its terminator, and the first real
    // name starts at 27.
    byte_vector names(no_procedure_name.begin(), no_procedure_name.end());
    names.push_back(0);
    byte_vector &out = rtproc_contents_;
    byte_writer writer(out, quv_byte_order(output_));
    writer.fill(rtproc_descriptor_size);
    for (int64_t i = 0; i < hdr.ipdMax; ++i) {
      const ecoff_pdr pdr = swap_.pdr_in(output_, *ecoff_record(procedures, i, swap_.size_pdr));
      uint32_t name_offset = 0;
      if (const auto sym = ecoff_record(symbols, pdr.isym, swap_.size_sym)) {
        if (const char *name = string_at(strings, swap_.sym_in(output_, *sym).iss)) {
          // The offset is taken before the name is appended, and counts from the start of the
          // names, not of the section.
          name_offset = names.size();
          names.insert(names.end(), name, name + std::strlen(name) + 1);
        }
      }
      // The order of these fields is the descriptor's layout. Each is cut to its low 32 bits,
      // addresses included.
      for (const int64_t word : {int64_t(pdr.adr), pdr.regmask, pdr.regoffset, pdr.fregmask,
                                 pdr.fregoffset, pdr.frameoffset}) {
        writer.u32(static_cast<uint32_t>(word));
      }
      writer.u16(pdr.framereg);
      writer.u16(pdr.pcreg);
      writer.u32(name_offset);
      writer.fill(rtproc_descriptor_size - 32);
    }
    writer.u32(0xffffffff);
    writer.fill(rtproc_descriptor_size - 4);
    writer.bytes(names);
    writer.align(16);

    // An existing ".rtproc" output section is reused; one is made only if there is none.
    rtproc_ = quv_get_section_by_name(output_, ".rtproc");
    if (rtproc_ == nullptr) {
      rtproc_ = quv_make_section_with_flags(
          output_, ".rtproc", SEC_READONLY | SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_LINKER_CREATED);
      if (rtproc_ == nullptr) return false;
      rtproc_->alignment_power = 4;
    }
    rtproc_->size = out.size();
    // The two extra descriptors are the blank first one and the closing one, so three procedures
    // give a count of 5. fill_blank_record reports this as _procedure_table_size.
    mips_hash_table(info_).rtproc_count = hdr.ipdMax + 2;
    return true;
  }

  quv *output_;
  quv_link_info &info_;
  quv_section *section_;
  const ecoff_debug_swap &swap_;
  ecoff_debug_info out_;
  ecoff_accumulator_ptr handle_;
  quv_section *rtproc_ = nullptr;
  byte_vector rtproc_contents_;
};

}  // namespace

std::unique_ptr<mips_mdebug_output> _quv_mips_elf_gather_mdebug(quv *output, quv_link_info &info,
                                                                quv_section *mdebug) {
  auto link = std::make_unique<mdebug_link>(output, info, mdebug);
  // On failure the half-built object is destroyed here and the caller gets null. Otherwise the
  // caller owns it and must keep it until write().
  if (!link->gather()) return nullptr;
  return link;
}
