#!/usr/bin/env python3
"""Trend table of a saved minute-bar reply, computed with exact fractions.

An independent reference for the values `zorvik-cli trend` prints: the reply
is read with the json module, every number is taken as the exact decimal it
spells, and the fits solve the least-squares normal equations in rational
arithmetic. Nothing here shares code or rounding with the C++ core, so the
numbers it prints are what the double-precision program approximates.

    tools/trend_reference/trend_reference.py REPLY [--shown N] [--rows 0,1,88]

Prints CSV with the header of `zorvik-cli trend`; derived values are rounded
to --decimals places (default 9), empty cells are empty fields.
"""

import argparse
import json
import sys
from fractions import Fraction

FIT_SPAN = 144  # the fit window holds the bar and the 144 before it
AVERAGE_SPAN = 59  # the average window holds the bar and the 59 before it
SECONDARY_DEGREE = 5
MAIN_DEGREE = 4

HEADER = "row,date,open,high,low,close,secondary_trend,main_trend,ma60,run_count,volume"


def read_minute_reply(path):
    """Bars of a minute-bar reply (a JSON array of objects, oldest first)."""
    with open(path, "rb") as f:
        records = json.loads(f.read().decode("gbk"))
    return [
        {
            "date": r["day"],
            "open": Fraction(r["open"]),
            "high": Fraction(r["high"]),
            "low": Fraction(r["low"]),
            "close": Fraction(r["close"]),
            "volume": Fraction(r["volume"]),
        }
        for r in records
    ]


def solve(matrix, rhs):
    """Exact solution of matrix * s = rhs by Gaussian elimination.

    The normal matrix is positive definite, so no pivot is zero.
    """
    m = len(rhs)
    rows = [list(matrix[i]) + [rhs[i]] for i in range(m)]
    for c in range(m):
        for r in range(c + 1, m):
            f = rows[r][c] / rows[c][c]
            for j in range(c, m + 1):
                rows[r][j] -= f * rows[c][j]
    s = [Fraction(0)] * m
    for i in reversed(range(m)):
        s[i] = (rows[i][m] - sum(rows[i][j] * s[j] for j in range(i + 1, m))) / rows[i][i]
    return s


def fit_end_value(ys, degree):
    """Least-squares polynomial of `degree` through (k + 1, ys[k]), at its last x."""
    xs = range(1, len(ys) + 1)
    normal = [[sum(Fraction(x) ** (i + j) for x in xs) for j in range(degree + 1)] for i in range(degree + 1)]
    rhs = [sum(Fraction(x) ** i * y for x, y in zip(xs, ys)) for i in range(degree + 1)]
    c = solve(normal, rhs)
    end = len(ys)
    return sum(c[p] * end**p for p in range(degree + 1))


def trend_rows(bars, shown):
    newest = len(bars) - 1
    closes = [b["close"] for b in bars]
    rows = []
    run = 0
    for r in range(shown + 1):
        s = newest - shown + r
        row = {"row": r}
        if s >= 0:
            row.update(bars[s])
        if s > AVERAGE_SPAN:
            window = closes[s - AVERAGE_SPAN : s + 1]
            row["ma60"] = sum(window) / len(window)
        if s > FIT_SPAN:
            window = closes[s - FIT_SPAN : s + 1]
            row["secondary_trend"] = fit_end_value(window, SECONDARY_DEGREE)
            row["main_trend"] = fit_end_value(window, MAIN_DEGREE)
        # An empty low or main trend compares as 0.
        run = run + 1 if row.get("low", 0) > row.get("main_trend", 0) else 0
        row["run_count"] = run
        rows.append(row)
    return rows


def decimal_text(value, decimals):
    """value rounded to `decimals` places, trailing zeros dropped."""
    scaled = round(value * 10**decimals)
    sign = "-" if scaled < 0 else ""
    whole, part = divmod(abs(scaled), 10**decimals)
    text = "%s%d.%0*d" % (sign, whole, decimals, part)
    return text.rstrip("0").rstrip(".")


def row_csv(row, decimals):
    fields = []
    for name in HEADER.split(","):
        value = row.get(name)
        if value is None:
            fields.append("")
        elif isinstance(value, Fraction):
            fields.append(decimal_text(value, decimals))
        else:
            fields.append(str(value))
    return ",".join(fields)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("reply", help="saved minute-bar reply")
    parser.add_argument("--shown", type=int, default=144, help="rows after the first (default 144)")
    parser.add_argument("--rows", default="", help="comma-separated rows to print (default all)")
    parser.add_argument("--decimals", type=int, default=9, help="places of the derived values")
    args = parser.parse_args()

    rows = trend_rows(read_minute_reply(args.reply), args.shown)
    wanted = [int(r) for r in args.rows.split(",")] if args.rows else range(len(rows))
    print(HEADER)
    for r in wanted:
        print(row_csv(rows[r], args.decimals))
    return 0


if __name__ == "__main__":
    sys.exit(main())
