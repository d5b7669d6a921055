// Reading, describing and testing the DWARF locations of symbols.

#include "zox/readers/dwarf/locations.h"

#include "formats/dwarf.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/frame/frame.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/register_values.h"
#include "zox/output/printing.h"
#include "zox/readers/dwarf/location_lists.h"
#include "zox/readers/dwarf/pieces.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/readers/symbol_computed_ops.h"
#include "zox/symtab/block.h"
#include "zox/symtab/objfiles.h"
#include "zox/target/memory.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/value.h"

namespace {

/// The machine's view of a frame of the program.
class frame_baton : public dwarf_expr_baton {
public:
  // Neither pointer is owned. The baton lives on the stack of dwarf2_evaluate_loc_desc and serves
  // one evaluation.
  frame_baton(frame_info *frame, objfile *file) : frame_(frame), file_(file) {}

  CORE_ADDR read_reg(int dwarf_regnum) override {
    zoxarch *arch = get_frame_arch(frame_);
    // The expression speaks in DWARF register numbers, which have to be mapped to the
    // architecture's own numbers before the frame is asked. Reading the register as a data pointer
    // turns its contents into an address.
    int regnum = zoxarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
    return address_from_register(builtin_type(arch)->bt_data_pointer, regnum, frame_);
  }
  void read_mem(mutable_byte_span buffer, CORE_ADDR address) override {
    read_memory(address, buffer);
  }
  byte_span get_frame_base() override {
    // The frame base is an expression of the enclosing function, not of the variable. It is chosen
    // at the same address in the block that loclist_read_variable uses, so both lists are searched
    // for the same point of the code.
    symbol *function = block_linkage_function(get_frame_block(frame_, nullptr));
    if (!function) internal_error(__FILE__, __LINE__, "framefunc != NULL");
    return dwarf_expr_frame_base_1(function, get_frame_address_in_block(frame_));
  }
  CORE_ADDR get_frame_cfa() override { return dwarf2_frame_cfa(frame_); }
  CORE_ADDR get_tls_address(CORE_ADDR offset) override { return dwarf2_tls_address(file_, offset); }

private:
  frame_info *frame_;
  objfile *file_;
};

/// The pieces with each pair of registers that the architecture says hold the value in one of
/// them joined into one piece of that register.
std::vector<dwarf_expr_piece> joined_register_pieces(const std::vector<dwarf_expr_piece> &pieces,
                                                     frame_info *frame) {
  zoxarch *arch = frame ? get_frame_arch(frame) : nullptr;
  // Joining needs a live frame and an architecture that offers the hook; otherwise the pieces come
  // back as they were.
  if (!arch || !zoxarch_pieces_in_one_register_p(arch)) return pieces;
  std::vector<dwarf_expr_piece> joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const dwarf_expr_piece &piece = pieces[i];
    // Only two neighbouring register pieces that are both available can be joined. The bound on i
    // + 1 keeps the last piece from looking past the end.
    if (i + 1 < pieces.size() && piece.location == DWARF_VALUE_REGISTER && !piece.unavailable &&
        pieces[i + 1].location == DWARF_VALUE_REGISTER && !pieces[i + 1].unavailable) {
      const int first = zoxarch_dwarf2_reg_to_regnum(arch, static_cast<int>(piece.entry.value));
      const int second =
          zoxarch_dwarf2_reg_to_regnum(arch, static_cast<int>(pieces[i + 1].entry.value));
      // A negative number means that the DWARF register has no counterpart here, so the
      // architecture is not asked and the pair stays apart.
      const int holder = first >= 0 && second >= 0
                             ? zoxarch_pieces_in_one_register(arch, frame, first, second)
                             : -1;
      // The two sizes must fill the holder exactly. Two 4-byte pieces become one if the holder has
      // 8 bytes, but stay two if it has 4.
      if (holder >= 0 &&
          piece.size + pieces[i + 1].size == static_cast<ULONGEST>(register_size(arch, holder))) {
        // The joined piece copies the entry of the register that holds the value, because read and
        // write map that DWARF number again to find the register.
        dwarf_expr_piece whole = holder == first ? piece : pieces[i + 1];
        whole.size = piece.size + pieces[i + 1].size;
        joined.push_back(whole);
        // This steps over the second piece of the pair, and the loop's own increment over the
        // first. A piece therefore takes part in one join at most.
        ++i;
        continue;
      }
    }
    joined.push_back(piece);
  }
  return joined;
}

/// Pieces read and written in the frame that the value belongs to.
class pieced_location : public lval_funcs {
public:
  pieced_location(zoxarch *arch, int addr_size, std::vector<dwarf_expr_piece> pieces)
      : arch_(arch), addr_size_(addr_size), pieces_(std::move(pieces)) {}

  void read(value *into) override {
    // Only registers need the frame: a global's pieces in memory are read without one.
    frame_info *frame = frame_id_p(into->frame_id) ? frame_find_by_id(into->frame_id) : nullptr;
    mutable_byte_span contents = value_contents_raw(into);
    byte_order order = zoxarch_byte_order(arch_);
    const std::vector<dwarf_expr_piece> pieces = joined_register_pieces(pieces_, frame);
    // The range starts at into->offset, so a component of a larger value touches only the pieces
    // under it. In each part, value_offset counts within the contents and piece_offset within the
    // piece.
    const std::vector<piece_part> parts = piece_parts(pieces, into->offset, contents.size());
    // Bytes past the last piece are described by none: the compiler kept them nowhere.
    ULONGEST covered = 0;
    for (const piece_part &part : parts) covered += part.length;
    // With one 4-byte piece under an 8-byte value, covered is 4 and the whole value is marked
    // optimized out. The parts that are described are still read below.
    if (covered < contents.size()) into->optimized_out = true;
    for (const piece_part &part : parts) {
      mutable_byte_span target = contents.subspan(part.value_offset, part.length);
      const dwarf_expr_piece &piece = *part.piece;
      // An unavailable part marks the value but does not stop the loop, so the remaining parts
      // still get their bytes.
      if (piece.unavailable) {
        into->optimized_out = true;
        continue;
      }
      switch (piece.location) {
      case DWARF_VALUE_MEMORY:
        if (piece.entry.in_stack_memory) {
          read_stack(piece.entry.value + part.piece_offset, target);
        } else {
          read_memory(piece.entry.value + part.piece_offset, target);
        }
        break;
      case DWARF_VALUE_REGISTER: {
        // A value made without a frame has a null frame id, and a frame that is gone may not be
        // found again. A register part then has no source, while parts in memory can still be
        // read.
        if (!frame) {
          into->optimized_out = true;
          break;
        }
        // Register numbers, sizes and byte order come from the frame's architecture, while values
        // from the expression stack use arch_, that of the object file.
        zoxarch *frame_arch = get_frame_arch(frame);
        int regnum = zoxarch_dwarf2_reg_to_regnum(frame_arch, static_cast<int>(piece.entry.value));
        // Two offsets add up here: where the piece starts in the register, and where this part
        // starts in the piece.
        if (!get_frame_register_bytes(
                frame, regnum, register_offset(frame_arch, regnum, piece) + part.piece_offset,
                target)) {
          into->optimized_out = true;
        }
        break;
      }
      case DWARF_VALUE_STACK: {
        // The bytes are built for the whole piece and then cut, since where the significant bytes
        // lie depends on the piece's full size and the byte order.
        auto bytes = stack_value_bytes(piece.entry.value, addr_size_, piece.size, order);
        copy_part(bytes, part, target);
        break;
      }
      case DWARF_VALUE_LITERAL: copy_part(piece.literal, part, target); break;
      default: internal_error(__FILE__, __LINE__, _("invalid location type"));
      }
    }
  }

  void write(value *to, value *from) override {
    frame_info *frame = frame_id_p(to->frame_id) ? frame_find_by_id(to->frame_id) : nullptr;
    byte_span contents = value_contents(from);
    // The same joining as in read, so that a value is stored to the register it was read from.
    const std::vector<dwarf_expr_piece> pieces = joined_register_pieces(pieces_, frame);
    // Parts are stored in order, and the first one without a place to write ends the loop with the
    // target marked optimized out. Parts before it have been stored by then.
    for (const piece_part &part : piece_parts(pieces, to->offset, contents.size())) {
      byte_span source = contents.subspan(part.value_offset, part.length);
      const dwarf_expr_piece &piece = *part.piece;
      if (piece.unavailable) {
        to->optimized_out = true;
        return;
      }
      switch (piece.location) {
      case DWARF_VALUE_REGISTER: {
        if (!frame) {
          to->optimized_out = true;
          return;
        }
        zoxarch *frame_arch = get_frame_arch(frame);
        int regnum = zoxarch_dwarf2_reg_to_regnum(frame_arch, static_cast<int>(piece.entry.value));
        put_frame_register_bytes(
            frame, regnum, register_offset(frame_arch, regnum, piece) + part.piece_offset, source);
        break;
      }
      case DWARF_VALUE_MEMORY: write_memory(piece.entry.value + part.piece_offset, source); break;
      default:
        // A value computed by the expression has no place to be written to.
        to->optimized_out = true;
        return;
      }
    }
  }

private:
  /// A piece shorter than its register is its low-order end, which is last on big-endian targets.
  CORE_ADDR register_offset(zoxarch *frame_arch, int regnum, const dwarf_expr_piece &piece) const {
    int size = register_size(frame_arch, regnum);
    // For a 4-byte piece in an 8-byte register the offset is 4 on a big-endian target and 0 on a
    // little-endian one. A piece as large as its register, or larger, starts at 0.
    if (zoxarch_byte_order(frame_arch) == byte_order::big &&
        piece.size < static_cast<ULONGEST>(size)) {
      return size - piece.size;
    }
    return 0;
  }

  static void copy_part(byte_span bytes, const piece_part &part, mutable_byte_span target) {
    for (ULONGEST i = 0; i < part.length; ++i) {
      // Bytes past the end of the source read as zero. With a 2-byte literal and a part of 4 bytes
      // at piece offset 0, targets 2 and 3 become 0.
      ULONGEST at = part.piece_offset + i;
      target[i] = at < bytes.size() ? bytes[at] : 0;
    }
  }

  zoxarch *arch_;
  int addr_size_;
  // Kept as the expression gave them, not joined: joining depends on the frame, which is looked up
  // anew on each read and write.
  std::vector<dwarf_expr_piece> pieces_;
};

// Stands for a variable with no place: its expression is empty, or no entry of its list holds the
// pc. Being not_lval, it names no location.
value *optimized_out_value(symbol *var) {
  value *result = allocate_value(var->type);
  result->lval = not_lval;
  result->optimized_out = true;
  return result;
}

/// Observes whether an expression reaches for a frame, without one.
class needs_frame_baton : public dwarf_expr_baton {
public:
  // Callbacks set this and nothing clears it, so each evaluation needs a fresh observer.
  bool needs_frame = false;

  CORE_ADDR read_reg(int) override {
    needs_frame = true;
    // The number is only a filler that lets the expression run on to its end; the caller looks at
    // the flag, not at the result.
    return 1;
  }
  void read_mem(mutable_byte_span buffer, CORE_ADDR) override {
    // Reading memory does not by itself call for a frame, so the flag stays as it is. The buffer
    // is still filled, to give the expression defined bytes to work on.
    std::fill(buffer.begin(), buffer.end(), 0);
  }
  byte_span get_frame_base() override {
    needs_frame = true;
    // The machine expects an expression here, not an address. This one pushes 0, which is enough
    // for a frame-relative offset to be added to.
    return lit0;
  }
  CORE_ADDR get_frame_cfa() override {
    needs_frame = true;
    return 1;
  }
  CORE_ADDR get_tls_address(CORE_ADDR) override {
    // Thread-local storage differs by thread, so such a variable cannot be read without a running
    // context either.
    needs_frame = true;
    return 1;
  }

private:
  // Static storage, because get_frame_base returns a span over these bytes and not a copy.
  static constexpr zox_byte lit0_bytes[] = {DW_OP_lit0};
  byte_span lit0{lit0_bytes};
};

zoxarch *unit_arch(dwarf2_per_cu_data *per_cu) {
  return get_objfile_arch(dwarf2_per_cu_objfile(per_cu));
}

value *locexpr_read_variable(symbol *var, frame_info *frame) {
  auto *baton = static_cast<dwarf2_locexpr_baton *>(var->location_baton);
  size_t size = baton->size & 0xffff;
  return dwarf2_evaluate_loc_desc(var, frame, byte_span(baton->data, size), baton->per_cu);
}

bool locexpr_read_needs_frame(symbol *var) {
  auto *baton = static_cast<dwarf2_locexpr_baton *>(var->location_baton);
  needs_frame_baton observer;
  auto ctx = new_dwarf_expr_context(unit_arch(baton->per_cu));
  ctx->addr_size = dwarf2_per_cu_addr_size(baton->per_cu);
  ctx->baton = &observer;
  // The expression is really run, with the observer in place of a frame. The address size and
  // baton must be set before this call.
  dwarf_expr_eval(*ctx, byte_span(baton->data, baton->size));
  // An expression that names a register as the location need not read it, so the observer's
  // callbacks may see nothing. The final location and that of each piece are therefore checked as
  // well.
  bool in_register = ctx->location == DWARF_VALUE_REGISTER;
  for (const dwarf_expr_piece &piece : ctx->pieces)
    in_register |= piece.location == DWARF_VALUE_REGISTER;
  return observer.needs_frame || in_register;
}

bool locexpr_describe_location(symbol *var, ui_file *stream) {
  auto *baton = static_cast<dwarf2_locexpr_baton *>(var->location_baton);
  byte_span expression(baton->data, baton->size);
  zoxarch *arch = unit_arch(baton->per_cu);
  // These opcodes carry the register number in themselves: DW_OP_reg0 + 5 gives 5. The size must
  // be 1, since a longer expression may go on to describe further pieces.
  if (expression.size() == 1 && expression[0] >= DW_OP_reg0 && expression[0] <= DW_OP_reg31) {
    int regnum = zoxarch_dwarf2_reg_to_regnum(arch, expression[0] - DW_OP_reg0);
    fprintf_filtered(stream, _("a variable in register %s"), zoxarch_register_name(arch, regnum));
    return true;
  }
  int addr_size = dwarf2_per_cu_addr_size(baton->per_cu);
  // The shape is one opcode, an address and one more opcode, so 6 bytes for a 4-byte address. The
  // exact size also ensures that the read below has a full address.
  if (expression.size() > 1 && expression[0] == DW_OP_addr &&
      expression.back() == DW_OP_GNU_push_tls_address &&
      expression.size() == static_cast<size_t>(addr_size) + 2) {
    byte_reader in(expression.subspan(1), zoxarch_byte_order(arch));
    CORE_ADDR offset = dwarf2_read_address(arch, in, addr_size);
    fprintf_filtered(stream,
                     _("a thread-local variable at offset %s in the thread-local storage for `%s'"),
                     paddress(arch, offset), dwarf2_per_cu_objfile(baton->per_cu)->name.c_str());
    return true;
  }
  fprintf_filtered(stream, _("a variable with complex or multiple locations (DWARF2)"));
  return true;
}

void locexpr_tracepoint_var_ref(symbol *var, zoxarch *arch, agent_expr *ax, agent_value *value) {
  auto *baton = static_cast<dwarf2_locexpr_baton *>(var->location_baton);
  dwarf2_tracepoint_var_ref(var, arch, ax, value, byte_span(baton->data, baton->size));
}

location_list_reading list_reading(const dwarf2_loclist_baton &baton) {
  objfile *file = dwarf2_per_cu_objfile(baton.per_cu);
  // The index is used to subscript section_offsets below, so a negative one has to stop here.
  if (file->sect_index_text < 0) {
    internal_error(__FILE__, __LINE__, _("sect_index_text not initialized"));
  }
  zoxarch *arch = get_objfile_arch(file);
  return {.arch = arch,
          .order = zoxarch_byte_order(arch),
          .addr_size = dwarf2_per_cu_addr_size(baton.per_cu),
          .base_offset = file->section_offsets[file->sect_index_text]};
}

value *loclist_read_variable(symbol *var, frame_info *frame) {
  auto *baton = static_cast<dwarf2_loclist_baton *>(var->location_baton);
  // Without a frame the list is searched at address 0; if no entry holds it, the variable reads as
  // optimized out.
  CORE_ADDR pc = frame ? get_frame_address_in_block(frame) : 0;
  byte_span expression = find_location_expression(*baton, pc);
  if (expression.empty()) return optimized_out_value(var);
  return dwarf2_evaluate_loc_desc(var, frame, expression, baton->per_cu);
}

// A list can only be searched with a pc, which comes from the frame, so the answer does not depend
// on the symbol.
bool loclist_read_needs_frame(symbol *) { return true; }

bool loclist_describe_location(symbol *, ui_file *stream) {
  fprintf_filtered(stream, _("a variable with multiple locations"));
  return true;
}

}  // namespace

const symbol_computed_ops dwarf2_locexpr_funcs = {
    .read_variable = locexpr_read_variable,
    .read_needs_frame = locexpr_read_needs_frame,
    .describe_location = locexpr_describe_location,
    .tracepoint_var_ref = locexpr_tracepoint_var_ref,
};

// The table's address also serves as a type tag: dwarf_expr_frame_base_1 compares against it to
// decide which baton type location_baton points to. A symbol must therefore get the table and the
// baton that belong together.
const symbol_computed_ops dwarf2_loclist_funcs = {
    .read_variable = loclist_read_variable,
    .read_needs_frame = loclist_read_needs_frame,
    .describe_location = loclist_describe_location,
    .tracepoint_var_ref = dwarf2_loclist_tracepoint_var_ref,
};

byte_span find_location_expression(const dwarf2_loclist_baton &baton, CORE_ADDR pc) {
  return find_location_list_entry(byte_span(baton.data, baton.size), baton.base_address, pc,
                                  list_reading(baton));
}

byte_span dwarf_expr_frame_base_1(symbol *function, CORE_ADDR pc) {
  byte_span expression;
  if (function->computed_ops() == &dwarf2_loclist_funcs) {
    expression = find_location_expression(
        *static_cast<dwarf2_loclist_baton *>(function->location_baton), pc);
  } else if (auto *baton = static_cast<dwarf2_locexpr_baton *>(function->location_baton)) {
    expression = byte_span(baton->data, baton->size);
  }
  // A function without a baton, a zero-length expression and a list with no entry at pc all end
  // here, so callers never get an empty span back.
  if (expression.empty()) {
    error(_("Could not find the frame base for \"%s\"."), symbol_natural_name(function));
  }
  return expression;
}

value *dwarf2_evaluate_loc_desc(symbol *var, frame_info *frame, byte_span expression,
                                dwarf2_per_cu_data *per_cu) {
  if (expression.empty()) return optimized_out_value(var);
  objfile *file = dwarf2_per_cu_objfile(per_cu);
  zoxarch *arch = get_objfile_arch(file);
  // Declared before the context that points to it, so it is destroyed after the context.
  frame_baton baton(frame, file);
  auto ctx = new_dwarf_expr_context(arch);
  ctx->addr_size = dwarf2_per_cu_addr_size(per_cu);
  ctx->baton = &baton;
  dwarf_expr_eval(*ctx, expression);

  value *result;
  // Pieces are tested first, because each carries its own location and the context's single one
  // then does not describe the value.
  if (!ctx->pieces.empty()) {
    // The pieces are copied into the shared object because the value is read later, when this
    // context is gone.
    auto location = std::make_shared<pieced_location>(arch, ctx->addr_size, ctx->pieces);
    result = allocate_computed_value(var->type, location);
    // The id is stored, not the pointer, and the location operations look the frame up again from
    // it. The null id tells them that there is none.
    result->frame_id = frame ? get_frame_id(frame) : null_frame_id;
  } else {
    switch (ctx->location) {
    case DWARF_VALUE_REGISTER: {
      // For a register location the top of the stack is the register's DWARF number, not its
      // contents.
      int regnum = zoxarch_dwarf2_reg_to_regnum(get_frame_arch(frame),
                                                static_cast<int>(dwarf_expr_fetch(*ctx, 0)));
      result = value_from_register(var->type, regnum, frame);
      break;
    }
    case DWARF_VALUE_MEMORY: {
      CORE_ADDR address = dwarf2_convert_address(arch, dwarf_expr_fetch(*ctx, 0), ctx->addr_size);
      // The value is lazy: only its address is settled here, and the contents are fetched when
      // they are needed.
      result = value_at_lazy(var->type, address);
      result->stack = dwarf_expr_fetch_in_stack_memory(*ctx, 0);
      break;
    }
    case DWARF_VALUE_STACK: {
      result = allocate_value(var->type);
      mutable_byte_span contents = value_contents_raw(result);
      auto bytes =
          stack_value_bytes(dwarf_expr_fetch(*ctx, 0), ctx->addr_size, contents.size(), ctx->order);
      std::copy(bytes.begin(), bytes.end(), contents.begin());
      break;
    }
    case DWARF_VALUE_LITERAL: {
      result = allocate_value(var->type);
      mutable_byte_span contents = value_contents_raw(result);
      // The smaller size wins: a 4-byte literal for an 8-byte variable sets the first 4 bytes, and
      // a 12-byte one is cut to 8.
      size_t count = std::min(ctx->data.size(), contents.size());
      std::copy_n(ctx->data.begin(), count, contents.begin());
      break;
    }
    default: internal_error(__FILE__, __LINE__, _("invalid location type"));
    }
  }
  // Set after the branches meet, so that it holds for every kind of location.
  result->initialized = ctx->initialized;
  return result;
}
