// The state of the simulated processor: one 64-bit MIPS IV, with no caches and no TLB.
//
// A 32-bit result is sign-extended before it is written to a general register, and a physical
// address is the low 32 bits of the virtual one.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "sim/common/state.h"
#include "sim/mips/decoded_pages.h"
#include "sim/mips/delayed_writes.h"

namespace mips_sim {

using address_word = std::uint64_t;
using unsigned_word = std::uint64_t;
using signed_word = std::int64_t;
using register_file = std::array<unsigned_word, SIM_MIPS_NUM_REGS>;

constexpr address_word instruction_size = 4;

enum : unsigned { reg_zero = 0, reg_v0 = 2, reg_a0 = 4, reg_a1, reg_a2, reg_ra = 31, nr_gprs };

// Bits of the Status register.
constexpr unsigned_word status_IE = 1 << 0;
constexpr unsigned_word status_EXL = 1 << 1;
constexpr unsigned_word status_ERL = 1 << 2;
constexpr unsigned_word status_KSU_mask = 3 << 3;
constexpr unsigned_word status_KSU_user = 2 << 3;
constexpr unsigned_word status_SR = 1 << 20;
constexpr unsigned_word status_TS = 1 << 21;
constexpr unsigned_word status_BEV = 1 << 22;
constexpr unsigned_word status_RE = 1 << 25;
constexpr unsigned_word status_FR = 1 << 26;
constexpr unsigned_word status_RP = 1 << 27;

/// The low 32 bits, sign-extended.
constexpr unsigned_word word_result(unsigned_word value) {
  return static_cast<signed_word>(static_cast<std::int32_t>(value));
}

constexpr std::uint32_t low32(unsigned_word value) { return static_cast<std::uint32_t>(value); }

/// The first five are the values of an instruction's format field.
enum FP_formats : unsigned {
  fmt_single = 0,
  fmt_double = 1,
  fmt_word = 4,
  fmt_long = 5,
  fmt_ps = 6,                         ///< Two singles.
  fmt_unknown = 0x10000000,           ///< Spoilt by being read in the wrong format.
  fmt_uninterpreted = 0x20000000,     ///< Raw bits, which take the format they are first read in.
  fmt_uninterpreted_32 = 0x40000000,  ///< Raw transfers; never the state of a register.
  fmt_uninterpreted_64 = 0x80000000,
};

/// An instruction word, with its register fields taken out beforehand: semantic functions are
/// given one by reference, and read each field with one load.
struct instruction {
  constexpr instruction(std::uint32_t value = 0)
      : word(value), rs_(field(21, 5)), rt_(field(16, 5)), rd_(field(11, 5)), sa_(field(6, 5)) {}

  std::uint32_t word;

  constexpr unsigned field(unsigned shift, unsigned width) const {
    return (word >> shift) & ((1u << width) - 1);
  }

  constexpr unsigned rs() const { return rs_; }
  constexpr unsigned rt() const { return rt_; }
  constexpr unsigned rd() const { return rd_; }
  constexpr unsigned sa() const { return sa_; }
  constexpr unsigned function() const { return field(0, 6); }
  constexpr unsigned code() const { return field(6, 20); }
  constexpr unsigned instr_index() const { return field(0, 26); }
  constexpr unsigned_word immediate() const { return field(0, 16); }
  constexpr unsigned_word signed_immediate() const { return static_cast<std::int16_t>(word); }

  constexpr FP_formats fmt() const { return FP_formats{field(21, 3)}; }
  constexpr unsigned fr() const { return rs(); }
  constexpr unsigned ft() const { return rt(); }
  constexpr unsigned fs() const { return rd(); }
  constexpr unsigned fd() const { return sa(); }
  /// Of the branches and moves that test a floating-point condition code.
  constexpr unsigned cc() const { return field(18, 3); }
  constexpr bool nd() const { return field(17, 1); }
  constexpr bool tf() const { return field(16, 1); }

private:
  std::uint8_t rs_;
  std::uint8_t rt_;
  std::uint8_t rd_;
  std::uint8_t sa_;
};

struct hilo_access {
  std::int64_t timestamp = INT64_MIN;  ///< At first, too long ago to be a hazard.
  address_word cia = 0;
};

/// The last move to HI or LO, move from it, and multiplication or division.
struct hilo_history {
  hilo_access mt;
  hilo_access mf;
  hilo_access op;
};

/// Pages of physical memory that can be accessed directly, without the memory core. It stays empty
/// while accesses are traced, counted or byte-reversed, so that a hit needs no further test. Stores
/// have tags of their own, which leave out the pages that hold decoded instructions.
struct page_cache {
  static constexpr std::uint32_t page_size = 4096;
  static constexpr std::uint32_t nr_entries = 2048;  ///< The default memory fits without conflict.

  /// An address that no look-up asks for, even a misaligned one.
  static constexpr std::uint32_t no_page = page_size / 2;

  page_cache() { clear(); }

  void clear() {
    addresses.fill(no_page);
    write_addresses.fill(no_page);
    code_entries.fill(nullptr);
    code_address = no_page;
    forget_pages();
  }

  /// Must follow every change of `addresses`, `write_addresses` or `bytes`: decoded loads and
  /// stores keep the page of their last access, and are listed in `remembering` until then.
  void forget_pages();

  static std::uint32_t index_of(std::uint32_t address) { return address / page_size % nr_entries; }

  bool enabled = false;
  std::vector<decoded_insn *> remembering;  ///< Each entry once.
  unsigned generation = 0;                  ///< Of the memory core, when the entries were made.
  byte_order order = byte_order::big;       ///< In which the decoded instructions were read.

  // The page of the last fetch, by its virtual address, and what to add to get the host's address
  // of a word, and that of its decoded entry from the address times `decoded_scale`.
  address_word code_address;
  std::uintptr_t code_offset = 0;
  std::uintptr_t decoded_offset = 0;
  std::uintptr_t decoded_page = 0;  ///< Where its entries begin.

  std::array<std::uint32_t, nr_entries> addresses;
  std::array<std::uint32_t, nr_entries> write_addresses;
  std::array<std::uint8_t *, nr_entries> bytes = {};
  /// Where the bytes of a page hold decoded instructions, their entries, when those are a page's.
  std::array<decoded_insn *, nr_entries> code_entries = {};
};

struct sim_cpu final : sim_cpu_base {
  explicit sim_cpu(sim_state &instance) : sim_cpu_base(instance) {
    sd.core.write_observer = &decoded;
  }
  ~sim_cpu() override { sd.core.write_observer = nullptr; }

  std::uint64_t &pc() override { return registers[SIM_MIPS_PC]; }
  std::size_t max_insns() const override;
  const char *insn_name(std::size_t index) const override;
  void engine_run() override;
  void exception_suspend(int signal) override;
  void exception_resume(int signal) override;
  [[noreturn]] void core_signal(const sim_core_fault &fault) override;

  unsigned_word &status() { return registers[SIM_MIPS_STATUS]; }
  unsigned_word &fcr31() { return registers[SIM_MIPS_FCR31]; }
  bool in_delay_slot() const { return delay_slot_depth != 0; }
  bool is_tracing_alu() const { return trace.flags[TRACE_ALU_IDX]; }

  /// The slots of the floating-point registers are unused: those are in `fgr`.
  register_file registers = {};
  std::array<unsigned_word, 32> fgr = {};
  std::array<FP_formats, 32> fpr_state = {};
  std::array<unsigned_word, 32> cop0_gpr = {};  ///< Those with no slot in `registers`.
  unsigned_word c0_config_reg = 0;
  bool llbit = false;
  hilo_history hi_history;
  hilo_history lo_history;
  unsigned delay_slot_depth = 0;  ///< Above 1 when a branch is itself in a delay slot.
  pending_write_queue pending;

  // A stop inside an exception shows the registers from before it; see exceptions.h.
  register_file exc_trigger_registers = {};
  register_file exc_suspend_registers = {};
  int exc_suspended = 0;  ///< The signal of that stop.

  bool dinero_tracing = false;
  unique_stream dinero_file;  ///< Null when records go to the standard error stream.
  bool dinero_opened = false;

  // Derived from the settings whenever a run begins.
  byte_order memory_order = byte_order::big;
  bool is_observed = false;  ///< Whether instructions are traced or counted.
  page_cache pages;
  decoded_pages decoded;
};

inline sim_cpu &cpu_of(sim_state &sd) { return static_cast<sim_cpu &>(*sd.cpu); }

}  // namespace mips_sim
