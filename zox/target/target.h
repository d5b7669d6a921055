// The stack of target layers through which the debugger reaches the program: the dummy layer
// "None" at the bottom, the executable file, and whatever the user connects (the simulator, a
// remote stub, process record, a trace file).
//
// Each layer is a `target_ops` table filled by one kind of target. `current_target` is the
// flattened stack: every member that is copied holds the topmost layer's operation or a default.
// Members that must reach one particular layer (resume, wait, registers, memory, kill ...) are not
// copied; the dispatch functions below walk from the top layer instead, passing it as the first
// argument. Layers are ordered by stratum, at most one of each.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"
#include "zox/target/ptid.h"
#include "zox/target/signals.h"
#include "zox/target/waitstatus.h"

struct address_space;
struct bp_placement;
struct mem_region;
struct target_section_table;
struct target_desc;
struct trace_status;
struct trace_state_variable;
struct uploaded_tp;
struct uploaded_tsv;
struct quv;

enum target_stratum : int {
  stratum_dummy = 0,
  stratum_file = 1,
  stratum_core = 2,
  stratum_process = 3,
  stratum_record = 5,
};

/// What a partial transfer moves.
enum target_object : int {
  TARGET_OBJECT_AVR = 0,
  TARGET_OBJECT_SPU = 1,
  TARGET_OBJECT_MEMORY = 2,
  TARGET_OBJECT_RAW_MEMORY = 3,
  TARGET_OBJECT_STACK_MEMORY = 4,
  TARGET_OBJECT_UNWIND_TABLE = 5,
  TARGET_OBJECT_AUXV = 6,
  TARGET_OBJECT_WCOOKIE = 7,
  TARGET_OBJECT_MEMORY_MAP = 8,
  TARGET_OBJECT_FLASH = 9,
  TARGET_OBJECT_AVAILABLE_FEATURES = 10,
  TARGET_OBJECT_LIBRARIES = 11,
  TARGET_OBJECT_OSDATA = 12,
  TARGET_OBJECT_SIGNAL_INFO = 13,
  TARGET_OBJECT_THREADS = 14,
};

/// The magic number that every table carries; `push_target` refuses others.
inline constexpr int OPS_MAGIC = 3840;

/// One layer. A null member is "not set". Members marked "walked" receive the layer that
/// implements them.
struct target_ops {
  target_ops *beneath = nullptr;
  const char *to_shortname = nullptr;
  const char *to_longname = nullptr;
  const char *to_doc = nullptr;
  void *to_private_data = nullptr;
  void (*to_open)(std::string_view args, bool from_tty) = nullptr;
  void (*to_close_with_ops)(target_ops *self, bool quitting) = nullptr;
  void (*to_close)(bool quitting) = nullptr;
  void (*to_attach)(target_ops *self, std::string_view args, bool from_tty) = nullptr;  // walked
  void (*to_post_attach)(int pid) = nullptr;
  void (*to_detach)(target_ops *self, std::string_view args, bool from_tty) = nullptr;  // walked
  void (*to_disconnect)(target_ops *self, std::string_view args, bool from_tty) = nullptr;
  void (*to_resume)(target_ops *self, ptid which, bool step, target_signal sig) = nullptr;
  ptid (*to_wait)(target_ops *self, ptid which, target_waitstatus &status, int options) = nullptr;
  void (*to_fetch_registers)(target_ops *self, regcache *regs, int regno) = nullptr;
  void (*to_store_registers)(target_ops *self, regcache *regs, int regno) = nullptr;
  void (*to_prepare_to_store)(regcache *regs) = nullptr;
  /// Answers the bytes moved; 0 with `errno` set is a failure.
  int (*deprecated_xfer_memory)(CORE_ADDR address, zox_byte *buffer, int length, int write,
                                mem_region *attributes, target_ops *self) = nullptr;
  void (*to_files_info)(target_ops *self) = nullptr;
  int (*to_insert_breakpoint)(zoxarch *arch, bp_placement *placement) = nullptr;
  int (*to_remove_breakpoint)(zoxarch *arch, bp_placement *placement) = nullptr;
  int (*to_can_use_hw_breakpoint)(int type, int count, int others) = nullptr;
  int (*to_insert_hw_breakpoint)(zoxarch *arch, bp_placement *placement) = nullptr;
  int (*to_remove_hw_breakpoint)(zoxarch *arch, bp_placement *placement) = nullptr;
  int (*to_remove_watchpoint)(CORE_ADDR address, int length, int type) = nullptr;
  int (*to_insert_watchpoint)(CORE_ADDR address, int length, int type) = nullptr;
  int (*to_stopped_by_watchpoint)() = nullptr;
  int to_watchpoint_step_flag = 0;
  int to_second_watchpoint_flag = 0;
  int (*to_stopped_data_address)(target_ops *self, CORE_ADDR *address) = nullptr;
  int (*to_watchpoint_addr_within_range)(target_ops *self, CORE_ADDR address, CORE_ADDR start,
                                         int length) = nullptr;
  int (*to_region_ok_for_hw_watchpoint)(CORE_ADDR address, int length) = nullptr;
  void (*to_terminal_init)() = nullptr;
  void (*to_terminal_inferior)() = nullptr;
  void (*to_terminal_ours_for_output)() = nullptr;
  void (*to_terminal_ours)() = nullptr;
  void (*to_terminal_save_ours)() = nullptr;
  void (*to_terminal_info)(std::string_view args, bool from_tty) = nullptr;
  void (*to_kill)(target_ops *self) = nullptr;
  void (*to_load)(std::string_view args, bool from_tty) = nullptr;
  int (*to_lookup_symbol)(std::string_view name, CORE_ADDR *address) = nullptr;
  void (*to_create_inferior)(target_ops *self, std::string_view exec_file, std::string_view args,
                             const std::vector<std::string> &environment, bool from_tty) = nullptr;
  void (*to_post_startup_inferior)(ptid which) = nullptr;
  void (*to_acknowledge_created_inferior)(int pid) = nullptr;
  void (*to_insert_fork_catchpoint)(int pid) = nullptr;
  int (*to_remove_fork_catchpoint)(int pid) = nullptr;
  void (*to_insert_vfork_catchpoint)(int pid) = nullptr;
  int (*to_remove_vfork_catchpoint)(int pid) = nullptr;
  int (*to_follow_fork)(target_ops *self, int follow_child) = nullptr;
  void (*to_insert_exec_catchpoint)(int pid) = nullptr;
  int (*to_remove_exec_catchpoint)(int pid) = nullptr;
  int (*to_set_syscall_catchpoint)(int pid, int needed, int any_count, int table_size,
                                   int *table) = nullptr;
  int (*to_has_exited)(int pid, int wait_status, int *exit_status) = nullptr;
  void (*to_mourn_inferior)(target_ops *self) = nullptr;
  int (*to_can_run)() = nullptr;
  void (*to_notice_signals)(ptid which) = nullptr;
  int (*to_thread_alive)(target_ops *self, ptid which) = nullptr;
  void (*to_find_new_threads)(target_ops *self) = nullptr;
  std::string (*to_pid_to_str)(target_ops *self, ptid which) = nullptr;
  const char *(*to_extra_thread_info)(thread_info *thread) = nullptr;
  void (*to_stop)(ptid which) = nullptr;
  void (*to_rcmd)(std::string_view command, ui_file *output) = nullptr;
  const char *(*to_pid_to_exec_file)(int pid) = nullptr;
  void (*to_log_command)(std::string_view command) = nullptr;
  target_section_table *(*to_get_section_table)(target_ops *self) = nullptr;
  target_stratum to_stratum = stratum_dummy;
  int (*to_has_all_memory)(target_ops *self) = nullptr;
  int (*to_has_memory)(target_ops *self) = nullptr;
  int (*to_has_stack)(target_ops *self) = nullptr;
  int (*to_has_registers)(target_ops *self) = nullptr;
  int (*to_has_execution)(target_ops *self) = nullptr;
  int to_thread_control_flags = 0;  ///< Bit 1: the scheduler can be locked to one thread.
  int to_attach_no_wait = 0;
  int (*to_can_async_p)() = nullptr;
  int (*to_is_async_p)() = nullptr;
  void (*to_async)(void (*callback)(int error, void *context), void *context) = nullptr;
  int (*to_async_mask)(int mask) = nullptr;
  int (*to_supports_non_stop)() = nullptr;
  int (*to_find_memory_regions)(
      function_ref<int(CORE_ADDR start, unsigned long size, int read, int write, int execute)>
          callback) = nullptr;
  /// The bytes of a core file's note section; none makes no section.
  std::vector<zox_byte> (*to_make_corefile_notes)(quv *file) = nullptr;
  std::optional<std::string> (*to_get_bookmark)(std::string_view args, bool from_tty) = nullptr;
  void (*to_goto_bookmark)(std::string_view bookmark, bool from_tty) = nullptr;
  CORE_ADDR(*to_get_thread_local_address)
  (target_ops *self, ptid which, CORE_ADDR module, CORE_ADDR offset) = nullptr;
  /// One partial transfer in one direction: a positive count, 0 at the end, -1 on an error.
  LONGEST(*to_xfer_partial)
  (target_ops *self, target_object object, const char *annex, zox_byte *readbuf,
   const zox_byte *writebuf, ULONGEST offset, LONGEST length) = nullptr;
  std::vector<mem_region> (*to_memory_map)(target_ops *self) = nullptr;
  void (*to_flash_erase)(target_ops *self, ULONGEST address, LONGEST length) = nullptr;
  void (*to_flash_done)(target_ops *self) = nullptr;
  const target_desc *(*to_read_description)(target_ops *self) = nullptr;
  ptid (*to_get_ada_task_ptid)(long lwp, long thread) = nullptr;
  int (*to_auxv_parse)(target_ops *self, const zox_byte **readptr, const zox_byte *endptr,
                       CORE_ADDR *type, CORE_ADDR *value) = nullptr;
  int (*to_search_memory)(target_ops *self, CORE_ADDR start, ULONGEST length,
                          const zox_byte *pattern, ULONGEST pattern_length,
                          CORE_ADDR *found) = nullptr;
  int (*to_can_execute_reverse)() = nullptr;
  int (*to_supports_multi_process)() = nullptr;
  zoxarch *(*to_thread_architecture)(target_ops *self, ptid which) = nullptr;
  address_space *(*to_thread_address_space)(target_ops *self, ptid which) = nullptr;
  void (*to_trace_init)() = nullptr;
  void (*to_download_tracepoint)(breakpoint *tracepoint) = nullptr;
  void (*to_download_trace_state_variable)(trace_state_variable *variable) = nullptr;
  void (*to_trace_set_readonly_regions)() = nullptr;
  void (*to_trace_start)() = nullptr;
  int (*to_get_trace_status)(trace_status *status) = nullptr;
  void (*to_trace_stop)() = nullptr;
  int (*to_trace_find)(int type, int number, ULONGEST address1, ULONGEST address2,
                       int *tracepoint) = nullptr;
  int (*to_get_trace_state_variable_value)(int number, LONGEST *value) = nullptr;
  int (*to_save_trace_data)(std::string_view filename) = nullptr;
  int (*to_upload_tracepoints)(uploaded_tp **list) = nullptr;
  int (*to_upload_trace_state_variables)(uploaded_tsv **list) = nullptr;
  LONGEST (*to_get_raw_trace_data)(zox_byte *buffer, ULONGEST offset, LONGEST length) = nullptr;
  void (*to_set_disconnected_tracing)(int value) = nullptr;
  int (*to_core_of_thread)(target_ops *self, ptid which) = nullptr;
  int to_magic = OPS_MAGIC;
};

/// The flattened stack.
extern target_ops current_target;
/// The top layer.
extern target_ops *target_stack;
/// Hands every command line to the target's `to_log_command`, when it has one.
void target_log_command(std::string_view line);
/// `&current_target`, for code that keeps a pointer to it.
target_ops *current_target_ops();

// Settings of the stack.
extern int targetdebug;
extern bool trust_readonly;
extern bool show_memory_breakpoints;
extern bool target_async_permitted;
extern bool stack_cache_enabled_p;

/// Pushes the dummy layer and registers the target commands; runs before the modules' own
/// initialisers.
void initialize_targets();

/// Registers a kind of target and its "target" subcommand.
void add_target(target_ops *kind);

/// Inserts the layer at its stratum, closing one of the same stratum; answers whether the layer
/// is not now the top.
int push_target(target_ops *layer);
/// Closes and unlinks the layer; answers 0 if it was not on the stack.
int unpush_target(target_ops *layer);
void pop_target();
void pop_all_targets_above(target_stratum above, bool quitting);
void pop_all_targets(bool quitting);
void target_close(target_ops *layer, bool quitting);
void update_current_target();
/// Every `to_open` of a process layer calls this first.
void target_preopen(bool from_tty);
/// Errors unless some layer can start a program.
void target_require_runnable();
void target_pre_inferior(bool from_tty);
target_ops *find_target_beneath(target_ops *layer);
target_ops *find_default_run_target(const char *purpose);
target_ops *find_core_target();
/// The dummy layer's way to attach and run: through the one kind that can run programs.
void find_default_attach(target_ops *self, std::string_view args, bool from_tty);
void find_default_create_inferior(target_ops *self, std::string_view exec_file,
                                  std::string_view args,
                                  const std::vector<std::string> &environment, bool from_tty);

// Dispatch of the walked members.
void target_resume(ptid which, bool step, target_signal sig);
ptid target_wait(ptid which, target_waitstatus &status, int options);
void target_fetch_registers(regcache *regs, int regno);
void target_store_registers(regcache *regs, int regno);
void target_prepare_to_store(regcache *regs);
void target_attach(std::string_view args, bool from_tty);
void target_detach(std::string_view args, bool from_tty);
void target_disconnect(std::string_view args, bool from_tty);
void target_kill();
void target_create_inferior(std::string_view exec_file, std::string_view args,
                            const std::vector<std::string> &environment, bool from_tty);
int target_follow_fork(int follow_child);
void target_mourn_inferior();
int target_thread_alive(ptid which);
void target_find_new_threads();
std::string target_pid_to_str(ptid which);
int target_core_of_thread(ptid which);
address_space *target_thread_address_space(ptid which);
zoxarch *target_thread_architecture(ptid which);
int target_supports_non_stop();
bool target_supports_multi_process();
target_section_table *target_get_section_table(target_ops *layer);
const target_desc *target_read_description(target_ops *layer);
void target_flash_erase(ULONGEST address, LONGEST length);
void target_flash_done();
void target_load(std::string_view args, bool from_tty);
void target_files_info();
void target_stop(ptid which);
int target_insert_breakpoint(zoxarch *arch, bp_placement *placement);
int target_remove_breakpoint(zoxarch *arch, bp_placement *placement);
int target_insert_hw_breakpoint(zoxarch *arch, bp_placement *placement);
int target_remove_hw_breakpoint(zoxarch *arch, bp_placement *placement);
int target_insert_watchpoint(CORE_ADDR address, int length, int type);
int target_remove_watchpoint(CORE_ADDR address, int length, int type);
int target_stopped_by_watchpoint();
int target_can_async_p();
int target_is_async_p();
bool target_can_execute_reverse();

// Whether any layer from the top has these now.
bool target_has_all_memory_1();
bool target_has_memory_1();
bool target_has_stack_1();
bool target_has_registers_1();
bool target_has_execution_1();
inline bool target_has_memory() { return target_has_memory_1(); }
inline bool target_has_stack() { return target_has_stack_1(); }
inline bool target_has_registers() { return target_has_registers_1(); }
bool target_has_execution();

// The terminal, given to the program while it runs and taken back to print.
void target_terminal_init();
void target_terminal_inferior();
void target_terminal_ours();
void target_terminal_ours_for_output();

/// The address of a thread-local variable at `offset` in the thread-local block of `file`.
CORE_ADDR target_translate_tls_address(objfile *file, CORE_ADDR offset);

/// The common part of every `to_mourn_inferior`.
void generic_mourn_inferior();
/// "process %d".
std::string normal_pid_to_str(ptid which);

// Defaults of the members.
[[noreturn]] void tcomplain();
[[noreturn]] void noprocess();
int default_child_has_all_memory(target_ops *self);
int default_child_has_memory(target_ops *self);
int default_child_has_stack(target_ops *self);
int default_child_has_registers(target_ops *self);
int default_child_has_execution(target_ops *self);
