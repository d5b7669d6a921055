// "set logging": copying or redirecting all output to a file.

#include "zox/cli/registration.h"
#include "zox/cli/settings.h"
#include "zox/output/printing.h"
#include "zox/output/ui_out.h"

namespace {

std::string logging_filename = "zox.txt";
bool logging_overwrite = false;
bool logging_redirect = false;

cmd_list set_logging_cmdlist;
cmd_list show_logging_cmdlist;

struct open_log {
  std::string filename;
  std::unique_ptr<ui_file> file;
  std::unique_ptr<ui_file> tee;  ///< Null when output goes to the file alone.
  ui_out *redirected_builder;
};
std::optional<open_log> active_log;

void set_logging_command(std::string_view, bool) {
  puts_unfiltered(_("\"set logging\" lets you log output to a file.\n"
                    "Usage: set logging on [FILENAME]\n"
                    "       set logging off\n"
                    "       set logging file FILENAME\n"
                    "       set logging overwrite [on|off]\n"
                    "       set logging redirect [on|off]\n"));
}

void set_logging_on(std::string_view args, bool from_tty) {
  if (!args.empty()) logging_filename = args;
  if (active_log) {
    printf_unfiltered(_("Already logging to %s.\n"), active_log->filename.c_str());
    return;
  }

  std::unique_ptr<ui_file> file = zox_fopen(logging_filename, logging_overwrite ? "w" : "a");
  if (!file) perror_with_name(_("set logging"));
  wrap_here("");
  if (from_tty) {
    printf_unfiltered(logging_redirect ? _("Redirecting output to %s.\n")
                                       : _("Copying output to %s.\n"),
                      logging_filename.c_str());
  }
  zox_flush(zox_stdout);

  std::unique_ptr<ui_file> tee;
  if (!logging_redirect) tee = std::make_unique<tee_file>(zox_stdout, file.get());
  ui_file *output = tee ? tee.get() : file.get();
  active_log = {logging_filename, std::move(file), std::move(tee), uiout};
  divert_standard_streams(output);
  if (!ui_out_redirect(uiout, output)) {
    warning(_("Current output protocol does not support redirection"));
  }
}

void set_logging_off(std::string_view, bool from_tty) {
  if (!active_log) return;
  wrap_here("");
  divert_standard_streams(nullptr);
  ui_out_redirect(active_log->redirected_builder, nullptr);
  if (from_tty) printf_unfiltered(_("Done logging to %s.\n"), active_log->filename.c_str());
  const bool lost = active_log->file->lost_output();
  const std::string filename = std::move(active_log->filename);
  active_log.reset();
  if (lost) error(_("Some of the log was not written to %s."), filename.c_str());
}

void show_logging_command(std::string_view, bool) {
  if (active_log)
    printf_unfiltered(_("Currently logging to \"%s\".\n"), active_log->filename.c_str());
  if (!active_log || active_log->filename != logging_filename) {
    printf_unfiltered(_("Future logs will be written to %s.\n"), logging_filename.c_str());
  }
  puts_unfiltered(logging_overwrite ? _("Logs will overwrite the log file.\n")
                                    : _("Logs will be appended to the log file.\n"));
  puts_unfiltered(logging_redirect ? _("Output will be sent only to the log file.\n")
                                   : _("Output will be logged and displayed.\n"));
}

}  // namespace

void _initialize_cli_logging() {
  cmd_list &set_list = set_logging_cmdlist;
  cmd_list &show_list = show_logging_cmdlist;
  add_prefix_cmd("logging", class_support, set_logging_command, _("Set logging options"), set_list,
                 "set logging ", unknown_words::refuse, setlist);
  add_prefix_cmd("logging", class_support, show_logging_command, _("Show logging options"),
                 show_list, "show logging ", unknown_words::refuse, showlist);
  add_cmd("on", class_support, set_logging_on, _("Enable logging."), set_list);
  add_cmd("off", class_support, set_logging_off, _("Disable logging."), set_list);

  add_setshow_boolean_cmd(
      "overwrite", class_support, logging_overwrite, set_list, show_list,
      {.set_doc = _("Set whether logging overwrites or appends to the log file."),
       .show_doc = _("Show whether logging overwrites or appends to the log file."),
       .help_doc = _("If set, logging overrides the log file."),
       .shown_as = _("Whether logging overwrites or appends to the log file is %s.\n")});
  add_setshow_boolean_cmd(
      "redirect", class_support, logging_redirect, set_list, show_list,
      {.set_doc = _("Set the logging output mode."),
       .show_doc = _("Show the logging output mode."),
       .help_doc = _("If redirect is off, output will go to both the screen and the log file.\n"
                     "If redirect is on, output will go only to the log file."),
       .shown_as = _("The logging output mode is %s.\n")});
  add_setshow_filename_cmd("file", class_support, logging_filename, set_list, show_list,
                           {.set_doc = _("Set the current logfile."),
                            .show_doc = _("Show the current logfile."),
                            .help_doc = _("The logfile is used when directing ZOX's output."),
                            .shown_as = _("The current logfile is \"%s\".\n")});
}
