"""Programs whose DWARF is written DIE by DIE, for the tests of the debugger's reader.

    from dwarf_units import *
    build('v', [unit('d.c', [
        die(DW_TAG_variable, name='v', type=ref('w'), location=address('main')),
        die(DW_TAG_variable, label='w', name='w'),
    ])])

writes v.s, assembles it with our `as` and links it with our `jov` into v, whose `main` is a
return.  Attributes are keywords, written in the order given, each in its usual form; `form()`
gives another (a damaged one, say).  Abbreviations are numbered from 1 in the order in which
their shapes first appear, one table for all units.
"""
import subprocess
from dataclasses import dataclass

DW_TAG_base_type, DW_TAG_compile_unit, DW_TAG_enumeration_type = 0x24, 0x11, 0x04
DW_TAG_enumerator, DW_TAG_member, DW_TAG_namespace = 0x28, 0x0d, 0x39
DW_TAG_formal_parameter, DW_TAG_pointer_type, DW_TAG_subroutine_type = 0x05, 0x0f, 0x15
DW_TAG_array_type, DW_TAG_subrange_type = 0x01, 0x21
DW_TAG_structure_type, DW_TAG_subprogram, DW_TAG_type_unit = 0x13, 0x2e, 0x41
DW_TAG_typedef, DW_TAG_union_type, DW_TAG_variable = 0x16, 0x17, 0x34

DW_FORM_addr, DW_FORM_data1, DW_FORM_data2, DW_FORM_data4 = 0x01, 0x0b, 0x05, 0x06
DW_FORM_string, DW_FORM_block1, DW_FORM_flag = 0x08, 0x0a, 0x0c
DW_FORM_ref_addr, DW_FORM_ref4, DW_FORM_ref_sig8 = 0x10, 0x13, 0x20
DW_FORM_data8, DW_FORM_sdata, DW_FORM_udata = 0x07, 0x0d, 0x0f

# name: (attribute, usual form)
ATTRIBUTES = {
    'sibling': (0x01, DW_FORM_ref4),
    'location': (0x02, DW_FORM_block1),
    'name': (0x03, DW_FORM_string),
    'ordering': (0x09, DW_FORM_data1),
    'byte_size': (0x0b, DW_FORM_data1),
    'low_pc': (0x11, DW_FORM_addr),
    'high_pc': (0x12, DW_FORM_addr),
    'stmt_list': (0x10, DW_FORM_data4),
    'language': (0x13, DW_FORM_data1),
    'containing_type': (0x1d, DW_FORM_ref4),
    'const_value': (0x1c, DW_FORM_data1),
    'lower_bound': (0x22, DW_FORM_data1),
    'producer': (0x25, DW_FORM_string),
    'upper_bound': (0x2f, DW_FORM_data1),
    'abstract_origin': (0x31, DW_FORM_ref4),
    'data_member_location': (0x38, DW_FORM_data1),
    'declaration': (0x3c, DW_FORM_flag),
    'encoding': (0x3e, DW_FORM_data1),
    'external': (0x3f, DW_FORM_flag),
    'artificial': (0x34, DW_FORM_flag),
    'signature': (0x69, DW_FORM_ref_sig8),
    'specification': (0x47, DW_FORM_ref4),
    'type': (0x49, DW_FORM_ref4),
    'linkage_name': (0x2007, DW_FORM_string),
    'descriptive_type': (0x2302, DW_FORM_ref4),
}


@dataclass
class ref:
    """A reference to the DIE of that label: inside its unit, or across units with ref_addr."""
    label: str


@dataclass
class sig:
    """The 8-byte signature of a type unit."""
    value: int


@dataclass
class address:
    """A location block of DW_OP_addr and the symbol."""
    symbol: str


@dataclass
class form:
    """A value in a form of the caller's choosing."""
    code: int
    value: object


class die:
    """A DIE: `children` None has none; [] says it has children but lists none."""

    def __init__(self, tag, children=None, label=None, **attributes):
        self.tag, self.children, self.label = tag, children, label
        self.attributes = []
        for name, value in attributes.items():
            code, usual = ATTRIBUTES[name]
            if isinstance(value, form):
                self.attributes.append((code, value.code, value.value))
            elif isinstance(value, sig):
                self.attributes.append((code, DW_FORM_ref_sig8, value.value))
            else:
                self.attributes.append((code, usual, value))


def unit(name, children, language=1, version=2, **more):
    """A compilation unit of that file name and language (None: no DW_AT_language), and any
    more attributes."""
    attributes = {'name': name} if language is None else {'name': name, 'language': language}
    return ('info', version, die(DW_TAG_compile_unit, children, **attributes, **more))


def type_unit(signature, type_label, children, language=4):
    """A unit of ".debug_types" whose type is the DIE of that label."""
    root = die(DW_TAG_type_unit, children, language=language)
    return ('types', 2, root, signature, type_label)


class writer:
    def __init__(self):
        self.shapes = {}
        self.abbrev = []
        self.sections = {'info': [], 'types': []}
        self.unit_start = None

    def shape(self, entry):
        key = (entry.tag, entry.children is not None,
               tuple((code, kind) for code, kind, _ in entry.attributes))
        if key not in self.shapes:
            number = len(self.shapes) + 1
            self.shapes[key] = number
            self.abbrev.append(f'\t.uleb128 {number}, {entry.tag:#x}')
            self.abbrev.append(f'\t.byte\t{1 if entry.children is not None else 0}')
            for code, kind in key[2]:
                self.abbrev.append(f'\t.uleb128 {code:#x}, {kind:#x}')
            self.abbrev.append('\t.byte\t0, 0')
        return self.shapes[key]

    def value(self, out, section, kind, value):
        if isinstance(value, ref):
            if kind == DW_FORM_ref_addr:
                out.append(f'\t.4byte\t.L{value.label} - .debug_{section}')
            else:
                out.append(f'\t.4byte\t.L{value.label} - {self.unit_start}')
        elif isinstance(value, address):
            out.append(f'\t.byte\t5, 3\n\t.4byte\t{value.symbol}')
        elif kind == DW_FORM_string:
            out.append(f'\t.asciz\t"{value}"')
        elif kind in (DW_FORM_data1, DW_FORM_flag):
            out.append(f'\t.byte\t{value}')
        elif kind == DW_FORM_data2:
            out.append(f'\t.2byte\t{value}')
        elif kind in (DW_FORM_data4, DW_FORM_addr, DW_FORM_ref4, DW_FORM_ref_addr):
            out.append(f'\t.4byte\t{value}')
        elif kind == DW_FORM_data8:
            out.append(f'\t.8byte\t{value & 0xffffffffffffffff:#x}')
        elif kind == DW_FORM_sdata:
            out.append(f'\t.sleb128 {value}')
        elif kind == DW_FORM_udata:
            out.append(f'\t.uleb128 {value}')
        elif kind == DW_FORM_ref_sig8:
            out.append(f'\t.4byte\t{value >> 32:#x}, {value & 0xffffffff:#x}')
        elif kind == DW_FORM_block1:
            out.append(f'\t.byte\t{len(value)}' + ''.join(f', {b}' for b in value))
        else:
            raise ValueError(f'no way to write form {kind:#x}')

    def entry(self, out, section, entry):
        if entry.label:
            out.append(f'.L{entry.label}:')
        out.append(f'\t.uleb128 {self.shape(entry)}')
        for _, kind, value in entry.attributes:
            self.value(out, section, kind, value)
        if entry.children is not None:
            for child in entry.children:
                self.entry(out, section, child)
            out.append('\t.byte\t0')

    def unit(self, number, description):
        section, version, root = description[:3]
        out = self.sections[section]
        self.unit_start = f'.Lunit{number}'
        out.append(f'{self.unit_start}:')
        out.append(f'\t.4byte\t.Lend{number} - .Lstart{number}')
        out.append(f'.Lstart{number}:')
        out.append(f'\t.2byte\t{version}\n\t.4byte\t0\n\t.byte\t4')
        if section == 'types':
            self.value(out, section, DW_FORM_ref_sig8, description[3])
            out.append(f'\t.4byte\t.L{description[4]} - {self.unit_start}')
        self.entry(out, section, root)
        out.append(f'.Lend{number}:')


def source(units, data=()):
    """The assembly of a program with those units; `data` are lines of its .data section."""
    w = writer()
    for number, description in enumerate(units, 1):
        w.unit(number, description)
    lines = ['\t.text', '\t.globl\tmain', 'main:\tjr\t$31', '\tnop']
    if data:
        lines += ['\t.data', *data]
    lines += ['\t.section .debug_abbrev', *w.abbrev, '\t.byte\t0']
    for section in ('info', 'types'):
        if w.sections[section]:
            lines += [f'\t.section .debug_{section}', *w.sections[section]]
    return '\n'.join(lines) + '\n'


def build(name, units, data=()):
    """Writes NAME.s and makes the program NAME of it."""
    with open(f'{name}.s', 'w') as out:
        out.write(source(units, data))
    subprocess.run(['as', '-n32', '-o', f'{name}.o', f'{name}.s'], check=True)
    subprocess.run(['jov', '-e', 'main', '-Ttext', '0x80010000', '-o', name, f'{name}.o'],
                   check=True)
