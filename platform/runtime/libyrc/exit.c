/* The end of a program, the reverse of its start: the actions registered with atexit and
   __cxa_atexit, newest first, then the finalizers of .fini_array and of .dtors, then _fini, then
   the break that the simulator takes as the program's exit, with the status in $4.

   A table of finalizers holds a run of plain entries, bounded by the empty tables of crtbegin.o
   and crtend.o, and a run of entries of a priority sorted by the name of their section.  The plain
   ones go first, as the compiler means a plain destructor to have the largest priority, and the
   larger priorities before the smaller.  In .fini_array a section's name carries the priority, so
   the sorted run goes from its end; the linker's standard script puts it after the plain run and
   sim.lds before it.  In .dtors the name carries 65535 less the priority, and the standard
   script and sim.lds both put the sorted run after the plain one, so the whole table goes from
   its start. */
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

enum { most_exit_actions = 64 };

struct exit_action {
  void (*with_argument)(void *);
  void (*plain)(void);
  void *argument;
};

static struct exit_action exit_actions[most_exit_actions];
static int exit_action_count;

typedef void (*finalizer)(void);
extern finalizer __fini_array_start[], __fini_array_end[];
/* Defined by the start files, which a program may not link. */
extern finalizer __yrc_fini_array_begin[] __attribute__((weak, visibility("hidden")));
extern finalizer __yrc_fini_array_end[] __attribute__((weak, visibility("hidden")));
extern finalizer __yrc_dtors_begin[] __attribute__((weak, visibility("hidden")));
extern finalizer __yrc_dtors_end[] __attribute__((weak, visibility("hidden")));
extern void _fini(void);
/* Defined with the streams, which a program may not link. */
extern void __yrc_flush_streams(void) __attribute__((weak));

int __cxa_atexit(void (*function)(void *), void *argument, void *dso_handle) {
  (void)dso_handle;
  if (exit_action_count == most_exit_actions) return -1;
  struct exit_action *action = &exit_actions[exit_action_count++];
  action->with_argument = function;
  action->plain = 0;
  action->argument = argument;
  return 0;
}

int atexit(void (*function)(void)) {
  if (exit_action_count == most_exit_actions) return -1;
  struct exit_action *action = &exit_actions[exit_action_count++];
  action->with_argument = 0;
  action->plain = function;
  action->argument = 0;
  return 0;
}

static void run_from_end(finalizer *begin, finalizer *end) {
  while (end != begin) (*--end)();
}

static int in_order(finalizer *first, finalizer *second) {
  return (uintptr_t)first <= (uintptr_t)second;
}

static void run_fini_array(void) {
  finalizer *start = __fini_array_start, *end = __fini_array_end;
  finalizer *plain_begin = __yrc_fini_array_begin, *plain_end = __yrc_fini_array_end;
  if (!plain_begin || !in_order(start, plain_begin) || !in_order(plain_begin, plain_end) ||
      !in_order(plain_end, end)) {
    /* Without the start files, or under a script that keeps the plain entries elsewhere:
       the order of sim.lds, the sorted run first. */
    run_from_end(start, end);
    return;
  }
  run_from_end(plain_begin, plain_end);
  run_from_end(plain_end, end);
  run_from_end(start, plain_begin);
}

static void run_dtors(void) {
  finalizer *next = __yrc_dtors_begin, *end = __yrc_dtors_end;
  if (!next || !in_order(next, end)) return;
  while (next != end) (*next++)();
}

void exit(int status) {
  while (exit_action_count > 0) {
    struct exit_action *action = &exit_actions[--exit_action_count];
    if (action->plain) {
      action->plain();
    } else {
      action->with_argument(action->argument);
    }
  }
  run_fini_array();
  run_dtors();
  _fini();
  if (__yrc_flush_streams) __yrc_flush_streams();
  _exit(status);
}

void _exit(int status) {
  register long code __asm__("$4") = status;
  for (;;) __asm__ volatile("break 1023" : : "r"(code));
}

void abort(void) {
  write(2, "abort\n", 6);
  _exit(134);
}
