// The stub's stop replies ("T05thread:2b;25:0020018000000000;", "S05", "W00", "X09"), parsed into
// records, and the queue of those not yet reported.
//
// In all-stop mode each resume is answered by one stop reply. In non-stop mode stops arrive as
// "%Stop:" notifications: one is held pending until the debugger acknowledges it with
// "vStopped", after which the stub sends the others one by one, each acknowledged in turn, and all
// of them wait in the queue until a wait reports them.
//
// Notifications come whenever the stub likes, often in the middle of another exchange, so neither
// the drain nor the report happens where they are read: each has an event source of the event
// loop, marked when there is work for it, which does it once the exchange is over.

#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "zox/base/defs.h"
#include "zox/target/ptid.h"
#include "zox/target/waitstatus.h"

struct cached_reg {
  int num;
  std::vector<zox_byte> data;
};

struct stop_reply {
  ptid id = null_ptid;  ///< The thread or process that stopped; null when the reply named none.
  target_waitstatus ws{};
  std::vector<cached_reg> regcache;  ///< The registers the stub sent with the stop.
  bool stopped_by_watchpoint = false;
  CORE_ADDR watch_data_address = 0;
  bool solibs_changed = false;
  bool replay_event = false;
  int core = -1;
};

/// Parses a stop-reply packet; anything that is no stop reply has the kind "ignore".
stop_reply remote_parse_stop_reply(std::string_view text);

void push_stop_reply(stop_reply reply);
/// Takes out the first reply for `which` (any, for `minus_one_ptid`).
bool queued_stop_reply(ptid which, stop_reply &out);
/// Whether a stop of exactly `which` is queued.
bool peek_stop_reply(ptid which);
/// Drops the pending and queued replies of a process (of every process, for -1).
void discard_pending_stop_replies(int pid);

/// Whether a "%Stop" notification waits for its "vStopped".
bool have_pending_stop_reply();
/// Makes `text` the stop that waits for its "vStopped", in place of any notification held: the
/// answer to "?" on a non-stop connection starts the stub's report afresh.
void set_pending_stop_reply(std::string_view text);
/// Acknowledges the pending notification and queues every stop the stub still holds.
void remote_get_pending_stop_replies();
/// The packet layer's notification handler.
void remote_handle_notification(std::string_view text);

/// The event sources of an open connection: one reports the queued stops to run control, the
/// other drains a pending notification.
void create_stop_reply_event_sources();
void delete_stop_reply_event_sources();
/// Brings the event loop back to the queue while stops wait in it.
void mark_queued_stop_replies();
