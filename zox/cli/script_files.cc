// Script files and the "source" command.

#include "pallum/files.h"
#include "pallum/scope.h"
#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/paths.h"
#include "zox/cli/completion.h"
#include "zox/cli/execution.h"
#include "zox/cli/input.h"
#include "zox/cli/registration.h"
#include "zox/cli/script.h"
#include "zox/cli/settings.h"

void (*python_script_hook)(std::FILE *stream, const std::string &file_name);

namespace {

enum class script_extensions { off, soft, strict };
constexpr const char *script_ext_enums[] = {"off", "soft", "strict"};
script_extensions script_ext_mode = script_extensions::soft;

constexpr int deepest_sourcing = 100;
int sourcing_depth = 0;

struct script_file {
  unique_stream stream;
  std::string name;
};

script_file open_script(const std::string &name) { return {open_stream(name, "r"), name}; }

bool is_python_script(std::string_view name) {
  return script_ext_mode != script_extensions::off && name.ends_with(".py") && name != ".py";
}

/// False when the file is to be read as commands after all.
bool try_python_script(const script_file &script) {
  try {
    if (!python_script_hook) throw_error(ERR_UNSUPPORTED, _("Python scripting is not available."));
    python_script_hook(script.stream.get(), script.name);
    return true;
  } catch (const zox_error &failure) {
    if (script_ext_mode != script_extensions::soft || failure.error != ERR_UNSUPPORTED) throw;
    std::rewind(script.stream.get());
    return false;
  }
}

void source_command(std::string_view args, bool from_tty) {
  const bool verbose = args != "-v" && consume_keyword(args, "-v");
  scoped_restore tracing(source_verbose, source_verbose || verbose);
  source_script(args, from_tty);
}

}  // namespace

void script_from_file(std::FILE *stream, const std::string &file_name) {
  if (!stream) internal_error(__FILE__, __LINE__, _("called with NULL file pointer!"));
  scoped_restore input(instream, stream);
  scoped_restore line_number(source_line_number, 0);
  try {
    while (input_line line = command_line_input("", false, "prompt")) {
      poll_quit();
      run_top_level_command(*line, line_origin::script);
    }
  } catch (const zox_error &failure) {
    throw_error(failure.error, _("%s:%d: Error in sourced command file:\n%s"), file_name.c_str(),
                source_line_number, failure.what());
  }
}

void source_script(std::string_view file, bool from_tty) {
  if (file.empty()) error(_("source command requires file name of file to source."));
  depth_guard nesting(sourcing_depth, deepest_sourcing);
  if (nesting.exceeded()) error(_("Command files are nested too deeply."));

  const std::string name = tilde_expanded(file);
  const script_file script = open_script(name);
  if (!script.stream) {
    if (from_tty) perror_with_name(name);
    return;
  }
  if (is_python_script(script.name) && try_python_script(script)) return;
  script_from_file(script.stream.get(), script.name);
}

void register_source_commands() {
  cmd_element *source =
      add_com("source", class_support, source_command,
              string_printf(_("Read commands from a file named FILE.\n"
                              "Optional -v switch (before the filename) causes each command in\n"
                              "FILE to be echoed as it is executed.\n"
                              "Note that the file \"%s\" is read automatically in this way\n"
                              "when ZOX is started."),
                            init_file_name));
  set_cmd_completer(source, filename_completer);

  add_setshow_enum_cmd(
      "script-extension", class_support, script_ext_enums, script_ext_mode, setlist, showlist,
      {.set_doc = _("Set mode for script filename extension recognition."),
       .show_doc = _("Show mode for script filename extension recognition."),
       .help_doc =
           _("off  == no filename extension recognition (all sourced files are ZOX scripts)\n"
             "soft == evaluate script according to filename extension, fallback to ZOX script\n"
             "strict == evaluate script according to filename extension, error if not supported"),
       .shown_as = _("Script filename extension recognition is \"%s\".\n")});
}
