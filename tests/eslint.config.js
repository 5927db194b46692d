// ESLint's recommended rules for every JavaScript file of the project, each
// with the globals of where it runs.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    files: ['**/*.mjs', 'tests/eslint.config.js'],
    languageOptions: { sourceType: 'module', globals: globals.node },
  },
  {
    // The page's script, the zip writer and then the page, put after the
    // command's glue in one page. Its catch clauses name the error they
    // ignore.
    files: ['web/page.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {
        ...globals.browser,
        createObjtweak: 'readonly',
        zipFits: 'readonly',
        crc32Update: 'readonly',
        storedZip: 'readonly',
        zipEntryHeaders: 'readonly',
        zipEnd: 'readonly',
        zipCrcAt: 'readonly',
      },
    },
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] },
  },
  {
    files: ['web/zip.js'],
    languageOptions: { sourceType: 'script', globals: globals.browser },
  },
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
        ...globals.node, ...globals.browser, queue: 'writable', createObjtweak: 'writable', crc32Update: 'readonly',
      },
    },
  },
];
