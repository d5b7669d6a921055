#include "sim/mips/monitor.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "sim/mips/board.h"
#include "sim/mips/options.h"

namespace mips_sim {
namespace {

enum service : unsigned {
  service_poll_character = 2,
  service_put_character = 3,
  service_open = 6,
  service_read = 7,
  service_write = 8,
  service_close = 10,
  service_get_character = 11,
  service_print_character = 12,
  service_exit = 17,
  service_flush_cache = 28,
  service_memory_size = 55,
  service_printf = 158,
  service_missing = 159,
};

constexpr unsigned words_per_entry = 2;
constexpr std::uint32_t entry_block_size = 0x800;
constexpr std::uint32_t reserved_function = 5;
constexpr unsigned code_shift = 6;

constexpr unsigned pmon_table_size = 24;
constexpr std::pair<unsigned, service> pmon_services[] = {
    {0, service_read},   {1, service_write}, {2, service_open},         {3, service_close},
    {5, service_printf}, {8, service_exit},  {11, service_flush_cache},
};

constexpr std::uint32_t halt_sequence[] = {
    0x2404002f,  // li a0,47
    0x03ff000d,  // break 1023
};
constexpr std::uint32_t exception_vectors[] = {0x80000000, 0x80000180, 0x80000200,
                                               0xbfc00200, 0xbfc00380, 0xbfc00400};

/// Bounds the host buffer, whatever length the program asks for.
constexpr std::size_t transfer_size = 1 << 20;

/// What falls on unmapped addresses is dropped.
void write_words(sim_state &sd, std::uint32_t address, std::span<const std::uint32_t> words) {
  for (const std::uint32_t word : words) {
    std::array<std::uint8_t, sizeof word> bytes;
    store<std::uint32_t>(bytes.data(), word, sd.config.target_order);
    sim_write(&sd, address, bytes);
    address += sizeof word;
  }
}

void install_entry_block(sim_state &sd, std::uint32_t base) {
  sim_do_commandf(sd, "memory region 0x%x,0x%x", base, entry_block_size);
  std::array<std::uint32_t, entry_block_size / instruction_size> words;
  for (std::uint32_t code = 0; code < words.size(); ++code)
    words[code] = code << code_shift | reserved_function;
  write_words(sd, base, words);
}

void install_pmon_table(sim_state &sd, std::uint32_t base, std::uint32_t entry_block) {
  const auto entry_point = [&](service number) {
    return low32(entry_block + number * words_per_entry * instruction_size);
  };
  std::array<std::uint32_t, pmon_table_size> table;
  table.fill(entry_point(service_missing));
  for (const auto &[index, number] : pmon_services) table[index] = entry_point(number);
  write_words(sd, base, table);
}

mutable_byte_span as_target_bytes(std::span<char> text) {
  return {reinterpret_cast<std::uint8_t *>(text.data()), text.size()};
}

int open_file(sim_state &sd, address_word name_address, int flags) {
  text_cursor cursor(sd, name_address);
  std::string name;
  // A name that is cut off here is still too long for the host.
  for (char c; name.size() < PATH_MAX && (c = cursor.next()) != '\0';) name += c;
  return sim_io_open(sd, name.c_str(), flags);
}

/// `jalr rs` that links in $31: the fields other than rs as they are in that form.
constexpr std::uint32_t jalr_mask = 0xfc1fffff;
constexpr std::uint32_t jalr_ra = 0x0000f809;
constexpr unsigned rs_shift = 21;
constexpr std::uint32_t register_mask = 0x1f;
constexpr std::uint32_t nop = 0;

std::optional<std::uint32_t> read_word(sim_state &sd, unsigned_word address) {
  if (static_cast<unsigned_word>(static_cast<std::int32_t>(address)) != address) return {};
  std::array<std::uint8_t, sizeof(std::uint32_t)> bytes;
  if (sim_read(&sd, low32(address), bytes) != bytes.size()) return {};
  return load<std::uint32_t>(bytes.data(), sd.config.target_order);
}

/// Where the program made the call of the service now running: the `jalr` before the return
/// address, when making it again with the registers as they are comes to the same, which needs
/// a `nop` in its delay slot. Otherwise the service's own entry. (A `jal` reaches the monitor
/// only from code in its own 256 MB, which the program's is not.)
unsigned_word start_of_call(sim_cpu &cpu) {
  const unsigned_word entry = cpu.pc();
  const unsigned_word call = cpu.registers[reg_ra] - 2 * instruction_size;
  const std::optional<std::uint32_t> word = read_word(cpu.sd, call);
  if (!word || read_word(cpu.sd, call + instruction_size) != nop) return entry;
  const unsigned rs = *word >> rs_shift & register_mask;
  if ((*word & jalr_mask) == jalr_ra && rs != reg_ra && cpu.registers[rs] == entry) return call;
  return entry;
}

/// A host read cut short by a signal before it got anything is made again, as a restarted system
/// call is: the service starts over from its call, which stays the program's next instruction
/// should the signal have asked the run to stop, so that a stop shows the program at its call
/// rather than in the monitor. The program never sees the interruption.
void restart_if_interrupted(sim_cpu &cpu, int count) {
  if (count < 0 && cpu.sd.callback.last_errno == EINTR) sim_engine_restart(cpu, start_of_call(cpu));
}

/// The part of the program's buffer that was not read into is cleared.
int read_file(sim_cpu &cpu, int fd, std::uint32_t address, int length) {
  sim_state &sd = cpu.sd;
  if (length < 0) return -1;
  std::vector<char> buffer;
  int result = 0;
  int done = 0;
  do {
    buffer.assign(std::min<std::size_t>(length - done, transfer_size), '\0');
    if (result == done) {
      const int count = sim_io_read(sd, fd, buffer);
      if (done == 0) restart_if_interrupted(cpu, count);
      result = count < 0 && done == 0 ? count : result + std::max(count, 0);
    }
    const std::size_t stored = sim_write(&sd, address + done, as_target_bytes(buffer));
    if (stored < buffer.size()) break;
    done += static_cast<int>(stored);
  } while (done < length);
  return result;
}

/// The part of the program's buffer that is not in memory is written as zeros.
int write_file(sim_state &sd, int fd, std::uint32_t address, int length) {
  if (length < 0) return -1;
  std::vector<char> buffer;
  int done = 0;
  int count = 0;
  do {
    buffer.assign(std::min<std::size_t>(length - done, transfer_size), '\0');
    sim_read(&sd, address + done, as_target_bytes(buffer));
    count = sim_io_write(sd, fd, buffer);
    done += std::max(count, 0);
  } while (done < length && count == static_cast<int>(buffer.size()));

  if (fd == STDOUT_FILENO) sim_io_flush_stdout(sd);
  if (fd == STDERR_FILENO) sim_io_flush_stderr(sd);
  return done == 0 ? count : done;
}

signed char get_character(sim_cpu &cpu) {
  sim_state &sd = cpu.sd;
  sim_io_flush_stdout(sd);
  char c = 0;
  const int count = sim_io_read_stdin(sd, {&c, 1});
  restart_if_interrupted(cpu, count);
  if (count != 1) sim_io_error(&sd, "Invalid return from character read");
  return static_cast<signed char>(c);
}

/// The sizes of main memory and of the two caches.
void report_memory_size(sim_state &sd, std::uint32_t address) {
  const std::optional<std::uint32_t> size = main_memory_size(sd);
  if (!size) sim_assertion_failed(&sd, __FILE__, __LINE__, "match != NULL");
  write_words(sd, address, std::array<std::uint32_t, 3>{*size, 0, 0});
}

}  // namespace

char text_cursor::next() {
  std::uint8_t byte = 0;
  if (address_ <= UINT32_MAX) sim_read(&sd_, low32(address_), {&byte, 1});
  if (byte != 0) ++address_;
  return static_cast<char>(byte);
}

void install_monitor(sim_state &sd) {
  const monitor_bases &bases = settings().monitors;
  if (bases.idt == 0 && bases.pmon == 0 && bases.lsipmon == 0) return;
  const std::uint32_t idt_monitor_base = bases.idt;
  SIM_ASSERT(&sd, idt_monitor_base != 0);

  install_entry_block(sd, idt_monitor_base);
  for (const std::uint32_t table : {bases.pmon, bases.lsipmon}) {
    if (table != 0) install_pmon_table(sd, table, idt_monitor_base);
  }
  for (const std::uint32_t vector : exception_vectors) write_words(sd, vector, halt_sequence);
}

bool sim_monitor(sim_cpu &cpu, unsigned reason) {
  sim_state &sd = cpu.sd;
  const auto a0 = static_cast<int>(cpu.registers[reg_a0]);
  const auto a1 = static_cast<int>(cpu.registers[reg_a1]);
  const auto a2 = static_cast<int>(cpu.registers[reg_a2]);
  unsigned_word &result = cpu.registers[reg_v0];

  switch (reason / words_per_entry) {
  case service_poll_character:
    if (cpu.registers[reg_a0] == 0) result = -1;
    [[fallthrough]];
  case service_get_character: result = get_character(cpu); break;
  case service_put_character:
  case service_print_character: sim_io_write_stdout(sd, std::array{static_cast<char>(a0)}); break;
  case service_open: result = open_file(sd, a0, a1); break;
  case service_read: result = read_file(cpu, a0, a1, a2); break;
  case service_write: result = write_file(sd, a0, a1, a2); break;
  case service_close: result = sim_io_close(sd, a0); break;
  case service_exit:
    sim_io_eprintf(sd, "sim_monitor(17): _exit(int reason) to be coded\n");
    sim_engine_exit(cpu, 0, a0);
  case service_flush_cache: break;
  case service_memory_size: report_memory_size(sd, a0); break;
  case service_printf: monitor_printf(cpu); break;
  default: return false;
  }
  return true;
}

}  // namespace mips_sim
