/*
 * Takes the frags, symbols and fixups gathered from the source and drives them to a finished
 * object file behind the handle `stdoutput`. The handle is opened first; once input ends,
 * subsections are padded, joined into one list per section and laid out, and then symbols,
 * relocations and contents go to the library in a fixed order, because later steps read what
 * earlier ones settled. `stdoutput` and `output_is_incomplete` record how far the file has come,
 * so that it ends up either closed as complete or removed.
 */
#include "dorp/emit/object_file.h"

#include <algorithm>
#include <bit>

#include "dorp/config/elf_format.h"
#include "dorp/debug/ecoff.h"
#include "dorp/emit/fix.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/relax.h"
#include "dorp/emit/relocations.h"
#include "dorp/emit/section.h"
#include "dorp/expr/local_labels.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "dorp/target.h"
#include "pallum/bytes.h"
#include "pallum/files.h"
#include "quv/core/quv.h"

namespace {

// Set as soon as a handle exists and cleared after a successful close; in between,
// output_file_discard knows there is a file to unlink.
bool output_is_incomplete = false;

// Sections without a seg_info are skipped, so an action may dereference it unchecked.
void for_each_section(void (*action)(quv_section *)) {
  for (quv_section *section : quv_sections(stdoutput)) {
    if (seg_info(section)) action(section);
  }
}

// Returns an exponent, not a byte count. Only the highest-numbered subsection is padded to the
// section's recorded alignment, while in a mergeable section with an entry size every subsection
// must end on an entry-derived boundary.
int final_padding_power(const quv_section *section, bool is_last_subsection) {
  if (had_errors()) return 0;
  const int power = is_last_subsection ? get_recorded_alignment(section) : 0;
  if (!(section->flags & SEC_MERGE) || section->entsize == 0) return power;
  // The trailing zero bits give the largest power of two that divides the entry size: 8 gives 3,
  // and 12 gives 2. A zero entry size, whose count would be the full width of the type, has been
  // turned away above.
  return std::max(power, std::countr_zero(section->entsize));
}

void finish_subsections(quv_section *section) {
  const std::map<int, frchain> &chains = seg_info(section)->si_frchains;
  for (const auto &[subsection, chain] : chains) {
    subseg_set(section, subsection);
    const int power = final_padding_power(section, subsection == chains.rbegin()->first);
    if (subseg_text_p(section)) {
      frag_align_code(power, 0);
    } else {
      frag_align(power, 0, 0);
    }
    frag_wane(frag_now);
  }
}

// Strings the chains together in ascending order of subsection number. `frag_link` points to
// whichever pointer must receive the next chain: first the section's head, then the fr_next of
// each chain's last frag.
void join_subsections(quv_section *section) {
  segment_info &info = *seg_info(section);
  frag **frag_link = &info.si_first_frag;
  for (auto &[subsection, chain] : info.si_frchains) {
    *frag_link = chain.frch_first_frag;
    frag_link = &chain.frch_last_frag->fr_next;
    // A chain without fixups must leave the tail alone, or the fixups of the next chain would have
    // nothing to be appended to.
    if (!chain.frch_fixups.root) continue;
    (info.si_fix_tail ? info.si_fix_tail->fx_next : info.si_fix_root) = chain.frch_fixups.root;
    info.si_fix_tail = chain.frch_fixups.tail;
  }
}

void report_messages_so_far() {
  const int errors = had_errors();
  const int warnings = had_warnings();
  const auto plural = [](int count) { return count == 1 ? "" : "s"; };
  // When output is wanted regardless, warnings alone also bring this message; otherwise warnings
  // pass silently and errors end the run here.
  if (flag_always_generate_output && (errors || warnings)) {
    as_warn(_("%d error%s, %d warning%s, generating bad object file"), errors, plural(errors),
            warnings, plural(warnings));
  } else if (errors) {
    as_fatal(_("%d error%s, %d warning%s, no object file generated"), errors, plural(errors),
             warnings, plural(warnings));
  }
}

void resolve_all_symbols() {
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    resolve_symbol_value(symbol);
  }
  resolve_local_symbol_values();
}

// The symbol table.

void check_alias(const as_symbol *alias) {
  const char *name = S_GET_NAME(alias);
  if (S_IS_COMMON(alias) && !alias->sy_weakrefr && name != FAKE_LABEL_NAME &&
      (!S_IS_EXTERNAL(alias) || S_IS_LOCAL(alias))) {
    as_bad(_("Local symbol `%s' can't be equated to common symbol `%s'"), name,
           S_GET_NAME(alias->sy_value.X_add_symbol));
  }
  if (S_GET_SEGMENT(alias) == reg_section) {
    as_bad(_("can't make global register symbol `%s'"), name);
  }
}

// More than a test: it reports errors, settles the symbol's value and runs elf_frob_symbol, so it
// is to be called once per symbol, after fix_segment has marked the symbols that relocations use.
bool belongs_in_symbol_table(as_symbol *symbol) {
  if (symbol->sy_mri_common) {
    if (S_IS_EXTERNAL(symbol)) {
      as_bad(_("%s: global symbols not supported in common sections"), S_GET_NAME(symbol));
    }
    return false;
  }
  if (!S_IS_DEFINED(symbol)) {
    if (const std::optional<std::string> label = decode_local_label_name(S_GET_NAME(symbol))) {
      as_bad(_("local label `%s' is not defined"), label->c_str());
    }
  }
  resolve_symbol_value(symbol);
  if (symbol_equated_reloc_p(symbol) || symbol->sy_weakrefr) {
    check_alias(symbol);
    return false;
  }

  // Runs before the section tests, so it also sees symbols that these go on to drop. Its answer
  // matters only for a symbol that is neither external nor used in a relocation.
  const bool wanted = elf_frob_symbol(symbol);
  const quv_section *section = S_GET_SEGMENT(symbol);
  // The absolute section's symbol is left out here, which is why relocation_writer::install
  // accepts it without QSF_KEEP.
  if (section == absolute_section && symbol_section_p(symbol)) return false;
  if (section == reg_section || section == expr_section) return false;
  if (S_IS_EXTERNAL(symbol) || symbol->sy_used_in_reloc) return true;
  return wanted && !S_IS_LOCAL(symbol) && !symbol->sy_weakrefd;
}

/// Whether `value` survives a field of `bits` bits: what is cut off is all zeros, or all ones for
/// a sign-extended address, as for a value stored in the contents.
bool fits_field(uint64_t value, unsigned bits) {
  // With 32 bits, 0xffffffff80000000 leaves cut = 0xffffffff00000000, the whole upper half, and
  // fits; 0x180000000 leaves 0x100000000, which is neither none nor all of it, and does not.
  const uint64_t cut = value & ~low_bits_mask(bits);
  return cut == 0 || cut == ~low_bits_mask(bits);
}

/// An ELF32 symbol keeps 32 bits of its value and of its size; a wider one is said to lose the
/// rest.
void check_symbol_fields(as_symbol *symbol, unsigned bits) {
  const uint64_t value = S_GET_VALUE(symbol);
  if (!fits_field(value, bits)) {
    as_warn(_("value 0x%lx of symbol `%s' truncated to 0x%lx"), value, message_name(symbol).c_str(),
            value & low_bits_mask(bits));
  }
  const uint64_t size = elf_s_get_size(symbol);
  // A size is never sign-extended, so unlike the value it gets no allowance for upper bits that
  // are all ones.
  if (size > low_bits_mask(bits)) {
    as_warn(_("size 0x%lx of symbol `%s' truncated to 0x%lx"), size, message_name(symbol).c_str(),
            size & low_bits_mask(bits));
  }
}

// Copies the final values into the library's symbols and unlinks the rest. The loop asks for the
// successor of a symbol that may just have been removed, so symbol_remove has to leave that link
// usable.
void select_symbols() {
  const unsigned bits = quv_get_arch_size(stdoutput);
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    if (belongs_in_symbol_table(symbol)) {
      if (bits < 64) check_symbol_fields(symbol, bits);
      symbol->sy_quvsym->value = S_GET_VALUE(symbol);
    } else {
      symbol_remove(symbol);
    }
  }
}

void set_symbol_table() {
  std::vector<quv_symbol *> table;
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    symbol->sy_written = true;
    // QSF_KEEP is what relocation_writer::install later looks for, so the table must be set before
    // relocations are written.
    table.emplace_back(symbol->sy_quvsym)->flags |= QSF_KEEP;
  }
  const bool accepted = quv_set_symtab(stdoutput, table);
  AS_ASSERT(accepted);
  symbol_table_frozen = true;
}

// Contents.

/// Collects a section's many small pieces into large writes.
class contents_writer {
public:
  explicit contents_writer(quv_section *section) : section_(section) {}

  void append(byte_span bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    if (buffer_.size() >= block_size) flush();
  }

  // The limit counts repetitions, not bytes. A 4-byte pattern repeated 100000 times gives a block
  // of 65536 repetitions; the loop appends it once, and the last append takes the remaining 34464,
  // or 137856 bytes.
  void repeat(byte_span pattern, uint64_t count) {
    if (count == 0) return;
    byte_vector block(std::min(count, block_size) * pattern.size());
    for (size_t i = 0; i < block.size(); ++i) block[i] = pattern[i % pattern.size()];
    for (; count > block_size; count -= block_size) append(block);
    append(byte_span(block).first(count * pattern.size()));
  }

  /// Extends the contents with zeros to the size of the section.
  void finish() {
    // The section can be larger than its frags, since size_seg passes their total through
    // md_section_align.
    constexpr uint8_t zero[1] = {};
    const uint64_t size = offset_ + buffer_.size();
    if (size < section_->size) repeat(zero, section_->size - size);
    flush();
  }

private:
  static constexpr uint64_t block_size = 65536;

  void flush() {
    if (buffer_.empty()) return;
    if (!quv_set_section_contents(stdoutput, section_, buffer_, offset_)) {
      as_fatal(_("can't write %s: %s"), out_file_name.c_str(), library_error());
    }
    // `offset_` counts only bytes already handed over, so the position reached so far is `offset_`
    // plus what is buffered.
    offset_ += buffer_.size();
    buffer_.clear();
  }

  quv_section *section_;
  uint64_t offset_ = 0;
  byte_vector buffer_;
};

// Relies on size_seg having turned every frag into a fill: fixed bytes, followed directly by a
// pattern of fr_var_size bytes that is repeated fr_var_offset times.
void write_contents(quv_section *section) {
  if (!(section->flags & SEC_HAS_CONTENTS)) return;
  contents_writer writer(section);
  const frag *fragment = seg_info(section)->si_first_frag;
  // Stays false when the frags hold nothing. Calling finish() then would write zeros over the
  // whole section.
  bool any_bytes = false;
  for (; fragment; fragment = fragment->fr_next) {
    const uint8_t *pattern = fragment->fr_bytes + fragment->fr_fixed_size;
    writer.append({fragment->fr_bytes, pattern});
    writer.repeat({pattern, pattern + fragment->fr_var_size}, fragment->fr_var_offset);
    any_bytes |= frag_fill_size(fragment) != 0;
  }
  // A section whose size does not come from its frags has been written by other means.
  if (any_bytes) writer.finish();
}

}  // namespace

void output_file_create() {
  const char *name = out_file_name.c_str();
  if (out_file_name == "-") as_fatal(_("can't open a quv on stdout %s"), name);

  stdoutput = quv_openw(name, mips_target_format());
  if (!stdoutput && quv_get_error() == quv_error_invalid_target) {
    as_fatal(_("selected target format '%s' unknown"), mips_target_format());
  }
  // Recorded before the format is set, so that a failure there still leaves the new file marked
  // for removal.
  output_is_incomplete = stdoutput != nullptr;
  if (!stdoutput || !quv_set_format(stdoutput, quv_object)) {
    as_fatal(_("can't create %s: %s"), name, library_error());
  }
  quv_set_arch_mach(stdoutput, quv_arch_mips, 0);
  if (flag_traditional_format) stdoutput->flags |= QUV_TRADITIONAL_FORMAT;
}

void subsegs_finish() { for_each_section(finish_subsections); }

const char *library_error() { return quv_errmsg(quv_get_error()); }

void write_object_file() {
  report_messages_so_far();
  for_each_section(join_subsections);
  relax_sections();

  // Layout is over, and from here on size_seg and the steps after it need symbol values that no
  // longer change.
  finalize_syms = true;
  for_each_section(size_seg);
  resolve_all_symbols();
  resolve_explicit_relocs();

  mips_frob_file_before_adjust();
  elf_frob_file_before_adjust();
  // Fixups are moved to section symbols before fix_segment marks the symbols that relocations use,
  // so a label replaced in this way need not be kept for their sake.
  for_each_section(adjust_reloc_syms);
  mips_frob_file();
  for_each_section(fix_segment);
  select_symbols();
  // The handle stays open on this path; the caller still has to close or discard the file.
  if (had_errors() && !flag_always_generate_output) return;

  set_symbol_table();
  elf_frob_file();
  // Must precede write_contents, because installing a relocation works on the bytes of the frags.
  for_each_section(write_relocs);
  mips_frob_file_after_relocs();
  if (mips_flag_mdebug) ecoff_write_mdebug();
  for_each_section(write_contents);
}

void output_file_close() {
  // A handle that fails to close still holds the unfinished file, which discarding it removes.
  if (!quv_close(stdoutput))
    as_fatal(_("can't close %s: %s"), out_file_name.c_str(), library_error());
  stdoutput = nullptr;
  output_is_incomplete = false;
}

// Both pieces of state are cleared as they are read, so a second call, or one after a successful
// close, does nothing.
void output_file_discard() {
  if (stdoutput) quv_close_all_done(std::exchange(stdoutput, nullptr));
  if (std::exchange(output_is_incomplete, false)) unlink_if_ordinary(out_file_name);
}
