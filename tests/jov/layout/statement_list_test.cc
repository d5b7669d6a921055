/*
 * Checks that a statement list stays properly linked when statements are removed or the list is
 * cleared. statements_of walks a list into a vector of addresses, so the tests compare which
 * statements are linked and in what order. Each test appends a statement after the change, because
 * a tail left pointing at an unlinked statement would lose it.
 */
#include <gmock/gmock.h>

#include <vector>

#include "jov/script/statements.h"

namespace {

std::vector<const lang_statement *> statements_of(const lang_statement_list &list) {
  std::vector<const lang_statement *> found;
  for (const lang_statement &statement : list) found.push_back(&statement);
  return found;
}

struct removal_case {
  size_t removed;  ///< Of the three statements.
};

class statement_list_removal : public testing::TestWithParam<removal_case> {};

// Whichever statement goes, the others keep their order and a statement appended afterwards comes
// last: the list's tail follows a removal at the end.
TEST_P(statement_list_removal, keeps_the_rest_and_the_tail) {
  lang_fill_statement first, second, third, appended;
  lang_statement_list list;
  for (lang_statement *statement : {&first, &second, &third}) list.append(*statement);
  std::vector<const lang_statement *> expected = {&first, &second, &third};

  statement_position at = list.head();
  // A position is the address of the link that leads to a statement, not of the statement itself.
  // For removed = 2 it ends as the address of second.next, the link that removal has to change.
  for (size_t i = 0; i < GetParam().removed; ++i) at = &(*at)->next;
  list.remove(at);
  expected.erase(expected.begin() + GetParam().removed);
  list.append(appended);
  expected.push_back(&appended);

  EXPECT_EQ(statements_of(list), expected);
  // The tail is the address of the last statement's own link, where the next append goes.
  EXPECT_EQ(list.tail(), &appended.next);
}

// First, middle and last; only removing the last has to move the tail back.
INSTANTIATE_TEST_SUITE_P(each_place, statement_list_removal,
                         testing::Values(removal_case{0}, removal_case{1}, removal_case{2}));

TEST(statement_list, removing_the_only_statement_leaves_it_empty) {
  lang_fill_statement only, appended;
  lang_statement_list list;
  list.append(only);
  list.remove(list.head());
  EXPECT_TRUE(list.empty());
  list.append(appended);
  EXPECT_EQ(statements_of(list), std::vector<const lang_statement *>{&appended});
}

TEST(statement_list, cleared_list_takes_new_statements_from_its_head) {
  lang_fill_statement first, second, appended;
  lang_statement_list list;
  list.append(first);
  list.append(second);
  list.clear();
  EXPECT_TRUE(list.empty());
  // With nothing linked, head and tail are the same link; otherwise the next statement would hang
  // from second and not be reached from the head.
  EXPECT_EQ(list.tail(), list.head());
  list.append(appended);
  EXPECT_EQ(statements_of(list), std::vector<const lang_statement *>{&appended});
}

}  // namespace
