// The ".debug_frame" and ".eh_frame" displays: every instruction by name, or the unwind table
// that running them gives, a row per address range and a column per register.

#include <unordered_map>

#include "formats/dwarf.h"
#include "formats/dwarf_names.h"
#include "pallum/intl.h"
#include "tandriks/dwarf_dump/display_state.h"

namespace {

enum column_rule : int16_t {
  rule_unreferenced = -1,
  rule_undefined = 7,
  rule_same_value = 8,
  rule_register = 9,
  rule_expression = 0x10,
  rule_value_offset = 0x14,
  rule_value_expression = 0x16,
  rule_offset = 0x80,
};

/// Register numbers from a damaged section must not make the tables absurdly wide.
constexpr uint64_t column_limit = 4096;

struct register_rules {
  std::vector<int16_t> types;
  std::vector<int32_t> offsets;
  unsigned cfa_register = 0;
  int32_t cfa_offset = 0;
  bool cfa_is_expression = false;
};

struct frame_chunk {
  uint64_t chunk_start = 0;
  register_rules rules;
  std::string augmentation;
  uint32_t code_factor = 0;
  int32_t data_factor = 0;
  uint64_t pc_begin = 0;
  uint64_t pc_range = 0;
  unsigned return_column = 0;
  unsigned fde_encoding = 0;

  size_t columns() const { return rules.types.size(); }
};

/// Makes a column for `reg`: 0 when it had one, 1 when made, -1 for a register out of bounds.
int frame_need_space(frame_chunk &chunk, uint64_t reg) {
  if (reg < chunk.columns()) return 0;
  if (reg >= column_limit) return -1;
  chunk.rules.types.resize(reg + 1, rule_unreferenced);
  chunk.rules.offsets.resize(reg + 1, 0);
  return 1;
}

void widen_to(frame_chunk &chunk, size_t widest) {
  if (widest > 0) frame_need_space(chunk, widest - 1);
}

struct frame_walk {
  dwarf_file &state;
  dwarf_section &section;
  bool is_eh;
  bool interpreted;
  size_t widest = 0;
  std::vector<register_rules> remembered;
};

void frame_display_row(const frame_walk &walk, frame_chunk &chunk, bool &need_headers,
                       size_t &widest) {
  output_buffer &out = dwarf_out();
  widest = std::max(widest, chunk.columns());
  const int address_width = static_cast<int>(2 * walk.state.eh_addr_size);
  if (need_headers) {
    need_headers = false;
    out.printf("%-*s CFA      ", address_width, "   LOC");
    for (size_t r = 0; r < widest && r < chunk.columns(); ++r) {
      if (chunk.rules.types[r] == rule_unreferenced) continue;
      if (r == chunk.return_column) {
        out.put("ra      ");
      } else {
        out.printf("%-5s ", dwarf_register_name(r).c_str());
      }
    }
    out.put('\n');
  }
  out.printf("%0*lx ", address_width, static_cast<unsigned long>(chunk.pc_begin));
  std::string cfa = "exp";
  if (!chunk.rules.cfa_is_expression) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%+d", chunk.rules.cfa_offset);
    cfa = dwarf_register_name(chunk.rules.cfa_register) + offset;
  }
  out.printf("%-8s ", cfa.c_str());
  for (size_t r = 0; r < chunk.columns(); ++r) {
    const int16_t type = chunk.rules.types[r];
    if (type == rule_unreferenced) continue;
    const int32_t offset = chunk.rules.offsets[r];
    char cell[32];
    switch (type) {
    case rule_undefined: std::snprintf(cell, sizeof cell, "u"); break;
    case rule_same_value: std::snprintf(cell, sizeof cell, "s"); break;
    case rule_register:
      std::snprintf(cell, sizeof cell, "%s", dwarf_register_name(offset).c_str());
      break;
    case rule_offset: std::snprintf(cell, sizeof cell, "c%+d", offset); break;
    case rule_expression: std::snprintf(cell, sizeof cell, "exp"); break;
    case rule_value_offset: std::snprintf(cell, sizeof cell, "v%+d", offset); break;
    case rule_value_expression: std::snprintf(cell, sizeof cell, "vexp"); break;
    default: std::snprintf(cell, sizeof cell, "n/a"); break;
    }
    out.printf("%-5s ", cell);
  }
  out.put('\n');
}

/// Gives every register that an instruction names a column, marking new ones undefined. Answers
/// where the instructions end: before the first one whose operands are cut off by the entry's end.
uint64_t mark_columns(frame_chunk &chunk, byte_reader in, unsigned encoded_size) {
  auto mark = [&](uint64_t reg) {
    if (in.overran()) return;
    if (frame_need_space(chunk, reg) >= 0 && chunk.rules.types[reg] == rule_unreferenced) {
      chunk.rules.types[reg] = rule_undefined;
    }
  };
  while (!in.at_end()) {
    const uint64_t start = in.position();
    const unsigned op = in.u8();
    switch (op & 0xc0) {
    case DW_CFA_advance_loc: break;
    case DW_CFA_offset:
      in.uleb128();
      mark(op & 0x3f);
      break;
    case DW_CFA_restore: mark(op & 0x3f); break;
    default:
      switch (op) {
      case DW_CFA_nop:
      case DW_CFA_remember_state:
      case DW_CFA_restore_state:
      case DW_CFA_GNU_window_save: break;
      case DW_CFA_set_loc: in.skip(encoded_size); break;
      case DW_CFA_advance_loc1: in.skip(1); break;
      case DW_CFA_advance_loc2: in.skip(2); break;
      case DW_CFA_advance_loc4: in.skip(4); break;
      case DW_CFA_MIPS_advance_loc8: in.skip(8); break;
      case DW_CFA_offset_extended:
      case DW_CFA_val_offset:
      case DW_CFA_offset_extended_sf:
      case DW_CFA_val_offset_sf:
      case DW_CFA_GNU_negative_offset_extended:
      case DW_CFA_register: {
        const uint64_t reg = in.uleb128();
        in.uleb128();
        mark(reg);
        break;
      }
      case DW_CFA_restore_extended:
      case DW_CFA_undefined:
      case DW_CFA_same_value: mark(in.uleb128()); break;
      case DW_CFA_def_cfa:
      case DW_CFA_def_cfa_sf:
        in.uleb128();
        in.uleb128();
        break;
      case DW_CFA_def_cfa_register:
      case DW_CFA_def_cfa_offset:
      case DW_CFA_def_cfa_offset_sf:
      case DW_CFA_GNU_args_size: in.uleb128(); break;
      case DW_CFA_def_cfa_expression: in.skip(in.uleb128()); break;
      case DW_CFA_expression:
      case DW_CFA_val_expression: {
        const uint64_t reg = in.uleb128();
        in.skip(in.uleb128());
        mark(reg);
        break;
      }
      default: return in.size();  // Unknown codes end the entry: nothing after them is read.
      }
    }
    if (in.overran()) return start;
  }
  return in.size();
}

/// Runs (and in the raw form prints) the instructions of one entry.
void run_instructions(frame_walk &walk, frame_chunk &chunk, const frame_chunk &cie, byte_reader &in,
                      bool &need_headers) {
  output_buffer &out = dwarf_out();
  const bool raw = !walk.interpreted;
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  auto reg_text = [](uint64_t reg) { return dwarf_register_name(reg); };
  auto advance = [&](const char *name, uint64_t delta) {
    if (walk.interpreted) frame_display_row(walk, chunk, need_headers, walk.widest);
    chunk.pc_begin += delta * chunk.code_factor;
    if (raw) {
      out.printf("  %s: %ld to %08lx\n", name, static_cast<long>(delta * chunk.code_factor),
                 ul(chunk.pc_begin));
    }
  };
  auto usable = [&](uint64_t reg) { return reg < chunk.columns(); };
  // A rule for a register: printed in the raw form, or when the register is bad.
  auto set_rule = [&](const char *name, uint64_t reg, bool good, int16_t type, int64_t offset,
                      const char *format_tail) {
    if (good) {
      chunk.rules.types[reg] = type;
      chunk.rules.offsets[reg] = static_cast<int32_t>(offset);
    }
    if (raw || !good) {
      out.printf("  %s: %s%s", name, good ? "" : _("bad register: "), reg_text(reg).c_str());
      if (format_tail != nullptr) out.printf(format_tail, static_cast<long>(offset));
      out.put('\n');
    }
  };
  auto expression = [&](uint64_t length) {
    const uint64_t at = in.position();
    byte_span bytes = in.bytes(std::min<uint64_t>(length, in.remaining()));
    if (raw) {
      decode_location_expression(walk.state, bytes, walk.state.eh_addr_size, 0,
                                 at + (in.all().data() - walk.section.bytes().data()));
    }
  };
  while (!in.at_end() && !in.overran()) {
    const unsigned op = in.u8();
    const unsigned low = op & 0x3f;
    const char *name = dwarf_call_frame_op_name(op & 0xc0 ? op & 0xc0 : op);
    switch (op & 0xc0) {
    case DW_CFA_advance_loc: advance(name, low); continue;
    case DW_CFA_offset: {
      const int64_t offset = static_cast<int64_t>(in.uleb128()) * chunk.data_factor;
      set_rule(name, low, usable(low), rule_offset, offset, " at cfa%+ld");
      continue;
    }
    case DW_CFA_restore: {
      const bool good = low < chunk.columns() && low < cie.columns();
      const int16_t type = good ? cie.rules.types[low] : 0;
      const int32_t offset = good ? cie.rules.offsets[low] : 0;
      set_rule(name, low, good, type, offset, nullptr);
      continue;
    }
    default: break;
    }
    switch (op) {
    case DW_CFA_nop:
      if (raw) out.put("  DW_CFA_nop\n");
      break;
    case DW_CFA_set_loc: {
      const uint64_t operand_offset =
          in.position() + (in.all().data() - walk.section.bytes().data());
      uint64_t location = get_encoded_value(in, chunk.fde_encoding, walk.state.eh_addr_size);
      if ((chunk.fde_encoding & 0x70) == 0x10) location += walk.section.address + operand_offset;
      if (walk.interpreted) frame_display_row(walk, chunk, need_headers, walk.widest);
      chunk.pc_begin = location;
      if (raw) out.printf("  DW_CFA_set_loc: %08lx\n", ul(location));
      break;
    }
    case DW_CFA_advance_loc1: advance(name, in.u8()); break;
    case DW_CFA_advance_loc2: advance(name, in.u16()); break;
    case DW_CFA_advance_loc4: advance(name, in.u32()); break;
    case DW_CFA_MIPS_advance_loc8: advance(name, in.u64()); break;
    case DW_CFA_offset_extended:
    case DW_CFA_val_offset: {
      const uint64_t reg = in.uleb128();
      const int64_t offset = static_cast<int64_t>(in.uleb128()) * chunk.data_factor;
      const bool value = op == DW_CFA_val_offset;
      set_rule(name, reg, usable(reg), value ? rule_value_offset : rule_offset, offset,
               " at cfa%+ld");
      break;
    }
    case DW_CFA_offset_extended_sf:
    case DW_CFA_val_offset_sf:
    case DW_CFA_GNU_negative_offset_extended: {
      const uint64_t reg = in.uleb128();
      int64_t offset;
      if (op == DW_CFA_GNU_negative_offset_extended) {
        offset = -static_cast<int64_t>(in.uleb128()) * chunk.data_factor;
      } else {
        offset = in.sleb128() * chunk.data_factor;
      }
      const bool good = frame_need_space(chunk, reg) >= 0;
      set_rule(name, reg, good, op == DW_CFA_val_offset_sf ? rule_value_offset : rule_offset,
               offset, " at cfa%+ld");
      break;
    }
    case DW_CFA_restore_extended: {
      const uint64_t reg = in.uleb128();
      const bool good = reg < chunk.columns() && reg < cie.columns();
      set_rule(name, reg, good, good ? cie.rules.types[reg] : 0, good ? cie.rules.offsets[reg] : 0,
               nullptr);
      break;
    }
    case DW_CFA_undefined:
    case DW_CFA_same_value: {
      const uint64_t reg = in.uleb128();
      const bool undefined = op == DW_CFA_undefined;
      set_rule(name, reg, usable(reg), undefined ? rule_undefined : rule_same_value, 0, nullptr);
      break;
    }
    case DW_CFA_register: {
      const uint64_t reg = in.uleb128();
      const uint64_t reg2 = in.uleb128();
      const bool good = usable(reg);
      if (good) {
        chunk.rules.types[reg] = rule_register;
        chunk.rules.offsets[reg] = static_cast<int32_t>(reg2);
      }
      if (raw || !good) {
        out.printf("  DW_CFA_register: %s%s in %s\n", good ? "" : _("bad register: "),
                   reg_text(reg).c_str(), reg_text(reg2).c_str());
      }
      break;
    }
    case DW_CFA_remember_state:
      if (raw) out.put("  DW_CFA_remember_state\n");
      walk.remembered.push_back(chunk.rules);
      break;
    case DW_CFA_restore_state:
      if (raw) out.put("  DW_CFA_restore_state\n");
      if (walk.remembered.empty()) {
        if (walk.interpreted) out.put(_("Mismatched DW_CFA_restore_state\n"));
      } else {
        register_rules saved = std::move(walk.remembered.back());
        walk.remembered.pop_back();
        // The saved rows may be narrower than the chunk has grown since.
        const size_t columns = std::max(chunk.columns(), saved.types.size());
        saved.types.resize(columns, rule_unreferenced);
        saved.offsets.resize(columns, 0);
        chunk.rules = std::move(saved);
      }
      break;
    case DW_CFA_def_cfa:
    case DW_CFA_def_cfa_sf: {
      chunk.rules.cfa_register = static_cast<unsigned>(in.uleb128());
      if (op == DW_CFA_def_cfa) {
        chunk.rules.cfa_offset = static_cast<int32_t>(in.uleb128());
      } else {
        chunk.rules.cfa_offset = static_cast<int32_t>(in.sleb128() * chunk.data_factor);
      }
      chunk.rules.cfa_is_expression = false;
      if (raw) {
        out.printf("  %s: %s ofs %d\n", name, reg_text(chunk.rules.cfa_register).c_str(),
                   chunk.rules.cfa_offset);
      }
      break;
    }
    case DW_CFA_def_cfa_register:
      chunk.rules.cfa_register = static_cast<unsigned>(in.uleb128());
      chunk.rules.cfa_is_expression = false;
      if (raw) {
        out.printf("  DW_CFA_def_cfa_register: %s\n", reg_text(chunk.rules.cfa_register).c_str());
      }
      break;
    case DW_CFA_def_cfa_offset:
      chunk.rules.cfa_offset = static_cast<int32_t>(in.uleb128());
      if (raw) out.printf("  DW_CFA_def_cfa_offset: %d\n", chunk.rules.cfa_offset);
      break;
    case DW_CFA_def_cfa_offset_sf:
      chunk.rules.cfa_offset = static_cast<int32_t>(in.sleb128() * chunk.data_factor);
      if (raw) out.printf("  DW_CFA_def_cfa_offset_sf: %d\n", chunk.rules.cfa_offset);
      break;
    case DW_CFA_def_cfa_expression: {
      const uint64_t length = in.uleb128();
      if (raw) out.put("  DW_CFA_def_cfa_expression (");
      expression(length);
      if (raw) out.put(")\n");
      chunk.rules.cfa_is_expression = true;
      break;
    }
    case DW_CFA_expression:
    case DW_CFA_val_expression: {
      const uint64_t reg = in.uleb128();
      const uint64_t length = in.uleb128();
      const bool good = usable(reg);
      const bool value = op == DW_CFA_val_expression;
      if (good) chunk.rules.types[reg] = value ? rule_value_expression : rule_expression;
      if (raw || !good) {
        out.printf("  %s: %s%s (", name, good ? "" : _("bad register: "), reg_text(reg).c_str());
      }
      if (raw) {
        expression(length);
      } else {
        in.skip(std::min<uint64_t>(length, in.remaining()));
      }
      if (raw || !good) out.put(")\n");
      break;
    }
    case DW_CFA_GNU_window_save:
      if (raw) out.put("  DW_CFA_GNU_window_save\n");
      break;
    case DW_CFA_GNU_args_size: {
      const uint64_t size = in.uleb128();
      if (raw) out.printf("  DW_CFA_GNU_args_size: %ld\n", static_cast<long>(size));
      break;
    }
    default:
      if (op >= DW_CFA_lo_user && op <= DW_CFA_hi_user) {
        out.printf(_("  DW_CFA_??? (User defined call frame op: %#x)\n"), op);
      } else {
        dwarf_warn(_("unsupported or unknown Dwarf Call Frame Instruction number: %#x\n"), op);
      }
      in.seek(in.size());
      break;
    }
  }
}

void print_augmentation_data(byte_span data) {
  output_buffer &out = dwarf_out();
  out.put(_("  Augmentation data:    "));
  for (quv_byte byte : data) out.printf(" %02x", byte);
  out.put("\n\n");
}

}  // namespace

int display_debug_frames(dwarf_file &state, dwarf_section &section) {
  output_buffer &out = dwarf_out();
  auto ul = [](uint64_t v) { return static_cast<unsigned long>(v); };
  frame_walk walk{state, section, section.name == ".eh_frame", dwarf_selected().frames_interp != 0};
  out.printf(_("Contents of the %s section:\n"), section.name.c_str());
  std::vector<frame_chunk> cies;
  std::unordered_map<uint64_t, size_t> cie_at;  // A later CIE at the same start wins.
  byte_reader in = state.reader(section.bytes());
  while (!in.at_end()) {
    bool need_headers = true;
    unsigned encoded_size = state.eh_addr_size;
    const uint64_t start = in.position();
    const unit_length length = in.initial_length();
    if (in.overran()) break;
    if (length.length == 0) {
      out.printf("\n%08lx ZERO terminator\n\n", ul(start));
      continue;
    }
    uint64_t end = start + length.field_size() + length.length;
    if (length.length > section.size() - start - length.field_size()) {
      dwarf_warn(_("Invalid length %#08lx in FDE at %#08lx\n"), ul(length.length), ul(start));
      end = section.size();
    }
    byte_reader entry = state.reader(section.bytes().first(end));
    entry.seek(in.position());
    in.seek(end);
    const uint64_t id = entry.offset(length.format);
    const uint64_t all_ones = length.format == offset_format::dwarf64 ? ~uint64_t{0} : 0xffffffff;
    const bool is_cie = walk.is_eh ? id == 0 : id == all_ones;
    frame_chunk chunk;
    const frame_chunk *cie = nullptr;
    if (is_cie) {
      chunk.chunk_start = start;
      widen_to(chunk, walk.widest);
      const unsigned version = entry.u8();
      chunk.augmentation = std::string(entry.c_string());
      byte_span augmentation_data;
      if (chunk.augmentation.starts_with("eh")) {
        if (chunk.augmentation == "eh") entry.skip(state.eh_addr_size);
      }
      chunk.code_factor = static_cast<uint32_t>(entry.uleb128());
      chunk.data_factor = static_cast<int32_t>(entry.sleb128());
      chunk.return_column = static_cast<unsigned>(version == 1 ? entry.u8() : entry.uleb128());
      if (chunk.augmentation.starts_with("z")) {
        const uint64_t data_length = entry.uleb128();
        augmentation_data = entry.bytes(std::min<uint64_t>(data_length, entry.remaining()));
      }
      if (walk.interpreted) {
        out.printf("\n%08lx %08lx %08lx CIE \"%s\" cf=%d df=%d ra=%d\n", ul(start),
                   ul(length.length), ul(id), chunk.augmentation.c_str(), chunk.code_factor,
                   chunk.data_factor, chunk.return_column);
      } else {
        out.printf("\n%08lx %08lx %08lx CIE\n", ul(start), ul(length.length), ul(id));
        out.printf(_("  Version:               %d\n"), version);
        out.printf(_("  Augmentation:          \"%s\"\n"), chunk.augmentation.c_str());
        out.printf(_("  Code alignment factor: %u\n"), chunk.code_factor);
        out.printf(_("  Data alignment factor: %d\n"), chunk.data_factor);
        out.printf(_("  Return address column: %d\n"), chunk.return_column);
        if (!augmentation_data.empty()) {
          print_augmentation_data(augmentation_data);
        } else {
          out.put('\n');
        }
      }
      if (!augmentation_data.empty()) {
        byte_reader data = state.reader(augmentation_data);
        for (char letter : std::string_view(chunk.augmentation).substr(1)) {
          if (letter == 'L') {
            data.skip(1);
          } else if (letter == 'P') {
            const unsigned encoding = data.u8();
            data.skip(size_of_encoded_value(encoding, state.eh_addr_size));
          } else if (letter == 'R') {
            chunk.fde_encoding = data.u8();
          } else {
            break;
          }
        }
        if (chunk.fde_encoding != 0) {
          encoded_size = size_of_encoded_value(chunk.fde_encoding, state.eh_addr_size);
        }
      }
      frame_need_space(chunk, chunk.return_column);
    } else {
      const uint64_t id_end = entry.position();
      const uint64_t cie_start = walk.is_eh ? id_end - 4 - id : id;
      auto found = cie_at.find(cie_start);
      if (found == cie_at.end()) {
        dwarf_warn(_("Invalid CIE pointer %#08lx in FDE at %#08lx\n"), ul(id), ul(start));
        widen_to(chunk, walk.widest);
      } else {
        const frame_chunk &from = cies[found->second];
        cie = &from;
        chunk.rules = from.rules;
        chunk.augmentation = from.augmentation;
        chunk.code_factor = from.code_factor;
        chunk.data_factor = from.data_factor;
        chunk.return_column = from.return_column;
        chunk.fde_encoding = from.fde_encoding;
        widen_to(chunk, walk.widest);
        if (chunk.fde_encoding != 0) {
          encoded_size = size_of_encoded_value(chunk.fde_encoding, state.eh_addr_size);
        }
      }
      const uint64_t field_offset = entry.position();
      chunk.pc_begin = get_encoded_value(entry, chunk.fde_encoding, state.eh_addr_size);
      if ((chunk.fde_encoding & 0x70) == 0x10) chunk.pc_begin += section.address + field_offset;
      chunk.pc_range = entry.unsigned_of_size(encoded_size);
      byte_span augmentation_data;
      if (chunk.augmentation.starts_with("z")) {
        const uint64_t data_length = entry.uleb128();
        augmentation_data = entry.bytes(std::min<uint64_t>(data_length, entry.remaining()));
      }
      out.printf("\n%08lx %08lx %08lx FDE cie=%08lx pc=%08lx..%08lx\n", ul(start),
                 ul(length.length), ul(id), ul(cie_start), ul(chunk.pc_begin),
                 ul(chunk.pc_begin + chunk.pc_range));
      if (!walk.interpreted && !augmentation_data.empty()) {
        print_augmentation_data(augmentation_data);
      }
    }
    byte_reader instructions = state.reader(section.bytes().first(end));
    instructions.seek(entry.position());
    const uint64_t complete = mark_columns(chunk, instructions, encoded_size);
    if (complete < end) {
      dwarf_warn(_("The instructions of the entry at 0x%lx are cut off at 0x%lx\n"), ul(start),
                 ul(complete));
      instructions = state.reader(section.bytes().first(complete));
      instructions.seek(std::min(complete, entry.position()));
    }
    if (is_cie) {
      run_instructions(walk, chunk, chunk, instructions, need_headers);
    } else {
      const frame_chunk own = chunk;
      run_instructions(walk, chunk, cie != nullptr ? *cie : own, instructions, need_headers);
    }
    if (walk.interpreted) frame_display_row(walk, chunk, need_headers, walk.widest);
    if (is_cie) {
      cie_at[start] = cies.size();
      cies.push_back(std::move(chunk));
    }
  }
  out.put('\n');
  return 1;
}
