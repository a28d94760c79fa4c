#!/usr/bin/env python3
"""Checks the word list sources in this folder before they go into the word database.

Usage: python3 check.py [folder]   (default: the folder this script is in)

Prints the row counts and every problem found; exits 1 if there is an error.
Warnings (things a reviewer should look at, but which the program copes with) do not fail.
Only the Python standard library is used.
"""
import re
import sys
import unicodedata
from collections import Counter
from pathlib import Path

HEADERS = {
    'ordtable.tsv': ['Chinese', 'English', 'NotAnWord'],
    'syntable.tsv': ['English', 'EnglishSyn', 'EG', 'Rem'],
    'anttable.tsv': ['English', 'EnglishAnt', 'EG', 'Rem'],
}
MIN_ROWS = {'ordtable.tsv': 850, 'syntable.tsv': 330, 'anttable.tsv': 330}
PHRASES = (60, 100)

POS = ('n.', 'v.', 'adj.', 'adv.', 'num.', 'pron.', 'prep.', 'conj.', 'interj.', 'art.')
WORD = r"[A-Za-z][A-Za-z'-]*"
WORD_ROW = re.compile(r'^(' + WORD + r') \[([^\]]+)\] (\S+)$')
SINGLE_WORD = re.compile('^' + WORD + '$')
# British-style textbook IPA: plain g (IPA accepts it for the voiced velar), length mark ː,
# stress marks ˈ ˌ, and (r) for a final r that is heard only before a vowel.
IPA_CHARS = set('bdfghjklmnprstuvwzæɑɒɔəɜɪʊʌθðʃʒŋeiaː') | {'ˈ', 'ˌ'}
VOWELS = 'aeiuæɑɒɔəɜɪʊʌ'


class Report:
    def __init__(self):
        self.errors = 0
        self.warnings = 0

    def error(self, where, text):
        self.errors += 1
        print(f'ERROR   {where}: {text}')

    def warn(self, where, text):
        self.warnings += 1
        print(f'warning {where}: {text}')


def read_table(path, rep):
    """Returns [(line number, fields)] for the data rows, after checking the file's shape."""
    name = path.name
    raw = path.read_bytes()
    if raw.startswith(b'\xef\xbb\xbf'):
        rep.error(name, 'starts with a byte order mark')
        raw = raw[3:]
    try:
        text = raw.decode('utf-8')
    except UnicodeDecodeError as e:
        rep.error(name, f'not UTF-8 ({e})')
        return []
    if '\r' in text:
        rep.error(name, 'has CR characters (use LF line ends)')
    if not text.endswith('\n'):
        rep.warn(name, 'last line has no line end')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    header = HEADERS[name]
    rows = []
    seen_header = False
    for number, line in enumerate(lines, 1):
        where = f'{name}:{number}'
        if line.startswith('#'):
            if rows:
                rep.error(where, 'comment after the first row (comments belong at the top)')
            continue
        if not seen_header:
            seen_header = True
            if line.split('\t') != header:
                rep.error(where, f'header is {line!r}, expected {chr(9).join(header)!r}')
            continue
        if line.strip() == '':
            rep.error(where, 'empty line')
            continue
        fields = line.split('\t')
        if len(fields) != len(header):
            rep.error(where, f'{len(fields)} fields, expected {len(header)}')
            continue
        for col, value in zip(header, fields):
            if value == '':
                rep.error(where, f'{col} is empty')
            elif value != value.strip() or '  ' in value:
                rep.error(where, f'{col} has leading, trailing or doubled blanks: {value!r}')
            if any(unicodedata.category(c) == 'Cc' for c in value):
                rep.error(where, f'{col} has a control character')
        rows.append((number, fields))
    if not seen_header:
        rep.error(name, 'no header line')
    return rows


def has_cjk(text):
    return any('\u4e00' <= c <= '\u9fff' for c in text)


def check_ipa(where, word, ipa, rep):
    bad = sorted(set(c for c in ipa.replace('(r)', '') if c not in IPA_CHARS))
    if bad:
        rep.error(where, f'unexpected characters in [{ipa}]: {" ".join(bad)}')
    if ipa.count('ˈ') > 1:
        rep.error(where, f'more than one primary stress in [{ipa}]')
    if re.search('[ˈˌ]{2}|[ˈˌ]$', ipa):
        rep.error(where, f'misplaced stress mark in [{ipa}]')
    nuclei = len(re.findall('[' + VOWELS + ']+', ipa)) + len(re.findall('(?<=[bdfgkpstvzʃʒθð])[lnm](?![' + VOWELS + '])', ipa))
    if nuclei > 1 and 'ˈ' not in ipa:
        rep.warn(where, f'[{ipa}] has several syllables but no primary stress')
    if '(r)' in ipa and not ipa.endswith('(r)'):
        rep.error(where, f'(r) is only written at the end: [{ipa}]')
    spelled_r = re.search('(r|re)$', word.lower()) is not None
    ends_vowel = re.search('[ɑɔɜəː]$', ipa) is not None
    if spelled_r and ends_vowel:
        rep.warn(where, f'{word} ends in r but [{ipa}] has no final (r)')
    if ipa.endswith('(r)') and not spelled_r:
        rep.warn(where, f'{word} does not end in r but [{ipa}] has a final (r)')


def check_ordtable(rows, rep):
    name = 'ordtable.tsv'
    english = Counter()
    chinese = Counter()
    words = phrases = 0
    for number, (zh, en, flag) in rows:
        where = f'{name}:{number}'
        if not has_cjk(zh):
            rep.error(where, f'Chinese {zh!r} has no Chinese characters')
        if flag not in ('0', '1'):
            rep.error(where, f'NotAnWord is {flag!r}, expected 0 or 1')
            continue
        chinese[zh] += 1
        if flag == '0':
            words += 1
            m = WORD_ROW.match(en)
            if not m:
                rep.error(where, f'word row {en!r} is not "word [ipa] pos."')
                continue
            word, ipa, pos = m.groups()
            if pos not in POS:
                rep.error(where, f'unknown part of speech {pos!r}')
            check_ipa(where, word, ipa, rep)
            english[word.lower()] += 1
        else:
            phrases += 1
            if '[' in en or ']' in en:
                rep.error(where, f'phrase {en!r} has a transcription')
            if ' ' not in en:
                rep.error(where, f'{en!r} is one word but NotAnWord is 1')
            if not re.match(r"^[A-Za-z][A-Za-z' -]*[A-Za-z]$", en):
                rep.error(where, f'phrase {en!r} has characters other than letters, blanks, \' and -')
            english[en.lower()] += 1
    for key, n in english.items():
        if n > 1:
            rep.error(name, f'English {key!r} appears {n} times')
    for key, n in chinese.items():
        if n > 1:
            rep.warn(name, f'Chinese {key!r} appears {n} times (the quiz cannot tell them apart)')
    total = words + phrases
    print(f'{name}: {total} rows ({words} words, {phrases} phrases)')
    if total < MIN_ROWS[name]:
        rep.error(name, f'only {total} rows, at least {MIN_ROWS[name]} wanted')
    if not PHRASES[0] <= phrases <= PHRASES[1]:
        rep.warn(name, f'{phrases} phrases, {PHRASES[0]}-{PHRASES[1]} wanted')


def mentions(sentence, word):
    """True if some token of the sentence starts with the word (so 'begins' counts for 'begin')."""
    tokens = re.findall(r"[A-Za-z][A-Za-z'-]*", sentence.lower())
    w = word.lower()
    return any(t.startswith(w) or t.startswith(w.rstrip('e')) and len(w) > 3 for t in tokens)


def check_pairs(name, rows, rep):
    english = Counter()
    rem = Counter()
    for number, (en, others, eg, mark) in rows:
        where = f'{name}:{number}'
        if not SINGLE_WORD.match(en):
            rep.error(where, f'English {en!r} is not a single word')
        english[en.lower()] += 1
        items = others.split(',')
        for item in items:
            if item != item.strip() or not re.match(r"^[A-Za-z][A-Za-z' -]*$", item):
                rep.error(where, f'list item {item!r} in {others!r} is not a plain word or phrase')
        if en.lower() in (i.lower() for i in items):
            rep.error(where, f'{en!r} lists itself')
        if len(set(i.lower() for i in items)) != len(items):
            rep.error(where, f'{others!r} repeats an item')
        if not re.match(r'^[A-Z"].*[.!?]$', eg):
            rep.warn(where, f'example {eg!r} does not look like a sentence')
        if not mentions(eg, en):
            rep.warn(where, f'example {eg!r} does not use {en!r}')
        if ' ' in mark:
            rep.error(where, f'Rem {mark!r} has a blank')
        rem[mark] += 1
    for key, n in english.items():
        if n > 1:
            rep.error(name, f'English {key!r} appears {n} times')
    checked = rem.get('z', 0)
    others = ', '.join(f'{k}: {v}' for k, v in sorted(rem.items()) if k != 'z') or 'none'
    print(f'{name}: {len(rows)} rows ({checked} with Rem z, other Rem values: {others})')
    if len(rows) < MIN_ROWS[name]:
        rep.error(name, f'only {len(rows)} rows, at least {MIN_ROWS[name]} wanted')


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    rep = Report()
    for name in HEADERS:
        path = folder / name
        if not path.is_file():
            rep.error(name, 'missing')
            continue
        rows = read_table(path, rep)
        if name == 'ordtable.tsv':
            check_ordtable(rows, rep)
        else:
            check_pairs(name, rows, rep)
    print(f'{rep.errors} errors, {rep.warnings} warnings')
    return 1 if rep.errors else 0


if __name__ == '__main__':
    sys.exit(main())
