#include "quv/lines/compilation_unit.h"

#include <cstring>

#include "quv/core/intl.h"

namespace {

constexpr unsigned max_address_size = 8;
constexpr int max_specification_depth = 16;

/// Adds a range, joining it to the first range or the latest when it touches them.
void add_range(std::vector<address_range> &ranges, address_range added) {
  if (!ranges.empty()) {
    for (address_range *range : {&ranges.front(), &ranges.back()}) {
      if (range->high == added.low || range->low == added.high) {
        *range = {std::min(range->low, added.low), std::max(range->high, added.high)};
        return;
      }
    }
  }
  ranges.push_back(added);
}

/// Some compilers write "HOST.:/path".
const char *without_host(const char *directory) {
  const char *colon = directory != nullptr ? std::strchr(directory, ':') : nullptr;
  const bool has_host =
      colon != nullptr && colon != directory && colon[-1] == '.' && colon[1] == '/';
  return has_host ? colon + 1 : directory;
}

const char *null_if_empty(std::string_view text) { return text.empty() ? nullptr : text.data(); }

}  // namespace

bool comp_unit::read_header() {
  version_ = children_.u16();
  const uint64_t abbreviation_offset = children_.offset(format_);
  address_size_ = children_.u8();
  if (version_ != 2 && version_ != 3) {
    return dwarf_error(
        _("Dwarf Error: found dwarf version '%u', this reader only handles version 2 and 3 information."),
        version_);
  }
  if (address_size_ > max_address_size) {
    return dwarf_error(
        _("Dwarf Error: found address size '%u', this reader can not handle sizes greater than '%u'."),
        address_size_, max_address_size);
  }
  if (address_size_ != 2 && address_size_ != 4 && address_size_ != 8) {
    return dwarf_error(
        "Dwarf Error: found address size '%u', this reader can only handle address sizes '2', '4' and '8'.",
        address_size_);
  }

  std::optional<byte_reader> table = context_.sections.abbrev.read_at(abbreviation_offset);
  if (!table) return false;
  abbreviations_ = &context_.abbreviations.try_emplace(abbreviation_offset, *table).first->second;

  const uint64_t number = children_.uleb128();
  if (number == 0) return dwarf_error(_("Dwarf Error: Bad abbrev number: %u."), 0u);
  const dwarf_abbreviation *shape = find_abbreviation(number);
  if (shape == nullptr) return false;
  read_own_entry(*shape);
  return !children_.overran() || quv_fail(quv_error_bad_value);
}

const dwarf_abbreviation *comp_unit::find_abbreviation(uint64_t number) const {
  const dwarf_abbreviation *shape = abbreviations_->find(number);
  if (shape == nullptr) {
    dwarf_error(_("Dwarf Error: Could not find abbrev number %u."), static_cast<unsigned>(number));
  }
  return shape;
}

comp_unit::attribute comp_unit::read_attribute(byte_reader &in, dwarf_attribute_spec spec) const {
  attribute value{spec.name, spec.form};
  while (value.form == DW_FORM_indirect) value.form = static_cast<dwarf_form_code>(in.uleb128());
  switch (value.form) {
  case DW_FORM_addr: value.number = context_.sections.read_address(in, address_size_); break;
  case DW_FORM_data1:
  case DW_FORM_flag:
  case DW_FORM_ref1: value.number = in.u8(); break;
  case DW_FORM_data2:
  case DW_FORM_ref2: value.number = in.u16(); break;
  case DW_FORM_data4:
  case DW_FORM_ref4: value.number = in.u32(); break;
  case DW_FORM_data8:
  case DW_FORM_ref8:
  case DW_FORM_ref_sig8: value.number = in.u64(); break;
  case DW_FORM_sdata: value.number = in.sleb128(); break;
  case DW_FORM_udata:
  case DW_FORM_ref_udata: value.number = in.uleb128(); break;
  case DW_FORM_ref_addr:
    value.number = version_ == 2 ? in.unsigned_of_size(address_size_) : in.offset(format_);
    break;
  case DW_FORM_block: value.block = in.bytes(in.uleb128()); break;
  case DW_FORM_block1: value.block = in.bytes(in.u8()); break;
  case DW_FORM_block2: value.block = in.bytes(in.u16()); break;
  case DW_FORM_block4: value.block = in.bytes(in.u32()); break;
  case DW_FORM_string: value.text = null_if_empty(in.c_string()); break;
  case DW_FORM_strp:
    if (std::optional<byte_reader> strings = context_.sections.str.read_at(in.offset(format_))) {
      value.text = null_if_empty(strings->c_string());
    }
    break;
  default:
    dwarf_error(_("Dwarf Error: Invalid or unhandled FORM value: %u."),
                static_cast<unsigned>(value.form));
  }
  return value;
}

void comp_unit::note_addresses(const attribute &value, entry_addresses &addresses) const {
  if (value.name == DW_AT_low_pc) addresses.pc.low = value.number;
  if (value.name == DW_AT_high_pc) addresses.pc.high = value.number;
  if (value.name == DW_AT_ranges) read_range_list(value.number, addresses.ranges);
}

void comp_unit::read_range_list(uint64_t offset, std::vector<address_range> &ranges) const {
  std::optional<byte_reader> in = context_.sections.ranges.read_at(0);
  if (!in) return;
  in->seek(offset);
  const quv_vma all_ones = low_bits_mask(8 * address_size_);
  for (quv_vma base = base_address_;;) {
    const quv_vma first = context_.sections.read_address(*in, address_size_);
    const quv_vma second = context_.sections.read_address(*in, address_size_);
    if (in->overran() || (first == 0 && second == 0)) return;
    if ((first & all_ones) == all_ones && second != first) {
      base = second;
    } else {
      add_range(ranges, {first + base, second + base});
    }
  }
}

void comp_unit::read_own_entry(const dwarf_abbreviation &shape) {
  entry_addresses addresses;
  for (const dwarf_attribute_spec spec : shape.attributes) {
    const attribute value = read_attribute(children_, spec);
    if (value.name == DW_AT_stmt_list) line_offset_ = value.number;
    if (value.name == DW_AT_comp_dir) comp_dir_ = without_host(value.text);
    if (value.name == DW_AT_low_pc) base_address_ = value.number;
    note_addresses(value, addresses);
  }
  if (addresses.pc.high != 0) add_range(addresses.ranges, addresses.pc);
  ranges_ = std::move(addresses.ranges);
}

const char *comp_unit::name_of_referenced_entry(const attribute &reference, int depth) const {
  const uint64_t offset = reference.number + (reference.form == DW_FORM_ref_addr ? 0 : start_);
  const auto after = context_.units.upper_bound(offset);
  if (depth > max_specification_depth || after == context_.units.begin()) return nullptr;
  const comp_unit &unit = *std::prev(after)->second;
  byte_reader in(unit.children_.all(), unit.children_.order(), offset);
  const uint64_t number = in.uleb128();
  const dwarf_abbreviation *shape = number != 0 ? unit.find_abbreviation(number) : nullptr;
  if (shape == nullptr) return nullptr;

  const char *name = nullptr;
  std::optional<attribute> specification;
  for (const dwarf_attribute_spec spec : shape->attributes) {
    const attribute value = unit.read_attribute(in, spec);
    if (value.name == DW_AT_specification) specification = value;
    if (value.name == DW_AT_MIPS_linkage_name) specification.reset();
    if (value.name == DW_AT_MIPS_linkage_name || (value.name == DW_AT_name && name == nullptr)) {
      name = value.text;
    }
  }
  const char *specified =
      specification ? unit.name_of_referenced_entry(*specification, depth + 1) : nullptr;
  return specified != nullptr ? specified : name;
}

bool comp_unit::prepare() {
  if (state_ == state::unprepared) {
    const bool sound = line_offset_ &&
                       lines_.decode(context_.sections, *line_offset_, address_size_, comp_dir_) &&
                       scan_entries();
    state_ = sound ? state::ready : state::failed;
  }
  return state_ == state::ready;
}

bool comp_unit::scan_entries() {
  byte_reader in = children_;
  // For each open level, the nearest function around it.
  std::vector<const unit_function *> enclosing{nullptr};
  while (!enclosing.empty() && !in.at_end()) {
    const uint64_t number = in.uleb128();
    if (number == 0) {
      enclosing.pop_back();
      continue;
    }
    const dwarf_abbreviation *shape = find_abbreviation(number);
    if (shape == nullptr) return false;

    const unit_function *innermost = enclosing.back();
    if (shape->tag == DW_TAG_subprogram || shape->tag == DW_TAG_entry_point ||
        shape->tag == DW_TAG_inlined_subroutine) {
      unit_function &function = read_function(in, *shape);
      if (shape->tag == DW_TAG_inlined_subroutine) function.caller = innermost;
      innermost = &function;
    } else if (shape->tag == DW_TAG_variable) {
      read_variable(in, *shape);
    } else {
      for (const dwarf_attribute_spec spec : shape->attributes) read_attribute(in, spec);
    }
    if (shape->has_children) enclosing.push_back(innermost);
  }
  return !in.overran() || quv_fail(quv_error_bad_value);
}

unit_function &comp_unit::read_function(byte_reader &in, const dwarf_abbreviation &shape) {
  unit_function &function = functions_.emplace_back();
  entry_addresses addresses;
  for (const dwarf_attribute_spec spec : shape.attributes) {
    const attribute value = read_attribute(in, spec);
    switch (value.name) {
    case DW_AT_call_file: function.called.file = lines_.file_name(value.number); break;
    case DW_AT_call_line: function.called.line = value.number; break;
    case DW_AT_decl_file: function.declared.file = lines_.file_name(value.number); break;
    case DW_AT_decl_line: function.declared.line = value.number; break;
    case DW_AT_abstract_origin: function.name = name_of_referenced_entry(value, 0); break;
    case DW_AT_MIPS_linkage_name: function.name = value.text; break;
    case DW_AT_name:
      if (function.name == nullptr) function.name = value.text;
      break;
    default: note_addresses(value, addresses);
    }
  }
  if (addresses.pc.high != 0) add_range(addresses.ranges, addresses.pc);
  if (!addresses.ranges.empty()) function.first_range_size = addresses.ranges.front().size();
  for (const address_range range : addresses.ranges)
    function_ranges_.add(range, functions_.size() - 1);
  return function;
}

void comp_unit::read_variable(byte_reader &in, const dwarf_abbreviation &shape) {
  unit_variable variable;
  bool is_static = false;
  for (const dwarf_attribute_spec spec : shape.attributes) {
    const attribute value = read_attribute(in, spec);
    if (value.name == DW_AT_name) variable.name = value.text;
    if (value.name == DW_AT_decl_file) variable.declared.file = lines_.file_name(value.number);
    if (value.name == DW_AT_decl_line) variable.declared.line = value.number;
    if (value.name == DW_AT_external && value.number != 0) is_static = true;
    byte_reader location(value.block, in.order());
    if (value.name == DW_AT_location && location.u8() == DW_OP_addr) {
      is_static = true;
      if (location.remaining() == address_size_) {
        variable.address = context_.sections.read_address(location, address_size_);
      }
    }
  }
  if (is_static && variable.name != nullptr && variable.declared.file != nullptr) {
    variables_.push_back(variable);
  }
}

unit_function *comp_unit::find_function(quv_vma address, const quv_symbol *symbol) {
  const auto may_stand_for = [symbol](const unit_function &function) {
    return function.name != nullptr && std::strcmp(function.name, symbol->name) == 0 &&
           (function.section == nullptr || function.section == symbol->section);
  };
  unit_function *best = nullptr;
  for (const auto &[range, number] : function_ranges_.find(address)) {
    unit_function &function = functions_[number];
    if (symbol != nullptr && !may_stand_for(function)) continue;
    if (best == nullptr || range.size() < best->first_range_size) best = &function;
  }
  return best;
}
