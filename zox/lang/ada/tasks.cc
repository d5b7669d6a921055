// Reading the Ada run time's task control blocks, and the task commands.

#include "zox/lang/ada/tasks.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "zox/arch/target_integers.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/observers.h"
#include "zox/cli/commands.h"
#include "zox/expr/evaluate.h"
#include "zox/frame/frame.h"
#include "zox/frame/stack.h"
#include "zox/lang/ada/ada_fixed_types.h"
#include "zox/lang/ada/ada_lookup.h"
#include "zox/lang/ada/ada_types.h"
#include "zox/lang/ada/catchpoints.h"
#include "zox/output/printing.h"
#include "zox/run/thread.h"
#include "zox/symtab/minsyms.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/value/operations.h"
#include "zox/value/types/builtin_types.h"
#include "zox/value/types/type.h"
#include "zox/value/value.h"

namespace {

// Linker-level name of the run time's array of pointers to task control blocks.
constexpr const char known_tasks_name[] = "system__tasking__debug__known_tasks";
// Fixes how much memory is read in one go: with 8-byte pointers, 8000 bytes.
constexpr int max_number_of_known_tasks = 1000;
constexpr std::size_t max_task_name_length = 256;
// This and the next constant are indexes into `task_states` as well as values read from the
// program, so they must stay in step with the table's rows.
constexpr int terminated_state = 2;
constexpr int waiting_on_entry_call_state = 5;

/// One row a state: the short name for the list, the long one for the detail view.
struct task_state_name {
  const char *brief;
  const char *full;
};
// The position of a row is the state number read from the task. The blank rows keep the later ones
// in place: without them "Asynchronous Hold" would no longer be 14, nor "Selective Wait" 17.
constexpr task_state_name task_states[] = {
    {"Unactivated", "Unactivated"},
    {"Runnable", "Runnable"},
    {"Terminated", "Terminated"},
    {"Child Activation Wait", "Waiting for child activation"},
    {"Accept or Select Term", "Blocked in accept or select with terminate"},
    {"Waiting on entry call", "Waiting on entry call"},
    {"Async Select Wait", "Asynchronous Selective Wait"},
    {"Delay Sleep", "Delay Sleep"},
    {"Child Termination Wait", "Waiting for children termination"},
    {"Wait Child in Term Alt", "Waiting for children in terminate alternative"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Asynchronous Hold", "Asynchronous Hold"},
    {"", ""},
    {"Activating", "Activating"},
    {"Selective Wait", "Blocked in selective wait statement"},
};
/// What a state that the run time does not have is shown as.
constexpr task_state_name unknown_state = {"Unknown", "Unknown"};

// The number comes from the program's memory and may be anything, so it is checked on both sides:
// -1 and 18 give "Unknown", 17 gives the last row.
const task_state_name &state_name(int state) {
  if (state < 0 || state >= static_cast<int>(std::size(task_states))) return unknown_state;
  return task_states[state];
}

/// The run time's record types and the numbers of the components read; -1 for an optional
/// component that the run time lacks.
struct control_block_layout {
  type *atcb = nullptr;
  type *common = nullptr;
  type *ll = nullptr;
  type *call = nullptr;
  int common_field = -1, entry_calls = -1, atc_nesting_level = -1;
  int state = -1, parent = -1, priority = -1, image = -1, image_len = -1, call_field = -1,
      ll_field = -1;
  int ll_thread = -1, ll_lwp = -1;
  int call_self = -1;
};

/// The components of the run time's fat string, for a name without a separate length.
struct fat_string_layout {
  int array = -1;
  int bounds = -1;
  int upper = -1;
};

// Absent until a first task has been read, which `ada_build_task_list` takes as an application
// without tasks. A task's number is its position here plus one.
std::optional<std::vector<ada_task_info>> task_list;
// Set at each normal stop, and lowered after a complete read.
bool stale_task_list_p = true;
// True while the address of the known-tasks array has to be looked up; `known_tasks_addr` has
// meaning once this is false.
bool ada_tasks_check_symbol_table = true;
CORE_ADDR known_tasks_addr = 0;
// Both layouts are worked out on first use and kept for later tasks. They are dropped when an
// object file is added, since type pointers and component numbers come from the symbol tables.
std::optional<control_block_layout> layout;
std::optional<fat_string_layout> fat_string;

// The message is passed as an argument of "%s", so a percent sign in a translation is not taken as
// a format.
type *required_type(const char *name, const char *missing) {
  type *found = ada_check_typedef(ada_find_any_type(name));
  if (!found) error("%s", missing);
  return found;
}

// Components that not each run time has are looked up as optional and give -1, which the readers
// below test before use; a missing mandatory one is an error. If this throws, `layout` stays empty
// and the next read tries again.
control_block_layout find_control_block_layout() {
  control_block_layout found;
  // The type with the XVE suffix is a template for a record of variable size. It is turned into a
  // fixed type with no object behind it, hence the empty contents and the zero address, so that
  // one layout can serve all tasks.
  if (type *templ = ada_find_any_type("system__tasking__ada_task_control_block___XVE")) {
    found.atcb = ada_to_fixed_type(templ, {}, 0, nullptr, false);
  } else {
    found.atcb = required_type("system__tasking__ada_task_control_block",
                               _("Cannot find Ada_Task_Control_Block type. Aborting"));
  }
  found.common =
      required_type("system__tasking__common_atcb", _("Cannot find Common_ATCB type. Aborting"));
  found.ll = required_type("system__task_primitives__private_data",
                           _("Cannot find Private_Data type. Aborting"));
  found.call = required_type("system__tasking__entry_call_record",
                             _("Cannot find Entry_Call_Record type. Aborting"));

  found.common_field = ada_get_field_index(found.atcb, "common", false);
  found.entry_calls = ada_get_field_index(found.atcb, "entry_calls", true);
  found.atc_nesting_level = ada_get_field_index(found.atcb, "atc_nesting_level", true);
  found.state = ada_get_field_index(found.common, "state", false);
  found.parent = ada_get_field_index(found.common, "parent", true);
  found.priority = ada_get_field_index(found.common, "base_priority", false);
  found.image = ada_get_field_index(found.common, "task_image", true);
  found.image_len = ada_get_field_index(found.common, "task_image_len", true);
  found.call_field = ada_get_field_index(found.common, "call", true);
  found.ll_field = ada_get_field_index(found.common, "ll", false);
  found.ll_thread = ada_get_field_index(found.ll, "thread", false);
  found.ll_lwp = ada_get_field_index(found.ll, "lwp", true);
  // Targets name this component differently, so the second name is tried when the first is absent.
  // If neither exists the index stays -1 and `thread_of` uses 0.
  if (found.ll_lwp < 0) found.ll_lwp = ada_get_field_index(found.ll, "thread_id", true);
  found.call_self = ada_get_field_index(found.call, "self", false);
  return found;
}

/// A count from the program, as a length of at most `max_task_name_length`: a negative one is
/// taken as none rather than as a huge one.
std::size_t clamped_name_length(LONGEST count) {
  // A count of -1 gives 0, 12 stays 12 and 300 gives 256. Clamping must happen while the value is
  // still signed: converted first, -1 would become the largest length instead of none.
  return static_cast<std::size_t>(std::clamp<LONGEST>(count, 0, max_task_name_length));
}

/// The record behind a component that may be a pointer to it.
type *record_behind(type *of) {
  of = ada_check_typedef(of);
  if (of && of->code() == TYPE_CODE_PTR) of = ada_check_typedef(of->target_type());
  return of && of->code() == TYPE_CODE_STRUCT ? of : nullptr;
}

fat_string_layout find_fat_string_layout(type *fat) {
  fat_string_layout found;
  found.array = ada_get_field_index(fat, "P_ARRAY", false);
  found.bounds = ada_get_field_index(fat, "P_BOUNDS", false);
  // The bounds may be held directly or through a pointer, and the component number of the upper
  // bound is needed from the record itself.
  type *bounds = record_behind(fat->fields()[found.bounds].type);
  if (!bounds) error(_("Unknown task name format. Aborting"));
  found.upper = ada_get_field_index(bounds, "UB0", false);
  return found;
}

/// A name is a C string: a NUL ends it.
std::string up_to_nul(std::string name) {
  // For example, "main" followed by four NULs becomes "main"; a name without a NUL is returned
  // whole.
  if (const std::size_t end = name.find('\0'); end != std::string::npos) name.resize(end);
  return name;
}

/// The characters of a name held in a fixed array, of which the first `length` count.
std::string name_from_array(value *image, std::size_t length) {
  const byte_span bytes = value_contents(image);
  // The length was read from the program separately from the array, so it is also limited to the
  // bytes the array really has.
  length = std::min(length, bytes.size());
  return up_to_nul(std::string(reinterpret_cast<const char *>(bytes.data()), length));
}

/// A name held in the run time's fat string: its bounds give the length, its data the
/// characters.
std::string name_from_fat_string(value *image) {
  type *fat = ada_check_typedef(value_type(image));
  // The first fat string seen fixes the layout for the names that follow.
  if (!fat_string) fat_string = find_fat_string_layout(fat);
  value *bounds = value_field(image, fat_string->bounds);
  // The same two shapes that `record_behind` accepts for the type are handled here for the value.
  if (ada_check_typedef(value_type(bounds))->code() == TYPE_CODE_PTR) bounds = value_ind(bounds);
  // The upper bound alone is used as the length, which holds for a string indexed from 1: bounds 1
  // and 9 mean nine characters.
  const std::size_t length =
      clamped_name_length(value_as_long(value_field(bounds, fat_string->upper)));
  const CORE_ADDR data = value_as_address(value_field(image, fat_string->array));
  std::string name(length, '\0');
  // The characters live in the program's memory, not in the record, so they need a read of their
  // own, which may throw.
  read_memory(data, std::span(reinterpret_cast<zox_byte *>(name.data()), length));
  return up_to_nul(std::move(name));
}

// Chooses by the components present: an array with its own length, then a fat string, and a fixed
// text when the run time keeps no name at all.
std::string task_name(value *common) {
  if (layout->image_len >= 0 && layout->image >= 0) {
    const LONGEST length = value_as_long(value_field(common, layout->image_len));
    return name_from_array(value_field(common, layout->image), clamped_name_length(length));
  }
  if (layout->image >= 0) return name_from_fat_string(value_field(common, layout->image));
  return "Ravenscar task";
}

// The entry calls form an array with one record for each nesting level, and the current level
// selects the call in progress. The result is 0 when the run time lacks either component.
CORE_ADDR called_task_of(value *atcb) {
  if (layout->atc_nesting_level < 0 || layout->entry_calls < 0) return 0;
  value *calls = ada_coerce_to_simple_array(value_field(atcb, layout->entry_calls));
  value *level = value_field(atcb, layout->atc_nesting_level);
  value *call = ada_value_subscript(calls, std::span(&level, 1));
  type *record = ada_check_typedef(value_type(call));
  return value_as_address(value_field(call, ada_get_field_index(record, "called_task", false)));
}

// The call record belongs to the calling task, whose identity is its `self` component. A null
// pointer means that no call is being served, and is tested before it is followed.
CORE_ADDR caller_task_of(value *common) {
  if (layout->call_field < 0) return 0;
  value *call = value_field(common, layout->call_field);
  if (value_as_address(call) == 0) return 0;
  return value_as_address(value_field(value_ind(call), layout->call_self));
}

// The target does the mapping from the run time's two numbers to a thread identity. That identity
// need not be one the debugger lists, which `task_command_1` checks before switching.
ptid thread_of(value *common) {
  value *ll = value_field(common, layout->ll_field);
  const long lwp = layout->ll_lwp >= 0
                       ? static_cast<long>(value_as_address(value_field(ll, layout->ll_lwp)))
                       : 0;
  const long thread = static_cast<long>(value_as_long(value_field(ll, layout->ll_thread)));
  return current_target.to_get_ada_task_ptid(lwp, thread);
}

// Copies what the commands need out of one control block. Values are read lazily, so an unreadable
// block can throw at one of the component reads rather than where the value is made.
ada_task_info read_atcb(CORE_ADDR address) {
  if (!layout) layout = find_control_block_layout();
  value *atcb = value_at_lazy(layout->atcb, address);
  value *common = value_field(atcb, layout->common_field);
  ada_task_info task;
  task.task_id = address;
  task.name = task_name(common);
  task.state = static_cast<int>(value_as_long(value_field(common, layout->state)));
  task.priority = static_cast<int>(value_as_long(value_field(common, layout->priority)));
  if (layout->parent >= 0) task.parent = value_as_address(value_field(common, layout->parent));
  task.called_task = called_task_of(atcb);
  task.caller_task = caller_task_of(common);
  // A terminated task may have no thread left, so its thread data is not consulted and `thread`
  // keeps its initial value.
  if (ada_task_is_alive(task)) task.thread = thread_of(common);
  return task;
}

// The minimal symbols are tried first and the target second, where 0 means success. When both fail
// the flag stays true, so the next call searches again.
std::optional<CORE_ADDR> known_tasks_address() {
  if (ada_tasks_check_symbol_table) {
    if (minimal_symbol *found = lookup_minimal_symbol(known_tasks_name, nullptr, nullptr)) {
      known_tasks_addr = msymbol_address(found);
      ada_tasks_check_symbol_table = false;
    } else if (current_target.to_lookup_symbol(known_tasks_name, &known_tasks_addr) == 0) {
      ada_tasks_check_symbol_table = false;
    } else {
      return std::nullopt;
    }
  }
  return known_tasks_addr;
}

// Replaces the list with the tasks the program has now. An exception on the way leaves the stale
// flag raised, so the next request reads again rather than trusting a partial list.
void read_known_tasks_array() {
  const std::optional<CORE_ADDR> array = known_tasks_address();
  if (task_list) task_list->clear();
  if (!array) return;
  type *pointer = builtin_type(target_zoxarch)->bt_data_pointer;
  const std::size_t size = zoxarch_ptr_bit(target_zoxarch) / 8;
  std::vector<zox_byte> entries(size * max_number_of_known_tasks);
  read_memory(*array, entries);
  // Empty slots are skipped, so numbers follow the order of occupied slots: with slots 0 and 3 in
  // use, the tasks are 1 and 2. A number can therefore name another task after a later read.
  for (std::size_t at = 0; at < entries.size(); at += size) {
    const CORE_ADDR task = extract_typed_address(byte_span(entries).subspan(at, size), pointer);
    if (task == 0) continue;
    ada_task_info read = read_atcb(task);
    if (!task_list) task_list.emplace();
    task_list->push_back(std::move(read));
  }
  stale_task_list_p = false;
}

// Numbers start at 1, and 0 is used elsewhere for "no such task", so it is refused here. The
// pointer leads into `task_list` and is good until the list is read again.
const ada_task_info *task_by_number(int number) {
  if (!task_list || number < 1 || number > static_cast<int>(task_list->size())) return nullptr;
  return &(*task_list)[number - 1];
}

[[noreturn]] void unknown_task(int number) {
  error(_("Task ID %d not known.  Use the \"info tasks\" command to\n"
          "see the IDs of currently known tasks"),
        number);
}

/// The address as the architecture has it: a sign-extended 32-bit one is not shown as 64.
CORE_ADDR address_in_column(CORE_ADDR address) {
  const int bits = zoxarch_addr_bit(target_zoxarch);
  // With 32-bit addresses, 0xffffffff80001000 is shown as 80001000. The test keeps 64 out of the
  // shift, which would be undefined for a 64-bit value.
  return bits < 64 ? address & ((CORE_ADDR{1} << bits) - 1) : address;
}

// A parent that is absent or not in the list is shown as 0.
void print_task_row(int number, const ada_task_info &task) {
  printf_filtered("%s", task.thread == inferior_ptid ? "*" : " ");
  printf_filtered("%3d", number);
  printf_filtered(" %9lx", static_cast<unsigned long>(address_in_column(task.task_id)));
  printf_filtered(" %4d", get_task_number_from_id(task.parent));
  printf_filtered(" %3d", task.priority);
  // Serving a caller takes precedence over the task's own state. The three forms fill the same 22
  // columns, 18 + 4, 19 + 3 and 22, so that the names line up; a change to one text needs its
  // width adjusted.
  if (task.caller_task) {
    printf_filtered(" Accepting RV with %-4d", get_task_number_from_id(task.caller_task));
  } else if (task.state == waiting_on_entry_call_state && task.called_task) {
    printf_filtered(" Waiting on RV with %-3d", get_task_number_from_id(task.called_task));
  } else {
    printf_filtered(" %-22s", state_name(task.state).brief);
  }
  if (task.name.empty()) {
    printf_filtered(" <no name>\n");
  } else {
    printf_filtered(" %s\n", task.name.c_str());
  }
}

void info_tasks(std::string_view) {
  if (!ada_build_task_list(true)) return;
  printf_filtered("  ID       TID P-ID Pri State                  Name\n");
  for (std::size_t i = 0; i < task_list->size(); ++i) {
    print_task_row(static_cast<int>(i + 1), (*task_list)[i]);
  }
}

/// " (NAME)" after a task number, when the task is known and named.
void print_name_of(int number) {
  const ada_task_info *task = task_by_number(number);
  if (task && !task->name.empty()) printf_filtered(" (%s)", task->name.c_str());
}

// The argument is an expression, not just a literal, and it is evaluated before the pointer into
// the list is taken.
void info_task(std::string_view args) {
  if (!ada_build_task_list(true)) return;
  const int number = static_cast<int>(value_as_long(parse_and_eval(args)));
  const ada_task_info *task = task_by_number(number);
  if (!task) unknown_task(number);
  printf_filtered(_("Ada Task: %s\n"), paddress(target_zoxarch, task->task_id));
  if (task->name.empty()) {
    printf_filtered(_("<no name>\n"));
  } else {
    printf_filtered(_("Name: %s\n"), task->name.c_str());
  }
  printf_filtered(_("Thread: %#lx\n"), static_cast<unsigned long>(task->thread.tid));
  printf_filtered(_("LWP: %#lx\n"), static_cast<unsigned long>(task->thread.lwp));
  if (const int parent = get_task_number_from_id(task->parent)) {
    printf_filtered(_("Parent: %d"), parent);
    print_name_of(parent);
    printf_filtered("\n");
  } else {
    printf_filtered(_("No parent\n"));
  }
  printf_filtered(_("Base Priority: %d\n"), task->priority);
  // Stays 0 unless the task is in a rendezvous. It is also 0 when the other task is not in the
  // list, and then no name follows the state.
  int partner = 0;
  if (task->caller_task) {
    partner = get_task_number_from_id(task->caller_task);
    printf_filtered(_("State: Accepting rendezvous with %d"), partner);
  } else if (task->state == waiting_on_entry_call_state && task->called_task) {
    partner = get_task_number_from_id(task->called_task);
    printf_filtered(_("State: Waiting on task %d's entry"), partner);
  } else {
    printf_filtered(_("State: %s"), state_name(task->state).full);
  }
  if (partner) print_name_of(partner);
  printf_filtered("\n");
}

void info_tasks_command(std::string_view args, bool) {
  if (args.empty()) {
    info_tasks(args);
  } else {
    info_task(args);
  }
}

// Uses the list as it stands, so the caller builds it first.
void display_current_task_id() {
  if (const int current = ada_get_task_number(inferior_ptid)) {
    printf_filtered(_("[Current task is %d]\n"), current);
  } else {
    printf_filtered(_("[Current task is unknown]\n"));
  }
}

// All checks come before the switch, so a refused command leaves the current thread as it was.
void task_command_1(std::string_view args) {
  const int number = static_cast<int>(value_as_long(parse_and_eval(args)));
  const ada_task_info *task = task_by_number(number);
  if (!task) unknown_task(number);
  if (!ada_task_is_alive(*task)) {
    error(_("Cannot switch to task %d: Task is no longer running"), number);
  }
  // Copied out of the list entry, so that the steps below do not depend on a pointer into
  // `task_list`.
  const ptid thread = task->thread;
  // Threads created since the last update would otherwise be missing from the list and the switch
  // refused.
  target_find_new_threads();
  // A target that cannot tell which thread runs a task gives identities it does not list.
  if (!in_thread_list(thread)) {
    error(_("Cannot switch to task %d: its thread is not known to the debugger"), number);
  }
  switch_to_thread(thread);
  // A waiting task is usually stopped deep in run time code. The selection moves outwards to the
  // program's own code before the frame is printed, and stays put if there is none.
  ada_find_printable_frame(get_selected_frame(nullptr));
  printf_filtered(_("[Switching to task %d]\n"), number);
  print_stack_frame(get_selected_frame(nullptr), 1, SRC_AND_LOC);
}

void task_command(std::string_view args, bool) {
  if (args.empty()) {
    // Showing the current task needs no execution, so this branch comes before that test and also
    // works on a core file.
    if (!ada_build_task_list(true)) return;
    display_current_task_id();
    return;
  }
  if (!ada_build_task_list(true)) return;
  if (!target_has_execution()) {
    error(_("Task switching not supported when debugging from core files\n"
            "(use thread support instead)"));
  }
  task_command_1(args);
}

}  // namespace

// Entry point for users of the list: it reads the program again only when the list is stale.
// `warn` governs just the message about an application without tasks; a program without a stack is
// an error either way.
bool ada_build_task_list(bool warn) {
  if (!target_has_stack()) error(_("Cannot inspect Ada tasks when program is not running"));
  if (stale_task_list_p) read_known_tasks_array();
  if (task_list) return true;
  if (warn) printf_filtered(_("Your application does not use any Ada tasks.\n"));
  return false;
}

bool valid_task_id(int number) {
  // The result can be ignored, since `task_by_number` returns null when there is no list.
  ada_build_task_list(false);
  return task_by_number(number) != nullptr;
}

// Searches the list already read and does not refresh it. 0 means that no task is known to run on
// the thread; tasks are numbered from 1, so the two cannot be confused.
int ada_get_task_number(ptid thread) {
  if (!task_list) return 0;
  for (std::size_t i = 0; i < task_list->size(); ++i) {
    if ((*task_list)[i].thread == thread) return static_cast<int>(i + 1);
  }
  return 0;
}

// The id is the address of the task's control block. Null entries are not stored in the list, so
// an id of 0, as for a task without a parent, gives 0.
int get_task_number_from_id(CORE_ADDR task_id) {
  if (!task_list) return 0;
  for (std::size_t i = 0; i < task_list->size(); ++i) {
    if ((*task_list)[i].task_id == task_id) return static_cast<int>(i + 1);
  }
  return 0;
}

bool ada_task_is_alive(const ada_task_info &task) { return task.state != terminated_state; }

void _initialize_tasks() {
  add_info("tasks", info_tasks_command, _("Provide information about all known Ada tasks"));
  add_com("task", class_none, task_command,
          _("Use this command to switch between Ada tasks.\n"
            "Without argument, this command simply prints the current task ID"));
  // The program has run, so tasks may have come, gone or changed state. Just the flag is set; the
  // memory is read when a command asks for the list.
  observer_attach_normal_stop([](bpstat *, bool) { stale_task_list_p = true; });
  // New symbols may define the run time's types or its array for the first time, so the cached
  // layouts are discarded and the array's address is looked up again.
  observer_attach_new_objfile([](objfile *) {
    layout.reset();
    fat_string.reset();
    ada_tasks_check_symbol_table = true;
  });
  ada_breakpoints.valid_task_id = valid_task_id;
  ada_breakpoints.get_task_number = ada_get_task_number;
}
