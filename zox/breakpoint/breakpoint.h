// Breakpoints, watchpoints, catchpoints and tracepoints: their records and locations, planting
// them around each resume, and making them from the user's location texts.
//
// Every breakpoint has a list of locations, one per address. All locations of all breakpoints are
// also kept in one array sorted by address, from which insertion, duplicate detection and the
// hiding of planted bytes work. Whatever fails, no planted instruction is left behind in the
// program's memory once `remove_breakpoints` has run.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pallum/function_ref.h"
#include "zox/base/defs.h"
#include "zox/breakpoint/bpstat.h"
#include "zox/cli/script.h"
#include "zox/frame/frame_id.h"
#include "zox/target/memory.h"
#include "zox/target/ptid.h"

struct obj_section;

enum bptype : int {
  bp_none = 0,
  bp_breakpoint,
  bp_hardware_breakpoint,
  bp_until,
  bp_finish,
  bp_watchpoint,
  bp_hardware_watchpoint,
  bp_read_watchpoint,
  bp_access_watchpoint,
  bp_longjmp,
  bp_longjmp_resume,
  bp_step_resume,
  bp_watchpoint_scope,
  bp_call_dummy,
  bp_shlib_event,
  bp_thread_event,
  bp_overlay_event,
  bp_longjmp_master,
  bp_catchpoint,
  bp_tracepoint,
  bp_fast_tracepoint,
  bp_jit_event,
};

enum bpdisp : int { disp_del = 0, disp_del_at_next_stop = 1, disp_disable = 2, disp_keep = 3 };

enum bpenable : int {
  bp_disabled = 0,
  bp_enabled = 1,
  bp_call_disabled = 2,
  bp_startup_disabled = 3,
  bp_permanent = 4,
};

enum bp_location_kind : int {
  bp_loc_software_breakpoint = 0,
  bp_loc_hardware_breakpoint = 1,
  bp_loc_hardware_watchpoint = 2,
  bp_loc_other = 3,
};

enum watchpoint_triggered : int {
  watch_triggered_no = 0,
  watch_triggered_unknown = 1,
  watch_triggered_yes = 2,
};

struct bp_location {
  bp_location *next = nullptr;
  bp_location_kind kind = bp_loc_software_breakpoint;
  breakpoint *owner = nullptr;  ///< Null once the location is moribund.
  std::shared_ptr<expression> cond;
  bool shlib_disabled = false;
  bool enabled = true;
  bool inserted = false;
  bool duplicate = false;
  zoxarch *arch = nullptr;
  program_space *pspace = nullptr;
  CORE_ADDR address = 0;
  int length = 0;
  int watch_type = 0;
  obj_section *section = nullptr;
  CORE_ADDR requested_address = 0;
  std::optional<std::string> function_name;
  bp_placement placement;
  bp_placement overlay_placement;
  int events_to_retire = 0;
};

struct breakpoint_ops {
  void (*insert)(breakpoint *b) = nullptr;
  int (*remove)(breakpoint *b) = nullptr;
  int (*breakpoint_hit)(breakpoint *b) = nullptr;
  print_stop_action (*print_it)(breakpoint *b) = nullptr;
  void (*print_one)(breakpoint *b, bp_location **last_loc) = nullptr;
  void (*print_mention)(breakpoint *b) = nullptr;
};

struct breakpoint {
  breakpoint();
  ~breakpoint();
  breakpoint(const breakpoint &) = delete;
  breakpoint &operator=(const breakpoint &) = delete;

  breakpoint *next = nullptr;
  bptype type = bp_none;
  bpenable enable_state = bp_enabled;
  bpdisp disposition = disp_keep;
  int number = 0;  ///< Users' from 1, internal ones negative, momentary ones 0.
  bp_location *loc = nullptr;
  int line_number = 0;
  std::optional<std::string> source_file;
  bool silent = false;
  int ignore_count = 0;
  std::shared_ptr<const command_lines> commands;
  frame_id frame;  ///< Stop only in this frame; the null id means any.
  program_space *pspace = nullptr;
  std::optional<std::string> location_string;
  zoxarch *arch = nullptr;
  language lang = language_unknown;
  int input_radix = 10;
  std::optional<std::string> cond_string;
  std::optional<std::string> exp_string;
  std::shared_ptr<expression> exp;
  block *exp_block = nullptr;
  std::shared_ptr<value> old_value;
  bool old_value_valid = false;
  breakpoint *related_breakpoint = nullptr;
  frame_id watchpoint_frame;
  ptid watchpoint_thread;
  watchpoint_triggered watchpoint_triggered_state = watch_triggered_no;
  int thread = -1;
  int task = 0;
  int hit_count = 0;
  ptid forked_ptid;
  std::optional<std::string> exec_pathname;
  std::optional<std::vector<int>> syscall_numbers;
  const breakpoint_ops *ops = nullptr;
  bool condition_not_parsed = false;
  LONGEST step_count = 0;
  int pass_count = 0;
  std::vector<std::string> actions;
  int target_number = 0;
};

extern breakpoint *breakpoint_chain;
extern int breakpoint_count;

/// For each breakpoint; the next one is read first, so the body may delete `b`.
#define ALL_BREAKPOINTS_SAFE(b, tmp)                                                               \
  for (breakpoint *b = breakpoint_chain, *tmp = b ? b->next : nullptr; b;                          \
       b = tmp, tmp = b ? b->next : nullptr)

/// A record appended to the chain; number, disposition and locations are the caller's.
breakpoint *set_raw_breakpoint_without_location(zoxarch *arch, bptype type);
breakpoint *set_raw_breakpoint(zoxarch *arch, const symtab_and_line &sal, bptype type);
bp_location *add_location_to_breakpoint(breakpoint *b, const symtab_and_line &sal);
/// Rebuilds the sorted list of every location after a change, planting at once in
/// always-inserted mode.
void update_breakpoint_locations();
/// The same, for callers that cannot handle an insertion error.
void update_breakpoint_locations_quietly();
/// The same without planting anything; errors are swallowed.
void update_breakpoint_locations_without_inserting();
/// Lifts one planted location; with `keep_marked` it stays marked inserted (the instruction was
/// lifted from another process's copy of memory). Answers the target's status.
int remove_breakpoint_location(bp_location *loc, bool keep_marked);

/// Holds the locations that a re-set takes from a breakpoint while it makes the new ones. The
/// rebuild of the sorted list lifts what of them is planted; whatever fails on the way, they are
/// freed when the holder goes, lifted first if still planted and dropped from the sorted list.
class detached_locations {
public:
  explicit detached_locations(breakpoint *b);
  ~detached_locations();
  detached_locations(const detached_locations &) = delete;
  detached_locations &operator=(const detached_locations &) = delete;

private:
  bp_location *first_;
};

/// Deletes every breakpoint that `doomed` picks, with the partners that go with them.
void delete_breakpoints_if(function_ref<bool(breakpoint *)> doomed);
/// Lifts and frees every location of the breakpoint, leaving it with none.
void discard_breakpoint_locations(breakpoint *b);
breakpoint *get_breakpoint(int number);
/// Describes the breakpoint into `out` as one "bkpt" tuple, as its row of "info breakpoints"
/// shows it; false when there is no breakpoint of that number.
bool zox_breakpoint_query(ui_out *out, int number);
const char *bpdisp_text(bpdisp disposition);
bool breakpoint_enabled(const breakpoint *b);
bool user_breakpoint_p(const breakpoint *b);
bool breakpoint_address_is_meaningful(const breakpoint *b);
bool is_tracepoint(const breakpoint *b);
bool is_watchpoint(const breakpoint *b);
bool is_hardware_watchpoint(const breakpoint *b);
const char *bptype_string(bptype type);

// Planting.

/// 0 no breakpoint there, 1 an ordinary one, 2 a permanent one.
enum breakpoint_here : int {
  no_breakpoint_here = 0,
  ordinary_breakpoint_here = 1,
  permanent_breakpoint_here = 2,
};
breakpoint_here breakpoint_here_p(address_space *aspace, CORE_ADDR pc);
/// Whether a breakpoint lifted while other threads ran was at `pc`: its trap may come late.
bool moribund_breakpoint_here_p(address_space *aspace, CORE_ADDR pc);
/// Ages the moribund locations by one stop event; the oldest go.
void breakpoint_retire_moribund();
/// Forgets the moribund locations of a program space that goes away.
void discard_moribund_locations(program_space *pspace);
bool regular_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
bool breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
bool software_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
bool breakpoint_thread_match(address_space *aspace, CORE_ADDR pc, ptid which);

/// Plants every enabled location; errors if some could not be planted, after lifting them all.
void insert_breakpoints();
/// Lifts every planted location; answers nonzero if one failed.
int remove_breakpoints();
int remove_breakpoints_pid(int pid);
/// Whether breakpoints stay planted while the program is stopped.
bool breakpoints_always_inserted_mode();
/// The "always-inserted" setting: "auto", "off" or "on".
extern const char *always_inserted_mode;
/// The "auto-hw" setting: software breakpoints in memory that is not read-write turn hardware.
extern bool automatic_hardware_breakpoints;

/// Hides planted instructions in a read of target memory: `buffer` holds the bytes at `address`.
void breakpoint_restore_shadows(zox_byte *buffer, ULONGEST address, LONGEST length);

enum inf_context : int { inf_starting = 0, inf_running = 1, inf_exited = 2, inf_execd = 3 };
/// Resets the breakpoints for a program that starts, is running anew, exited or exec'd.
void breakpoint_init_inferior(inf_context context);
/// Deletes temporary breakpoints that were hit and those marked for the next stop.
void breakpoint_auto_delete(const bpstat &chain);

// Making and deleting.

/// The number of a new user breakpoint, watchpoint, catchpoint or tracepoint: one more than the
/// last one made, which `$bpnum` then shows.
int next_breakpoint_number();
/// Makes a breakpoint from a location text with its condition, as "break" does.
void break_command(std::string_view arg, bool from_tty);
void tbreak_command(std::string_view arg, bool from_tty);
void set_breakpoint(zoxarch *arch, std::string_view location, std::optional<std::string> condition,
                    bool hardware, bool temporary, int thread, int ignore_count, bool pending,
                    bool enabled);
/// Says which other breakpoints are at `pc` ("Note: breakpoint 2 also set at pc ...").
void describe_other_breakpoints(program_space *pspace, CORE_ADDR pc, int thread);
/// The same for a breakpoint whose printing is the table's, made pending without asking.
void set_breakpoint_with_ops(zoxarch *arch, std::string_view location,
                             std::optional<std::string> condition, bool temporary,
                             const breakpoint_ops *ops);
/// "trace" and "ftrace": a tracepoint, or a fast one, from a location text with its condition.
void create_tracepoint(std::string_view arg, bool fast, bool from_tty, bool enabled = true);
/// Applies `operation` to each breakpoint that the numbers and ranges in `args` name.
void map_breakpoint_numbers_to(std::string_view args, function_ref<void(breakpoint *)> operation);
/// A breakpoint number at the start of `text`, which moves past it and the blanks after; 0 for
/// none. A range "N-M" yields its numbers one call at a time, after `start_number_list`.
int get_number_trailer(std::string_view &text, char trailer);
int get_number_or_range(std::string_view &text);
void start_number_list();
/// The numbers of the last range beyond the highest number given, which the walk skips: once the
/// walk has ended, and only once.
std::optional<std::pair<int, int>> take_numbers_beyond_range();
void delete_breakpoint(breakpoint *b);
void disable_breakpoint(breakpoint *b);
void enable_breakpoint(breakpoint *b);
void enable_breakpoint_disp(breakpoint *b, bpdisp disposition);
/// Re-parses every breakpoint's location text, after symbols changed.
void breakpoint_re_set();
void breakpoint_re_set_thread(breakpoint *b);
void breakpoint_set_commands(breakpoint *b, command_lines commands);
/// The default location for commands given no location.
void set_default_breakpoint(bool valid, program_space *pspace, CORE_ADDR address, symtab *source,
                            int line);
void set_ignore_count(int number, int count, bool from_tty);
/// The breakpoint table: user breakpoints, or all of them for the maintenance command.
void breakpoints_info(std::string_view args, bool from_tty);
void maintenance_info_breakpoints(std::string_view args, bool from_tty);
/// Gives a source position without an address the address of its line.
void resolve_sal_pc(symtab_and_line &sal);

/// Attaches the body of a "commands" block to the breakpoint that its argument names.
control_kind commands_from_control_command(std::string_view args, const script_line &block);

// Momentary and internal breakpoints.

/// A breakpoint of number 0 at `sal` that stops only in `frame` (any frame for the null id).
breakpoint *set_momentary_breakpoint(zoxarch *arch, const symtab_and_line &sal, frame_id frame,
                                     bptype type);
breakpoint *set_momentary_breakpoint_at_pc(zoxarch *arch, CORE_ADDR pc, bptype type);
breakpoint *create_internal_breakpoint(zoxarch *arch, CORE_ADDR address, bptype type);
/// "until LOCATION" and "advance LOCATION": run to the location, or to the return of the frame.
void until_break_command(std::string_view arg, bool from_tty, bool anywhere);
void delete_longjmp_breakpoint(int thread);
void set_longjmp_breakpoint(int thread);
/// Enabled hardware breakpoints, the ones that hold the target's breakpoint registers.
int hw_breakpoint_used_count();
/// Where the architecture lets a breakpoint go instead of `address`, with a warning if it moves.
CORE_ADDR adjust_breakpoint_address(zoxarch *arch, CORE_ADDR address, bptype type);
void breakpoint_adjustment_warning(CORE_ADDR from, CORE_ADDR to, int number, bool have_number);
/// Marks every breakpoint location inside a shared library as waiting for it: the list of
/// libraries is being discarded.
void disable_breakpoints_in_shlibs();
/// Refuses one hardware breakpoint more than the target's registers hold.
void check_hardware_breakpoint_room();
void disable_overlay_breakpoints();
void enable_overlay_breakpoints();
/// Whether the overlay manager's event breakpoint is enabled.
extern bool overlay_events_enabled;
/// The internal breakpoints that every program image gets afresh: the overlay manager's event,
/// enabled only in automatic overlay debugging, and the disabled masters that longjmp steps clone.
void create_master_breakpoints();
/// A new internal breakpoint of the same type, place, frame and thread; null for null.
breakpoint *clone_momentary_breakpoint(const breakpoint *original);

// Forks and execs.

/// Marks every location of the current program space not inserted: an exec took the image away.
void mark_breakpoints_out();
/// Lifts the planted instructions from the memory of the fork child `pid`; nonzero if one failed.
int detach_breakpoints(int pid);
/// Deletes what belonged only to the old image and makes the master breakpoints again.
void update_breakpoints_after_exec();
/// The space is going away: its breakpoints are deleted, other breakpoints' locations in it
/// unlinked and freed.
void breakpoint_program_space_exit(program_space *pspace);
void set_std_terminate_breakpoint();
void delete_std_terminate_breakpoint();

/// One of at most two single-step breakpoints of software single-stepping.
void insert_single_step_breakpoint(zoxarch *arch, address_space *aspace, CORE_ADDR address);
void remove_single_step_breakpoints();
bool single_step_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);

/// Breakpoints disabled for the duration of an inferior call.
void disable_breakpoints_before_startup();
void enable_breakpoints_after_startup();

/// Parts of the module's start-up.
void initialize_breakpoint_records();

/// Asks, before the debugger quits or detaches with a trace run going, whether to keep it.
void disconnect_or_stop_tracing(bool from_tty);
