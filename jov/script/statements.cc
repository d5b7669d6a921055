/*
 * Builds the statement tree and walks it. Builders append through `new_statement` to the list on
 * top of `open_lists`, whose bottom entry is the root; entering a group pushes its child list and
 * leaving pops it, so the two must pair up. Expressions are stored here, not evaluated. The list
 * operations work on links, and each keeps `tail_` at the last link, where `append` writes. The
 * walkers reach nested lists through `children_of`.
 */
#include "jov/script/statements.h"

#include "jov/inputs/input_files.h"
#include "jov/inputs/search_path.h"
#include "jov/layout/wildcard.h"
#include "jov/messages.h"

lang_statement_list statement_list;
lang_statement_list constructor_list;

namespace {

std::vector<lang_statement_list *> open_lists{&statement_list};

struct data_traits {
  const char *keyword;
  unsigned size;
};
/// In the order of `data_type`.
constexpr data_traits data_types[] = {
    {"BYTE", 1}, {"SHORT", 2}, {"LONG", 4}, {"QUAD", 8}, {"SQUAD", 8}};

}  // namespace

void lang_statement_list::insert(statement_position position, lang_statement &statement) {
  statement.next = std::exchange(*position, &statement);
  // With a stale tail, the next `append` would put its statement before this one.
  if (position == tail_) tail_ = &statement.next;
}

void lang_statement_list::remove(statement_position position) {
  lang_statement &gone = **position;
  *position = gone.next;
  // The last link went with the statement, so the list now ends at `position`. `gone.next` is left
  // as it was, so a walk standing on the statement can still step on.
  if (tail_ == &gone.next) tail_ = position;
}

statement_position lang_statement_list::splice(statement_position position,
                                               lang_statement_list &other) {
  // An empty `other` has its tail at its own head; going on would return, and perhaps store in
  // `tail_`, a link inside `other`.
  if (other.empty()) return position;
  // `after` is the link of the last moved statement. Splicing X, Y at A's `next` in A, B gives A,
  // X, Y, B with `after` at Y's `next`, and leaves `other` empty but usable.
  const statement_position after = std::exchange(other.tail_, &other.head_);
  *after = std::exchange(*position, std::exchange(other.head_, nullptr));
  if (position == tail_) tail_ = after;
  return after;
}

// `last` must be reachable from `first`. Cutting from B through C in A, B, C, D leaves A, D and
// ends `other` with B, C.
void lang_statement_list::cut(statement_position first, lang_statement &last,
                              lang_statement_list &other) {
  if (tail_ == &last.next) tail_ = first;
  *other.tail_ = std::exchange(*first, std::exchange(last.next, nullptr));
  other.tail_ = &last.next;
}

unsigned lang_data_statement::size() const { return data_types[static_cast<int>(type)].size; }

const char *lang_data_statement::keyword() const {
  return data_types[static_cast<int>(type)].keyword;
}

lang_statement_list &current_statement_list() { return *open_lists.back(); }

// The root takes one entry, so 100 lists can be open above it; the next push is fatal.
void push_stat_ptr(lang_statement_list &list) {
  constexpr size_t max_depth = 100;  // The passes recurse over the tree.
  if (open_lists.size() > max_depth) fatal_error(_("%P%F: groups nested too deeply\n"));
  open_lists.push_back(&list);
}

void pop_stat_ptr() { open_lists.pop_back(); }

lang_statement_list *children_of(lang_statement &statement) {
  using enum lang_statement_kind;
  switch (statement.kind) {
  case output_section: return &statement.as<lang_output_section_statement>().children;
  case wild: return &statement.as<lang_wild_statement>().children;
  case group: return &statement.as<lang_group_statement>().children;
  // CONSTRUCTORS statements share this one list, so a walk visits the tables once for each such
  // statement it meets.
  case constructors: return &constructor_list;
  default: return nullptr;
  }
}

void lang_for_each_statement(const lang_statement_list &list,
                             function_ref<void(lang_statement &)> visit) {
  for (lang_statement &statement : list) {
    visit(statement);
    // Asked after the visit, so children that `visit` has just added are walked too.
    if (const lang_statement_list *children = children_of(statement))
      lang_for_each_statement(*children, visit);
  }
}

void lang_for_each_script_statement(const lang_statement_list &list,
                                    function_ref<void(lang_statement &)> visit) {
  for (lang_statement &statement : list) {
    visit(statement);
    if (statement.kind == lang_statement_kind::wild) continue;
    if (const lang_statement_list *children = children_of(statement))
      lang_for_each_script_statement(*children, visit);
  }
}

void lang_for_each_wild(const lang_statement_list &list,
                        function_ref<void(lang_wild_statement &)> visit) {
  for (lang_statement &statement : list) {
    if (auto *wild = statement.get_if<lang_wild_statement>()) {
      visit(*wild);
    } else if (const lang_statement_list *children = children_of(statement)) {
      lang_for_each_wild(*children, visit);
    }
  }
}

void lang_add_assignment(exp_tree *exp) { new_statement<lang_assignment_statement>().exp = exp; }

void lang_add_data(data_type type, exp_tree *exp) {
  auto &data = new_statement<lang_data_statement>();
  data.type = type;
  data.exp = exp;
}

void lang_add_reloc(quv_reloc_code_real reloc, const reloc_howto_struct *howto,
                    quv_section *section, const char *name, exp_tree *addend) {
  auto &statement = new_statement<lang_reloc_statement>();
  statement.reloc = reloc;
  statement.howto = howto;
  statement.section = section;
  // Only the pointer is kept, so the text must outlive the statement.
  statement.name = name;
  statement.addend_exp = addend;
}

void lang_add_fill(const fill_type *fill) { new_statement<lang_fill_statement>().fill = fill; }

void lang_add_target(std::string_view name) {
  new_statement<lang_target_statement>().target = name;
}

void lang_section_start(std::string_view name, exp_tree *address, const segment_start *segment) {
  auto &statement = new_statement<lang_address_statement>();
  statement.section_name = name;
  statement.address = address;
  statement.segment = segment;
}

void lang_add_wild(const wildcard_spec &files, std::vector<wildcard_spec> sections, bool keep) {
  auto &wild = new_statement<lang_wild_statement>();
  if (files.name != "*") wild.filename = files.name;
  if (!has_wildcards(files.name)) lang_has_input_file = true;
  wild.filenames_sorted = files.sorted == sort_type::by_name;
  wild.section_list = std::move(sections);
  wild.keep_sections = keep;
}

void lang_add_insert(std::string_view where, bool is_before) {
  auto &insert = new_statement<lang_insert_statement>();
  insert.where = where;
  insert.is_before = is_before;
  // A script with INSERT adds to the default script instead of replacing it.
  saved_script = previous_script;
}

void lang_enter_group() { push_stat_ptr(new_statement<lang_group_statement>().children); }

void lang_leave_group() { pop_stat_ptr(); }
