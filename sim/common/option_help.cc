// The help text, generated from the option tables.

#include "sim/common/state.h"

namespace {

constexpr std::size_t description_column = 30;
constexpr std::size_t description_width = 50;

class help_printer {
public:
  help_printer(sim_state &sd, bool is_command) : sd_(sd), is_command_(is_command) {}

  void print_chain(const sim_option_chain &chain, const std::string &name_prefix) {
    for (const auto table : chain) {
      for (std::size_t i = 0; i < table.size(); ++i) {
        const sim_option &row = table[i];
        const bool is_new = names_seen_.insert(name_prefix + row.name).second;
        if (!is_new || !row.help || (row.help_name && !*row.help_name)) continue;
        std::size_t count = 1;
        while (i + count < table.size() && !table[i + count].help) ++count;
        print_entry(table.subspan(i, count), name_prefix);
      }
    }
    sim_io_printf(sd_, "\n");
  }

private:
  static std::string argument_text(const sim_option &row, const char *optional_opening) {
    if (!row.argument_name) return "";
    return row.argument == sim_argument::optional ? concat(optional_opening, row.argument_name, "]")
                                                  : concat(" ", row.argument_name);
  }

  static void append_wrapped(std::string &out, std::string_view text) {
    while (text.size() >= description_width) {
      std::size_t cut = description_width - 1;
      while (cut > 0 && !is_space(text[cut])) --cut;
      if (cut == 0) cut = description_width - 1;
      out.append(text.substr(0, cut)).append("\n").append(description_column, ' ');
      text = trim_left(text.substr(cut));
    }
    out.append(text);
  }

  /// Prints a row together with its aliases.
  void print_entry(std::span<const sim_option> rows, const std::string &name_prefix) {
    std::vector<std::string> spellings;
    for (const sim_option &row : rows) {
      if (row.short_name && !is_command_) {
        spellings.push_back(std::string{'-', row.short_name} + argument_text(row, "["));
      }
    }
    for (const sim_option &row : rows) {
      spellings.push_back(concat(is_command_ ? "" : "--", name_prefix,
                                 row.help_name ? row.help_name : row.name,
                                 argument_text(row, "[=")));
    }

    std::string text = "  " + join(spellings, ", ");
    const std::size_t column = text.size() - rows.size() * name_prefix.size();
    if (column >= description_column) {
      text.append("\n").append(description_column, ' ');
    } else {
      text.append(description_column - column, ' ');
    }
    append_wrapped(text, rows[0].help);
    sim_io_printf(sd_, "%s\n", text.c_str());
  }

  sim_state &sd_;
  const bool is_command_;
  string_set names_seen_;
};

}  // namespace

void sim_print_help(sim_state &sd, bool is_command) {
  const bool standalone = sd.open_kind == SIM_OPEN_STANDALONE;
  if (standalone) {
    sim_io_printf(sd, "Usage: %s [options] program [program args]\n", sd.my_name.c_str());
  }
  sim_io_printf(sd, standalone ? "Options:\n" : "Commands:\n");

  help_printer printer(sd, is_command);
  printer.print_chain(sd.options, "");
  if (!sd.cpu->options.empty()) {
    sim_io_printf(sd, "CPU %s specific options:\n", sd.cpu->name.c_str());
    printer.print_chain(sd.cpu->options, sd.cpu->name + "-");
  }

  sim_io_printf(sd, "Note: Depending on the simulator configuration some %ss\n",
                standalone ? "option" : "command");
  sim_io_printf(sd, "      may not be applicable\n");
  if (standalone) {
    sim_io_printf(sd, "\n"
                      "program args    Arguments to pass to simulated program.\n"
                      "                Note: Very few simulators support this.\n");
  }
}
