// The statement tree: everything that the command line, the scripts and the emulation have said
// about the link, in order. The builders here make it; the passes of layout/ walk and extend it.
//
// Lists are intrusive because passes insert while they walk and remember positions (the address of
// a link) for later insertions. Nothing is ever removed: statements are disabled instead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jov/script/expression.h"
#include "jov/script/records.h"
#include "jov/settings.h"
#include "pallum/function_ref.h"
#include "quv/core/quv.h"

struct lang_memory_region;
struct segment_start;

enum class lang_statement_kind {
  output_section,
  assignment,
  input_file,
  section_address,
  wild,
  input_section,
  object_symbols,
  fill,
  data,
  reloc,
  target,
  output,
  padding,
  group,
  insert,
  constructors,
};

struct lang_statement {
  explicit lang_statement(lang_statement_kind statement_kind) : kind(statement_kind) {}

  /// This statement as its own type, which the caller knows from `kind`.
  template <typename Statement>
  Statement &as() {
    return static_cast<Statement &>(*this);
  }
  /// This statement as the given type, or null when it is of another.
  template <typename Statement>
  Statement *get_if() {
    return kind == Statement::static_kind ? &as<Statement>() : nullptr;
  }

  lang_statement *next = nullptr;
  const lang_statement_kind kind;
};

template <lang_statement_kind Kind>
struct lang_statement_of : lang_statement {
  static constexpr lang_statement_kind static_kind = Kind;
  lang_statement_of() : lang_statement(Kind) {}
};

/// A place in a list: the link that points at the statement there.
using statement_position = lang_statement **;

class lang_statement_list {
public:
  /// Reads each link only when it steps over it, so it sees statements inserted ahead of it.
  struct iterator {
    lang_statement *current;
    lang_statement &operator*() const { return *current; }
    void operator++() { current = current->next; }
    bool operator==(const iterator &) const = default;
  };

  lang_statement_list() = default;
  lang_statement_list(const lang_statement_list &) = delete;
  lang_statement_list &operator=(const lang_statement_list &) = delete;

  iterator begin() const { return {head_}; }
  iterator end() const { return {nullptr}; }
  bool empty() const { return head_ == nullptr; }
  statement_position head() { return &head_; }
  statement_position tail() { return tail_; }

  void append(lang_statement &statement) {
    statement.next = std::exchange(*tail_, &statement);
    tail_ = &statement.next;
  }
  void insert(statement_position position, lang_statement &statement);
  /// Unlinks the statement at `position`.
  void remove(statement_position position);
  /// Unlinks all the statements.
  void clear() {
    head_ = nullptr;
    tail_ = &head_;
  }
  /// Moves all of `other` to `position`; returns the position after what was moved.
  statement_position splice(statement_position position, lang_statement_list &other);
  /// Moves the statements from `first` up to and including `last` to the end of `other`.
  void cut(statement_position first, lang_statement &last, lang_statement_list &other);

private:
  lang_statement *head_ = nullptr;
  statement_position tail_ = &head_;
};

enum class section_constraint { none, only_if_ro, only_if_rw, special };
enum class section_type { normal, overlay, noload, noalloc };

/// A `:name` after an output section.
struct phdr_reference {
  std::string name;
  bool used = false;
};
using phdr_references = std::vector<phdr_reference>;

struct lang_output_section_statement : lang_statement_of<lang_statement_kind::output_section> {
  std::string name;
  lang_statement_list children;
  lang_output_section_statement *next_os = nullptr;  ///< neighbours in output_section_statements
  lang_output_section_statement *prev_os = nullptr;
  lang_output_section_statement *next_namesake = nullptr;
  quv_section *out_section = nullptr;  ///< made when something is first put into it
  lang_memory_region *region = nullptr;
  lang_memory_region *lma_region = nullptr;
  const fill_type *fill = nullptr;
  exp_tree *addr_tree = nullptr;
  exp_tree *load_base = nullptr;
  exp_tree *update_dot_tree = nullptr;  ///< evaluated after the last section of an overlay
  phdr_references *phdrs = nullptr;     ///< shared by the sections of an overlay
  int subsection_alignment = -1;        ///< SUBALIGN, as a power of two
  int section_alignment = -1;           ///< ALIGN, as a power of two
  section_constraint constraint = section_constraint::none;
  flagword flags = 0;
  section_type sectype = section_type::normal;
  bool constraint_failed = false;
  bool hidden = false;  ///< while an INSERT looks for its target
  bool processed_vma = false;
  bool processed_lma = false;
  bool ignored = false;                  ///< removed from the output because it stayed empty
  bool section_relative_symbol = false;  ///< a symbol is assigned inside

  /// False for a statement that lookups and passes treat as absent.
  bool enabled() const { return !constraint_failed && !hidden; }
};

struct lang_assignment_statement : lang_statement_of<lang_statement_kind::assignment> {
  exp_tree *exp = nullptr;  ///< an assignment, a PROVIDE or an ASSERT
};

struct lang_input_statement : lang_statement_of<lang_statement_kind::input_file> {
  /// As written; once found (`set_path`), the path that was opened. Its bytes, followed by a NUL,
  /// live as long as the statement: a link of thousands of inputs names each on the command line,
  /// whose text stays, and would otherwise hold a copy of each name.
  std::string_view filename;
  quv *handle = nullptr;
  const char *target = nullptr;
  const lang_input_statement *named_by = nullptr;  ///< the script among the inputs that named it
  bool is_archive = false;                         ///< named with -l
  bool search_dirs_flag = false;
  bool just_syms_flag = false;
  bool dynamic = false;  ///< a shared library may satisfy it
  bool add_DT_NEEDED_for_dynamic = false;
  bool add_DT_NEEDED_for_regular = false;
  bool whole_archive = false;
  bool loaded = false;
  bool real = false;  ///< a file on disk
  bool missing_file = false;

  /// For messages: "-lc" where `filename` starts as "c".
  std::string_view local_sym_name() const { return local_name_ ? *local_name_ : filename; }
  void set_local_sym_name(std::string name) {
    if (name == filename) {
      local_name_.reset();
    } else {
      local_name_ = std::make_unique<std::string>(std::move(name));
    }
  }
  /// Takes `path` as the file that was opened; the name for messages stays what was written.
  void set_path(std::string_view path) {
    // Most inputs are opened by their own name, handed back here: its text needs no comparing.
    if (path.data() != filename.data() || path.size() != filename.size()) take_other_path(path);
  }

private:
  void take_other_path(std::string_view path);

  /// Most inputs are named as their files are, so the name is kept apart only where it differs.
  std::unique_ptr<std::string> local_name_;  ///< Null while it is `filename`.
};

struct lang_address_statement : lang_statement_of<lang_statement_kind::section_address> {
  std::string section_name;
  exp_tree *address = nullptr;
  const segment_start *segment = nullptr;
};

struct wildcard_spec {
  std::string name;
  std::vector<std::string> exclude_name_list;
  sort_type sorted = sort_type::none;
};

/// An input-section pattern. Placement adds the sections that it selects as its children.
struct lang_wild_statement : lang_statement_of<lang_statement_kind::wild> {
  std::optional<std::string> filename;  ///< none selects every file
  bool filenames_sorted = false;
  std::vector<wildcard_spec> section_list;  ///< empty selects every section
  bool keep_sections = false;
  lang_statement_list children;
};

/// The section's `userdata` points back at its statement.
struct lang_input_section : lang_statement_of<lang_statement_kind::input_section> {
  /// Whether the section's file is linked for its symbols alone, which every pass over the
  /// statements asks; kept here, it spares each of them a look at the file.
  bool of_symbols_file = false;
  quv_section *section = nullptr;
  lang_statement_list *list = nullptr;  ///< that holds this statement
};

using lang_object_symbols_statement = lang_statement_of<lang_statement_kind::object_symbols>;

/// Stands for `constructor_list`.
using lang_constructors_statement = lang_statement_of<lang_statement_kind::constructors>;

struct lang_fill_statement : lang_statement_of<lang_statement_kind::fill> {
  const fill_type *fill = nullptr;
};

/// Where sizing has put a statement that makes bytes of its own.
struct output_place {
  quv_section *output_section = nullptr;
  std::uint64_t output_offset = 0;
};

enum class data_type { byte, half, word, quad, signed_quad };

struct lang_data_statement : lang_statement_of<lang_statement_kind::data>, output_place {
  data_type type = data_type::byte;
  exp_tree *exp = nullptr;
  std::uint64_t value = 0;

  unsigned size() const;
  const char *keyword() const;
};

struct lang_reloc_statement : lang_statement_of<lang_statement_kind::reloc>, output_place {
  quv_reloc_code_real reloc{};
  const reloc_howto_struct *howto = nullptr;
  quv_section *section = nullptr;  ///< what it is against when it has no name
  const char *name = nullptr;
  exp_tree *addend_exp = nullptr;
  std::uint64_t addend_value = 0;
};

struct lang_target_statement : lang_statement_of<lang_statement_kind::target> {
  std::string target;
};

struct lang_output_statement : lang_statement_of<lang_statement_kind::output> {
  std::string name;
};

struct lang_padding_statement : lang_statement_of<lang_statement_kind::padding>, output_place {
  std::uint64_t size = 0;
  const fill_type *fill = nullptr;
};

struct lang_group_statement : lang_statement_of<lang_statement_kind::group> {
  lang_statement_list children;
};

struct lang_insert_statement : lang_statement_of<lang_statement_kind::insert> {
  std::string where;
  bool is_before = false;
  bool done = false;
};

/// The root of the tree.
extern lang_statement_list statement_list;
/// The tables that CONSTRUCTORS stands for.
extern lang_statement_list constructor_list;

/// The list that builders append to.
lang_statement_list &current_statement_list();
void push_stat_ptr(lang_statement_list &list);
void pop_stat_ptr();

template <typename Statement>
Statement &new_statement(lang_statement_list &list = current_statement_list()) {
  Statement &statement = *stat_alloc<Statement>();
  list.append(statement);
  return statement;
}

/// The statements inside one, or null for a kind that holds none.
lang_statement_list *children_of(lang_statement &statement);

/// Visits each statement of a list and then its children.
void lang_for_each_statement(const lang_statement_list &list,
                             function_ref<void(lang_statement &)> visit);

/// The same, but without what the layout puts inside input-section patterns: their sections and
/// the padding between them.
void lang_for_each_script_statement(const lang_statement_list &list,
                                    function_ref<void(lang_statement &)> visit);

/// Visits the input-section patterns of a list, at any depth.
void lang_for_each_wild(const lang_statement_list &list,
                        function_ref<void(lang_wild_statement &)> visit);

void lang_add_assignment(exp_tree *exp);
void lang_add_data(data_type type, exp_tree *exp);
void lang_add_reloc(quv_reloc_code_real reloc, const reloc_howto_struct *howto,
                    quv_section *section, const char *name, exp_tree *addend);
void lang_add_fill(const fill_type *fill);
void lang_add_target(std::string_view name);
void lang_section_start(std::string_view name, exp_tree *address, const segment_start *segment);
void lang_add_wild(const wildcard_spec &files, std::vector<wildcard_spec> sections, bool keep);
void lang_add_insert(std::string_view where, bool is_before);
void lang_enter_group();
void lang_leave_group();
