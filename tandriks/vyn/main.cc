#include "tandriks/common/tool.h"
#include "tandriks/vyn/lister.h"

int main(int argc, char **argv) {
  finish_tool(run_lister(parse_list_options(start_tool(argc, argv))));
}
