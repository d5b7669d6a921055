#include "tandriks/kodrim/dump.h"

int main(int argc, char **argv) {
  finish_tool(run_dumper(parse_dump_options(start_tool(argc, argv))));
}
