#!/usr/bin/env python3
"""Local stand-in for the two market-data services and the directory host.

Run:  python3 fake_market.py --port 0 [options]
Binds 127.0.0.1 only. With --port 0 the system picks a free port. The first
line on stdout is exactly "PORT <n>" (flushed); nothing else is ever written
to stdout. Stops cleanly on SIGTERM or SIGINT.

Options
  --port N              port to listen on (0: any free port)
  --end-date YYYY-MM-DD the last trading day; the newest minute bar closes at
                        15:00 on it (default 2026-12-11, a Friday)
  --directory FILE      file served at /zorvik/dmjx.txt (default: dmjx.txt beside
                        this script when installed, else data/dmjx.txt
                        of the repository this script lies in)
  --young SYMBOL        a symbol with only 100 bars in every period (repeatable;
                        sh688999 is always young)
  --unknown SYMBOL      a symbol the services do not list (repeatable;
                        sh999999 and sz999999 are always unknown)
  --suspended SYMBOL    a symbol the quote service answers as suspended
                        (repeatable; sh600004 is always suspended)
  --unsound SYMBOL      a symbol whose quote line has "notatime" for its time
                        (repeatable)
  --long SYMBOL         a symbol with a long history at the day-bar service
                        (repeatable): 6000 day bars, and week and month bars
                        made of those day bars, see Long history
  --fault K:SUBSTR[:N]  add a fault rule at start (repeatable), see Faults
  --verbose             log requests to stderr
  --until-stdin-closes  end at once when standard input reaches its end: the
                        program that started the server holds a pipe to it,
                        which closes however that program ends

Both GET and POST are answered the same way; a request body is read and
ignored.

Minute bars (the Sina shape)
  /quotes_service/api/json_v2.php/CN_MarketData.getKLineData
      ?symbol=SYMBOL&scale=MINUTES&ma=no&datalen=COUNT
  A JSON array of objects, oldest first:
      [{"day":"2026-12-11 14:30:00","open":"3301.120","high":"…","low":"…",
        "close":"…","volume":"…"},…]
  every value quoted, prices with 3 decimals. Bars lie in the sessions
  9:30-11:30 and 13:00-15:00 of weekdays (no holidays) and are stamped with
  their end time. MINUTES must divide 120 (5, 15, 30, 60, ...), or be 240 for
  day bars stamped with the date alone. COUNT defaults to 320 and must lie in
  1..1023. An unknown symbol, scale or count gives the body `null`.

Day, week and month bars (the Tencent shape)
  /ifzqgtimg/appstock/app/newfqkline/get?_var=NAME&param=SYMBOL,PERIOD,,,COUNT,qfq
  "NAME=" followed by
      {"code":0,"msg":"","data":{"sh600519":{"qfqday":[["2026-12-11","1713.180",
       "1728.380","1734.000","1711.000","18574.000",{},"0.15","318512.33",
       "0.00","0.00"],…],"qt":{…},…}}}
  11 items per bar: date, open, close, high, low, volume, an object ({} or a
  dividend record on a few bars of shares), turnover %, amount, "0.00",
  "0.00". Shares come under "qfqday", indices (sh000xxx, sz399xxx) under "day".
  PERIOD is day, week (stamped with the week's last trading day) or month
  (the month's last trading day); COUNT defaults to 320, at most 640. Without
  _var the object is sent alone. An unknown symbol gives an empty "day" list.
  START and END, the third and fourth values, are dates (YYYY-MM-DD) that
  bound the reply: it holds the newest COUNT bars dated from START to END,
  both included; an empty value leaves that side open. A range that holds
  no bar gives an empty bar list under the same key; a value that is not a
  date gives an empty "day" list, as an unknown symbol does.
  Every series of the day-bar service has a first bar: 640 bars back from
  the end date (100 for a young symbol; see Long history), so a request
  without dates is answered as it always was.

Quotes (the Tencent quote-text shape)
  /q=SYMBOL,SYMBOL,...   at most 60 symbols; GBK text, one line per symbol:
      v_sh600000="1~浦发银行~600000~10.52~10.41~10.43~364231~...";
  fields separated by "~", 50 of them; those set by position: 1 name (from
  the directory, or the index's name), 2 code, 3 price (the newest day
  bar's close), 4 previous close (the day bar before), 5 open, 6 volume in
  lots, 30 time (the end date at 15:00:03, YYYYMMDDhhmmss), 31 change and
  32 change % (rounded half up to 2 decimals), 33 high, 34 low, 37 amount
  in 10,000 yuan; every other field is "0". A --suspended symbol has price,
  open, high and low 0.00 and volume 0. An --unsound symbol's line has the
  time "notatime". An unknown symbol (or anything
  that is not a symbol) is answered by the line v_pv_none_match="1"; in its
  place. More than 60 symbols: the same line for all of them. Day bars
  appended or re-based through /_bars move the quotes with them.

Long history
  A --long symbol has 6000 day bars up to the end date at the day-bar
  service (about 23 years of weekdays). Its week and month bars are made of
  those day bars: open of the first day, close of the last, the highest
  high, the lowest low and the summed volume, stamped with the last day of
  the week or month that has a bar. Bars appended or re-based through
  /_bars change each period's series on its own, as for any symbol. The
  minute-bar service serves a long symbol as any other.

Prices are a seeded random walk per (symbol, period), the same on every run,
with high >= max(open, close) >= min(open, close) >= low > 0. The newest close
is the same in every period of a symbol: about 3300 for sh000001, a few
thousand for other indices, 5..100 for shares.

Code directory
  /zorvik/dmjx.txt      the --directory file, bytes unchanged, text/plain
                        (404 when the file is missing)

Changing bars at run time
  /_bars?symbol=SYMBOL&period=PERIOD&append=N&rebase=F
      (GET or POST; 200 "ok", 400 for an unknown symbol or period or a bad
      number). PERIOD is a minute scale as "5m", "30m", "240m" (the minute
      service) or day, week, month (the day-bar service).
      rebase=F multiplies every price of the series served so far by F
      (> 0), rounded to 3 decimals, as a dividend re-bases the history of a
      forward-adjusted series; volumes stay.
      append=N adds N new bars after the newest one: the next bar times of
      the sessions (minutes) or the next trading days, weeks or months,
      prices walking on from the newest close. The series then has N more
      bars (a young symbol too); a reply still holds the newest COUNT.
      With both, the re-basing comes first. The changes are the same on
      every run for the same requests in the same order.

Request echo
  /_echo                the request as text/plain: the method on the first
                        line, then each header as received ("Name: value"),
                        then a line "body-bytes: N"

Any other path gets an HTML 404 page.

Faults
  A rule (KIND, SUBSTR, COUNT) hits the first COUNT requests whose path and
  query contain SUBSTR (an empty SUBSTR matches every request; COUNT omitted:
  every such request). Rules are checked in the order they were added.
    /_fault?kind=KIND&match=SUBSTR&count=N   add a rule (GET or POST; 200 "ok",
                                             400 for an unknown kind)
    /_fault?clear=1                          remove all rules
    /_fault?taken=1                          the number of faults applied so far
    --fault KIND:SUBSTR[:N]                  the same from the command line
  Requests to /_fault and /_bars are never faulted. Kinds:
    404        status 404 with an HTML error page
    delaySECS  wait SECS seconds (e.g. delay5, delay0.5), then answer normally
    reset      close the connection with a TCP reset before any reply
    truncate   Content-Length of the full reply, send half of it, close
    garbage    status 200 with 4096 fixed pseudo-random bytes that hold none
               of the readers' separators, so they never parse into a bar
    huge       status 200 with a 64 MiB body of repeated bar text, streamed
    null       status 200 with the body `null`
    empty      status 200 with an empty body
    error      status 200 with the day-bar service's error reply,
               {"code":-1,"msg":"param error","data":[]}
    nodates    the day-bar service answers as if START and END were empty:
               the newest COUNT bars, whatever dates were asked for
"""

import argparse
import datetime
import decimal
import functools
import io
import json
import math
import os
import random
import re
import signal
import socket
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

SINA_PATH = "/quotes_service/api/json_v2.php/CN_MarketData.getKLineData"
TENCENT_PATH = "/ifzqgtimg/appstock/app/newfqkline/get"
DIRECTORY_PATH = "/zorvik/dmjx.txt"
FAULT_PATH = "/_fault"
ECHO_PATH = "/_echo"
BARS_PATH = "/_bars"

SYMBOL_RE = re.compile(r"^(sh|sz)\d{6}$")
ALWAYS_UNKNOWN = {"sh999999", "sz999999"}
ALWAYS_YOUNG = {"sh688999"}
ALWAYS_SUSPENDED = {"sh600004"}
QUOTE_PATH = "/q="
MAX_QUOTES = 60
INDEX_NAMES = {
    "sh000001": "上证指数", "sh000300": "沪深300", "sh000688": "科创50",
    "sz399001": "深证成指", "sz399006": "创业板指",
}
YOUNG_BARS = 100
# Bars of a day-bar service series before its first one there are none:
# the most a request may ask for, so replies without dates are unchanged.
HISTORY_BARS = 640
LONG_DAY_BARS = 6000

# Bar length in minutes of the day-bar service's periods, which scales the
# walk's steps.
PERIOD_MINUTES = {"day": 240, "week": 1200, "month": 5000}
MAX_APPEND = 10000

INDEX_LEVELS = {
    "sh000001": 3300.0,
    "sh000300": 3900.0,
    "sh000688": 1000.0,
    "sz399001": 10500.0,
    "sz399006": 2100.0,
}

# The same bytes on every run: random bytes hold "[[" or a colon-quote pair
# often enough that the readers would now and then find a bar in them.
GARBAGE = bytes(b for b in random.Random("garbage").randbytes(8192) if b not in b'[]{},:"')[:4096]

FAULT_KINDS = ("404", "reset", "truncate", "garbage", "huge", "null", "empty", "error", "nodates")
HUGE_BYTES = 64 * 1024 * 1024

NOT_FOUND_PAGE = (
    b"<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n"
    b"<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n"
)


# ---------------------------------------------------------------- calendar

def is_trading_day(day):
    return day.weekday() < 5


def trading_days_back(end, count):
    """The last `count` trading days up to and including `end`, oldest first."""
    days = []
    day = end
    while not is_trading_day(day):
        day -= datetime.timedelta(days=1)
    while len(days) < count:
        if is_trading_day(day):
            days.append(day)
        day -= datetime.timedelta(days=1)
    days.reverse()
    return days


def session_ends(minutes):
    """End times of the bars of one trading day, in minutes after midnight."""
    ends = []
    for start in (9 * 60 + 30, 13 * 60):
        for k in range(1, 120 // minutes + 1):
            ends.append(start + k * minutes)
    return ends


def minute_stamps(end, minutes, count):
    per_day = session_ends(minutes)
    days_needed = -(-count // len(per_day))
    stamps = []
    for day in trading_days_back(end, days_needed):
        for m in per_day:
            stamps.append(datetime.datetime(day.year, day.month, day.day, m // 60, m % 60))
    return [s.strftime("%Y-%m-%d %H:%M:%S") for s in stamps[-count:]]


def period_stamps(end, period, count):
    """Dates of day, week or month bars: the last trading day of each period."""
    if period == "day":
        return [d.isoformat() for d in trading_days_back(end, count)]
    stamps = []
    day = end
    while not is_trading_day(day):
        day -= datetime.timedelta(days=1)
    while len(stamps) < count:
        stamps.append(day)
        # Step to the last trading day of the period before.
        if period == "week":
            day -= datetime.timedelta(days=day.weekday() + 3)  # Friday before
        else:
            day = day.replace(day=1) - datetime.timedelta(days=1)
        while not is_trading_day(day):
            day -= datetime.timedelta(days=1)
    stamps.reverse()
    return [d.isoformat() for d in stamps]


def next_trading_day(day):
    day += datetime.timedelta(days=1)
    while not is_trading_day(day):
        day += datetime.timedelta(days=1)
    return day


def last_trading_day_of_month(day):
    last = (day.replace(day=28) + datetime.timedelta(days=4)).replace(day=1) - datetime.timedelta(days=1)
    while not is_trading_day(last):
        last -= datetime.timedelta(days=1)
    return last


def stamps_after(end, key, count):
    """Stamps of `count` bars after the newest bar up to `end`, oldest first."""
    day = end
    while not is_trading_day(day):
        day -= datetime.timedelta(days=1)
    stamps = []
    if key in ("day", "m240"):
        while len(stamps) < count:
            day = next_trading_day(day)
            stamps.append(day.isoformat())
    elif key == "week":
        while len(stamps) < count:
            day += datetime.timedelta(days=11 - day.weekday())  # Friday of the next week
            stamps.append(day.isoformat())
    elif key == "month":
        while len(stamps) < count:
            day = last_trading_day_of_month(day + datetime.timedelta(days=1))
            stamps.append(day.isoformat())
    else:
        ends = session_ends(int(key[1:]))
        while len(stamps) < count:
            day = next_trading_day(day)
            for m in ends[: count - len(stamps)]:
                stamps.append(datetime.datetime(day.year, day.month, day.day, m // 60, m % 60)
                              .strftime("%Y-%m-%d %H:%M:%S"))
    return stamps


# ---------------------------------------------------------------- prices

def is_index(symbol):
    return symbol.startswith("sh000") or symbol.startswith("sz399")


def newest_close(symbol):
    if symbol in INDEX_LEVELS:
        return INDEX_LEVELS[symbol]
    rng = random.Random("level|" + symbol)
    if is_index(symbol):
        return round(rng.uniform(1000.0, 5000.0), 3)
    return round(rng.uniform(5.0, 100.0), 3)


def base_volume(symbol):
    return 2.0e7 if is_index(symbol) else 2.0e5


def walk_sigma(bar_minutes):
    # About 1.5 % a day, scaled to the bar length.
    return 0.015 * math.sqrt(bar_minutes / 240.0)


def shaped_bar(rng, symbol, bar_minutes, open_, close):
    """A bar of the given open and close with a high, low and volume drawn from rng."""
    sigma = walk_sigma(bar_minutes)
    o = round(open_, 3)
    c = round(close, 3)
    high = round(max(o, c) * (1.0 + abs(rng.gauss(0.0, sigma * 0.4))), 3)
    low = round(min(o, c) * (1.0 - abs(rng.gauss(0.0, sigma * 0.4))), 3)
    high = max(high, o, c)
    low = max(min(low, o, c), 0.001)
    volume = round(base_volume(symbol) * (bar_minutes / 30.0) * rng.uniform(0.4, 1.6))
    return (o, high, low, c, float(volume))


def rebased(bar, factor):
    o, h, l, c, v = bar
    return (round(o * factor, 3), round(h * factor, 3), max(round(l * factor, 3), 0.001), round(c * factor, 3), v)


def random_bars(symbol, period_key, bar_minutes, count):
    """`count` bars oldest first as (open, high, low, close, volume).

    The walk runs backwards from the newest close, so the newest bars are the
    same whatever count is asked for, and every period ends on the same close.
    """
    rng = random.Random("bars|%s|%s" % (symbol, period_key))
    level = newest_close(symbol)
    sigma = walk_sigma(bar_minutes)
    log_level = math.log(level)
    log_close = log_level
    bars = []
    for _ in range(count):
        close = math.exp(log_close)
        # Pull back towards the level so long series stay plausible.
        log_open = log_close - rng.gauss(0.0, sigma) - 0.02 * (log_close - log_level)
        bars.append(shaped_bar(rng, symbol, bar_minutes, math.exp(log_open), close))
        # The close of the bar before lies near this bar's open.
        log_close = log_open + rng.gauss(0.0, sigma * 0.1)
    bars.reverse()
    return bars


def appended_bars(symbol, key, bar_minutes, first_index, count, close):
    """`count` bars after a bar that closed at `close`, walking forwards; bar
    i of them is drawn from a generator seeded with its index in the series's
    appended bars, so the same requests give the same bars."""
    sigma = walk_sigma(bar_minutes)
    bars = []
    for index in range(first_index, first_index + count):
        rng = random.Random("append|%s|%s|%d" % (symbol, key, index))
        log_open = math.log(close) + rng.gauss(0.0, sigma * 0.1)
        log_close = log_open + rng.gauss(0.0, sigma)
        bar = shaped_bar(rng, symbol, bar_minutes, math.exp(log_open), math.exp(log_close))
        bars.append(bar)
        close = bar[3]
    return bars


def series_key(period):
    """The series key of a period as /_bars names it ("30m" -> "m30",
    "day" -> "day"); None for a period no service serves."""
    if period in PERIOD_MINUTES:
        return period
    match = re.fullmatch(r"(\d+)m", period)
    if match:
        scale = int(match.group(1))
        if scale == 240 or (0 < scale <= 120 and 120 % scale == 0):
            return "m%d" % scale
    return None


def appended_count(text):
    """The number of bars of /_bars?append=N; None unless 1..MAX_APPEND."""
    count = int(text) if text.isdigit() else 0
    return count if 0 < count <= MAX_APPEND else None


def rebase_factor(text):
    """The factor of /_bars?rebase=F; None unless a finite number above 0."""
    try:
        factor = float(text)
    except ValueError:
        return None
    return factor if math.isfinite(factor) and factor > 0.0 else None


def range_date(text):
    """A START or END value of the day-bar service: "" for an open side, the
    date text itself, or None when it is not a date."""
    if text == "":
        return ""
    try:
        return datetime.date.fromisoformat(text).isoformat()
    except ValueError:
        return None


def period_groups(stamps, period):
    """Indices of day bars grouped into weeks or months, oldest first."""
    def group_key(stamp):
        day = datetime.date.fromisoformat(stamp)
        return day.isocalendar()[:2] if period == "week" else (day.year, day.month)

    groups = []
    last = None
    for i, stamp in enumerate(stamps):
        key = group_key(stamp)
        if key != last:
            groups.append([])
            last = key
        groups[-1].append(i)
    return groups


def merged_bar(bars):
    """One bar made of consecutive bars, oldest first."""
    return (bars[0][0], max(b[1] for b in bars), min(b[2] for b in bars), bars[-1][3],
            float(sum(b[4] for b in bars)))


@functools.lru_cache(maxsize=64)
def long_history(symbol, end_date, period):
    """(stamps, bars) of a long symbol's whole generated series in period,
    oldest first; week and month bars are made of the day bars."""
    day_stamps = period_stamps(end_date, "day", LONG_DAY_BARS)
    day_bars = random_bars(symbol, "day", PERIOD_MINUTES["day"], LONG_DAY_BARS)
    if period == "day":
        return day_stamps, day_bars
    groups = period_groups(day_stamps, period)
    return ([day_stamps[g[-1]] for g in groups], [merged_bar([day_bars[i] for i in g]) for g in groups])


def key_minutes(key):
    return PERIOD_MINUTES[key] if key in PERIOD_MINUTES else int(key[1:])


def price(value):
    return "%.3f" % value


# ---------------------------------------------------------------- replies

class SeriesChanges:
    """What /_bars did to one series: the factor of its re-basings, applied to
    the generated bars, and the bars appended after the end date, oldest
    first, already at the current price basis."""

    def __init__(self):
        self.factor = 1.0
        self.appended = []


class Market:
    def __init__(self, end_date, directory, young, unknown, long=(), suspended=(), unsound=()):
        self.end_date = end_date
        self.suspended = set(suspended) | ALWAYS_SUSPENDED
        self.unsound = set(unsound)
        self._names = None
        self.directory = directory
        self.young = set(young) | ALWAYS_YOUNG
        self.long = set(long)
        self.unknown = set(unknown) | ALWAYS_UNKNOWN
        self._changes_lock = threading.Lock()
        self._changes = {}  # (symbol, series key) -> SeriesChanges

    def known(self, symbol):
        return bool(SYMBOL_RE.match(symbol)) and symbol not in self.unknown

    def history(self, symbol, key):
        """The number of generated bars of a series (bars appended through
        /_bars come on top), or None when the series reaches back as far as
        any request asks (the minute-bar service)."""
        if symbol in self.young:
            return YOUNG_BARS
        if key not in PERIOD_MINUTES:
            return None
        if symbol in self.long:
            return len(long_history(symbol, self.end_date, key)[0])
        return HISTORY_BARS

    def generated(self, symbol, key, count, generated_stamps):
        """The newest `count` generated bars as (stamps, bars), oldest first."""
        if symbol in self.long and key in PERIOD_MINUTES and symbol not in self.young:
            stamps, bars = long_history(symbol, self.end_date, key)
            first = len(bars) - count
            return stamps[first:], bars[first:]
        return generated_stamps(count), random_bars(symbol, key, key_minutes(key), count)

    def series(self, symbol, key, asked, generated_stamps, start="", end=""):
        """The newest `asked` bars of a series dated from start to end (open
        where empty) as (stamps, bars), oldest first: the generated ones up to
        the end date, then the appended ones. generated_stamps(n) gives the
        stamps of the newest n generated bars. The walk runs backwards from
        the newest bar, so the newest n bars are the same whatever n is."""
        with self._changes_lock:
            changes = self._changes.get((symbol, key), SeriesChanges())
            factor = changes.factor
            appended = list(changes.appended)
        history = self.history(symbol, key)
        if start or end:
            generated_count = history
        else:
            # Only as many as the reply can hold: the long walk is not needed.
            generated_count = min(asked, history) if history is not None else asked
        stamps, bars = self.generated(symbol, key, generated_count, generated_stamps)
        if factor != 1.0:
            bars = [rebased(bar, factor) for bar in bars]
        stamps = stamps + stamps_after(self.end_date, key, len(appended))
        bars = bars + appended
        chosen = [i for i, stamp in enumerate(stamps)
                  if (not start or stamp[:10] >= start) and (not end or stamp[:10] <= end)]
        chosen = chosen[max(len(chosen) - asked, 0):]
        return [stamps[i] for i in chosen], [bars[i] for i in chosen]

    def rebase(self, symbol, key, factor):
        with self._changes_lock:
            changes = self._changes.setdefault((symbol, key), SeriesChanges())
            changes.factor *= factor
            changes.appended = [rebased(bar, factor) for bar in changes.appended]

    def append(self, symbol, key, count):
        minutes = key_minutes(key)
        with self._changes_lock:
            changes = self._changes.setdefault((symbol, key), SeriesChanges())
            if changes.appended:
                close = changes.appended[-1][3]
            else:
                close = rebased(random_bars(symbol, key, minutes, 1)[-1], changes.factor)[3]
            changes.appended += appended_bars(symbol, key, minutes, len(changes.appended), count, close)

    def name(self, symbol):
        """The name of a symbol: an index's own, else the directory's (a code
        starting with 0, 1 or 3 is Shenzhen's), else its code."""
        if symbol in INDEX_NAMES:
            return INDEX_NAMES[symbol]
        if self._names is None:
            names = {}
            try:
                with open(self.directory, "rb") as f:
                    text = f.read().decode("gbk", errors="replace")
                for record in text.split("$"):
                    parts = record.split(",")
                    if len(parts) >= 2 and re.match(r"^\d{6}$", parts[0]):
                        code = parts[0]
                        market = "sz" if code[0] in "013" else "sh"
                        names[market + code] = parts[1]
            except OSError:
                pass
            self._names = names
        return self._names.get(symbol, symbol[2:])

    def quote_line(self, symbol):
        if not self.known(symbol):
            return 'v_pv_none_match="1";'
        stamps, bars = self.series(symbol, "day", 2, lambda n: period_stamps(self.end_date, "day", n))
        o, h, l, c, v = bars[-1]
        previous = bars[-2][3] if len(bars) > 1 else o
        stamp = stamps[-1][:10].replace("-", "") + "150003"
        cents = lambda x: decimal.Decimal(repr(x)).quantize(decimal.Decimal("0.01"), decimal.ROUND_HALF_UP)
        price_, close_ = cents(c), cents(previous)
        if symbol in self.suspended:
            price_ = o_ = h_ = l_ = decimal.Decimal("0.00")
            volume = 0
            change = percent = decimal.Decimal("0.00")
        else:
            o_, h_, l_ = cents(o), cents(h), cents(l)
            volume = int(v)
            change = price_ - close_
            percent = (change / close_ * 100).quantize(decimal.Decimal("0.01"), decimal.ROUND_HALF_UP)
        amount = (decimal.Decimal(volume) * 100 * price_ / 10000).quantize(decimal.Decimal("0.01"))
        fields = ["0"] * 50
        fields[0] = "1" if symbol.startswith("sh") else "51"
        fields[1] = self.name(symbol)
        fields[2] = symbol[2:]
        fields[3], fields[4], fields[5], fields[6] = str(price_), str(close_), str(o_), str(volume)
        fields[30], fields[31], fields[32] = stamp, str(change), str(percent)
        if symbol in self.unsound:
            fields[30] = "notatime"
        fields[33], fields[34], fields[37] = str(h_), str(l_), str(amount)
        return 'v_%s="%s";' % (symbol, "~".join(fields))

    def quotes(self, text):
        symbols = text.split(",") if text else []
        if len(symbols) > MAX_QUOTES:
            return b'v_pv_none_match="1";\n'
        lines = [self.quote_line(symbol) for symbol in symbols]
        return ("\n".join(lines) + "\n").encode("gbk", errors="replace")

    def sina(self, query):
        symbol = query.get("symbol", [""])[0]
        try:
            scale = int(query.get("scale", ["5"])[0])
            datalen = int(query.get("datalen", ["320"])[0])
        except ValueError:
            return b"null"
        daily = scale == 240
        if not self.known(symbol) or not (daily or (0 < scale <= 120 and 120 % scale == 0)):
            return b"null"
        if not 1 <= datalen <= 1023:
            return b"null"
        if daily:
            def generated_stamps(n):
                return [d.isoformat() for d in trading_days_back(self.end_date, n)]
        else:
            def generated_stamps(n):
                return minute_stamps(self.end_date, scale, n)
        stamps, bars = self.series(symbol, "m%d" % scale, datalen, generated_stamps)
        records = []
        for stamp, (o, h, l, c, v) in zip(stamps, bars):
            records.append(
                '{"day":"%s","open":"%s","high":"%s","low":"%s","close":"%s","volume":"%d"}'
                % (stamp, price(o), price(h), price(l), price(c), v))
        return ("[" + ",".join(records) + "]").encode("ascii")

    def tencent(self, query):
        var = query.get("_var", [""])[0]
        params = query.get("param", [""])[0].split(",")
        symbol = params[0] if params else ""
        period = params[1] if len(params) > 1 and params[1] else "day"
        try:
            asked = int(params[4]) if len(params) > 4 and params[4] else 320
        except ValueError:
            asked = 320
        asked = max(1, min(asked, 640))
        start = range_date(params[2]) if len(params) > 2 else ""
        end = range_date(params[3]) if len(params) > 3 else ""
        key = "day" if is_index(symbol) or not self.known(symbol) else "qfqday"
        if not self.known(symbol) or period not in ("day", "week", "month") or start is None or end is None:
            body = '{"code":0,"msg":"","data":{%s:{"day":[],"qt":{}}}}' % json.dumps(symbol)
        else:
            body = self.tencent_bars(symbol, period, key, asked, start, end)
        if var:
            body = var + "=" + body
        return body.encode("ascii")

    def tencent_bars(self, symbol, period, key, asked, start, end):
        stamps, bars = self.series(symbol, period, asked, lambda n: period_stamps(self.end_date, period, n),
                                   start, end)
        if not bars:
            return '{"code":0,"msg":"","data":{%s:{%s:[],"qt":{}}}}' % (json.dumps(symbol), json.dumps(key))
        rng = random.Random("extra|%s|%s" % (symbol, period))
        rows = []
        for i, (stamp, (o, h, l, c, v)) in enumerate(zip(stamps, bars)):
            event = {}
            # A few ex-dividend days on shares, as the live service marks them.
            if not is_index(symbol) and period == "day" and i % 61 == 30:
                cash = "%.2f" % rng.uniform(0.5, 30.0)
                event = {"nd": str(int(stamp[:4]) - 1), "fh_sh": cash, "djr": stamp, "cqr": stamp,
                         "FHcontent": "10\u6d3e%s\u5143" % cash}
            turnover = "%.2f" % rng.uniform(0.05, 3.0)
            amount = "%.2f" % (v * c / 10000.0)
            rows.append('["%s","%s","%s","%s","%s","%s",%s,"%s","%s","0.00","0.00"]' % (
                stamp, price(o), price(c), price(h), price(l), price(v),
                json.dumps(event, separators=(",", ":")), turnover, amount))
        code = symbol[2:]
        qt = '{%s:["1","",%s,"%s"]}' % (json.dumps(symbol), json.dumps(code), price(bars[-1][3]))
        previous = price(bars[-2][3]) if len(bars) > 1 else price(bars[-1][0])
        return ('{"code":0,"msg":"","data":{%s:{%s:[%s],"qt":%s,"prec":"%s","version":"16"}}}'
                % (json.dumps(symbol), json.dumps(key), ",".join(rows), qt, previous))


# ---------------------------------------------------------------- faults

class FaultRules:
    def __init__(self):
        self._lock = threading.Lock()
        self._rules = []  # [kind, substring, remaining or None]
        self.taken = 0  # faults applied so far, so a test can wait for one

    @staticmethod
    def valid_kind(kind):
        if kind in FAULT_KINDS:
            return True
        if kind.startswith("delay"):
            try:
                return float(kind[5:]) >= 0.0
            except ValueError:
                return False
        return False

    def add(self, kind, match, count):
        with self._lock:
            self._rules.append([kind, match, count])

    def clear(self):
        with self._lock:
            self._rules.clear()

    def take(self, target):
        """The fault for a request to `target` (path and query), or None."""
        with self._lock:
            for rule in self._rules:
                kind, match, remaining = rule
                if match in target and (remaining is None or remaining > 0):
                    if remaining is not None:
                        rule[2] = remaining - 1
                    self.taken += 1
                    return kind
        return None


def without_dates(query):
    """The query of a day-bar request with its START and END left empty."""
    params = query.get("param", [""])[0].split(",")
    if len(params) > 3:
        params[2] = params[3] = ""
    return dict(query, param=[",".join(params)])


def parse_fault_option(text):
    kind, sep, rest = text.partition(":")
    count = None
    match = rest
    head, colon, tail = rest.rpartition(":")
    if colon and tail.isdigit():
        match, count = head, int(tail)
    if not sep or not FaultRules.valid_kind(kind):
        raise argparse.ArgumentTypeError("bad fault rule %r (KIND:SUBSTR[:N])" % text)
    return kind, match, count


# ---------------------------------------------------------------- server

class Handler(BaseHTTPRequestHandler):
    server_version = "FakeMarket/1.0"
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("fake_market: %s\n" % (fmt % args))

    def do_GET(self):
        self.answer()

    def do_POST(self):
        try:
            length = int(self.headers.get("Content-Length") or 0)
        except ValueError:
            length = 0
        if 0 < length <= 1 << 20:
            self.rfile.read(length)
        self.body_bytes = max(length, 0)
        self.answer()

    def answer(self):
        try:
            parts = urlsplit(self.path)
            query = parse_qs(parts.query, keep_blank_values=True)
            if parts.path == FAULT_PATH:
                self.control(query)
                return
            if parts.path == BARS_PATH:
                self.change_bars(query)
                return
            if parts.path == ECHO_PATH:
                self.echo()
                return
            kind = self.server.faults.take(self.path)
            if kind and kind.startswith("delay"):
                time.sleep(float(kind[5:]))
                kind = None
            if kind == "reset":
                self.reset()
                return
            if kind == "404":
                self.send(404, NOT_FOUND_PAGE, "text/html")
                return
            if kind == "garbage":
                self.send(200, GARBAGE, "text/html")
                return
            if kind == "null":
                self.send(200, b"null", "text/html")
                return
            if kind == "empty":
                self.send(200, b"", "text/html")
                return
            if kind == "error":
                self.send(200, b'{"code":-1,"msg":"param error","data":[]}', "text/html")
                return
            if kind == "nodates":
                query = without_dates(query)
            if kind == "huge":
                self.send_huge()
                return
            status, body, content_type = self.route(parts.path, query)
            if kind == "truncate":
                self.send_truncated(status, body, content_type)
                return
            self.send(status, body, content_type)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up (time-out, size cap); nothing to do

    def route(self, path, query):
        market = self.server.market
        if path == SINA_PATH:
            return 200, market.sina(query), "text/html; charset=gbk"
        if path == TENCENT_PATH:
            return 200, market.tencent(query), "text/html; charset=utf-8"
        if path.startswith(QUOTE_PATH):
            return 200, market.quotes(path[len(QUOTE_PATH):]), "text/html; charset=gbk"
        if path == DIRECTORY_PATH:
            try:
                with open(market.directory, "rb") as f:
                    return 200, f.read(), "text/plain"
            except OSError:
                return 404, NOT_FOUND_PAGE, "text/html"
        return 404, NOT_FOUND_PAGE, "text/html"

    def control(self, query):
        if query.get("taken", [""])[0] == "1":
            self.send(200, str(self.server.faults.taken).encode("ascii"), "text/plain")
            return
        if query.get("clear", [""])[0] == "1":
            self.server.faults.clear()
            self.send(200, b"ok", "text/plain")
            return
        kind = query.get("kind", [""])[0]
        match = query.get("match", [""])[0]
        count_text = query.get("count", [""])[0]
        if not FaultRules.valid_kind(kind) or (count_text and not count_text.isdigit()):
            self.send(400, b"bad fault rule", "text/plain")
            return
        self.server.faults.add(kind, match, int(count_text) if count_text else None)
        self.send(200, b"ok", "text/plain")

    def change_bars(self, query):
        market = self.server.market
        symbol = query.get("symbol", [""])[0]
        key = series_key(query.get("period", [""])[0])
        append_text = query.get("append", [""])[0]
        rebase_text = query.get("rebase", [""])[0]
        count = appended_count(append_text) if append_text else 0
        factor = rebase_factor(rebase_text) if rebase_text else 1.0
        if (not market.known(symbol) or key is None or count is None or factor is None
                or not (append_text or rebase_text)):
            self.send(400, b"bad bars change", "text/plain")
            return
        market.rebase(symbol, key, factor)
        market.append(symbol, key, count)
        self.send(200, b"ok", "text/plain")

    def echo(self):
        lines = [self.command]
        lines += ["%s: %s" % (name, value) for name, value in self.headers.items()]
        lines.append("body-bytes: %d" % getattr(self, "body_bytes", 0))
        self.send(200, ("\n".join(lines) + "\n").encode("utf-8"), "text/plain")

    def send(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_truncated(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])
        self.close_connection = True

    def send_huge(self):
        record = (b'{"day":"2026-12-11 15:00:00","open":"3301.120","high":"3310.450",'
                  b'"low":"3298.010","close":"3305.870","volume":"123456789"},')
        chunk = record * (65536 // len(record))
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(HUGE_BYTES))
        self.end_headers()
        sent = 0
        while sent < HUGE_BYTES:
            piece = chunk[: HUGE_BYTES - sent]
            self.wfile.write(piece)
            sent += len(piece)

    def reset(self):
        # A zero linger time makes close() send RST instead of FIN. The
        # socket's file objects hold references to it, so close them first;
        # the handler's later flush then goes to a stand-in buffer.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.rfile.close()
        self.wfile.close()
        self.wfile = io.BytesIO()
        self.connection.close()
        self.close_connection = True


class FakeMarketServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, port, market, faults, verbose):
        super().__init__(("127.0.0.1", port), Handler)
        self.market = market
        self.faults = faults
        self.verbose = verbose

    def shutdown_request(self, request):
        try:
            super().shutdown_request(request)
        except OSError:
            pass  # already closed by a reset fault


def default_directory():
    # Installed, the directory lies beside this script; in the source tree,
    # in the repository's data folder.
    here = os.path.dirname(os.path.abspath(__file__))
    beside = os.path.join(here, "dmjx.txt")
    if os.path.exists(beside):
        return beside
    return os.path.join(os.path.dirname(os.path.dirname(here)), "data", "dmjx.txt")


def end_when_stdin_closes():
    """Ends the process at once when standard input reaches its end. A parent
    that holds the other end of a pipe closes it when it ends, however it
    ends (a kill or a crash included), so the server does not outlive it."""
    def watch():
        while os.read(0, 4096):
            pass
        os._exit(0)

    threading.Thread(target=watch, name="stdin-watch", daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description="Local stand-in for the market-data services.")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--end-date", type=datetime.date.fromisoformat,
                        default=datetime.date(2026, 12, 11))
    parser.add_argument("--directory", default=default_directory())
    parser.add_argument("--young", action="append", default=[])
    parser.add_argument("--unknown", action="append", default=[])
    parser.add_argument("--long", action="append", default=[])
    parser.add_argument("--suspended", action="append", default=[])
    parser.add_argument("--unsound", action="append", default=[])
    parser.add_argument("--fault", action="append", default=[], type=parse_fault_option)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--until-stdin-closes", action="store_true")
    args = parser.parse_args()
    if args.until_stdin_closes:
        end_when_stdin_closes()

    faults = FaultRules()
    for kind, match, count in args.fault:
        faults.add(kind, match, count)
    market = Market(args.end_date, args.directory, args.young, args.unknown, args.long, args.suspended, args.unsound)
    server = FakeMarketServer(args.port, market, faults, args.verbose)

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()
    try:
        server.serve_forever()
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
