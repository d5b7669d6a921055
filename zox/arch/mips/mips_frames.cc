// MIPS frames: instruction fetch, the function-start search, the stub, MIPS16 and 32-bit
// unwinders built on the prologue scanners, prologue skipping, epilogues and trampolines.

#include <cstring>
#include <string_view>
#include <vector>

#include "zox/arch/mips/mips_tdep.h"
#include "zox/arch/regcache.h"
#include "zox/arch/target_integers.h"
#include "zox/base/errors.h"
#include "zox/base/number_text.h"
#include "zox/frame/dwarf2_frame.h"
#include "zox/frame/frame.h"
#include "zox/frame/frame_unwind.h"
#include "zox/frame/function_of_pc.h"
#include "zox/frame/special_frames.h"
#include "zox/output/printing.h"
#include "zox/run/inferior.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/symtab.h"
#include "zox/target/memory.h"
#include "zox/value/types/builtin_types.h"

bool mips_pc_is_mips16(CORE_ADDR pc) {
  if (is_mips16_addr(pc)) return true;
  minimal_symbol *sym = lookup_minimal_symbol_by_pc(pc);
  return sym != nullptr && sym->target_flag_1;
}

namespace {

ULONGEST mips_fetch_instruction(zoxarch *arch, CORE_ADDR addr) {
  size_t size = 4;
  if (mips_pc_is_mips16(addr)) {
    size = 2;
    addr = unmake_mips16_addr(addr);
  }
  zox_byte buf[4];
  int status = target_read_memory(addr, {buf, size});
  if (status != 0) memory_error(status, addr);
  return extract_unsigned_integer({buf, size}, zoxarch_byte_order(arch));
}

/// How the scanners read a frame being unwound.
mips_scan_source frame_scan_source(zoxarch *arch, frame_info *frame, bool record) {
  mips_scan_source source;
  source.fetch = [arch](CORE_ADDR addr) { return mips_fetch_instruction(arch, addr); };
  if (frame != nullptr) {
    source.frame_register = [arch, frame](int regnum) {
      return get_frame_register_signed(frame, zoxarch_num_regs(arch) + regnum);
    };
  }
  source.abi_regsize = mips_abi_regsize(arch);
  source.record_saves = record;
  return source;
}

/// Searches backwards for the start of the function at pc; 0 when none is found in reach.
CORE_ADDR heuristic_proc_start(zoxarch *arch, CORE_ADDR pc) {
  static bool explained = false;
  pc = zoxarch_addr_bits_remove(arch, pc);
  if (pc == 0) return 0;
  CORE_ADDR start_pc = pc;
  CORE_ADDR fence = start_pc - heuristic_fence_post;
  if (heuristic_fence_post == -1 || fence < 0x400000 || fence > start_pc) fence = 0x400000;
  if (heuristic_fence_post == 0) fence = start_pc;
  bool seen_adjsp = false;
  int step = mips_pc_is_mips16(start_pc) ? 2 : 4;
  for (start_pc -= step; start_pc >= fence && start_pc < pc; start_pc -= step) {
    if (mips_pc_is_mips16(start_pc)) {
      unsigned inst = mips_fetch_instruction(arch, start_pc);
      if ((inst & 0xff80) == 0x6480) {
        if (start_pc - 2 >= fence &&
            (mips_fetch_instruction(arch, start_pc - 2) & 0xf800) == 0xf000)
          start_pc -= 2;
        return start_pc;
      }
      if (((inst & 0xf81f) == 0xe809 && (inst & 0x700) != 0x700) || (inst & 0xff80) == 0x6380 ||
          (inst & 0xff80) == 0xfb80 || ((inst & 0xf810) == 0xf010 && seen_adjsp))
        return start_pc;
      seen_adjsp = (inst & 0xff00) == 0x6300 || (inst & 0xff00) == 0xfb00;
    } else if (mips_fetch_instruction(arch, start_pc) == 0x03e00008) {
      return start_pc + 8;  // Past the return of the function before, and its delay slot.
    }
  }
  if (current_inferior()->stop_soon != NO_STOP_QUIETLY) return 0;
  warning(_("ZOX can't find the start of the function at %s."), paddress(arch, pc));
  if (!explained) {
    printf_filtered(_("\n    ZOX is unable to find the start of the function at %s\n"
                      "and thus can't determine the size of that function's stack frame.\n"
                      "This means that ZOX may be unable to access that stack frame, or\n"
                      "the frames below it.\n"
                      "    This problem is most likely caused by an invalid program counter or\n"
                      "stack pointer.\n"
                      "    However, if you think ZOX should simply search farther back\n"
                      "from %s for code which looks like the beginning of a\n"
                      "function, you can increase the range of the search using the `set\n"
                      "heuristic-fence-post' command.\n"),
                    paddress(arch, pc), paddress(arch, pc));
    explained = true;
  }
  return 0;
}

// The 32-bit and MIPS16 unwinders, which differ only in their scanner.

struct mips_frame_cache {
  CORE_ADDR base;
  trad_frame_saved_reg *saved_regs;
};

mips_frame_cache *analyse_frame(frame_info *this_frame, void **this_cache, bool mips16) {
  if (*this_cache != nullptr) return static_cast<mips_frame_cache *>(*this_cache);
  auto *cache = frame_obstack_new<mips_frame_cache>();
  *this_cache = cache;
  cache->saved_regs = trad_frame_alloc_saved_regs(this_frame);
  zoxarch *arch = get_frame_arch(this_frame);
  int num_regs = zoxarch_num_regs(arch);
  CORE_ADDR pc = get_frame_address_in_block(this_frame);
  partial_function function;
  // The search goes by the pc itself: the address in block of a caller is one below its return
  // address, which would look like MIPS16 code.
  CORE_ADDR start = find_pc_partial_function(pc, &function, function_bounds::start_only)
                        ? function.start
                        : heuristic_proc_start(arch, get_frame_pc(this_frame));
  if (start != 0) {
    mips_scan_source source = frame_scan_source(arch, this_frame, true);
    mips_prologue found = mips16 ? mips16_analyze_prologue(source, start, pc)
                                 : mips32_analyze_prologue(source, start, pc);
    cache->base = found.base;
    for (int reg = 0; reg < MIPS_NUMREGS; ++reg) {
      if (found.saved[reg] == -1) continue;
      cache->saved_regs[reg].addr = found.saved[reg];
      cache->saved_regs[num_regs + reg].addr = found.saved[reg];
    }
    // The caller resumes where the return address was saved.
    cache->saved_regs[num_regs + mips_regnum(arch)->pc] =
        cache->saved_regs[num_regs + MIPS_RA_REGNUM];
  }
  trad_frame_set_value(cache->saved_regs, num_regs + MIPS_SP_REGNUM, cache->base);
  return cache;
}

template <bool mips16>
void mips_insn_frame_this_id(frame_info *this_frame, void **this_cache, frame_id *id) {
  mips_frame_cache *cache = analyse_frame(this_frame, this_cache, mips16);
  if (cache->base == 0) return;
  *id = frame_id_build(cache->base, get_frame_func(this_frame));
}

template <bool mips16>
value *mips_insn_frame_prev_register(frame_info *this_frame, void **this_cache, int regnum) {
  mips_frame_cache *cache = analyse_frame(this_frame, this_cache, mips16);
  return trad_frame_get_prev_register(this_frame, cache->saved_regs, regnum);
}

template <bool mips16>
bool mips_insn_frame_sniffer(const frame_unwind *, frame_info *this_frame, void **) {
  return mips_pc_is_mips16(get_frame_pc(this_frame)) == mips16;
}

template <bool mips16>
CORE_ADDR mips_insn_frame_base_address(frame_info *this_frame, void **this_cache) {
  return analyse_frame(this_frame, this_cache, mips16)->base;
}

const frame_unwind mips_insn16_frame_unwind = {
    .type = NORMAL_FRAME,
    .this_id = mips_insn_frame_this_id<true>,
    .prev_register = mips_insn_frame_prev_register<true>,
    .unwind_data = nullptr,
    .sniffer = mips_insn_frame_sniffer<true>,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

const frame_unwind mips_insn32_frame_unwind = {
    .type = NORMAL_FRAME,
    .this_id = mips_insn_frame_this_id<false>,
    .prev_register = mips_insn_frame_prev_register<false>,
    .unwind_data = nullptr,
    .sniffer = mips_insn_frame_sniffer<false>,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

const frame_base mips_insn16_frame_base = {
    &mips_insn16_frame_unwind, mips_insn_frame_base_address<true>,
    mips_insn_frame_base_address<true>, mips_insn_frame_base_address<true>};
const frame_base mips_insn32_frame_base = {
    &mips_insn32_frame_unwind, mips_insn_frame_base_address<false>,
    mips_insn_frame_base_address<false>, mips_insn_frame_base_address<false>};

// Stubs, which make no frame of their own.

trad_frame_cache *mips_stub_frame_cache(frame_info *this_frame, void **this_cache) {
  if (*this_cache != nullptr) return static_cast<trad_frame_cache *>(*this_cache);
  trad_frame_cache *cache = trad_frame_cache_zalloc(this_frame);
  *this_cache = cache;
  zoxarch *arch = get_frame_arch(this_frame);
  int num_regs = zoxarch_num_regs(arch);
  trad_frame_set_reg_realreg(cache, zoxarch_pc_regnum(arch), num_regs + MIPS_RA_REGNUM);
  CORE_ADDR stack = get_frame_register_signed(this_frame, num_regs + MIPS_SP_REGNUM);
  trad_frame_set_id(cache, frame_id_build(stack, get_pc_function_start(get_frame_pc(this_frame))));
  trad_frame_set_this_base(cache, stack);
  return cache;
}

void mips_stub_frame_this_id(frame_info *this_frame, void **this_cache, frame_id *id) {
  trad_frame_get_id(mips_stub_frame_cache(this_frame, this_cache), id);
}

value *mips_stub_frame_prev_register(frame_info *this_frame, void **this_cache, int regnum) {
  return trad_frame_get_register(mips_stub_frame_cache(this_frame, this_cache), this_frame, regnum);
}

bool in_stub_p(frame_info *this_frame) {
  CORE_ADDR pc = get_frame_address_in_block(this_frame);
  zox_byte dummy[4];
  if (target_read_memory(get_frame_pc(this_frame), dummy) != 0) return true;
  if (in_plt_section(pc, nullptr)) return true;
  obj_section *section = find_pc_section(pc);
  if (section && std::string_view(obj_section_name(section)) == ".MIPS.stubs") return true;
  // Code that no object file holds and no symbol names, such as a ROM monitor's entry points,
  // is entered by a call and left through the return address, as a leaf is.
  partial_function function;
  if (!section && !find_pc_partial_function(pc, &function, function_bounds::start_only))
    return true;
  minimal_symbol *msym = lookup_minimal_symbol_by_pc(pc);
  return msym != nullptr && msym->ginfo.name != nullptr &&
         std::string_view(msym->ginfo.name).starts_with(".pic.");
}

bool mips_stub_frame_sniffer(const frame_unwind *, frame_info *this_frame, void **) {
  return in_stub_p(this_frame);
}

CORE_ADDR mips_stub_frame_base_address(frame_info *this_frame, void **this_cache) {
  return trad_frame_get_this_base(mips_stub_frame_cache(this_frame, this_cache));
}

const frame_unwind mips_stub_frame_unwind = {
    .type = NORMAL_FRAME,
    .this_id = mips_stub_frame_this_id,
    .prev_register = mips_stub_frame_prev_register,
    .unwind_data = nullptr,
    .sniffer = mips_stub_frame_sniffer,
    .dealloc_cache = nullptr,
    .prev_arch = nullptr,
};

const frame_base mips_stub_frame_base = {&mips_stub_frame_unwind, mips_stub_frame_base_address,
                                         mips_stub_frame_base_address,
                                         mips_stub_frame_base_address};

const frame_base *mips_stub_frame_base_sniffer(frame_info *this_frame) {
  return in_stub_p(this_frame) ? &mips_stub_frame_base : nullptr;
}
const frame_base *mips_insn16_frame_base_sniffer(frame_info *this_frame) {
  return mips_pc_is_mips16(get_frame_pc(this_frame)) ? &mips_insn16_frame_base : nullptr;
}
const frame_base *mips_insn32_frame_base_sniffer(frame_info *this_frame) {
  return mips_pc_is_mips16(get_frame_pc(this_frame)) ? nullptr : &mips_insn32_frame_base;
}

/// Whether a 32-bit instruction belongs to a frame's teardown: the stack pointer put back from the
/// frame pointer, saved registers reloaded from the stack, the frame popped, the return and its
/// delay slot. A function is in its epilogue when nothing else is left before its return.
bool is_frame_teardown(std::uint32_t inst) {
  struct pattern {
    std::uint32_t mask, match;
  };
  static constexpr pattern teardown[] = {
      {0xffff0000, 0x27bd0000},  // addiu sp,sp,N
      {0xffff0000, 0x67bd0000},  // daddiu sp,sp,N
      {0xffe00000, 0x8fa00000},  // lw r,N(sp)
      {0xffe00000, 0xdfa00000},  // ld r,N(sp)
      {0xffffffff, 0x03c0e821},  // addu sp,s8,zero
      {0xffffffff, 0x03c0e82d},  // daddu sp,s8,zero
      {0xffffffff, 0x03c0e825},  // or sp,s8,zero
      {0xffffffff, 0x03e00008},  // jr ra
      {0xffffffff, 0x00000000},  // nop
  };
  for (const pattern &p : teardown) {
    if ((inst & p.mask) == p.match) return true;
  }
  return false;
}

// Methods of the vector.

CORE_ADDR mips_unwind_sp(zoxarch *arch, frame_info *next_frame) {
  return frame_unwind_register_signed(next_frame, zoxarch_num_regs(arch) + MIPS_SP_REGNUM);
}

CORE_ADDR mips_unwind_pc(zoxarch *arch, frame_info *next_frame) {
  return frame_unwind_register_signed(next_frame, zoxarch_num_regs(arch) + mips_regnum(arch)->pc);
}

/// The stack pointer is read at the ABI's address width, as the call that made the dummy frame
/// built its id: a 64-bit register of n32 may hold more than the address.
frame_id mips_dummy_id(zoxarch *arch, frame_info *this_frame) {
  type *pointer = builtin_type(arch)->bt_data_pointer;
  std::vector<zox_byte> held(pointer->length);
  store_typed_address(
      held, pointer,
      get_frame_register_signed(this_frame, zoxarch_num_regs(arch) + MIPS_SP_REGNUM));
  return frame_id_build(extract_typed_address(held, pointer), get_frame_pc(this_frame));
}

/// How far a prologue scan from pc may read: to `limit`, but not past the end of the function or
/// of its section, nor into the first word that cannot be read.
CORE_ADDR prologue_scan_limit(CORE_ADDR pc, CORE_ADDR limit) {
  partial_function function;
  if (find_pc_partial_function(pc, &function) && function.end > pc)
    limit = std::min(limit, function.end);
  if (obj_section *section = find_pc_section(pc))
    limit = std::min(limit, obj_section_endaddr(section));
  const bool mips16 = mips_pc_is_mips16(pc);
  const CORE_ADDR step = mips16 ? 2 : 4;
  for (CORE_ADDR at = pc; at < limit; at += step) {
    zox_byte word[4];
    if (target_read_memory(mips16 ? unmake_mips16_addr(at) : at, {word, step}) != 0) return at;
  }
  return limit;
}

CORE_ADDR mips_skip_prologue(zoxarch *arch, CORE_ADDR pc) {
  partial_function function;
  if (find_pc_partial_function(pc, &function, function_bounds::start_only)) {
    CORE_ADDR after = skip_prologue_using_sal(arch, function.start);
    if (after != 0) return std::max(pc, after);
  }
  CORE_ADDR limit = skip_prologue_using_sal(arch, pc);
  if (limit == 0) limit = pc + 100;
  limit = prologue_scan_limit(pc, limit);
  mips_scan_source source = frame_scan_source(arch, nullptr, false);
  const CORE_ADDR end = mips_pc_is_mips16(pc) ? mips16_analyze_prologue(source, pc, limit).end
                                              : mips32_analyze_prologue(source, pc, limit).end;
  // A function that is all prologue, up to the next one, is stopped in at its first instruction,
  // never in the function after it.
  if (find_pc_partial_function(pc, &function) && function.end > pc && end >= function.end)
    return pc;
  return std::max(pc, end);
}

int mips_in_function_epilogue_p(zoxarch *arch, CORE_ADDR pc) {
  partial_function function;
  if (!find_pc_partial_function(pc, &function)) return 0;
  if (pc < function.start + 4) return 0;
  if (mips_pc_is_mips16(pc)) {
    const CORE_ADDR region = std::max(function.end - 12, function.start + 4);
    if (pc < region) return 0;
    for (CORE_ADDR addr = unmake_mips16_addr(pc); addr < unmake_mips16_addr(function.end);
         addr += 2) {
      unsigned inst = mips_fetch_instruction(arch, addr | 1);
      if ((inst & 0xf800) == 0xf000) continue;
      if (inst != 0x6300 && inst != 0xfb00 && inst != 0xe820 && inst != 0xe8a0 && inst != 0x6500 &&
          (inst & 0xff00) != 0x6300 && (inst & 0xff00) != 0xfb00)
        return 0;
    }
    return 1;
  }
  // An epilogue need not end the function: code that the body branches to may follow its
  // return.  The pc is in one where every instruction from it up to a `jr ra` tears the frame
  // down; the return's delay slot belongs to it, whatever the slot holds.
  constexpr std::uint32_t return_to_caller = 0x03e00008;  // jr ra
  const auto at = [&](CORE_ADDR addr) {
    return static_cast<std::uint32_t>(mips_fetch_instruction(arch, addr));
  };
  if (pc >= function.start + 8 && at(pc - 4) == return_to_caller) return 1;
  for (CORE_ADDR addr = pc; addr < function.end; addr += 4) {
    const std::uint32_t inst = at(addr);
    if (inst == return_to_caller) return 1;
    if (!is_frame_teardown(inst)) return 0;
  }
  return 1;
}

/// The target of the MIPS16 call and return stubs, or 0.
CORE_ADDR mips16_stub_target(frame_info *frame, CORE_ADDR pc) {
  partial_function function;
  if (!find_pc_partial_function(pc, &function, function_bounds::start_only) ||
      function.name == nullptr)
    return 0;
  zoxarch *arch = get_frame_arch(frame);
  int num_regs = zoxarch_num_regs(arch);
  std::string_view name = function.name;
  auto reg = [&](int regnum) { return get_frame_register_signed(frame, num_regs + regnum); };
  if (name == "__mips16_ret_sf" || name == "__mips16_ret_df") return reg(MIPS_RA_REGNUM);
  if (!name.starts_with("__mips16_call_stub_") || name.size() <= 19) return 0;
  char kind = name[19];
  if (kind >= '0' && kind <= '9') return reg(2);
  if (kind != 's' && kind != 'd') return 0;
  if (pc != function.start) return reg(18);
  CORE_ADDR target = reg(2);
  partial_function callee;
  if (find_pc_partial_function(target, &callee, function_bounds::start_only) &&
      callee.name != nullptr) {
    std::string_view callee_name = callee.name;
    if (callee_name.starts_with("__fn_stub_") || callee_name == "etext" ||
        callee_name == "_etext") {
      CORE_ADDR upper = 0;
      for (int i = 0; i < 20; ++i) {
        ULONGEST inst = mips_fetch_instruction(arch, target + 4 * i);
        if ((inst >> 16) == 0x3c01) {
          upper = (inst & 0xffff) << 16;
        } else if ((inst >> 16) == 0x2421) {
          // The low half is signed: a set bit 15 borrows from the upper half.
          return upper + static_cast<int16_t>(inst & 0xffff);
        }
      }
      return target + 80;
    }
  }
  return target;
}

/// The target of a ".pic." stub that starts exactly at pc, or 0.
CORE_ADDR pic_stub_target(zoxarch *arch, CORE_ADDR pc) {
  minimal_symbol *msym = lookup_minimal_symbol_by_pc(pc);
  if (msym == nullptr || msymbol_address(msym) != pc || msym->ginfo.name == nullptr ||
      !std::string_view(msym->ginfo.name).starts_with(".pic."))
    return 0;
  if (msym->size == 8) return pc + 8;
  if (msym->size != 16) return 0;
  zox_byte buf[16];
  if (target_read_memory(pc, buf) != 0) return 0;
  ULONGEST w[4];
  for (int i = 0; i < 4; ++i)
    w[i] = extract_unsigned_integer({buf + 4 * i, 4}, zoxarch_byte_order(arch));
  if ((w[0] & 0xffff0000) != 0x3c190000 || (w[1] & 0xfc000000) != 0x08000000 ||
      (w[2] & 0xffff0000) != 0x27390000 || w[3] != 0)
    return 0;
  // addiu sign-extends its immediate.
  int32_t target =
      static_cast<int32_t>(((w[0] & 0xffff) << 16) + static_cast<int16_t>(w[2] & 0xffff));
  return static_cast<CORE_ADDR>(static_cast<int64_t>(target));
}

CORE_ADDR mips_skip_trampoline_code(frame_info *frame, CORE_ADDR pc) {
  if (CORE_ADDR target = mips16_stub_target(frame, pc)) return target;
  if (CORE_ADDR target = find_solib_trampoline_target(frame, pc)) return target;
  return pic_stub_target(get_frame_arch(frame), pc);
}

}  // namespace

void mips_install_frames(zoxarch *arch) {
  set_zoxarch_unwind_pc(arch, mips_unwind_pc);
  set_zoxarch_unwind_sp(arch, mips_unwind_sp);
  set_zoxarch_dummy_id(arch, mips_dummy_id);
  set_zoxarch_skip_prologue(arch, mips_skip_prologue);
  set_zoxarch_in_function_epilogue_p(arch, mips_in_function_epilogue_p);
  set_zoxarch_skip_trampoline_code(arch, mips_skip_trampoline_code);
  dwarf2_append_unwinders(arch);
  frame_unwind_append_unwinder(arch, &mips_stub_frame_unwind);
  frame_unwind_append_unwinder(arch, &mips_insn16_frame_unwind);
  frame_unwind_append_unwinder(arch, &mips_insn32_frame_unwind);
  frame_base_append_sniffer(arch, dwarf2_frame_base_sniffer);
  frame_base_append_sniffer(arch, mips_stub_frame_base_sniffer);
  frame_base_append_sniffer(arch, mips_insn16_frame_base_sniffer);
  frame_base_append_sniffer(arch, mips_insn32_frame_base_sniffer);
}
