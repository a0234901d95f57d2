#!/usr/bin/env python3
"""Writes the manual page and the bash completion of sonarklink-cli from the
program's own help: the overview (--help), the version line and each
command's text (help COMMAND). The help table in the program stays the one
source, so the page and the completion cannot drift from --help.

    make-cli-docs.py --cli PATH [--man OUT] [--completion OUT] [--check-man PAGE]

--check-man reads a page made earlier and fails when a command of the
program is not named in it.
"""
import argparse
import datetime
import os
import re
import subprocess
import sys

PROGRAM = "sonarklink-cli"


def run(cli, *args):
    result = subprocess.run([cli, *args], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{PROGRAM} {' '.join(args)} failed ({result.returncode}): {result.stderr}")
    return result.stdout


def split_overview(text):
    """(text before the command list, [(name, summary)], text after it)."""
    lines = text.splitlines()
    start = lines.index("Commands:")
    end = start + 1
    commands = []
    while end < len(lines) and lines[end].startswith("  "):
        name, _, summary = lines[end].strip().partition(" ")
        commands.append((name, summary.strip()))
        end += 1
    if not commands:
        sys.exit("the overview lists no commands")
    return "\n".join(lines[:start]), commands, "\n".join(lines[end:])


def options_of(text):
    return sorted(set(re.findall(r"(?<![\w-])(--[a-z][a-z0-9-]*|-[a-zA-Z])(?![\w-])", text)))


def roff_escape(line):
    line = line.replace("\\", "\\e").replace("-", "\\-")
    # A line may not begin with a control character.
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def preformatted(text):
    """The program's own layout, kept as it is (no filling, no hyphenation)."""
    out = [".nf"]
    for line in text.strip("\n").splitlines():
        out.append(roff_escape(line) if line.strip() else "")
    out.append(".fi")
    return "\n".join(out)


def man_page(cli):
    overview = run(cli, "--help")
    version = run(cli, "--version").strip().split()[-1]
    head, commands, tail = split_overview(overview)
    usage, _, description = head.partition("\n")
    description, _, global_options = description.partition("Global options (anywhere on the line):")
    # SOURCE_DATE_EPOCH keeps the page the same from one build to the next.
    stamp = datetime.datetime.fromtimestamp(int(os.environ.get("SOURCE_DATE_EPOCH", "0")) or
                                            datetime.datetime.now().timestamp(), datetime.timezone.utc)
    page = [
        f'.TH SONARKLINK\\-CLI 1 "{stamp:%Y-%m-%d}" "Sonarklink {version}" "User Commands"',
        ".SH NAME",
        f"{PROGRAM} \\- Sonark Lab and Lab+ instruments and Sonarklink projects from the command line",
        ".SH SYNOPSIS",
        ".B sonarklink\\-cli",
        "[\\fIGLOBAL OPTIONS\\fR] \\fICOMMAND\\fR [\\fIOPTIONS\\fR]",
        ".SH DESCRIPTION",
        preformatted(description),
        ".SH GLOBAL OPTIONS",
        preformatted(global_options),
        ".SH COMMANDS",
    ]
    for name, summary in commands:
        page += [f".SS {roff_escape(name)}", roff_escape(summary), ".PP", preformatted(run(cli, "help", name))]
    page += [".SH FILES, OUTPUT AND EXIT STATUS", preformatted(tail),
             ".SH SEE ALSO", "\\fBsonarklink\\fR, \\fBsonark\\-sim\\fR", ""]
    return "\n".join(page)


def completion(cli):
    head, commands, _ = split_overview(run(cli, "--help"))
    globals_ = options_of(head)
    cases = []
    for name, _ in commands:
        if name == "help":
            cases.append(f'        help) opts="{" ".join(n for n, _ in commands)}" ;;')
            continue
        # The command's own options besides the global ones.
        words = [w for w in options_of(run(cli, "help", name)) if w not in globals_]
        cases.append(f'        {name}) opts="$opts {" ".join(words)}" ;;')
    names = " ".join(n for n, _ in commands)
    return f"""# bash completion for {PROGRAM}; made from its help texts at build time.
_sonarklink_cli()
{{
    local cur prev command word opts skip
    cur="${{COMP_WORDS[COMP_CWORD]}}"
    prev="${{COMP_WORDS[COMP_CWORD-1]}}"
    case "$prev" in
        --device) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --port|--link-speed) return ;;
        -o) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    esac
    command=""
    skip=""
    for word in "${{COMP_WORDS[@]:1:COMP_CWORD-1}}"; do
        if [[ -n "$skip" ]]; then skip=""; continue; fi
        case "$word" in
            --device|--port|--link-speed) skip=1 ;;
            -*) ;;
            *) command="$word"; break ;;
        esac
    done
    opts="{" ".join(globals_)}"
    case "$command" in
{chr(10).join(cases)}
        "") opts="$opts {names}" ;;
    esac
    if [[ "$cur" == -* || "$command" == help ]]; then
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    elif [[ -z "$command" ]]; then
        COMPREPLY=($(compgen -W "{names}" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}}
complete -o filenames -F _sonarklink_cli {PROGRAM}
"""


def check_man(cli, page_path):
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    _, commands, _ = split_overview(run(cli, "--help"))
    missing = [n for n, _ in commands if f".SS {roff_escape(n)}\n" not in page]
    if missing:
        sys.exit(f"{page_path} does not name: {' '.join(missing)}")


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--man")
    parser.add_argument("--completion")
    parser.add_argument("--check-man")
    args = parser.parse_args()
    if args.man:
        write(args.man, man_page(args.cli))
    if args.completion:
        write(args.completion, completion(args.cli))
    if args.check_man:
        check_man(args.cli, args.check_man)


if __name__ == "__main__":
    main()
