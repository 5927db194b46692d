'use strict';

const results = document.getElementById('results');

function element(tag, className, text) {
  const made = document.createElement(tag);
  if (className)
    made.className = className;
  if (text !== undefined)
    made.textContent = text;
  return made;
}

// What each verdict is, for the summary, the row's heading and its colour.
const kindOf = {
  renamed: 'renamed',
  renamedInPlace: 'renamed',
  renamedBefore: 'renamedBefore',
  notConfirmed: 'notConfirmed',
  changedDuringSwap: 'notConfirmed',
};
const kinds = ['renamed', 'renamedBefore', 'notRenamed', 'notConfirmed'];
// The verdicts whose heading is not the word of their kind.
const ownHeadings = ['renamedInPlace', 'notSaved', 'changedDuringSwap'];
// The text of a key made of a prefix and the key of a verdict or kind.
const keyOf = (prefix, key) => prefix + key[0].toUpperCase() + key.slice(1);
const keyed = (prefix, key) => text(keyOf(prefix, key));

// The counts of the run on the page, shown as they end, and said to a
// screen reader every few seconds and at the end.
const summary = {
  total: 0, done: 0, others: 0, counts: Object.fromEntries(kinds.map((kind) => [kind, 0])), saidAt: 0, startedAt: 0,
  endTold: false,
};
const summaryShown = document.getElementById('summary');
const bar = Object.fromEntries([...kinds, 'waiting'].map((kind) => [kind, document.querySelector(`#bar [data-kind="${kind}"]`)]));
const counts = document.getElementById('counts');
const announcement = document.getElementById('announcement');
const clear = document.getElementById('clear');
// Saves of all going: while one goes, nothing starts a new run.
let savesOfAll = 0;
const calmInterval = 5000;

function summaryText() {
  const shown = kinds.filter((kind) => summary.counts[kind] > 0)
    .map((kind) => text('kindCount', { count: summary.counts[kind], kind: keyed('kind', kind) }));
  const total = text('files', { count: summary.total });
  const files = shown.length > 0 ? text('filesByKind', { files: total, kinds: listText(shown) }) : total;
  const said = summary.done === summary.total ? text('finished', { files })
    : text('progress', { done: summary.done, files });
  return summary.others > 0 ? text('othersLeftOut', { summary: said, count: summary.others }) : said;
}

// A screen reader drops a message that follows another too closely: what
// is said waits a second after the last. A run is first told its progress
// five seconds in, so that one that ends sooner is told only its end, the
// moment it ends, not a second after a word of its start. The element
// that says it is there from the start, since a live region that appears
// with its message goes unheard.
const quietInterval = 1000;
let sayingDue = null;
function say() {
  clearTimeout(sayingDue);
  sayingDue = null;
  // A run's end is told once. A save that fails or a language chosen
  // changes the summary after it: the focused message of the save tells
  // the one, the user did the other, and the line is emptied, which says
  // nothing. Cleared, there is no run to tell of.
  const said = summary.total + summary.others === 0 || summary.endTold ? '' : summaryText();
  if (announcement.textContent === said)
    return;
  announcement.textContent = said;
  summary.saidAt = performance.now();
  summary.endTold = summary.done === summary.total;
}

// Whether the run, at its rate so far, looks to end within MS.
function endsWithin(ms) {
  const elapsed = performance.now() - summary.startedAt;
  return (summary.total - summary.done) * elapsed < ms * summary.done;
}
// A word of progress just before the end would hold the end back by the
// quiet interval: none is said when the run looks to end within two.
const endsSoon = () => endsWithin(2 * quietInterval);

function showSummary(starting = false) {
  // What is shown and said is of the rows on the page: rows waiting go in
  // first, which shows the summary again.
  if (rowsDue !== null) {
    flushRows();
    return;
  }
  summaryShown.hidden = summary.total + summary.others === 0;
  document.getElementById('table').hidden = summary.total === 0;
  for (const kind of kinds)
    bar[kind].style.flexGrow = summary.counts[kind];
  bar.waiting.style.flexGrow = summary.total - summary.done;
  counts.textContent = summaryText();
  const finished = summary.done === summary.total;
  clear.disabled = !finished || savesOfAll > 0;
  const since = performance.now() - summary.saidAt;
  if (finished) {
    clearTimeout(sayingDue);
    sayingDue = setTimeout(say, Math.max(0, quietInterval - since));
  } else if (starting) {
    sayingDue ??= setTimeout(() => {
      sayingDue = null;
      showSummary();
    }, calmInterval);
  } else if (since >= calmInterval && sayingDue === null && !endsSoon()) {
    say();
  }
  document.getElementById('save-all').hidden = savable.every((entry) => !entry.savable);
}

// Rows wait here and go into the page together, a few times a second, in
// parts of up to a hundred, each part's layout contained: new rows lay out
// their part alone, and the browser walks a list of parts, not of every
// row. A part goes in whole and is not added to after, a change to the
// page a part, not a row: with rows added to parts in the page, a run of
// 10,000 under Orca with keys pressed stood still for minutes. Parts off
// the screen are laid out all the same: left unlaid out
// (content-visibility), per row or per part, they stalled Chromium for
// minutes under Orca at 10,000 rows.
// Each part and each row is a group to a screen reader. Chromium leaves a
// bare div out of what it gives one, so that every row's objects hung from
// one parent, and the time to walk them grew far faster than the rows:
// Orca's h, which asks for every heading of the page, kept Chromium 1.3 s
// at 2,000 rows and 8 s at 3,000, past the 800 ms after which Orca takes
// an object for gone. As groups, 0.1 s at 2,000, and under 1 s at 10,000.
const rows = document.createDocumentFragment();
let rowsDue = null;
// Since when the first row waiting has waited (below).
let heldSince = 0;
const rowsAPart = 100;
function flushRows() {
  clearTimeout(rowsDue);
  rowsDue = null;
  const made = [...rows.children];
  const parts = [];
  for (let at = 0; at < made.length; at += rowsAPart) {
    const part = element('div', 'rows');
    part.setAttribute('role', 'group');
    part.append(...made.slice(at, at + rowsAPart));
    parts.push(part);
  }
  results.append(...parts);
  showSummary();
}

// While the user moves in the page (a key, a focus, a caret that a screen
// reader moves), rows wait: Chromium answers a screen reader from the
// process that also takes in the page's new rows. At 10,000 rows with keys
// pressed, Orca's calls there waited past the 800 ms after which it takes
// an object for gone, and it dropped the end's message as from one. Rows
// wait a second from the last move, three at most, and not in the run's
// last five seconds, so that its last rows go in as they come: held rows
// that went in at once just before the end (some 1,500 of 10,000) kept
// Chromium from telling a screen reader anything for 1.7 s, and the end
// came 1.8 s after the last row. The end of a run, a summary and a
// language put them in at once.
const quietAfterMove = 1000;
const mostHeld = 3000;
const lastHeld = 5000;
let movedAt = -Infinity;
for (const type of ['keydown', 'focusin', 'selectionchange'])
  document.addEventListener(type, () => { movedAt = performance.now(); }, true);
function rowsWhenQuiet() {
  const now = performance.now();
  const until = Math.min(movedAt + quietAfterMove, heldSince + mostHeld);
  if (now < until && !endsWithin(lastHeld)) {
    rowsDue = setTimeout(rowsWhenQuiet, until - now);
    return;
  }
  flushRows();
}

// Every renamed copy that the page can save, in the order of the rows.
const savable = [];
// Each row's entry, for the one handler of every row's controls.
const entryOf = new WeakMap();

// Each choice is a run of its own, which replaces the last one's rows,
// summary and saves: TOTAL modules to run, OTHERS files left out; a run
// that WAITED for a save of all keeps that save's last word.
let runNumber = 0;
function startRun(total, others, waited = false) {
  // Focus in a row that goes would be lost with it.
  if (results.contains(document.activeElement))
    document.getElementById('results-heading').focus();
  clearTimeout(rowsDue);
  rowsDue = null;
  // The moves that chose the files are not moves among its rows.
  movedAt = -Infinity;
  // A word due of the last run would be said with this one's counts; the
  // last run's end goes with its rows.
  clearTimeout(sayingDue);
  sayingDue = null;
  rows.replaceChildren();
  results.replaceChildren();
  savable.length = 0;
  Object.assign(summary, { total, done: 0, others, startedAt: performance.now(), endTold: false });
  for (const kind of kinds)
    summary.counts[kind] = 0;
  // Kept past the run that waited for it, the word would no longer be the
  // last run's.
  if (waited)
    keepSaveOfAll();
  else
    dropKeptSave();
  saveAllSaid.textContent = '';
  saveParts.replaceChildren();
  // A run that ends as the last one did is told its end all the same.
  announcement.textContent = '';
  runNumber += 1;
  results.dataset.run = String(runNumber);
  document.getElementById('empty').hidden = total + others > 0;
  showSummary(true);
}

clear.addEventListener('click', () => {
  startRun(0, 0);
  document.getElementById('files').focus();
});

// A row's heading and the word of its verdict, which the entry does not
// keep: a row holds what it shows, and the page as little as it can.
const partsOf = (item) => ({ kind: item.querySelector('.kind'), heard: item.querySelector('.opener .visually-hidden') });

function setVerdict(entry, key, detail = '', { kind: word, heard } = partsOf(entry.item)) {
  const { item } = entry;
  const kind = kindOf[key] ?? 'notRenamed';
  if (item.dataset.kind)
    summary.counts[item.dataset.kind] -= 1;
  summary.counts[kind] += 1;
  item.dataset.verdict = key;
  item.dataset.kind = kind;
  const verdict = { key: ownHeadings.includes(key) ? keyOf('heading', key) : keyOf('kind', kind) };
  entry.verdictKey = keyOf('verdict', key);
  entry.detail = detail;
  fillText(word, verdict.key);
  fillText(heard, 'headingVerdict', { verdict });
  if (entry.printed)
    fillText(entry.printed.querySelector('.verdict'), entry.verdictKey, {}, detail);
}

// What the command printed, and the verdict at length, made as a row is
// first opened: most never are.
function togglePrinted(entry, opener) {
  const open = opener.getAttribute('aria-expanded') !== 'true';
  opener.setAttribute('aria-expanded', String(open));
  if (entry.printed === undefined) {
    entry.printed = element('div', 'printed');
    const verdict = element('p', 'verdict');
    fillText(verdict, entry.verdictKey, {}, entry.detail);
    // The command's own words, in its own language, as it printed them.
    const transcript = element('pre', '', entry.transcript);
    Object.assign(transcript, { lang: 'en', dir: 'ltr' });
    entry.printed.append(verdict, transcript);
    entry.item.append(entry.printed);
  }
  entry.printed.hidden = !open;
}

results.addEventListener('click', (event) => {
  const opener = event.target.closest('.opener');
  if (opener !== null)
    togglePrinted(entryOf.get(opener.closest('.result')), opener);
});

// A row: the file's path, which opens what the command printed; its
// verdict in a word, in its colour and border; its status; its save. Names
// are isolated, as one in a right-to-left script would turn the text
// around it. It looks a table, but is none to a screen reader: Orca, given
// table roles, took 16 times as long over a run of 300 files and then said
// nothing of its end. Each line reads as one, the heading first.
function show(source, run) {
  const path = source.path ?? source.name;
  const item = element('div', 'result');
  // A group, as each part is (above).
  item.setAttribute('role', 'group');
  item.dataset.name = source.name;
  item.dataset.path = path;
  item.dataset.status = run.status === null ? '' : String(run.status);
  item.dataset.wasmMemory = String(run.memory);
  const inPlace = source.handle !== undefined && !run.tooLargeInPlace;
  item.dataset.target = inPlace ? 'in place' : 'download';
  if (run.status === null)
    console.error('the command did not finish', source.name, run.failure);
  // Every field the entry will have, from the start, which keeps it small.
  const entry = {
    item, transcript: run.transcript, name: source.name, path, verdictKey: '', detail: '', printed: undefined,
    saved: null, savable: false, link: null,
  };
  entryOf.set(item, entry);
  const parts = { kind: element('div', 'kind'), heard: element('span', 'visually-hidden') };
  const opener = element('button', 'opener');
  opener.type = 'button';
  opener.setAttribute('aria-expanded', 'false');
  opener.append(element('bdi', '', path), parts.heard);
  const heading = element('h3');
  heading.append(opener);
  const named = element('div', 'name');
  named.append(heading);
  // The heading says the verdict for a screen reader already.
  parts.kind.setAttribute('aria-hidden', 'true');
  const status = element('div', 'status');
  const heard = element('span', 'visually-hidden');
  fillText(heard, 'statusHeard');
  status.append(heard);
  if (run.status === null) {
    const none = element('span');
    fillText(none, 'statusNone');
    status.append(none);
  } else {
    status.append(String(run.status));
  }
  const saving = element('div', 'saving');
  item.append(named, parts.kind, status, saving);
  setVerdict(entry, verdictFor(run, inPlace), run.detail, parts);
  // Why a file chosen in place was not renamed there, on its line.
  if (run.tooLargeInPlace) {
    const note = element('p', 'note');
    fillText(note, 'tooLargeInPlace', { most: { key: 'inPlaceMost' } });
    named.append(note);
  }
  if (run.status === 0 && run.saved !== null) {
    Object.assign(entry, { saved: run.saved, savable: true });
    // A short word on the line; the control's name says what it saves.
    const control = saveControl(entry);
    labelText(control, 'save', { name: entry.name });
    fillText(control, 'saveShort');
    saving.append(control);
    savable.push(entry);
  }
  rows.append(item);
  summary.done += 1;
  if (rowsDue === null) {
    heldSince = performance.now();
    rowsDue = setTimeout(rowsWhenQuiet, 250);
  }
}

// A renamed copy that can no longer be made: the row says so, and where a
// save of its own failed, the message that names the file takes its place
// and the focus.
function notSaved(entry) {
  entry.savable = false;
  setVerdict(entry, 'notSaved');
  const said = element('p', 'save-failed');
  fillText(said, 'nothingSavedOf', { name: entry.name });
  said.tabIndex = -1;
  entry.link.replaceWith(said);
  showSummary();
  return said;
}

document.getElementById('only-failures').addEventListener('change', (event) => {
  results.classList.toggle('only-failures', event.target.checked);
});
