// The index of the tags among a unit's file symbols finds them in the order a walk of the pending
// list meets them: the newest chunk first, each chunk from its start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zox/readers/stabs/stabs_state.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/symtab.h"

namespace {

TEST(stab_file_tags, found_in_the_order_of_the_pending_list) {
  buildsym_init();
  start_stabs();
  std::vector<symbol> symbols(250);
  std::vector<std::string> names(symbols.size());
  for (size_t i = 0; i < symbols.size(); ++i) {
    const bool tagged = i == 5 || i == 50 || i == 150 || i == 160 || i == 220;
    names[i] = tagged ? "node" : "other" + std::to_string(i);
    symbols[i].ginfo.name = names[i].c_str();
    add_file_tag(&symbols[i]);
  }

  std::vector<symbol *> walked, indexed;
  for (pending *chunk = file_symbols; chunk; chunk = chunk->next)
    for (int i = 0; i < chunk->nsyms; ++i)
      if (std::string(chunk->symbol[i]->ginfo.name) == "node") walked.push_back(chunk->symbol[i]);
  for_each_file_tag("node", [&](symbol *sym) {
    indexed.push_back(sym);
    return true;
  });
  EXPECT_EQ(indexed, walked);
  EXPECT_EQ(indexed, (std::vector<symbol *>{&symbols[220], &symbols[150], &symbols[160],
                                            &symbols[5], &symbols[50]}));

  int visited = 0;
  for_each_file_tag("node", [&](symbol *) { return ++visited < 2; });
  EXPECT_EQ(visited, 2) << "a visit that answers false ends the walk";
  end_stabs();
  really_free_pendings();
}

}  // namespace
