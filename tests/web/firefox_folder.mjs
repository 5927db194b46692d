// A folder chosen in Firefox through the page's file input. Its driver
// will not give one (BiDi's input.setFiles refuses a directory), and a
// headless Firefox shows no dialog: the answer of the folder dialog stands
// in, a file picker registered in Firefox's parent process, as Firefox's
// own remote agent registers one to dismiss dialogs. Firefox itself then
// reads the folder and its subfolders, and asks to confirm the upload, as
// it asks a user; the test presses its Upload button.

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

// Clicks the input SELECTOR of PAGE, answers its dialog with FOLDER and
// confirms the upload: what Firefox asked.
export async function chooseFolderInFirefox(page, selector, folder) {
  // The BiDi session puppeteer drives the page through.
  const { session } = page.mainFrame().browsingContext.userContext.browser;
  const { result: tree } = await session.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  const target = { context: tree.contexts[0].context };
  const inParent = async (fn, ...args) => {
    const { result } = await session.send('script.callFunction', {
      functionDeclaration: String(fn),
      arguments: args.map((value) => ({ type: 'string', value })),
      target,
      awaitPromise: true,
    });
    if (result.type === 'exception')
      throw new Error(`in Firefox's parent process: ${result.exceptionDetails.text}`);
    return result.result.value;
  };
  await inParent(answerNextPicker, folder);
  const clicked = page.click(selector);
  const asked = await inParent(confirmUpload);
  await clicked;
  return asked;
}
