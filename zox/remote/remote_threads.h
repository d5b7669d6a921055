// The stub's threads and processes as the debugger's threads and inferiors.
//
// A stub that never names a thread has one, `magic_null_ptid`. Thread ids in packets are hex
// ("2b"), or "pPID.TID" on a multiprocess connection. The stub addresses register and memory
// packets to the thread last chosen with "Hg" and resumes to the one chosen with "Hc"; both are
// remembered so that nothing is sent again while the choice stands.

#pragma once

#include <string>
#include <string_view>

#include "zox/base/defs.h"
#include "zox/target/ptid.h"

struct inferior;
struct target_ops;
struct thread_info;

inline constexpr int magic_null_pid = 42000;
inline constexpr ptid magic_null_ptid = ptid_build(magic_null_pid, 1, -1);
inline constexpr ptid not_sent_ptid = ptid_build(magic_null_pid, 1, -2);
inline constexpr ptid any_thread_ptid = ptid_build(magic_null_pid, 1, 0);

std::string write_ptid(ptid which);
/// Reads a thread id at `pos`, leaving `pos` after it.
ptid read_ptid(std::string_view text, size_t &pos);

void set_general_thread(ptid which);
void set_continue_thread(ptid which);
/// Remembers `which` as the stub's general thread without telling it.
void record_currthread(ptid which);
/// Forgets the "H" selections and retries the newer thread queries, as at each open.
void reset_remote_thread_state();

int remote_thread_alive(target_ops *self, ptid which);
void remote_threads_info(target_ops *self);
const char *remote_threads_extra_info(thread_info *thread);
std::string remote_pid_to_str(target_ops *self, ptid which);
int remote_core_of_thread(target_ops *self, ptid which);
/// The address of the thread's variable at `offset` in the module loaded at `module`.
CORE_ADDR remote_get_thread_local_address(target_ops *self, ptid which, CORE_ADDR module,
                                          CORE_ADDR offset);
/// The thread the stub calls current (qC), or `fallback`.
ptid remote_current_thread(ptid fallback);

void remote_notice_new_inferior(ptid which, bool running);
/// The inferior of `pid`; `attached` -1 asks the stub.
inferior *remote_add_inferior(int pid, int attached);
/// Records the processor core a stop reported for a thread.
void remote_record_core(ptid which, int core);
/// Forgets what is known of every thread, as when the connection closes.
void remote_forget_threads();
