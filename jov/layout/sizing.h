// Giving every section its address and size, and every symbol of the script its value.
//
// A sizing pass walks the tree with the location counter. It can be repeated after the regions have
// been reset: the gaps that it leaves are padding statements, which the next pass takes over.
#pragma once

/// A pass in the marking phase, which leaves each output section's size in `rawsize`.
void lang_size_sections_tentatively();

/// Lays out all sections, with further passes if moving the data segment protects or saves a page.
/// Given `relax_again`, offers each input section for relaxation and notes whether to repeat that.
void lang_size_sections(bool *relax_again, bool check_regions);

/// Relaxes if that was asked for; after that, or when `need_layout`, lays the sections out anew.
void lang_relax_sections(bool need_layout);

/// Evaluates the assignments and data statements against the addresses that sizing has chosen.
void lang_do_assignments();
