// The one loop in which the debugger waits: for descriptors, timers, the second halves of signal
// handlers, and targets that have something to report.
//
// Readiness becomes an entry in a queue and one entry is handled at a time, signals first. A
// handler may run the loop again from inside itself, as the paging prompt does.

#pragma once

#include <sys/select.h>

#include <csignal>
#include <cstddef>
#include <functional>

struct pollfd;

/// Calls `procedure` whenever the descriptor is readable; its argument says that the descriptor has
/// failed or hung up instead. Data sent before a hang-up is still delivered, and on standard input
/// a hang-up is only the end of the file. A second handler for a descriptor replaces the first.
void add_file_handler(int descriptor, std::function<void(bool error)> procedure);
void delete_file_handler(int descriptor);
/// Removes the descriptor's handler and hands it back; empty when it had none.
std::function<void(bool error)> take_file_handler(int descriptor);

/// Calls `procedure` once, after the delay. Returns the timer's id, which is positive.
int create_timer(int milliseconds, std::function<void()> procedure);
void delete_timer(int id);

/// The second half of a signal handler, run by the loop ahead of every other event.
struct async_signal_handler;
async_signal_handler *create_async_signal_handler(std::function<void()> procedure);
/// The only function here that a signal handler may call.
void mark_async_signal_handler(async_signal_handler *handler);
void call_async_signal_handler(async_signal_handler *handler);
void delete_async_signal_handler(async_signal_handler *&handler);

/// An event source that its owner marks ready.
struct async_event_handler;
async_event_handler *create_async_event_handler(std::function<void()> procedure);
void mark_async_event_handler(async_event_handler *handler);
void delete_async_event_handler(async_event_handler *&handler);

/// Handles one event, waiting for it if need be. Returns false when no descriptor is watched.
bool zox_do_one_event();

/// Runs the event sources that their owners have marked, and those that they mark in turn, with
/// no look at descriptors or timers: what is known already is dealt with, nothing is waited for.
void run_marked_event_handlers();

/// Whether the loop waits with poll. It turns to select for good once a descriptor cannot be
/// polled.
extern bool use_poll;

/// The host's select, except that it throws a quit where `poll_immediate_quit` would.
int zox_select(int count, fd_set *readable, fd_set *writable, fd_set *exceptional,
               const timeval *timeout);

/// The host's poll, with a time-out in milliseconds (negative waits for ever), quitting as
/// `zox_select` does.
int zox_poll(pollfd *descriptors, size_t count, int millis);

/// Sleeps; returns -1 when a signal cut the sleep short.
int zox_usleep(int microseconds);

/// Installs a handler that interrupts system calls, and returns the previous one. A handler only
/// sets flags and marks its second half.
using signal_handler = void (*)(int);
signal_handler install_signal_handler(int signal_number, signal_handler handler);

/// Installs a handler after which the system call that the signal cut into carries on, for a
/// signal that asks nothing of the debugger's calls: a write of the program's output waiting for
/// the terminal is then not cut short. Returns the previous handler.
signal_handler install_restarting_signal_handler(int signal_number, signal_handler handler);
