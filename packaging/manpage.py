#!/usr/bin/env python3
"""Writes man vardex-host: help2man over `vardex-host --help`, a COMMANDS section with one
subsection per command made from that command's --help, and the hand-written parts."""
import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile


def escape(text):
    """Roff text: backslashes and minus signs escaped, no control character at the start."""
    text = text.replace('\\', '\\e').replace('-', '\\-')
    return '\\&' + text if text.startswith(('.', "'")) else text


def term(text):
    """An option or argument column: option names in bold, their value types as they are."""
    return ' '.join('\\fB' + escape(word) + '\\fR' if word.startswith('-') else escape(word)
                    for word in text.split(' '))


def command_section(name, help_text):
    """One command's --help as roff: its summary, usage, and each option as a tagged paragraph."""
    lines = help_text.splitlines()
    out = ['.SS "%s"' % name]
    summary = []
    while lines and not lines[0].startswith('Usage:'):
        if lines[0].strip():
            summary.append(lines[0].strip())
        lines.pop(0)
    if summary:
        out += ['.PP', escape(' '.join(summary))]
    item_open = False  # the last line was an option's (continuations break the line)
    paragraph_open = False  # the last line was running text (the next one continues it)
    for line in lines:
        if not line.strip():
            paragraph_open = False
            continue
        if line.startswith('Usage:'):
            out += ['.PP', '\\fBUsage:\\fR ' + escape(line[len('Usage:'):].strip())]
            item_open = paragraph_open = False
        elif line.startswith('      ') and item_open:
            out += ['.br', escape(line.strip())]
        elif line.startswith('  ') and not line.startswith('   '):
            match = re.match(r'^  (\S.*?)(?:\s{2,}(\S.*))?$', line)
            out += ['.TP', term(match.group(1))]
            if match.group(2):
                out.append(escape(match.group(2)))
            item_open, paragraph_open = True, False
        else:
            if not paragraph_open:
                out.append('.PP')
            out.append(escape(line.strip()))
            item_open, paragraph_open = False, not line.rstrip().endswith(':')
    return '\n'.join(out) + '\n'


def subcommands(main_help):
    """The command names listed under the main help's "Subcommands:" heading."""
    names = []
    listing = False
    for line in main_help.splitlines():
        if re.match(r'^\S.*:$', line):
            listing = line.lower().startswith('subcommands')
            continue
        match = re.match(r'^  ([a-z][a-z0-9-]*)(\s|$)', line)
        if listing and match:
            names.append(match.group(1))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--program', required=True)
    parser.add_argument('--help2man', required=True)
    parser.add_argument('--version', required=True)
    parser.add_argument('--static', required=True, help='hand-written sections in help2man include format')
    parser.add_argument('--output', required=True, help='the gzip-compressed man page to write')
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        # Run through a link named vardex-host on PATH, so the usage lines name the program, not the build tree.
        os.symlink(os.path.abspath(args.program), os.path.join(work, 'vardex-host'))
        env = dict(os.environ, PATH=work + os.pathsep + os.environ.get('PATH', ''), ASAN_OPTIONS='detect_leaks=0')

        def run(*argv):
            return subprocess.run(['vardex-host', *argv], env=env, check=True, capture_output=True, text=True).stdout

        names = subcommands(run('--help'))
        if not names:
            sys.exit('manpage.py: vardex-host --help lists no commands')
        include = os.path.join(work, 'vardex-host.h2m')
        with open(include, 'w') as f:
            f.write('[COMMANDS]\n')
            f.write('Each command takes \\fB\\-\\-help\\fR for the text below.\n')
            for name in names:
                f.write(command_section('vardex-host ' + name, run(name, '--help')))
            with open(args.static) as static:
                f.write(static.read())
        page = subprocess.run(
            [args.help2man, '--no-info', '--section=1', '--version-string=' + args.version,
             '--name=load, run and show the Vardex FIR filter designer effect', '--include=' + include,
             'vardex-host'],
            env=env, check=True, capture_output=True, text=True).stdout

    # Compressed without a name or time stamp, so the same help gives the same bytes.
    with open(args.output + '.tmp', 'wb') as raw:
        with gzip.GzipFile(filename='', mode='wb', compresslevel=9, fileobj=raw, mtime=0) as packed:
            packed.write(page.encode())
    os.replace(args.output + '.tmp', args.output)


if __name__ == '__main__':
    main()
