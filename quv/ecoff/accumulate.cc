// Accumulating the ECOFF tables of a link's inputs into the output's, and adding externals.

#include <array>
#include <charconv>

#include "formats/ecoff.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "quv/core/symbol.h"
#include "quv/core/target.h"
#include "quv/ecoff/accumulator.h"
#include "quv/link/link_info.h"

namespace {

/// What to add to an input's symbol values of each storage class: where its section moved to.
using class_adjustments = std::array<quv_signed_vma, 32>;

class_adjustments storage_class_adjustments(const quv *input) {
  struct class_section {
    uint8_t storage_class;
    std::string_view name;
  };
  // ".rodata" comes after ".rdata" so that it wins when both exist.
  static constexpr class_section sections[] = {
      {scText, ".text"}, {scData, ".data"},     {scBss, ".bss"},      {scSData, ".sdata"},
      {scSBss, ".sbss"}, {scRData, ".rdata"},   {scRData, ".rodata"}, {scInit, ".init"},
      {scFini, ".fini"}, {scRConst, ".rconst"},
  };
  class_adjustments adjustments{};
  for (const auto &[storage_class, name] : sections) {
    const quv_section *section = quv_get_section_by_name(input, name);
    if (section == nullptr || section->output_section == nullptr) continue;
    adjustments[storage_class] = quv_output_address(section) - section->vma;
  }
  return adjustments;
}

bool adjusts_value(const ecoff_sym &sym) {
  switch (sym.st) {
  case stGlobal:
  case stStatic:
  case stLabel:
  case stProc:
  case stStaticProc: return true;
  case stNil: return !ecoff_is_stab(sym.index);
  default: return false;
  }
}

/// Whether [base, base + count) lies within a table of `limit` entries.
bool within(int64_t base, int64_t count, int64_t limit) {
  return base >= 0 && count >= 0 && base <= limit && count <= limit - base;
}

std::string hex(uint64_t value) {
  std::array<char, 17> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
  return {digits.data(), end};
}

/// Gives a growing table room for `need` bytes, in steps large enough that adding one record at
/// a time stays linear.
void ecoff_add_bytes(byte_vector &buffer, size_t need) {
  constexpr size_t step = 4064;
  if (buffer.size() < need) buffer.resize(std::max(need, buffer.size() + step));
}

/// The files of one input, in host form.
std::vector<ecoff_fdr> input_files(const quv *input, const ecoff_debug_info &info,
                                   const ecoff_debug_swap &swap) {
  if (!info.fdr.empty()) return info.fdr;
  std::vector<ecoff_fdr> files;
  files.reserve(info.external_fdr.size() / swap.size_fdr);
  for (int64_t i = 0; i < info.symbolic_header.ifdMax; ++i) {
    const auto record = ecoff_record(info.external_fdr, i, swap.size_fdr);
    if (!record) break;
    files.push_back(swap.fdr_in(input, *record));
  }
  return files;
}

/// Gives a string its place among the output's local strings: after those of its file in a
/// relocatable link, among all the link's strings, once, in a final one. Answers its offset from
/// the file's first string.
int64_t ecoff_add_string(ecoff_accumulator &handle, ecoff_debug_info &output_info, ecoff_fdr &fdr,
                         std::string_view string) {
  ecoff_hdr &hdr = output_info.symbolic_header;
  if (handle.relocatable) {
    byte_vector bytes(string.begin(), string.end());
    bytes.push_back(0);
    const int64_t offset = fdr.cbSs;
    hdr.issMax += bytes.size();
    fdr.cbSs += bytes.size();
    handle.ss.add_memory(std::move(bytes));
    return offset;
  }
  auto [entry, added] = handle.str_hash.try_emplace(std::string(string), hdr.issMax);
  if (added) {
    hdr.issMax += string.size() + 1;
    handle.strings.push_back(&entry->first);
  }
  return entry->second;
}

/// One input and where its tables go in the output.
class input_accumulation {
public:
  input_accumulation(ecoff_accumulator &handle, quv *output, ecoff_debug_info &output_info,
                     const ecoff_debug_swap &output_swap, quv *input, ecoff_debug_info &input_info,
                     const ecoff_debug_swap &input_swap)
      : handle_(handle), output_(output), out_(output_info), out_hdr_(output_info.symbolic_header),
        output_swap_(output_swap), input_(input), in_(input_info),
        in_hdr_(input_info.symbolic_header), input_swap_(input_swap),
        adjustments_(storage_class_adjustments(input)),
        files_(input_files(input, input_info, input_swap)) {}

  bool run() {
    if (std::ssize(files_) != in_hdr_.ifdMax) return quv_fail(quv_error_bad_value);
    in_.ifdmap.assign(files_.size(), 0);
    relative_files_.reserve(in_hdr_.crfd + in_hdr_.ifdMax);
    map_files();
    if (!map_relative_files()) return false;
    file_records_.resize(copied_ * output_swap_.size_fdr);
    size_t slot = 0;
    for (size_t i = 0; i < files_.size(); ++i) {
      if (in_.ifdmap[i] < out_hdr_.ifdMax) continue;
      if (!copy_file(files_[i], slot++)) return false;
    }
    handle_.fdr.add_memory(std::move(file_records_));
    handle_.rfd.add_memory(relative_file_records());
    return true;
  }

private:
  /// Gives each input file its output index. A header file that another input (or this one)
  /// has already contributed unchanged is not copied again.
  void map_files() {
    for (size_t i = 0; i < files_.size(); ++i) {
      const ecoff_fdr &fdr = files_[i];
      int64_t *merged = nullptr;
      if (fdr.cbLine == 0 && fdr.rss != issNil && fdr.fMerge) {
        if (const char *name = string_at(in_.ss, fdr.issBase + fdr.rss)) {
          const std::string key = std::string(name) + " " + hex(fdr.csym) + " " + hex(fdr.caux);
          merged = &handle_.fdr_hash.try_emplace(key, -1).first->second;
        }
      }
      if (merged != nullptr && *merged != -1) {
        in_.ifdmap[i] = *merged;
      } else {
        in_.ifdmap[i] = out_hdr_.ifdMax + copied_++;
        if (merged != nullptr) *merged = in_.ifdmap[i];
      }
      relative_files_.push_back(in_.ifdmap[i]);
    }
  }

  /// The input's own relative-file entries follow the map of its files, translated by it.
  bool map_relative_files() {
    new_rfd_base_ = out_hdr_.crfd;
    out_hdr_.crfd += in_hdr_.ifdMax;
    for (int64_t i = 0; i < in_hdr_.crfd; ++i) {
      const auto record = ecoff_record(in_.external_rfd, i, input_swap_.size_rfd);
      if (!record) return quv_fail(quv_error_bad_value);
      const ecoff_rfd file = input_swap_.rfd_in(input_, *record);
      if (file < 0 || file >= in_hdr_.ifdMax) return quv_fail(quv_error_bad_value);
      relative_files_.push_back(in_.ifdmap[file]);
    }
    old_rfd_base_ = out_hdr_.crfd;
    out_hdr_.crfd += in_hdr_.crfd;
    return true;
  }

  byte_vector relative_file_records() const {
    byte_vector records(relative_files_.size() * output_swap_.size_rfd);
    for (size_t i = 0; i < relative_files_.size(); ++i) {
      output_swap_.rfd_out(output_, relative_files_[i],
                           *ecoff_record(records, i, output_swap_.size_rfd));
    }
    return records;
  }

  bool copy_file(ecoff_fdr fdr, size_t slot) {
    fdr.adr += adjustments_[scText];
    if (!copy_symbols(fdr) || !copy_lines(fdr) || !copy_auxiliaries(fdr) || !copy_strings(fdr) ||
        !copy_procedures_and_optimisations(fdr)) {
      return false;
    }
    if (fdr.crfd <= 0) {
      fdr.rfdBase = new_rfd_base_;
      fdr.crfd = in_hdr_.ifdMax;
    } else {
      fdr.rfdBase += old_rfd_base_;
    }
    output_swap_.fdr_out(output_, fdr, *ecoff_record(file_records_, slot, output_swap_.size_fdr));
    ++out_hdr_.ifdMax;
    return true;
  }

  bool copy_symbols(ecoff_fdr &fdr) {
    if (!within(fdr.isymBase, fdr.csym, in_hdr_.isymMax)) return quv_fail(quv_error_bad_value);
    byte_vector records(fdr.csym * output_swap_.size_sym);
    const int64_t input_rss = fdr.rss;
    bool rss_found = false;
    for (int64_t i = 0; i < fdr.csym; ++i) {
      const auto record = ecoff_record(in_.external_sym, fdr.isymBase + i, input_swap_.size_sym);
      if (!record) return quv_fail(quv_error_bad_value);
      ecoff_sym sym = input_swap_.sym_in(input_, *record);
      quv_assert(sym.sc != scCommon && sym.sc != scSCommon);
      if (adjusts_value(sym)) sym.value += adjustments_[sym.sc & 0x1f];
      if (!handle_.relocatable) {
        const int64_t input_iss = sym.iss;
        const char *name = string_at(in_.ss, fdr.issBase + sym.iss);
        if (name == nullptr) return quv_fail(quv_error_bad_value);
        sym.iss = *name == '\0' ? 0 : ecoff_add_string(handle_, out_, fdr, name);
        if (!rss_found && input_iss == input_rss) {
          fdr.rss = sym.iss;
          rss_found = true;
        }
      }
      output_swap_.sym_out(output_, sym, *ecoff_record(records, i, output_swap_.size_sym));
    }
    // A file name that no symbol carries is stored in its own right.
    if (!handle_.relocatable && !rss_found && fdr.rss != issNil) {
      const char *name = string_at(in_.ss, fdr.issBase + fdr.rss);
      if (name == nullptr) return quv_fail(quv_error_bad_value);
      fdr.rss = ecoff_add_string(handle_, out_, fdr, name);
    }
    handle_.sym.add_memory(std::move(records));
    fdr.isymBase = out_hdr_.isymMax;
    out_hdr_.isymMax += fdr.csym;
    return true;
  }

  bool copy_lines(ecoff_fdr &fdr) {
    if (fdr.cbLine > 0) {
      if (!within(fdr.cbLineOffset, fdr.cbLine, in_hdr_.cbLine))
        return quv_fail(quv_error_bad_value);
      handle_.add_file_piece(handle_.line, input_, in_hdr_.cbLineOffset + fdr.cbLineOffset,
                             fdr.cbLine);
    }
    fdr.ilineBase = out_hdr_.ilineMax;
    fdr.cbLineOffset = out_hdr_.cbLine;
    out_hdr_.ilineMax += fdr.cline;
    out_hdr_.cbLine += fdr.cbLine;
    return true;
  }

  bool copy_auxiliaries(ecoff_fdr &fdr) {
    if (fdr.caux > 0) {
      if (!within(fdr.iauxBase, fdr.caux, in_hdr_.iauxMax)) return quv_fail(quv_error_bad_value);
      handle_.add_file_piece(handle_.aux, input_, in_hdr_.cbAuxOffset + fdr.iauxBase * 4,
                             fdr.caux * ecoff_aux_size);
    }
    fdr.iauxBase = out_hdr_.iauxMax;
    out_hdr_.iauxMax += fdr.caux;
    return true;
  }

  bool copy_strings(ecoff_fdr &fdr) {
    if (!handle_.relocatable) {
      fdr.issBase = 0;
      fdr.cbSs = out_hdr_.issMax;
      return true;
    }
    if (fdr.cbSs > 0) {
      if (!within(fdr.issBase, fdr.cbSs, in_hdr_.issMax)) return quv_fail(quv_error_bad_value);
      handle_.add_file_piece(handle_.ss, input_, in_hdr_.cbSsOffset + fdr.issBase, fdr.cbSs);
    }
    fdr.issBase = out_hdr_.issMax;
    out_hdr_.issMax += fdr.cbSs;
    return true;
  }

  /// Records of the output's form are copied as they stand; others go through the host form.
  bool copy_procedures_and_optimisations(ecoff_fdr &fdr) {
    if (!within(fdr.ipdFirst, fdr.cpd, in_hdr_.ipdMax) ||
        !within(fdr.ioptBase, fdr.copt, in_hdr_.ioptMax)) {
      return quv_fail(quv_error_bad_value);
    }
    const bool same_order = quv_big_endian(output_) == quv_big_endian(input_);
    if (same_order && input_swap_.size_pdr == output_swap_.size_pdr) {
      if (fdr.cpd > 0) {
        handle_.add_file_piece(handle_.pdr, input_,
                               in_hdr_.cbPdOffset + fdr.ipdFirst * input_swap_.size_pdr,
                               fdr.cpd * input_swap_.size_pdr);
      }
    } else {
      handle_.pdr.add_memory(
          convert(in_.external_pdr, fdr.ipdFirst, fdr.cpd, input_swap_.size_pdr,
                  output_swap_.size_pdr, [&](byte_span from, mutable_byte_span to) {
                    output_swap_.pdr_out(output_, input_swap_.pdr_in(input_, from), to);
                  }));
    }
    if (same_order && input_swap_.size_opt == output_swap_.size_opt) {
      if (fdr.copt > 0) {
        handle_.add_file_piece(handle_.opt, input_,
                               in_hdr_.cbOptOffset + fdr.ioptBase * input_swap_.size_opt,
                               fdr.copt * input_swap_.size_opt);
      }
    } else {
      handle_.opt.add_memory(
          convert(in_.external_opt, fdr.ioptBase, fdr.copt, input_swap_.size_opt,
                  output_swap_.size_opt, [&](byte_span from, mutable_byte_span to) {
                    output_swap_.opt_out(output_, input_swap_.opt_in(input_, from), to);
                  }));
    }
    fdr.ipdFirst = out_hdr_.ipdMax;
    out_hdr_.ipdMax += fdr.cpd;
    fdr.ioptBase = out_hdr_.ioptMax;
    out_hdr_.ioptMax += fdr.copt;
    return true;
  }

  /// Entries [first, first + count) of a table that the header has shown to hold them.
  template <class Swap>
  static byte_vector convert(byte_span table, int64_t first, int64_t count, size_t from_size,
                             size_t to_size, Swap swap) {
    byte_vector records(count * to_size);
    for (int64_t i = 0; i < count; ++i) {
      const auto from = ecoff_record(table, first + i, from_size);
      if (!from) break;
      swap(*from, *ecoff_record(records, i, to_size));
    }
    return records;
  }

  ecoff_accumulator &handle_;
  quv *output_;
  ecoff_debug_info &out_;
  ecoff_hdr &out_hdr_;
  const ecoff_debug_swap &output_swap_;
  quv *input_;
  ecoff_debug_info &in_;
  const ecoff_hdr &in_hdr_;
  const ecoff_debug_swap &input_swap_;
  const class_adjustments adjustments_;
  const std::vector<ecoff_fdr> files_;

  int64_t copied_ = 0;
  std::vector<ecoff_rfd> relative_files_;
  byte_vector file_records_;
  int64_t new_rfd_base_ = 0;
  int64_t old_rfd_base_ = 0;
};

}  // namespace

void ecoff_shuffle_list::add_memory(byte_vector bytes) {
  size_ += bytes.size();
  const quv_size_type size = bytes.size();
  pieces_.push_back({.size = size, .memory = std::move(bytes)});
}

quv_size_type ecoff_shuffle_list::add_file(quv *input, file_ptr offset, quv_size_type size) {
  size_ += size;
  if (!pieces_.empty()) {
    ecoff_shuffle &last = pieces_.back();
    if (last.input == input && last.offset + static_cast<file_ptr>(last.size) == offset) {
      return last.size += size;
    }
  }
  pieces_.push_back({.size = size, .input = input, .offset = offset});
  return size;
}

void ecoff_accumulator_deleter::operator()(ecoff_accumulator *handle) const { delete handle; }

ecoff_accumulator_ptr quv_ecoff_debug_init(quv *, ecoff_debug_info &output_info,
                                           const ecoff_debug_swap &, quv_link_info &info) {
  ecoff_accumulator_ptr handle(new ecoff_accumulator);
  handle->relocatable = info.relocatable;
  // The first local string of a final link is the empty one.
  if (!info.relocatable) output_info.symbolic_header.issMax = 1;
  return handle;
}

void quv_ecoff_debug_free(ecoff_accumulator_ptr handle, quv *, ecoff_debug_info &,
                          const ecoff_debug_swap &, quv_link_info &) {
  handle.reset();
}

bool quv_ecoff_debug_accumulate(ecoff_accumulator &handle, quv *output,
                                ecoff_debug_info &output_info, const ecoff_debug_swap &output_swap,
                                quv *input, ecoff_debug_info &input_info,
                                const ecoff_debug_swap &input_swap, quv_link_info &) {
  return input_accumulation(handle, output, output_info, output_swap, input, input_info, input_swap)
      .run();
}

bool quv_ecoff_debug_accumulate_other(ecoff_accumulator &handle, quv *output,
                                      ecoff_debug_info &output_info,
                                      const ecoff_debug_swap &output_swap, quv *input,
                                      quv_link_info &) {
  ecoff_hdr &hdr = output_info.symbolic_header;
  ecoff_fdr fdr;
  if (const quv_section *text = quv_get_section_by_name(input, ".text");
      text != nullptr && text->output_section != nullptr) {
    fdr.adr = quv_output_address(text);
  }
  // A final link's strings are counted from the start of its one table.
  fdr.issBase = handle.relocatable ? hdr.issMax : 0;
  fdr.rss = ecoff_add_string(handle, output_info, fdr, input->filename);
  fdr.isymBase = hdr.isymMax;

  const auto symbols = quv_canonicalize_symtab(input);
  if (!symbols) return false;
  byte_vector records;
  for (const quv_symbol *symbol : *symbols) {
    if (symbol->flags & QSF_GLOBAL) continue;
    const quv_section *section = symbol->section;
    ecoff_sym sym{.st = stNil, .sc = scUndefined, .index = indexNil};
    sym.iss = ecoff_add_string(handle, output_info, fdr, symbol->name);
    sym.value = symbol->value;
    if (!quv_is_com_section(section) && !quv_is_und_section(section) &&
        section->output_section != nullptr) {
      sym.value += quv_output_address(section);
    }
    records.resize(records.size() + output_swap.size_sym);
    output_swap.sym_out(output, sym, *ecoff_record(records, fdr.csym, output_swap.size_sym));
    ++fdr.csym;
  }
  hdr.isymMax += fdr.csym;
  handle.sym.add_memory(std::move(records));

  byte_vector record(output_swap.size_fdr);
  output_swap.fdr_out(output, fdr, record);
  handle.fdr.add_memory(std::move(record));
  ++hdr.ifdMax;
  return true;
}

bool quv_ecoff_debug_one_external(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                                  const char *name, ecoff_ext &record) {
  ecoff_hdr &hdr = info.symbolic_header;
  const std::string_view text = name;
  const size_t name_end = hdr.issExtMax + text.size() + 1;
  ecoff_add_bytes(info.ssext, name_end);
  ecoff_add_bytes(info.external_ext, (hdr.iextMax + 1) * swap.size_ext);

  record.asym.iss = hdr.issExtMax;
  swap.ext_out(file, record, *ecoff_record(info.external_ext, hdr.iextMax, swap.size_ext));
  ++hdr.iextMax;
  std::copy(text.begin(), text.end(), info.ssext.begin() + hdr.issExtMax);
  info.ssext[name_end - 1] = 0;
  hdr.issExtMax = name_end;
  return true;
}

bool quv_ecoff_debug_externals(quv *file, ecoff_debug_info &info, const ecoff_debug_swap &swap,
                               bool relocatable, ecoff_get_extr_fn get_extr,
                               ecoff_set_index_fn set_index) {
  for (quv_symbol *symbol : quv_outsymbols(file)) {
    ecoff_ext record;
    if (!get_extr(symbol, record)) continue;

    if (!relocatable) {
      if (record.asym.sc == scCommon) record.asym.sc = scBss;
      if (record.asym.sc == scSCommon) record.asym.sc = scSBss;
    }
    const quv_section *section = symbol->section;
    if (quv_is_com_section(section) || quv_is_und_section(section) ||
        section->output_section == nullptr) {
      const bool keeps_own_value =
          record.asym.sc == scSUndefined && record.asym.value != 0 && symbol->value == 0;
      if (!keeps_own_value) record.asym.value = symbol->value;
    } else {
      record.asym.value = symbol->value + quv_output_address(section);
    }

    if (set_index) set_index(symbol, info.symbolic_header.iextMax);
    if (!quv_ecoff_debug_one_external(file, info, swap, symbol->name, record)) return false;
  }
  return true;
}
