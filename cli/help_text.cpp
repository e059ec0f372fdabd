#include "cli/help_text.h"

#include "language/translation.h"

#include <map>

namespace {

// The texts are the catalogue's keys, translated when shown.
// TRANSLATORS: what is typed stays as it is: commands, options (--port),
// their arguments in capitals (PORT, FILE), the words they take (damping,
// Chlorine), JSON keys, file names, exit codes; each line no longer than
// the English one where it can be, the descriptions in one column.
constexpr const char* Overview = TrNoop(R"(Usage: vq8ctl [--port PORT] [--trace FILE] [--history FILE | --no-history] [--json]
              [--demo-buffer BUFFER] COMMAND [ARGUMENTS]

Reads, writes, watches and calibrates a VQ8 measuring transmitter on a
serial port, without a window.

Commands:
  ports                 the machine's serial ports, one a line
  find [PORT...]        the port of the first compatible transmitter
  read                  the transmitter's values, one "Label: value" a line
  watch                 the live values as CSV, one row per poll
  set NAME VALUE        writes damping, offset, slope, depth, min or max
  probe TYPE            changes the probe type (pH, Redox, Chlorine, Oxygen)
  save FILE             saves the configuration to a file (- for standard output)
  load FILE             writes a saved configuration's differences
  calibrate             a one- or two-point calibration at the terminal
  history [SERIAL]      the service history: the transmitters, or one's events
  certificate SERIAL    a calibration's certificate from the history, as HTML
  policy ACTION         the plant's calibration rules: show, changes, set, load, save

Options (before or after the command):
  --port PORT           the transmitter's port (/dev/ttyUSB0, COM3, or demo:
                        the demonstration transmitter inside vq8ctl); without
                        it the transmitter is found first, as find does
  --demo-buffer BUFFER  with --port demo, where its probe is from the start:
                        4.01, 7.00 (without it), 10.01 or air
  --trace FILE          appends the communication trace to FILE
  --history FILE        keeps the service history in FILE instead of the
                        user's own (see vq8ctl history --help)
  --no-history          keeps no history of this run
  --json                read, calibrate, history and policy show print JSON
  --help                this text; vq8ctl COMMAND --help tells of a command
  --version             the version and the commit it was built from

Exit codes:
  0  done
  1  the transmitter failed or did not answer (the message names the request)
  2  a usage error, a refused port or a refused file
  3  no compatible transmitter: none found, or another identity
  4  done, but a rule of the plant is not met: the calibration written fails
     the plant's limits, or history --due found transmitters due
  130  interrupted (Ctrl-C) before the work was done
)");

const std::map<std::string, const char*> Commands = {
    {"ports", TrNoop(R"(Usage: vq8ctl ports

The machine's serial ports, one a line, in the order the tool lists them: on
Linux the terminals that are serial ports, each with its /dev/serial/by-id
name where it has one; on Windows the COM ports of the registry. Last,
"demo": the demonstration transmitter inside vq8ctl, for trying the
commands without a device (vq8ctl --port demo read).
)")},
    {"find", TrNoop(R"(Usage: vq8ctl find [PORT...]

Asks each port (the ports given, else those of vq8ctl ports but demo) for
its identity, once, as File > Find transmitter does, and prints the port of
the first compatible transmitter. The other ports' results go to standard error.
Exit code 3 when none answers as a compatible transmitter.
)")},
    {"read", TrNoop(R"(Usage: vq8ctl read [--json]

Connects as the window does and prints its fields, one "Label: value" a
line: Converter, Firmware, Serial number, Output, Probe, Calibration,
Damping, Offset, Slope, Depth, Min, Max, Voltage, Value, Ratio. With --json,
one object with the configuration file's keys and voltage, value and ratio
(in %); null for a value that was not read. Exit code 1 when a value was not
read.
)")},
    {"watch", TrNoop(R"(Usage: vq8ctl watch [--interval SECONDS] [--count N]

Polls the live values as "Read" does, every second or every SECONDS (0.1 to
86400), and prints the live-value log's CSV: the header, then one row per
poll, each flushed. A poll without an answer gives a row with empty fields
and the polls go on; a converter pulled and put back is opened again. Ends
after N polls, or at Ctrl-C (exit code 0). Exit code 1 when no poll was
answered.
)")},
    {"set", TrNoop(R"(Usage: vq8ctl set NAME VALUE

Writes one value as the window's Write does: NAME is damping (0 to 30),
offset, slope, depth, min or max (a number, '.' or ',' as its point; an
empty VALUE writes 0). Prints the transmitter's echo as the window shows it
("offset = 1.500"). Exit code 1 when the transmitter did not confirm the
value or echoed another one, 2 for a VALUE the window would not write.
)")},
    {"probe", TrNoop(R"(Usage: vq8ctl probe TYPE

Changes the probe type as the probe dialog does: TYPE is pH, Redox, Chlorine
or Oxygen; the type's default offset, slope, min and max are written with
it, and the calibration date is reset. Prints each echo.
)")},
    {"save", TrNoop(R"(Usage: vq8ctl save FILE

Reads the configuration and writes the configuration file that the window's
File > Save configuration writes (loadable by the window and by vq8ctl
load). FILE - is standard output.
)")},
    {"load", TrNoop(R"(Usage: vq8ctl load FILE [--only KEY,...] [--dry-run] [--yes]

Checks the whole file as the window does (a refused file: exit code 2,
nothing written), reads the transmitter, and prints the values that differ
(key, device, file). Then asks "Write these N values? [y/N]" (--yes answers
yes) and writes them, the probe type first, each echo printed. --only writes
only the keys named (probeType, damping, offset, slope, depth, min, max,
calibrationDate); --dry-run writes nothing. Exit code 1 when a value was not
confirmed.
)")},
    {"calibrate", TrNoop(R"(Usage: vq8ctl calibrate --standard N [--standard N2] [--yes] [--record FILE]

Calibrates the probe as the calibration dialog does: in one point with one
--standard, in two with two. For each standard it asks for the probe to be
put in (Enter starts the sampling), samples the voltage, and shows the drift,
the noise and whether the point is stable, and the hint when the voltage
fits another buffer. Then it shows the result and its quality, its verdict
by the plant's limits of the probe type (vq8ctl policy) and that of the
calibration as found, and writes it when confirmed (--yes confirms): a
result that fails the limits is asked about, naming the limit it fails. The
damping is held at 0 while it runs and set back after. --json prints the calibration record as
JSON, its verdict with it; --record FILE appends it to FILE (CSV, or JSON
for a name ending in .json). Exit code 4 when the result written fails the
plant's limits.

With --port demo the probe goes into each standard's buffer when it is
asked for (4.01, 7.00 or 10.01; it stays where --demo-buffer put it) and
settles in a few seconds, as a real one does: wait half a minute before
Enter, or the point is unstable.
)")},
    {"history", TrNoop(R"(Usage: vq8ctl history [SERIAL] [--csv | --json] [--demonstrations]
       vq8ctl history --due [DAYS] [--csv | --json]

The service history that vq8ctl and the window keep: every command that
connects adds a visit with the values it read, each write it makes (with
the value before, the echo and "vq8ctl COMMAND"), and each calibration it
writes. Its file is the user's own ($XDG_DATA_HOME/vq8config/history.sqlite,
on Windows %LOCALAPPDATA%\VQ8 config\history.sqlite), or the one of
--history FILE; --no-history keeps nothing. A history that cannot be kept
is said once on standard error; the command, its output and its exit code
stay as they are.

Without SERIAL: the transmitters, the last visited first (serial, identity,
probe, last visit, last calibration, its age in days, visits). With SERIAL:
that transmitter's events, newest first (local time, event, what, user,
port), and for a pH probe with two or more two-point calibrations the
trend of its slope. --csv and --json print the whole history of those
transmitters instead, every field, and every change of the calibration
policy. The file is only read. Exit code 2 for a serial number the history
does not hold or a file it cannot read. The demonstration transmitter's
events (--port demo, the window's Demo transmitter) are kept marked and
left out unless --demonstrations is given: then it is a transmitter of its
own, marked (demo) after its identity.

With --due: the transmitters due within DAYS days (0 unless given: due
today, overdue, or never calibrated), the most overdue first (serial,
identity, probe, calibration date, due date, due), by the calibration date
the history knows last of each and the interval of its probe type (vq8ctl
policy). Exit code 4 when any is due, 0 when none is: for a scheduled task.
The demonstration transmitter is never due.
)")},
    {"certificate", TrNoop(R"(Usage: vq8ctl certificate SERIAL --output FILE [--calibration N] [--technician NAME]
                          [--lot LOT] [--lot2 LOT] [--expiry DATE] [--expiry2 DATE]
                          [--demonstrations]

Writes the one-page calibration certificate (HTML, to print or keep) of the
transmitter's newest calibration in the service history, or of the N-th
newest with --calibration N (1 is the newest). --technician names who
calibrated (the user by default); --lot and --lot2 the standards' lots of
the first and the second point, --expiry and --expiry2 their expiry dates
(2027-01-31; a standard expired on the day of calibration is said). The
certificate's number comes from the calibration's id; the issuing
organisation, its address and logo from the calibration policy (vq8ctl
policy); the limits, the verdicts and the next due date from the rules
the calibration was judged by. FILE - is standard output; a FILE that
exists is replaced whole. Exit code 2, nothing written, for a serial number
without calibrations or an N beyond them. --demonstrations finds the
demonstration transmitter's calibrations too (a real transmitter's of
that number first): their certificate says across the page that it is no
calibration of a real device.
)")},
    {"policy", TrNoop(R"(Usage: vq8ctl policy show
       vq8ctl policy changes
       vq8ctl policy set KEY VALUE [KEY VALUE...] --reason TEXT
       vq8ctl policy load FILE --reason TEXT
       vq8ctl policy save FILE

The plant's calibration rules per probe type, kept in the service history
(--history FILE, else the user's own): show prints every key and value and
who set them when and why (--json: the policy file); changes lists every
change, newest first, with who, when, why and what it changed. set and load
keep a new policy: every value is checked, and the whole, and nothing is
changed on a refusal; --reason is required. load takes a policy file whole
or not at all; save writes the policy in force (- for standard output).

Keys (PROBE is ph, redox, chlorine or oxygen; "none" for no limit):
  PROBE.interval-days       days from one calibration to the next, 1 to
                            3650 (none: nothing is ever due)
  PROBE.slope-min, .slope-max
                            pH: % of the Nernst slope, one decimal; the
                            others: the device's slope, three decimals
  ph.offset-within          the pH offset's magnitude in mV, one decimal
  PROBE.offset-min, .offset-max
                            (not pH) the offset in mV, one decimal
  PROBE.stable-seconds-max  the longest a point may take to become stable
  ph.standards              the standards a calibration must use, at most
                            two pH values ("4.01 7.00")
  ph.standard-tolerance     how far a point's standard may lie from one
  organisation.name, organisation.address
                            who issues the certificates
  organisation.logo         a PNG or JPEG file (at most 256 KiB), or none
The defaults are the calibration assistant's acceptable band for pH
(slope 90.0 to 105.0 %, offset within 25.0 mV), no limit for the others,
and no interval. Exit code 2 for a refused value, file or reason.
)")},
};

}  // namespace

std::string ProgramHelp() {
    return Tr(Overview);
}

std::string CommandHelp(const std::string& command) {
    const auto found = Commands.find(command);
    return found == Commands.end() ? std::string() : Tr(found->second);
}
