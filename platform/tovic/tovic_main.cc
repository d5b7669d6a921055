/*
 * Enters the shared driver with C as the source language.
 */
#include "platform/tovic/tovic.h"

int main(int argc, char **argv) { return tovic_main(argc, argv, source_language::c); }
