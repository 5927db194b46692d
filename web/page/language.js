'use strict';

// The page speaks the first of the browser's languages that it has, else
// English, unless the user chose one here, which this device remembers.
const languageSetting = 'objtweak-language';
const languageChoice = document.getElementById('language');

// Storage may be refused (a page opened from a file, private windows): the
// choice then lasts as long as the page.
function storedLanguage() {
  try {
    const stored = localStorage.getItem(languageSetting);
    return stored in languageNames ? stored : null;
  } catch (error) {
    return null;
  }
}
function storeLanguage(tag) {
  try {
    if (tag === null)
      localStorage.removeItem(languageSetting);
    else
      localStorage.setItem(languageSetting, tag);
  } catch (error) {
    console.error('remembering the language', error);
  }
}

// The page's language for one of the browser's: the same language in any
// region (a Portuguese reader reads Brazilian Portuguese better than
// English), but Simplified Chinese only for the simplified script.
function languageFor(tag) {
  let locale;
  try {
    locale = new Intl.Locale(tag).maximize();
  } catch (error) {
    return null; // not a language tag
  }
  if (locale.language === 'zh')
    return locale.script === 'Hans' ? 'zh-CN' : null;
  return Object.keys(languageNames).find((ours) => new Intl.Locale(ours).language === locale.language) ?? null;
}
function browserLanguage() {
  const wanted = navigator.languages?.length > 0 ? navigator.languages : [navigator.language];
  return wanted.map(languageFor).find((found) => found !== null) ?? 'en';
}

// The texts that page.html names by key, with the command's name as code.
function pageValues() {
  return { command: element('code', '', 'objtweak') };
}

// Each line is a grid of its own, so its status and save columns, alike
// in every line, are made as wide as their widest words in this language:
// the columns' headings and the save control's word.
function fitColumns() {
  const probe = element('div', 'columns');
  probe.style.cssText = 'position: absolute; display: block; visibility: hidden; white-space: nowrap';
  const words = [element('span', '', text('columnStatus')), element('span', '', text('columnSave')),
    element('button', 'save', text('saveShort'))];
  probe.append(...words);
  document.body.append(probe);
  const [status, save, control] = words.map((word) => Math.ceil(word.getBoundingClientRect().width));
  probe.remove();
  const root = document.documentElement.style;
  root.setProperty('--status-width', `max(3rem, ${status}px)`);
  root.setProperty('--save-width', `max(4.5rem, ${Math.max(save, control)}px)`);
}

function showLanguage(tag) {
  useLanguage(tag);
  // Rows waiting to go in are filled with the rest.
  if (rowsDue !== null)
    flushRows();
  document.documentElement.lang = tag;
  document.documentElement.dir = rightToLeft.includes(tag) ? 'rtl' : 'ltr';
  for (const filled of document.querySelectorAll('[data-text]'))
    fillText(filled, filled.dataset.text, filled.textValues ?? pageValues(), filled.textAfter ?? '');
  for (const labelled of document.querySelectorAll('[data-label]'))
    labelText(labelled, labelled.dataset.label, labelled.labelValues);
  fitColumns();
  // The installed app's names, from a manifest of their own language.
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest !== null)
    manifest.setAttribute('href', tag === 'en' ? 'manifest.webmanifest' : `manifest-${tag}.webmanifest`);
  fillText(browsersLanguage, 'languageOfBrowser', { language: languageNames[browserLanguage()] });
  // A run of files all left out has a summary too.
  if (summary.total + summary.others > 0)
    showSummary();
}

// The first choice is to follow the browser; each other, a language by its
// own name, in its own language.
const browsersLanguage = element('option');
browsersLanguage.value = '';
languageChoice.append(browsersLanguage, ...Object.entries(languageNames).map(([ours, name]) => {
  const option = element('option', '', name);
  Object.assign(option, { value: ours, lang: ours });
  return option;
}));

let chosenLanguage = storedLanguage();
languageChoice.addEventListener('change', () => {
  chosenLanguage = languageChoice.value === '' ? null : languageChoice.value;
  storeLanguage(chosenLanguage);
  showLanguage(chosenLanguage ?? browserLanguage());
});
if (chosenLanguage !== null)
  languageChoice.value = chosenLanguage;
showLanguage(chosenLanguage ?? browserLanguage());
