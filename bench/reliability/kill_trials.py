#!/usr/bin/env python3
"""Kill -9 trials of qarnet-cli: import, export --unit and sheet --unit are
killed at random moments on copies of a data folder with generated experts,
and after each kill the data folder is checked:

- the database passes PRAGMA integrity_check;
- import: every exchanged table holds either what it held before the import
  or what a complete import leaves (all experts of the file or none);
- export: the export folder holds the previous complete export or the new
  complete one, file for file, never a mixture, nothing else;
- sheet: every workbook under its final name is a complete xlsx (zip) file.

Usage: bench/reliability/kill_trials.py [--cli build/bin/qarnet-cli]
           [--imports 100] [--exports 50] [--sheets 30] [--experts 2000]
The work folder (a temporary one unless --work is given) is removed at the end.
"""
import argparse
import hashlib
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import zipfile

UNIT = "可靠性试验单位"
SHEET_UNIT = "可靠性试验表格单位"
EXCHANGED = ["zja01", "zja02", "zja06", "zja08", "zja11", "zja14", "zja36", "zja37", "zja48",
             "zjzj01", "zjzj02", "zjzj03", "zjzj04", "tbl_cdkyxm", "tbl_xshy", "tbl_cj"]


def database(home):
    return os.path.join(home, "data", "zjcj.db")


def integrity(home):
    db = sqlite3.connect(database(home))
    try:
        return db.execute("pragma integrity_check").fetchone()[0]
    finally:
        db.close()


def digest(home):
    """One digest per exchanged table, over its rows in rowid order."""
    db = sqlite3.connect(database(home))
    try:
        result = {}
        for table in EXCHANGED:
            h = hashlib.sha256()
            for row in db.execute("select * from %s order by rowid" % table):
                h.update(repr(row).encode())
            result[table] = h.hexdigest()
        return result
    finally:
        db.close()


def folder_content(folder):
    """{relative path: sha256} of every entry under `folder`, or None if it is missing."""
    if not os.path.lexists(folder):
        return None
    content = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    content[rel] = hashlib.sha256(f.read()).hexdigest()
            else:
                content[rel] = "dir" if os.path.isdir(path) else "other"
    return content


def generate(home, experts, sheet_experts):
    """Experts with a photo, two education rows and a summary each."""
    db = sqlite3.connect(database(home))
    rnd = random.Random(7)
    for i in range(experts + sheet_experts):
        unit = UNIT if i < experts else SHEET_UNIT
        cur = db.execute("insert into zja01 (A0101, A0157, A01F99, A0104) values (?, ?, ?, ?)",
                         ("专家%05d" % i, "工作单位%d" % (i % 37), unit, "1"))
        key = cur.lastrowid
        photo = bytes([0xFF, 0xD8]) + rnd.randbytes(20 * 1024) + bytes([0xFF, 0xD9])
        db.execute("insert into zja48 (A4800, A4804, A4807, A4827) values (?, ?, '1', ?)", (key, photo, len(photo)))
        for row in range(2):
            db.execute("insert into zja08 (a0800, a0804, a0807, a0814) values (?, ?, ?, ?)",
                       (key, "2000010%d" % row, "2004070%d" % row, "学校%d" % row))
        db.execute("insert into zjzj02 (zjzj0200, zjzj0201) values (?, ?)", (key, "业绩" * 500))
    db.commit()
    db.close()


def first_existing(*paths):
    return next((p for p in paths if os.path.exists(p)), paths[0])


def run(cli, home, args, timeout=600):
    started = time.monotonic()
    done = subprocess.run([cli, "--home", home] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          timeout=timeout)
    if done.returncode != 0:
        sys.exit("qarnet-cli %s failed: %s" % (" ".join(args), done.stderr.decode(errors="replace")[-500:]))
    return time.monotonic() - started


def copy_home(source, target):
    if os.path.exists(target):
        shutil.rmtree(target)
    shutil.copytree(source, target, symlinks=True)


def killed_run(cli, home, args, longest):
    """Starts the command, kills it after a random delay; True if it was still running."""
    process = subprocess.Popen([cli, "--home", home] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(random.uniform(0, longest))
    alive = process.poll() is None
    if alive:
        os.kill(process.pid, signal.SIGKILL)
    process.wait()
    return alive


class Tally:
    def __init__(self, name):
        self.name, self.trials, self.killed, self.held, self.failures = name, 0, 0, 0, []
        self.states = {}  # what a held trial left: old / new, none / all

    def add(self, killed, problem, state=None):
        self.trials += 1
        self.killed += killed
        if problem:
            self.failures.append(problem)
        else:
            self.held += 1
            if state:
                self.states[state] = self.states.get(state, 0) + 1

    def line(self):
        states = ", ".join("%s %d" % item for item in sorted(self.states.items()))
        return "%-7s trials %4d  killed mid-run %4d  held %4d  failed %d  (%s)" % (
            self.name, self.trials, self.killed, self.held, len(self.failures), states)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    build = os.path.join(here, "..", "..", "build")
    parser.add_argument("--cli", default=first_existing(os.path.join(build, "bin", "qarnet-cli"),
                                                        os.path.join(build, "app", "qarnet-cli")))
    parser.add_argument("--delivered", help="the delivered database (default: the build's)",
                        default=first_existing(os.path.join(build, "share", "qarnet", "zjcj.db"),
                                               os.path.join(build, "app", "data", "zjcj.db")))
    parser.add_argument("--imports", type=int, default=100)
    parser.add_argument("--exports", type=int, default=50)
    parser.add_argument("--sheets", type=int, default=30)
    parser.add_argument("--experts", type=int, default=2000)
    parser.add_argument("--sheet-experts", type=int, default=100)
    parser.add_argument("--work", help="work folder (kept)")
    parser.add_argument("--seed", type=int, default=None)
    options = parser.parse_args()
    random.seed(options.seed)
    work = options.work or tempfile.mkdtemp(prefix="qarnet-kill-")
    os.makedirs(work, exist_ok=True)
    # A copy of the program with its share folder, so that a rebuild meanwhile changes nothing.
    cli = os.path.join(work, "bin", "qarnet-cli")
    os.makedirs(os.path.dirname(cli), exist_ok=True)
    shutil.copy2(options.cli, cli)
    share = os.path.join(os.path.dirname(os.path.abspath(options.cli)), "..", "share", "qarnet")
    if os.path.isdir(share):
        shutil.copytree(share, os.path.join(work, "share", "qarnet"))

    # The data folder with the generated experts, and the exports of two states.
    base = os.path.join(work, "base")
    os.makedirs(os.path.join(base, "data"), exist_ok=True)
    shutil.copy(options.delivered, database(base))
    generate(base, options.experts, options.sheet_experts)
    export_seconds = run(cli, base, ["export", "--unit", UNIT])
    export_folder = os.path.join("导入导出文件", UNIT + "的导出文件")
    old_export = folder_content(os.path.join(base, export_folder))
    source = os.path.join(work, "exchange")
    shutil.copytree(os.path.join(base, export_folder), source)
    exchange_file = os.path.join(source, UNIT + "的导出文件.xml")
    db = sqlite3.connect(database(base))
    db.execute("update zjzj02 set zjzj0201 = zjzj0201 || '（新）'")
    db.commit()
    db.close()
    reference = os.path.join(work, "reference")
    copy_home(base, reference)
    run(cli, reference, ["export", "--unit", UNIT])
    new_export = folder_content(os.path.join(reference, export_folder))
    assert old_export != new_export

    # What an import into a fresh data folder leaves when it runs whole.
    empty = os.path.join(work, "empty")
    os.makedirs(os.path.join(empty, "data"), exist_ok=True)
    shutil.copy(options.delivered, database(empty))
    before_import = digest(empty)
    copy_home(empty, reference)
    import_seconds = run(cli, reference, ["import", exchange_file])
    after_import = digest(reference)
    sheet_seconds = run(cli, base, ["sheet", "--unit", SHEET_UNIT]) if options.sheets else 0
    if options.sheets:
        shutil.rmtree(os.path.join(base, "专家信息"))
    print("%d experts; whole runs: import %.2f s, export %.2f s, sheets of %d experts %.2f s"
          % (options.experts, import_seconds, export_seconds, options.sheet_experts, sheet_seconds))

    trial = os.path.join(work, "trial")
    tallies = []

    imports = Tally("import")
    for _ in range(options.imports):
        copy_home(empty, trial)
        killed = killed_run(cli, trial, ["import", exchange_file], import_seconds * 1.1)
        check = integrity(trial)
        now = digest(trial)
        problem = None
        if check != "ok":
            problem = "integrity_check: " + check
        elif now != before_import and now != after_import:
            mixed = [t for t in EXCHANGED if now[t] != before_import[t] and now[t] != after_import[t]]
            problem = "neither before nor after a whole import: " + ", ".join(mixed)
        imports.add(killed, problem, "no expert" if now == before_import else "all experts")
    tallies.append(imports)

    exports = Tally("export")
    for _ in range(options.exports):
        copy_home(base, trial)
        killed = killed_run(cli, trial, ["export", "--unit", UNIT], export_seconds * 1.1)
        check = integrity(trial)
        now = folder_content(os.path.join(trial, export_folder))
        problem = None
        if check != "ok":
            problem = "integrity_check: " + check
        elif now != old_export and now != new_export:
            problem = "export folder holds neither export whole (%s entries)" % (None if now is None else len(now))
        exports.add(killed, problem, "previous export" if now == old_export else "new export")
    tallies.append(exports)

    sheets = Tally("sheet")
    for _ in range(options.sheets):
        copy_home(base, trial)
        killed = killed_run(cli, trial, ["sheet", "--unit", SHEET_UNIT], sheet_seconds * 1.1)
        check = integrity(trial)
        folder = os.path.join(trial, "专家信息", SHEET_UNIT + "的专家信息")
        broken = []
        complete = 0
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if not name.endswith(".xlsx"):
                continue
            try:
                with zipfile.ZipFile(os.path.join(folder, name)) as workbook:
                    if workbook.testzip() is not None:
                        broken.append(name)
                    else:
                        complete += 1
            except (zipfile.BadZipFile, OSError):
                broken.append(name)
        problem = None
        if check != "ok":
            problem = "integrity_check: " + check
        elif broken:
            problem = "%d truncated workbooks under their final names, e.g. %s" % (len(broken), broken[0])
        sheets.add(killed, problem, "%d%% of the sheets" % (10 * (10 * complete // options.sheet_experts)))
    tallies.append(sheets)

    for tally in tallies:
        print(tally.line())
        for problem in tally.failures[:5]:
            print("    " + problem)
    if not options.work:
        shutil.rmtree(work)
    return 0 if all(not t.failures for t in tallies) else 1


if __name__ == "__main__":
    sys.exit(main())
