#!/usr/bin/env python3
"""The whole load of a large price list, against the floor of reading it.

Writes price lists of 10^4, 10^5 and 10^6 formats (eight keys each, about 160 bytes a
format) into a temporary folder, then runs, in ROUNDS interleaved rounds (default 7), a
fresh process of each program on each list:
  floor   the file read into fresh memory and its lines counted with memchr (read_floor)
  load    the program's load of the file, LoadConfiguration (load_driver); more than one
          load driver may be given, label=path, to set two builds side by side
Each program times its own work; the peak RSS is the child's (ru_maxrss, less what it
inherits from the launcher). The table gives
each figure's median over the rounds (and the best time), the load as a ratio to the
floor's time, and the peak RSS as a ratio to the file's size.
Goal at 10^6 formats: load <= 2x the floor, peak RSS <= 2x the file.

Usage: load_bench.py READ_FLOOR [LABEL=]LOAD_DRIVER...
"""
import os
import statistics
import subprocess
import sys
import tempfile

SIZES = (10_000, 100_000, 1_000_000)


def write_price_list(path, count):
    with open(path, "w", newline="") as out:
        out.write("[General]\r\nAmazonCount=0\r\nBandNCount=0\r\n"
                  f"LuluCount={count}\r\nPriceDate=2026-12-01\r\n")
        chunk = []
        for i in range(count):
            chunk.append(
                f"[LuluBook{i}]\r\nQuality=Standard\r\nStyle=Paperback\r\n"
                "Color=Black & White\r\nPaperColor=Cream\r\nPaperWeight=60#\r\n"
                f"PaperSize=6 x 9\r\nBasePrice={3 + i % 7}.25\r\n"
                f"PricePerPage=0.0{10 + i % 20}\r\n")
            if len(chunk) == 10_000:
                out.write("".join(chunk))
                chunk.clear()
        out.write("".join(chunk))


def run(program, path):
    """Seconds the program reports, and its peak RSS in bytes: ru_maxrss of the child,
    or, lower, the peak it reports itself, which leaves out the pages ru_maxrss carries
    over from this Python across exec."""
    child = subprocess.Popen([program, path], stdout=subprocess.PIPE)
    output = child.stdout.read()
    child.stdout.close()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} {path} failed with status {child.returncode}")
    fields = output.split()
    peak = usage.ru_maxrss * 1024
    if len(fields) > 2 and int(fields[2]) > 0:
        peak = min(peak, int(fields[2]))
    return float(fields[0]), peak


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    programs = [("floor", sys.argv[1])]
    for argument in sys.argv[2:]:
        label, _, path = argument.rpartition("=")
        programs.append((label or "load", path))
    rounds = int(os.environ.get("ROUNDS", "7"))
    with tempfile.TemporaryDirectory(prefix="quiremont-load-bench-") as folder:
        files = {}
        for count in SIZES:
            files[count] = os.path.join(folder, f"formats-{count}.ini")
            write_price_list(files[count], count)
        results = {(count, label): [] for count in SIZES for label, _ in programs}
        for _ in range(rounds):
            for count in SIZES:
                for label, program in programs:
                    results[(count, label)].append(run(program, files[count]))
        print(f"median of {rounds} interleaved rounds, a fresh process each (best time in brackets)")
        print(f"{'formats':>9} {'file MB':>8} {'program':>10} {'seconds':>18} "
              f"{'x floor':>8} {'peak MB':>8} {'x file':>7}")
        for count in SIZES:
            size = os.path.getsize(files[count])
            floor = statistics.median(t for t, _ in results[(count, "floor")])
            for label, _ in programs:
                times = [t for t, _ in results[(count, label)]]
                peak = statistics.median(r for _, r in results[(count, label)])
                seconds = statistics.median(times)
                print(f"{count:>9} {size / 1e6:>8.1f} {label:>10} "
                      f"{seconds:>9.4f} ({min(times):.4f}) {seconds / floor:>8.2f} "
                      f"{peak / 1e6:>8.1f} {peak / size:>7.2f}")


if __name__ == "__main__":
    main()
