// Process record: a target layer above the one that runs the program, which single-steps every
// resume and logs what each instruction is about to change, so that the log can later be replayed
// backward and forward without running the program.
//
// The architecture's record hook says what an instruction changes. No architecture of this system
// has one, so opening the layer on a live program ends in a refusal; the machinery is complete for
// one that does. Replay swaps each logged value with the target's current one, so the same entry
// serves both directions.

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zox/base/defs.h"
#include "zox/target/signals.h"

struct target_ops;

enum record_type : int { record_end = 0, record_reg = 1, record_mem = 2 };

/// One entry of the execution log. The log owns its entries through `next`.
struct record_entry {
  record_entry() = default;
  record_entry(const record_entry &) = delete;
  record_entry &operator=(const record_entry &) = delete;
  /// Frees the following entries one by one, so that a long log does not recurse.
  ~record_entry();

  record_entry *prev = nullptr;
  std::unique_ptr<record_entry> next;
  record_type type = record_end;
  // record_reg
  unsigned short regnum = 0;
  // record_mem
  CORE_ADDR address = 0;
  int unreadable = 0;
  /// Register size or memory length.
  int length = 0;
  // record_end
  target_signal signal = TARGET_SIGNAL_0;
  ULONGEST insn_number = 0;

  zox_byte *bytes() { return heap_bytes ? heap_bytes.get() : inline_bytes.data(); }
  /// Keeps values of up to 16 bytes in the entry itself.
  void allocate_bytes(int size);

private:
  std::array<zox_byte, 16> inline_bytes{};
  std::unique_ptr<zox_byte[]> heap_bytes;
};

// The log and its counters.
extern record_entry record_first;
extern record_entry *record_list;
extern int record_insn_num;
extern ULONGEST record_insn_count;
/// "set record insn-number-max"; 0 (and the unsigned maximum, its stored form) is unlimited.
extern unsigned record_insn_max_num;
extern bool record_stop_at_limit;
extern int record_debug;
extern int record_zox_operation_disable;

extern target_ops record_ops;
extern target_ops record_core_ops;

/// Whether the record layer is on top of the stack.
bool record_is_pushed();
/// Whether the layer replays the log rather than records.
bool record_is_replaying();
/// The limit in force, 0 when there is none.
unsigned record_effective_max();

// What an architecture's record hook calls, and must end with `record_arch_list_add_end`.
int record_arch_list_add_reg(regcache *cache, int regnum);
int record_arch_list_add_mem(CORE_ADDR address, int length);
int record_arch_list_add_end();

/// Sets `record_zox_operation_disable` until the guard goes.
class record_operation_disabled {
public:
  record_operation_disabled();
  ~record_operation_disabled();
  record_operation_disabled(const record_operation_disabled &) = delete;
  record_operation_disabled &operator=(const record_operation_disabled &) = delete;

private:
  int saved_;
};

/// Frees every entry after `record_list`, so that recording goes on from there.
void record_list_release_following(record_entry *from);
/// Drops the oldest instruction of the log; the caller adjusts `record_insn_num`.
void record_list_release_first();
/// Trims the log to a lowered limit.
void set_record_insn_max_num();
/// Swaps one entry's saved value with the target's.
void record_exec_insn(regcache *cache, zoxarch *arch, record_entry *entry);

// The layer's bookmarks: the instruction number as text.
std::optional<std::string> record_get_bookmark(std::string_view args, bool from_tty);
void record_goto_bookmark(std::string_view bookmark, bool from_tty);
/// Fills and registers the two layers; part of the record start-up.
void _initialize_record_target();

/// "record goto": "start", "begin", "end" or an instruction number.
void record_goto_insn(std::string_view arg, bool from_tty);
