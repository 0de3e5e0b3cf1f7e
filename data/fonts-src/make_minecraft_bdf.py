#!/usr/bin/env python3
"""Writes minecraft.bdf, the blocky pixel font of the splash subtitles.

Every glyph below is drawn here by hand on a grid: '#' is ink, '.' is empty.
A glyph has 7 rows from the cap line to the baseline and may add 2 rows
below it for descenders. Accented letters are built from a base letter and
an accent mark. Run it after changing a glyph and commit both files:

    python3 make_minecraft_bdf.py > minecraft.bdf
"""

ACCENT_ROWS = 2  # rows above the cap line, for the accents of capitals
MAIN_ROWS = 7
DESCENT = 2
HEIGHT = ACCENT_ROWS + MAIN_ROWS + DESCENT
SPACE_ADVANCE = 4

GLYPHS = {
    # Capitals: squared corners, 5 pixels wide.
    'A': "##### #...# #...# ##### #...# #...# #...#",
    'B': "####. #...# #...# ####. #...# #...# ####.",
    'C': "##### #.... #.... #.... #.... #.... #####",
    'D': "####. #...# #...# #...# #...# #...# ####.",
    'E': "##### #.... #.... ####. #.... #.... #####",
    'F': "##### #.... #.... ####. #.... #.... #....",
    'G': "##### #.... #.... #.### #...# #...# #####",
    'H': "#...# #...# #...# ##### #...# #...# #...#",
    'I': "### .#. .#. .#. .#. .#. ###",
    'J': "....# ....# ....# ....# #...# #...# #####",
    'K': "#...# #..#. #.#.. ##... #.#.. #..#. #...#",
    'L': "#.... #.... #.... #.... #.... #.... #####",
    'M': "#...# ##.## #.#.# #.#.# #...# #...# #...#",
    'N': "#...# ##..# #.#.# #..## #...# #...# #...#",
    'O': "##### #...# #...# #...# #...# #...# #####",
    'P': "##### #...# #...# ##### #.... #.... #....",
    'Q': "##### #...# #...# #...# #.#.# #..#. ###.#",
    'R': "####. #...# #...# ####. #.#.. #..#. #...#",
    'S': "##### #.... #.... ##### ....# ....# #####",
    'T': "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",
    'U': "#...# #...# #...# #...# #...# #...# #####",
    'V': "#...# #...# #...# #...# .#.#. .#.#. ..#..",
    'W': "#...# #...# #...# #.#.# #.#.# ##.## #...#",
    'X': "#...# #...# .#.#. ..#.. .#.#. #...# #...#",
    'Y': "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",
    'Z': "##### ....# ...#. ..#.. .#... #.... #####",
    # Small letters: x-height 5, mostly 4 pixels wide.
    'a': ".... .... #### ...# #### #..# ####",
    'b': "#... #... #### #..# #..# #..# ####",
    'c': ".... .... #### #... #... #... ####",
    'd': "...# ...# #### #..# #..# #..# ####",
    'e': ".... .... #### #..# #### #... ####",
    'f': "..## .#.. #### .#.. .#.. .#.. .#..",
    'g': ".... .... #### #..# #..# #..# #### ...# ####",
    'h': "#... #... #### #..# #..# #..# #..#",
    'i': "# . # # # # #",
    'j': "..# ... ..# ..# ..# ..# ..# ..# ###",
    'k': "#... #... #..# #.#. ##.. #.#. #..#",
    'l': "#. #. #. #. #. #. .#",
    'm': "..... ..... ##### #.#.# #.#.# #.#.# #.#.#",
    'n': ".... .... #### #..# #..# #..# #..#",
    'o': ".... .... #### #..# #..# #..# ####",
    'p': ".... .... #### #..# #..# #..# #### #... #...",
    'q': ".... .... #### #..# #..# #..# #### ...# ...#",
    'r': ".... .... #.## ##.. #... #... #...",
    's': ".... .... #### #... #### ...# ####",
    't': ".#.. .#.. #### .#.. .#.. .#.. ..##",
    'u': ".... .... #..# #..# #..# #..# ####",
    'v': "..... ..... #...# #...# .#.#. .#.#. ..#..",
    'w': "..... ..... #...# #.#.# #.#.# #.#.# #####",
    'x': ".... .... #..# #..# .##. #..# #..#",
    'y': ".... .... #..# #..# #..# #..# #### ...# ####",
    'z': ".... .... #### ...# .##. #... ####",
    # Figures.
    '0': "#### #..# #..# #.## ##.# #..# ####",
    '1': ".#. ##. .#. .#. .#. .#. ###",
    '2': "#### ...# ...# #### #... #... ####",
    '3': "#### ...# ...# .### ...# ...# ####",
    '4': "#..# #..# #..# #### ...# ...# ...#",
    '5': "#### #... #... #### ...# ...# ####",
    '6': "#### #... #... #### #..# #..# ####",
    '7': "#### ...# ...# ..#. .#.. .#.. .#..",
    '8': "#### #..# #..# #### #..# #..# ####",
    '9': "#### #..# #..# #### ...# ...# ####",
    # Punctuation and signs.
    '!': "# # # # # . #",
    '"': "#.# #.# ... ... ... ... ...",
    '#': "..... .#.#. ##### .#.#. ##### .#.#. .....",
    '$': "..#.. ##### #.#.. ##### ..#.# ##### ..#..",
    '%': "##..# ##.#. ...#. ..#.. .#... .#.## #..##",
    '&': ".##.. #..#. .##.. #.#.# #..#. #..#. .##.#",
    "'": "# # . . . . .",
    '(': ".# #. #. #. #. #. .#",
    ')': "#. .# .# .# .# .# #.",
    '*': "..... #.#.# .###. ##### .###. #.#.# .....",
    '+': "..... ..#.. ..#.. ##### ..#.. ..#.. .....",
    ',': ". . . . . # # #",
    '-': ".... .... .... #### .... .... ....",
    '.': ". . . . . . #",
    '/': "....# ....# ...#. ..#.. .#... #.... #....",
    ':': ". . # . . . #",
    ';': ". . # . . . # #",
    '<': "...# ..#. .#.. #... .#.. ..#. ...#",
    '=': ".... .... #### .... #### .... ....",
    '>': "#... .#.. ..#. ...# ..#. .#.. #...",
    '?': "#### ...# ...# .### .#.. .... .#..",
    '@': ".###. #...# #.### #.#.# #.### #.... .####",
    '[': "## #. #. #. #. #. ##",
    '\\': "#.... #.... .#... ..#.. ...#. ....# ....#",
    ']': "## .# .# .# .# .# ##",
    '^': "..#.. .#.#. #...# ..... ..... ..... .....",
    '_': "..... ..... ..... ..... ..... ..... ..... #####",
    '`': "#. .# .. .. .. .. ..",
    '{': "..# .#. .#. #.. .#. .#. ..#",
    '|': "# # # # # # # # #",
    '}': "#.. .#. .#. ..# .#. .#. #..",
    '~': "..... ..... ..... .##.# #.##. ..... .....",
    # Latin-1 signs.
    '\u00a1': "# . # # # # #",
    '\u00a2': "..... ..#.. ##### #.#.. #.#.. ##### ..#..",
    '\u00a3': "..##. .#..# .#... ####. .#... .#... #####",
    '\u00a4': "..... #...# .###. .#.#. .###. #...# .....",
    '\u00a5': "#...# .#.#. ..#.. ##### ..#.. ##### ..#..",
    '\u00a6': "# # # . # # #",
    '\u00a7': "#### #... #### #..# #### ...# ####",
    '\u00a8': "#.# ... ... ... ... ... ...",
    '\u00a9': "####### #.....# #.###.# #.#...# #.###.# #.....# #######",
    '\u00aa': "### ..# ### #.# ### ... ###",
    '\u00ab': "..... ..... ..#.# .#.#. #.#.. .#.#. ..#.#",
    '\u00ac': "..... ..... ..... ##### ....# ....# .....",
    '\u00ad': "... ... ... ### ... ... ...",
    '\u00ae': "####### #.....# #.##..# #.#.#.# #.##..# #.#.#.# #######",
    '\u00af': "##### ..... ..... ..... ..... ..... .....",
    '\u00b0': "### #.# ### ... ... ... ...",
    '\u00b1': "..... ..#.. ##### ..#.. ..... ##### .....",
    '\u00b2': "### ..# ### #.. ### ... ...",
    '\u00b3': "### ..# ### ..# ### ... ...",
    '\u00b4': ".# #. .. .. .. .. ..",
    '\u00b5': ".... .... #..# #..# #..# #..# #### #... #...",
    '\u00b6': "##### ###.# ###.# .##.# ..#.# ..#.# ..#.#",
    '\u00b7': ". . . # . . .",
    '\u00b8': ".. .. .. .. .. .. .. .# ##",
    '\u00b9': ".#. ##. .#. .#. ### ... ...",
    '\u00ba': "### #.# ### ... ### ... ...",
    '\u00bb': "..... ..... #.#.. .#.#. ..#.# .#.#. #.#..",
    '\u00bc': "#....#. #...#.. #..#... ..#.#.# .#..### #.....# ......#",
    '\u00bd': "#....#. #...#.. #..#... ..#.##. .#...#. #...#.. ....###",
    '\u00be': "##...#. .#..#.. ##.#... .##.#.# ##..### #.....# ......#",
    '\u00bf': "..#. .... ..#. ###. #... #... ####",
    '\u00c6': "###### #..#.. #..#.. ###### #..#.. #..#.. #..###",
    '\u00d0': "####. .#..# .#..# ###.# .#..# .#..# ####.",
    '\u00d7': "..... #...# .#.#. ..#.. .#.#. #...# .....",
    '\u00d8': "##### #..## #.#.# #.#.# #.#.# ##..# #####",
    '\u00de': "#.... ##### #...# #...# ##### #.... #....",
    '\u00df': "###. #..# #..# #.#. #..# #..# #.##",
    '\u00e6': "..... ..... ##### ..#.# ##### #.#.. #####",
    '\u00f0': ".#.# ..#. .#.# #### #..# #..# ####",
    '\u00f7': "..... ..#.. ..... ##### ..... ..#.. .....",
    '\u00f8': ".... .... #### #.## #..# ##.# ####",
    '\u00fe': "#... #... #### #..# #..# #..# #### #... #...",
}

# Accent marks: (rows, width). They sit above the cap line on capitals and
# above the x-height, one row clear of it, on small letters.
ACCENTS = {
    'grave': ["#.", ".#"],
    'acute': [".#", "#."],
    'circumflex': [".#.", "#.#"],
    'tilde': [".#.#", "#.#."],
    'diaeresis': ["#.#"],
    'ring': ["###", "#.#"],
}

# Base letter, accent; 'dotless-i' is an i without its dot.
COMPOSED = {}
for base, marks in (('A', 'grave acute circumflex tilde diaeresis ring'), ('E', 'grave acute circumflex diaeresis'),
                    ('I', 'grave acute circumflex diaeresis'), ('N', 'tilde'),
                    ('O', 'grave acute circumflex tilde diaeresis'), ('U', 'grave acute circumflex diaeresis'),
                    ('Y', 'acute'), ('a', 'grave acute circumflex tilde diaeresis ring'),
                    ('e', 'grave acute circumflex diaeresis'), ('dotless-i', 'grave acute circumflex diaeresis'),
                    ('n', 'tilde'), ('o', 'grave acute circumflex tilde diaeresis'),
                    ('u', 'grave acute circumflex diaeresis'), ('y', 'acute diaeresis')):
    for mark in marks.split():
        COMPOSED[(base, mark)] = None

LATIN1_LETTERS = {
    0xC0: ('A', 'grave'), 0xC1: ('A', 'acute'), 0xC2: ('A', 'circumflex'), 0xC3: ('A', 'tilde'),
    0xC4: ('A', 'diaeresis'), 0xC5: ('A', 'ring'), 0xC7: ('C', 'cedilla'),
    0xC8: ('E', 'grave'), 0xC9: ('E', 'acute'), 0xCA: ('E', 'circumflex'), 0xCB: ('E', 'diaeresis'),
    0xCC: ('I', 'grave'), 0xCD: ('I', 'acute'), 0xCE: ('I', 'circumflex'), 0xCF: ('I', 'diaeresis'),
    0xD1: ('N', 'tilde'), 0xD2: ('O', 'grave'), 0xD3: ('O', 'acute'), 0xD4: ('O', 'circumflex'),
    0xD5: ('O', 'tilde'), 0xD6: ('O', 'diaeresis'), 0xD9: ('U', 'grave'), 0xDA: ('U', 'acute'),
    0xDB: ('U', 'circumflex'), 0xDC: ('U', 'diaeresis'), 0xDD: ('Y', 'acute'),
    0xE0: ('a', 'grave'), 0xE1: ('a', 'acute'), 0xE2: ('a', 'circumflex'), 0xE3: ('a', 'tilde'),
    0xE4: ('a', 'diaeresis'), 0xE5: ('a', 'ring'), 0xE7: ('c', 'cedilla'),
    0xE8: ('e', 'grave'), 0xE9: ('e', 'acute'), 0xEA: ('e', 'circumflex'), 0xEB: ('e', 'diaeresis'),
    0xEC: ('dotless-i', 'grave'), 0xED: ('dotless-i', 'acute'), 0xEE: ('dotless-i', 'circumflex'),
    0xEF: ('dotless-i', 'diaeresis'), 0xF1: ('n', 'tilde'), 0xF2: ('o', 'grave'), 0xF3: ('o', 'acute'),
    0xF4: ('o', 'circumflex'), 0xF5: ('o', 'tilde'), 0xF6: ('o', 'diaeresis'), 0xF9: ('u', 'grave'),
    0xFA: ('u', 'acute'), 0xFB: ('u', 'circumflex'), 0xFC: ('u', 'diaeresis'), 0xFD: ('y', 'acute'),
    0xFF: ('y', 'diaeresis'),
}


def cell(rows_text):
    """A glyph's rows as a full-height grid of strings (accent rows on top)."""
    rows = rows_text.split()
    width = len(rows[0])
    assert all(len(r) == width for r in rows), rows_text
    assert len(rows) in (MAIN_ROWS, MAIN_ROWS + 1, MAIN_ROWS + DESCENT), rows_text
    grid = ['.' * width] * ACCENT_ROWS + rows
    grid += ['.' * width] * (HEIGHT - len(grid))
    return grid


def base_cell(name):
    if name == 'dotless-i':
        grid = cell(GLYPHS['i'])
        grid[ACCENT_ROWS] = '.'  # the dot
        return grid
    return cell(GLYPHS[name])


def paste(grid, rows, top, left):
    for i, row in enumerate(rows):
        line = list(grid[top + i])
        for j, pixel in enumerate(row):
            if pixel == '#':
                line[left + j] = '#'
        grid[top + i] = ''.join(line)


def compose(base, mark):
    grid = base_cell(base)
    capital = base[0].isupper()
    if mark == 'cedilla':
        rows = ['.#', '##']
        top = ACCENT_ROWS + MAIN_ROWS
    else:
        rows = ACCENTS[mark]
        if capital:
            top = ACCENT_ROWS - len(rows) if mark != 'diaeresis' else 0
        else:
            # Small letters start two rows below the cap line; keep one row clear.
            top = ACCENT_ROWS + 1 - len(rows)
            if mark == 'ring':
                top = ACCENT_ROWS - 1
                rows = ['###', '#.#', '###']
    # Centre the narrower of letter and mark; an odd leftover goes to the right.
    width = max(len(grid[0]), len(rows[0]))
    pad = (width - len(grid[0])) // 2
    grid = ['.' * pad + r + '.' * (width - len(r) - pad) for r in grid]
    paste(grid, rows, top, (width - len(rows[0])) // 2)
    return grid


def all_glyphs():
    glyphs = {}
    for ch, rows in GLYPHS.items():
        glyphs[ord(ch)] = cell(rows)
    glyphs[0xA0] = ['...'] * HEIGHT  # no-break space: as wide as a blank
    for code, (base, mark) in LATIN1_LETTERS.items():
        glyphs[code] = compose(base, mark)
    return dict(sorted(glyphs.items()))


def bdf(glyphs):
    out = [
        "STARTFONT 2.1",
        "COMMENT Blocky pixel font of the Lumbra screensaver's splash subtitles.",
        "COMMENT Drawn by hand for this project; made by make_minecraft_bdf.py.",
        "FONT -lumbra-blocky-medium-r-normal--%d-%d-75-75-c-50-iso10646-1" % (HEIGHT, HEIGHT * 10),
        "SIZE %d 75 75" % HEIGHT,
        "FONTBOUNDINGBOX 7 %d 0 %d" % (HEIGHT, -DESCENT),
        "STARTPROPERTIES 4",
        "FONT_ASCENT %d" % (HEIGHT - DESCENT),
        "FONT_DESCENT %d" % DESCENT,
        'CHARSET_REGISTRY "ISO10646"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        "CHARS %d" % (len(glyphs) + 1),
        "STARTCHAR space",
        "ENCODING 32",
        "SWIDTH 500 0",
        "DWIDTH %d 0" % SPACE_ADVANCE,
        "BBX 0 0 0 0",
        "BITMAP",
        "ENDCHAR",
    ]
    for code, grid in glyphs.items():
        width = len(grid[0])
        out += [
            "STARTCHAR U+%04X" % code,
            "ENCODING %d" % code,
            "SWIDTH %d 0" % ((width + 1) * 1000 // HEIGHT),
            "DWIDTH %d 0" % (width + 1),
            "BBX %d %d 0 %d" % (width, HEIGHT, -DESCENT),
            "BITMAP",
        ]
        nbytes = (width + 7) // 8
        for row in grid:
            bits = int(row.replace('#', '1').replace('.', '0'), 2) << (nbytes * 8 - width)
            out.append("%0*X" % (nbytes * 2, bits))
        out.append("ENDCHAR")
    out.append("ENDFONT")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    print(bdf(all_glyphs()), end="")
