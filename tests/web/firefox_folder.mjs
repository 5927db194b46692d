// A folder chosen in Firefox through the page's file input. Its driver
// will not give one (BiDi's input.setFiles refuses a directory), and a
// headless Firefox shows no dialog: the answer of the folder dialog stands
// in, a file picker registered in Firefox's parent process, as Firefox's
// own remote agent registers one to dismiss dialogs. Firefox itself then
// reads the folder and its subfolders, and asks to confirm the upload, as
// it asks a user; the test presses its Upload button.
// A folder dropped: a headless Firefox has no drag service, so Firefox runs
// in a window under Xvfb, and the drag is a real one of its own, made by
// the X server's pointer (native mouse events) from a button put into its
// toolbar, whose drag holds the folder as a file, as a file manager's does.

// What Firefox must be started with: scripts in its parent process, and
// no wait before its dialogs' buttons can be pressed.
export const firefoxFolderArgs = ['--remote-allow-system-access'];
export const firefoxFolderPrefs = { 'security.dialog_enable_delay': 0 };

// In Firefox's parent process: the next file picker, if it is asked for a
// folder, answers FOLDER; then the browser's own picker is back.
function answerNextPicker(folder) {
  const registrar = Components.manager.QueryInterface(Ci.nsIComponentRegistrar);
  const contract = '@mozilla.org/filepicker;1';
  const original = registrar.contractIDToCID(contract);
  const cid = Services.uuid.generateUUID();
  const chosen = Cc['@mozilla.org/file/local;1'].createInstance(Ci.nsIFile);
  chosen.initWithPath(folder);
  const factory = {
    QueryInterface: ChromeUtils.generateQI(['nsIFactory']),
    createInstance(iid) {
      const picker = {
        QueryInterface: ChromeUtils.generateQI(['nsIFilePicker']),
        init(parent, title, mode) { this.mode = mode; },
        appendFilters() {},
        appendFilter() {},
        appendRawFilter() {},
        isModeSupported: () => true,
        file: chosen,
        open(shown) {
          registrar.unregisterFactory(cid, factory);
          registrar.registerFactory(original, '', contract, null);
          const answer = this.mode === Ci.nsIFilePicker.modeGetFolder ? Ci.nsIFilePicker.returnOK
            : Ci.nsIFilePicker.returnCancel;
          Services.tm.dispatchToMainThread(() => shown.done(answer));
        },
        close() {},
      };
      return picker.QueryInterface(iid);
    },
  };
  registrar.registerFactory(cid, 'the folder the test chooses', contract, factory);
}

// In Firefox's parent process: presses Upload in the tab's dialog that asks
// to confirm a folder's upload, once it is shown; what the dialog said.
async function confirmUpload() {
  for (let tries = 0; tries < 200; tries += 1) {
    for (const tab of gBrowser.browsers) {
      const dialog = gBrowser.getTabDialogBox(tab).getTabDialogManager()._dialogs[0];
      const document = dialog?._frame?.contentDocument;
      const box = document?.querySelector('dialog');
      let upload = null;
      try {
        upload = box?.getButton?.('accept');
      } catch {
        // Its buttons are not made yet: a loaded machine shows it slower.
      }
      const body = document?.getElementById('infoBody')?.textContent ?? '';
      if (upload && !upload.disabled && body !== '') {
        box.acceptDialog();
        return `${document.getElementById('infoTitle')?.textContent ?? ''}: ${body} [${upload.label}]`;
      }
    }
    await new Promise((wait) => { setTimeout(wait, 50); });
  }
  return 'no dialog asked to confirm the upload';
}

// Runs FN in Firefox's parent process, through the BiDi session puppeteer
// drives PAGE through, with ARGS as strings: what it returned.
async function inParentOf(page, fn, ...args) {
  const { session } = page.mainFrame().browsingContext.userContext.browser;
  const { result: tree } = await session.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  const { result } = await session.send('script.callFunction', {
    functionDeclaration: String(fn),
    arguments: args.map((value) => ({ type: 'string', value })),
    target: { context: tree.contexts[0].context },
    awaitPromise: true,
  });
  if (result.type === 'exception')
    throw new Error(`in Firefox's parent process: ${result.exceptionDetails.text}`);
  return result.result.value;
}

// Clicks the input SELECTOR of PAGE, answers its dialog with FOLDER and
// confirms the upload: what Firefox asked.
export async function chooseFolderInFirefox(page, selector, folder) {
  await inParentOf(page, answerNextPicker, folder);
  const clicked = page.click(selector);
  const asked = await inParentOf(page, confirmUpload);
  await clicked;
  return asked;
}

// In Firefox's parent process: drags the files and folders of PATHS, one a
// line, from a button of the toolbar onto the middle of the tab's page and
// drops them there, with the X server's pointer; what the drag did.
async function dragFromToolbar(paths) {
  const pause = (ms) => new Promise((wait) => { setTimeout(wait, ms); });
  const files = paths.split('\n').map((path) => {
    const file = Cc['@mozilla.org/file/local;1'].createInstance(Ci.nsIFile);
    file.initWithPath(path);
    return file;
  });
  const done = [];
  const source = document.createXULElement('toolbarbutton');
  source.setAttribute('label', 'files to drop');
  source.setAttribute('draggable', 'true');
  source.style.minWidth = '80px';
  source.addEventListener('dragstart', (event) => {
    for (const [i, file] of files.entries())
      event.dataTransfer.mozSetDataAt('application/x-moz-file', file, i);
    event.dataTransfer.effectAllowed = 'copy';
    done.push('dragstart');
  });
  source.addEventListener('dragend', (event) => done.push(`dragend ${event.dataTransfer.dropEffect}`));
  document.getElementById('nav-bar').prepend(source);
  try {
    await pause(200);
    const utils = window.windowUtils;
    const at = (element, dx, dy) => {
      const box = element.getBoundingClientRect();
      return [(window.mozInnerScreenX + box.left + dx) * window.devicePixelRatio,
        (window.mozInnerScreenY + box.top + dy) * window.devicePixelRatio];
    };
    // Each native event is queued to the X server; the pause lets Firefox
    // take it before the next.
    const send = ([x, y], message) => {
      utils.sendNativeMouseEvent(x, y, message, 0, 0, null, null);
      return pause(40);
    };
    const page = gBrowser.selectedBrowser;
    const middle = (dx) => at(page, page.clientWidth / 2 + dx, page.clientHeight / 2 + dx);
    await send(at(source, 10, 5), utils.NATIVE_MOUSE_MESSAGE_MOVE);
    await send(at(source, 10, 5), utils.NATIVE_MOUSE_MESSAGE_BUTTON_DOWN);
    for (let i = 1; i <= 10; i += 1)
      await send(at(source, 10 + 3 * i, 5 + 3 * i), utils.NATIVE_MOUSE_MESSAGE_MOVE);
    for (let i = 10; i >= 0; i -= 1)
      await send(middle(4 * i), utils.NATIVE_MOUSE_MESSAGE_MOVE);
    await pause(200);
    await send(middle(0), utils.NATIVE_MOUSE_MESSAGE_BUTTON_UP);
    for (let tries = 0; tries < 100 && !done.some((said) => said.startsWith('dragend')); tries += 1)
      await pause(50);
  } finally {
    source.remove();
  }
  return done.join(', ') || 'no drag started';
}

// Drops the files and folders at PATHS on PAGE, from outside it, as a user
// drags them there: what the drag did ("dragstart, dragend copy").
export function dropInFirefox(page, paths) {
  return inParentOf(page, dragFromToolbar, paths.join('\n'));
}
