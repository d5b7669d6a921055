// Looking specs up, and reading them from files.

#include "yrc/specs.h"

#include "pallum/files.h"
#include "pallum/scope.h"
#include "yrc/messages.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr int include_depth_limit = 100;

std::string with_plain_line_ends(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    bool beside_newline = char_at(text, i + 1) == '\n' || (i > 0 && text[i - 1] == '\n');
    if (text[i] != '\r' || !beside_newline) plain += text[i] == '\r' ? '\n' : text[i];
  }
  return plain;
}

std::string_view consume_line(std::string_view &text) {
  return consume_while(text, [](char c) { return c != '\n'; });
}

/// Joins continued lines and drops comments.
std::string spec_text_of(std::string_view written) {
  std::string text;
  while (!written.empty()) {
    if (written[0] == '#') {
      consume_line(written);
    } else if (!consume(written, "\\\n")) {
      text += written[0];
      written.remove_prefix(1);
    }
  }
  return text;
}

class spec_file_reader {
public:
  spec_file_reader(spec_table &specs, const std::string &path, std::string_view contents,
                   spec_table::file_finder find_file)
      : specs_(specs), path_(path), contents_(with_plain_line_ends(contents)),
        rest_(contents_.c_str()), find_file_(find_file) {}

  void read(bool is_main) {
    for (skip_whitespace(); !rest_.empty(); skip_whitespace()) {
      if (!is_main && rest_[0] == '%')
        directive(consume_line(rest_));
      else
        definition();
    }
  }

private:
  long offset_of(std::string_view place) const { return place.data() - contents_.data(); }

  /// Stops within a run of blank lines, so that an empty spec can be told from the next entry.
  void skip_whitespace() {
    while (!rest_.starts_with("\n\n\n")) {
      if (rest_.starts_with('#'))
        consume_line(rest_);
      else if (!contains(" \t\n", char_at(rest_, 0)))
        return;
      consume(rest_, char_at(rest_, 0));
    }
    rest_.remove_prefix(1);
  }

  void directive(std::string_view line) {
    consume(rest_, '\n');
    std::string_view operands = line;
    std::string_view keyword = consume_while(operands, [](char c) { return !is_blank(c); });
    const bool has_operands = !consume_while(operands, is_blank).empty();
    if (has_operands && (keyword == "%include" || keyword == "%include_noerr"))
      return include(operands, keyword == "%include");
    if (has_operands && keyword == "%rename") return rename(operands);
    fatal(_("specs unknown %% command after %ld characters"), offset_of(line));
  }

  void include(std::string_view operand, bool required) {
    if (!operand.starts_with('<') || !operand.ends_with('>'))
      fatal(_("specs %%include syntax malformed after %ld characters"), offset_of(operand) + 2);
    std::string name(operand.substr(1, operand.size() - 2));
    std::optional<std::string> found = find_file_(name);
    if (found || required)
      specs_.read_specs(found.value_or(name), false, find_file_);
    else if (verbose_flag)
      notice(_("could not find specs file %s\n"), name.c_str());
  }

  void rename(std::string_view operands) {
    auto expect = [&](bool well_formed) {
      if (!well_formed)
        fatal(_("specs %%rename syntax malformed after %ld characters"), offset_of(operands));
    };
    auto consume_name = [&] {
      expect(is_alpha(char_at(operands, 0)));
      return std::string(consume_while(operands, is_graph));
    };
    const std::string old_name = consume_name();
    expect(!consume_while(operands, is_blank).empty());
    const std::string new_name = consume_name();
    expect(operands.empty());

    spec_entry *renamed = specs_.find(old_name);
    if (!renamed) fatal(_("specs %s spec was not found to be renamed"), old_name.c_str());
    if (old_name == new_name) return;
    if (specs_.find(new_name))
      fatal(_("%s: attempt to rename spec '%s' to already defined spec '%s'"), path_.c_str(),
            old_name.c_str(), new_name.c_str());
    if (verbose_flag) notice(_("rename spec %s to %s\n"), old_name.c_str(), new_name.c_str());
    specs_.set_spec(new_name, std::exchange(renamed->text, ""));
  }

  void definition() {
    auto expect = [&](bool well_formed) {
      if (!well_formed) fatal(_("specs file malformed after %ld characters"), offset_of(rest_));
    };
    std::string_view key =
        trim_right(consume_while(rest_, [](char c) { return c != ':' && c != '\n'; }));
    expect(consume(rest_, ':'));
    skip_whitespace();
    expect(rest_.size() >= 2);

    size_t length = std::min(rest_.find("\n\n"), rest_.size() - rest_.ends_with('\n'));
    std::string text = spec_text_of(rest_.substr(0, length));
    rest_.remove_prefix(length);

    if (key.empty() || key == "*link_command")
      specs_.link_command = text;
    else if (consume(key, '*'))
      specs_.set_spec(key, text);
    else
      specs_.compilers.push_back({std::string(key), text});
  }

  spec_table &specs_;
  const std::string &path_;
  const std::string contents_;
  std::string_view rest_;
  spec_table::file_finder find_file_;
};

}  // namespace

spec_entry *spec_table::find(std::string_view name) {
  auto found = std::ranges::find(named, name, &spec_entry::name);
  return found == named.end() ? nullptr : &*found;
}

const std::string &spec_table::operator[](std::string_view name) const {
  static const std::string nothing;
  auto found = std::ranges::find(named, name, &spec_entry::name);
  return found == named.end() ? nothing : found->text;
}

void spec_table::set_spec(std::string_view name, std::string_view text) {
  spec_entry *entry = find(name);
  if (!entry) entry = &named.emplace_front(spec_entry{std::string(name), ""});
  if (is_space(char_at(text, 1)) && consume(text, '+'))
    entry->text += text;
  else
    entry->text = text;
}

const compiler_entry *
spec_table::lookup_compiler(std::string_view name,
                            const std::optional<std::string> &language) const {
  if (language && language->starts_with('*')) return nullptr;
  for (const compiler_entry &row : compilers | std::views::reverse) {
    if (language) {
      if (row.key == "@" + *language) return &row;
    } else if (name == "-" ? row.key == name
                           : name.size() > row.key.size() && name.ends_with(row.key)) {
      return row.spec.starts_with('@') ? lookup_compiler("", row.spec.substr(1)) : &row;
    }
  }
  if (language) error(_("language %s not recognized"), language->c_str());
  return nullptr;
}

void spec_table::read_specs(const std::string &path, bool is_main, file_finder find_file) {
  depth_guard nesting(include_depth_, include_depth_limit);
  if (nesting.exceeded()) fatal(_("specs file %s is included too deeply"), path.c_str());
  if (verbose_flag) notice(_("Reading specs from %s\n"), path.c_str());
  std::optional<std::string> contents = read_whole_file(path);
  if (!contents) pfatal_with_name(path);
  spec_file_reader(*this, path, *contents, find_file).read(is_main);
  if (link_command.empty()) fatal(_("spec file has no spec for linking"));
}
