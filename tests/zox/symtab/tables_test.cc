// The symbol tables as the readers build them: dictionaries, the builder, blocks, lines and
// lookups, on an objfile without a file.

#include <gtest/gtest.h>

#include <algorithm>

#include "zox/base/errors.h"
#include "zox/base/exceptions.h"
#include "zox/base/scanning.h"
#include "zox/frame/function_of_pc.h"
#include "zox/lang/language.h"
#include "zox/run/progspace.h"
#include "zox/symtab/addrmap.h"
#include "zox/symtab/bcache.h"
#include "zox/symtab/block.h"
#include "zox/symtab/buildsym.h"
#include "zox/symtab/cp_names.h"
#include "zox/symtab/cp_namespace.h"
#include "zox/symtab/dictionary.h"
#include "zox/symtab/minsyms.h"
#include "zox/symtab/objfiles.h"
#include "zox/symtab/overlays.h"
#include "zox/symtab/psymtab.h"
#include "zox/symtab/symfile.h"
#include "zox/symtab/symtab_index.h"

namespace {

// Fixes the language to C for the tests below. The unnamed last parameter is accepted and ignored.
symbol *lookup_c_symbol(std::string_view name, const block *scope, domain_enum domain, int *) {
  return lookup_symbol_in_language(name, scope, domain, language_c, nullptr);
}

// Gives each test a fresh objfile. The builder's lists, the program space and the current language
// are global, so what a test leaves in them would reach the next one.
class tables : public testing::Test {
protected:
  void SetUp() override {
    if (!current_program_space) initialize_progspace();
    // Static because current_language keeps its address after SetUp returns. It is set just once,
    // when no language has been chosen yet.
    static const language_defn plain_c{.name = "c", .language = language_c};
    if (!current_language) current_language = &plain_c;
    file = allocate_objfile(nullptr, 0);
    // One section with offset 0, used for text, data and bss alike, so the addresses in the tests
    // are the ones looked up, with no relocation to add.
    file->section_offsets = {0};
    file->sect_index_text = file->sect_index_data = file->sect_index_bss = 0;
    buildsym_init();
  }
  void TearDown() override {
    // The pending lists can still point at symbols that live on the objfile's obstack, so they go
    // before the objfile does.
    really_free_pendings();
    free_objfile(file);
  }

  // The symbol lives on the objfile's obstack and goes away with it. It is in no list yet; the
  // caller adds it where the test needs it. Callers pass temporaries such as "s" +
  // std::to_string(i), so the symbol must not keep a pointer into `name`.
  symbol *make_symbol(std::string_view name, address_class aclass = LOC_STATIC,
                      domain_enum domain = VAR_DOMAIN) {
    symbol *sym = file->objfile_obstack.make<symbol>();
    sym->ginfo.language = language_c;
    symbol_set_names(sym->ginfo, name, true, file);
    sym->aclass = aclass;
    sym->domain = domain;
    return sym;
  }

  /// A function with its block over [start, end), finished in the current unit.
  /// Gives `function` its block over [start, end) with `locals`, in the current unit.
  void give_block(symbol *function, CORE_ADDR start, CORE_ADDR end,
                  const std::vector<symbol *> &locals) {
    // The order matters. The push sets aside the enclosing scope's locals, the new ones are
    // collected, and the pop hands back what was saved. Through old_blocks, finish_block can tell
    // which blocks were finished since the push and so belong inside this one.
    context_stack *context = push_context(0, start);
    context->name = function;
    for (symbol *local : locals) add_symbol_to_list(local, &local_symbols);
    context = pop_context();
    finish_block(function, &local_symbols, context->old_blocks, start, end, file);
    // Restored last, since finish_block has to read this function's locals from the same variable
    // first.
    local_symbols = context->locals;
  }

  // Adds the function to the global symbols, so its name ends up in the unit's global block. A
  // test that wants it elsewhere, or in no list, calls give_block itself.
  symbol *make_function(std::string_view name, CORE_ADDR start, CORE_ADDR end,
                        std::vector<symbol *> locals = {}) {
    symbol *function = make_symbol(name, LOC_BLOCK);
    give_block(function, start, end, locals);
    add_symbol_to_list(function, &global_symbols);
    return function;
  }

  objfile *file = nullptr;
};

TEST_F(tables, fixed_hashed_dictionaries_have_a_bucket_for_every_five_symbols) {
  for (int count : {0, 4, 5, 12}) {
    pending *list = nullptr;
    for (int i = 0; i < count; ++i) add_symbol_to_list(make_symbol("s" + std::to_string(i)), &list);
    dictionary *dict = dict_create_hashed(file->objfile_obstack, list);
    // Integer division: 0 and 4 symbols give 1 bucket, 5 give 2 and 12 give 3, so even an empty
    // dictionary has a bucket.
    EXPECT_EQ(dict_size(dict), count / 5 + 1) << count;
    int seen = 0;
    for (symbol *sym : block_symbols(dict)) seen += sym != nullptr;
    EXPECT_EQ(seen, count);
    add_free_pendings(list);
  }
}

TEST_F(tables, growable_dictionaries_grow_as_their_rules_say) {
  // Growable dictionaries take no obstack and are released by hand with dict_free.
  dictionary *hashed = dict_create_hashed_expandable();
  std::vector<int> bucket_counts;
  for (int i = 1; i <= 105; ++i) {
    dict_add_symbol(hashed, make_symbol("h" + std::to_string(i)));
    // Samples the bucket count just before and just after each expected growth.
    if (i == 49 || i == 50 || i == 104 || i == 105) bucket_counts.push_back(hashed->nbuckets);
  }
  // The table grows with the symbol that brings it to five per bucket, the 50th for 10 buckets and
  // the 105th for 21. The new count is twice the old plus one: 10, 21, 43.
  EXPECT_EQ(bucket_counts, (std::vector<int>{10, 21, 21, 43}));
  EXPECT_EQ(dict_size(hashed), 105);
  int seen = 0;
  for (symbol *sym : block_symbols(hashed)) seen += sym != nullptr;
  // Every symbol is still reached after two rounds of moving to new buckets.
  EXPECT_EQ(seen, 105);
  dict_free(hashed);

  dictionary *linear = dict_create_linear_expandable();
  std::vector<int> capacities;
  for (int i = 1; i <= 21; ++i) {
    dict_add_symbol(linear, make_symbol("l" + std::to_string(i)));
    capacities.push_back(linear->capacity);
  }
  // capacities[i] is the room after i + 1 symbols. Ten fit in the first 10 places, the 11th
  // doubles the room to 20 and the 21st doubles it to 40.
  EXPECT_EQ(capacities[9], 10);
  EXPECT_EQ(capacities[10], 20);
  EXPECT_EQ(capacities[20], 40);
  dict_free(linear);
}

TEST_F(tables, names_match_ignoring_blanks_and_a_trailing_parameter_list) {
  pending *list = nullptr;
  symbol *with_parameters = make_symbol("f(int)");
  symbol *blank_first = make_symbol("f (int)");
  symbol *plain = make_symbol("g");
  symbol *twin = make_symbol("g");
  for (symbol *sym : {with_parameters, blank_first, plain, twin}) add_symbol_to_list(sym, &list);
  // Both kinds are built from the same list and must give the same answers, though one hashes the
  // name and the other walks along its symbols.
  for (dictionary *dict : {dict_create_hashed(file->objfile_obstack, list),
                           dict_create_linear(file->objfile_obstack, list)}) {
    dict_iterator it;
    EXPECT_EQ(dict_iter_name_first(dict, "f", it), with_parameters);
    // A parameter list directly after the name is looked through, but one set off by a blank is
    // not, so "f" finds f(int) and never "f (int)". The iterator carries the position from the
    // first call to the next, which must be given the same name.
    EXPECT_EQ(dict_iter_name_next("f", it), nullptr);
    EXPECT_EQ(dict_iter_name_first(dict, "f(int)", it), with_parameters);
    EXPECT_EQ(dict_iter_name_first(dict, "g", it), plain) << "in the order they were added";
    EXPECT_EQ(dict_iter_name_next("g", it), twin);
  }
  add_free_pendings(list);
}

TEST_F(tables, the_builder_drops_the_empty_line_before_an_end_of_sequence) {
  start_symtab("unit.c", "/src", 0x100);
  record_line(current_subfile, 5, 0x100);
  record_line(current_subfile, 6, 0x108);
  record_line(current_subfile, 0xffff, 0x108);
  record_line(current_subfile, 0, 0x108);
  make_function("f", 0x100, 0x108);
  symtab *s = end_symtab(0x108, file, 0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->linetable, nullptr);
  ASSERT_EQ(s->linetable->nitems(), 2);
  EXPECT_EQ(s->linetable->items[0].line, 5);
  EXPECT_EQ(s->linetable->items[1].line, 0);
  EXPECT_EQ(s->linetable->items[1].pc, 0x108u);
  EXPECT_TRUE(s->primary);
  EXPECT_EQ(std::string(s->dirname), "/src");
  EXPECT_EQ(s->language, language_c);
}

/// A table too large to copy is handed to the object file; small and large alike give back
/// every entry in order, and the subfile's room is given back before the symtab ends.
TEST_F(tables, line_tables_large_and_small_keep_their_entries) {
  // The two counts lie on either side of the 4096 entries from which the table is handed over
  // instead of copied.
  for (int count : {3, 5000}) {
    start_symtab("unit.c", "/src", 0x100);
    for (int i = 0; i < count; ++i) record_line(current_subfile, i + 1, 0x100 + 4 * i);
    settle_line_tables();
    // Taken after settling, as a step that moved the entries would leave an earlier pointer stale.
    // It is compared by value further down and not read through, because the subfile no longer
    // owns the room by then.
    const linetable_entry *recorded = current_subfile->line_vector.data();
    // The function spans every recorded address: 0x100 to 0x10c for 3 lines of four bytes each.
    make_function("f", 0x100, 0x100 + 4 * count);
    symtab *s = end_symtab(0x100 + 4 * count, file, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->linetable, nullptr);
    ASSERT_EQ(s->linetable->nitems(), count);
    // The same address means the vector itself was handed over, as with 5000 entries. With 3 the
    // address differs because the entries were copied.
    EXPECT_EQ(s->linetable->items.data() == recorded, count >= 4096) << count;
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(s->linetable->items[i].line, i + 1);
      ASSERT_EQ(s->linetable->items[i].pc, CORE_ADDR(0x100 + 4 * i));
    }
    EXPECT_TRUE(s->linetable->sorted_by_pc);
    buildsym_init();
  }
}

TEST_F(tables, a_unit_gives_a_global_and_a_static_block_around_its_functions) {
  // Set because the functions below come with the higher address first, while the finished block
  // vector has to rise by start address.
  file->flags |= OBJF_REORDERED;
  start_symtab("unit.c", nullptr, 0x100);
  // A name that begins with # is left out of the unit's blocks: the lookup below does not find it,
  // although it was listed next to file_static.
  symbol *hidden = make_symbol("#alias");
  add_symbol_to_list(hidden, &file_symbols);
  add_symbol_to_list(make_symbol("file_static"), &file_symbols);
  make_function("later", 0x200, 0x240);
  make_function("first", 0x100, 0x140);
  symtab *s = end_symtab(0x240, file, 0);
  blockvector *bv = s->blockvector;
  // The global block, the static block and one for each of the two functions.
  ASSERT_EQ(bv->nblocks(), 4);
  EXPECT_EQ(bv->blocks[STATIC_BLOCK]->superblock, bv->global_block());
  EXPECT_EQ(bv->blocks[2]->start, 0x100u) << "function blocks follow in address order";
  EXPECT_EQ(bv->blocks[3]->start, 0x200u);
  // From a function's block the walk goes outward to the static block, which answers with itself.
  // The global block lies outside it and so has none.
  EXPECT_EQ(block_static_block(bv->blocks[3]), bv->static_block());
  EXPECT_EQ(block_static_block(bv->static_block()), bv->static_block());
  EXPECT_EQ(block_static_block(bv->global_block()), nullptr);
  EXPECT_EQ(lookup_block_symbol(bv->static_block(), "#alias", nullptr, VAR_DOMAIN), nullptr);
  EXPECT_NE(lookup_block_symbol(bv->static_block(), "file_static", nullptr, VAR_DOMAIN), nullptr);
  EXPECT_EQ(find_pc_function(0x210), bv->blocks[3]->function);
  // 0x150 is past the end of the first function at 0x140 and before the second at 0x200. The
  // nearest function below is not good enough.
  EXPECT_EQ(find_pc_function(0x150), nullptr) << "between the functions";
}

TEST_F(tables, symbols_without_a_symtab_take_the_units_and_the_others_keep_theirs) {
  // Stands for a header: symbols that already name this symtab must not be moved to the unit's
  // own.
  symtab *elsewhere = allocate_symtab("other.h", file);
  auto placed = [&](symbol *sym) {
    sym->symtab = elsewhere;
    return sym;
  };

  // One local has no symtab; the function and everything else has one.
  start_symtab("unit.c", nullptr, 0x100);
  symbol *local = make_symbol("local", LOC_LOCAL);
  symbol *placed_local = placed(make_symbol("placed_local", LOC_LOCAL));
  symbol *with_file = placed(make_symbol("with_file"));
  add_symbol_to_list(with_file, &file_symbols);
  symbol *first = placed(make_symbol("first", LOC_BLOCK));
  give_block(first, 0x100, 0x140, {local, placed_local});
  add_symbol_to_list(first, &global_symbols);
  symtab *s = end_symtab(0x140, file, 0);
  ASSERT_NE(s, nullptr);
  // end_symtab fills in the symtab where it is missing and leaves it alone where it is set. This
  // local is reached through its function's block, not through a file-level list.
  EXPECT_EQ(local->symtab, s);
  EXPECT_EQ(placed_local->symtab, elsewhere);
  EXPECT_EQ(with_file->symtab, elsewhere);
  EXPECT_EQ(first->symtab, elsewhere);

  // Every listed symbol has its symtab; a block's function has none.
  start_symtab("second.c", nullptr, 0x200);
  symbol *kept = placed(make_symbol("kept"));
  add_symbol_to_list(kept, &file_symbols);
  symbol *bare = make_symbol("bare", LOC_BLOCK);
  give_block(bare, 0x200, 0x240, {});  // and it is in no list
  symtab *t = end_symtab(0x240, file, 0);
  ASSERT_NE(t, nullptr);
  // Since `bare` is in no list, it can be found just as the function of its block. A pass over
  // listed symbols alone would leave it without a symtab.
  EXPECT_EQ(bare->symtab, t);
  EXPECT_EQ(kept->symtab, elsewhere);
}

TEST_F(tables, the_name_index_follows_a_table_that_changes_in_place) {
  start_symtab("unit.c", nullptr, 0x100);
  make_function("first", 0x100, 0x140);
  symtab *s = end_symtab(0x140, file, 0);
  ASSERT_TRUE(symtabs_naming(file, GLOBAL_BLOCK, "first").has_value());
  EXPECT_EQ(symtabs_naming(file, GLOBAL_BLOCK, "first")->size(), 1u);
  // An unknown name gives an empty list. The index has now answered for "added" once, so a later
  // change has to undo that answer.
  EXPECT_TRUE(symtabs_naming(file, GLOBAL_BLOCK, "added")->empty());
  // A table of names learnt as the program runs grows without a new unit.
  block *global = s->blockvector->blocks[GLOBAL_BLOCK];
  // The new dictionary takes the place of the old one, so the old symbols are copied over before
  // "added" joins them.
  dictionary *grown = dict_create_hashed_expandable();
  for (symbol *sym : block_symbols(global->dict)) dict_add_symbol(grown, sym);
  dict_add_symbol(grown, make_symbol("added"));
  global->dict = grown;
  // Swapping the dictionary tells the index nothing. Raising the generation marks what it has
  // learnt as out of date; without this it could go on answering that "added" is nowhere.
  ++file->symtabs_generation;
  EXPECT_EQ(symtabs_naming(file, GLOBAL_BLOCK, "added"), std::vector<symtab *>{s});
  EXPECT_EQ(lookup_symbol_aux_symtabs(GLOBAL_BLOCK, "added", nullptr, VAR_DOMAIN)->ginfo.name,
            std::string_view("added"));
  // The growable dictionary is not on the obstack, so the test frees it. The block would then
  // point at freed memory, so it gets an empty dictionary for the teardown.
  dict_free(grown);
  global->dict = dict_create_linear(file->objfile_obstack, nullptr);
}

TEST_F(tables, an_enclosing_block_with_the_start_of_an_inner_one_comes_first) {
  file->flags |= OBJF_REORDERED;
  start_symtab("unit.c", nullptr, 0x100);
  symbol *function = make_symbol("f", LOC_BLOCK);
  // Nested scopes are built by hand here: push outer, push inner, pop and finish inner, pop and
  // finish outer. The inner block has to be finished between the outer push and pop to become its
  // child.
  context_stack *outer = push_context(0, 0x100);
  outer->name = function;
  add_symbol_to_list(make_symbol("x", LOC_LOCAL), &local_symbols);
  // The push sets x aside with the outer context, so that y alone goes into the inner block.
  context_stack *inner = push_context(1, 0x100);
  add_symbol_to_list(make_symbol("y", LOC_LOCAL), &local_symbols);
  inner = pop_context();
  block *inner_block = finish_block(nullptr, &local_symbols, inner->old_blocks, 0x100, 0x110, file);
  // Brings x back as the current local before the function's own block is finished from the list.
  local_symbols = inner->locals;
  outer = pop_context();
  block *function_block =
      finish_block(function, &local_symbols, outer->old_blocks, 0x100, 0x140, file);
  local_symbols = outer->locals;
  add_symbol_to_list(function, &global_symbols);
  symtab *s = end_symtab(0x140, file, 0);

  EXPECT_EQ(inner_block->superblock, function_block);
  // Both blocks start at 0x100, so the start address alone does not settle their order. The
  // enclosing one comes first, after the global and static blocks at 0 and 1.
  EXPECT_EQ(s->blockvector->blocks[2], function_block);
  EXPECT_EQ(s->blockvector->blocks[3], inner_block);
  // 0x104 lies in both blocks and the inner one wins. 0x120 is past the inner end at 0x110, so the
  // function's block answers.
  EXPECT_EQ(block_for_pc_sect(0x104, nullptr), inner_block);
  EXPECT_EQ(block_for_pc_sect(0x120, nullptr), function_block);
  symbol *found = lookup_c_symbol("y", inner_block, VAR_DOMAIN, nullptr);
  ASSERT_NE(found, nullptr);
  // block_found is a global set by the latest lookup, so it is checked before the next lookup
  // changes it.
  EXPECT_EQ(block_found, inner_block);
  EXPECT_NE(lookup_c_symbol("x", inner_block, VAR_DOMAIN, nullptr), nullptr);
  // Lookups go outward from the given block, never into the blocks nested in it.
  EXPECT_EQ(lookup_c_symbol("y", function_block, VAR_DOMAIN, nullptr), nullptr);
}

TEST_F(tables, a_local_hides_a_parameter_of_the_same_name) {
  start_symtab("unit.c", nullptr, 0x100);
  symbol *parameter = make_symbol("x", LOC_ARG);
  // Both symbols are named x in the same domain and block. This mark and the address class set
  // them apart.
  parameter->is_argument = true;
  symbol *local = make_symbol("x", LOC_LOCAL);
  make_function("f", 0x100, 0x140, {parameter, local});
  end_symtab(0x140, file, 0);
  block *b = block_for_pc(0x100);
  ASSERT_NE(b, nullptr);
  // The parameter was added first, so taking simply the first match in that order would give the
  // wrong one.
  EXPECT_EQ(lookup_c_symbol("x", b, VAR_DOMAIN, nullptr), local);
}

TEST_F(tables, an_inner_block_reaching_past_its_function_is_clipped) {
  start_symtab("unit.c", nullptr, 0x100);
  symbol *function = make_symbol("f", LOC_BLOCK);
  context_stack *outer = push_context(0, 0x100);
  outer->name = function;
  context_stack *inner = push_context(1, 0x120);
  inner = pop_context();
  block *inner_block = finish_block(nullptr, &local_symbols, inner->old_blocks, 0x120, 0x180, file);
  outer = pop_context();
  // Finishing the function does the clipping: its end is 0x140, so the inner block's end comes
  // back from 0x180 to 0x140. The start, 0x120, is already inside and stays.
  finish_block(function, &local_symbols, outer->old_blocks, 0x100, 0x140, file);
  add_symbol_to_list(function, &global_symbols);
  end_symtab(0x140, file, 0);
  EXPECT_EQ(inner_block->end, 0x140u);
  EXPECT_EQ(inner_block->start, 0x120u);
}

/// Once one block has ranges of its own, the unit's address map takes every range in the order
/// recorded, each as it was then: an inner block recorded before its function clipped it keeps
/// the addresses past the function.
TEST_F(tables, the_address_map_keeps_every_range_as_recorded) {
  start_symtab("unit.c", nullptr, 0x100);
  symbol *f = make_symbol("f", LOC_BLOCK);
  context_stack *outer = push_context(0, 0x100);
  outer->name = f;
  context_stack *inner = push_context(1, 0x120);
  inner = pop_context();
  block *inner_block = finish_block(nullptr, &local_symbols, inner->old_blocks, 0x120, 0x180, file);
  // Range ends are inclusive here, while a block's end is exclusive, hence 0x17f beside 0x180. It
  // is recorded before the function is finished, and so before the block is clipped.
  record_block_range(inner_block, 0x120, 0x17f);
  outer = pop_context();
  block *f_block = finish_block(f, &local_symbols, outer->old_blocks, 0x100, 0x140, file);
  // The inner block came first and keeps what it took, so of 0x100 to 0x13f the function gets just
  // 0x100 to 0x11f.
  record_block_range(f_block, 0x100, 0x13f);
  add_symbol_to_list(f, &global_symbols);
  symbol *g = make_symbol("g", LOC_BLOCK);
  context_stack *g_context = push_context(0, 0x200);
  g_context->name = g;
  g_context = pop_context();
  block *g_block = finish_block(g, &local_symbols, g_context->old_blocks, 0x200, 0x310, file);
  add_symbol_to_list(g, &global_symbols);
  // Two ranges with a hole from 0x210 to 0x2ff. The block itself runs from 0x200 to 0x310, but
  // 0x250 must belong to nothing.
  record_block_range(g_block, 0x200, 0x20f);
  record_block_range(g_block, 0x300, 0x30f);
  symtab *s = end_symtab(0x310, file, 0);

  ASSERT_NE(s->blockvector->map, nullptr);
  // The block was clipped even though the map still gives it 0x150 and 0x17f below.
  EXPECT_EQ(inner_block->end, 0x140u);
  const struct {
    CORE_ADDR pc;
    const block *found;
  } cases[] = {{0x100, f_block}, {0x130, inner_block}, {0x150, inner_block}, {0x17f, inner_block},
               {0x180, nullptr}, {0x205, g_block},     {0x250, nullptr},     {0x30f, g_block}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pc);
    EXPECT_EQ(addrmap_find(s->blockvector->map, c.pc), c.found);
  }
}

TEST_F(tables, the_line_of_an_address_and_the_address_of_a_line) {
  start_symtab("unit.c", nullptr, 0x100);
  for (auto [line, pc] : {std::pair{10, 0x100}, {11, 0x108}, {13, 0x110}, {0, 0x120}})
    record_line(current_subfile, line, pc);
  make_function("f", 0x100, 0x120);
  symtab *s = end_symtab(0x120, file, 0);

  // An address inside a line's code takes the entry at or below it: 0x10c falls between 0x108 and
  // 0x110.
  symtab_and_line sal = find_pc_line(0x10c, false);
  EXPECT_EQ(sal.symtab, s);
  EXPECT_EQ(sal.line, 11);
  EXPECT_EQ(sal.pc, 0x108u);
  EXPECT_EQ(sal.end, 0x110u);
  EXPECT_EQ(find_pc_line(0x109, true).line, 11) << "a return address belongs to the call";
  EXPECT_EQ(find_pc_line(0x120, false).line, 0) << "past the end of the sequence";
  EXPECT_EQ(find_pc_line(0x120, false).pc, 0x120u);

  CORE_ADDR pc;
  EXPECT_TRUE(find_line_pc(s, 12, &pc));
  EXPECT_EQ(pc, 0x110u) << "a line without code takes the next one that has some";
  symtab_and_line twelve;
  twelve.symtab = s;
  twelve.line = 12;
  CORE_ADDR start, end;
  ASSERT_TRUE(find_line_pc_range(twelve, &start, &end));
  EXPECT_EQ(start, end);
  symtab_and_line eleven = twelve;
  eleven.line = 11;
  ASSERT_TRUE(find_line_pc_range(eleven, &start, &end));
  EXPECT_EQ(start, 0x108u);
  EXPECT_EQ(end, 0x110u);
}

TEST_F(tables, lines_out_of_order_are_found_by_line_and_by_address) {
  // Addresses rise while lines go back and forth, and one line has two entries.
  start_symtab("unit.c", nullptr, 0x100);
  for (auto [line, pc] :
       {std::pair{20, 0x100}, {15, 0x108}, {22, 0x110}, {15, 0x118}, {30, 0x120}, {0, 0x128}})
    record_line(current_subfile, line, pc);
  make_function("f", 0x100, 0x128);
  symtab *s = end_symtab(0x128, file, 0);
  ASSERT_NE(s->linetable, nullptr);
  EXPECT_TRUE(s->linetable->sorted_by_pc);

  struct {
    int line;
    int index;
    bool exact;
  } cases[] = {{15, 1, true},  {20, 0, true},   {16, 0, false}, {21, 2, false},
               {23, 4, false}, {31, -1, false}, {0, -1, false}, {1, 1, false}};
  for (auto c : cases) {
    // Starts as true so that a lookup that fails to clear it shows up in the inexact rows.
    bool exact = true;
    EXPECT_EQ(find_line_common(s->linetable, c.line, &exact), c.index) << "line " << c.line;
    EXPECT_EQ(exact, c.exact) << "line " << c.line;
  }
  for (auto [pc, line] :
       {std::pair{0x100u, 20}, {0x10cu, 15}, {0x11cu, 15}, {0x124u, 30}, {0x128u, 0}, {0xf0u, 0}})
    EXPECT_EQ(find_pc_line(pc, false).line, line) << std::hex << pc;
}

TEST_F(tables, a_real_line_beats_the_end_of_the_previous_file_at_one_address) {
  start_symtab("unit.c", nullptr, 0x100);
  record_line(current_subfile, 3, 0x100);
  // Kept because start_subfile makes the header current, and the main file still needs its closing
  // entry.
  subfile *main_file = current_subfile;
  start_subfile("header.h", nullptr);
  subfile *header = current_subfile;
  record_line(main_file, 0, 0x110);
  record_line(header, 7, 0x110);
  record_line(header, 0, 0x120);
  make_function("f", 0x100, 0x120);
  end_symtab(0x120, file, 0);
  symtab_and_line sal = find_pc_line(0x110, false);
  ASSERT_NE(sal.symtab, nullptr);
  EXPECT_STREQ(sal.symtab->filename, "header.h");
  EXPECT_EQ(sal.line, 7);
}

TEST_F(tables, the_smallest_unit_around_an_address_wins) {
  start_symtab("big.c", nullptr, 0x1000);
  make_function("big", 0x1000, 0x4000);
  symtab *big = end_symtab(0x4000, file, 0);
  start_symtab("small.c", nullptr, 0x2000);
  make_function("small", 0x2000, 0x3000);
  symtab *small = end_symtab(0x3000, file, 0);
  // 0x2800 is in both units; the one spanning 0x1000 bytes is preferred to the one spanning
  // 0x3000. 0x1800 is in the big one alone.
  EXPECT_EQ(find_pc_symtab(0x2800), small);
  EXPECT_EQ(find_pc_symtab(0x1800), big);
  EXPECT_EQ(lookup_symtab("small.c"), small);
  // A name given with a directory does not match on its last part alone.
  EXPECT_EQ(lookup_symtab("other/small.c"), nullptr);
}

TEST_F(tables, a_subfile_takes_the_language_of_its_unit) {
  start_symtab("main.cc", nullptr, 0);
  start_subfile("foo.h", nullptr);
  // The extension .h does not settle between C and C++, so the header follows main.cc.
  EXPECT_EQ(current_subfile->language, language_cplus);
  end_symtab(0, file, 0);

  start_symtab("bar.c", nullptr, 0);
  subfile *c_file = current_subfile;
  EXPECT_EQ(c_file->language, language_c);
  start_subfile("main.cc", nullptr);
  // The order is turned round here: the C subfile exists first, and starting a C++ file in the
  // same unit changes the language it was already given.
  EXPECT_EQ(c_file->language, language_cplus);
  end_symtab(0, file, 0);
}

TEST_F(tables, minimal_symbols_are_sorted_and_merged_when_installed) {
  {
    // The inner scope ends the reader's life once its symbols are installed, and the second
    // collection below uses a new one.
    minimal_symbol_reader reader;
    prim_record_minimal_symbol("data", 0x300, mst_data, file);
    prim_record_minimal_symbol("f", 0x100, mst_text, file);
    // Same name and address as the text symbol but of unknown type. It is recorded for now and
    // merged away on installation.
    minimal_symbol *twin = prim_record_minimal_symbol("f", 0x100, mst_unknown, file);
    EXPECT_NE(twin, nullptr);
    // A null result means that nothing was recorded for this name, which the count of three below
    // confirms.
    EXPECT_EQ(prim_record_minimal_symbol_full("yrc_compiled.", true, 0x100, mst_file_text, 0,
                                              nullptr, file),
              nullptr);
    // With this size, local covers 0x200 up to but not including 0x210.
    prim_record_minimal_symbol("local", 0x200, mst_file_text, file)->size = 0x10;
    install_minimal_symbols(file);
  }
  std::span<minimal_symbol> all = objfile_msymbols(file);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_STREQ(all[0].ginfo.name, "f");
  EXPECT_EQ(all[0].type, mst_text) << "the duplicate keeps the known type";
  // Reads one entry past the three in use: the array keeps an extra one with a null name as its
  // end mark.
  EXPECT_EQ(file->msymbols[3].ginfo.name, nullptr) << "terminated";

  minimal_symbol *f = lookup_minimal_symbol("f", nullptr, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(msymbol_address(f), 0x100u);
  EXPECT_EQ(lookup_minimal_symbol_text("local", nullptr)->type, mst_file_text);
  // A file-local symbol is held to the source file asked for, and this one does not belong to
  // dir/other.c.
  EXPECT_EQ(lookup_minimal_symbol("local", "dir/other.c", nullptr), nullptr);

  obj_section section{.the_quv_section = nullptr, .objfile = file};
  EXPECT_EQ(lookup_minimal_symbol_by_pc_section(0x104, &section), f);
  EXPECT_STREQ(lookup_minimal_symbol_by_pc_section(0x20c, &section)->ginfo.name, "local");
  EXPECT_EQ(lookup_minimal_symbol_by_pc_section(0x2f0, &section), nullptr)
      << "past the end of a sized symbol with no label after it";
  // The lowest symbol is at 0x100, so there is nothing at or below 0x80.
  EXPECT_EQ(lookup_minimal_symbol_by_pc_section(0x80, &section), nullptr);

  {
    minimal_symbol_reader reader;
    // Recorded without a size and at a higher address than local, so it can cover what follows it.
    prim_record_minimal_symbol("label", 0x280, mst_file_text, file);
    prim_record_minimal_symbol("absolute", 0x2f0, mst_abs, file);
    install_minimal_symbols(file);
  }
  EXPECT_EQ(objfile_msymbols(file).size(), 5u) << "a second collection merges";
  // The absolute symbol sits at exactly 0x2f0, yet the lookup passes over it and goes back to the
  // label at 0x280.
  EXPECT_STREQ(lookup_minimal_symbol_by_pc_section(0x2f0, &section)->ginfo.name, "label")
      << "a later label covers what a sized function before it does not, and an absolute "
         "symbol never does";
}

TEST_F(tables, partial_symbols_are_shared_and_globals_listed_once) {
  init_psymbol_list(file, 5);
  partial_symtab *first =
      start_psymtab_common(file, file->section_offsets.data(), "a.c", 0x100,
                           file->global_psymbols.next(), file->static_psymbols.next());
  // Each name is added twice with the same attributes. Equal symbols are stored once, so both
  // calls return the same pointer. The lists differ, though: the global one skips the repeat while
  // the static one has it twice.
  const partial_symbol *g1 = add_psymbol_to_list("shared", true, VAR_DOMAIN, LOC_STATIC,
                                                 file->global_psymbols, 0, 0x500, language_c, file);
  const partial_symbol *s1 = add_psymbol_to_list("local", true, VAR_DOMAIN, LOC_STATIC,
                                                 file->static_psymbols, 0, 0x600, language_c, file);
  const partial_symbol *g2 = add_psymbol_to_list("shared", true, VAR_DOMAIN, LOC_STATIC,
                                                 file->global_psymbols, 0, 0x500, language_c, file);
  const partial_symbol *s2 = add_psymbol_to_list("local", true, VAR_DOMAIN, LOC_STATIC,
                                                 file->static_psymbols, 0, 0x600, language_c, file);
  EXPECT_EQ(g1, g2);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(file->global_psymbols.list.size(), 1u);
  EXPECT_EQ(file->static_psymbols.list.size(), 2u);
  // The counts say how many entries of the shared lists belong to this partial symtab, from the
  // offsets it was started with. They are set by hand here because nothing else closes the table.
  first->n_global_syms = 1;
  first->n_static_syms = 2;
  EXPECT_EQ(lookup_partial_symbol(first, "shared", nullptr, true, VAR_DOMAIN), g1);
  // The domain is part of the match, so a variable is not found as a struct tag.
  EXPECT_EQ(lookup_partial_symbol(first, "shared", nullptr, true, STRUCT_DOMAIN), nullptr);
  EXPECT_EQ(lookup_partial_symbol(first, "local", nullptr, false, VAR_DOMAIN), s1);

  // Static because read_symtab takes a lambda without captures. It is reset in case the test runs
  // more than once in one process.
  static int expansions;
  expansions = 0;
  first->read_symtab = [](partial_symtab *) { ++expansions; };
  // The reader builds no symtab, so the result is null. The second call must remember that the
  // reading was done and not take the null for unfinished work.
  EXPECT_EQ(psymtab_to_symtab(first), nullptr);
  EXPECT_EQ(psymtab_to_symtab(first), nullptr);
  EXPECT_EQ(expansions, 1) << "an expansion that made nothing is not repeated";
}

TEST_F(tables, global_partial_symbols_are_sorted_as_lookups_compare_names) {
  // Blanks are looked through, a parameter list sorts before any other character, and bytes
  // beyond ASCII sort as signed characters; equal names keep the order they came in.  Long names
  // part before, at and after their eighth byte.
  const char *const names[] = {"f10",
                               "f2",
                               "f(int)",
                               "f",
                               "operator <",
                               "operator<<",
                               "a b",
                               "ab",
                               "ab(",
                               "\xe9t\xe9",
                               "zz",
                               "f1",
                               "f 1",
                               "operator<",
                               "A",
                               "f2(char)",
                               "function_b",
                               "function_a",
                               "function",
                               "function(int)",
                               "function x",
                               "functio",
                               "function_a(char)",
                               "function_b",
                               "functionz",
                               "functiona",
                               "functio n",
                               "function\xe9",
                               "function\x7f",
                               "\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9x",
                               "\xe9\xe9\xe9\xe9\xe9\xe9\xe9\xe9"};
  init_psymbol_list(file, std::size(names));
  partial_symtab *pst =
      start_psymtab_common(file, file->section_offsets.data(), "a.c", 0x100,
                           file->global_psymbols.next(), file->static_psymbols.next());
  // Each symbol gets its own address, so the two entries of function_b stay separate symbols
  // instead of being shared, and their order after sorting can be checked.
  CORE_ADDR address = 0x1000;
  for (const char *name : names)
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_STATIC, file->global_psymbols, 0, address++,
                        language_c, file);
  // The table owns the entries from its starting offset to the current end of the list.
  pst->n_global_syms = file->global_psymbols.next() - pst->globals_offset;
  // Copied before sort_pst_symbols rearranges the entries in place, so that the reference sort
  // starts from the order of arrival.
  std::vector<partial_symbol *> expected(pst->global_symbols().begin(),
                                         pst->global_symbols().end());
  // The reference result: a stable sort with the comparison itself, against which any shortcut in
  // the real sort has to hold.
  std::stable_sort(expected.begin(), expected.end(), [](partial_symbol *a, partial_symbol *b) {
    return strcmp_iw_ordered(a->ginfo.name, b->ginfo.name) < 0;
  });
  sort_pst_symbols(pst);
  std::vector<partial_symbol *> sorted(pst->global_symbols().begin(), pst->global_symbols().end());
  ASSERT_EQ(sorted.size(), std::size(names));
  // Names are compared first, so that a failure shows which ones are misplaced. Comparing the
  // pointers afterwards also checks the order among equal names, such as f1 and "f 1".
  for (size_t i = 0; i < sorted.size(); ++i)
    EXPECT_STREQ(sorted[i]->ginfo.name, expected[i]->ginfo.name) << "at " << i;
  EXPECT_EQ(sorted, expected);
}

TEST_F(tables, cplus_names_are_found_in_the_enclosing_namespaces_innermost_first) {
  start_symtab("unit.cc", nullptr, 0x100);
  for (const char *name : {"A::B::x", "A::x", "x", "A::y", "C::z"}) {
    symbol *sym = make_symbol(name);
    sym->ginfo.language = language_cplus;
    add_symbol_to_list(sym, &global_symbols);
  }
  symbol *function = make_function("A::B::f", 0x100, 0x140);
  symtab *s = end_symtab(0x140, file, 0);
  block *function_block = function->ginfo.value.block;
  // The function's block is told that its code stands in A::B. The search for an unqualified name
  // starts from this scope.
  block_set_scope(function_block, "A::B", file->objfile_obstack);
  // Gives the full name of the symbol found, or an empty string when there is none, so that a miss
  // can be compared too.
  auto found = [&](std::string_view name) -> std::string {
    symbol *sym = cp_lookup_symbol_nonlocal(name, nullptr, function_block, VAR_DOMAIN);
    return sym ? sym->ginfo.name : "";
  };
  // All three of A::B::x, A::x and x exist, so this shows the order. For y there is no A::B::y and
  // the search steps out to A.
  EXPECT_EQ(found("x"), "A::B::x");
  EXPECT_EQ(found("y"), "A::y");
  EXPECT_EQ(found("z"), "") << "C is not imported";
  objalloc &pool = file->objfile_obstack;
  // The two directives point at each other, A taking in C and C taking in A. A search that did not
  // note where it had been would go round for ever.
  block_set_using(s->blockvector->static_block(),
                  cp_add_using(pool, "A", "C", cp_add_using(pool, "C", "A", nullptr)), pool);
  EXPECT_EQ(found("z"), "C::z") << "a directive into A is seen from A::B, and a cycle ends";
  EXPECT_EQ(found("w"), "");

  // The qualified name shows that N::M must be a namespace or class, although no symbol was ever
  // recorded for it. The entry made for it goes into a symtab of its own on the objfile.
  cp_check_possible_namespace_symbols("N::M::T", file);
  EXPECT_EQ(found("N::M"), "N::M") << "the last resort of a lookup";
  EXPECT_NE(file->cp_namespace_symtab, nullptr);
}

TEST(byte_cache, stores_each_string_once) {
  bcache cache;
  std::string text = "name";
  auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  bcache_result first = bcache_full(bytes, cache);
  bcache_result second = bcache_full(bytes, cache);
  EXPECT_TRUE(first.added);
  EXPECT_FALSE(second.added);
  // The second call returns the address of the first copy, so callers can compare pointers instead
  // of bytes.
  EXPECT_EQ(first.copy, second.copy);
  EXPECT_EQ(cache.total_count, 2);
  EXPECT_EQ(cache.unique_count, 1);
  EXPECT_EQ(cache.bucket.size(), 1021u);
  // Making the first 1021 buckets counts as an expansion, but with nothing stored yet there was
  // nothing to hash again.
  EXPECT_EQ(cache.expand_count, 1);
  EXPECT_EQ(cache.expand_hash_count, 0);
}

TEST(byte_cache, strings_are_found_again_after_the_table_grows) {
  // Enough strings for several larger tables, each then given again and found, wherever the
  // growth moved it.
  bcache cache;
  std::vector<std::string> texts;
  // Distinct values of i give distinct strings, and the largest product, about 237 million, still
  // fits an int.
  for (int i = 0; i < 30000; ++i) texts.push_back("symbol_" + std::to_string(i * 7919));
  std::vector<const void *> copies;
  for (const std::string &text : texts)
    copies.push_back(bcache_full(std::as_bytes(std::span(text.data(), text.size())), cache).copy);
  // The repeats below prove something only if the table really grew several times while it was
  // being filled.
  EXPECT_GT(cache.expand_count, 2);
  for (size_t i = 0; i < texts.size(); ++i) {
    bcache_result again =
        bcache_full(std::as_bytes(std::span(texts[i].data(), texts[i].size())), cache);
    EXPECT_FALSE(again.added) << texts[i];
    // Growth may move an entry to another bucket, but the stored bytes must stay where they are,
    // because callers keep the addresses they were given.
    EXPECT_EQ(again.copy, copies[i]) << texts[i];
  }
  EXPECT_EQ(cache.unique_count, static_cast<long>(texts.size()));
  EXPECT_EQ(cache.total_count, 2 * static_cast<long>(texts.size()));
}

TEST(byte_cache, the_hash_of_every_length_follows_the_byte_by_byte_rule) {
  // The hash places entries in the buckets that the statistics describe, so it never changes.
  std::string text;
  for (int length = 0; length <= 40; ++length) {
    // An empty string hashes to 0, the starting value.
    uint64_t expected = 0;
    // The cast matters for bytes from 0x80 up: a signed char would be sign-extended and flip the
    // upper bits of the hash as well.
    for (char c : text) expected = (expected * 16777619) ^ static_cast<unsigned char>(c);
    EXPECT_EQ(bcache_hash(std::as_bytes(std::span(text.data(), text.size()))), expected)
        << "length " << length;
    // The bytes begin at 0x80 and go up by 7. At length 19 the value is 261 and wraps to 5, so
    // both high and low bytes are covered.
    text += static_cast<char>(0x80 + length * 7);
  }
  // The same rule by hand: 'a' is 97, and 0 times the factor xor 97 is 97. That is multiplied once
  // more and xored with 98 for 'b'.
  EXPECT_EQ(bcache_hash(std::as_bytes(std::span("ab", 2))), (97 * 16777619ull) ^ 98);
}

TEST(names, minimal_symbol_hashes_ignore_what_lookups_ignore) {
  EXPECT_EQ(msymbol_hash_iw("foo(int)"), msymbol_hash_iw("foo"));
  EXPECT_EQ(msymbol_hash_iw("a :: b"), msymbol_hash_iw("a::b"));
  // 'a' is 97, so the difference is -16, which wraps round to a large unsigned value.
  EXPECT_EQ(msymbol_hash("a"), static_cast<unsigned>('a' - 113));
  // The plain hash counts the blank that the other one skips, so the two must not be mixed in one
  // table.
  EXPECT_NE(msymbol_hash("a b"), msymbol_hash("ab"));
}

TEST(names, file_names_give_their_language_by_the_last_extension) {
  struct row {
    const char *name;
    language expected;
  };
  // Case counts: .c is C while .C is C++. In dir.d/file the last dot belongs to the directory, so
  // the file itself has no extension.
  for (row r : {row{"a.c", language_c},
                {"x.cc", language_cplus},
                {"x.C", language_cplus},
                {"y.S", language_asm},
                {"z.m", language_objc},
                {"dir.d/file", language_unknown},
                {"noext", language_unknown},
                {"p.ads", language_ada}})
    EXPECT_EQ(deduce_language_from_filename(r.name), r.expected) << r.name;
}

TEST(names, canonical_cplus_names_keep_only_the_blanks_they_need) {
  EXPECT_EQ(cp_canonicalize_string("A :: f ( int,char )"), "A::f(int, char)");
  EXPECT_EQ(cp_canonicalize_string("unsigned  int"), "unsigned int");
  // No value means there is no new spelling to use: the name is already canonical, as here, or it
  // cannot be parsed, like the unclosed "A::f(int" below. A caller keeps its own text in both
  // cases.
  EXPECT_EQ(cp_canonicalize_string("A::f(int, char)"), std::nullopt);
  EXPECT_EQ(cp_canonicalize_string("foo"), std::nullopt);
  // Spellings of one type come to one form, whatever the blanks and the qualifiers' places.
  EXPECT_EQ(cp_canonicalize_string("A::f(const char *)"), "A::f(char const*)");
  EXPECT_EQ(cp_canonicalize_string("A::f(char const*)"), std::nullopt);
  EXPECT_EQ(cp_canonicalize_string("unsigned"), "unsigned int");
  EXPECT_EQ(cp_canonicalize_string("A::f(int"), std::nullopt);
  EXPECT_EQ(cp_func_name("A<int>::f<char>(int)"), "f<char>");
  EXPECT_EQ(cp_remove_params("A::f(int) const"), "A::f");
  EXPECT_EQ(cp_remove_params("A::x"), std::nullopt);
  // The first pair of parentheses is part of the operator's name. Just the parameter list after
  // it, and the const, are removed.
  EXPECT_EQ(cp_remove_params("n::Op::operator()(int, int) const"), "n::Op::operator()");
  EXPECT_EQ(cp_remove_params("add<int>(int, int)"), "add<int>");
  EXPECT_EQ(cp_func_name("A::B::f(int)"), "f");
  // The mangled name stands for A::B::f(int), which yields the method f and the class A::B. _Z1fi
  // is a plain f(int) and has no class.
  EXPECT_EQ(method_name_from_physname("_ZN1A1B1fEi"), "f");
  EXPECT_EQ(cp_class_name_from_physname("_ZN1A1B1fEi"), "A::B");
  EXPECT_EQ(cp_class_name_from_physname("_Z1fi"), std::nullopt);
  struct row {
    const char *name;
    size_t first;
  };
  // Each number is the length of the first component. The :: inside the angle brackets of
  // "A<int,B::C>::f" does not count, so the component is the 11 characters up to the closing
  // bracket. In "operator<<" the brackets belong to the name. Malformed text such as "A<B:" is
  // taken whole, without running past its end.
  for (row r : {row{"A::B", 1},
                {"A<int,B::C>::f", 11},
                {"operator<<", 10},
                {"f(int)::x", 6},
                {"A<int>::B", 6},
                {"A>B", 3},
                {"operator", 8},
                {"A<B:", 4},
                {"A<operator", 10}})
    EXPECT_EQ(cp_find_first_component(r.name), r.first) << r.name;
  // The prefix of A::B::c is A::B, 4 characters, without the :: that follows it.
  EXPECT_EQ(cp_entire_prefix_len("A::B::c"), 4u);
  EXPECT_EQ(cp_entire_prefix_len("c"), 0u);
  // The result is the length of the operator name, blank included, or 0 when the text does not
  // name an operator.
  EXPECT_EQ(cp_validate_operator("operator []"), 11u);
  EXPECT_EQ(cp_validate_operator("operatorx"), 0u);
}

}  // namespace

TEST_F(tables, the_overlay_table_reader_names_the_symbol_it_misses) {
  // Returns the text of the error, or "no error" when the call goes through, so that a missing
  // exception fails the comparison instead of passing unnoticed.
  auto message_of = [] {
    try {
      simple_overlay_update(nullptr);
    } catch (const zox_error &e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message_of(), "Error reading inferior's overlay table: couldn't find `_novlys' "
                          "variable\nin inferior.  Use `overlay manual' mode.");
  {
    minimal_symbol_reader reader;
    // With _novlys now present, the reader gets one step further and complains of _ovly_table
    // instead, which shows the order in which it looks for them.
    prim_record_minimal_symbol("_novlys", 0x300, mst_data, file);
    install_minimal_symbols(file);
  }
  EXPECT_EQ(message_of(), "Error reading inferior's overlay table: couldn't find `_ovly_table' "
                          "array\nin inferior.  Use `overlay manual' mode.");
}

TEST_F(tables, data_kept_with_an_objfile_is_all_saved_before_any_is_freed) {
  // Static because the member functions of a local struct cannot use an automatic variable of the
  // enclosing function.
  static std::vector<std::string> events;
  // Has no save(), so it appears in the events just once, when it is freed.
  struct first {
    ~first() { events.push_back("free first"); }
  };
  struct second {
    void save() { events.push_back("save second"); }
    ~second() { events.push_back("free second"); }
  };
  struct third {
    void save() { events.push_back("save third"); }
    ~third() { events.push_back("free third"); }
  };
  events.clear();
  objfile_data(file).obtain<first>();
  objfile_data(file).obtain<second>();
  objfile_data(file).obtain<third>();
  objfile_data(file).clear();
  // Saving runs in the order the data was obtained and freeing in the reverse order. One piece's
  // save can therefore still rely on the others being there.
  EXPECT_EQ(events, (std::vector<std::string>{"save second", "save third", "free third",
                                              "free second", "free first"}));
  // find, unlike obtain, does not create what is missing, so it shows that the data is really
  // gone.
  EXPECT_EQ(objfile_data(file).find<second>(), nullptr);
}

TEST_F(tables, every_range_around_an_address_is_found_whatever_the_lengths_beside_it) {
  // Ranges of many lengths side by side: a start-up unit's range over the whole text, nested and
  // equal ones, an empty one, ones of one byte, and ones at the top of a 64-bit space.
  const CORE_ADDR top = ~CORE_ADDR{0};
  // Pairs of low and high, with high excluded: {0x2080, 0x2080} covers nothing, {0x2040, 0x2041}
  // covers one address, and {top - 1, top} leaves out top itself.
  const std::pair<CORE_ADDR, CORE_ADDR> ranges[] = {
      {0x1000, 0x9000},  {0x1000, 0x1010}, {0x8ff0, 0x9000}, {0x2000, 0x2100},
      {0x2000, 0x2100},  {0x2040, 0x2041}, {0x2080, 0x2080}, {0x20ff, 0x2101},
      {0x4000, 0x4800},  {0x43ff, 0x4401}, {0x5000, 0x5001}, {0x0, 0x10},
      {top - 0xff, top}, {top - 1, top},   {0x2100, 0x2200}, {top - 0x8000'0000, top - 0x10}};
  std::vector<partial_symtab *> tables;
  for (const auto &[low, high] : ranges) {
    partial_symtab *table = allocate_psymtab("unit.c", file);
    table->textlow = low;
    table->texthigh = high;
    tables.push_back(table);
  }
  // The expected answers follow the order of the objfile's own list, which need not be the order
  // of allocation, so the list is walked here.
  std::vector<partial_symtab *> listed;
  for (partial_symtab *p = file->psymtabs; p; p = p->next) listed.push_back(p);

  std::vector<CORE_ADDR> pcs;
  for (const auto &[low, high] : ranges) {
    // Tries each edge itself and the addresses 1 and 0x10 to either side. Near 0 and the top of
    // the space the unsigned arithmetic wraps, so 0 - 1 gives the highest address, which is worth
    // testing too.
    for (CORE_ADDR edge : {low, high}) {
      for (CORE_ADDR delta : {CORE_ADDR{0}, CORE_ADDR{1}, CORE_ADDR{0x10}})
        pcs.insert(pcs.end(), {edge + delta, edge - delta});
    }
  }
  for (CORE_ADDR pc : pcs) {
    // The reference is a plain scan of every table. Comparing whole vectors checks the order of
    // the answers as well as their number.
    std::vector<partial_symtab *> expected;
    for (partial_symtab *p : listed)
      if (p->textlow <= pc && pc < p->texthigh) expected.push_back(p);
    EXPECT_EQ(psymtabs_covering(file, pc), expected) << std::hex << "at 0x" << pc;
  }
}
