/*
 * Checks the stub sections that a MIPS link keeps for a symbol outside the symbol's own entry,
 * reached through rare(). Without an argument rare() serves for reading, while rare(*table_) gives
 * a record to write. The tests enter symbols in a table built over an output handle, make one
 * indirect to another, and follow the stubs as they move and as a journal puts them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "quv/core/section.h"
#include "quv/core/target.h"
#include "quv/link/journal.h"
#include "quv/mips/link/hooks.h"
#include "quv/mips/link/table.h"
#include "tests/quv/core/scratch.h"

namespace {

/// A MIPS link's symbol table over an output that is never written.
class mips_link_table : public in_scratch_folder {
protected:
  void SetUp() override {
    in_scratch_folder::SetUp();
    output_ = quv_openw("out", "elf32-ntradbigmips");
    ASSERT_NE(output_, nullptr);
    ASSERT_TRUE(quv_set_format(output_, quv_object));
    stub_ = quv_make_section(output_, ".mips16.call.f");
    other_stub_ = quv_make_section(output_, ".mips16.fn.f");
    ASSERT_NE(stub_, nullptr);
    table_.reset(
        static_cast<mips_elf_link_hash_table *>(_quv_mips_elf_link_hash_table_create(output_)));
    info_.hash = table_.get();
    info_.output_quv = output_;
  }

  void TearDown() override {
    // The table was created from output_, so it goes first, while the handle is still open.
    table_.reset();
    quv_close(output_);
    in_scratch_folder::TearDown();
  }

  // Makes the entry when the name is new, so a test can use the reference without a null check.
  mips_elf_link_hash_entry &enter(const char *name) {
    return *mips_entry(quv_link_hash_lookup(table_.get(), name, true, true, false));
  }

  quv *output_ = nullptr;
  quv_section *stub_ = nullptr;
  quv_section *other_stub_ = nullptr;
  std::unique_ptr<mips_elf_link_hash_table> table_;
  quv_link_info info_;
};

TEST_F(mips_link_table, a_symbol_without_stubs_answers_as_a_fresh_one) {
  const mips_elf_link_hash_entry &symbol = enter("f");
  EXPECT_EQ(symbol.rare().ecoff_external.ifd, mips_ecoff_ifd_unset);
  EXPECT_EQ(symbol.rare().la25_stub, nullptr);
  EXPECT_EQ(symbol.rare().fn_stub_section, nullptr);
  EXPECT_EQ(symbol.rare().call_stub_section, nullptr);
  EXPECT_EQ(symbol.rare().call_fp_stub_section, nullptr);
  // The reads above used the overload that takes no table, which must leave no record behind.
  EXPECT_TRUE(table_->rare_entry_data.empty());
}

TEST_F(mips_link_table, an_indirect_symbol_hands_its_stubs_on) {
  mips_elf_link_hash_entry &plain = enter("f");
  mips_elf_link_hash_entry &versioned = enter("f@@V1");
  // Each symbol gets a different kind of stub, so the result shows both the one handed over and
  // the one kept.
  plain.rare(*table_).call_stub_section = stub_;
  versioned.rare(*table_).fn_stub_section = other_stub_;
  plain.make_indirect(&versioned);
  _quv_mips_elf_copy_indirect_symbol(info_, &versioned, &plain);
  EXPECT_EQ(versioned.rare().call_stub_section, stub_);
  EXPECT_EQ(versioned.rare().fn_stub_section, other_stub_);
  EXPECT_EQ(plain.rare().call_stub_section, nullptr);
}

// A library on trial can make a symbol with stubs indirect; taking the library back must give the
// symbol its stubs again, though the journal restores only the entries' own bytes.
TEST_F(mips_link_table, taking_a_library_back_restores_the_stubs) {
  mips_elf_link_hash_entry &plain = enter("f");
  mips_elf_link_hash_entry &versioned = enter("f@@V1");
  plain.rare(*table_).call_stub_section = stub_;
  versioned.rare(*table_).fn_stub_section = other_stub_;
  {
    link_hash_journal journal(*table_);
    // Both entries are noted before they change, since the steps below alter both.
    journal.note(&plain);
    journal.note(&versioned);
    plain.make_indirect(&versioned);
    _quv_mips_elf_copy_indirect_symbol(info_, &versioned, &plain);
    // Without this, the checks after the roll back could pass though nothing had ever moved.
    ASSERT_EQ(versioned.rare().call_stub_section, stub_);
    journal.roll_back([](quv_link_hash_entry *) {});
  }
  EXPECT_EQ(plain.rare().call_stub_section, stub_);
  EXPECT_EQ(versioned.rare().call_stub_section, nullptr);
  EXPECT_EQ(versioned.rare().fn_stub_section, other_stub_);
}

}  // namespace
