// Builds the code directory line "Code,Name,Abbrev$..." from a securities
// list (CSV, UTF-8, columns ts_code,symbol,name,...) and writes it to standard
// output in UTF-8; gen_dmjx.sh converts it to GBK and stores data/dmjx.txt.
//
//   node gen_dmjx.mjs SECURITIES_CSV            the directory line
//   node gen_dmjx.mjs SECURITIES_CSV --review   one line per name holding a
//       character whose readings start with different letters: name, chosen
//       letter code, whether an override set it, and the candidate initials
//
// Letter codes are the upper-case pinyin initials of the name. Full-width
// letters and digits are folded to ASCII, blanks and "*" are dropped, Latin
// letters and digits stay as they are, other signs ("-") are dropped. Names
// whose pinyin the converter gets wrong are listed in overrides.json.

import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { pinyin, polyphonic } from "pinyin-pro";

const here = dirname(fileURLToPath(import.meta.url));

function fail(message) {
  process.stderr.write(`gen_dmjx: ${message}\n`);
  process.exit(1);
}

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space to ASCII.
function foldFullWidth(text) {
  return text.replace(/[\uFF01-\uFF5E\u3000]/g, (c) =>
    c === "\u3000" ? " " : String.fromCharCode(c.charCodeAt(0) - 0xfee0));
}

// The name as the converter sees it; also the key of the override table.
function letterSource(name) {
  return foldFullWidth(name).replace(/[\s*]/g, "");
}

function letterCode(source) {
  let code = "";
  for (const item of pinyin(source, { pattern: "first", toneType: "none", type: "all" })) {
    if (item.isZh) {
      code += item.first.toUpperCase();
    } else {
      code += item.origin.replace(/[^A-Za-z0-9]/g, "").toUpperCase();
    }
  }
  return code;
}

// The directory's separators must not occur inside a field.
function storableName(name) {
  return name.replace(/,/g, "，").replace(/\|/g, "｜").replace(/\$/g, "＄").trim();
}

function readSecurities(path) {
  const lines = readFileSync(path, "utf8").split(/\r?\n/).filter((line) => line.length > 0);
  if (lines.length === 0) fail(`${path} is empty`);
  const header = lines[0].replace(/^\uFEFF/, "").split(",");
  const symbolColumn = header.indexOf("symbol");
  const nameColumn = header.indexOf("name");
  const marketColumn = header.indexOf("ts_code");
  if (symbolColumn < 0 || nameColumn < 0 || marketColumn < 0) {
    fail(`${path}: header must name ts_code, symbol and name`);
  }
  const securities = [];
  for (const [number, line] of lines.slice(1).entries()) {
    const fields = line.split(",");
    const code = fields[symbolColumn] ?? "";
    const name = fields[nameColumn] ?? "";
    const market = (fields[marketColumn] ?? "").split(".")[1];
    if (!/^\d{6}$/.test(code) || name.length === 0) fail(`${path}:${number + 2}: bad row "${line}"`);
    // The program derives the market from the first digit (0, 1, 3 Shenzhen,
    // else Shanghai); a row it would send to the other market is no share we
    // can list, an index with a clashing code for instance.
    const derived = "013".includes(code[0]) ? "SZ" : "SH";
    if (market !== derived) fail(`${path}:${number + 2}: ${code} is listed on ${market}, not ${derived}`);
    securities.push({ code, name });
  }
  return securities;
}

function readOverrides(securities) {
  const overrides = JSON.parse(readFileSync(join(here, "overrides.json"), "utf8"));
  const sources = new Set(securities.map((s) => letterSource(s.name)));
  for (const [name, code] of Object.entries(overrides)) {
    if (!/^[A-Z0-9]+$/.test(code)) fail(`overrides.json: letter code "${code}" of ${name}`);
    if (!sources.has(name)) process.stderr.write(`gen_dmjx: override ${name} matches no name\n`);
  }
  return overrides;
}

// Initials per character for characters whose readings start with different
// letters; only those can make the letter code wrong.
function ambiguousInitials(source) {
  const readings = polyphonic(source, { pattern: "first", toneType: "none", type: "array" });
  const found = [];
  [...source].forEach((character, i) => {
    const initials = [...new Set((readings[i] ?? []).map((r) => r.toUpperCase()))];
    if (initials.length > 1) found.push(`${character}:${initials.join("/")}`);
  });
  return found;
}

// A reader that stops early (head) is no failure of ours; a converter that
// dies fails the pipeline by its own exit status.
process.stdout.on("error", (error) => {
  if (error.code === "EPIPE") process.exit(0);
  throw error;
});

const [csvPath, mode] = process.argv.slice(2);
if (!csvPath) fail("usage: node gen_dmjx.mjs SECURITIES_CSV [--review]");

const securities = readSecurities(csvPath);
const overrides = readOverrides(securities);

if (mode === "--review") {
  for (const { code, name } of securities) {
    const source = letterSource(name);
    const ambiguous = ambiguousInitials(source);
    if (ambiguous.length === 0) continue;
    const chosen = overrides[source] ?? letterCode(source);
    const mark = source in overrides ? "override" : "pinyin";
    process.stdout.write(`${code}\t${name}\t${chosen}\t${mark}\t${ambiguous.join(" ")}\n`);
  }
} else if (mode === undefined) {
  const records = securities.map(({ code, name }) => {
    const source = letterSource(name);
    return `${code},${storableName(name)},${overrides[source] ?? letterCode(source)}$`;
  });
  // Shenzhen indices come after the shares: their codes start with 3, so the
  // wizard's market rule gives them the right symbol (sz). Shanghai indices
  // (000001 上证指数 and the like) would map to a Shenzhen share of the same
  // code and are reached through the index menu instead.
  const indices = readFileSync(new URL("./shenzhen_indices.csv", import.meta.url), "utf8")
    .split(/\r?\n/)
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => line.split(","));
  for (const [code, name, abbrev] of indices) {
    if (!/^3\d{5}$/.test(code)) fail(`index ${code} would not map to Shenzhen`);
    records.push(`${code},${storableName(name)},${abbrev}$`);
  }
  process.stdout.write(records.join(""));
} else {
  fail(`unknown option ${mode}`);
}
