// Laying out the collected ECOFF records as the local tables of ".mdebug", and writing the section.
//
// The object-file library adds the external symbols and writes the section; the records it is
// handed here are in the output's external form, through its swap description.

#include <algorithm>

#include "dorp/config/elf_format.h"
#include "dorp/debug/ecoff.h"
#include "dorp/debug/ecoff_records.h"
#include "dorp/diagnostics.h"
#include "dorp/emit/frag.h"
#include "dorp/emit/object_file.h"
#include "dorp/emit/section.h"
#include "dorp/expr/symbol.h"
#include "dorp/settings.h"
#include "pallum/bytes.h"
#include "quv/core/error.h"
#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "quv/ecoff/debug.h"
#include "quv/elf/backend.h"

namespace {

// Turns the collected records into the tables of an ecoff_debug_info and has the library write
// them. ecoff_build_debug first completes the records, adding those that symbols lack and closing
// open scopes, then builds lines, symbols, procedures, auxiliary entries, strings and file
// descriptors in that order. Writing the symbols settles indexes held in the procedure and
// auxiliary records and adds names to the strings, so those tables follow it; the file descriptors
// hold bases and counts of the others and come last. ecoff_write_mdebug then adds the external
// symbols, sizes the section and writes it.
constexpr int64_t line_delta_limit = 0x7fff;
// The count has four bits and holds one less than the words covered, so 15 stands for 16 words.
constexpr int max_short_count = 15;

uint64_t symbol_address(as_symbol *symbol) {
  return S_GET_VALUE(symbol) + S_GET_SEGMENT(symbol)->vma;
}

uint64_t line_address(const ecoff_line_entry &line) {
  return line.fragment->fr_address + line.offset;
}

uint64_t procedure_address(const ecoff_procedure &procedure) {
  return symbol_address(procedure.symbol->symbol);
}

void pad_to(std::vector<uint8_t> &table, size_t alignment) {
  // Rounds up with zero bytes: 13 bytes at an alignment of 8 become 16.
  if (alignment > 1) table.resize((table.size() + alignment - 1) / alignment * alignment);
}

// Preparation.

void give_every_symbol_a_record() {
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    if (symbol_compact_p(symbol)) continue;
    elf_symbol_data &data = symbol_get_obj(symbol);
    if (!data.ecoff_file || data.ecoff_symbol || symbol_section_p(symbol)) continue;
    ecoff_file_record *const saved = std::exchange(ecoff_state.current_file, data.ecoff_file);
    ecoff_procedure *const procedure = std::exchange(ecoff_state.current_procedure, nullptr);
    // The pair stNil and scNil marks the record as undescribed, so that settle_record derives type
    // and class from the symbol.
    add_ecoff_symbol(std::nullopt, stNil, scNil, symbol, 0, S_GET_VALUE(symbol), indexNil);
    ecoff_state.current_file = saved;
    ecoff_state.current_procedure = procedure;
  }
}

void close_open_scopes() {
  bool warned = false;
  for (ecoff_file_record &file : ecoff_state.files) {
    ecoff_state.current_file = &file;
    ecoff_state.current_procedure = nullptr;
    // The bottom of the stack is the file's own stFile, which is ended below without a warning.
    // What lies above it was left open by the input. One warning serves for all files, and a
    // made-up file causes none.
    while (file.scopes.size() > 1) {
      if (!warned && !file.fake) {
        as_warn(_("missing .end or .bend at end of file"));
        warned = true;
      }
      add_ecoff_symbol(std::nullopt, stEnd, scText, nullptr, 0, 0, 0);
    }
    if (!file.scopes.empty()) add_ecoff_symbol(std::nullopt, stEnd, scText, nullptr, 0, 0, 0);
  }
}

// Line numbers.

/// Packs the line entries, a byte or three for each change of line, with the count of words.
class line_packer {
public:
  explicit line_packer(std::vector<uint8_t> &out, ecoff_hdr &header) : out_(out), header_(header) {}

  /// Adds an entry that covers `count` words.
  void add(const ecoff_line_entry &entry, int64_t count) {
    // The first entry of a procedure carries no delta, because start_run stores its line as lnLow.
    int64_t delta = 0;
    if (!previous_ || entry.file != previous_->file || entry.procedure != previous_->procedure) {
      start_run(entry, count);
    } else {
      delta = entry.line - previous_->line;
    }
    // This comes after start_run, which takes the words before this entry as the procedure's
    // iline.
    file_words_ += count;
    while (delta != 0) {
      const int setcount = take_count(count);
      if (delta >= -7 && delta <= 7) {
        // The signed delta fills the upper four bits and the count the lower four. A delta of 3
        // over 40 words gives 0x3f for the first 16; the loop further down adds 0x0f for 16 more
        // and the last byte is 0x07 for 8.
        out_.push_back(static_cast<uint8_t>(delta * 16 + setcount));
        delta = 0;
      } else {
        const int64_t piece = std::clamp(delta, -line_delta_limit - 1, line_delta_limit);
        // An upper half of -8 marks the long form, whose delta follows in two bytes, high byte
        // first: 100 lines over 2 words give 0x81 0x00 0x64. A delta beyond 16 bits takes several
        // such pieces.
        out_.push_back(static_cast<uint8_t>(0x80 + setcount));
        out_.push_back(static_cast<uint8_t>(piece >> 8));
        out_.push_back(static_cast<uint8_t>(piece));
        delta -= piece;
      }
    }
    // Words left over from the delta, or the whole count if the line did not change, are covered
    // with a delta of 0.
    if (count > 0) {
      for (; count - 1 > max_short_count; count -= max_short_count + 1) out_.push_back(0x0f);
      out_.push_back(static_cast<uint8_t>(count - 1));
    }
    previous_ = &entry;
  }

  void finish() {
    if (!previous_) return;
    // A procedure is otherwise finished when the next one starts, so the last needs this step.
    // lnHigh is the last line entered, which need not be the highest. The words of the last entry
    // are already counted, hence the 0.
    previous_->procedure->descriptor.lnHigh = previous_->line;
    end_file(0);
  }

private:
  /// A piece's count is one less than the words it covers. A long jump of lines can use up the
  /// count before its last piece; the rest then cover a word each.
  static int take_count(int64_t &count) {
    if (count <= 0) return 0;
    if (count - 1 <= max_short_count) return static_cast<int>(std::exchange(count, 0) - 1);
    count -= max_short_count + 1;
    return max_short_count;
  }

  void end_file(int64_t count) {
    ecoff_fdr &file = previous_->file->descriptor;
    file.cbLine = static_cast<int64_t>(out_.size()) - file.cbLineOffset;
    file.cline = file_words_ + count;
    header_.ilineMax += file_words_ + count;
    file_words_ = 0;
  }

  void start_run(const ecoff_line_entry &entry, int64_t count) {
    const bool new_file = !previous_ || entry.file != previous_->file;
    const bool new_procedure = !previous_ || entry.procedure != previous_->procedure;
    ecoff_fdr &file = entry.file->descriptor;
    // The previous file must be ended first: ilineBase below builds on the cline that end_file
    // sets, and the word count has to restart at 0.
    if (previous_) {
      previous_->procedure->descriptor.lnHigh = previous_->line;
      if (new_file) end_file(count);
    }
    if (new_file) {
      const ecoff_fdr *before = previous_ ? &previous_->file->descriptor : nullptr;
      file.ilineBase = before ? before->ilineBase + before->cline : 0;
      file.cbLineOffset = static_cast<int64_t>(out_.size());
    }
    if (new_procedure) {
      ecoff_pdr &procedure = entry.procedure->descriptor;
      procedure.lnLow = entry.line;
      // The offset is relative to the file's own line bytes, so cbLineOffset of a new file must be
      // set before this.
      procedure.cbLineOffset = static_cast<int64_t>(out_.size()) - file.cbLineOffset;
      procedure.iline = file_words_;
    }
  }

  std::vector<uint8_t> &out_;
  ecoff_hdr &header_;
  const ecoff_line_entry *previous_ = nullptr;  ///< entries stay in place while packing
  int64_t file_words_ = 0;                      ///< of the current file so far
};

void build_line_numbers(ecoff_debug_info &info, size_t alignment) {
  // This is a copy, since an entry may be put in front. The packer keeps pointers into it, so it
  // must not change once packing starts.
  std::vector<ecoff_line_entry> lines = ecoff_state.lines;
  if (!lines.empty() && debug_type != debug_format::ecoff && ecoff_state.first_procedure &&
      procedure_address(*ecoff_state.first_procedure) != 0) {
    lines.insert(lines.begin(),
                 {lines.front().file, lines.front().procedure, &zero_address_frag, 0, 0});
  }
  line_packer packer(info.line, info.symbolic_header);
  for (size_t i = 0; i < lines.size(); ++i) {
    int64_t count = 1;
    if (i + 1 < lines.size()) {
      const uint64_t here = line_address(lines[i]), next = line_address(lines[i + 1]);
      // An entry whose successor is at the same or a lower address covers no code and is dropped.
      // The next delta is taken from the last packed entry, so the line change is not lost.
      if (next <= here) continue;
      // Words are four bytes, so a distance of 24 gives 6. The last entry has no successor and
      // counts one word.
      count = static_cast<int64_t>((next - here) / 4);
    }
    packer.add(lines[i], count);
  }
  packer.finish();
  pad_to(info.line, alignment);
  info.symbolic_header.cbLine = static_cast<int64_t>(info.line.size());
}

// Local symbols.

uint8_t storage_class_of(as_symbol *symbol, uint64_t &value) {
  quv_section *section = S_GET_SEGMENT(symbol);
  const uint64_t small = quv_get_gp_size(stdoutput);
  const uint64_t extern_size = symbol_get_obj(symbol).ecoff_extern_size;
  if (!S_IS_DEFINED(symbol) && !S_IS_COMMON(symbol)) {
    // An undefined symbol gets the size recorded for it. If that is within the gp size, it also
    // becomes the record's value.
    elf_s_set_size(symbol, extern_size);
    if (extern_size > 0 && extern_size <= small) {
      value = extern_size;
      return scSUndefined;
    }
    return scUndefined;
  }
  if (S_IS_COMMON(symbol)) {
    // The value of a common symbol is its size. A size of 0 does not count as small.
    const uint64_t size = S_GET_VALUE(symbol);
    return size > 0 && size <= small ? scSCommon : scCommon;
  }
  if (section == absolute_section) return scAbs;
  const std::string_view name = section->name;
  if (name == ".text") return scText;
  if (name == ".data") return scData;
  if (name == ".rdata" || name == ".rodata") return scRData;
  if (name == ".sdata") return scSData;
  if (name == ".bss") return scBss;
  if (name == ".sbss") return scSBss;
  // A defined symbol in a section not listed above, such as .init, is classed as data.
  return scData;
}

bool is_outside_visible(as_symbol *symbol) {
  return S_IS_EXTERNAL(symbol) || S_IS_WEAK(symbol) || !S_IS_DEFINED(symbol);
}

/// Settles a record's value, type and class from where its symbol ended up.
void settle_record(ecoff_local_symbol &local) {
  ecoff_sym &record = local.record();
  as_symbol *symbol = local.symbol;
  const bool is_stab = ecoff_is_stab(record.index);
  if (symbol) {
    uint64_t value = symbol_address(symbol) + local.addend;
    // The start of a block is given as an offset from the start of its procedure, not as an
    // address.
    if (record.st == stBlock && record.sc == scText && local.procedure) {
      value = S_GET_VALUE(symbol) - S_GET_VALUE(local.procedure->symbol->symbol);
    }
    record.value = static_cast<int64_t>(value);
    local.external.weakext = S_IS_WEAK(symbol);
    // The symbol may be made global after its procedure was opened, so whether it is static can be
    // told only now.
    if (record.st == stProc && S_IS_DEFINED(symbol) && !S_IS_EXTERNAL(symbol) &&
        !S_IS_WEAK(symbol)) {
      record.st = stStaticProc;
    }
  }
  const uint32_t stab_type = record.index & ~STABS_SYMBOL_MASK;
  // Only records without type and class go on from here; one that a directive described keeps what
  // it was given.
  if (!symbol || record.st != stNil || record.sc != scNil ||
      (is_stab && (stab_type == 0xc0 || stab_type == 0xe0))) {
    return;
  }
  if (!is_stab && is_outside_visible(symbol)) {
    record.st = S_IS_FUNCTION(symbol) ? stProc : stGlobal;
  } else {
    record.st = S_GET_SEGMENT(symbol) == text_section ? stLabel : stStatic;
  }
  uint64_t value = static_cast<uint64_t>(record.value);
  record.sc = storage_class_of(symbol, value);
  record.value = static_cast<int64_t>(value);
}

bool opens_scope(const ecoff_sym &record) {
  return record.st == stProc || record.st == stStaticProc || record.st == stBlock ||
         record.st == stFile;
}

/// Whether a record goes only to the external symbols. One that opens a scope is always local,
/// since the end of the scope refers to it.
bool is_external_only(const ecoff_local_symbol &local) {
  as_symbol *symbol = local.symbol;
  if (!symbol || opens_scope(local.external.asym)) return false;
  if (S_IS_COMMON(symbol)) return true;
  // A visible symbol still gets a local record inside a procedure, and so does a stab or a record
  // without a type.
  return is_outside_visible(symbol) && !local.procedure && local.external.asym.st != stNil &&
         !ecoff_is_stab(local.external.asym.index);
}

class symbol_writer {
public:
  symbol_writer(ecoff_debug_info &info, const ecoff_debug_swap &swap) : info_(info), swap_(swap) {}

  void write_file(ecoff_file_record &file) {
    // Indexes within a file start at 0, and isymBase places them in the common table.
    file.descriptor.isymBase = written_;
    int64_t in_file = 0;
    for (ecoff_local_symbol &local : file.symbols) write_symbol(file, local, in_file);
    file.descriptor.csym = in_file;
  }

private:
  void write_symbol(ecoff_file_record &file, ecoff_local_symbol &local, int64_t &in_file) {
    ecoff_sym &record = local.record();
    // The type has to be settled first, because is_external_only decides by it.
    settle_record(local);
    const bool is_local = !is_external_only(local);
    // The name is entered only now that the record is known to be local. An stEnd is left to
    // close_scope.
    if (is_local && record.st != stEnd && local.symbol && local.name &&
        local.name->find('\001') == std::string::npos) {
      record.iss = add_ecoff_string(file, *local.name);
    }
    if (is_local) {
      if (record.st == stEnd && local.begin) close_scope(file, local, in_file);
      // The entries are still in the file's deque, so they can be filled in here as long as
      // build_aux runs later.
      for (const ecoff_forward_ref &ref : local.forward_refs) {
        ref.index->relative_index.index = static_cast<uint32_t>(in_file);
        ref.file_index->integer = file.index;
      }
      // This must be set before put, which finds the slot in the table by it.
      local.output_index = in_file;
      if (local.procedure && local.procedure->symbol == &local) {
        local.procedure->descriptor.isym = in_file;
      }
      put(file, local);
      ++in_file;
    }
    if (local.symbol && symbol_get_obj(local.symbol).ecoff_symbol == &local) {
      // The local and the external record are one object. It has just been written with its
      // auxiliary index, so the field can now take the index of the local symbol, which the
      // external record carries.
      if (is_local && (record.st == stProc || record.st == stStaticProc)) {
        local.external.asym.index = static_cast<uint32_t>(local.output_index);
      }
      local.external.ifd = file.index;
      if (S_IS_EXTERNAL(local.symbol) || S_IS_WEAK(local.symbol)) file.descriptor.fMerge = false;
    }
  }

  void close_scope(ecoff_file_record &file, ecoff_local_symbol &end, int64_t in_file) {
    ecoff_local_symbol &begin = *end.begin;
    ecoff_sym &record = end.record();
    // A beginning precedes its end in the list and is always local, so it has been written by now.
    AS_ASSERT(begin.output_index >= 0);
    record.index = static_cast<uint32_t>(begin.output_index);
    if (record.sc != scInfo) record.iss = begin.record().iss;
    const uint8_t begin_type = begin.record().st;
    if (begin_type == stFile || begin_type == stBlock) {
      // The beginning receives the index just past its end, 6 if the end is at 5. It is already in
      // the table and has to be written again in the same slot.
      begin.record().index = static_cast<uint32_t>(in_file + 1);
      rewrite(file, begin);
    } else {
      AS_ASSERT(begin.end_index);
      // A procedure's own index already points at this auxiliary entry, so the index past the end
      // goes there.
      begin.end_index->integer = in_file + 1;
    }
    // An end added by close_open_scopes has no symbol, so no size or offset can be worked out for
    // it.
    if (!end.symbol || !begin.symbol || record.sc == scInfo) return;
    if (S_GET_SEGMENT(end.symbol) != S_GET_SEGMENT(begin.symbol)) {
      as_warn(_(".begin/.bend in different segments"));
    }
    if (begin_type != stFile && begin_type != stBlock) {
      int64_t size = static_cast<int64_t>(S_GET_VALUE(end.symbol) - S_GET_VALUE(begin.symbol));
      // An odd size is rounded up, 13 to 14, and the ELF symbol is given the same size.
      if (size & 1) ++size;
      record.value = size;
      elf_s_set_size(begin.symbol, static_cast<uint64_t>(size));
    } else if (end.procedure && end.procedure->symbol) {
      record.value = static_cast<int64_t>(S_GET_VALUE(end.symbol) -
                                          S_GET_VALUE(end.procedure->symbol->symbol));
    }
  }

  mutable_byte_span slot(const ecoff_file_record &file, const ecoff_local_symbol &local) {
    // The slot is worked out afresh for each write, because the resize in put can move the table.
    const size_t at = (file.descriptor.isymBase + local.output_index) * swap_.size_sym;
    return mutable_byte_span(info_.external_sym).subspan(at, swap_.size_sym);
  }

  void put(const ecoff_file_record &file, const ecoff_local_symbol &local) {
    info_.external_sym.resize(info_.external_sym.size() + swap_.size_sym);
    ++written_;
    swap_.sym_out(stdoutput, local.external.asym, slot(file, local));
  }

  void rewrite(const ecoff_file_record &file, const ecoff_local_symbol &local) {
    swap_.sym_out(stdoutput, local.external.asym, slot(file, local));
  }

  ecoff_debug_info &info_;
  const ecoff_debug_swap &swap_;
  int64_t written_ = 0;
};

void build_procedures(ecoff_debug_info &info, const ecoff_debug_swap &swap) {
  int64_t count = 0;
  for (ecoff_file_record &file : ecoff_state.files) {
    file.descriptor.ipdFirst = count;
    file.descriptor.cpd = static_cast<int64_t>(file.procedures.size());
    // Procedure addresses are relative to the file's first procedure, whose own adr is therefore
    // 0.
    if (!file.procedures.empty()) file.descriptor.adr = procedure_address(file.procedures.front());
    for (ecoff_procedure &procedure : file.procedures) {
      procedure.descriptor.adr = procedure_address(procedure) - file.descriptor.adr;
      info.external_pdr.resize(info.external_pdr.size() + swap.size_pdr);
      // The descriptor already holds isym from symbol_writer and the line fields from line_packer,
      // so both must have run.
      swap.pdr_out(stdoutput, procedure.descriptor,
                   mutable_byte_span(info.external_pdr).subspan(count * swap.size_pdr));
      ++count;
    }
  }
  info.symbolic_header.ipdMax = count;
}

void build_aux(ecoff_debug_info &info, const ecoff_debug_swap &swap, size_t alignment) {
  int64_t count = 0;
  for (ecoff_file_record &file : ecoff_state.files) {
    file.descriptor.fBigendian = target_big_endian;
    file.descriptor.iauxBase = count;
    file.descriptor.caux = static_cast<int64_t>(file.aux.size());
    for (const ecoff_aux_entry &entry : file.aux) {
      info.external_aux.resize(info.external_aux.size() + ecoff_aux_size);
      const mutable_byte_span to =
          mutable_byte_span(info.external_aux).subspan(count * ecoff_aux_size, ecoff_aux_size);
      switch (entry.what) {
      case ecoff_aux_entry::kind::type_word:
        swap.tir_out(target_big_endian, entry.type_word, to);
        break;
      case ecoff_aux_entry::kind::relative_index:
        swap.rndx_out(target_big_endian, entry.relative_index, to);
        break;
      case ecoff_aux_entry::kind::integer:
        // The value is cut to 32 bits, so the high bound of -1 for a dimension of 0 is stored as
        // 0xffffffff.
        store<uint32_t>(to.data(), static_cast<uint32_t>(entry.integer),
                        target_big_endian ? byte_order::big : byte_order::little);
        break;
      }
      ++count;
    }
  }
  pad_to(info.external_aux, alignment);
  // The padding is included here, though no file's caux counts it.
  info.symbolic_header.iauxMax = static_cast<int64_t>(info.external_aux.size() / ecoff_aux_size);
}

void build_strings(ecoff_debug_info &info, size_t alignment) {
  for (ecoff_file_record &file : ecoff_state.files) {
    // String offsets in the records are relative to their file, so the strings are joined
    // unchanged and issBase tells them apart.
    file.descriptor.issBase = static_cast<int64_t>(info.ss.size());
    file.descriptor.cbSs = static_cast<int64_t>(file.strings.size());
    info.ss.insert(info.ss.end(), file.strings.begin(), file.strings.end());
  }
  pad_to(info.ss, alignment);
  info.symbolic_header.issMax = static_cast<int64_t>(info.ss.size());
}

void build_file_descriptors(ecoff_debug_info &info, const ecoff_debug_swap &swap) {
  for (const ecoff_file_record &file : ecoff_state.files) {
    const size_t at = info.external_fdr.size();
    info.external_fdr.resize(at + swap.size_fdr);
    swap.fdr_out(stdoutput, file.descriptor,
                 mutable_byte_span(info.external_fdr).subspan(at, swap.size_fdr));
  }
  info.symbolic_header.ifdMax = static_cast<int64_t>(ecoff_state.files.size());
}

/// Attaches each symbol's record to its object-file symbol, as its external record.
void ecoff_setup_ext() {
  for (as_symbol *symbol = symbol_rootP; symbol; symbol = symbol_next(symbol)) {
    if (symbol_compact_p(symbol)) continue;
    ecoff_local_symbol *local = symbol_get_obj(symbol).ecoff_symbol;
    if (!local) continue;
    // A symbol not visible outside gets a blank external record. Its local record is the same
    // object but has already been written, so the tables do not change.
    if (S_IS_DEFINED(symbol) && !S_IS_EXTERNAL(symbol) && !S_IS_WEAK(symbol)) {
      ecoff_sym &record = local->external.asym;
      record.value = 0;
      record.st = stNil;
      record.sc = scNil;
      record.index = indexNil;
    }
    // The pointer leads into ecoff_state, whose deques keep the record in place until get_extr
    // copies it.
    symbol_get_quvsym(symbol)->udata.p = &local->external;
  }
}

}  // namespace

void ecoff_build_debug(ecoff_debug_info &info, const ecoff_debug_swap &swap) {
  if (ecoff_state.files.empty()) add_ecoff_file(std::nullopt, true);
  // This step and the next may add symbols, which have to stand before the stEnd that
  // close_open_scopes adds for their file.
  close_outermost_tag_block();
  give_every_symbol_a_record();
  close_open_scopes();

  const size_t alignment = swap.table_alignment;
  build_line_numbers(info, alignment);
  symbol_writer symbols(info, swap);
  for (ecoff_file_record &file : ecoff_state.files) symbols.write_file(file);
  info.symbolic_header.isymMax = static_cast<int64_t>(info.external_sym.size() / swap.size_sym);
  build_procedures(info, swap);
  build_aux(info, swap, alignment);
  build_strings(info, alignment);
  build_file_descriptors(info, swap);
  ecoff_setup_ext();
  info.symbolic_header.vstamp = 0x020b;
}

void ecoff_write_mdebug() {
  const ecoff_debug_swap *swap = elf_backend(stdoutput).ecoff_debug_swap;
  AS_ASSERT(swap);
  ecoff_debug_info info;
  ecoff_build_debug(info, *swap);

  const auto get_extr = [](quv_symbol *symbol, ecoff_ext &record) {
    // A symbol to which ecoff_setup_ext attached nothing is reported as having no record.
    if (!symbol->udata.p) return false;
    record = *static_cast<const ecoff_ext *>(symbol->udata.p);
    return true;
  };
  if (!quv_ecoff_debug_externals(stdoutput, info, *swap, true, get_extr, {})) {
    as_fatal(_("failed to set up debugging information: %s"), library_error());
  }
  quv_section *section = quv_get_section_by_name(stdoutput, ".mdebug");
  // The size includes the externals added above, so it is set after them, and it must be set
  // before output begins.
  AS_ASSERT(section && !stdoutput->output_has_begun);
  quv_set_section_size(stdoutput, section, quv_ecoff_debug_size(stdoutput, info, *swap));
  // The empty write makes the library begin the output, which gives the section its file position.
  // The tables are then written straight to that position.
  if (!quv_set_section_contents(stdoutput, section, {}, 0)) {
    as_fatal(_("can't start writing .mdebug section: %s"), library_error());
  }
  AS_ASSERT(section->filepos != 0);
  if (!quv_ecoff_write_debug(stdoutput, info, *swap, section->filepos)) {
    as_fatal(_("could not write .mdebug section: %s"), library_error());
  }
}
