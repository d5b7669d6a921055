/* The end of a program: the actions registered with atexit and __cxa_atexit, newest first, then
   the finalizers, then the break that the simulator takes as the program's exit, with the status
   in $4. */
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

void exit(int status) {
  while (exit_action_count > 0) {
    struct exit_action *action = &exit_actions[--exit_action_count];
    if (action->plain) {
      action->plain();
    } else {
      action->with_argument(action->argument);
    }
  }
  for (finalizer *next = __fini_array_end; next != __fini_array_start;) (*--next)();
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
