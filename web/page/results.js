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

// The counts of every run on the page, shown as they end, and said to a
// screen reader as a choice begins, every few seconds and at the end.
const summary = {
  total: 0, done: 0, counts: Object.fromEntries(kinds.map((kind) => [kind, 0])), saidAt: 0,
};
const summaryShown = document.getElementById('summary');
const progress = document.getElementById('progress');
const counts = document.getElementById('counts');
const announcement = document.getElementById('announcement');
const calmInterval = 5000;

function summaryText() {
  const shown = kinds.filter((kind) => summary.counts[kind] > 0)
    .map((kind) => text('kindCount', { count: summary.counts[kind], kind: keyed('kind', kind) }));
  const total = text('files', { count: summary.total });
  const files = shown.length > 0 ? text('filesByKind', { files: total, kinds: listText(shown) }) : total;
  return summary.done === summary.total ? text('finished', { files }) : text('progress', { done: summary.done, files });
}

// A screen reader drops a message that follows another too closely: what
// is said waits a second after the last, and a choice that ends within a
// second is told only its end. The element that says it is there from the
// start, since a live region that appears with its message goes unheard.
const quietInterval = 1000;
let sayingDue = null;
function say() {
  clearTimeout(sayingDue);
  sayingDue = null;
  announcement.textContent = summaryText();
  summary.saidAt = performance.now();
}

function showSummary(starting = false) {
  summaryShown.hidden = summary.total === 0;
  progress.max = Math.max(summary.total, 1);
  progress.value = summary.done;
  counts.textContent = summaryText();
  const since = performance.now() - summary.saidAt;
  if (summary.done === summary.total) {
    clearTimeout(sayingDue);
    sayingDue = setTimeout(say, Math.max(0, quietInterval - since));
  } else if (starting) {
    sayingDue ??= setTimeout(say, quietInterval);
  } else if (since >= calmInterval && sayingDue === null) {
    say();
  }
  document.getElementById('save-all').hidden = savable.every((entry) => !entry.savable);
}

// Rows wait here and go into the page together, a few times a second.
const rows = document.createDocumentFragment();
let rowsDue = null;
function flushRows() {
  clearTimeout(rowsDue);
  rowsDue = null;
  results.append(rows);
  showSummary();
}

// Every renamed copy that the page can save, in the order of the rows.
const savable = [];

function setVerdict(entry, key, detail = '') {
  const { item } = entry;
  const kind = kindOf[key] ?? 'notRenamed';
  if (item.dataset.kind)
    summary.counts[item.dataset.kind] -= 1;
  summary.counts[kind] += 1;
  item.dataset.verdict = key;
  item.dataset.kind = kind;
  item.classList.toggle('renamed', kind === 'renamed');
  const verdict = { key: ownHeadings.includes(key) ? keyOf('heading', key) : keyOf('kind', kind) };
  fillText(entry.heading, 'heading', { name: item.dataset.name, verdict });
  fillText(entry.verdict, keyOf('verdict', key), {}, detail);
}

function show(source, run) {
  const item = element('li', 'result');
  item.dataset.name = source.name;
  item.dataset.status = run.status === null ? '' : String(run.status);
  item.dataset.wasmMemory = String(run.memory);
  item.dataset.target = source.handle === undefined ? 'download' : 'in place';
  if (run.status === null)
    console.error('the command did not finish', source.name, run.failure);
  const entry = { item, heading: element('h3'), verdict: element('p', 'verdict') };
  const status = element('p', 'status');
  fillText(status, run.status === null ? 'noStatus' : 'status', { status: String(run.status) });
  item.append(entry.heading, entry.verdict, status);
  setVerdict(entry, verdictFor(run, source.handle !== undefined), run.detail);
  const details = element('details');
  const printed = element('summary');
  fillText(printed, 'printed');
  // The command's own words, in its own language, as it printed them.
  const transcript = element('pre', '', run.transcript);
  Object.assign(transcript, { lang: 'en', dir: 'ltr' });
  details.append(printed, transcript);
  item.append(details);
  if (run.status === 0 && run.saved !== null) {
    Object.assign(entry, { name: source.name, saved: run.saved, savable: true });
    item.append(saveControl(entry));
    savable.push(entry);
  }
  document.getElementById('empty').hidden = true;
  rows.append(item);
  summary.done += 1;
  rowsDue ??= setTimeout(flushRows, 250);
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
