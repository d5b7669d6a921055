/*
 * Drives the event loop with real pipes and timers, and checks the order in which handlers,
 * observers and cleanups run. The fixture gives each test a pipe and diverts the standard streams
 * into memory. Handlers add one character each to a shared string, so a comparison with that
 * string checks both which of them ran and in what order. Tests of the loop register their sources
 * first and then turn it until enough characters have arrived or no source is left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "pallum/files.h"
#include "pallum/scope.h"
#include "zox/base/continuations.h"
#include "zox/base/event_loop.h"
#include "zox/base/exceptions.h"
#include "zox/base/observers.h"
#include "zox/output/stream.h"
#include "zox/output/ui_out.h"

namespace {

class events : public testing::Test {
protected:
  events() {
    divert_standard_streams(&printed);
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    reader.reset(ends[0]);
    writer.reset(ends[1]);
  }
  ~events() override {
    // This body runs before the members are destroyed, so the loop lets go of the descriptor
    // before it is closed. It also runs after tests that never watched the pipe.
    delete_file_handler(reader.get());
    divert_standard_streams(nullptr);
  }

  std::function<void()> noting(char mark) {
    return [this, mark] { order += mark; };
  }

  /// Notes each byte that arrives, and '!' for a failure.
  void watch_pipe() {
    add_file_handler(reader.get(), [this](bool failed) {
      char byte = '!';
      // After a failure the read is skipped, and at end of file it returns 0; either way the mark
      // stays '!' and the handler removes itself, which leaves the loop without this source.
      if (failed || read(reader.get(), &byte, 1) != 1) delete_file_handler(reader.get());
      order += byte;
    });
  }

  // A failed assertion leaves only this helper, so the caller's own checks still run.
  void run_until_noted(size_t count) {
    while (order.size() < count) ASSERT_TRUE(zox_do_one_event());
  }

  mem_file printed;
  std::string order;
  unique_fd reader;
  unique_fd writer;
};

TEST_F(events, timers_fire_in_order_unless_deleted) {
  watch_pipe();
  create_timer(1, noting('a'));
  delete_timer(create_timer(1, noting('x')));
  create_timer(1, noting('b'));
  create_timer(30, noting('c'));
  // Three timers need only a few turns. A loop that returned at once while the 30 timer was
  // pending would count far more than 10.
  int turns = 0;
  while (order.size() < 3 && zox_do_one_event()) ++turns;
  EXPECT_EQ(order, "abc");
  EXPECT_LT(turns, 10) << "the loop spun instead of waiting";
}

TEST_F(events, signals_come_before_queued_events) {
  watch_pipe();
  ASSERT_EQ(write(writer.get(), "f", 1), 1);
  async_signal_handler *signal = create_async_signal_handler(noting('s'));
  async_event_handler *target = create_async_event_handler(noting('e'));
  mark_async_event_handler(target);
  // The signal is marked from inside the loop, when the byte and the marked target are already
  // waiting, yet it is noted first.
  create_timer(0, [&] { mark_async_signal_handler(signal); });
  run_until_noted(3);
  EXPECT_EQ(order, "sfe");
  delete_async_signal_handler(signal);
  delete_async_event_handler(target);
}

TEST_F(events, marked_sources_run_when_asked_and_not_again_from_the_queue) {
  watch_pipe();
  async_event_handler *second = create_async_event_handler(noting('b'));
  async_event_handler *first = create_async_event_handler([&] {
    order += 'a';
    mark_async_event_handler(second);
  });
  mark_async_event_handler(first);
  ASSERT_EQ(write(writer.get(), "f", 1), 1);
  ASSERT_TRUE(zox_do_one_event());  // the byte comes first; the marked source is queued after it
  EXPECT_EQ(order, "f");
  // The first handler marks the second while this call is running, and one call still runs both.
  run_marked_event_handlers();
  EXPECT_EQ(order, "fab");
  // If either source were still queued, the loop would note another 'a' or 'b' along with the
  // timer's 't'.
  create_timer(1, noting('t'));
  run_until_noted(4);
  EXPECT_EQ(order, "fabt");
  delete_async_event_handler(first);
  delete_async_event_handler(second);
}

TEST_F(events, data_is_read_before_a_hang_up_is_reported) {
  watch_pipe();
  ASSERT_EQ(write(writer.get(), "ab", 2), 2);
  // Closing the writer before the loop turns makes the data and the hang-up pending together.
  writer.reset();
  while (zox_do_one_event()) continue;
  EXPECT_EQ(order, "ab!");
  EXPECT_EQ(printed.contents(), string_printf("Hangup detected on fd %d\n", reader.get()));
}

TEST_F(events, select_takes_over_when_poll_rejects_a_descriptor) {
  scoped_restore mode(use_poll);
  constexpr int closed_descriptor = 900;
  // The null handler is never called, because it is removed before the loop turns.
  add_file_handler(closed_descriptor, nullptr);
  delete_file_handler(closed_descriptor);
  EXPECT_FALSE(use_poll);

  watch_pipe();
  create_timer(1, [&] { EXPECT_EQ(write(writer.get(), "s", 1), 1); });
  run_until_noted(1);
  EXPECT_EQ(order, "s");
}

TEST_F(events, observers_run_newest_first_until_detached) {
  scoped_restore tracing(observer_debug, 1);
  observer first = observer_attach_test_notification([&](int c) { order += c; });
  observer second = observer_attach_test_notification([&](int c) { order += to_upper(c); });
  observer_notify_test_notification('a');
  // Tracing is turned off here, so only the first notification leaves a line in the printed text.
  observer_debug = 0;
  observer_detach_test_notification(second);
  observer_notify_test_notification('b');
  observer_detach_test_notification(first);
  // Detaching twice gives a warning and does not throw.
  observer_detach_test_notification(first);
  EXPECT_EQ(order, "Aab");
  EXPECT_EQ(printed.contents(),
            "observer_notify_test_notification() called\n\nwarning: Failed to detach observer\n");
}

TEST_F(events, a_continuation_added_by_another_waits_for_the_next_run) {
  cleanup_chain chain;
  chain.add(noting('a'));
  chain.add([&] { chain.add(noting('c')); });
  chain.add(noting('b'));
  // The run goes from newest to oldest: 'b', then the function that adds 'c', then 'a'. The new
  // entry is left for the second run.
  chain.run();
  EXPECT_EQ(order, "ba");
  chain.run();
  EXPECT_EQ(order, "bac");
}

TEST_F(events, a_failing_final_cleanup_does_not_stop_the_others) {
  make_final_cleanup(noting('a'));
  make_final_cleanup([] { error("stuck"); });
  do_final_cleanups();
  EXPECT_EQ(order, "a");
  EXPECT_EQ(printed.contents(), "Quitting: stuck\n");
}

TEST_F(events, a_quit_passes_catchers_of_errors_and_guards_that_fail) {
  exception_record caught = catch_exception(uiout, [] {
    undo_guard guard([] { error("cannot undo"); });
    // The mask covers errors only, so the quit passes through. The guard then fails during
    // unwinding; its error is printed and not thrown on, as an exception leaving a destructor at
    // that point would end the program.
    catch_errors([] { quit(); }, "unseen", CATCH_MASK_ERROR);
  });
  EXPECT_EQ(caught.reason, REASON_QUIT);
  EXPECT_EQ(printed.contents(), "cannot undo\n");
}

}  // namespace
