// The IEEE-695 writer: units, variables, functions, blocks and lines, and the finishing of the
// whole output into the section ".debug".

#include "tandriks/debug_info/ieee_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pallum/intl.h"
#include "quv/core/arch.h"
#include "quv/core/error.h"
#include "quv/core/handle.h"
#include "quv/core/section.h"
#include "tandriks/debug_info/ieee_writing.h"

namespace ieee_writing {

/// Adds [low, high) to ranges kept sorted and without overlaps.
void add_range(std::vector<address_range> &ranges, uint64_t low, uint64_t high) {
  // An empty range leaves the list alone, so a variable whose type has size 0 adds nothing.
  if (low >= high) return;
  // Finds the first range that ends at or after `low`. Equality counts, so ranges that merely
  // touch are joined: adding [20, 30) to a list holding [10, 20) leaves [10, 30).
  auto at = std::lower_bound(ranges.begin(), ranges.end(), low,
                             [](const address_range &r, uint64_t v) { return r.high < v; });
  // Each absorbed range may push `high` further out, so the test uses the widened value. `erase`
  // yields the following range, which leaves `at` on the sorted insertion point when the loop
  // stops.
  while (at != ranges.end() && at->low <= high) {
    low = std::min(low, at->low);
    high = std::max(high, at->high);
    at = ranges.erase(at);
  }
  ranges.insert(at, {low, high});
}

namespace {

// Strips the directories and the last extension: "src/foo.tar.c" gives "foo.tar". A leading dot is
// kept, so ".init" stays whole, and a null filename gives an empty name.
std::string module_name(const char *filename) {
  std::string name = filename != nullptr ? filename : "";
  if (size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (size_t dot = name.rfind('.'); dot != std::string::npos && dot != 0) name.erase(dot);
  return name;
}

}  // namespace

// Values up to 127 take one byte. Larger ones take 0x80 plus the byte count, then the bytes from
// the most significant down: 300 becomes 82 01 2c.
void ieee_writer::number(uint64_t value) {
  if (value <= 127) {
    byte(static_cast<uint8_t>(value));
    return;
  }
  int length = 0;
  for (uint64_t v = value; v != 0; v >>= 8) ++length;
  byte(static_cast<uint8_t>(0x80 + length));
  for (int i = length - 1; i >= 0; --i) byte(static_cast<uint8_t>(value >> (8 * i)));
}

// The length prefix grows with the name: 100 is the byte 64, 200 is de c8, 300 is df 01 2c. A name
// over 65535 bytes is refused before anything is appended, so the list is left as it was.
bool ieee_writer::id(std::string_view name) {
  const size_t length = name.size();
  if (length < 128) {
    byte(static_cast<uint8_t>(length));
  } else if (length < 256) {
    byte(0xde);
    byte(static_cast<uint8_t>(length));
  } else if (length <= 65535) {
    byte(0xdf);
    byte(static_cast<uint8_t>(length >> 8));
    byte(static_cast<uint8_t>(length));
  } else {
    std::fprintf(stderr, _("IEEE string length overflow: %u\n"), static_cast<unsigned>(length));
    return false;
  }
  current_->insert(current_->end(), name.begin(), name.end());
  return true;
}

// Selects the unit's own type block or the one shared by the whole output, writing the BB header
// when the list is still empty. The matching BE comes from `finish_unit` for the local list and
// from `finish` for the global one.
void ieee_writer::use_types_list(bool local) {
  if (local) {
    current_ = &types_;
    if (types_.empty()) {
      byte(bb_record);
      byte(1);
      number(0);
      id(modname_);
    }
  } else {
    current_ = &global_types_;
    if (global_types_.empty()) {
      byte(bb_record);
      byte(2);
      number(0);
      id("");
    }
  }
}

// Takes the top type for a caller that will refer to its index. A definition that was held back is
// written out here first, so it exists in a type block before the reference does. `current_` is
// restored because `use_types_list` redirects it and the caller may be midway through another
// list.
std::optional<written_type> ieee_writer::pop_used() {
  if (stack_.empty()) return std::nullopt;
  written_type top = std::move(stack_.back());
  stack_.pop_back();
  if (top.function_definition) {
    byte_list *saved = current_;
    use_types_list(top.local);
    current_->insert(current_->end(), top.function_definition->begin(),
                     top.function_definition->end());
    top.function_definition.reset();
    current_ = saved;
  }
  return top;
}

// Drops the top type without writing its held-back definition, so a function type that nothing
// refers to leaves no record.
std::optional<written_type> ieee_writer::pop_unused() {
  if (stack_.empty()) return std::nullopt;
  written_type top = std::move(stack_.back());
  stack_.pop_back();
  return top;
}

// Leaves the TY record open after the name index: the caller must go on to append the type code
// and its operands to `current_`. A given `index` is one already reserved for this type; otherwise
// the next free one is taken. The new type is also left on the stack, where the caller can pop it.
bool ieee_writer::ieee_define_named_type(const char *name, std::optional<unsigned> index,
                                         unsigned size, bool is_unsigned, bool local,
                                         byte_list *list) {
  const unsigned type = index ? *index : type_index_++;
  const unsigned name_index = name_index_++;
  if (list != nullptr) {
    current_ = list;
  } else {
    use_types_list(local);
  }
  push(type, size, is_unsigned, local);
  if (name != nullptr) stack_.back().name = name;
  byte(nn_record);
  number(name_index);
  if (!id(name != nullptr ? name : "")) return false;
  byte(ty_record);
  number(type);
  byte(ty_code);
  number(name_index);
  return true;
}

bool ieee_writer::start_compilation_unit(const char *filename) {
  // The previous unit has to be flushed before the lists below are cleared, since they hold its
  // records until `finish_unit` moves them into `data_`.
  if (in_unit_ && !finish_unit()) return false;
  in_unit_ = true;
  filename_ = filename != nullptr ? filename : "";
  modname_ = module_name(filename);
  types_.clear();
  vars_.clear();
  cxx_.clear();
  linenos_.clear();
  ranges_.clear();
  current_ = &types_;
  byte(bb_record);
  byte(1);
  number(0);
  id(modname_);
  ++name_index_;
  current_ = &vars_;
  byte(bb_record);
  byte(3);
  number(0);
  return id(modname_);
}

// Consumes the type on top of the stack and writes the name, its attribute and, for static
// storage, an address assignment. All of these are tied together by the name index that `nn`
// returns.
bool ieee_writer::variable(const char *name, debug_var_kind kind, uint64_t value) {
  std::optional<written_type> type = pop_used();
  if (!type || vars_.empty()) return false;
  current_ = &vars_;
  const unsigned index = nn(name);
  atn_header(index, type->index);
  bool in_cxx = false;
  unsigned reference_kind = 2;
  switch (kind) {
  case DEBUG_GLOBAL:
  case DEBUG_STATIC:
  case DEBUG_LOCAL_STATIC:
    number(kind == DEBUG_GLOBAL ? atn_global : atn_static);
    asn(index, value);
    // Static storage counts as covered address space: a 4-byte variable at 0x1000 adds [0x1000,
    // 0x1004).
    add_range(ranges_, value, value + type->size);
    in_cxx = true;
    reference_kind = kind == DEBUG_GLOBAL ? 0 : 1;
    break;
  case DEBUG_LOCAL:
    number(atn_local);
    number(value);
    break;
  case DEBUG_REGISTER: {
    uint64_t reg = value;
    // Register numbers are adjusted for the target: on m68k 18 is written as 16, and on i960 every
    // number goes up by one.
    if (output_ != nullptr && quv_get_arch(output_) == quv_arch_m68k && reg >= 18) reg -= 2;
    if (output_ != nullptr && quv_get_arch(output_) == quv_arch_i960) ++reg;
    number(atn_register);
    number(reg);
    break;
  }
  default: return false;
  }
  // The type records carry a reference as a pointer, so a separate record marks it. For globals
  // and statics it waits in `cxx_` until `finish_unit`; for locals and registers it follows the
  // variable directly.
  if (type->reference)
    return reference_record(in_cxx ? cxx_ : vars_, reference_kind, nullptr, name);
  return true;
}

// Begins two records that are completed later. The procedure type stays open in `function_type_`
// until `end_function` knows the arguments, and the BB record in `vars_` lacks its start address
// until the first `start_block`.
bool ieee_writer::start_function(const char *name, bool global) {
  std::optional<written_type> result = pop_used();
  if (!result || vars_.empty()) return false;
  function_type_.clear();
  if (!ieee_define_named_type(name, std::nullopt, 0, false, true, &function_type_)) return false;
  number('x');
  number(0x40);
  number(0);
  number(0);
  number(result->index);
  // Only the index is wanted here; the definition is still being built in `function_type_`, so the
  // stack entry can go.
  const unsigned function_index = pop_unused()->index;
  if (result->reference && !reference_record(cxx_, global ? 0 : 1, nullptr, name)) return false;
  block_depth_ = 1;
  function_name_ = name;
  function_args_.clear();
  function_arg_count_ = 0;
  pending_parameters_.clear();
  current_ = &vars_;
  byte(bb_record);
  byte(global ? 4 : 6);
  number(0);
  if (!id(name)) return false;
  number(0);
  number(function_index);
  return true;
}

bool ieee_writer::function_parameter(const char *name, debug_parm_kind kind, uint64_t value) {
  // Depth 1 means that the function has started but its outermost block has not, or has already
  // been closed.
  if (block_depth_ != 1) return false;
  std::optional<written_type> type = pop_used();
  if (!type) return false;
  // The parameter cannot be written as a variable yet, because the function's BB record in `vars_`
  // is still waiting for its address. Only its type index goes out now, into the argument list of
  // the procedure type.
  pending_parameters_.push_back({name, type->index, type->reference, kind, value});
  current_ = &function_args_;
  number(type->index);
  ++function_arg_count_;
  return true;
}

bool ieee_writer::start_block(uint64_t address) {
  current_ = &vars_;
  // At depth 1 this is the function's own body: the address completes the BB record begun by
  // `start_function`, and the held parameters can follow. Deeper blocks get an unnamed BB6 record
  // of their own.
  if (block_depth_ == 1) {
    number(address);
    std::vector<unsigned> references;
    unsigned position = 0;
    for (const pending_parameter &p : pending_parameters_) {
      ++position;
      // `variable` pops its type from the stack, so the saved one is pushed again. Size 0 does no
      // harm, since parameters are written as locals or registers and those add no address range.
      push(p.index, 0);
      stack_.back().reference = p.reference;
      if (p.reference) references.push_back(position);
      const bool in_register = p.kind == DEBUG_PARM_REG || p.kind == DEBUG_PARM_REF_REG;
      if (!variable(p.name, in_register ? DEBUG_REGISTER : DEBUG_LOCAL, p.value)) return false;
    }
    pending_parameters_.clear();
    if (!references.empty()) {
      current_ = &vars_;
      const unsigned index = nn("");
      atn(index, 0, atn_misc);
      number(cxx_misc);
      // The count covers the 'B', the function name and the 0 as well as the positions, which
      // start at 1. If the second and third parameters are references, the count is 5 and the
      // assignments end with 2 and 3.
      number(references.size() + 3);
      asn(index, 'B');
      if (!atn65(index, function_name_)) return false;
      asn(index, 0);
      for (unsigned reference : references) asn(index, reference);
    }
  } else {
    byte(bb_record);
    byte(6);
    number(0);
    id("");
    number(0);
    number(0);
    number(address);
  }
  pending_ranges_.push_back(address);
  ++block_depth_;
  return true;
}

bool ieee_writer::end_block(uint64_t address) {
  if (pending_ranges_.empty()) return false;
  current_ = &vars_;
  byte(be_record);
  // `address` is the first one past the block, while the record holds the last one inside it: a
  // block ending at 0x120 is written as 0x11f. The range list keeps the exclusive end.
  number(address - 1);
  add_range(ranges_, pending_ranges_.back(), address);
  pending_ranges_.pop_back();
  --block_depth_;
  high_address_ = std::max(high_address_, address);
  return true;
}

bool ieee_writer::end_function() {
  // Each `start_block` must have been matched by an `end_block`, which brings the depth back to 1.
  if (block_depth_ != 1) return false;
  block_depth_ = 0;
  current_ = &function_type_;
  // Completes the procedure type with the argument count, the collected type indexes and a closing
  // 0. It was built apart from `types_` because types defined in the meantime would otherwise have
  // landed in the middle of it.
  number(function_arg_count_);
  function_type_.insert(function_type_.end(), function_args_.begin(), function_args_.end());
  number(0);
  byte_list definition = std::move(function_type_);
  function_type_.clear();
  use_types_list(true);
  current_->insert(current_->end(), definition.begin(), definition.end());
  return true;
}

bool ieee_writer::write_pending_line() {
  if (!pending_line_) return true;
  const pending_line line = *pending_line_;
  pending_line_.reset();
  current_ = &linenos_;
  if (linenos_.empty()) {
    byte(bb_record);
    byte(5);
    number(0);
    if (!id(filename_)) return false;
    line_file_ = filename_;
    line_name_index_ = nn("");
  }
  if (line_file_ != line.filename) {
    // The unit's own file is the outer block and any other file is nested in it. Going from the
    // main file to a header opens a block, going back only closes one, and going from one header
    // to another does both. A new name index is taken after each switch.
    if (line_file_ != filename_) byte(be_record);
    if (filename_ != line.filename) {
      byte(bb_record);
      byte(5);
      number(0);
      if (!id(line.filename)) return false;
    }
    line_file_ = line.filename;
    line_name_index_ = nn("");
  }
  atn(line_name_index_, 0, atn_line);
  number(line.line);
  number(0);
  asn(line_name_index_, line.address);
  return true;
}

bool ieee_writer::lineno(const char *filename, uint64_t line, uint64_t address) {
  if (!in_unit_) return false;
  if (pending_line_ && pending_line_->address != address && !write_pending_line()) return false;
  pending_line_ = pending_line{filename, line, address};
  return true;
}

void ieee_writer::write_section_blocks(const address_range &range, const quv_section *section) {
  byte(bb_record);
  byte(11);
  number(0);
  id("");
  // Code is tested first, so a read-only code section is written as 1 and not as 3.
  number((section->flags & SEC_CODE) != 0 ? 1 : (section->flags & SEC_READONLY) != 0 ? 3 : 2);
  number(static_cast<uint64_t>(section->index) + 1);
  number(range.low);
  byte(be_record);
  number(range.high - range.low);
}

bool ieee_writer::finish_unit() {
  current_ = &types_;
  if (!types_.empty()) byte(be_record);
  // The collected C++ records need a block to live in, so they are wrapped in a made-up function
  // of that name, placed at the last address any block reached. It must go in before the BE that
  // closes the variable block.
  if (!cxx_.empty()) {
    if (vars_.empty()) return false;
    current_ = &vars_;
    byte(bb_record);
    byte(6);
    number(0);
    id("__XRYCPP");
    number(0);
    number(0);
    number(high_address_ - 1);
    vars_.insert(vars_.end(), cxx_.begin(), cxx_.end());
    byte(be_record);
    number(high_address_ - 1);
  }
  current_ = &vars_;
  if (!vars_.empty()) byte(be_record);
  // The last line is still being held, and writing it may open the line block or a nested one, so
  // this has to come before the closing BEs.
  if (!write_pending_line()) return false;
  current_ = &linenos_;
  if (!linenos_.empty()) {
    byte(be_record);
    // If the last line belonged to another file, its nested block is still open and needs a BE of
    // its own.
    if (line_file_ != filename_) byte(be_record);
  }
  data_.insert(data_.end(), types_.begin(), types_.end());
  data_.insert(data_.end(), vars_.begin(), vars_.end());
  data_.insert(data_.end(), linenos_.begin(), linenos_.end());

  current_ = &data_;
  byte(bb_record);
  byte(10);
  number(0);
  id(modname_);
  id("");
  number(0);
  id(translator);
  std::vector<quv_section *> sections;
  if (output_ != nullptr) {
    for (quv_section *section : quv_sections(output_)) sections.push_back(section);
  }
  for (size_t i = 0; i < ranges_.size(); ++i) {
    address_range range = ranges_[i];
    const quv_section *home = nullptr;
    for (const quv_section *section : sections) {
      if (section->vma <= range.low && range.high <= section->vma + section->size) {
        home = section;
        break;
      }
    }
    // A range that no single section contains in full is left out.
    if (home == nullptr) continue;
    const uint64_t section_end = home->vma + home->size;
    // Joins following ranges across gaps under 4096 bytes within the same section, to write fewer
    // blocks. After a range ending at 0x2000, one starting at 0x2fff is taken in and one at 0x3000
    // is not. This relies on `ranges_` being sorted.
    while (i + 1 < ranges_.size() && ranges_[i + 1].low < range.high + 4096 &&
           ranges_[i + 1].high <= section_end) {
      range.high = std::max(range.high, ranges_[++i].high);
    }
    write_section_blocks(range, home);
    // Kept across units, so that `finish` can tell which parts of the sections no unit described.
    add_range(global_ranges_, range.low, range.high);
  }
  byte(be_record);
  in_unit_ = false;
  return true;
}

bool ieee_writer::finish() {
  if (in_unit_ && !finish_unit()) return false;
  for (auto &[name, definitions] : tags_) {
    for (const named_definition &d : definitions) {
      // Tags that were referred to but never defined get an empty struct or union of size 0, so
      // that their indexes do not dangle. The enums below are treated the same way.
      if (!d.to_define) continue;
      use_types_list(false);
      const unsigned index = nn(name);
      byte(ty_record);
      number(d.type.index);
      byte(ty_code);
      number(index);
      const debug_type_kind kind = *d.to_define;
      number(kind == DEBUG_KIND_UNION || kind == DEBUG_KIND_UNION_CLASS ? 'U' : 'S');
      number(0);
    }
  }
  for (const enum_definition &e : enums_) {
    if (e.defined) continue;
    use_types_list(false);
    const unsigned index = nn(e.tag != nullptr ? e.tag : "");
    byte(ty_record);
    number(e.index);
    byte(ty_code);
    number(index);
    number('E');
    number(0);
  }
  if (!global_types_.empty()) {
    current_ = &global_types_;
    const unsigned index = nn("");
    byte(ty_record);
    // This is the first number not handed out to any type. It need not be advanced, since no more
    // types are defined after this point.
    number(type_index_);
    byte(ty_code);
    number(index);
    number('P');
    number(builtin_pointer_offset + builtin_void);
    byte(be_record);
    // The shared types go in front of every unit, because the units refer to them by index.
    data_.insert(data_.begin(), global_types_.begin(), global_types_.end());
  }
  if (output_ != nullptr) {
    byte_list uncovered;
    current_ = &uncovered;
    for (quv_section *section : quv_sections(output_)) {
      uint64_t start = section->vma;
      const uint64_t end = section->vma + section->size;
      for (const address_range &range : global_ranges_) {
        if (range.high <= start) continue;
        if (range.low >= end) break;
        // Gaps of 256 bytes or less between described ranges are passed over, but whatever is left
        // at the end of the section is written at any size. In a section [0, 0x1000) with [0x180,
        // 0x400) described, the blocks are [0, 0x180) and [0x400, 0x1000).
        if (range.low > start && range.low - start > 256) {
          write_section_blocks({start, range.low}, section);
        }
        start = std::max(start, range.high);
      }
      if (start < end) write_section_blocks({start, end}, section);
    }
    if (!uncovered.empty()) {
      current_ = &data_;
      byte(bb_record);
      byte(10);
      number(0);
      id(module_name(output_->filename));
      id("");
      number(0);
      id(translator);
      data_.insert(data_.end(), uncovered.begin(), uncovered.end());
      byte(be_record);
    }
  }
  if (data_.empty()) return true;
  auto failed = [&](const char *operation) {
    std::fprintf(stderr, "%s: %s: %s\n", output_->filename, operation, quv_errmsg(quv_get_error()));
    return false;
  };
  quv_section *debug =
      quv_make_section_with_flags(output_, ".debug", SEC_HAS_CONTENTS | SEC_DEBUGGING);
  if (debug == nullptr) return failed("quv_make_section");
  if (!quv_set_section_size(output_, debug, data_.size())) return failed("quv_set_section_size");
  if (!quv_set_section_contents(output_, debug, data_, 0)) {
    return failed("quv_set_section_contents");
  }
  return true;
}

}  // namespace ieee_writing

bool write_ieee_debugging_info(quv *output, debug_handle &model) {
  ieee_writing::ieee_writer writer(output);
  // The section is created only in `finish`, so a model that fails to be written leaves no
  // ".debug" section behind.
  return debug_write(model, writer) && writer.finish();
}
