// ESLint's recommended rules for every JavaScript file of the project, each
// with the globals of where it runs.
import js from '@eslint/js';
import globals from 'globals';
import { readdirSync, readFileSync } from 'node:fs';

// The page's script is the zip writer and the page's parts, put after the
// command's glue as one script: each part sees every other's top-level
// names, and two parts that declare one name are an error.
const web = new URL('../web/', import.meta.url);
const scriptParts = ['zip.js', ...readdirSync(new URL('page/', web)).map((name) => `page/${name}`)];
const namesOf = (part) => [...readFileSync(new URL(part, web), 'utf8')
  .matchAll(/^(?:async function|function|const|let) (\w+)/gm)].map((found) => found[1]);
const pageParts = scriptParts.map((part) => ({
  files: [`web/${part}`],
  languageOptions: {
    sourceType: 'script',
    globals: {
      ...globals.browser,
      createObjtweak: 'readonly',
      ...Object.fromEntries(scriptParts.filter((other) => other !== part).flatMap(namesOf)
        .map((name) => [name, 'writable'])),
    },
  },
  // Its catch clauses name the error they ignore; what the other parts
  // use of it is theirs to show.
  rules: { 'no-unused-vars': ['error', { caughtErrors: 'none', vars: 'local' }] },
}));

export default [
  js.configs.recommended,
  {
    files: ['**/*.mjs', 'tests/eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  ...pageParts,
  {
    // web/sw.js is a template that web/assemble.mjs fills in; the worker as
    // the site serves it is linted instead.
    ignores: ['web/sw.js'],
  },
  {
    files: ['**/site/sw.js'],
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  {
    // An emscripten library: the glue supplies these names.
    files: ['web/console.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        mergeInto: 'readonly', LibraryManager: 'readonly', HEAPU8: 'readonly',
        HEAPU32: 'readonly', Module: 'readonly',
      },
    },
  },
  {
    // Functions handed to a browser to run there, as puppeteer and WebDriver
    // do, see the browser's globals.
    files: ['tests/web/*.mjs', 'bench/*.mjs'],
    languageOptions: {
      globals: {
        ...globals.node, ...globals.browser, queue: 'writable', createObjtweak: 'writable', workers: 'writable', runCommand: 'writable', crc32Update: 'readonly',
      },
    },
  },
  {
    // Functions run in Firefox's parent process see its privileged names.
    files: ['tests/web/firefox_folder.mjs'],
    languageOptions: {
      globals: {
        Cc: 'readonly', Ci: 'readonly', Components: 'readonly', ChromeUtils: 'readonly', Services: 'readonly',
        gBrowser: 'readonly',
      },
    },
  },
];
