// The state that the steps of an ELF final link share.
//
// The symbol table is built as the link goes: the null and section symbols, each input's locals,
// the globals that were made local, and then the other globals. Relocations against globals are
// written before those have indexes, and patched at the end.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "pallum/zeroed_buffer.h"
#include "quv/core/string_table.h"
#include "quv/elf/link/relocs.h"
#include "quv/link/link_order.h"

/// The symbol table and the string table of the output.
class elf_output_symbols {
public:
  elf_output_symbols(quv *output, quv_link_info &info);

  /// Appends a symbol unless the back end objects. `name` and `entry` may be null.
  elf_symbol_output add(const char *name, elf_internal_sym &sym, quv_section *input_section,
                        elf_link_hash_entry *entry);

  /// The same for a link symbol under its own name, from the walk over the link symbols, which
  /// writes each of them at most once.
  elf_symbol_output add_link_symbol(elf_internal_sym &sym, quv_section *input_section,
                                    elf_link_hash_entry *entry);

  /// The index that the next symbol gets.
  long next_index() const { return output_->symcount; }

  /// Places the tables from the file's next free position on, and writes them.
  bool write();

private:
  /// Writes the record of a symbol whose name is in place.
  // Inlined into both ways of adding a symbol, since every symbol comes here.
  [[gnu::always_inline]] void append_record(const elf_internal_sym &sym);

  quv *output_;
  quv_link_info &info_;
  const elf_size_info &sizes_;
  decltype(elf_backend_data::link_output_symbol_hook) hook_;
  /// The symbols the hook can change; it is not called for the rest.
  elf_symbol_hook_filter hook_filter_;
  zeroed_buffer<quv_byte> records_;
  zeroed_buffer<quv_byte> extended_indexes_;
  quv_strtab_hash names_;
  /// Whether every name so far is that of a link symbol. Those differ from one another, so while
  /// this holds they are added without being looked for.
  bool only_link_names_ = true;
};

/// Input sections' bytes on their way to the output, gathered in runs of consecutive places of an
/// output section and written a run at a time. An input section is read straight into its place in
/// a run and relocated there. Places of different output sections, and of different input sections
/// of one, never overlap in the file, so the runs may go out in any order; what else writes where
/// an input section's bytes may lie (the linker's own data and relocations) sends them first.
class elf_output_runs {
public:
  explicit elf_output_runs(quv *output) : output_(output) {}

  /// Room for `size` bytes at `offset` of an output section, if they can be gathered: there only
  /// when a direct write of them would succeed as far as can be told before it is made, so that a
  /// write fails where it always has. The room is the run's once `keep` is called.
  std::optional<mutable_byte_span> room(quv_section *section, file_ptr offset, size_t size) {
    // Nearly every section continues the run of the one before it in its output section.
    for (run &candidate : runs_) {
      if (candidate.section != section) continue;
      if (size < least_input_written_alone &&
          candidate.start + static_cast<file_ptr>(candidate.size) == offset &&
          candidate.size + size <= run_capacity && range_fits(offset, size, candidate.bound)) {
        return give(candidate, size);
      }
      break;
    }
    return room_slowly(section, offset, size);
  }

  /// Whether a run could not be written when its room was needed.
  bool failed() const { return failed_; }

  /// Keeps the first `size` bytes of the room last given.
  void keep(size_t size) { pending_->size += size; }

  /// Writes every run out. Anything that may write where an input section's bytes lie sends them
  /// first, and the link sends them before its last steps.
  bool send();

private:
  struct run {
    quv_section *section = nullptr;
    file_ptr start = 0;
    size_t size = 0;
    /// Where the run's bytes end at the latest: the section's end, or before the section's bytes
    /// pass the largest size the file may be written to.
    quv_size_type bound = 0;
    std::unique_ptr<quv_byte[]> bytes;
  };

  /// What one run gathers before it is written: as much as a write the file cache sends by itself.
  static constexpr size_t run_capacity = 64 * 1024;
  /// The smallest input section written by itself rather than gathered. The file cache writes
  /// blocks of this size or more as they come, so the failure of a write of one is met at its
  /// section, before the inputs that follow.
  static constexpr size_t least_input_written_alone = 16 * 1024;

  std::optional<mutable_byte_span> room_slowly(quv_section *section, file_ptr offset, size_t size);
  bool send(run &run);
  mutable_byte_span give(run &run, size_t size) {
    pending_ = &run;
    return {run.bytes.get() + run.size, size};
  }

  quv *output_;
  std::array<run, 4> runs_;
  size_t next_victim_ = 0;
  run *pending_ = nullptr;
  bool failed_ = false;
};

struct elf_final_link_state {
  quv_link_info &info;
  quv *output;
  elf_output_symbols symbols;
  elf_output_runs runs{output};
  const elf_backend_data &backend = elf_backend(output);

  // The dynamic owner's; null in a static link.
  quv_section *dynsym_section = nullptr;
  quv_section *hash_section = nullptr;
  quv_section *versym_section = nullptr;

  /// Output groups whose signatures are global symbols, and those symbols.
  std::vector<std::pair<quv_section *, elf_link_hash_entry *>> global_signatures = {};

  // Reused from one input section to the next.
  byte_vector contents = {};
  std::vector<elf_internal_rela> reloc_buffer = {};

  // Reused from one input to the next: what is found for an input's local symbols.
  std::vector<quv_section *> local_sections = {};
  std::vector<long> local_output_indexes = {};

  /// The link symbols in the order of the pass over those made local, for the pass over the
  /// rest, which while the table is as it was would walk it in the same order.
  struct walked_symbols {
    std::vector<elf_link_hash_entry *> entries;
    unsigned count = 0;  ///< The table's entries and buckets when it was walked.
    size_t buckets = 0;
  } walked_symbols = {};

  bool keeps_relocs() const { return info.relocatable || info.emit_relocs; }

  /// The value to write for a symbol at `value` of a placed input section.
  quv_vma symbol_value(const quv_section *section, quv_vma value, unsigned type) const {
    value += section->output_offset;
    if (info.relocatable) return value;
    value += section->output_section->vma;
    const quv_section *tls = elf_hash_table(info).tls_section;
    return type == STT_TLS && tls != nullptr ? value - tls->vma : value;
  }
};

/// Whether a symbol of the type is given by an expression, to be evaluated when it is used.
inline bool elf_is_expression_type(unsigned type) { return type == STT_RELC || type == STT_SRELC; }

/// The local symbols of the input being linked.
struct elf_input_locals {
  quv *input;
  std::span<elf_internal_sym> symbols;
  std::vector<quv_section *> sections;  ///< Null for one that is global, or lies nowhere.
  std::vector<long> output_indexes;
  /// The indexes of the local symbols given by an expression or lying in a discarded section,
  /// which a relocation against them has to ready first, lie in this range; empty as it starts.
  size_t first_unready_local = SIZE_MAX;
  size_t last_unready_local = 0;
  /// The same for the global symbols, found when a relocation is first met.
  std::optional<bool> has_unready_global = std::nullopt;

  bool is_global(size_t index) const {
    return index >= symbols.size() || (elf_tdata(input)->bad_symtab && sections[index] == nullptr);
  }
};

// Symbols.

/// Writes the null symbol and one for each output section.
bool elf_link_output_section_symbols(elf_final_link_state &state);

/// Finds the sections of an input's local symbols, and writes those that are not stripped.
bool elf_link_output_locals(elf_final_link_state &state, elf_input_locals &locals);

/// The output index of a local symbol, which is written now if it had been stripped.
std::optional<long> elf_link_require_local(elf_final_link_state &state, elf_input_locals &locals,
                                           size_t index);

/// Writes the link symbols that were made local, or the others, wherever they belong: .symtab,
/// .dynsym, .hash and .gnu.version.
bool elf_link_output_extsyms(elf_final_link_state &state, bool made_local);

// Contents.

/// Relocates and writes all the linked sections of one input.
bool elf_link_input_object(elf_final_link_state &state, quv *input);

/// The value of a complex-relocation symbol, whose name is an expression in prefix notation.
std::optional<quv_vma> eval_symbol(std::string_view expression, elf_final_link_state &state,
                                   const elf_input_locals &locals, quv_vma dot, bool is_signed);

/// Puts the sections that ask for it into the order of the sections they are linked to.
bool elf_fix_link_order(quv *output, quv_section *section);

// Relocations of the output.

/// Counts how many of each form an output section will get.
void elf_link_count_relocs(elf_final_link_state &state, quv_section *section);

/// Makes room for them, and starts the counts again.
void _quv_elf_link_size_reloc_section(quv *output, quv_section *section);

/// Translates an input section's relocations and appends them to its output section's.
bool elf_link_carry_relocs(elf_final_link_state &state, elf_input_locals &locals,
                           quv_section *section, std::span<elf_internal_rela> relocs);

/// Appends a relocation that the linker asks for directly.
bool elf_reloc_link_order(elf_final_link_state &state, quv_section *section,
                          const quv_link_order &order);

/// Fills in the indexes of global symbols, once those have been written.
void elf_link_adjust_relocs(quv *output, quv_section *section);

// The dynamic sections.

/// Writes the section symbols and local symbols of .dynsym.
bool elf_link_output_local_dynsyms(elf_final_link_state &state);

struct elf_sorted_relocs {
  const quv_section *section = nullptr;
  size_t relative_count = 0;
};

/// Puts the relative dynamic relocations first and groups the others by symbol, if it can.
elf_sorted_relocs elf_link_sort_relocs(quv *output);

/// Completes the dynamic table, and writes the sections that the linker made.
bool elf_link_finish_dynamic(quv *output, quv_link_info &info);
