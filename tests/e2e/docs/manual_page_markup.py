"""Finds the source markup that a built manual page shows as text.

    manual_page_markup.py PAGE.1.gz...

scdoc sets *bold* and _underlined_ only where the mark stands at a word's edge; one
it does not take (`0x600+_N_`, a mark right after a "+") is printed as it is. In the
page's text, with the fonts taken out, a "_" or "*" that starts or ends a word is such a
mark; one inside a word (XDG_CONFIG_HOME) or alone (`*.dcf`) is text.
"""

import gzip
import re
import sys

FONT_AND_SPACING = re.compile(r"\\f[BIRP]|\\&")
STRAY_MARK = re.compile(r"(?<![\w*])[_*](?=\w)|(?<=\w)[_*](?![\w*])")


def shown_lines(roff):
    """(line number, text) of the lines a reader sees: requests left out, fonts gone."""
    for number, line in enumerate(roff.splitlines(), 1):
        if line.startswith((".", "'")):
            continue
        yield number, FONT_AND_SPACING.sub("", line).replace("\\e", "\\").replace("\\\\", "\\")


def stray_marks(roff):
    """Each line of the page that shows a mark, as "LINE: TEXT"."""
    return [f"{number}: {text}" for number, text in shown_lines(roff) if STRAY_MARK.search(text)]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for page in sys.argv[1:]:
        with gzip.open(page, "rt", encoding="utf-8") as source:
            for found in stray_marks(source.read()):
                print(f"{page}:{found}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
