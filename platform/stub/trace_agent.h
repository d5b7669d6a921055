// The stub's tracing agent: it keeps the tracepoints and trace state variables that the debugger
// defines, records a trace frame each time the running program arrives at an enabled tracepoint
// (and at each instruction of its while-stepping block), and serves the recorded frames back.
//
// The buffer holds the frames back to back exactly as a trace file does (host byte order: a
// 2-byte tracepoint number, a 4-byte size, then "R", "M" and "V" blocks), so that the debugger's
// raw-buffer request can save it unchanged. While a frame is selected, register and memory reads
// are answered from it; memory it lacks is served live only inside the read-only regions.

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stub/agent_program.h"

/// What the agent needs of the program it traces.
class traced_program {
public:
  virtual ~traced_program() = default;
  virtual bool read_memory(uint64_t address, std::span<uint8_t> into) = 0;
  virtual std::optional<uint64_t> read_register(int regno) = 0;
  /// The registers in the layout of a "g" reply.
  virtual std::vector<uint8_t> register_block() = 0;
  virtual bool big_endian() const = 0;
  /// Addresses that the program holds in 32 bits are compared in 32 bits.
  virtual uint64_t address_mask() const = 0;
};

/// One thing to record: the registers, memory (absolute, or relative to a register), or what a
/// program records.
struct trace_action {
  char kind = 'R';         ///< 'R', 'M' or 'X'.
  int base_register = -1;  ///< 'M': -1 for an absolute address.
  uint64_t start = 0, length = 0;
  std::vector<uint8_t> program;  ///< 'X'.
};

struct trace_definition {
  int number = 0;
  uint64_t address = 0;  ///< As the debugger gave it; compared under the program's mask.
  bool enabled = true;
  uint64_t step_count = 0;
  uint64_t pass_count = 0;
  std::vector<uint8_t> condition;                  ///< Empty: none.
  std::vector<std::string> actions, step_actions;  ///< Pieces as received, for uploads.
  std::vector<trace_action> collect, step_collect;
  bool receiving_steps = false;  ///< The pieces now arriving are the while-stepping block's.
  uint64_t hits = 0;             ///< In the current run.
};

struct trace_variable {
  int number = 0;
  int64_t initial = 0;
  int64_t value = 0;
  bool builtin = false;
  std::string name;
  bool known = false;  ///< A run has set it.
};

class trace_agent {
public:
  explicit trace_agent(traced_program &program) : program_(program) {}

  /// Answers a tracing request ("QT..." or "qT..."); nullopt when it is no such request.
  std::optional<std::string> answer(std::string_view request);
  /// The program has arrived at `pc` while running; records whatever is due there.
  void arrived(uint64_t pc);

  bool frame_selected() const { return selected_ >= 0; }
  /// A memory read while a frame is selected: the hexadecimal bytes, or an error reply.
  std::string frame_memory(uint64_t address, size_t length);
  /// The frame's registers in the layout of a "g" reply ("x" for what it lacks).
  std::string frame_registers(size_t register_count, size_t register_bytes);

private:
  struct frame_index {
    size_t offset;  ///< Of the frame's header in the buffer.
    int tracepoint;
    uint64_t pc;
  };
  struct evaluating;
  struct collecting;

  trace_definition *find_definition(int number, uint64_t address);
  std::string define_tracepoint(std::string_view args);
  std::string define_variable(std::string_view args);
  std::string set_readonly_regions(std::string_view args);
  std::string start();
  std::string status() const;
  std::string find_frame(std::string_view args);
  std::string variable_value(std::string_view args);
  std::string raw_buffer(std::string_view args) const;
  std::string next_definition_piece();
  std::string next_variable_piece();

  void stop(const char *reason, int tracepoint = 0);
  bool condition_holds(trace_definition &tp);
  /// Records one frame of `tp` by `pieces`; false when the buffer is full.
  bool record_frame(const trace_definition &tp, const std::vector<trace_action> &actions,
                    uint64_t pc);
  /// The bytes of the selected frame's blocks.
  std::span<const uint8_t> selected_blocks() const;
  bool readonly(uint64_t address, size_t length) const;

  traced_program &program_;
  std::vector<trace_definition> definitions_;  ///< In the order defined.
  std::map<int, trace_variable> variables_;
  std::vector<std::pair<uint64_t, uint64_t>> readonly_;
  std::vector<uint8_t> buffer_;
  std::vector<frame_index> frames_;
  bool running_ = false;
  bool ever_run_ = false;
  std::string stop_reason_ = "tnotrun";
  int stopping_tracepoint_ = 0;
  int selected_ = -1;
  /// The tracepoint whose while-stepping block is being recorded, and the steps still due.
  int stepping_ = -1;
  uint64_t steps_left_ = 0;
  /// Where the uploads of definitions have got to.
  size_t upload_definition_ = 0, upload_piece_ = 0;
  int64_t upload_variable_ = 0;  ///< The lowest number not yet sent; the highest is INT_MAX.
};
