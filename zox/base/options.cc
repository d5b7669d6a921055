#include "zox/base/options.h"

bool xdb_commands = false;
bool dbx_commands = false;
bool batch_silent = false;
bool epoch_interface = false;
bool write_files = false;
bool readnow_symbol_files = false;
bool return_child_result = false;
int return_child_result_value = -1;

bool info_verbose = false;
bool caution = true;
bool server_command = false;
int annotation_level = 0;
bool display_time = false;
bool display_space = false;

int baud_rate = -1;
int remote_timeout = 2;
int remote_debug = 0;
int watchdog = 0;

std::string zox_program_name;
std::string current_directory;
std::string zox_sysroot;
std::string debug_file_directory;
std::string zox_datadir;
