/*
 * Turns ready descriptors, expired timers and marked handlers into closures on `event_queue`,
 * which `process_event` takes off one at a time after running the ready signal handlers.
 * Procedures may call back into the loop or delete handlers, so state is cleared, and closures are
 * copied or moved out, before a procedure is called. Waits are made with signals blocked except
 * during the system call itself. The same holding of signals serves `zox_select` and `zox_poll`,
 * which wait for their callers outside the queue and throw a pending quit.
 */
#include "zox/base/event_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <vector>

#include "zox/output/printing.h"

struct async_signal_handler {
  std::function<void()> procedure;
  volatile std::sig_atomic_t ready = 0;
};

struct async_event_handler {
  std::function<void()> procedure;
  bool ready = false;
};

bool use_poll = true;

namespace {

using event_clock = std::chrono::steady_clock;

struct file_handler {
  int descriptor;
  std::function<void(bool)> procedure;
  /// What the last wait saw, in poll's terms; nonzero while an event for it is queued.
  int conditions = 0;
};

/// Stands for select's exceptional condition among the conditions of poll.
constexpr int exceptional_condition = POLLPRI;

struct timer_record {
  int id;
  std::function<void()> procedure;
};

// Entries for files hold a descriptor, not a pointer, because `file_handlers` is a vector whose
// elements move as handlers come and go.
std::deque<std::function<void()>> event_queue;
std::vector<file_handler> file_handlers;
// Lists, because callers keep the addresses of the elements as handles, and those must survive the
// adding and deleting of others.
std::list<async_signal_handler> signal_handlers;
std::list<async_event_handler> event_handlers;
// Ordered by expiry, so the first element is the next one due; several timers may share one
// instant.
std::multimap<event_clock::time_point, timer_record> timers;
int timers_created = 0;

/// Holds signals back between the last look at their flags and a wait, which lets them in
/// atomically; otherwise one that fell in the gap would go unnoticed until the wait ended.
class signals_held {
public:
  signals_held() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &usual_);
  }
  ~signals_held() {
    // The caller examines `errno` from the wait after this object has gone, so restoring the mask
    // must not disturb it.
    int saved_errno = errno;
    sigprocmask(SIG_SETMASK, &usual_, nullptr);
    errno = saved_errno;
  }
  signals_held(const signals_held &) = delete;

  const sigset_t *usual_mask() const { return &usual_; }

private:
  sigset_t usual_;
};

async_signal_handler *first_ready_signal_handler() {
  for (async_signal_handler &handler : signal_handlers) {
    if (handler.ready) return &handler;
  }
  return nullptr;
}

bool run_ready_signal_handlers() {
  bool any = false;
  // The search starts again from the front after each call, since a procedure may add or delete
  // handlers and so invalidate an iterator.
  while (async_signal_handler *handler = first_ready_signal_handler()) {
    any = true;
    // Cleared before the call, so that a signal arriving while the procedure runs marks the
    // handler again instead of being lost.
    handler->ready = 0;
    call_async_signal_handler(handler);
  }
  return any;
}

bool process_event() {
  if (run_ready_signal_handlers()) return true;
  if (event_queue.empty()) return false;
  // The entry leaves the queue before it runs, so a nested run of the loop neither repeats it nor
  // finds the queue half changed.
  std::function<void()> event = std::move(event_queue.front());
  event_queue.pop_front();
  event();
  return true;
}

file_handler *find_file_handler(int descriptor) {
  auto found = std::ranges::find(file_handlers, descriptor, &file_handler::descriptor);
  return found == file_handlers.end() ? nullptr : &*found;
}

/// Prints what is wrong with a descriptor, and returns whether anything is.
bool report_failure(int descriptor, int conditions) {
  // With POLLIN and POLLHUP together, the hang-up is dropped and the procedure is told to read;
  // once the data is gone, POLLHUP comes alone and counts as a failure. On standard input a lone
  // POLLHUP leaves 0, so the procedure is called without the failure flag and can read the end of
  // file.
  if ((conditions & POLLIN) || descriptor == STDIN_FILENO) conditions &= ~POLLHUP;
  if (conditions & POLLHUP) printf_unfiltered(_("Hangup detected on fd %d\n"), descriptor);
  if (conditions & POLLERR) printf_unfiltered(_("Error detected on fd %d\n"), descriptor);
  if (conditions & POLLNVAL) printf_unfiltered(_("Invalid or non-`poll'able fd %d\n"), descriptor);
  if (conditions & exceptional_condition) {
    printf_unfiltered(_("Exception condition detected on fd %d\n"), descriptor);
  }
  return conditions & ~POLLIN;
}

void handle_file_event(int descriptor) {
  file_handler *handler = find_file_handler(descriptor);
  // The handler may have been deleted since the event was queued. One added afresh for the same
  // descriptor starts with no conditions, so a stale event does not reach it.
  if (!handler || handler->conditions == 0) return;
  // Zeroing the conditions before the call lets a nested wait queue a new event for this
  // descriptor.
  bool failed = report_failure(descriptor, std::exchange(handler->conditions, 0));
  std::function<void(bool)> procedure = handler->procedure;  // it may delete its own handler
  procedure(failed);
}

void note_conditions(file_handler &handler, int conditions) {
  if (conditions == 0) return;
  // Nonzero conditions mean that an entry is already queued. A later wait then only replaces the
  // conditions, so a descriptor that stays ready does not pile up entries.
  if (handler.conditions == 0) {
    event_queue.push_back([descriptor = handler.descriptor] { handle_file_event(descriptor); });
  }
  handler.conditions = conditions;
}

bool wait_with_poll(const timespec *timeout, const sigset_t *mask) {
  std::vector<pollfd> watched;
  for (const file_handler &handler : file_handlers) watched.push_back({handler.descriptor, POLLIN});
  if (ppoll(watched.data(), watched.size(), timeout, mask) < 0) return false;
  // The two vectors match by index: `watched` was built in the order of `file_handlers`, and
  // noting conditions does not change that vector.
  for (size_t i = 0; i < watched.size(); ++i) note_conditions(file_handlers[i], watched[i].revents);
  return true;
}

bool wait_with_select(const timespec *timeout, const sigset_t *mask) {
  fd_set readable;
  FD_ZERO(&readable);
  int count = 0;
  for (const file_handler &handler : file_handlers) {
    // An `fd_set` has no room for descriptors from FD_SETSIZE up, and FD_SET on one would write
    // outside it. The EINVAL is thrown as an error by `watch_descriptors`.
    if (handler.descriptor >= FD_SETSIZE) {
      errno = EINVAL;
      return false;
    }
    FD_SET(handler.descriptor, &readable);
    // The host wants the highest descriptor plus one: for descriptors 0 and 7 the count is 8.
    count = std::max(count, handler.descriptor + 1);
  }
  fd_set exceptional = readable;
  if (pselect(count, &readable, nullptr, &exceptional, timeout, mask) < 0) return false;
  // Goes backwards, so of several ready descriptors the one added last is queued first; the poll
  // variant queues them in order of addition.
  for (auto handler = file_handlers.rbegin(); handler != file_handlers.rend(); ++handler) {
    int conditions = FD_ISSET(handler->descriptor, &readable) ? POLLIN : 0;
    if (FD_ISSET(handler->descriptor, &exceptional)) conditions |= exceptional_condition;
    note_conditions(*handler, conditions);
  }
  return true;
}

std::optional<timespec> time_until_first_timer() {
  if (timers.empty()) return std::nullopt;
  // An overdue timer gives a delay of zero, since the host rejects a negative timeout. A delay of
  // 2.5 seconds becomes 2 seconds and 500,000,000 nanoseconds.
  auto delay = std::max(timers.begin()->first - event_clock::now(), event_clock::duration::zero());
  auto seconds = std::chrono::floor<std::chrono::seconds>(delay);
  return timespec{seconds.count(), std::chrono::nanoseconds(delay - seconds).count()};
}

/// Queues an event for each descriptor that is ready within the timeout, if there is one.
void watch_descriptors(std::optional<timespec> timeout) {
  zox_flush(zox_stdout);
  zox_flush(zox_stderr);
  if (file_handlers.empty()) return;
  bool waited;
  {
    signals_held held;
    // A handler marked before signals were blocked would not interrupt the wait, so the wait is
    // skipped and the caller's `process_event` runs the handler.
    if (first_ready_signal_handler()) return;
    auto wait = use_poll ? wait_with_poll : wait_with_select;
    waited = wait(timeout ? &*timeout : nullptr, held.usual_mask());
  }
  // EINTR is the normal result of a signal and is left to the signal handlers' second halves.
  if (!waited && errno != EINTR) perror_with_name(use_poll ? "poll" : "select");
}

void run_expired_timers() {
  const auto now = event_clock::now();
  while (!timers.empty() && timers.begin()->first <= now) {
    // The timer is out of the map before its procedure runs, so the procedure may create or delete
    // timers. The extracted node lives to the end of the statement and keeps the procedure alive
    // meanwhile. Because `now` is fixed, a timer that sets itself again with a positive delay
    // waits for a later pass.
    timers.extract(timers.begin()).mapped().procedure();
  }
}

void queue_expired_timers() {
  if (!timers.empty() && timers.begin()->first <= event_clock::now()) {
    // One entry serves all expired timers. It looks at the map again when it runs, so a timer
    // deleted in the meantime does not fire.
    event_queue.push_back(run_expired_timers);
  }
}

/// Runs the handler if it is still there and still marked: what `run_marked_event_handlers` ran
/// meanwhile is not run twice.
void run_if_still_marked(const async_event_handler *marked) {
  for (async_event_handler &handler : event_handlers) {
    // `marked` is compared but not dereferenced, because its handler may have been deleted after
    // the event was queued.
    if (&handler != marked) continue;
    if (std::exchange(handler.ready, false)) {
      std::function<void()> procedure = handler.procedure;  // it may delete its own handler
      procedure();
    }
    return;
  }
}

void queue_marked_event_handlers() {
  for (async_event_handler &handler : event_handlers) {
    if (handler.ready) event_queue.push_back([marked = &handler] { run_if_still_marked(marked); });
  }
}

template <typename Handler>
void delete_handler(std::list<Handler> &handlers, Handler *&doomed) {
  // Matches by address, so a null pointer removes nothing. The owner's pointer is then cleared,
  // leaving no dangling handle.
  handlers.remove_if([&](const Handler &handler) { return &handler == doomed; });
  doomed = nullptr;
}

}  // namespace

bool zox_do_one_event() {
  // What is already queued goes first. Then come the expired timers, a look at the descriptors
  // with a zero timeout, and the marked handlers; only if these yield nothing does the loop block.
  if (process_event()) return true;

  queue_expired_timers();
  watch_descriptors(timespec{});
  queue_marked_event_handlers();
  if (process_event()) return true;

  if (file_handlers.empty()) return false;
  // The wait ends no later than the first expiry, but the timer itself is queued by the next call.
  // This call still returns true then, as it does when a signal ends the wait.
  watch_descriptors(time_until_first_timer());
  process_event();
  return true;
}

void run_marked_event_handlers() {
  for (;;) {
    std::vector<std::function<void()>> ready;
    // Flags are cleared and procedures copied before any of them runs, so a procedure may change
    // the list. A handler marked during the round is picked up by the next one, and the loop ends
    // when a round finds none.
    for (async_event_handler &handler : event_handlers) {
      if (std::exchange(handler.ready, false)) ready.push_back(handler.procedure);
    }
    if (ready.empty()) return;
    for (const std::function<void()> &procedure : ready) procedure();
  }
}

void add_file_handler(int descriptor, std::function<void(bool)> procedure) {
  pollfd probe{descriptor, POLLIN};
  if (use_poll && poll(&probe, 1, 0) == 1 && (probe.revents & POLLNVAL)) use_poll = false;

  // A replacement keeps the noted conditions, so an event already queued goes to the new
  // procedure.
  if (file_handler *existing = find_file_handler(descriptor)) {
    existing->procedure = std::move(procedure);
  } else {
    file_handlers.push_back({descriptor, std::move(procedure)});
  }
}

void delete_file_handler(int descriptor) {
  std::erase_if(file_handlers,
                [&](const file_handler &handler) { return handler.descriptor == descriptor; });
}

std::function<void(bool)> take_file_handler(int descriptor) {
  std::function<void(bool)> procedure;
  if (file_handler *existing = find_file_handler(descriptor)) procedure = existing->procedure;
  delete_file_handler(descriptor);
  return procedure;
}

int create_timer(int milliseconds, std::function<void()> procedure) {
  auto expiry = event_clock::now() + std::chrono::milliseconds(milliseconds);
  timers.emplace(expiry, timer_record{++timers_created, std::move(procedure)});
  return timers_created;
}

void delete_timer(int id) {
  std::erase_if(timers, [&](const auto &timer) { return timer.second.id == id; });
}

async_signal_handler *create_async_signal_handler(std::function<void()> procedure) {
  return &signal_handlers.emplace_back(std::move(procedure));
}

void mark_async_signal_handler(async_signal_handler *handler) { handler->ready = 1; }

void call_async_signal_handler(async_signal_handler *handler) {
  std::function<void()> procedure = handler->procedure;  // it may delete its own handler
  procedure();
}

void delete_async_signal_handler(async_signal_handler *&handler) {
  delete_handler(signal_handlers, handler);
}

async_event_handler *create_async_event_handler(std::function<void()> procedure) {
  return &event_handlers.emplace_back(std::move(procedure));
}

void mark_async_event_handler(async_event_handler *handler) { handler->ready = true; }

void delete_async_event_handler(async_event_handler *&handler) {
  delete_handler(event_handlers, handler);
}

namespace {

/// Runs `wait`, which takes the usual signal mask to wait under, unless a quit that
/// `poll_immediate_quit` would throw is already pending; throws it when a signal ended the wait.
template <typename wait_function>
int wait_unless_quitting(wait_function wait) {
  int result = -1;
  {
    signals_held held;
    // Set beforehand so that a skipped wait looks like an interrupted one: -1 with EINTR.
    errno = EINTR;
    // The flags are tested with signals blocked. One that arrives after the test stays pending
    // until the host call installs the usual mask, and then ends the wait.
    if (!(quit_flag && immediate_quit) && !termination_requested) result = wait(held.usual_mask());
  }
  // Called after the usual mask is back in force. It returns if no quit is due, and the caller
  // then sees the failure.
  if (result < 0) poll_immediate_quit();
  return result;
}

}  // namespace

int zox_select(int count, fd_set *readable, fd_set *writable, fd_set *exceptional,
               const timeval *timeout) {
  // Whole seconds are carried out of the microseconds, because the host rejects 1,000,000,000
  // nanoseconds or more. A delay of 1,500,000 microseconds becomes 1 second and 500,000,000
  // nanoseconds, which lets `zox_usleep` put its entire delay in that field.
  timespec limit{};
  if (timeout)
    limit = {timeout->tv_sec + timeout->tv_usec / 1'000'000, timeout->tv_usec % 1'000'000 * 1000};
  return wait_unless_quitting([&](const sigset_t *mask) {
    return pselect(count, readable, writable, exceptional, timeout ? &limit : nullptr, mask);
  });
}

int zox_poll(pollfd *descriptors, size_t count, int millis) {
  // 1500 milliseconds become 1 second and 500,000,000 nanoseconds. For a negative count the limit
  // is computed but not passed on.
  const timespec limit{millis / 1000, millis % 1000 * 1'000'000L};
  return wait_unless_quitting([&](const sigset_t *mask) {
    return ppoll(descriptors, count, millis >= 0 ? &limit : nullptr, mask);
  });
}

int zox_usleep(int microseconds) {
  const timeval delay{0, microseconds};
  return zox_select(0, nullptr, nullptr, nullptr, &delay) < 0 ? -1 : 0;
}

namespace {

signal_handler install_handler(int signal_number, signal_handler handler, int flags) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, &previous);
  return previous.sa_handler;
}

}  // namespace

signal_handler install_signal_handler(int signal_number, signal_handler handler) {
  return install_handler(signal_number, handler, 0);
}

signal_handler install_restarting_signal_handler(int signal_number, signal_handler handler) {
  return install_handler(signal_number, handler, SA_RESTART);
}
