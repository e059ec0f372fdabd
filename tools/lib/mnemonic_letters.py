#!/usr/bin/env python3
"""The keyboard mnemonics (&) of each translation, unique where they are shown together.

   tools/lib/mnemonic_letters.py TEMPLATE LANG.po...

A resource script's text is shown in the places its template entry names
(#. dialog NAME, #. menu NAME > POPUP: tools/lib/rc_texts.py); a text the
code marks is shown in the window its file makes, so each file's texts
with a mnemonic are one place. The menu bar's own items share Alt+letter
with the main window's labels, so they are one place with ui/main_window.cpp.
For each language, every place whose translated texts take one letter
twice is named with the texts; the exit status is 1 when any is.
"""
import re
import sys

import polib

# Places that Alt reaches at once.
SHARED = {'menu MainMenu': 'ui/main_window.cpp'}


def mnemonic(text):
    """The letter after a single '&' of `text`, folded; None for none."""
    at = 0
    while at + 1 < len(text):
        if text[at] == '&':
            if text[at + 1] == '&':
                at += 2
                continue
            return text[at + 1].casefold()
        at += 1
    return None


def places_of(entry):
    places = [line for line in entry.comment.splitlines()
              if line.startswith('dialog ') or line.startswith('menu ')]
    if not places:
        places = [file for file, _ in entry.occurrences]
    return [SHARED.get(place, place) for place in places]


def main(template_path, catalogues):
    template = polib.pofile(template_path)
    shown = {}
    for entry in template:
        if entry.msgid_plural or mnemonic(entry.msgid) is None:
            continue
        for place in places_of(entry):
            shown.setdefault(place, []).append((entry.msgctxt, entry.msgid))
    faults = 0
    for path in catalogues:
        catalogue = polib.pofile(path)
        translated = {(e.msgctxt, e.msgid): e.msgstr for e in catalogue
                      if not e.obsolete and e.msgstr and 'fuzzy' not in e.flags}
        for place, keys in sorted(shown.items()):
            taken = {}
            for key in keys:
                text = translated.get(key)
                letter = mnemonic(text) if text else None
                if letter is not None:
                    taken.setdefault(letter, []).append(text)
            for letter, texts in sorted(taken.items()):
                if len(texts) > 1:
                    faults += 1
                    print(f'{path}: {place}: &{letter} in ' + ', '.join('"' + re.sub(r'\t.*', '', t) + '"' for t in texts))
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: tools/lib/mnemonic_letters.py TEMPLATE LANG.po...')
    sys.exit(main(sys.argv[1], sys.argv[2:]))
