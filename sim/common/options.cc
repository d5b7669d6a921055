#include "sim/common/options.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "pallum/arguments.h"
#include "sim/common/state.h"

namespace {

/// A row, and the processor whose table it is in.
struct bound_option {
  const sim_option *row = nullptr;
  sim_cpu_base *cpu = nullptr;

  SIM_RC apply(sim_state &sd, const char *arg, bool is_command) const {
    return row->handler({sd, cpu, row->name, row->code, arg, is_command});
  }
};

/// The instance's options in the form that `getopt_long` takes.
class argument_parser {
public:
  struct use {
    bound_option option;
    std::optional<std::string> arg;
  };

  struct outcome {
    std::vector<use> uses;
    bool failed = false;  ///< A word after those uses was refused, with a message.
    argument_list rest;
  };

  /// Ignores a name that is already known.
  void add(const std::string &name, const bound_option &option) {
    const auto [known_name, is_new] = names_.insert(name);
    if (!is_new) return;
    const auto [has_arg, colons] = syntax_of(option.row->argument);
    if (const char letter = option.row->short_name) {
      short_options_ += letter;
      short_options_ += colons;
      by_code_[letter] = option;
    }
    const int code = UCHAR_MAX + static_cast<int>(names_.size());
    long_options_.insert(long_options_.end() - 1, {known_name->c_str(), has_arg, nullptr, code});
    by_code_[code] = option;
  }

  /// No handler runs meanwhile, since one might parse too and `getopt_long` is not re-entrant.
  outcome parse(argument_list words) const {
    const std::vector<char *> pointers = argument_pointers(words);
    outcome result;
    optind = 0;
    while (!result.failed) {
      const int code = getopt_long(static_cast<int>(words.size()), pointers.data(),
                                   short_options_.c_str(), long_options_.data(), nullptr);
      if (code == -1) break;
      const auto found = by_code_.find(code);
      result.failed = found == by_code_.end();
      if (result.failed) return result;
      result.uses.push_back(
          {found->second, optarg ? std::optional<std::string>(optarg) : std::nullopt});
    }
    result.rest.assign(words.begin() + std::min<std::size_t>(optind, words.size()), words.end());
    return result;
  }

private:
  static std::pair<int, const char *> syntax_of(sim_argument argument) {
    switch (argument) {
    case sim_argument::required: return {required_argument, ":"};
    case sim_argument::optional: return {optional_argument, "::"};
    default: return {no_argument, ""};
    }
  }

  string_set names_;
  std::string short_options_ = "+";  // stop at the program's name
  std::vector<option> long_options_ = {option{}};
  std::map<int, bound_option> by_code_;
};

struct command_match {
  bound_option option;
  std::size_t words_used = 0;
};

/// How many leading words, joined by dashes, spell exactly `name`; 0 when they do not.
std::size_t words_spelling(std::string_view name, std::span<const std::string> words) {
  for (std::size_t used = 1; used <= words.size() && consume(name, words[used - 1]); ++used) {
    if (name.empty()) return used;
    if (!consume(name, '-')) break;
  }
  return 0;
}

/// The row whose name takes the most words; the first among equals.
command_match find_match(const sim_option_chain &chain, sim_cpu_base *cpu,
                         std::span<const std::string> words) {
  command_match best;
  for (const auto table : chain) {
    for (const sim_option &row : table) {
      const std::size_t used =
          words_spelling(cpu ? concat(cpu->name, "-", row.name) : row.name, words);
      if (used > best.words_used) best = {{&row, cpu}, used};
    }
  }
  return best;
}

command_match find_command(sim_state &sd, std::span<const std::string> words) {
  sim_cpu_base *cpu = sim_cpu_lookup(sd, words[0].substr(0, words[0].find('-')));
  const command_match for_cpu = cpu ? find_match(cpu->options, cpu, words) : command_match{};
  return for_cpu.option.row ? for_cpu : find_match(sd.options, nullptr, words);
}

void run_command(sim_state &sd, const bound_option &option,
                 std::span<const std::string> arguments) {
  const sim_option &row = *option.row;
  if (row.argument == sim_argument::none && !arguments.empty()) {
    sim_io_eprintf(sd, "Command `%s' takes no arguments\n", row.name);
  } else if (row.argument == sim_argument::required && arguments.empty()) {
    sim_io_eprintf(sd, "Command `%s' requires an argument\n", row.name);
  } else if (row.argument == sim_argument::required && arguments.size() > 1) {
    sim_io_eprintf(sd, "Command `%s' requires only one argument\n", row.name);
  } else if (arguments.size() > 1) {
    sim_io_eprintf(sd, "Command `%s' requires no more than one argument\n", row.name);
  } else {
    option.apply(sd, arguments.empty() ? nullptr : arguments[0].c_str(), true);
  }
}

}  // namespace

void sim_add_option_table(sim_option_chain &chain, std::span<const sim_option> table) {
  chain.insert(chain.begin(), table);
}

void sim_remove_option_table(sim_option_chain &chain, std::span<const sim_option> table) {
  std::erase_if(chain, [&](const auto &each) { return each.data() == table.data(); });
}

SIM_RC sim_parse_args(sim_state &sd, std::span<const std::string> argv) {
  argument_parser parser;
  for (const auto table : sd.options) {
    for (const sim_option &row : table) parser.add(row.name, {&row});
  }
  for (const auto table : sd.cpu->options) {
    for (const sim_option &row : table) {
      if (row.short_name) {
        sim_io_eprintf(sd, "internal error, short cpu specific option");
        return SIM_RC_FAIL;
      }
      parser.add(concat(sd.cpu->name, "-", row.name), {&row, sd.cpu.get()});
    }
  }

  argument_parser::outcome parsed = parser.parse({argv.begin(), argv.end()});
  for (const auto &[option, arg] : parsed.uses) {
    if (option.apply(sd, arg ? arg->c_str() : nullptr, false) != SIM_RC_OK) return SIM_RC_FAIL;
  }
  if (parsed.failed) return SIM_RC_FAIL;
  if (sd.open_kind == SIM_OPEN_STANDALONE) sd.program.argv = std::move(parsed.rest);
  return SIM_RC_OK;
}

SIM_RC sim_args_command(sim_state &sd, std::string_view command) {
  if (trim(command).empty()) return SIM_RC_OK;
  const argument_list words = buildargv(command);
  if (command.starts_with('-')) return sim_parse_args(sd, words);

  const command_match match = find_command(sd, words);
  if (!match.option.row) return SIM_RC_FAIL;
  run_command(sd, match.option, std::span(words).subspan(match.words_used));
  return SIM_RC_OK;
}

void sim_do_commandf(sim_state &sd, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string command = string_vprintf(format, args);
  va_end(args);
  sim_do_command(&sd, command);
}

SIM_RC sim_option_error(const sim_option_call &call, const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string message = string_vprintf(format, args);
  va_end(args);
  sim_io_eprintf(call.sd, "%s", message.c_str());
  return SIM_RC_FAIL;
}

std::optional<bool> sim_option_switch(const sim_option_call &call) {
  const std::string_view word = call.arg ? call.arg : "on";
  if (word == "yes" || word == "on" || word == "1") return true;
  if (word == "no" || word == "off" || word == "0") return false;
  sim_option_error(call,
                   "Argument `%s' for `--%.*s' invalid, one of `on', `off', `yes', `no' expected\n",
                   call.arg, PRINTF_VIEW(call.name));
  return std::nullopt;
}

std::uint64_t sim_consume_number(std::string_view &text) {
  const std::string terminated(text);
  char *end = nullptr;
  const std::uint64_t value = std::strtoull(terminated.c_str(), &end, 0);
  text.remove_prefix(end - terminated.c_str());
  return value;
}
