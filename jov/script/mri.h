// The commands of MRI scripts that speak of sections. They only record facts, from which
// `mri_draw_tree` makes ordinary statements when the script ends.
#pragma once

#include <string>

#include "jov/script/expression.h"

void mri_output_section(const std::string &name, exp_tree *address);
void mri_align(const std::string &name, exp_tree *alignment);
void mri_alignmod(const std::string &name, exp_tree *alignment);
void mri_order(const std::string &name);
void mri_only_load(const std::string &name);
void mri_alias(const std::string &output_name, const std::string &input_name);
void mri_base(exp_tree *address);
void mri_load(const std::string &file);
void mri_format(std::string_view name);
void mri_draw_tree();
