"""Tuning-file values located in the file's text and rewritten there, so that everything but the
values themselves (formatting, comments, order, other entries) stays byte for byte.

A value is named by `ValueRef`: the file (param_algo.xml or param_pq.xml), the section element,
for a keyed section the line of the entry's opening tag (where the library's reader and the
checker place it), and the item. Text inside comments is never matched.
"""

import collections
import re

import numpy as np

ValueRef = collections.namedtuple("ValueRef", "file section line item")

SIGNIFICANT_DIGITS = 4


def format_value(value, integer=False):
    """The text a value is written as: a whole number, or the shortest decimal that reads back
    as the same number, without an exponent (the reader takes both)."""
    if integer:
        return "%d" % int(round(value))
    return np.format_float_positional(float(value), trim="-")


def rounded(value):
    """A sampled value cut to SIGNIFICANT_DIGITS significant digits, as a tuner would write it."""
    return float(np.format_float_positional(float(value), precision=SIGNIFICANT_DIGITS,
                                            unique=False, fractional=False, trim="-"))


def comment_spans(text):
    return [(m.start(), m.end()) for m in re.finditer(r"<!--.*?-->", text, re.S)]


def outside(spans, position):
    return not any(start <= position < end for start, end in spans)


def first_match(pattern, text, spans, start=0, end=None):
    for m in re.compile(pattern).finditer(text, start, len(text) if end is None else end):
        if outside(spans, m.start()):
            return m
    return None


def line_offset(text, line):
    """Character offset of the start of a 1-based line."""
    offset = 0
    for _ in range(line - 1):
        offset = text.index("\n", offset) + 1
    return offset


def value_span(text, ref, spans=None):
    """(start, end) of the value text of `ref` in `text`; ValueError when it is not there."""
    spans = comment_spans(text) if spans is None else spans
    start = 0 if ref.line is None else line_offset(text, ref.line)
    section = re.escape(ref.section)
    opening = first_match(r"<%s(\s[^>]*)?>" % section, text, spans, start)
    if opening is None or (ref.line is not None and
                           text.count("\n", 0, opening.start()) + 1 != ref.line):
        raise ValueError("no <%s> element at line %s" % (ref.section, ref.line))
    closing = first_match(r"</%s\s*>" % section, text, spans, opening.end())
    if closing is None:
        raise ValueError("<%s> at line %s is not closed" % (ref.section, ref.line))
    item = re.escape(ref.item)
    m = first_match(r"<%s\s*>\s*([^<]*?)\s*</%s\s*>" % (item, item), text, spans,
                    opening.end(), closing.start())
    if m is None:
        raise ValueError("<%s> at line %s has no <%s>" % (ref.section, ref.line, ref.item))
    return m.span(1)


def read_value(text, ref):
    start, end = value_span(text, ref)
    return text[start:end]


def rewrite(text, values):
    """The text with each ValueRef of `values` (dict ref -> new value text) replaced."""
    spans = comment_spans(text)
    located = sorted(((value_span(text, ref, spans), new) for ref, new in values.items()),
                     reverse=True)
    for (start, end), new in located:
        text = text[:start] + new + text[end:]
    return text


def rewrite_file(path_in, path_out, values):
    with open(path_in, newline="", encoding="utf-8") as f:
        text = f.read()
    with open(path_out, "w", newline="", encoding="utf-8") as f:
        f.write(rewrite(text, values))
