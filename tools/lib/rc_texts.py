#!/usr/bin/env python3
"""The texts of Win32 resource scripts as a gettext template on standard output.

   tools/lib/rc_texts.py FILE.rc...

Each quoted text that a window shows: a dialog's CAPTION and its controls'
texts, a menu's POPUP and MENUITEM texts, a STRINGTABLE's strings. Each
entry names its file (#:) and where it is shown (#. dialog NAME, #. menu
NAME > POPUP), so that a translator keeps the accelerators (&) of one menu
or dialog apart; a text shown in several places is one entry. Texts
without a letter ("1", "") and what no window shows (file names, fonts,
window classes, the version record's defines) are left out. The resource
script's escapes are C's, but for "" inside a text, which is \" here.
"""
import re
import sys

BLOCK = re.compile(r'^\s*(\w+)\s+(DIALOGEX|DIALOG|MENUEX|MENU|STRINGTABLE)\b')
QUOTED = re.compile(r'"((?:[^"]|"")*)"')
# Statements whose first quoted text a window shows; FONT and CLASS are not among them.
SHOWN = re.compile(r'^\s*(CAPTION|CONTROL|LTEXT|RTEXT|CTEXT|PUSHBUTTON|DEFPUSHBUTTON|GROUPBOX|CHECKBOX|'
                   r'AUTOCHECKBOX|RADIOBUTTON|AUTORADIOBUTTON|STATE3|AUTO3STATE|POPUP|MENUITEM)\b')


def entries_of(path, shown, order):
    kind = name = popup = None
    depth = 0
    with open(path, encoding='utf-8') as script:
        for line in script:
            code = line.split('//', 1)[0]
            if code.lstrip().startswith('#'):
                continue
            block = BLOCK.match(code)
            if block and depth == 0:
                kind = {'DIALOGEX': 'dialog', 'DIALOG': 'dialog', 'MENUEX': 'menu', 'MENU': 'menu'}.get(
                    block.group(2), 'strings')
                name = block.group(1)
                popup = None
            words = code.split()
            if words and words[0] in ('BEGIN', '{'):
                depth += 1
                continue
            if words and words[0] in ('END', '}'):
                depth -= 1
                if kind == 'menu' and depth == 1:
                    popup = None
                if depth == 0:
                    kind = name = popup = None
                continue
            if kind is None:
                continue
            statement = SHOWN.match(code)
            # A string table's every string is shown; elsewhere only what SHOWN names.
            wanted = depth >= 1 if kind == 'strings' else statement is not None
            if not wanted:
                continue
            quoted = QUOTED.search(code)
            if not quoted:
                continue
            text = quoted.group(1).replace('""', '\\"')
            if not re.search(r'[^\W\d_]', text):
                continue
            if kind == 'dialog':
                place = 'dialog ' + name
            elif kind == 'menu':
                place = 'menu ' + name + (' > ' + popup if popup and depth > 1 else '')
                if statement.group(1) == 'POPUP':
                    popup = quoted.group(1).replace('""', '"')
            else:
                place = 'string table'
            if text not in shown:
                shown[text] = {'places': [], 'files': []}
                order.append(text)
            if place not in shown[text]['places']:
                shown[text]['places'].append(place)
            if path not in shown[text]['files']:
                shown[text]['files'].append(path)


def main(paths):
    shown, order = {}, []
    for path in paths:
        entries_of(path, shown, order)
    out = sys.stdout
    # The header msgcat needs to read the texts as UTF-8.
    out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
    for text in order:
        out.write('\n')
        for place in shown[text]['places']:
            out.write('#. ' + place + '\n')
        out.write('#: ' + ' '.join(shown[text]['files']) + '\n')
        out.write('msgid "' + text + '"\nmsgstr ""\n')


if __name__ == '__main__':
    main(sys.argv[1:])
