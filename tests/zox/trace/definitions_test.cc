// Status lines and the tracepoint and variable definitions that targets and trace files report.

#include <gtest/gtest.h>

#include <string>

#include "zox/base/exceptions.h"
#include "zox/trace/trace_run.h"
#include "zox/trace/trace_state_variable.h"
#include "zox/trace/uploaded_definitions.h"

namespace {

// Parses one line at a time and checks the records that come out. A status line fills a fresh
// trace_status, while tracepoint and variable definitions gather in linked lists whose heads the
// test holds, several tracepoint lines adding to one record. The variable test then merges its
// list into the global tvariables table, which it empties before and after.
trace_status parsed(std::string_view line) {
  trace_status status;
  parse_trace_status(line, &status);
  return status;
}

TEST(trace_status, fields_by_keyword_and_leading_part) {
  // Field numbers are hexadecimal: tfree:1000 is 0x1000 and tframes:a is 10 frames. A count of -1
  // means that the line gave none, and an unknown keyword does not stop the fields after it from
  // being read.
  const struct {
    const char *line;
    int running;
    trace_stop_reason reason;
    int frames;
    ULONGEST free;
    int stopping;
  } rows[] = {
      {"0;tstop:0;tframes:5;tfree:1000", 0, stop_by_tstop, 5, 0x1000, 0},
      {"1;tfull:0", 1, stop_buffer_full, -1, 0, 0},
      {"0;tdisconnected:0", 0, stop_reason_unknown, -1, 0, 0},
      {"0;tpasscount:3;tframes:a", 0, stop_passcount, 10, 0, 3},
      {"0;tnot:0", 0, stop_never_run, -1, 0, 0},  // a leading part of "tnotrun"
      {"0;tunknown:0;tframes:2", 0, stop_reason_unknown, 2, 0, 0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.line);
    const trace_status status = parsed(row.line);
    EXPECT_EQ(status.running_known, 1);
    EXPECT_EQ(status.running, row.running);
    EXPECT_EQ(status.stop_reason, row.reason);
    EXPECT_EQ(status.traceframe_count, row.frames);
    EXPECT_EQ(status.buffer_free, row.free);
    EXPECT_EQ(status.stopping_tracepoint, row.stopping);
  }
}

TEST(trace_status, a_field_without_value_is_malformed) {
  EXPECT_THROW(parsed("0;tstop"), zox_error);
}

// Frees the records in its destructor, so they also go when an ASSERT returns early or a parse
// throws.
struct tp_list {
  uploaded_tp *head = nullptr;
  ~tp_list() { free_uploaded_tps(&head); }
};

TEST(tracepoint_definition, pieces_join_the_record_of_their_number_and_address) {
  tp_list list;
  parse_tracepoint_definition("T1:80020000:E:2:5:X3,220327", &list.head);
  parse_tracepoint_definition("A1:80020000:R03FF", &list.head);
  parse_tracepoint_definition("S1:80020000:M-1,1000,4", &list.head);
  parse_tracepoint_definition("T2:80020010:D:0:0:F4", &list.head);
  ASSERT_NE(list.head, nullptr);
  // New records go in at the head, so tracepoint 2 comes before tracepoint 1.
  const uploaded_tp &second = *list.head;
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(second.type, 20);
  EXPECT_EQ(second.enabled, 0);
  const uploaded_tp &first = *second.next;
  EXPECT_EQ(first.addr, 0x80020000u);
  EXPECT_EQ(first.type, 19);
  EXPECT_EQ(first.enabled, 1);
  EXPECT_EQ(first.step, 2);
  EXPECT_EQ(first.pass, 5);
  // X3 announces three bytes of condition, which is six hex digits.
  EXPECT_EQ(first.cond, "220327");
  EXPECT_EQ(first.actions, std::vector<std::string>{"R03FF"});
  EXPECT_EQ(first.step_actions, std::vector<std::string>{"M-1,1000,4"});
}

TEST(tracepoint_definition, a_condition_longer_than_the_piece_is_refused) {
  tp_list list;
  EXPECT_THROW(parse_tracepoint_definition("T1:1000:E:0:0:Xffffffff,22", &list.head), zox_error);
  EXPECT_THROW(parse_tracepoint_definition("Q1:1000", &list.head), zox_error);
  // Both lines fail before a record is linked in.
  EXPECT_EQ(list.head, nullptr);
}

TEST(tracepoint_definition, pieces_beyond_the_limit_are_dropped) {
  tp_list list;
  // The pieces over the limit do not throw. All the lines name number 1 at 0x1000, so they land on
  // one record.
  for (std::size_t i = 0; i < max_uploaded_pieces + 5; ++i) {
    parse_tracepoint_definition("A1:1000:R01", &list.head);
  }
  EXPECT_EQ(list.head->actions.size(), max_uploaded_pieces);
}

TEST(tsv_definition, unnamed_variables_get_numbered_names) {
  delete_all_trace_state_variables();
  uploaded_tsv *list = nullptr;
  parse_tsv_definition("1:5:0:", &list);
  parse_tsv_definition("2:0:1:", &list);
  parse_tsv_definition("3:7:0:636f756e74", &list);
  merge_uploaded_trace_state_variables(&list);
  EXPECT_EQ(list, nullptr);
  ASSERT_EQ(tvariables.size(), 3u);
  // The table follows the list from its head, newest first: 3 keeps its own name, 2 becomes
  // __tsv_0 and 1 becomes __tsv_1.
  EXPECT_EQ(tvariables[0].name, "count");
  EXPECT_EQ(tvariables[0].number, 3);
  EXPECT_EQ(tvariables[0].initial_value, 7);
  EXPECT_EQ(tvariables[1].name, "__tsv_0");
  EXPECT_EQ(tvariables[1].builtin, 1);
  EXPECT_EQ(tvariables[2].name, "__tsv_1");
  EXPECT_EQ(tvariables[2].number, 1);
  delete_all_trace_state_variables();
}

}  // namespace
