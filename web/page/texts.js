'use strict';
/* exported text, numberText, listText, textNodes, fillText, useLanguage, languageNames, rightToLeft,
   isolated */

// Every text of the page's own, by key. {name} is filled in from the values
// a call gives; an entry of several forms is chosen by the plural rule of
// the page's language for the value `count`. The command's own words are
// never here: the page shows them as the command printed them.
const texts = {
  en: {
    verdictRenamed: 'Renamed: the flag field now reads PS2FLBF.',
    verdictRenamedInPlace: 'Renamed in place (the browser replaced the file with a renamed copy): the flag field '
      + 'now reads PS2FLBF. A change that another program made to the file as the copy went in would be lost; '
      + 'where other programs may be writing to it, use the objtweak command, which locks the file.',
    verdictRenamedBefore: 'Renamed before: the flag field already reads PS2FLBF, so nothing was changed.',
    verdictDataError: 'Not renamed: the flag field reads neither PS2FLAG nor PS2FLBF. Nothing was changed.',
    verdictShortFile: 'Not renamed: the file ends before the flag field does. Nothing was changed.',
    verdictChanged: 'Not renamed: the browser would not read the file, which has changed or gone since it was '
      + 'chosen. Nothing was changed. Choose it again.',
    verdictCannotOpen: 'Not renamed: the file could not be opened. Nothing was changed.',
    verdictNotAllowed: 'Not renamed: the page was not allowed to write to the file. Nothing was changed.',
    verdictNotWritable: 'Not renamed: the browser would not let the page write to the file, which may be '
      + 'read-only or in a folder that is. Nothing was changed.',
    verdictNotWritten: 'Not renamed: the browser failed to write the renamed copy, so the file was not changed.',
    verdictChangedBeforeWrite: 'Not renamed: the file has changed or gone since its run, so nothing was '
      + 'written. Nothing was changed. Choose it again.',
    verdictNotConfirmed: 'Not confirmed: the browser failed to put the renamed copy in place of the file, so '
      + 'the file may or may not have been changed. A file beside it whose name ends in .crswap is the '
      + 'browser\'s unfinished copy, and may be deleted.',
    verdictChangedDuringSwap: 'Not confirmed: another program changed the file as the browser put the renamed '
      + 'copy in its place.',
    verdictNotFinished: 'Not renamed: the command did not finish. Nothing was changed.',
    verdictNotSaved: 'Not saved: the file has changed or gone since it was chosen, so the renamed copy could '
      + 'not be made. Your file was not changed. Choose it again.',
    verdictOther: 'Not renamed: see the message of the command.',
    nowHolds: ' It now holds {bytes}, with {field}.',
    bytes: { one: '{count} byte', other: '{count} bytes' },
    noWholeField: 'no whole flag field',
    theField: 'the flag field {field}',
    unreadable: ' It can no longer be read.',

    kindRenamed: 'renamed',
    kindRenamedBefore: 'renamed before',
    kindNotRenamed: 'not renamed',
    kindNotConfirmed: 'not confirmed',
    headingRenamedInPlace: 'renamed in place',
    headingNotSaved: 'not saved',
    headingChangedDuringSwap: 'changed by another program',
    heading: '{name}: {verdict}',
    status: 'Exit status {status}',
    noStatus: 'No exit status',
    printed: 'What the command printed',

    files: { one: '{count} file', other: '{count} files' },
    kindCount: '{count} {kind}',
    filesByKind: '{files}: {kinds}',
    finished: 'Finished {files}',
    progress: '{done} of {files}',
    listSeparator: ', ',

    save: 'Save the renamed {name}',
    nothingSavedOf: 'Nothing was saved of {name}.',
    notAsked: 'Nothing was saved: the browser would not ask where to save {name}.',
    tooLargeToHold: 'Not saved: {name} is larger than {most}, the most this page holds for a download. Save it '
      + 'in Chrome or Edge, or rename it with the objtweak command.',
    beingSaved: '{name} is being saved by the browser.',
    savedAs: 'Saved as {name}.',
    couldNotWrite: 'Nothing was saved of {name}: the browser could not write {file}.',
    heldMost: '1 GiB',

    leftOut: ' {what}: {names}.',
    changedAfterRun: 'Not saved, since they changed or went after their run',
    nothingSaved: 'Nothing was saved.{notes}',
    nothingSavedOfZip: 'Nothing was saved of {name}.{notes}',
    changedInZip: 'Nothing was saved: {name} changed or went as it was being saved into {file}. Choose it '
      + 'again, then save again.',
    savedInZip: { one: 'Saved {count} renamed file in {file}.{notes}', other: 'Saved {count} renamed files in {file}.{notes}' },
    zipCouldNotWrite: 'Nothing was saved: the browser could not write {file}.',
    zipBeingSaved: {
      one: '{file} is being saved by the browser: {count} renamed file.{notes}',
      other: '{file} is being saved by the browser: {count} renamed files.{notes}',
    },
    zipTooLarge: 'Nothing was saved: the files are too large for one .zip, which holds 4 GiB and 65,535 files '
      + 'at most. Save them into a folder, or one at a time.',
    eachTooLarge: 'Not saved, since each is larger than the {most} that this page holds for a download; save '
      + 'them in Chrome or Edge, or rename them with the objtweak command',
    inParts: 'The renamed files come to more than {most}, the most this page holds for one .zip: save them as '
      + '{count} .zip files, one at a time.{notes}',
    partName: 'renamed-{number}.zip',
    savePart: { one: 'Save {name} ({count} file)', other: 'Save {name} ({count} files)' },
    folderUnread: 'Nothing was saved: the browser would not read the folder {name}.',
    replace: '{name} is in that folder already. Replace it with the renamed copy?',
    numbered: 'Numbered, since another renamed file had the name',
    kept: 'Kept as they were, not replaced',
    notWrittenThere: 'Not saved, since the browser could not write them',
    savedInFolder: {
      one: 'Saved {count} renamed file into the folder {name}.{notes}',
      other: 'Saved {count} renamed files into the folder {name}.{notes}',
    },

    // The table of a run's results, a line a file, and what a run left out.
    headingVerdict: ': {verdict}',
    statusHeard: 'Exit status ',
    statusNone: 'none',
    saveShort: 'Save',
    othersLeftOut: {
      one: '{summary}; {count} other file left out, not a .obj module',
      other: '{summary}; {count} other files left out, not .obj modules',
    },

    // A save into a folder: each row's file not saved there.
    keptInFolder: 'Not saved into the folder: {file} was there already, and was kept as it was.',
    appearedInFolder: 'Not saved into the folder: another program made {file} there during the save, and it '
      + 'was kept as it was.',
    notWrittenInFolder: 'Not saved into the folder: the browser could not write {file}.',
    appeared: 'Kept as they were, since another program made them there during the save',
    refusedInFolder: 'Not saved into the folder: the browser does not allow the name {file} there.',
    nameRefused: 'Not saved, since the browser does not allow such names in a folder',

    // A file chosen in place that is too large to be renamed there.
    tooLargeInPlace: 'Not renamed in place: the file is larger than {most}, and the browser takes so long to put '
      + 'a renamed copy of a file this large in its place that a change another program made to it meanwhile '
      + 'would be lost. Save the renamed copy instead, or rename the file in place with the objtweak command, '
      + 'which locks the file.',
    inPlaceMost: '4 MiB',

    // How far a long save of all has come.
    savingIntoFolder: {
      one: 'Saving into the folder: {done} of {count} file.', other: 'Saving into the folder: {done} of {count} files.',
    },
    savingZip: { one: 'Saving {file}: {done} of {count} file.', other: 'Saving {file}: {done} of {count} files.' },
    holdingZip: { one: 'Making {file}: {done} of {count} file.', other: 'Making {file}: {done} of {count} files.' },

    // The page's own texts in page.html, and the installed app's names.
    pageTitle: 'objtweak: rename the PS2FLAG field of object modules',
    about: 'Renames the flag field of object module files from PS2FLAG to PS2FLBF, exactly as the {command} '
      + 'command does. Your files stay on this machine: this page reads only the field and sends nothing '
      + 'anywhere.',
    languageLabel: 'Language',
    languageOfBrowser: 'The browser\'s ({language})',
    chooseHeading: 'Choose module files',
    filesLabel: 'Module files to rename (each renamed copy is saved as a file of its own):',
    pickInPlace: 'Choose files to rename in place\u2026',
    inPlaceNote: 'The browser asks before it lets the page write to them. In place, the browser writes a '
      + 'renamed copy of the whole file where the file was: the file\'s owner, links and attributes are not '
      + 'kept, and the disk needs room for the copy. The {command} command keeps all of them. The browser '
      + 'holds no lock: a change that another program makes to the file as the copy goes in is lost, so where '
      + 'other programs may be writing to it, use the command, which locks the file.',
    dropNote: 'Or drop files and folders anywhere on this page.',
    dropInPlace: 'Rename dropped files in place (as a renamed copy, as above)',
    resultsHeading: 'Results',
    noneYet: 'None yet.',
    onlyFailures: 'Show only the files that were not renamed',
    saveZip: 'Save all renamed files as one .zip',
    saveFolder: 'Save all renamed files into a folder\u2026',
    appName: 'objtweak',
    appShortName: 'objtweak',
    appDescription: 'Renames the PS2FLAG field of object modules to PS2FLBF, in place, once.',

    // The folder choice, the control that clears a run, the table's columns.
    folderLabel: 'Or a folder: its .obj modules, in its subfolders too:',
    pickFolder: 'Choose a folder\u2026',
    clear: 'Clear the results',
    columnFile: 'File',
    columnVerdict: 'Verdict',
    columnStatus: 'Status',
    columnSave: 'Save',

    // A save of all's last word, kept past the start of the next run.
    previousSave: 'The last run\'s save of all:',
    dismissSave: 'Dismiss',
    dismissSaveLabel: 'Dismiss the last run\'s save of all',
  },
};

// The languages the page speaks, each by its own name; a language's table
// is texts[tag], in a part of its own. A key a table lacks is English.
const languageNames = {
  en: 'English', de: 'Deutsch', fr: 'Français', es: 'Español', 'pt-BR': 'Português (Brasil)', ru: 'Русский',
  ja: '日本語', 'zh-CN': '简体中文', ar: 'العربية',
};
const rightToLeft = ['ar'];

// The language the page speaks, and its numbers and plural rules. Digits
// are always 0 to 9, as in the command's statuses and most names: which
// digits Arabic gets by default differs from one browser's data to the
// next (Chromium's 1,000, an older one's ١٬٠٠٠).
const numbersIn = (tag) => new Intl.NumberFormat(tag, { numberingSystem: 'latn' });
let language = 'en';
let numbers = numbersIn(language);
let plurals = new Intl.PluralRules(language);
function useLanguage(tag) {
  language = tag;
  numbers = numbersIn(tag);
  plurals = new Intl.PluralRules(tag);
}
const numberText = (n) => numbers.format(n);
const listText = (items) => items.join(text('listSeparator'));

// The form of KEY for VALUES, with its {placeholders}.
function formOf(key, values) {
  const form = texts[language]?.[key] ?? texts.en[key];
  return typeof form === 'object' ? form[plurals.select(values.count)] ?? form.other : form;
}

// The values that are names of files or folders: each goes into a <bdi>, so
// that a name in a right-to-left script keeps its order in a left-to-right
// text, and the other way round. A list of names is a list of such.
const nameValues = ['name', 'file', 'names'];

// A value is a text, a number, a list of names, another text by its key
// ({ key, values }), or a list of such texts, one after another.
function text(key, values = {}) {
  return formOf(key, values).replace(/\{(\w+)\}/g, (all, name) => {
    const value = values[name];
    if (Array.isArray(value))
      return nameValues.includes(name) ? listText(value) : value.map((one) => text(one.key, one.values)).join('');
    if (typeof value === 'object' && value !== null)
      return text(value.key, value.values);
    return typeof value === 'number' ? numberText(value) : String(value);
  });
}

function valueNodes(value, isName) {
  if (Array.isArray(value) && isName)
    return value.flatMap((item, i) => [...(i > 0 ? [text('listSeparator')] : []), ...valueNodes(item, isName)]);
  if (Array.isArray(value))
    return value.flatMap((one) => valueNodes(one, false));
  if (typeof value === 'object' && value !== null && 'nodeType' in value)
    return [value];
  if (typeof value === 'object' && value !== null)
    return textNodes(value.key, value.values);
  if (typeof value === 'number')
    return [numberText(value)];
  if (!isName)
    return [String(value)];
  const bdi = document.createElement('bdi');
  bdi.textContent = value;
  return [bdi];
}

// The text of KEY as nodes: names isolated, and nodes among VALUES (a
// fragment of other texts, a <code>) put in as they are.
function textNodes(key, values = {}) {
  return formOf(key, values).split(/\{(\w+)\}/).flatMap((piece, i) => {
    if (i % 2 === 1)
      return valueNodes(values[piece], nameValues.includes(piece));
    return piece === '' ? [] : [piece];
  });
}

// NAME isolated in a plain text, such as a dialog's, where no <bdi> can be.
const isolated = (name) => `\u2068${name}\u2069`;

// Fills ELEMENT with the text of KEY, and AFTER (a text of the moment,
// already in the page's language); a change of language fills it again.
function fillText(element, key, values = {}, after = '') {
  element.replaceChildren(...textNodes(key, values), after);
  element.dataset.text = key;
  element.textValues = values;
  element.textAfter = after;
}

// Names ELEMENT for a screen reader by the text of KEY; a change of
// language names it again, as it fills the visible word.
function labelText(element, key, values = {}) {
  element.setAttribute('aria-label', text(key, values));
  element.dataset.label = key;
  element.labelValues = values;
}
