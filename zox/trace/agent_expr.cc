// Building, printing and checking agent bytecode.

#include "zox/trace/agent_expr.h"

#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"

// Builds agent bytecode one instruction at a time, and decodes it again to print or check it. The
// appenders push an opcode and its operand onto the expression's byte vector, so the order of
// calls is the order of the program. A jump takes two steps: `ax_goto` leaves a hole, and
// `ax_label` fills it once the target is known. `ax_print` and `ax_reqs` step through the bytes by
// the operand sizes in this table, whose rows come from the same list as the opcode enum and so
// share its numbering.
const aop_map_entry aop_map[aop_last] = {
#define AGENT_OP(name, text, operand_bytes, data_bits, consumed, produced)                         \
  {text, operand_bytes, data_bits, consumed, produced},
#include "zox/trace/agent_ops.def"
#undef AGENT_OP
};

namespace {

// Highest byte first: 0x1234 in two bytes appends 0x12, then 0x34. Bits above the given width are
// dropped, so callers check the range first.
void append_big_endian(agent_expr *ax, ULONGEST value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) ax->bytes.push_back(static_cast<zox_byte>(value >> (8 * i)));
}

void generic_ext(agent_expr *ax, int opcode, int bits) {
  // The count travels in a one-byte operand, where 256 would wrap to 0.
  if (bits < 0 || bits > 255)
    error(_("ZOX bug: agent-bytecode (generic_ext): bit count out of range"));
  ax->bytes.push_back(static_cast<zox_byte>(opcode));
  ax->bytes.push_back(static_cast<zox_byte>(bits));
}

const aop_map_entry *valid_row(zox_byte opcode) {
  // The bounds test comes first because a byte can exceed the table's last index.
  if (opcode >= aop_last || !aop_map[opcode].name) return nullptr;
  return &aop_map[opcode];
}

}  // namespace

agent_expr_up new_agent_expr(CORE_ADDR scope) {
  auto ax = std::make_unique<agent_expr>();
  ax->scope = scope;
  return ax;
}

CORE_ADDR agent_expr_scope(const agent_expr *ax) { return ax->scope; }

void ax_simple(agent_expr *ax, int opcode) { ax->bytes.push_back(static_cast<zox_byte>(opcode)); }

int ax_goto(agent_expr *ax, int opcode) {
  ax->bytes.push_back(static_cast<zox_byte>(opcode));
  // The placeholder 0xffff is a target that `ax_label` refuses, so a patched jump never looks like
  // an unpatched one.
  ax->bytes.push_back(0xff);
  ax->bytes.push_back(0xff);
  // The offset of the operand's first byte: a jump appended at offset 10 makes the length 13 and
  // answers 11.
  return ax->length() - 2;
}

void ax_label(agent_expr *ax, int patch, int target) {
  if (target < 0 || target >= 0xffff) {
    error(_("ZOX bug: agent-bytecode (ax_label): label target out of range"));
  }
  // `at` throws if the patch offset lies outside the program, where plain indexing would write out
  // of bounds.
  ax->bytes.at(patch) = static_cast<zox_byte>(target >> 8);
  ax->bytes.at(patch + 1) = static_cast<zox_byte>(target);
}

void ax_const_l(agent_expr *ax, LONGEST value) {
  int width = 64;
  // The ranges tried are signed, so 127 takes 8 bits but 200 takes 16, although it would fit an
  // unsigned byte.
  for (int w : {8, 16, 32}) {
    const LONGEST low = -(LONGEST(1) << (w - 1));
    const LONGEST high = (LONGEST(1) << (w - 1)) - 1;
    if (low <= value && value <= high) {
      width = w;
      break;
    }
  }
  const int opcode = width == 8    ? aop_const8
                     : width == 16 ? aop_const16
                     : width == 32 ? aop_const32
                                   : aop_const64;
  ax_simple(ax, opcode);
  append_big_endian(ax, static_cast<ULONGEST>(value), width / 8);
  // -2 becomes `const8` 0xfe and then `ext` 8. A positive value has a clear top bit in the width
  // chosen, and a 64-bit one fills the whole width, so neither needs extending.
  if (value < 0 && width < 64) ax_ext(ax, width);
}

void ax_const_d(agent_expr *, LONGEST) {
  error(_("ZOX bug: agent-bytecode (ax_const_d): floating point not supported yet"));
}

void ax_reg(agent_expr *ax, int regnum) {
  if (regnum < 0 || regnum > 0xffff) {
    error(_("ZOX bug: agent-bytecode (ax_reg): register number out of range"));
  }
  ax_simple(ax, aop_reg);
  append_big_endian(ax, static_cast<ULONGEST>(regnum), 2);
}

void ax_trace_quick(agent_expr *ax, int bytes) {
  if (bytes < 0 || bytes > 255) {
    error(_("ZOX bug: agent-bytecode (ax_trace_quick): size out of range for trace_quick"));
  }
  ax_simple(ax, aop_trace_quick);
  ax->bytes.push_back(static_cast<zox_byte>(bytes));
}

void ax_ext(agent_expr *ax, int bits) { generic_ext(ax, aop_ext, bits); }
void ax_zero_ext(agent_expr *ax, int bits) { generic_ext(ax, aop_zero_ext, bits); }

void ax_tsv(agent_expr *ax, int opcode, int number) {
  if (number < 0 || number > 0xffff) {
    internal_error(__FILE__, __LINE__,
                   _("agent-bytecode (ax_tsv): variable number is %d, out of range"), number);
  }
  ax_simple(ax, opcode);
  append_big_endian(ax, static_cast<ULONGEST>(number), 2);
}

ULONGEST read_const(const agent_expr *ax, int offset, int bytes) {
  if (offset < 0 || bytes < 0 || offset + bytes > ax->length()) {
    error(_("ZOX bug: agent-bytecode (read_const): incomplete constant"));
  }
  ULONGEST value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | ax->bytes[offset + i];
  return value;
}

void ax_print(ui_file *stream, const agent_expr *ax) {
  for (int offset = 0; offset < ax->length();) {
    const zox_byte opcode = ax->bytes[offset];
    const aop_map_entry *row = valid_row(opcode);
    // A bad byte has no known operand size, so printing resumes at the very next byte.
    if (!row) {
      fprintf_filtered(stream, "%3d  <bad opcode %02x>\n", offset, opcode);
      ++offset;
      continue;
    }
    if (offset + 1 + row->op_size > ax->length()) {
      fprintf_filtered(stream, "%3d  <incomplete opcode %s>\n", offset, row->name);
      return;
    }
    fprintf_filtered(stream, "%3d  %s", offset, row->name);
    if (row->op_size > 0) {
      const LONGEST operand = static_cast<LONGEST>(read_const(ax, offset + 1, row->op_size));
      fprintf_filtered(stream, " %s", plongest(operand));
    }
    fprintf_filtered(stream, "\n");
    offset += 1 + row->op_size;
  }
}

agent_requirements ax_reqs(const agent_expr *ax) {
  agent_requirements reqs;
  reqs.reg_mask.assign(1, 0);
  const int length = ax->length();
  // `boundary` marks where instructions start and `targeted` where jumps land; an entry of
  // `heights` means something only where one of them is set.
  std::vector<bool> targeted(length), boundary(length);
  std::vector<int> heights(length);
  int height = 0;
  auto fail = [&](agent_flaw flaw) {
    reqs.flaw = flaw;
    reqs.reg_mask.clear();
    return reqs;
  };
  for (int offset = 0; offset < length;) {
    const aop_map_entry *row = valid_row(ax->bytes[offset]);
    if (!row) return fail(flaw_bad_instruction);
    if (offset + 1 + row->op_size > length) return fail(flaw_incomplete_instruction);
    // Falling into an instruction must give the same stack height as jumping to it.
    if (targeted[offset] && heights[offset] != height) return fail(flaw_height_mismatch);
    boundary[offset] = true;
    heights[offset] = height;
    height -= row->consumed;
    // Measured between the pops and the pushes: an operator that takes two and leaves one, run at
    // height 1, dips to -1 though it ends at 0.
    reqs.min_height = std::min(reqs.min_height, height);
    height += row->produced;
    reqs.max_height = std::max(reqs.max_height, height);
    reqs.max_data_bits = std::max(reqs.max_data_bits, row->data_size);
    const zox_byte opcode = ax->bytes[offset];
    if (opcode == aop_goto || opcode == aop_if_goto) {
      const int target = static_cast<int>(read_const(ax, offset + 1, 2));
      if (target >= length) return fail(flaw_bad_jump);
      // Covers backward jumps, whose target was already passed, and a second jump to the same
      // forward target.
      if ((targeted[target] || boundary[target]) && heights[target] != height) {
        return fail(flaw_height_mismatch);
      }
      targeted[target] = true;
      heights[target] = height;
    }
    // Nothing falls through an unconditional jump, so the next instruction takes its height from
    // an earlier jump to it. Without one its height is unknown, which is the hole. A `goto` that
    // ends the program is accepted.
    if (opcode == aop_goto && offset + 3 < length) {
      if (!targeted[offset + 3]) return fail(flaw_hole);
      height = heights[offset + 3];
    }
    if (opcode == aop_reg) {
      const int reg = static_cast<int>(read_const(ax, offset + 1, 2));
      // Register 10 sets bit 2 of byte 1, growing the mask to two bytes.
      if (reg / 8 >= static_cast<int>(reqs.reg_mask.size())) reqs.reg_mask.resize(reg / 8 + 1, 0);
      reqs.reg_mask[reg / 8] |= static_cast<zox_byte>(1 << (reg % 8));
    }
    offset += 1 + row->op_size;
  }
  // A forward jump into the middle of an instruction shows only once all the boundaries are known.
  for (int offset = 0; offset < length; ++offset) {
    if (targeted[offset] && !boundary[offset]) return fail(flaw_bad_jump);
  }
  reqs.final_height = height;
  return reqs;
}
