#include "jov/output/link_orders.h"

#include "jov/inputs/input_files.h"
#include "jov/layout/placement.h"
#include "jov/messages.h"
#include "pallum/process.h"
#include "quv/core/io.h"
#include "quv/link/link_order.h"

namespace {

bool has_bytes_in_file(const quv_section *output) {
  constexpr flagword thread_template = SEC_LOAD | SEC_THREAD_LOCAL;
  return (output->flags & SEC_HAS_CONTENTS) != 0 ||
         (output->flags & thread_template) == thread_template;
}

quv_link_order &add_order(quv_link_order_maker &orders, quv_link_order_type type,
                          const output_place &place, quv_size_type size) {
  quv_link_order &order = orders.append(place.output_section);
  order.type = type;
  order.offset = place.output_offset;
  order.size = size;
  return order;
}

inline void add_input_section(quv_link_order_maker &orders, const lang_input_section &input) {
  quv_section *section = input.section;
  if ((section->flags & SEC_EXCLUDE) != 0 || input.of_symbols_file) return;
  const output_place place{section->output_section, section->output_offset};
  if (place.output_section->owner != link_info.output_quv ||
      !has_bytes_in_file(place.output_section))
    return;
  if ((section->flags & SEC_NEVER_LOAD) != 0) {
    add_order(orders, quv_data_link_order, place, section->size);
  } else {
    add_order(orders, quv_indirect_link_order, place, section->size).section = section;
  }
}

/// An image format has no byte order of its own, so the options or the first input decide.
byte_order data_byte_order() {
  const quv *output = link_info.output_quv;
  if (output->xvec->byteorder != QUV_ENDIAN_UNKNOWN) return quv_byte_order(output);
  if (command_line.endian == endian_request::unset && !file_chain.empty())
    return quv_byte_order(file_chain.front()->handle);
  return command_line.endian == endian_request::little ? byte_order::little : byte_order::big;
}

void add_data(quv_link_order_maker &orders, const lang_data_statement &data) {
  const mutable_byte_span bytes = quv_new_array<quv_byte>(link_info.output_quv, data.size());
  store_unsigned(bytes, data.value, data_byte_order());
  add_order(orders, quv_data_link_order, data, data.size()).data = bytes;
}

void add_reloc(quv_link_order_maker &orders, const lang_reloc_statement &statement) {
  const bool named = statement.name != nullptr;
  quv_link_order_reloc &reloc =
      add_order(orders, named ? quv_symbol_reloc_link_order : quv_section_reloc_link_order,
                statement, quv_get_reloc_size(statement.howto))
          .reloc;
  reloc = {.reloc = statement.reloc, .name = statement.name, .addend = statement.addend_value};
  if (named) return;
  reloc.section = statement.section->output_section;
  reloc.addend += statement.section->output_offset;
}

void add_padding(quv_link_order_maker &orders, const lang_padding_statement &pad) {
  if (pad.size != 0 && has_bytes_in_file(pad.output_section) &&
      (pad.output_section->flags & SEC_NEVER_LOAD) == 0) {
    add_order(orders, quv_data_link_order, pad, pad.size).data = *pad.fill;
  }
}

template <bool dropping_sections>
void build_link_orders(quv_link_order_maker &orders, lang_statement_list &list);

/// The orders of a statement that is not an input section, and of those inside it.
template <bool dropping_sections>
void add_orders_of(quv_link_order_maker &orders, lang_statement &statement) {
  using enum lang_statement_kind;
  switch (statement.kind) {
  case padding: add_padding(orders, statement.as<lang_padding_statement>()); break;
  // Those of a section whose ONLY_IF test failed have no place.
  case data:
    if (const auto &data = statement.as<lang_data_statement>(); data.output_section)
      add_data(orders, data);
    break;
  case reloc:
    if (const auto &reloc = statement.as<lang_reloc_statement>(); reloc.output_section)
      add_reloc(orders, reloc);
    break;
  default:
    if (lang_statement_list *children = children_of(statement))
      build_link_orders<dropping_sections>(orders, *children);
  }
}

/// A pattern's list: its sections and the padding between them, which nothing reads after this
/// when `dropping_sections`, so that the list goes whole.
template <bool dropping_sections>
void build_pattern_orders(quv_link_order_maker &orders, lang_statement_list &list) {
  for (lang_statement &statement : list) {
    if (auto *input = statement.get_if<lang_input_section>()) {
      add_input_section(orders, *input);
      if constexpr (dropping_sections) input->section->userdata = nullptr;
    } else {
      add_orders_of<false>(orders, statement);
    }
  }
  if constexpr (dropping_sections) list.clear();
}

/// In the order of the statements, each before those inside it. `dropping_sections`: the
/// statements of input sections leave the tree as their orders are made, for nothing after this
/// reads them.
template <bool dropping_sections>
void build_link_orders(quv_link_order_maker &orders, lang_statement_list &list) {
  for (statement_position at = list.head(); lang_statement *statement = *at;) {
    if (auto *input = statement->get_if<lang_input_section>()) {
      add_input_section(orders, *input);
      if constexpr (dropping_sections) {
        input->section->userdata = nullptr;
        list.remove(at);
        continue;
      }
    } else if (auto *wild = statement->get_if<lang_wild_statement>()) {
      build_pattern_orders<dropping_sections>(orders, wild->children);
    } else {
      add_orders_of<dropping_sections>(orders, *statement);
    }
    at = &statement->next;
  }
}

}  // namespace

void jovwrite() {
  quv *output = link_info.output_quv;
  output->flags = link_info.relocatable ? output->flags & ~EXEC_P : output->flags | EXEC_P;
  quv_set_error(quv_error_no_error);
  // Only the map reads the statements of input sections after this, and the final link can use
  // their memory.
  const bool dropping_sections = config.map_file == nullptr;
  quv_link_order_maker orders(output);
  if (dropping_sections) {
    build_link_orders<true>(orders, statement_list);
    release_input_section_statements();
  } else {
    build_link_orders<false>(orders, statement_list);
  }
  if (config.split_by_reloc || config.split_by_file) split_output_sections();
  // What the image's places held back is sent here, so that a write that fails is the link's
  // failure, as it is when the writes are not gathered.
  if (output->xvec->_quv_final_link(output, link_info) && quv_send_scattered_writes(output)) {
    return;
  }
  if (quv_get_error() != quv_error_no_error) fatal_error(_("%F%P: final link failed: %E\n"));
  xexit(1);  // The library has said why.
}
