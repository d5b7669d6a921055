// The unwinder that follows DWARF call-frame information: building each object file's table, and
// turning the row at a frame's pc into the frame's CFA, id and caller's registers.

#include "zox/frame/dwarf2_frame.h"

#include <cstring>
#include <memory>
#include <string>

#include "quv/core/queries.h"
#include "quv/core/section.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/frame/call_frame_info.h"
#include "zox/frame/frame_internal.h"
#include "zox/readers/complaints.h"
#include "zox/readers/dwarf/expression_machine.h"
#include "zox/readers/dwarf/sections.h"
#include "zox/run/progspace.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/value.h"

namespace {

// Finds the FDE that covers a frame's pc among the tables of the program space's object files,
// runs the CIE's and then the FDE's instructions up to that pc, and turns the resulting row into a
// per-frame cache of the CFA and a rule for each register. The frame id, the caller's registers
// and the frame base are answered from that cache, which is built on first use. The sniffers do
// the lookup alone and leave the cache unset. The tables come from dwarf2_build_frame_info, and
// the per-architecture hooks need _initialize_dwarf2_frame to have run first.
void dwarf2_frame_default_init_reg(zoxarch *arch, int regnum, cfi_rule *rule, frame_info *) {
  if (regnum == zoxarch_pc_regnum(arch))
    rule->how = CFI_RA;
  else if (regnum == zoxarch_sp_regnum(arch))
    rule->how = CFI_CFA;
}

/// What an architecture changes of the unwinder.
struct dwarf2_frame_ops {
  // Called without a null test while a frame's cache is built, so it must point to a function; the
  // two hooks below may be null.
  dwarf2_frame_init_reg_ftype *init_reg = dwarf2_frame_default_init_reg;
  // Null means that the CIE's own mark alone decides whether a frame is a signal frame.
  dwarf2_frame_signal_frame_p_ftype *signal_frame_p = nullptr;
  // Null means that register numbers are used unchanged.
  dwarf2_frame_adjust_regnum_ftype *adjust_regnum = nullptr;
};

// Key to each architecture's dwarf2_frame_ops. It is set by _initialize_dwarf2_frame, and
// frame_ops depends on it.
zoxarch_data_handle *dwarf2_frame_data;

// Puts the hooks, with their defaults, on the architecture's obstack, so they live as long as the
// architecture and nothing here frees them.
void *dwarf2_frame_init(zoxarch *arch) { return zoxarch_obstack_new<dwarf2_frame_ops>(arch); }

dwarf2_frame_ops *frame_ops(zoxarch *arch) {
  return static_cast<dwarf2_frame_ops *>(zoxarch_data(arch, dwarf2_frame_data));
}

/// An object file's call-frame information.
struct dwarf2_fde_table {
  cfi_table table;
};

/// A register rule once resolved for the debugger's numbering.
struct dwarf2_frame_cache {
  // Base address for the offset rules and, together with the function's start, the content of the
  // frame's id.
  CORE_ADDR cfa = 0;
  // Set when the row calls the return address column undefined, which is how call-frame
  // information says that a frame has no caller.
  bool undefined_retaddr = false;
  std::vector<cfi_rule> reg;  ///< By debugger register number.
  cfi_rule retaddr_reg;
  // Taken from the CIE, and used when a rule or the CFA is given by an expression.
  int addr_size = 4;
};

/// The FDE covering pc in some object file, with that file's text offset.
struct fde_match {
  // Null when no table covers the pc; callers test it before they use text_offset.
  const cfi_fde *fde = nullptr;
  CORE_ADDR text_offset = 0;
};

// Goes through the object files in order and returns the first FDE found. Tables hold addresses as
// they stand in the file, so pc is shifted back by the text offset before the search: with an
// offset of 0x400000, pc 0x401234 is looked up as 0x1234.
fde_match dwarf2_frame_find_fde(CORE_ADDR pc) {
  if (current_program_space == nullptr) return {};
  for (objfile *file : all_objfiles(current_program_space)) {
    dwarf2_fde_table *found = objfile_data(file).find<dwarf2_fde_table>();
    if (found == nullptr || found->table.empty()) continue;
    // The shift needs a valid text section index. Without one the whole search ends with an error
    // rather than going on to the next file.
    if (file->sect_index_text < 0 || size_t(file->sect_index_text) >= file->section_offsets.size())
      error(_("sect_index_text not initialized"));
    CORE_ADDR offset = file->section_offsets[file->sect_index_text];
    // A pc below the file's first FDE can't match. The test also keeps pc - offset from wrapping
    // round to a huge address when the file is loaded above pc.
    if (pc < offset + found->table.fdes().front()->initial_location) continue;
    if (const cfi_fde *fde = found->table.find(pc - offset)) return {fde, offset};
  }
  return {};
}

/// Runs expressions on behalf of a frame.
class frame_expr_baton : public dwarf_expr_baton {
public:
  explicit frame_expr_baton(frame_info *frame) : frame_(frame) {}
  // Maps the DWARF number to the debugger's and reads the register as this frame has it. The read
  // is signed, so a register narrower than CORE_ADDR is sign-extended: a 4-byte 0xfffffff0 becomes
  // 0xfffffffffffffff0 in 8 bytes.
  CORE_ADDR read_reg(int dwarf_regnum) override {
    zoxarch *arch = get_frame_arch(frame_);
    int regnum = zoxarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
    if (regnum < 0 || regnum >= zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch))
      error(_("DWARF register %d has no register in this architecture"), dwarf_regnum);
    return get_frame_register_signed(frame_, regnum);
  }
  void read_mem(mutable_byte_span buffer, CORE_ADDR address) override {
    read_memory(address, buffer);
  }
  byte_span get_frame_base() override { error(_("Support for DW_OP_fbreg is unimplemented")); }
  // Refused because these expressions may themselves be computing the CFA, which is not known
  // until they finish.
  CORE_ADDR get_frame_cfa() override {
    error(_("Support for DW_OP_call_frame_cfa is unimplemented"));
  }
  CORE_ADDR get_tls_address(CORE_ADDR) override {
    error(_("Support for DW_OP_GNU_push_tls_address is unimplemented"));
  }

private:
  frame_info *frame_;
};

// Evaluates an expression with initial already on the stack. The CFA expression starts from 0,
// while register rules start from the CFA. A result that names a register yields that register's
// contents, and a memory result yields the address itself.
CORE_ADDR execute_stack_op(byte_span expression, int addr_size, frame_info *frame,
                           CORE_ADDR initial, bool initial_in_stack_memory) {
  // Declared before the context that points to it, so it is destroyed after that context.
  frame_expr_baton baton(frame);
  std::unique_ptr<dwarf_expr_context> ctx = new_dwarf_expr_context(get_frame_arch(frame));
  ctx->addr_size = addr_size;
  ctx->baton = &baton;
  dwarf_expr_push(*ctx, initial, initial_in_stack_memory);
  dwarf_expr_eval(*ctx, expression);
  CORE_ADDR result = dwarf_expr_fetch(*ctx, 0);
  // Here result is a DWARF register number, not an address, so it has to go through read_reg.
  if (ctx->location == DWARF_VALUE_REGISTER) return baton.read_reg(result);
  if (ctx->location != DWARF_VALUE_MEMORY)
    error(_("Not implemented: computing unwound register using explicit value operator"));
  return result;
}

bool arm_producer_p(const char *producer) {
  if (producer == nullptr) return false;
  std::string_view text = producer;
  for (const char *prefix :
       {"ARM C Compiler, ADS", "Thumb C Compiler, ADS", "ARM C++ Compiler, ADS",
        "Thumb C++ Compiler, ADS", "ARM/Thumb C/C++ Compiler, RVCT"})
    if (text.starts_with(prefix)) return true;
  return false;
}

// Gives an empty string for a register with no name, since std::string can't be built from a null
// pointer.
std::string register_name_text(zoxarch *arch, int regnum) {
  const char *name = zoxarch_register_name(arch, regnum);
  return name != nullptr ? name : "";
}

// Returns the cache if the frame has one, else builds it in this order: find the FDE, run the
// instructions, compute the CFA, lay down the architecture's default rules, override them with the
// row, and lastly resolve the rules that refer to the return address.
dwarf2_frame_cache *dwarf2_frame_cache_of(frame_info *this_frame, void **this_cache) {
  if (*this_cache != nullptr) return static_cast<dwarf2_frame_cache *>(*this_cache);
  zoxarch *arch = get_frame_arch(this_frame);
  int num_regs = zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch);
  auto *cache = frame_obstack_new<dwarf2_frame_cache>();
  *this_cache = cache;
  cache->reg.resize(num_regs);

  // For a caller's frame this is an address inside the call instruction, so a call that ends a
  // function still finds that function's FDE. The instructions below are run against the frame's
  // real pc instead.
  CORE_ADDR pc = get_frame_address_in_block(this_frame);
  fde_match match = dwarf2_frame_find_fde(pc);
  if (match.fde == nullptr) error(_("No call-frame information covers this frame's pc"));
  const cfi_fde *fde = match.fde;
  const cfi_cie *cie = fde->cie;
  cache->addr_size = cie->addr_size;

  cfi_program_context context;
  context.code_alignment_factor = cie->code_alignment_factor;
  context.data_alignment_factor = cie->data_alignment_factor;
  context.eh_frame = fde->eh_frame;
  context.order = zoxarch_byte_order(arch);
  context.section = cie->section;
  context.cie = cie;
  context.initial_location = fde->initial_location;
  context.text_offset = match.text_offset;
  context.size_of_register0 = register_size(arch, 0);
  // The same adjustment is applied when the table is read, so the CIE's return address column and
  // the columns named by the instructions share one numbering.
  context.adjust_regnum = [arch](ULONGEST regnum, bool eh_frame) -> ULONGEST {
    return dwarf2_frame_adjust_regnum(arch, int(regnum), eh_frame);
  };
  context.complain = [](const std::string &text) {
    complaint(&symfile_complaints, "%s", text.c_str());
  };
  context.column_name = [arch](ULONGEST column) {
    return register_name_text(arch, zoxarch_dwarf2_reg_to_regnum(arch, column));
  };
  bool cfa_offsets_reversed = false;
  // Output of these compilers measures the CFA offset in the other direction unless its
  // augmentation says otherwise.
  if (symtab *s = find_pc_symtab(pc); s != nullptr && arm_producer_p(s->producer)) {
    if (cie->version == 1) {
      context.cfa_offsets_factored = true;
      cfa_offsets_reversed = true;
    } else {
      std::string_view augmentation = cie->augmentation;
      // Thus "armcc+" gives false and the offset is added, while "armcc" without a plus, or an
      // augmentation that starts differently, gives true and the offset is subtracted.
      cfa_offsets_reversed = !(augmentation.starts_with("armcc") &&
                               augmentation.substr(5).find('+') != std::string_view::npos);
    }
  }

  CORE_ADDR start = fde->initial_location + match.text_offset;
  CORE_ADDR frame_pc = get_frame_pc(this_frame);
  cfi_row row;
  CORE_ADDR location =
      execute_cfa_program(context, cie->initial_instructions, start, frame_pc, row, nullptr);
  // A copy, because row goes on changing while the FDE's instructions run, and a restore
  // instruction has to bring back the rule that the CIE's instructions left.
  cfi_row initial = row;
  location = execute_cfa_program(context, fde->instructions, location, frame_pc, row, &initial);

  switch (row.cfa_how) {
  case CFA_REG_OFFSET: {
    int regnum = zoxarch_dwarf2_reg_to_regnum(arch, row.cfa_reg);
    if (regnum < 0 || regnum >= num_regs)
      error(_("The CFA register of this frame has no register in this architecture"));
    // Read from this frame and not from its caller: the CFA rule is stated in terms of the
    // registers at this frame's pc. With a register value of 0x7000 and an offset of 16 the CFA is
    // 0x7010, or 0x6ff0 when offsets are reversed.
    CORE_ADDR base = get_frame_register_signed(this_frame, regnum);
    cache->cfa = cfa_offsets_reversed ? base - row.cfa_offset : base + row.cfa_offset;
    break;
  }
  case CFA_EXP:
    cache->cfa = execute_stack_op(row.cfa_expression, cache->addr_size, this_frame, 0, false);
    break;
  default: error(_("Unknown CFA rule."));
  }

  // The architecture's view first: by default the pc is the return address, the sp is the CFA.
  for (int regnum = 0; regnum < num_regs; ++regnum)
    frame_ops(arch)->init_reg(arch, regnum, &cache->reg[regnum], this_frame);

  // Moves the rules from DWARF columns to debugger numbers and skips columns with no register
  // here. An unspecified column leaves the architecture's default alone, so by default the
  // caller's sp is still the CFA; a complaint is made only if there is no default either.
  for (ULONGEST column = 0; column < row.columns.size(); ++column) {
    int regnum = zoxarch_dwarf2_reg_to_regnum(arch, column);
    if (regnum < 0 || regnum >= num_regs) continue;
    if (row.columns[column].how == CFI_UNSPECIFIED) {
      if (cache->reg[regnum].how == CFI_UNSPECIFIED)
        complaint(&symfile_complaints,
                  _("incomplete CFI data; unspecified registers (e.g., %s) at %s"),
                  register_name_text(arch, regnum).c_str(), paddress(arch, location));
    } else {
      cache->reg[regnum] = row.columns[column];
    }
  }

  // Must follow the loop above, which may replace a CFI_RA default with an explicit rule for the
  // pc.
  ULONGEST ra_column = cie->return_address_register;
  bool ra_known = ra_column < row.columns.size() && row.columns[ra_column].how != CFI_UNSPECIFIED &&
                  row.columns[ra_column].how != CFI_SAME_VALUE;
  for (cfi_rule &rule : cache->reg) {
    if (rule.how == CFI_RA) {
      // If the column has no rule of its own, or says "same value", the return address is still in
      // that register. With return column 14 the pc gets the rule "saved in DWARF register 14",
      // which dwarf2_frame_prev_register later maps to a debugger number.
      rule = ra_known ? row.columns[ra_column] : cfi_rule{CFI_SAVED_REG, LONGEST(ra_column), {}};
    } else if (rule.how == CFI_RA_OFFSET) {
      cache->retaddr_reg =
          ra_known ? row.columns[ra_column] : cfi_rule{CFI_SAVED_REG, LONGEST(ra_column), {}};
    }
  }
  if (ra_column < row.columns.size() && row.columns[ra_column].how == CFI_UNDEFINED)
    cache->undefined_retaddr = true;
  return cache;
}

void dwarf2_frame_this_id(frame_info *this_frame, void **this_cache, frame_id *id) {
  dwarf2_frame_cache *cache = dwarf2_frame_cache_of(this_frame, this_cache);
  // Leaves the id as get_frame_id preset it, to the outer frame's id, and the chain then stops at
  // this frame.
  if (cache->undefined_retaddr) return;
  *id = frame_id_build(cache->cfa, get_frame_func(this_frame));
}

// Carries out one cached rule to give the caller's value of a register. regnum indexes the rules
// directly, so it must lie from 0 to the number of raw and pseudo registers less one.
value *dwarf2_frame_prev_register(frame_info *this_frame, void **this_cache, int regnum) {
  zoxarch *arch = get_frame_arch(this_frame);
  dwarf2_frame_cache *cache = dwarf2_frame_cache_of(this_frame, this_cache);
  const cfi_rule &rule = cache->reg[regnum];
  switch (rule.how) {
  case CFI_UNSPECIFIED:
  // A register the row says nothing about is taken to be unchanged by this function, so it is read
  // from this frame under the same number.
  case CFI_SAME_VALUE: return frame_unwind_got_register(this_frame, regnum, regnum);
  case CFI_UNDEFINED: return frame_unwind_got_optimized(this_frame, regnum);
  case CFI_SAVED_OFFSET:
    // The register was saved in memory at this address: with a CFA of 0x7010 and an offset of -16,
    // at 0x7000. For CFI_SAVED_VAL_OFFSET below, 0x7000 would be the value itself.
    return frame_unwind_got_memory(this_frame, regnum, cache->cfa + rule.offset);
  case CFI_SAVED_REG: {
    int realnum = zoxarch_dwarf2_reg_to_regnum(arch, rule.offset);
    if (realnum < 0 || realnum >= zoxarch_num_regs(arch) + zoxarch_num_pseudo_regs(arch))
      error(_("DWARF register %d has no register in this architecture"), int(rule.offset));
    return frame_unwind_got_register(this_frame, regnum, realnum);
  }
  case CFI_SAVED_EXP: {
    CORE_ADDR addr =
        execute_stack_op(rule.expression, cache->addr_size, this_frame, cache->cfa, true);
    return frame_unwind_got_memory(this_frame, regnum, addr);
  }
  case CFI_SAVED_VAL_OFFSET:
    return frame_unwind_got_constant(this_frame, regnum, cache->cfa + rule.offset);
  case CFI_SAVED_VAL_EXP:
    return frame_unwind_got_constant(
        this_frame, regnum,
        execute_stack_op(rule.expression, cache->addr_size, this_frame, cache->cfa, true));
  case CFI_RA_OFFSET: {
    int ra = zoxarch_dwarf2_reg_to_regnum(arch, cache->retaddr_reg.offset);
    CORE_ADDR addr = rule.offset + get_frame_register_unsigned(this_frame, ra);
    return frame_unwind_got_address(this_frame, regnum, addr);
  }
  case CFI_CFA: return frame_unwind_got_address(this_frame, regnum, cache->cfa);
  case CFI_CFA_OFFSET:
    return frame_unwind_got_address(this_frame, regnum, cache->cfa + rule.offset);
  default: error(_("Unknown register rule."));
  }
}

// Shared by both unwinders, which differ in the type they claim. The cache argument goes unused,
// because a tentative unwinder that is turned down must leave the frame's cache null.
bool dwarf2_frame_sniffer(const frame_unwind *self, frame_info *this_frame, void **) {
  fde_match match = dwarf2_frame_find_fde(get_frame_address_in_block(this_frame));
  if (match.fde == nullptr) return false;
  dwarf2_frame_ops *ops = frame_ops(get_frame_arch(this_frame));
  bool signal =
      match.fde->cie->signal_frame || (ops->signal_frame_p != nullptr &&
                                       ops->signal_frame_p(get_frame_arch(this_frame), this_frame));
  // A signal frame is left to the signal-frame unwinder and other frames to the normal one, so a
  // covered frame suits exactly one of the two.
  return signal == (self->type == SIGTRAMP_FRAME);
}

const frame_unwind dwarf2_frame_unwind = {
    .type = NORMAL_FRAME,
    .this_id = dwarf2_frame_this_id,
    .prev_register = dwarf2_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = dwarf2_frame_sniffer,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

const frame_unwind dwarf2_signal_frame_unwind = {
    .type = SIGTRAMP_FRAME,
    .this_id = dwarf2_frame_this_id,
    .prev_register = dwarf2_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = dwarf2_frame_sniffer,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

CORE_ADDR dwarf2_frame_base_address(frame_info *this_frame, void **this_cache) {
  return dwarf2_frame_cache_of(this_frame, this_cache)->cfa;
}

// Names the normal unwinder, so that the frame code hands over the cache already built for it.
// Base, locals and arguments all have the CFA as their address.
const frame_base dwarf2_frame_base = {&dwarf2_frame_unwind, dwarf2_frame_base_address,
                                      dwarf2_frame_base_address, dwarf2_frame_base_address};

// A file without the section gives 0, the same as a section at address 0.
CORE_ADDR section_address(quv *file, const char *name) {
  quv_section *section = quv_get_section_by_name(file, name);
  return section != nullptr ? section->vma : 0;
}

}  // namespace

void dwarf2_frame_set_init_reg(zoxarch *arch, dwarf2_frame_init_reg_ftype *init_reg) {
  frame_ops(arch)->init_reg = init_reg;
}

void dwarf2_frame_set_signal_frame_p(zoxarch *arch, dwarf2_frame_signal_frame_p_ftype *predicate) {
  frame_ops(arch)->signal_frame_p = predicate;
}

void dwarf2_frame_set_adjust_regnum(zoxarch *arch, dwarf2_frame_adjust_regnum_ftype *adjust) {
  frame_ops(arch)->adjust_regnum = adjust;
}

int dwarf2_frame_adjust_regnum(zoxarch *arch, int regnum, bool eh_frame) {
  dwarf2_frame_ops *ops = frame_ops(arch);
  return ops->adjust_regnum != nullptr ? ops->adjust_regnum(arch, regnum, eh_frame) : regnum;
}

void dwarf2_append_unwinders(zoxarch *arch) {
  frame_unwind_append_unwinder(arch, &dwarf2_frame_unwind);
  frame_unwind_append_unwinder(arch, &dwarf2_signal_frame_unwind);
}

const frame_base *dwarf2_frame_base_sniffer(frame_info *this_frame) {
  // Repeats the sniffer's lookup, so the CFA serves as base wherever an FDE covers the frame.
  if (dwarf2_frame_find_fde(get_frame_address_in_block(this_frame)).fde != nullptr)
    return &dwarf2_frame_base;
  return nullptr;
}

CORE_ADDR dwarf2_frame_cfa(frame_info *this_frame) {
  // An inlined frame has no CFA of its own, so the frame of the function around it is used.
  while (get_frame_type(this_frame) == INLINE_FRAME) {
    frame_info *prev = get_prev_frame_1(this_frame);
    if (prev == nullptr) break;
    this_frame = prev;
  }
  // Refuses other frames here, because get_frame_base_address would give 0 for one that is not a
  // normal frame, and that could pass for a CFA.
  if (!frame_unwinder_is(this_frame, &dwarf2_frame_unwind))
    error(_("can't compute CFA for this frame"));
  return get_frame_base_address(this_frame);
}

void dwarf2_build_frame_info(objfile *file) {
  if (file->oquv == nullptr) return;
  quv *handle = file->oquv;
  auto table = std::make_shared<dwarf2_fde_table>();
  zoxarch *arch = file->arch;
  table->table.adjust_regnum = [arch](ULONGEST regnum, bool eh_frame) -> ULONGEST {
    return dwarf2_frame_adjust_regnum(arch, int(regnum), eh_frame);
  };
  cfi_section section;
  section.order = zoxarch_byte_order(file->arch);
  section.addr_size = zoxarch_ptr_bit(file->arch) / 8;
  // Only a positive answer counts as yes.
  section.sign_extend_vma = quv_get_sign_extend_vma(handle) > 0;
  for (const char *name : {".eh_frame", ".debug_frame"}) {
    dwarf2_frame_section found = dwarf2_get_section_info(file, name);
    // A missing or empty section is passed over without a complaint.
    if (found.size == 0 || found.buffer == nullptr) continue;
    section.contents = byte_span(found.buffer, found.size);
    section.address = found.section != nullptr ? found.section->vma : 0;
    section.eh_frame = std::string_view(name) == ".eh_frame";
    // Pointers in ".eh_frame" may be encoded relative to the start of ".got" or ".text", so their
    // addresses are needed to decode them.
    if (section.eh_frame) {
      section.data_base = section_address(handle, ".got");
      section.text_base = section_address(handle, ".text");
    }
    std::string where = file->name + ":" + name;
    table->table.add_section(section, [&where](const std::string &what) {
      if (what.empty())
        complaint(&symfile_complaints, _("Corrupt data in %s"), where.c_str());
      else
        complaint(&symfile_complaints, _("Corrupt data in %s; %s"), where.c_str(), what.c_str());
    });
  }
  // Has to come after both sections are added and before the table is tested or searched.
  table->table.finish();
  if (table->table.empty()) return;
  // Drops any earlier table, so that building again replaces the information.
  objfile_data(file).erase<dwarf2_fde_table>();
  objfile_data(file).obtain<dwarf2_fde_table>() = std::move(*table);
}

void _initialize_dwarf2_frame() {
  dwarf2_frame_data = zoxarch_data_register_pre_init(dwarf2_frame_init);
}
