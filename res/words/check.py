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


# ---------------------------------------------------------------------------------------------
# Quiz windows. A quiz asks one entry and takes its three wrong choices from the answers of the
# next three loaded entries of the same table, so none of those may also be right for the entry
# asked (or be the word itself). The rules below say when two entries clash; every entry is
# checked against the FOLLOWING entries in the loaded order (pair tables: only Rem z rows).
FOLLOWING = 3

# Everyday words whose meanings overlap although their Chinese differs (answers in lower case).
# Same or contained Chinese (学生/小学生), a word inside a phrase (sit/sit down) and a word that
# begins with another (class/classroom, quick/quickly) are found without this list.
ORD_NEAR_SYNONYMS = [
    ('student', 'pupil'), ('father', 'dad'), ('mother', 'mum'), ('grandfather', 'grandpa'),
    ('grandmother', 'grandma'), ('child', 'children', 'kid', 'baby'), ('test', 'exam'),
    ('gift', 'present'), ('biscuit', 'cookie'), ('sea', 'ocean'), ('hill', 'mountain'),
    ('ship', 'boat'), ('road', 'street'), ('cat', 'kitten'), ('dog', 'puppy'),
    ('duck', 'duckling'), ('chicken', 'hen', 'chick'), ('rabbit', 'bunny'), ('sheep', 'lamb'),
    ('cow', 'ox'), ('big', 'huge'), ('small', 'tiny'), ('fast', 'quick', 'quickly'),
    ('fine', 'good', 'nice', 'great', 'wonderful', 'well'), ('pretty', 'beautiful', 'cute'),
    ('kind', 'friendly', 'warm-hearted', 'helpful', 'gentle'), ('happy', 'happily'),
    ('look', 'see', 'watch'), ('listen', 'hear'), ('speak', 'say', 'talk', 'tell'),
    ('draw', 'paint'), ('make', 'do', 'build'), ('study', 'learn'),
    ('want', 'need', 'hope', 'wish'), ('take', 'bring', 'carry', 'hold'), ('close', 'turn off'),
    ('wake up', 'get up'), ('laugh', 'smile'), ('hello', 'hi'), ('goodbye', 'bye', 'see you'),
    ('quiet', 'calm'), ('loud', 'noisy'), ('correct', 'right', 'true'),
    ('sleepy', 'tired', 'asleep'), ('afraid', 'nervous', 'worried'), ('coat', 'jacket'),
    ('glasses', 'sunglasses', 'glass'), ('cup', 'glass'), ('hat', 'cap'), ('shoes', 'boots'),
    ('trousers', 'jeans', 'shorts'), ('skirt', 'dress'), ('shirt', 't-shirt'),
    ('picture', 'photo'), ('song', 'music'), ('sound', 'voice'), ('trip', 'travel', 'holiday'),
    ('holiday', 'festival'), ('job', 'work'), ('clean', 'tidy'),
    ('shop', 'supermarket', 'market', 'bookshop'), ('house', 'home'),
    ('evening', 'night', 'tonight'), ('funny', 'interesting', 'fun'), ('bored', 'boring'),
    ('lesson', 'class'), ('in', 'inside'), ('on', 'above'), ('sport', 'exercise'),
    ('very', 'really'),
]

# Words of the pair tables that a child takes for the same meaning although no row lists them
# together. A word's listed synonyms, the items of one antonym list and an adjective with its
# -ly adverb are joined without this list.
PAIR_SYNONYMS = [
    ('hot', 'warm'), ('cold', 'cool', 'chilly'), ('old', 'ancient'), ('new', 'modern'),
    ('good', 'great', 'well'), ('bad', 'terrible', 'awful'), ('correct', 'right', 'true'),
    ('close', 'closed', 'shut'), ('few', 'less'), ('many', 'more'), ('wise', 'sensible'),
    ('dark', 'black'), ('asleep', 'sleep'), ('awake', 'wake'), ('lose', 'lost', 'fail'),
    ('find', 'found'), ('happy', 'happiness'), ('sad', 'sadness'),
    ('inside', 'indoors', 'indoor', 'in'), ('outside', 'outdoors', 'outdoor', 'out'),
    ('above', 'over', 'up'), ('below', 'under', 'down'), ('back', 'backward', 'behind'),
    ('front', 'forward', 'in front of'), ('all', 'everything', 'everybody', 'everyone'),
    ('none', 'nothing', 'nobody'), ('man', 'male'), ('woman', 'female', 'lady'),
    ('receive', 'get', 'take'), ('hate', 'dislike'), ('love', 'like'), ('laugh', 'smile'),
    ('tidy', 'neat', 'clean'), ('messy', 'untidy', 'dirty'), ('bored', 'boring', 'dull'),
    ('excited', 'exciting', 'interesting', 'interested'), ('nervous', 'worried', 'afraid'),
    ('complicated', 'difficult'), ('wrong', 'incorrect', 'false'), ('win', 'winner'),
    ('lose', 'loser'), ('sink', 'fall'), ('float', 'rise'), ('subtract', 'minus'), ('add', 'plus'),
]

# Opposites that no row of the antonym table gives; a row's English and each item of its list
# are opposites both ways (so right is the opposite of left and of wrong).
PAIR_OPPOSITES = [('stop', 'start'), ('laugh', 'frown'), ('smile', 'cry'), ('excited', 'calm')]

# Adjectives that end in -ly without being the adverb of the word before the -ly.
NOT_ADVERBS = {'friendly', 'lovely', 'nearly', 'early', 'only', 'lonely', 'likely', 'ugly'}

# Characters that numbers are written with: 十 in 十三 is no overlap in meaning.
NUMERALS = set('零一二三四五六七八九十百千第半')


def adverb_of(adverb, adjective):
    """True if `adverb` is the -ly adverb of `adjective` (quickly/quick, happily/happy, gently/gentle)."""
    if adverb in NOT_ADVERBS or len(adjective) < 3:
        return False
    return adverb in (adjective + 'ly', adjective[:-1] + 'ily', adjective[:-2] + 'ly' if adjective.endswith('le') else None)


class OrdEntry:
    def __init__(self, line, chinese, english, flag):
        self.line = line
        self.title = chinese
        # The answer as the loader cuts it (word rows: up to the first blank), in lower case.
        self.answer = (english if flag == '1' else english.split(' ')[0]).lower()
        self.phrase = flag == '1'
        self.cores = chinese_cores(chinese)

    def __str__(self):
        return f'{self.title}={self.answer}'


def chinese_cores(title):
    """The meanings of a Chinese title without notes in brackets, the …… of 在……上面, and a final 的/地;
    titles with several meanings (爷爷；外公) give each."""
    text = re.sub(r'（[^）]*）|\([^)]*\)', '', title).replace('……', '')
    cores = set()
    for part in text.split('；'):
        part = part.strip()
        if len(part) > 1 and part[-1] in '的地':
            part = part[:-1]
        if part:
            cores.add(part)
    return cores


def ord_clash(a, b):
    """Why the everyday words a and b must not be choices of one question, or None."""
    if a.title == b.title:
        return 'the same Chinese'
    if a.answer == b.answer:
        return 'the same English'
    for x in a.cores:
        for y in b.cores:
            if x == y:
                return f'the same meaning {x}'
            short, long = (x, y) if len(x) < len(y) else (y, x)
            if short in long and not set(short) <= NUMERALS:
                return f'{long} contains {short}'
    for group in ORD_NEAR_SYNONYMS:
        if a.answer in group and b.answer in group:
            return 'near-synonyms'
    if a.phrase != b.phrase:
        word, phrase = (b, a) if a.phrase else (a, b)
        if word.answer in phrase.answer.split(' '):
            return f'"{phrase.answer}" contains "{word.answer}"'
    elif not a.phrase:
        short, long = sorted((a.answer, b.answer), key=len)
        if len(short) >= 3 and long.startswith(short):
            return f'"{long}" begins with "{short}"'
        if adverb_of(long, short):
            return f'"{long}" is the adverb of "{short}"'
    return None


class PairEntry:
    def __init__(self, line, english, others):
        self.line = line
        self.word = english.lower()
        self.items = [item.lower() for item in others.split(',')]

    def __str__(self):
        return f'{self.word}({",".join(self.items)})'


class WordClasses:
    """Groups the words of the pair tables that mean the same for a child: a word with its listed
    synonyms, the items of one antonym list, an adjective with its -ly adverb and PAIR_SYNONYMS."""

    def __init__(self, syn_rows, ant_rows):
        self.parent = {}
        for _, (en, others, _, _) in syn_rows:
            for item in others.split(','):
                self.join(en.lower(), item.lower())
        for _, (en, others, _, _) in ant_rows:
            items = [item.lower() for item in others.split(',')]
            self.find(en.lower())
            for item in items[1:]:
                self.join(items[0], item)
        for group in PAIR_SYNONYMS:
            for word in group[1:]:
                self.join(group[0], word)
        words = list(self.parent)
        for adverb in words:
            if adverb.endswith('ly'):
                for adjective in words:
                    if adverb_of(adverb, adjective):
                        self.join(adverb, adjective)

    def find(self, word):
        root = self.parent.setdefault(word, word)
        while root != self.parent[root]:
            root = self.parent[root]
        self.parent[word] = root
        return root

    def join(self, a, b):
        self.parent[self.find(a)] = self.find(b)

    def same(self, a, b):
        return self.find(a) == self.find(b)


def syn_clash(e, f, classes):
    """Why a synonym of f (a wrong choice for e) would also be right for e, or None."""
    right = {e.word, *e.items}
    shared = [item for item in f.items if item in right]
    if shared:
        return f'{",".join(shared)} is right for {e.word}'
    if classes.same(e.word, f.word):
        return f'{f.word} and its synonyms mean the same as {e.word}'
    return None


def opposites_of(ant_rows):
    """{word: its opposites} from every row of the antonym table, both ways, and PAIR_OPPOSITES."""
    opposites = {}
    pairs = [(en.lower(), item.lower()) for _, (en, others, _, _) in ant_rows for item in others.split(',')]
    for a, b in pairs + PAIR_OPPOSITES:
        opposites.setdefault(a, set()).add(b)
        opposites.setdefault(b, set()).add(a)
    return opposites


def ant_clash(e, f, classes, opposites):
    """Why f's antonym (a wrong choice for e) would be e itself or also an opposite of e, or None."""
    right = sorted(opposites.get(e.word, set()) | set(e.items))
    for item in f.items:
        if item == e.word:
            return f'{item} is the word asked'
        if item in right:
            return f'{item} is an opposite of {e.word}'
        for opposite in right:
            if classes.same(item, opposite):
                return f'{item} means the same as {opposite}, an opposite of {e.word}'
    return None


def ord_entries(rows):
    return [OrdEntry(number, *fields) for number, fields in rows if len(fields) == 3]


def pair_entries(rows):
    """The rows the program loads (Rem z), in table order."""
    return [PairEntry(number, fields[0], fields[1]) for number, fields in rows if fields[3] == 'z']


def window_clashes(entries, clash):
    """[(entry, following entry, reason)] for every entry whose wrong choices clash with it."""
    found = []
    for i, e in enumerate(entries):
        for f in entries[i + 1:i + 1 + FOLLOWING]:
            reason = clash(e, f)
            if reason:
                found.append((e, f, reason))
    return found


def quiz_rules(tables):
    """{file name: (loaded entries, clash(e, f))} for the tables read."""
    rules = {}
    if 'ordtable.tsv' in tables:
        rules['ordtable.tsv'] = (ord_entries(tables['ordtable.tsv']), ord_clash)
    if 'syntable.tsv' in tables and 'anttable.tsv' in tables:
        classes = WordClasses(tables['syntable.tsv'], tables['anttable.tsv'])
        opposites = opposites_of(tables['anttable.tsv'])
        rules['syntable.tsv'] = (pair_entries(tables['syntable.tsv']), lambda e, f: syn_clash(e, f, classes))
        rules['anttable.tsv'] = (pair_entries(tables['anttable.tsv']),
                                 lambda e, f: ant_clash(e, f, classes, opposites))
    return rules


def check_windows(tables, rep):
    for name, (entries, clash) in quiz_rules(tables).items():
        for e, f, reason in window_clashes(entries, clash):
            rep.error(f'{name}:{e.line}', f'{e} has {f} (line {f.line}) among its wrong choices: {reason}')


def read_tables(folder, rep):
    """{file name: rows} for the files found, after checking each file's shape and rows."""
    tables = {}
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
        tables[name] = rows
    return tables


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent
    rep = Report()
    tables = read_tables(folder, rep)
    check_windows(tables, rep)
    print(f'{rep.errors} errors, {rep.warnings} warnings')
    return 1 if rep.errors else 0


if __name__ == '__main__':
    sys.exit(main())
