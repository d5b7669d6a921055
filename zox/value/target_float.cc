// Binary floating-point numbers in the target's formats.

#include "zox/value/target_float.h"

const floatformat_pair floatformats_ieee_single = {&floatformat_ieee_single_big,
                                                   &floatformat_ieee_single_little};
const floatformat_pair floatformats_ieee_double = {&floatformat_ieee_double_big,
                                                   &floatformat_ieee_double_little};
const floatformat_pair floatformats_ieee_double_littlebyte_bigword = {
    &floatformat_ieee_double_big, &floatformat_ieee_double_littlebyte_bigword};
const floatformat_pair floatformats_i387_ext = {&floatformat_i387_ext, &floatformat_i387_ext};
const floatformat_pair floatformats_m68881_ext = {&floatformat_m68881_ext,
                                                  &floatformat_m68881_ext};
const floatformat_pair floatformats_arm_ext = {&floatformat_arm_ext_big,
                                               &floatformat_arm_ext_littlebyte_bigword};
const floatformat_pair floatformats_ia64_spill = {&floatformat_ia64_spill_big,
                                                  &floatformat_ia64_spill_little};
const floatformat_pair floatformats_ia64_quad = {&floatformat_ia64_quad_big,
                                                 &floatformat_ia64_quad_little};
const floatformat_pair floatformats_vax_f = {&floatformat_vax_f, &floatformat_vax_f};
const floatformat_pair floatformats_vax_d = {&floatformat_vax_d, &floatformat_vax_d};
const floatformat_pair floatformats_ibm_long_double = {&floatformat_ibm_long_double,
                                                       &floatformat_ibm_long_double};
