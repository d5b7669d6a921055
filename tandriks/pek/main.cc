/*
 * Passes the prepared command line to the archiver and exits with its status.
 */
#include "tandriks/common/tool.h"
#include "tandriks/pek/programs.h"

int main(int argc, char **argv) { finish_tool(run_archiver(start_tool(argc, argv))); }
