// Connection, registers, memory, run control and breakpoints of the remote target.

#include "zox/remote/remote_target.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "zox/arch/regcache.h"
#include "zox/arch/target_desc.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/errors.h"
#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/base/options.h"
#include "zox/breakpoint/breakpoint.h"
#include "zox/cli/commands.h"
#include "zox/cli/inferior_events.h"
#include "zox/cli/input.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/stream.h"
#include "zox/remote/fileio.h"
#include "zox/remote/hostio.h"
#include "zox/remote/interrupt.h"
#include "zox/remote/memory_packet_size.h"
#include "zox/remote/packet.h"
#include "zox/remote/packet_config.h"
#include "zox/remote/qxfer.h"
#include "zox/remote/remote_memory.h"
#include "zox/remote/remote_registers.h"
#include "zox/remote/remote_threads.h"
#include "zox/remote/remote_trace.h"
#include "zox/remote/remote_watchpoints.h"
#include "zox/remote/stop_reply.h"
#include "zox/remote/symbol_services.h"
#include "zox/run/inferior.h"
#include "zox/run/infrun.h"
#include "zox/run/progspace.h"
#include "zox/run/thread.h"
#include "zox/serial/serial.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/target/memory.h"
#include "zox/target/target.h"
#include "zox/trace/trace_run.h"
#include "zox/trace/uploaded_definitions.h"

namespace {

// The two layers share one line and one set of state. The second is a copy of the first with its
// own open, run, attach, detach, mourn and kill, so an entry changed in this one after the copy
// does not reach the other.
target_ops remote_ops;
target_ops extended_remote_ops;

/// The wait option that returns at once when no event is there.
constexpr int TARGET_WNOHANG = 1;

/// Whether the stub's vCont knows "t" (stop a thread).
bool support_vcont_t;
/// What the last resume asked for.
target_signal last_sent_signal = TARGET_SIGNAL_0;
// Kept with the signal so that remote_wait_as can repeat the resume as a plain "s" or "c" when the
// stub answers the signalled form with an empty reply.
bool last_sent_step;

// This is the one shared buffer, returned by reference. The next exchange overwrites it, so a
// reply that must outlive another request has to be copied first, as the handshake does with the
// "?" reply.
std::string &reply() { return get_remote_state_raw().buf; }

// Sends a request and reads its reply into the shared buffer. A negative result means that no
// reply came; callers test it before trusting what reply() holds.
long exchange(std::string_view body) {
  putpkt(body);
  return getpkt_sane(reply(), false);
}

// Asynchronous operation: the line's descriptor joins the event loop while the program runs,
// and its readiness is handed to the client that asked for it.
int remote_async_mask_value = 1;
// Non-null means that the line's descriptor is registered with the event loop. remote_async and
// remote_close rely on this to decide whether there is a handler to delete, so the pointer and the
// registration must change together.
void (*async_client_callback)(int error, void *context) = nullptr;
void *async_client_context = nullptr;
/// Runs the client again while bytes of a reply already sit in the line's buffer, where the
/// descriptor no longer shows them.
async_event_handler *buffered_reply_token = nullptr;

// The order of the tests matters: the descriptor is looked at only once a line is known to be
// open. A line without a descriptor of its own (negative fd) cannot be watched and is waited on
// synchronously.
int remote_can_async_p() {
  return target_async_permitted && remote_async_mask_value && remote_desc && remote_desc->fd >= 0;
}

int remote_is_async_p() { return remote_can_async_p() && async_client_callback != nullptr; }

// Reached both from the descriptor's handler and from buffered_reply_token. The token may still
// fire after the client was taken away, hence the first test.
void remote_async_ready(bool error) {
  if (!async_client_callback) return;
  // A stopped all-stop program sends nothing worth fetching; what is there is read with the
  // next reply. Watching the line is resumed with the next resume. A non-stop stub may send a
  // notification at any time, so its line is watched for as long as it is open.
  if (!error && !non_stop && !get_remote_state_raw().waiting_for_stop_reply) {
    // The handler is deleted and the client cleared together, which leaves remote_is_async_p false
    // until the next remote_resume registers again.
    if (remote_desc) delete_file_handler(remote_desc->fd);
    async_client_callback = nullptr;
    return;
  }
  async_client_callback(error ? 1 : 0, async_client_context);
  // The client may have stopped watching or closed the line while it ran, so both are tested
  // afresh. Bytes already taken from the descriptor would not wake it again; the mark makes the
  // event loop come back for them.
  if (async_client_callback && remote_desc && remote_desc->buf_count > 0) {
    mark_async_event_handler(buffered_reply_token);
  }
}

// Starts watching the line for a client, or stops when the callback is null. Calling it while
// masked is an internal error, so callers ask remote_can_async_p first.
void remote_async(void (*callback)(int error, void *context), void *context) {
  if (!remote_async_mask_value) {
    internal_error(__FILE__, __LINE__, _("Calling remote_async when async is masked"));
  }
  // A closed line has nothing left to unregister, since remote_close has already deleted the
  // handler and cleared the client.
  if (!remote_desc) return;
  if (!callback) {
    if (async_client_callback) delete_file_handler(remote_desc->fd);
    async_client_callback = nullptr;
    async_client_context = nullptr;
    return;
  }
  async_client_callback = callback;
  async_client_context = context;
  // The token is made once and kept across connections; when it fires with no client set,
  // remote_async_ready does nothing.
  if (!buffered_reply_token) {
    buffered_reply_token = create_async_event_handler([] { remote_async_ready(false); });
  }
  add_file_handler(remote_desc->fd, remote_async_ready);
  // Bytes that were read ahead before the watch began would otherwise wait until the stub sent
  // something more.
  if (remote_desc->buf_count > 0) mark_async_event_handler(buffered_reply_token);
}

// Returns the previous mask so that a caller can put it back. While the mask is 0,
// remote_can_async_p is false and resumes do not register the line.
int remote_async_mask(int mask) {
  const int old = remote_async_mask_value;
  remote_async_mask_value = mask;
  return old;
}

// While a foreground command runs the program asynchronously the program owns the terminal: an
// interrupt asks the stub to stop it, from the event loop, and a second one gives up waiting.
bool program_owns_terminal = false;
// The signal handlers below only mark these tokens; the work itself runs later from the event
// loop, where sending packets and asking the user is possible.
async_signal_handler *interrupt_token = nullptr;
async_signal_handler *second_interrupt_token = nullptr;

void handle_remote_sigint(int);

// Steps back to the first-interrupt handler before marking, so interrupts alternate: the first
// asks for a stop, the second posts a quit request, and a third asks for a stop again.
void handle_remote_sigint_twice(int) {
  install_signal_handler(SIGINT, handle_remote_sigint);
  mark_async_signal_handler(second_interrupt_token);
}

void handle_remote_sigint(int) {
  install_signal_handler(SIGINT, handle_remote_sigint_twice);
  mark_async_signal_handler(interrupt_token);
}

// Goes through target_stop and not straight to the line, so the request takes the same path as any
// other stop. In all-stop mode remote_stop then sends the interrupt sequence.
void async_remote_interrupt() {
  if (remote_debug) fputs_unfiltered("remote_interrupt called\n", zox_stdlog);
  target_stop(inferior_ptid);
}

// Serves a second interrupt that arrives while the first is unanswered. It is reached from
// remote_wait_as and through second_interrupt_hook.
void async_remote_interrupt_twice() {
  if (remote_debug) fputs_unfiltered("remote_interrupt_twice called\n", zox_stdlog);
  target_terminal_ours();
  if (target_is_async_p()) {
    // The ordinary handler is restored before quitting, because the quit leaves this function and
    // the remote handlers would otherwise stay installed.
    install_signal_handler(SIGINT, handle_sigint);
    quit();
  }
  if (query(_("Interrupted while waiting for the program.\nGive up (and stop debugging it)? "))) {
    pop_target();
    quit();
  }
  // The user chose to go on waiting, so the terminal goes back to the program and the interrupted
  // wait resumes.
  target_terminal_inferior();
}

// The flag makes repeated calls harmless: the SIGINT handler is swapped on the first call and
// swapped back by the first remote_terminal_ours after it. Without the flag, a second call would
// also reset a pending second-interrupt handler.
void remote_terminal_inferior() {
  if (!target_async_permitted || program_owns_terminal) return;
  program_owns_terminal = true;
  install_signal_handler(SIGINT, handle_remote_sigint);
}

void remote_terminal_ours() {
  if (!target_async_permitted || !program_owns_terminal) return;
  install_signal_handler(SIGINT, handle_sigint);
  program_owns_terminal = false;
}

/// The event loop's news of the line, for run control.
void remote_inferior_event(int error, void *) {
  inferior_event_handler(error ? INF_EVENT_ERROR : INF_EVENT_REGISTER);
}

/// The layer that owns the line goes, wherever it lies in the stack: a layer above it (process
/// record) is not the one that lost its line, and with no layer of ours pushed there is none to go.
void unpush_remote_layer() {
  if (!unpush_target(&remote_ops)) unpush_target(&extended_remote_ops);
}

// Installed as the packet layer's hook for a line that failed. With remote_desc already null the
// layer has been closed, and there is nothing to take off.
void connection_lost() {
  if (remote_desc) unpush_remote_layer();
}

// Tears the connection down in dependency order. The handler needs the line's descriptor and so
// goes before the line; the state kept about stops, threads and the description is cleared even if
// no line was open.
void remote_close(bool) {
  if (remote_desc) {
    remote_terminal_ours();
    if (async_client_callback) delete_file_handler(remote_desc->fd);
    async_client_callback = nullptr;
    serial *line = remote_desc;
    // Cleared before the line is closed, so that code running during serial_close sees no
    // connection instead of a half-closed one.
    remote_desc = nullptr;
    serial_close(line);
  }
  discard_pending_stop_replies(-1);
  delete_stop_reply_event_sources();
  target_clear_description();
  remote_forget_threads();
  generic_mourn_inferior();
  init_thread_list();
  inferior_ptid = null_ptid;
}

/// A stub that traces while disconnected may hold a run and definitions from an earlier session:
/// they join the debugger's own.
void adopt_running_trace() {
  // Calls the entries of remote_ops directly, even for the extended layer, which works because
  // that layer takes them over unchanged in the copy.
  trace_status *status = current_trace_status();
  if (remote_ops.to_get_trace_status(status) == 1) {
    puts_filtered(_("Trace is already running on the target.\n"));
  }
  uploaded_tsv *variables = nullptr;
  // The list starts as null and goes by address to the upload and then to the merge, so a stub
  // that holds no variables leaves an empty list to merge.
  remote_ops.to_upload_trace_state_variables(&variables);
  merge_uploaded_trace_state_variables(&variables);
  uploaded_tp *tracepoints = nullptr;
  remote_ops.to_upload_tracepoints(&tracepoints);
  merge_uploaded_tracepoints(&tracepoints);
}

/// The end of the handshake in non-stop mode: the stops the stub holds are queued, the threads
/// that stopped are marked so, and the current thread is asked.
void start_non_stop(bool extended) {
  init_wait_for_inferior();
  // On entry the shared buffer must still hold the reply to "?". "OK" means that nothing is
  // stopped; other text is the first stop report, and the rest have to be asked for one by one.
  if (reply() != "OK") {
    set_pending_stop_reply(reply());
    remote_get_pending_stop_replies();
  }
  // Relies on the thread list that remote_start_remote fetched before it sent "?". Marking these
  // stops as requested keeps them from being taken for new events of the program.
  for (thread_info *thread = thread_list; thread; thread = thread->next) {
    if (peek_stop_reply(thread->id)) set_stop_requested(thread->id, true);
  }
  // From here on the line is watched: the queued stops, and those still to come, are reported
  // by the event loop.
  if (remote_can_async_p()) remote_async(remote_inferior_event, nullptr);
  // An extended connection may stand with no program, because one can be run or attached later. A
  // plain one has no way to start a program, so an empty list is an error there.
  if (thread_count() == 0) {
    if (extended) return;
    error(_("The target is not running (try extended-remote?)"));
  }
  set_general_thread(null_ptid);
  // minus_one_ptid is passed as the answer to give when the stub names no thread, which lets the
  // next test tell "no answer" from a real thread.
  inferior_ptid = remote_current_thread(minus_one_ptid);
  if (inferior_ptid == minus_one_ptid) {
    error(_("remote didn't report the current thread in non-stop mode"));
  }
  get_offsets();
}

// Performs the handshake in a fixed order: features first, since later steps depend on them, then
// acknowledgements, mode and description, and last the "?" that reports the program's state.
// Errors leave by exception, and remote_open_1 takes the layer off.
void remote_start_remote(bool from_tty, bool extended) {
  remote_state &rs = get_remote_state_raw();
  // Until the first stop is handed to run control an interrupt ends the handshake at once, even
  // in the middle of a wait for a reply; the layer is then taken off again.
  std::optional<immediate_quit_scope> quit_at_once(std::in_place);
  // In the protocol "+" acknowledges a packet, so a stub still waiting for an acknowledgement from
  // an earlier session stops resending before the first request goes out.
  if (serial_write(remote_desc, "+", 1) != 0) perror_with_name(_("putpkt: write failed"));
  if (interrupt_on_connect) send_interrupt_sequence();

  std::string features;
  if (!packet_disabled(PACKET_qSupported)) {
    const long length = exchange(extended ? "qSupported:multiprocess+" : "qSupported");
    if (length >= 0 && packet_check_result(reply()) == packet_result::error) {
      warning(_("Remote failure reply: %s"), reply().c_str());
    } else if (length > 0) {
      features = reply();
    }
  }
  // Parsed even when the text is empty because the stub failed, did not know the packet or was not
  // asked. The flags read below from rs are therefore settled in every case.
  remote_parse_supported(features);
  remote_supports_conditional_tracepoints = rs.cond_tracepoints;
  remote_supports_fast_tracepoints = rs.fast_tracepoints;
  packet_config &noack = remote_protocol_packets[PACKET_QStartNoAckMode];
  // Asked when the user forces it, or in automatic mode when the stub announced it. With the
  // setting off, or automatic and unannounced, acknowledgements stay on.
  if (noack.detect == auto_boolean_on ||
      (noack.detect == auto_boolean_auto && noack.support == packet_support::enabled)) {
    const long length = exchange("QStartNoAckMode");
    if (length >= 0 && packet_check_result(reply()) == packet_result::unknown) {
      // Even forced on, a packet that the stub does not know only leaves acknowledgements on.
      noack.support = packet_support::disabled;
    } else if (packet_ok(length, PACKET_QStartNoAckMode) == packet_result::ok) {
      // Set only after the "OK" was received, because the request and its reply are themselves
      // still exchanged with acknowledgements.
      rs.noack_mode = true;
    }
  }
  // Asks for extended mode. The reply is not examined, so a stub that does not know "!" is still
  // used through the extended layer.
  if (extended) exchange("!");
  target_find_description();

  if (non_stop) {
    if (!rs.non_stop_aware)
      error(_("Non-stop mode requested, but remote does not support non-stop"));
    if (exchange("QNonStop:1") < 0 || reply() != "OK") {
      error(_("Remote refused setting non-stop mode with: %s"), reply().c_str());
    }
    // The threads must be known before "?" is sent, because start_non_stop marks stops by walking
    // the thread list.
    remote_threads_info(&current_target);
  } else if (rs.non_stop_aware) {
    // A stub that knows both modes may still be in non-stop mode from an earlier session, so
    // all-stop is asked for explicitly. A stub that does not know the packet is not asked.
    if (exchange("QNonStop:0") < 0 || reply() != "OK") {
      error(_("Remote refused setting all-stop mode with: %s"), reply().c_str());
    }
  }

  if (exchange("?") < 0) error(_("Remote reply is too short: %s"), reply().c_str());
  if (non_stop) {
    start_non_stop(extended);
    return;
  }
  // "W" and "X" report a program that has exited or was killed by a signal. An extended connection
  // stays open for a later run or attach.
  if (reply().starts_with('W') || reply().starts_with('X')) {
    if (extended) return;
    error(_("The target is not running (try extended-remote?)"));
  }
  // Copied because the exchanges that follow reuse the shared buffer; the text is put back before
  // run control reads its first stop.
  const std::string stop = reply();
  set_continue_thread(minus_one_ptid);
  // A placeholder identity, which stays if the stub cannot name its current thread, so that a
  // thread can be added either way.
  inferior_ptid = magic_null_ptid;
  inferior_ptid = remote_current_thread(inferior_ptid);
  remote_add_inferior(inferior_ptid.pid, -1);
  add_thread_silent(inferior_ptid);
  get_offsets();
  if (target_current_description() == nullptr && remote_has_g_packet_guesses(target_zoxarch)) {
    // Now that something is stopped, the size of its register block may tell what it is.
    target_clear_description();
    target_find_description();
  }
  // Together with cached_wait_status this hands the saved stop to the first remote_wait_as, which
  // takes it from the buffer and does not read the line. Without it that wait would block for a
  // stop the stub has already reported.
  reply() = stop;
  rs.cached_wait_status = true;
  // Ends immediate quitting before start_remote, because from there on an interrupt has to go
  // through the normal wait and not break off run control halfway.
  quit_at_once.reset();
  start_remote(from_tty);
  if (target_has_execution() && symfile_objfile()) remote_check_symbols();
  if (rs.disconnected_tracing) adopt_running_trace();
}

// Opens the line, pushes the layer, clears what the last connection learnt and then shakes hands.
// Up to push_target a failure closes the line by hand; afterwards the layer must be taken off
// instead.
void remote_open_1(std::string_view name, bool from_tty, target_ops *layer, bool extended) {
  if (name.empty()) {
    error(_("To open a remote debug connection, you need to specify what\nserial device is "
            "attached to the remote system\n(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.)."));
  }
  if (remote_desc && !have_inferiors()) {
    if (from_tty && !query(_("Already connected to a remote target.  Disconnect? "))) {
      error(_("Still connected."));
    }
    pop_target();
  }
  target_preopen(from_tty);
  // Takes off the requested layer, and then whichever layer still holds a line. This covers
  // switching between "remote" and "extended-remote", so the two are not stacked on each other.
  unpush_target(layer);
  if (remote_desc) unpush_remote_layer();

  static bool warned_udp;
  if (name.starts_with("udp:") && !warned_udp) {
    warned_udp = true;
    warning(_("The remote protocol may be unreliable over UDP.\nSome events may be lost, "
              "rendering further debugging impossible."));
  }
  remote_desc = serial_open(name);
  if (!remote_desc) perror_with_name(name);
  if (baud_rate != -1 && serial_setbaudrate(remote_desc, baud_rate) != 0) {
    // serial_close may change errno, so the cause of the baud rate failure is kept aside for the
    // message.
    const int failure = errno;
    serial_close(remote_desc);
    remote_desc = nullptr;
    errno = failure;
    perror_with_name(name);
  }
  serial_raw(remote_desc);
  // Drops bytes that arrived before the handshake, which could otherwise be taken for the reply to
  // the first request.
  serial_flush_input(remote_desc);
  if (from_tty) printf_filtered(_("Remote debugging using %s\n"), std::string(name).c_str());
  push_target(layer);
  create_stop_reply_event_sources();

  remote_state &rs = get_remote_state_raw();
  // Everything from here to init_thread_list describes one stub. It must be cleared before the
  // handshake, which fills it again; values left over would make the debugger send packets that
  // the new stub may not know.
  rs.cached_wait_status = false;
  rs.explicit_packet_size = 0;
  rs.noack_mode = false;
  rs.multi_process_aware = false;
  rs.non_stop_aware = false;
  rs.waiting_for_stop_reply = false;
  rs.ctrlc_pending_p = false;
  rs.extended = extended;
  reset_packet_configs();
  remote_fileio_reset();
  reset_remote_thread_state();
  reset_finished_qxfer();
  discard_pending_stop_replies(-1);
  support_vcont_t = false;
  remote_supports_conditional_tracepoints = remote_supports_fast_tracepoints = false;
  reset_remote_watchpoint_support();
  reset_remote_arch_states();
  // Makes the layout anew straight after the reset, so a layout that shrank to a shorter register
  // block on the last connection is not carried over.
  get_remote_arch_state();
  init_thread_list();

  try {
    remote_start_remote(from_tty, extended);
  } catch (...) {
    // The line may have been lost during the handshake, which has then already taken the layer
    // off. The exception goes on to the caller either way.
    if (remote_desc) unpush_remote_layer();
    throw;
  }
}

void remote_open(std::string_view args, bool from_tty) {
  remote_open_1(args, from_tty, &remote_ops, false);
}

void extended_remote_open(std::string_view args, bool from_tty) {
  remote_open_1(args, from_tty, &extended_remote_ops, true);
}

// Only the message depends on `extended`. What becomes of the connection is decided by the layer's
// own mourn: the plain one is taken off the stack, while the extended one stays for another
// program.
void remote_detach_1(std::string_view args, bool from_tty, bool extended) {
  if (!args.empty()) error(_("Argument given to \"detach\" when remotely debugging."));
  if (!target_has_execution()) error(_("No process to detach from."));
  const int pid = inferior_ptid.pid;
  char body[32];
  if (remote_multi_process_p()) {
    // The process number goes out in hex, so process 4660 is detached with "D;1234". Without the
    // multiprocess extension the bare "D" means the one program there is.
    std::snprintf(body, sizeof body, "D;%x", pid);
  } else {
    std::snprintf(body, sizeof body, "D");
  }
  if (exchange(body) < 0) error(_("Can't detach process."));
  if (reply().empty()) error(_("Remote doesn't know how to detach"));
  if (reply() != "OK") error(_("Can't detach process."));
  if (from_tty) {
    if (remote_multi_process_p()) {
      printf_filtered(_("Detached from remote %s.\n"), target_pid_to_str(pid_to_ptid(pid)).c_str());
    } else if (extended) {
      puts_filtered(_("Detached from remote process.\n"));
    } else {
      puts_filtered(_("Ending remote debugging.\n"));
    }
  }
  // Stops still queued for this process are dropped before mourning, so that a later wait does not
  // report events of a program no longer under control.
  discard_pending_stop_replies(pid);
  target_mourn_inferior();
}

void remote_detach(target_ops *, std::string_view args, bool from_tty) {
  remote_detach_1(args, from_tty, false);
}

void extended_remote_detach(target_ops *, std::string_view args, bool from_tty) {
  remote_detach_1(args, from_tty, true);
}

void remote_mourn_1(target_ops *layer) {
  unpush_target(layer);
  generic_mourn_inferior();
}

// Sends no packet to the stub and takes off the layer it was called on. An extended connection
// therefore ends here too, unlike in its own mourn.
void remote_disconnect(target_ops *self, std::string_view args, bool from_tty) {
  if (!args.empty()) error(_("Argument given to \"disconnect\" when remotely debugging."));
  remote_mourn_1(self);
  if (from_tty) puts_filtered(_("Ending remote debugging.\n"));
}

/// Probes the stub's vCont; it is used only when it knows all four of "c", "C", "s" and "S".
void remote_vcont_probe() {
  // The reply lists the actions known, as in "vCont;c;C;s;S;t". Here all four required ones are
  // found and "t" is noted separately, because remote_stop needs it even though resuming does not.
  const long length = exchange("vCont?");
  std::string &text = reply();
  if (length >= 0 && text.starts_with("vCont")) {
    bool seen_s = false, seen_S = false, seen_c = false, seen_C = false;
    support_vcont_t = false;
    size_t pos = 5;
    while (pos < text.size() && text[pos] == ';') {
      const char action = pos + 1 < text.size() ? text[pos + 1] : '\0';
      // An action counts only when its letter stands alone, followed by ";" or the end. In
      // "vCont;cx;s" the first entry is not taken for "c".
      const bool alone = pos + 2 >= text.size() || text[pos + 2] == ';';
      if (alone) {
        seen_s |= action == 's';
        seen_S |= action == 'S';
        seen_c |= action == 'c';
        seen_C |= action == 'C';
        support_vcont_t |= action == 't';
      }
      pos = text.find(';', pos + 1);
      if (pos == std::string::npos) break;
    }
    // Emptying the reply makes it look like that of an unknown packet, so packet_ok below records
    // vCont as unsupported and resumes use the older packets.
    if (!(seen_s && seen_S && seen_c && seen_C)) text.clear();
  }
  packet_ok(length, PACKET_vCont);
}

// Builds one action with the threads it applies to. Stepping with signal 5 gives ";S05", and
// continuing process 4660 as a whole gives ";c:p1234.-1". minus_one_ptid adds no suffix, which
// means every thread without an earlier action.
std::string append_resumption(ptid which, bool step, target_signal sig) {
  char action[8];
  if (step && sig != TARGET_SIGNAL_0) {
    std::snprintf(action, sizeof action, ";S%02x", static_cast<int>(sig) & 0xff);
  } else if (step) {
    std::snprintf(action, sizeof action, ";s");
  } else if (sig != TARGET_SIGNAL_0) {
    std::snprintf(action, sizeof action, ";C%02x", static_cast<int>(sig) & 0xff);
  } else {
    std::snprintf(action, sizeof action, ";c");
  }
  std::string text = action;
  if (remote_multi_process_p() && which.lwp == 0 && which.tid == 0 && which != minus_one_ptid) {
    text += ":p" + hexnumstr(static_cast<uint64_t>(which.pid)) + ".-1";
  } else if (which != minus_one_ptid) {
    text += ":" + write_ptid(which);
  }
  return text;
}

/// Resumes with vCont; false when the stub does not know it.
bool remote_vcont_resume(ptid which, bool step, target_signal sig) {
  if (remote_protocol_packets[PACKET_vCont].support == packet_support::unknown) {
    remote_vcont_probe();
  }
  if (packet_disabled(PACKET_vCont)) return false;
  std::string body = "vCont";
  // No real thread identity is known here, so the action is sent for all threads and the
  // placeholder does not appear in the packet.
  if (which == magic_null_ptid) {
    body += append_resumption(minus_one_ptid, step, sig);
  } else if (which == minus_one_ptid || (which.lwp == 0 && which.tid == 0)) {
    // The step or signal belongs to the current thread, and the others just continue. A stub uses
    // the leftmost action that matches a thread, so the specific action must come first: stepping
    // gives "vCont;s:T;c", with T the current thread.
    if (step || sig != TARGET_SIGNAL_0) body += append_resumption(inferior_ptid, step, sig);
    body += append_resumption(which, false, TARGET_SIGNAL_0);
  } else {
    body += append_resumption(which, step, sig);
  }
  if (static_cast<long>(body.size()) >= get_remote_packet_size()) {
    internal_error(__FILE__, __LINE__, _("%s: Assertion `%s' failed."), "remote_vcont_resume",
                   "strlen (rs->buf) < get_remote_packet_size ()");
  }
  if (non_stop) {
    // A non-stop stub answers the request at once with "OK" and reports stops later as
    // notifications.
    if (exchange(body) < 0 || reply() != "OK") {
      error(_("Unexpected vCont reply in non-stop mode: %s"), reply().c_str());
    }
  } else {
    // In all-stop mode the reply to this packet is the next stop itself, so it is left for
    // remote_wait_as. Reading it here would block until the program stops.
    putpkt(body);
  }
  return true;
}

// Tries vCont first when going forward and falls back to "c", "C", "s" and "S". The older packets
// name no thread, so the thread is chosen beforehand with set_continue_thread.
void remote_resume(target_ops *, ptid which, bool step, target_signal sig) {
  last_sent_signal = sig;
  last_sent_step = step;
  if (execution_direction == EXEC_REVERSE) {
    set_continue_thread(which == minus_one_ptid ? any_thread_ptid : which);
    if (sig != TARGET_SIGNAL_0 && info_verbose) {
      warning(_(" - Can't pass signal %d to target in reverse: ignored.\n"), static_cast<int>(sig));
    }
    // The reverse packets have no form that carries a signal, and there is no substitute for them,
    // so a disabled one is an error here and not a fallback.
    if (step && packet_disabled(PACKET_bs)) error(_("Remote reverse-step not supported."));
    if (!step && packet_disabled(PACKET_bc)) error(_("Remote reverse-continue not supported."));
    putpkt(step ? "bs" : "bc");
  } else if (!remote_vcont_resume(which, step, sig)) {
    set_continue_thread(which == minus_one_ptid ? any_thread_ptid : which);
    char body[8];
    if (sig != TARGET_SIGNAL_0) {
      // The signal is two hex digits: continuing with signal 11 sends "C0b", and stepping with it
      // sends "S0b".
      std::snprintf(body, sizeof body, "%c%02x", step ? 'S' : 'C', static_cast<int>(sig) & 0xff);
    } else {
      std::snprintf(body, sizeof body, "%c", step ? 's' : 'c');
    }
    putpkt(body);
  }
  // Tells remote_async_ready that incoming data is a stop worth fetching; without it the handler
  // would take the line out of the event loop. In non-stop mode the line is watched regardless.
  if (!non_stop) get_remote_state_raw().waiting_for_stop_reply = true;
  if (remote_can_async_p()) remote_async(remote_inferior_event, nullptr);
}

/// Prints the program's console output carried by an "O" packet.
void remote_console_output(std::string_view hex) {
  std::string text;
  // Two hex digits make one byte, so "4869" prints "Hi". The bound drops an odd digit at the end,
  // and "48694" prints the same.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    text += static_cast<char>((fromhex(hex[i]) << 4) | fromhex(hex[i + 1]));
  }
  fputs_unfiltered(text, zox_stdtarg);
  // Output often comes in pieces without a newline, so it is flushed to show as it arrives.
  zox_flush(zox_stdtarg);
}

/// Turns a parsed stop into the debugger's event: the thread that stopped gets the registers
/// the stub sent with it, and is noticed if it is new.
ptid process_stop_reply(stop_reply &stop, target_waitstatus &status) {
  status = stop.ws;
  // A stub need not name the thread that stopped; the stop is then taken to belong to the current
  // one.
  const ptid which = stop.id == null_ptid ? inferior_ptid : stop.id;
  if (status.kind != TARGET_WAITKIND_EXITED && status.kind != TARGET_WAITKIND_SIGNALLED) {
    // The thread is added before its registers are supplied and its core is recorded, since both
    // are kept under its identity. An exit skips all of this, as no thread remains to describe.
    remote_notice_new_inferior(which, false);
    if (!stop.regcache.empty()) {
      regcache *regs = get_thread_arch_regcache(which, target_zoxarch);
      for (const cached_reg &reg : stop.regcache)
        regcache_raw_supply(regs, reg.num, reg.data.data());
    }
    remote_note_watchpoint_stop(stop.stopped_by_watchpoint, stop.watch_data_address);
    remote_record_core(which, stop.core);
  }
  return which;
}

// The first read only polls. The wait becomes a blocking one when nothing was queued and the
// caller did not ask to return at once. Stops come out of the queue, not from the text just read.
ptid remote_wait_ns(ptid which, target_waitstatus &status, int options) {
  remote_state &rs = get_remote_state_raw();
  bool forever = false;
  for (;;) {
    const long length = getpkt_or_notif_sane(rs.buf, forever);
    if (length >= 0) {
      if (rs.buf.starts_with('E')) {
        warning(_("Remote failure reply: %s"), rs.buf.c_str());
      } else if (rs.buf.starts_with('O')) {
        remote_console_output(std::string_view(rs.buf).substr(1));
      } else {
        warning(_("Invalid remote reply: %s"), rs.buf.c_str());
      }
    }
    // A notification announces only the first of possibly several stops, so the rest are fetched
    // before the queue is searched.
    if (have_pending_stop_reply()) remote_get_pending_stop_replies();
    stop_reply stop;
    if (queued_stop_reply(which, stop)) return process_stop_reply(stop, status);
    if (options & TARGET_WNOHANG) {
      status.kind = TARGET_WAITKIND_IGNORE;
      return minus_one_ptid;
    }
    forever = true;
  }
}

// Reads replies until one is a real event. Console output and file requests arrive in between and
// are served on the way, with status left at "ignore" so that the loop goes on.
ptid remote_wait_as(ptid which, target_waitstatus &status, int options) {
  remote_state &rs = get_remote_state_raw();
  for (;;) {
    status.kind = TARGET_WAITKIND_IGNORE;
    status.integer = 0;
    stop_reply queued;
    if (queued_stop_reply(which, queued)) return process_stop_reply(queued, status);
    // The first interrupt asks the stub to stop the program; one that comes while the stub has
    // not answered it asks the user whether to give up waiting. One that came before the wait
    // began has no read to break, so it is looked for first.
    auto pass_interrupt_on = [&] {
      if (!quit_flag) return;
      quit_flag = 0;
      // The flag records that a stop was already requested and not yet answered, which is what
      // makes this interrupt the second one.
      if (rs.ctrlc_pending_p) {
        async_remote_interrupt_twice();
        return;
      }
      rs.ctrlc_pending_p = true;
      send_interrupt_sequence();
    };
    // The buffer already holds the stop saved by the handshake or by an attach. The flag is
    // cleared at once, so the next pass reads the line.
    if (rs.cached_wait_status) {
      rs.cached_wait_status = false;
    } else {
      pass_interrupt_on();
      if (getpkt_sane(rs.buf, true) < 0) {
        // A failed read may be one that an interrupt broke off. The interrupt is passed on and the
        // read begins again, so the stub's answer to it is still awaited.
        pass_interrupt_on();
        continue;
      }
    }
    // Forgets the last stop's watchpoint before the new one is examined; process_stop_reply sets
    // it again if this stop was caused by one.
    remote_note_watchpoint_stop(false, 0);
    rs.waiting_for_stop_reply = false;
    // Copied because serving a request below may send packets, and that reuses the shared buffer.
    const std::string text = rs.buf;
    // File requests and console output do not answer an interrupt, so it stays outstanding through
    // them. Other replies settle it, and the next interrupt counts as a first one.
    if (!text.starts_with('F') && !text.starts_with('O')) rs.ctrlc_pending_p = false;
    ptid event = minus_one_ptid;
    switch (text.empty() ? '\0' : text[0]) {
    case 'E':
      warning(_("Remote failure reply: %s"), text.c_str());
      // Reported as a stop without a signal, so that run control gets the program back instead of
      // waiting for an event that may not come.
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = TARGET_SIGNAL_0;
      return inferior_ptid;
    case 'F':
      // The request is told of an outstanding interrupt so that it can answer accordingly, and
      // with that the interrupt counts as delivered. The program then runs on, so the wait for its
      // stop continues.
      remote_fileio_request(text, rs.ctrlc_pending_p);
      rs.ctrlc_pending_p = false;
      rs.waiting_for_stop_reply = true;
      break;
    case 'T':
    case 'S':
    case 'X':
    case 'W': {
      stop_reply stop = remote_parse_stop_reply(text);
      event = process_stop_reply(stop, status);
      break;
    }
    case 'O':
      remote_console_output(std::string_view(text).substr(1));
      rs.waiting_for_stop_reply = true;
      break;
    case '\0':
      // An empty reply means an unknown packet, here the resume with a signal. It is repeated
      // without the signal, and clearing the signal first means that a second empty reply falls
      // through to the warning instead of repeating the resume again.
      if (last_sent_signal != TARGET_SIGNAL_0) {
        printf_filtered(_("Can't send signals to this remote system.  %s not sent.\n"),
                        target_signal_to_name(last_sent_signal));
        last_sent_signal = TARGET_SIGNAL_0;
        putpkt(last_sent_step ? "s" : "c");
        rs.waiting_for_stop_reply = true;
        break;
      }
      [[fallthrough]];
    default:
      warning(_("Invalid remote reply: %s"), text.c_str());
      rs.waiting_for_stop_reply = true;
      break;
    }
    if (status.kind == TARGET_WAITKIND_IGNORE) {
      // Returning here leaves waiting_for_stop_reply set by the cases above, so the event loop
      // keeps fetching from the line.
      if (options & TARGET_WNOHANG) return minus_one_ptid;
      continue;
    }
    // The stub makes the thread that stopped its current one, and recording that can spare a later
    // selection. After an exit there is no such thread, so the record is cleared.
    if (status.kind == TARGET_WAITKIND_EXITED || status.kind == TARGET_WAITKIND_SIGNALLED) {
      record_currthread(minus_one_ptid);
    } else {
      record_currthread(event);
    }
    return event;
  }
}

ptid remote_wait(target_ops *, ptid which, target_waitstatus &status, int options) {
  const ptid event =
      non_stop ? remote_wait_ns(which, status, options) : remote_wait_as(which, status, options);
  // One call returns one event. Marking the queue brings the event loop back for stops that are
  // still in it, for which the line itself would show no new data.
  if (remote_can_async_p()) mark_queued_stop_replies();
  return event;
}

/// A "Z0" or "z0" request: the address as the stub's memory packets carry it, the length in
/// decimal.
std::string breakpoint_body(char letter, CORE_ADDR address, int length) {
  // With an address that fits the stub's width, inserting 4 bytes at 0x8000 gives "Z0,8000,4"; the
  // address is in hex and the length in decimal.
  return std::string(1, letter) + "0," + hexnumstr(remote_address_masked(address)) + "," +
         std::to_string(length);
}

// Offers the breakpoint to the stub first. Only an unknown packet leads on to writing the
// instruction into memory; an error from a stub that knows "Z0" is final and returns -1.
int remote_insert_breakpoint(zoxarch *arch, bp_placement *placement) {
  if (!packet_disabled(PACKET_Z0)) {
    CORE_ADDR address = placement->placed_address;
    int length = 0;
    // May move the address and sets the length, both according to the architecture's breakpoint
    // instruction, so the values sent can differ from those in the placement on entry.
    zoxarch_breakpoint_from_pc(arch, &address, &length);
    const long got = exchange(breakpoint_body('Z', address, length));
    switch (packet_ok(got, PACKET_Z0)) {
    case packet_result::ok:
      // The stub holds the breakpoint where it was asked to; no instruction of ours is in
      // memory, so nothing is hidden from reads.
      placement->placed_address = remote_address_masked(address);
      placement->placed_size = length;
      placement->shadow_len = 0;
      return 0;
    case packet_result::error: return -1;
    case packet_result::unknown: break;
    }
  }
  return memory_insert_breakpoint(arch, placement);
}

int remote_remove_breakpoint(zoxarch *arch, bp_placement *placement) {
  // Uses the same test as insertion: a stub that did not know "Z0" has had it disabled by then, so
  // a breakpoint written to memory is also removed from memory. The address and length are those
  // recorded when it was inserted.
  if (!packet_disabled(PACKET_Z0)) {
    const long got =
        exchange(breakpoint_body('z', placement->placed_address, placement->placed_size));
    // Any reply that begins with "E" refuses; an empty one counts as removed. A reply that
    // never came leaves the breakpoint in place as far as anyone knows.
    return got < 0 || reply().starts_with('E') ? 1 : 0;
  }
  return memory_remove_breakpoint(arch, placement);
}

// The "k" packet has no reply to wait for, and the line may close as soon as the stub acts on it.
void remote_kill(target_ops *) {
  try {
    putpkt("k");
  } catch (const zox_error &) {
    // The stub may be gone already; killing is then done.
  }
  // A line that closed under the request took the target, and the program with it.
  if (!remote_desc) return;
  target_mourn_inferior();
}

void remote_mourn(target_ops *) {
  // Breakpoints are removed while a layer is still pushed, because doing so sends packets over the
  // line.
  remove_breakpoints();
  unpush_target(&remote_ops);
  unpush_target(&extended_remote_ops);
  generic_mourn_inferior();
}

void remote_files_info(target_ops *) {
  puts_filtered(_("Debugging a target over a serial line.\n"));
}

// Asks for a stop without waiting for it. All-stop mode sends the interrupt sequence and non-stop
// mode sends "vCont;t"; the stop itself is reported through the wait functions.
void remote_stop(ptid which) {
  if (!remote_desc) return;
  remote_state &rs = get_remote_state_raw();
  if (remote_debug) fputs_unfiltered("remote_stop called\n", zox_stdlog);
  if (!non_stop) {
    rs.ctrlc_pending_p = true;
    // The program is already stopped and its report is in the buffer, so an interrupt sent now
    // would reach a stub that is running nothing.
    if (rs.cached_wait_status) return;
    send_interrupt_sequence();
    return;
  }
  // support_vcont_t is false from the open until the probe, so without this a stop requested
  // before the first resume would be refused wrongly.
  if (remote_protocol_packets[PACKET_vCont].support == packet_support::unknown) {
    remote_vcont_probe();
  }
  if (!support_vcont_t) error(_("Remote server does not support stopping threads"));
  std::string body = "vCont;t";
  const bool process = which.lwp == 0 && which.tid == 0;
  // No suffix is added for all threads, or for a process when the stub cannot name one; the bare
  // "vCont;t" then stops everything.
  if (which != minus_one_ptid && !(process && !remote_multi_process_p())) {
    if (process) {
      body += ":p" + hexnumstr(static_cast<uint64_t>(which.pid)) + ".-1";
    } else {
      // This thread has already stopped and its report is queued, so there is nothing to ask for.
      if (peek_stop_reply(which)) return;
      body += ":" + write_ptid(which);
    }
  }
  if (exchange(body) < 0 || reply() != "OK") {
    error(_("Stopping %s failed: %s"), target_pid_to_str(which).c_str(), reply().c_str());
  }
}

// Unlike the plain layer's mourn, this one leaves the layer pushed and the line open. State about
// the pending stop, queued events and the current thread is cleared, so that the next program
// starts without it.
void extended_remote_mourn(target_ops *) {
  get_remote_state_raw().waiting_for_stop_reply = false;
  discard_pending_stop_replies(inferior_ptid.pid);
  record_currthread(minus_one_ptid);
  remove_breakpoints();
  generic_mourn_inferior();
  if (!have_inferiors() && !remote_multi_process_p()) {
    // A stub that restarts the program by itself has it stopped again.
    if (exchange("?") >= 0 && (reply().starts_with('S') || reply().starts_with('T'))) {
      inferior_ptid = magic_null_ptid;
    }
  }
}

void extended_remote_kill(target_ops *) {
  const int pid = inferior_ptid.pid;
  if (!packet_disabled(PACKET_vKill)) {
    char body[32];
    std::snprintf(body, sizeof body, "vKill;%x", pid);
    const long length = exchange(body);
    if (packet_ok(length, PACKET_vKill) == packet_result::ok) {
      target_mourn_inferior();
      return;
    }
    // If the packet is still enabled, the stub knows it and refused, which is an error. If
    // packet_ok has just disabled it, control goes on to the older "k".
    if (!packet_disabled(PACKET_vKill)) error(_("Can't kill process"));
  }
  // "k" cannot say which process is meant, so it is not used with a stub that may hold several.
  if (remote_multi_process_p()) error(_("Can't kill process"));
  putpkt("k");
  target_mourn_inferior();
}

void extended_remote_attach(target_ops *self, std::string_view args, bool from_tty) {
  if (args.empty()) error_no_arg(_("process-id to attach"));
  const std::string text(args);
  char *end;
  // Base 0 accepts the usual prefixes: "0x10" is 16 and "010" is 8. The packet carries the number
  // in hex, so either way of writing process 16 gives "vAttach;10".
  const long pid = std::strtol(text.c_str(), &end, 0);
  if (pid == 0 && end == text.c_str()) error(_("Illegal process-id: %s."), text.c_str());
  if (packet_disabled(PACKET_vAttach)) {
    error(_("This target does not support attaching to a process"));
  }
  char body[32];
  std::snprintf(body, sizeof body, "vAttach;%x", static_cast<unsigned>(pid));
  const long length = exchange(body);
  const std::string name = target_pid_to_str(pid_to_ptid(static_cast<int>(pid)));
  std::string stop;
  if (packet_ok(length, PACKET_vAttach) == packet_result::ok) {
    if (from_tty) printf_unfiltered(_("Attached to %s\n"), name.c_str());
    if (!non_stop) {
      // In all-stop mode the reply to the attach is the stop report itself. It is kept here
      // because asking for the current thread reuses the buffer.
      stop = reply();
    } else if (reply() != "OK") {
      error(_("Attaching to %s failed with: %s"), name.c_str(), reply().c_str());
    }
  } else if (packet_disabled(PACKET_vAttach)) {
    // The packet was still enabled before the request, so being disabled now means that this reply
    // showed the stub does not know it. A refusal goes to the next branch.
    error(_("This target does not support attaching to a process"));
  } else {
    error(_("Attaching to %s failed"), name.c_str());
  }
  set_current_inferior(remote_add_inferior(static_cast<int>(pid), 1));
  inferior_ptid = pid_to_ptid(static_cast<int>(pid));
  if (non_stop) {
    remote_threads_info(self);
    // The process number alone names no thread, so one of the process's listed threads becomes the
    // current one. If none was listed, the process identity stays.
    if (thread_info *first = any_thread_of_process(static_cast<int>(pid))) {
      inferior_ptid = first->id;
    }
    record_currthread(minus_one_ptid);
  } else {
    inferior_ptid = remote_current_thread(inferior_ptid);
    add_thread_silent(inferior_ptid);
    // As after the handshake, the saved stop goes back into the buffer and is marked as cached, so
    // the next wait reports it without reading the line.
    reply() = stop;
    get_remote_state_raw().cached_wait_status = true;
  }
}

// The program that "run" starts on the stub's side. When empty, "vRun" is sent with an empty name
// and the choice is left to the stub.
std::string remote_exec_file;

void extended_remote_create_inferior(target_ops *, std::string_view, std::string_view args,
                                     const std::vector<std::string> &, bool) {
  bool started = false;
  if (!packet_disabled(PACKET_vRun)) {
    const long size = get_remote_packet_size();
    std::string body = "vRun;";
    // Five characters for "vRun;" and two hex digits per byte of the name. With a packet size of
    // 400, a name of 197 bytes needs 399 and passes, while one of 198 needs 401 and is refused.
    if (5 + 2 * static_cast<long>(remote_exec_file.size()) >= size) {
      error(_("Remote file name too long for run packet"));
    }
    body += bin2hex(remote_exec_file);
    for (const std::string &word : zox_buildargv(args)) {
      // Each word costs two digits per byte and one more character for its ";".
      if (2 * static_cast<long>(word.size()) + 1 + static_cast<long>(body.size()) >= size) {
        error(_("Argument list too long for run packet"));
      }
      body += ";" + bin2hex(word);
    }
    const long length = exchange(body);
    if (packet_ok(length, PACKET_vRun) == packet_result::ok) {
      started = true;
    } else if (!packet_disabled(PACKET_vRun)) {
      if (remote_exec_file.empty()) {
        error(_("Running the default executable on the remote target failed; try \"set remote "
                "exec-file\"?"));
      }
      error(_("Running \"%s\" on the remote target failed"), remote_exec_file.c_str());
    }
  }
  if (!started) {
    // "R0" carries neither a file name nor arguments, so a request that needs them is refused
    // instead of starting something else.
    if (!remote_exec_file.empty()) {
      error(_("Remote target does not support \"set remote exec-file\""));
    }
    if (!args.empty()) error(_("Remote target does not support \"set args\" or run <ARGS>"));
    // No reply is read for this packet. The program starts again, so the file request state of the
    // previous run is reset with it.
    putpkt("R0");
    remote_fileio_reset();
  }
  // The thread list and wait state are cleared only when no other program is live, since clearing
  // them would lose the threads of the others.
  if (!have_inferiors()) {
    init_thread_list();
    init_wait_for_inferior();
  }
  inferior_ptid = magic_null_ptid;
  inferior_ptid = remote_current_thread(inferior_ptid);
  // A new program is stopped at its start, not in the quiet stop of a connection's handshake.
  remote_add_inferior(inferior_ptid.pid, 0)->stop_soon = NO_STOP_QUIETLY;
  add_thread_silent(inferior_ptid);
  get_offsets();
}

void packet_command(std::string_view text, bool) {
  if (!remote_desc) error(_("command can only be used with remote target"));
  if (text.empty()) error(_("remote-packet command requires packet text as argument"));
  puts_filtered("sending: \"");
  fputstr_filtered(text, '"', zox_stdout);
  puts_filtered("\"\n");
  putpkt(text);
  // The reply lands in the shared buffer like any other, and the length is not checked. The
  // exchange bypasses the packet settings, so nothing is recorded about what the stub supports.
  getpkt_sane(reply(), false);
  puts_filtered("received: \"");
  fputstr_filtered(reply(), '"', zox_stdout);
  puts_filtered("\"\n");
}

// One direction of the two is enough here; remote_resume checks the packet for the particular
// request and reports the missing one.
int remote_can_execute_reverse() {
  return static_cast<int>(remote_protocol_packets[PACKET_bc].support == packet_support::enabled ||
                          remote_protocol_packets[PACKET_bs].support == packet_support::enabled);
}

int remote_supports_multi_process() { return static_cast<int>(remote_multi_process_p()); }

// Speaks for this layer and not for the stub, whose own support is checked in the handshake, where
// asking for non-stop mode without it is an error.
int remote_supports_non_stop() { return 1; }

// Fills the table for the plain layer, while the trace and watchpoint entries come from their own
// helpers. An entry added here also reaches the extended layer, unless it is replaced after the
// copy.
void fill_remote_ops(target_ops &ops) {
  ops.to_shortname = "remote";
  ops.to_longname = "Remote serial target in zox-specific protocol";
  ops.to_doc = "Use a remote computer via a serial line, using a zox-specific protocol.\n"
               "Specify the serial device it is connected to\n"
               "(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).";
  ops.to_open = remote_open;
  ops.to_close = remote_close;
  ops.to_detach = remote_detach;
  ops.to_disconnect = remote_disconnect;
  ops.to_resume = remote_resume;
  ops.to_wait = remote_wait;
  ops.to_fetch_registers = remote_fetch_registers;
  ops.to_store_registers = remote_store_registers;
  ops.to_prepare_to_store = remote_prepare_to_store;
  ops.to_read_description = remote_read_description;
  ops.deprecated_xfer_memory = remote_xfer_memory;
  ops.to_files_info = remote_files_info;
  ops.to_insert_breakpoint = remote_insert_breakpoint;
  ops.to_remove_breakpoint = remote_remove_breakpoint;
  ops.to_kill = remote_kill;
  ops.to_load = generic_load;
  ops.to_mourn_inferior = remote_mourn;
  ops.to_thread_alive = remote_thread_alive;
  ops.to_pid_to_str = remote_pid_to_str;
  ops.to_find_new_threads = remote_threads_info;
  ops.to_extra_thread_info = remote_threads_extra_info;
  ops.to_core_of_thread = remote_core_of_thread;
  ops.to_get_thread_local_address = remote_get_thread_local_address;
  ops.to_can_execute_reverse = remote_can_execute_reverse;
  ops.to_supports_multi_process = remote_supports_multi_process;
  ops.to_supports_non_stop = remote_supports_non_stop;
  ops.to_stop = remote_stop;
  ops.to_can_async_p = remote_can_async_p;
  ops.to_is_async_p = remote_is_async_p;
  ops.to_async = remote_async;
  ops.to_async_mask = remote_async_mask;
  ops.to_terminal_inferior = remote_terminal_inferior;
  ops.to_terminal_ours = remote_terminal_ours;
  ops.to_rcmd = remote_rcmd;
  ops.to_xfer_partial = remote_xfer_partial;
  ops.to_memory_map = remote_memory_map;
  ops.to_flash_erase = remote_flash_erase;
  ops.to_flash_done = remote_flash_done;
  ops.to_search_memory = remote_search_memory;
  ops.to_log_command = serial_log_command;
  ops.to_stratum = stratum_process;
  ops.to_has_all_memory = default_child_has_all_memory;
  ops.to_has_memory = default_child_has_memory;
  ops.to_has_stack = default_child_has_stack;
  ops.to_has_registers = default_child_has_registers;
  ops.to_has_execution = default_child_has_execution;
  fill_remote_trace_ops(ops);
  fill_remote_watchpoint_ops(ops);
  ops.to_magic = OPS_MAGIC;
}

}  // namespace

// Runs once at startup. The tokens are created here, ahead of any connection, because the SIGINT
// handlers that mark them are installed only when a program gets the terminal.
void _initialize_remote() {
  initialize_remote_registers();
  remote_connection_lost = connection_lost;
  handle_notification = remote_handle_notification;
  remote_input_buffered = [] {
    // Both are tested because the token does not exist until the first remote_async, and without a
    // client there is nobody to hand the buffered bytes to.
    if (async_client_callback && buffered_reply_token)
      mark_async_event_handler(buffered_reply_token);
  };
  interrupt_token = create_async_signal_handler(async_remote_interrupt);
  second_interrupt_token =
      create_async_signal_handler([] { inferior_event_handler(INF_EVENT_QUIT_REQUEST); });
  second_interrupt_hook = async_remote_interrupt_twice;
  observer_attach_new_objfile([](objfile *) {
    // New symbols may answer lookups that the stub could not complete earlier, so they are offered
    // again while a line is open.
    if (remote_desc) remote_check_symbols();
  });
  fill_remote_ops(remote_ops);
  add_target(&remote_ops);
  // The copy must come after the table is filled and before the replacements below; otherwise the
  // extended layer would lack entries or lose its own.
  extended_remote_ops = remote_ops;
  extended_remote_ops.to_shortname = "extended-remote";
  extended_remote_ops.to_longname = "Extended remote serial target in zox-specific protocol";
  extended_remote_ops.to_doc =
      "Use a remote computer via a serial line, using a zox-specific protocol.\n"
      "Specify the serial device it is connected to (e.g. /dev/ttya).";
  extended_remote_ops.to_open = extended_remote_open;
  extended_remote_ops.to_create_inferior = extended_remote_create_inferior;
  extended_remote_ops.to_mourn_inferior = extended_remote_mourn;
  extended_remote_ops.to_detach = extended_remote_detach;
  extended_remote_ops.to_attach = extended_remote_attach;
  extended_remote_ops.to_kill = extended_remote_kill;
  add_target(&extended_remote_ops);
  initialize_packet_configs();
  initialize_compare_sections();
  initialize_remote_interrupt();
  initialize_memory_packet_size();
  initialize_remote_memory();
  initialize_remote_watchpoint_limits(remote_set_cmdlist, remote_show_cmdlist);
  add_cmd("packet", class_maintenance, packet_command,
          _("Send an arbitrary packet to a remote target.\n   maintenance packet TEXT\nIf ZOX is "
            "talking to an inferior via the ZOX serial protocol, then\nthis command sends the "
            "string TEXT to the inferior, and displays the\nresponse packet.  ZOX supplies the "
            "initial `$' character, and the\nterminating `#' character and checksum."),
          maintenancelist);
  initialize_remote_file_commands();
  add_setshow_string_noescape_cmd("exec-file", class_files, remote_exec_file, remote_set_cmdlist,
                                  remote_show_cmdlist,
                                  {.set_doc = _("Set the remote pathname for \"run\""),
                                   .show_doc = _("Show the remote pathname for \"run\"")});
  initialize_remote_fileio(remote_set_cmdlist, remote_show_cmdlist);
}
