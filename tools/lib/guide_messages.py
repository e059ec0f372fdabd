#!/usr/bin/python3
"""The user guide's message boxes as the German interface shows them.

   tools/lib/guide_messages.py [--check] GUIDE DE.po

The guide (English) lists the message boxes in a table whose third column,
"in German", holds each row's message and title as the German window shows
them, so that a German technician finds what he reads. This writes that
column from the German catalogue, never typed by hand; --check only says
whether the guide's column is the catalogue's (exit 1, naming each row
that is not). Each row is found by its English message; a row of the table
that this script does not know, or one it knows missing, is a fault: the
two are changed together.
"""
import sys

import polib

HEADER = '| message | title | in German | when | what to do |'
GAP = '…'  # what a message names (a file, a reason) stands as this


class Catalogue:
    def __init__(self, path):
        self.texts = {(entry.msgctxt, entry.msgid): entry.msgstr
                      for entry in polib.pofile(path) if entry.translated() and not entry.msgid_plural}

    def __call__(self, msgid, context=None):
        text = self.texts.get((context, msgid))
        if text is None:
            raise KeyError(f'no German for "{msgid}"' + (f' in context "{context}"' if context else ''))
        return text


def first_line(text):
    return text.split('\n', 1)[0]


def quoted(text):
    return '„' + text.replace('|', '\\|') + '“'


def rows(de):
    """(the English message cell's beginning, the German message (a list for several, None for a
    message the English only describes), the German titles)."""
    def write_failure():
        failed = de('%s was not written: the transmitter did not answer.') % de('Offset')
        shows = de('The field shows the value it last confirmed (%s).') % '1.235'
        return de('%s %s', 'two sentences') % (failed, shows)
    return [
        ('a list of ports', None, [de('Find transmitter')]),
        ('"The chosen file\'s name holds characters',
         first_line(de("The chosen file's name holds characters that are not valid Unicode text, so it cannot be "
                       "used.\n\nChoose another name.")),
         [de('Save As'), de('Open'), de('Record communication trace')]),
        ('"The trace file cannot be written:"', first_line(de('The trace file cannot be written:\n%s')),
         [de('Record communication trace')]),
        ('"Writing the trace file failed',
         first_line(de('Writing the trace file failed, so recording has stopped:\n%s')),
         [de('Record communication trace')]),
        ('"The converter is not compatible', de('The converter is not compatible with this tool.'), []),
        ('"Calibration points error."', de('Calibration points error.'), [de('Calibration')]),
        ('"The service history cannot go to the team server:"',
         de('The service history cannot go to the team server: %s. It is kept on this PC and goes to the server '
            'once this is put right.') % GAP,
         [de('History team server')]),
        ('"An event could not be added to the service history"',
         [de('An event could not be added to the service history %s: %s.') % (GAP, GAP),
          de('The service history %s cannot be used: %s.') % (GAP, GAP)],
         [de('Service history')]),
        ('"The result fails the plant\'s limits:',
         de("The result fails the plant's limits: %s. Write it to the transmitter all the same?") % GAP,
         [de('Calibration')]),
        ('"pH slope min: ..."',
         [de('%s: %s', 'field problem') % (de('%s %s', 'policy field') % ('pH', de('slope min')), GAP),
          first_line(de('%s\n\nNothing was changed.') % GAP) + ' ' + de('%s\n\nNothing was changed.').split('\n\n', 1)[1]],
         [de('Calibration policy')]),
        ('"Reason for the change: give the reason',
         de('Reason for the change: give the reason (the procedure, its revision, a CAPA), as 21 CFR Part 11 asks of a '
            'change to a tolerance.'),
         [de('Calibration policy')]),
        ('"Logo: FILE:', de('Logo: %s: %s. The logo stays as it was.') % (GAP, GAP), [de('Calibration policy')]),
        ('"Probe parameters are outside the expected range!"', de('Probe parameters are outside the expected range!'),
         [de('Calibration')]),
        ('"The calibration was not completely written',
         de('The calibration was not completely written to the transmitter.'), [de('Calibration')]),
        ('"The probe parameters were not completely written',
         de('The probe parameters were not completely written to the transmitter.'), [de('Probe')]),
        ('"Offset was not written:', write_failure(), [de('Write')]),
    ]


def german_cell(message, titles):
    messages = [] if message is None else message if isinstance(message, list) else [message]
    parts = [', '.join(quoted(text) for text in messages)] if messages else []
    if titles:
        parts.append('title ' + ', '.join(quoted(title) for title in titles))
    return '; '.join(parts)


def cells(line):
    """The cells of a table row, '\\|' kept inside its cell."""
    inner = line.strip()[1:-1]
    out, cell, at = [], '', 0
    while at < len(inner):
        if inner.startswith('\\|', at):
            cell += '\\|'
            at += 2
            continue
        if inner[at] == '|':
            out.append(cell.strip())
            cell = ''
        else:
            cell += inner[at]
        at += 1
    out.append(cell.strip())
    return out


def main(argv):
    check = argv[:1] == ['--check']
    if check:
        argv = argv[1:]
    if len(argv) != 2:
        print(__doc__.strip().split('\n\n')[1], file=sys.stderr)
        return 2
    guide_path, po_path = argv
    try:
        known = rows(Catalogue(po_path))
    except KeyError as missing:
        print(f'{po_path}: {missing.args[0]}', file=sys.stderr)
        return 1
    with open(guide_path, encoding='utf-8') as guide:
        lines = guide.read().split('\n')
    try:
        start = lines.index(HEADER) + 2
    except ValueError:
        print(f'{guide_path}: no table headed {HEADER}', file=sys.stderr)
        return 1
    faults, seen = [], set()
    at = start
    while at < len(lines) and lines[at].startswith('|'):
        row = cells(lines[at])
        found = [entry for entry in known if row[0].startswith(entry[0])]
        if len(row) != 5 or not found:
            faults.append(f'{guide_path}:{at + 1}: a row this script does not know: {row[0]}')
        else:
            beginning, message, titles = found[0]
            seen.add(beginning)
            wanted = german_cell(message, titles)
            if row[2] != wanted:
                if check:
                    faults.append(f'{guide_path}:{at + 1}: the German of {beginning}... is not the catalogue\'s')
                row[2] = wanted
                lines[at] = '| ' + ' | '.join(row) + ' |'
        at += 1
    faults += [f'{guide_path}: the table has no row {beginning}...' for beginning, _, _ in known
               if beginning not in seen]
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        if check:
            print(f'tools/lib/guide_messages.py {guide_path} {po_path} writes the German column', file=sys.stderr)
        return 1
    if not check:
        with open(guide_path, 'w', encoding='utf-8') as guide:
            guide.write('\n'.join(lines))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
