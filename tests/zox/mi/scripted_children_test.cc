// Children that a script's printer supplies, through the table that the scripting layer fills:
// a printer here is a list of values held in the test.

#include <gmock/gmock.h>

#include "pallum/scope.h"
#include "tests/zox/mi/started_debugger.h"
#include "zox/arch/zoxarch.h"
#include "zox/base/exceptions.h"
#include "zox/value/types/builtin_types.h"
#include "zox/varobj/varobj.h"

namespace {

/// What the printers made below yield, and how many iterations they began.
std::vector<int> items;
// Counts the calls of children(), so that a test can tell a resumed iteration from a restarted
// one.
int iterations = 0;

// Holds just a position and reads the shared items at each step, so an edit to the list shows in
// an iteration already under way.
class list_iterator final : public varobj_child_iterator {
public:
  std::optional<varobj_child_item> next() override {
    if (at_ >= items.size()) return std::nullopt;
    const int number = items[at_];
    value *contents = value_from_longest(builtin_type(get_current_arch())->bt_int, number);
    // The index is advanced here, after the number was read with it: position 1 yields "[1]" with
    // the value 20 and leaves the iterator at 2.
    return varobj_child_item{"[" + std::to_string(at_++) + "]", contents};
  }

private:
  size_t at_ = 0;
};

class list_printer final : public varobj_printer {
public:
  bool has_children() const override { return true; }
  // With no string form, the variable's value is expected to read "{...}", and the summary below
  // stays empty.
  bool has_to_string() const override { return false; }
  std::optional<std::string> display_hint() override { return "array"; }
  varobj_printer_summary to_string() override { return {}; }
  std::unique_ptr<varobj_child_iterator> children() override {
    ++iterations;
    return std::make_unique<list_iterator>();
  }
};

class list_constructor final : public varobj_constructor {
public:
  bool is_none() const override { return false; }
  std::unique_ptr<varobj_printer> make_printer(value *, bool &) override {
    return std::make_unique<list_printer>();
  }
};

class scripted_children : public testing::Test {
protected:
  // The order matters: the debugger must be up before a variable is created, and the table and the
  // items must be filled before the visualizer is set, since that is what calls on them.
  scripted_children() {
    start_debugger();
    // The expression text is ignored, so any visualizer name, such as "list", gives the same
    // constructor.
    varobj_scripting.evaluate_visualizer = [](std::string_view, const expression *) {
      return std::shared_ptr<varobj_constructor>(std::make_shared<list_constructor>());
    };
    items = {10, 20, 30, 40, 50};
    iterations = 0;
    var = varobj_create("v", "1", 0, USE_CURRENT_FRAME);
    varobj_set_visualizer(var, "list");
  }
  // The variable is deleted while the table is still filled; emptying the table afterwards keeps
  // these printers out of later tests.
  ~scripted_children() override {
    varobj_delete(var, false);
    varobj_scripting = {};
  }

  static std::vector<std::string> names(const std::vector<std::unique_ptr<varobj>> &children) {
    std::vector<std::string> result;
    // A null child becomes an empty name, so a hole in the list fails the comparison instead of
    // crashing the test.
    for (const auto &child : children)
      result.push_back(child ? varobj_get_objname(child.get()) : "");
    return result;
  }

  varobj *var = nullptr;
};

TEST_F(scripted_children, are_made_as_far_as_asked_and_one_is_kept_back) {
  EXPECT_EQ(varobj_get_value(var), "{...}");
  EXPECT_EQ(varobj_get_display_hint(var), "array");
  int from = 0, to = 2;
  EXPECT_THAT(names(varobj_list_children(var, from, to)), testing::ElementsAre("v.[0]", "v.[1]"));
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 2);
  // Two of five items are listed, so there must be more beyond position 2.
  EXPECT_TRUE(varobj_has_more(var, 2));
  EXPECT_EQ(varobj_get_value(varobj_get_handle("v.[1]")), "20");

  // A range of -1 to -1 asks for all the children; the call writes the actual end, 5, back into
  // the argument.
  from = to = -1;
  EXPECT_EQ(varobj_list_children(var, from, to).size(), 5u);
  EXPECT_EQ(to, 5);
  EXPECT_FALSE(varobj_has_more(var, -1));
  EXPECT_EQ(iterations, 1) << "listing further goes on with the same iteration";
}

TEST_F(scripted_children, report_changes_new_children_and_those_gone) {
  int from = -1, to = -1;
  varobj_list_children(var, from, to);
  // The second value changes and the last two items go. That gives two results: the parent with
  // its children changed, and "v.[1]" with a new value. The unchanged children get no entry.
  items = {10, 21, 30};
  std::vector<varobj_update_result> changes = varobj_update(&var, true);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].var, var);
  EXPECT_TRUE(changes[0].children_changed);
  EXPECT_EQ(varobj_get_objname(changes[1].var), "v.[1]");
  EXPECT_TRUE(changes[1].changed);
  EXPECT_EQ(varobj_get_num_children(var), 3);
  EXPECT_THROW(varobj_get_handle("v.[4]"), zox_error);

  // Growth is reported through the parent alone, with the added child in its list of new children.
  items = {10, 21, 30, 40};
  changes = varobj_update(&var, true);
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0].new_children.size(), 1u);
  EXPECT_EQ(varobj_get_objname(changes[0].new_children[0]), "v.[3]");
}

TEST_F(scripted_children, of_an_unlisted_object_show_only_whether_there_are_any) {
  EXPECT_EQ(varobj_get_num_children(var), 0);
  EXPECT_TRUE(varobj_has_more(var, 0));
  items.clear();
  // Setting the visualizer again starts over on the emptied list, so the answer no longer rests on
  // the earlier items.
  varobj_set_visualizer(var, "list");
  EXPECT_EQ(varobj_get_num_children(var), 0);
  EXPECT_FALSE(varobj_has_more(var, 0));
}

}  // namespace
