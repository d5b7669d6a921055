// Remote registers: the layout of the "g" block, and the four register packets.

#include "zox/remote/remote_registers.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <string>

#include "zox/arch/regcache.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/options.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/remote_threads.h"
#include "zox/run/thread.h"
#include "zox/target/target.h"

namespace {

/// The shared packet buffer starts this large, and the packet size one less.
constexpr long initial_buffer_size = 400;
/// Room for the packet's own characters around a "g" block.
constexpr long packet_overhead = 32;
/// The largest register a "p" reply may carry.
constexpr size_t max_register_size = 16;

// Ties a block size to the description of the registers that such a block holds, for choosing a
// description by the size of a "g" reply.
struct remote_g_packet_guess {
  // Counted in bytes, not hex digits: a reply of 128 characters is 64.
  int bytes;
  const target_desc *description;
};

// One list for each architecture. No two entries share a size, which
// register_remote_g_packet_guess enforces, so the order of the list does not matter.
struct remote_g_packet_data {
  std::vector<remote_g_packet_guess> guesses;
};

zoxarch_data_handle *remote_arch_data;
zoxarch_data_handle *remote_g_packet_data_handle;

/// The records the slots point at, kept here so that they can be made afresh at each open.
std::vector<std::pair<zoxarch *, std::unique_ptr<remote_arch_state>>> arch_states;
// A deque, because the architectures hold pointers to its elements: adding at the end leaves them
// valid, where a growing vector would move them.
std::deque<remote_g_packet_data> guess_lists;

// Sets every field of the layout, both for a new record and to undo what replies have changed in
// an old one. Registers lie in the block by `pnum`, not `regnum`: sizes 4, 8 and 4 with `pnum` 2,
// 0 and 1 get offsets 12, 0 and 8 in a block of 16 bytes.
void build_layout(zoxarch *arch, remote_arch_state &rsa) {
  const int count = zoxarch_num_regs(arch);
  // Given its full size before pointers into it are taken below; growing it later would break
  // them.
  rsa.regs.assign(static_cast<size_t>(count), packet_reg{});
  std::vector<packet_reg *> transferred;
  for (int regnum = 0; regnum < count; ++regnum) {
    packet_reg &r = rsa.regs[static_cast<size_t>(regnum)];
    r.regnum = regnum;
    // A register of size zero gets -1, the mark of one the stub does not transfer.
    r.pnum = register_size(arch, regnum) != 0 ? zoxarch_remote_register_number(arch, regnum) : -1;
    if (r.pnum != -1) transferred.push_back(&r);
  }
  // Stable, so registers that share a number keep their `regnum` order and the layout is the same
  // each time.
  std::stable_sort(transferred.begin(), transferred.end(),
                   [](const packet_reg *a, const packet_reg *b) { return a->pnum < b->pnum; });
  long offset = 0;
  for (packet_reg *r : transferred) {
    r->offset = offset;
    r->in_g_packet = true;
    offset += register_size(arch, static_cast<int>(r->regnum));
  }
  rsa.sizeof_g_packet = offset;
  rsa.actual_register_packet_size = 0;
  rsa.remote_packet_size = initial_buffer_size - 1;
  // The block travels as two digits a byte. The starting size of 399 leaves 367 characters, enough
  // for 183 bytes; a block of 200 raises the size to 432.
  if (rsa.sizeof_g_packet > (rsa.remote_packet_size - packet_overhead) / 2) {
    rsa.remote_packet_size = 2 * rsa.sizeof_g_packet + packet_overhead;
  }
  // The packet buffer is left alone: a layout can be made while a reply in it is being parsed.
}

void *init_remote_state(zoxarch *arch) {
  arch_states.emplace_back(arch, std::make_unique<remote_arch_state>());
  build_layout(arch, *arch_states.back().second);
  // The record sits behind a unique_ptr, so this address holds while `arch_states` grows.
  return arch_states.back().second.get();
}

void *remote_g_packet_data_init(zoxarch *) { return &guess_lists.emplace_back(); }

remote_arch_state &arch_state(zoxarch *arch) {
  auto *rsa = static_cast<remote_arch_state *>(zoxarch_data(arch, remote_arch_data));
  zox_assert(rsa != nullptr);
  return *rsa;
}

const packet_reg *packet_reg_from_regnum(const remote_arch_state &rsa, long regnum) {
  if (regnum < 0 || regnum >= static_cast<long>(rsa.regs.size())) return nullptr;
  const packet_reg &r = rsa.regs[static_cast<size_t>(regnum)];
  // `regs` is indexed by `regnum`, and build_layout fills it so; this checks that the two still
  // agree.
  if (r.regnum != regnum) assertion_failed(__FILE__, __LINE__, __func__, "r->regnum == regnum");
  return &r;
}

std::string &reply() { return get_remote_state_raw().buf; }

// An "x" stands where a digit would when the stub cannot give the register's value.
bool register_digit(char c) { return stubhex(static_cast<unsigned char>(c)) >= 0 || c == 'x'; }

/// Sends "g": the byte count of the reply, which is left in the packet buffer.
long send_g_packet() {
  putpkt("g");
  // The request goes out once, and replies that cannot begin a block are then skipped until one
  // can. A failed receive ends the loop with an error.
  for (;;) {
    if (getpkt_sane(reply(), false) < 0) error(_("Could not fetch registers from the target"));
    // Tested before the digit check, so that a failure reply is not taken for the start of a
    // block.
    if (reply().starts_with('E')) error(_("Remote failure reply: %s"), reply().c_str());
    if (!reply().empty() && register_digit(reply()[0])) break;
    // The line got out of step: the block is still to come.
    if (remote_debug) fputs_unfiltered("Bad register packet; fetching a new packet\n", zox_stdlog);
  }
  if (reply().size() % 2 != 0) {
    error(_("Remote 'g' packet reply is of odd length: %s"), reply().c_str());
  }
  return static_cast<long>(reply().size() / 2);
}

// Parses the block that send_g_packet left in the shared buffer and supplies each register it
// holds. A short reply also changes the layout for later calls, until reset_remote_arch_states
// builds it afresh.
void process_g_packet(regcache *regs) {
  remote_arch_state &rsa = arch_state(get_regcache_arch(regs));
  const std::string &text = reply();
  const long length = static_cast<long>(text.size());
  // The limit is the current block size, so once a short reply has lowered it, a later longer one
  // is refused here.
  if (length > 2 * rsa.sizeof_g_packet) {
    error(_("Remote 'g' packet reply is too long: %s"), text.c_str());
  }
  if (rsa.actual_register_packet_size == 0) rsa.actual_register_packet_size = length;
  if (length < 2 * rsa.sizeof_g_packet) {
    // A short block drops the registers that start at or past its end, leaving them to "p". With
    // 4-byte registers at 0, 4 and 8, a reply of 16 digits drops the third, while one of 20 digits
    // keeps it with two of its bytes.
    rsa.sizeof_g_packet = length / 2;
    for (packet_reg &r : rsa.regs) {
      if (r.pnum != -1) r.in_g_packet = r.offset < rsa.sizeof_g_packet;
    }
  }
  std::vector<zox_byte> block(static_cast<size_t>(rsa.sizeof_g_packet));
  for (size_t i = 0; i < block.size(); ++i) {
    const char high = text[2 * i], low = text[2 * i + 1];
    // Unavailable bytes stay zero here; the loop below looks at the text again to tell them from
    // real zeros.
    if (high == 'x' && low == 'x') continue;
    block[i] = static_cast<zox_byte>((fromhex(high) << 4) | fromhex(low));
  }
  for (const packet_reg &r : rsa.regs) {
    if (!r.in_g_packet) continue;
    if (2 * r.offset >= length) {
      internal_error(__FILE__, __LINE__, _("unexpected end of 'g' packet reply"));
    }
    const int regnum = static_cast<int>(r.regnum);
    // The first digit speaks for the whole register: an "x" there supplies it as not available.
    if (text[static_cast<size_t>(2 * r.offset)] == 'x') {
      regcache_raw_supply(regs, regnum, nullptr);
      continue;
    }
    // A register that the short block cuts through reads as zero past its end.
    std::vector<zox_byte> value(
        static_cast<size_t>(register_size(get_regcache_arch(regs), regnum)));
    for (size_t i = 0; i < value.size(); ++i) {
      const size_t at = static_cast<size_t>(r.offset) + i;
      if (at < block.size()) value[i] = block[at];
    }
    regcache_raw_supply(regs, regnum, value.data());
  }
}

void fetch_registers_using_g(regcache *regs) {
  // The reply stays in the shared packet buffer, so no other packet may go between these two
  // calls.
  send_g_packet();
  process_g_packet(regs);
}

/// True when the register was supplied, as a value or as not available.
bool fetch_register_using_p(regcache *regs, const packet_reg &r) {
  if (packet_disabled(PACKET_p) || r.pnum == -1) return false;
  zoxarch *arch = get_regcache_arch(regs);
  const long length = remote_exchange("p" + hexnumstr(static_cast<uint64_t>(r.pnum)));
  // An unknown reply also records in the row that the stub lacks "p", so later calls can return
  // without a packet.
  switch (packet_ok(length, PACKET_p)) {
  case packet_result::ok: break;
  case packet_result::unknown: return false;
  case packet_result::error:
    error(_("Could not fetch register \"%s\"; remote failure reply '%s'"),
          zoxarch_register_name(arch, static_cast<int>(r.regnum)), reply().c_str());
  }
  const int regnum = static_cast<int>(r.regnum);
  const std::string &text = reply();
  if (text.starts_with('x')) {
    regcache_raw_supply(regs, regnum, nullptr);
    return true;
  }
  // Bytes past the register's size are dropped; a shorter value reads as zero past its end.
  std::array<zox_byte, max_register_size> value{};
  size_t got = 0;
  for (size_t pos = 0; pos < text.size(); pos += 2) {
    if (pos + 1 >= text.size()) error(_("fetch_register_using_p: early buf termination"));
    const zox_byte byte = static_cast<zox_byte>((fromhex(text[pos]) << 4) | fromhex(text[pos + 1]));
    if (got < value.size()) value[got++] = byte;
  }
  const size_t size = static_cast<size_t>(register_size(arch, regnum));
  // A register larger than the 16-byte buffer cannot be held whole, so it is marked not available
  // rather than supplied in part.
  if (size > value.size()) {
    regcache_raw_supply(regs, regnum, nullptr);
    return true;
  }
  regcache_raw_supply(regs, regnum, value.data());
  return true;
}

std::string register_hex(regcache *regs, int regnum) {
  std::vector<zox_byte> bytes(static_cast<size_t>(register_size(get_regcache_arch(regs), regnum)));
  regcache_raw_collect(regs, regnum, bytes.data());
  return bin2hex(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

/// True when the register was written.
bool store_register_using_P(regcache *regs, const packet_reg &r) {
  if (packet_disabled(PACKET_P) || r.pnum == -1) return false;
  const int regnum = static_cast<int>(r.regnum);
  // The register is named by the stub's number in hex, so a `pnum` of 31 begins the packet "P1f=".
  const std::string body =
      "P" + hexnumstr(static_cast<uint64_t>(r.pnum)) + "=" + register_hex(regs, regnum);
  switch (packet_ok(remote_exchange(body), PACKET_P)) {
  case packet_result::ok: return true;
  case packet_result::unknown: return false;
  case packet_result::error:
    error(_("Could not write register \"%s\"; remote failure reply '%s'"),
          zoxarch_register_name(get_regcache_arch(regs), regnum), reply().c_str());
  }
  internal_error(__FILE__, __LINE__, _("Bad result from packet_ok"));
}

// Writes the whole block at once from the cache, so each register in it must be current
// beforehand, as remote_prepare_to_store sees to.
void store_registers_using_G(regcache *regs) {
  const remote_arch_state &rsa = arch_state(get_regcache_arch(regs));
  std::vector<zox_byte> block(static_cast<size_t>(rsa.sizeof_g_packet));
  for (const packet_reg &r : rsa.regs) {
    if (!r.in_g_packet) continue;
    const int regnum = static_cast<int>(r.regnum);
    std::vector<zox_byte> value(
        static_cast<size_t>(register_size(get_regcache_arch(regs), regnum)));
    regcache_raw_collect(regs, regnum, value.data());
    // A register that the end of a short block cuts through sends only the part inside: 4 bytes at
    // offset 8 of a 10-byte block send 2. The subtraction cannot wrap, since a register in the
    // block starts before its end.
    const size_t room = std::min(value.size(), block.size() - static_cast<size_t>(r.offset));
    std::copy_n(value.begin(), room, block.begin() + r.offset);
  }
  std::string body = "G";
  body += bin2hex(std::string_view(reinterpret_cast<const char *>(block.data()), block.size()));
  // A reply that never came, or an empty one, wrote nothing.
  const long length = remote_exchange(body);
  if (length < 0 || packet_check_result(reply()) != packet_result::ok) {
    error(_("Could not write registers; remote failure reply '%s'"), reply().c_str());
  }
}

}  // namespace

remote_arch_state &get_remote_arch_state() {
  remote_arch_state &rsa = arch_state(target_zoxarch);
  // Besides returning the layout, each call copies its packet size into the shared state, so the
  // size follows the current architecture.
  get_remote_state_raw().arch_packet_size = rsa.remote_packet_size;
  return rsa;
}

void reset_remote_arch_states() {
  // Rebuilt in place, since the architectures keep pointers to these records.
  for (auto &[arch, rsa] : arch_states) build_layout(arch, *rsa);
}

const packet_reg *packet_reg_from_pnum(const remote_arch_state &rsa, long pnum) {
  // A linear scan, because `regs` is ordered by `regnum` and not by the stub's numbers.
  for (const packet_reg &r : rsa.regs) {
    if (r.pnum == pnum) return &r;
  }
  return nullptr;
}

void remote_fetch_registers(target_ops *, regcache *regs, int regnum) {
  remote_arch_state &rsa = arch_state(get_regcache_arch(regs));
  set_general_thread(inferior_ptid);
  if (regnum >= 0) {
    const packet_reg *r = packet_reg_from_regnum(rsa, regnum);
    if (r == nullptr) error(_("Remote register number %d out of range"), regnum);
    if (r->in_g_packet) {
      fetch_registers_using_g(regs);
      // Asked again because the reply may have been short and moved this register out of the
      // block; if so, it has not been supplied yet and "p" is tried.
      if (r->in_g_packet) return;
    }
    if (!fetch_register_using_p(regs, *r)) regcache_raw_supply(regs, regnum, nullptr);
    return;
  }
  // The block comes first, since its length settles which registers are left for "p" below.
  fetch_registers_using_g(regs);
  for (const packet_reg &r : rsa.regs) {
    if (r.in_g_packet) continue;
    if (!fetch_register_using_p(regs, r))
      regcache_raw_supply(regs, static_cast<int>(r.regnum), nullptr);
  }
}

void remote_prepare_to_store(regcache *regs) {
  // A "G" carries every register of the block, so all of them must be current first.
  if (remote_protocol_packets[PACKET_P].support == packet_support::enabled) return;
  const remote_arch_state &rsa = arch_state(get_regcache_arch(regs));
  std::array<zox_byte, max_register_size> scratch{};
  for (const packet_reg &r : rsa.regs) {
    const int regnum = static_cast<int>(r.regnum);
    // A valid register may hold a value the user has just set, and needs no reading.
    if (!r.in_g_packet || regcache_valid_p(regs, regnum)) continue;
    if (register_size(get_regcache_arch(regs), regnum) > static_cast<int>(scratch.size())) continue;
    // Read for its effect on the cache; the value itself is dropped.
    regcache_raw_read(regs, regnum, scratch.data());
  }
}

void remote_store_registers(target_ops *, regcache *regs, int regnum) {
  const remote_arch_state &rsa = arch_state(get_regcache_arch(regs));
  set_general_thread(inferior_ptid);
  if (regnum >= 0) {
    const packet_reg *r = packet_reg_from_regnum(rsa, regnum);
    if (r == nullptr) error(_("Remote register number %d out of range"), regnum);
    // "P" is tried first because it touches one register, while "G" rewrites the whole block.
    if (store_register_using_P(regs, *r)) return;
    // Neither "P" nor the block can carry it.
    if (!r->in_g_packet) return;
    store_registers_using_G(regs);
    return;
  }
  store_registers_using_G(regs);
  for (const packet_reg &r : rsa.regs) {
    if (r.in_g_packet) continue;
    // One refusal must not keep the remaining registers from being tried.
    try {
      store_register_using_P(regs, r);
    } catch (const zox_error &) {
      // Registers outside the block are written where the stub can; the rest are left.
    }
  }
}

const target_desc *remote_read_description(target_ops *) {
  if (!target_has_execution() || inferior_ptid == null_ptid) return nullptr;
  const auto *data = static_cast<const remote_g_packet_data *>(
      zoxarch_data(target_zoxarch, remote_g_packet_data_handle));
  // Without guesses no size could match, so the stub is not asked at all.
  if (data == nullptr || data->guesses.empty()) return nullptr;
  // Only the size of the reply counts here; the values are not supplied to any cache.
  const long bytes = send_g_packet();
  for (const remote_g_packet_guess &guess : data->guesses) {
    if (guess.bytes == bytes) return guess.description;
  }
  return nullptr;
}

bool remote_has_g_packet_guesses(zoxarch *arch) {
  const auto *data =
      static_cast<const remote_g_packet_data *>(zoxarch_data(arch, remote_g_packet_data_handle));
  return data != nullptr && !data->guesses.empty();
}

void register_remote_g_packet_guess(zoxarch *arch, int bytes, const target_desc *description) {
  if (description == nullptr) assertion_failed(__FILE__, __LINE__, __func__, "tdesc != NULL");
  auto *data = static_cast<remote_g_packet_data *>(zoxarch_data(arch, remote_g_packet_data_handle));
  for (const remote_g_packet_guess &guess : data->guesses) {
    // Two descriptions for one size could not be told apart by a reply, so a repeat is an internal
    // error.
    if (guess.bytes == bytes) {
      internal_error(__FILE__, __LINE__, _("Duplicate g packet description added for size %d"),
                     bytes);
    }
  }
  data->guesses.push_back({bytes, description});
}

void initialize_remote_registers() {
  // The guess list needs nothing from its architecture, so it can exist before that is complete
  // and be filled meanwhile. The layout reads register counts, sizes and numbers, so it has to
  // wait until they are set.
  remote_g_packet_data_handle = zoxarch_data_register_pre_init(remote_g_packet_data_init);
  remote_arch_data = zoxarch_data_register_post_init(init_remote_state);
}
