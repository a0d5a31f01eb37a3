// The page's panel for a device configuration file: checked and signed by the command
// line's own code in this page, the file read from the disk and never sent anywhere.
// The panel speaks the page's language; the command line's report is its own, in
// English. Runs before the program (Emscripten's pre-js): says so when the program
// cannot run, and sets the panel up once it runs.
{
  const panelTexts = {
    en: {
      title: 'Device configuration file',
      about: 'Check the signatures of a <code>.dcf</code> or <code>.eds</code> file and sign it. '
        + 'The file never leaves this computer: it is read, checked and signed in this page.',
      choose: 'Choose or drop a file:',
      nodeId: 'Node ID (--node-id):',
      nodeIdUse: '1 to 127, for a file whose COB-IDs use $NODEID and that names no NodeID; '
        + 'empty: the file\'s own',
      file: 'File:',
      none: 'none',
      sign: 'Sign',
      reading: (name) => `Reading ${name} …`,
      checking: (name) => `Checking ${name} …`,
      signing: (name) => `Signing ${name} …`,
      folder: (name) => `${name} is a folder: choose or drop a file.`,
      unreadable: (name, reason) => `${name} cannot be read: ${reason}`,
      changed: (name) => `${name} is no longer as it was when it was checked (changed, moved `
        + 'or unreadable), so it is not signed: choose it again to check it as it is now.',
      oneFile: (taken, left) => `One file at a time: ${taken} is checked, ${left} is not.`,
      badNodeId: (text) => `The node ID is a number from 1 to 127 (decimal, or hexadecimal `
        + `after 0x), not '${text}': the file is not checked.`,
      signed: (download) => `Signed copy ready: ${download}, offered as a download. The chosen `
        + 'file is left as it is.',
    },
    de: {
      title: 'Gerätekonfigurationsdatei',
      about: 'Prüft die Signaturen einer <code>.dcf</code>- oder <code>.eds</code>-Datei und '
        + 'signiert sie. Die Datei verlässt diesen Computer nie: Sie wird in dieser Seite '
        + 'gelesen, geprüft und signiert.',
      choose: 'Datei wählen oder hierher ziehen:',
      nodeId: 'Knoten-ID (--node-id):',
      nodeIdUse: '1 bis 127, für eine Datei, deren COB-IDs $NODEID verwenden und die keine '
        + 'NodeID nennt; leer: die der Datei',
      file: 'Datei:',
      none: 'keine',
      sign: 'Signieren',
      reading: (name) => `${name} wird gelesen …`,
      checking: (name) => `${name} wird geprüft …`,
      signing: (name) => `${name} wird signiert …`,
      folder: (name) => `${name} ist ein Ordner: Wählen Sie eine Datei oder ziehen Sie eine `
        + 'hierher.',
      unreadable: (name, reason) => `${name} kann nicht gelesen werden: ${reason}`,
      changed: (name) => `${name} ist nicht mehr so, wie es geprüft wurde (geändert, `
        + 'verschoben oder nicht lesbar), und wird darum nicht signiert: Wählen Sie die Datei '
        + 'erneut, um sie so zu prüfen, wie sie jetzt ist.',
      oneFile: (taken, left) => `Eine Datei auf einmal: ${taken} wird geprüft, ${left} nicht.`,
      badNodeId: (text) => `Die Knoten-ID ist eine Zahl von 1 bis 127 (dezimal oder `
        + `hexadezimal nach 0x), nicht '${text}': Die Datei wird nicht geprüft.`,
      signed: (download) => `Signierte Kopie bereit: ${download}, zum Herunterladen angeboten. `
        + 'Die gewählte Datei bleibt, wie sie ist.',
    },
  };

  // Before the page knows the window's language it says these in both.
  const pageProblems = {
    noWebAssembly: {
      en: 'This browser runs no WebAssembly here (a hardened setting may have switched it '
        + 'off), and the page calculates with it. Allow WebAssembly for this page, or open '
        + 'the page in another browser.',
      de: 'Dieser Browser führt hier kein WebAssembly aus (eine gehärtete Einstellung kann '
        + 'es abgeschaltet haben), und die Seite rechnet damit. Erlauben Sie WebAssembly für '
        + 'diese Seite oder öffnen Sie sie in einem anderen Browser.',
    },
    notStarted: (reason) => ({
      en: `The page's program could not be loaded (${reason}). From the disk, open `
        + 'tessarel.html, the whole program in one file: the separate files of site/ need a '
        + 'web server. Otherwise, open the page in a current browser.',
      de: `Das Programm der Seite konnte nicht geladen werden (${reason}). Von der `
        + 'Festplatte öffnen Sie tessarel.html, das ganze Programm in einer Datei: Die '
        + 'einzelnen Dateien von site/ brauchen einen Webserver. Sonst öffnen Sie die Seite '
        + 'in einem aktuellen Browser.',
    }),
    stopped: (reason) => ({
      en: `The page's program stopped (${reason}) and cannot go on: load the page again.`,
      de: `Das Programm der Seite ist stehen geblieben (${reason}) und kann nicht weiter: `
        + 'Laden Sie die Seite neu.',
    }),
  };

  const panelControls = () => ['dcf-file', 'dcf-node-id', 'dcf-sign']
    .map((id) => document.getElementById(id));

  let started = false;
  Module.onAbort = (what) => {
    const problem = typeof WebAssembly !== 'object' ? pageProblems.noWebAssembly
      : (started ? pageProblems.stopped : pageProblems.notStarted)(String(what));
    const box = document.getElementById('page-problem');
    box.replaceChildren(...Object.entries(problem).map(([language, text]) => {
      const paragraph = document.createElement('p');
      paragraph.lang = language;
      paragraph.textContent = text;
      return paragraph;
    }));
    box.hidden = false;
    for (const control of panelControls()) {
      control.disabled = true;
    }
  };

  Module.postRun = (Module.postRun || []).concat(() => {
    started = true;
    const panel = document.getElementById('dcf-panel');
    const [chooser, nodeIdField, signButton] = panelControls();
    const report = document.getElementById('dcf-report');
    const message = document.getElementById('dcf-message');
    const chosenName = document.getElementById('dcf-chosen');
    const text = (bytes) => new TextDecoder().decode(bytes);
    const texts = () => panelTexts[document.documentElement.lang === 'de' ? 'de' : 'en'];

    // The file read last: its name, its File (to read it again at Sign) and the bytes
    // read; null while a file is being read or when none could be. Sign signs it only
    // while the report is of those bytes, with the node ID given.
    let chosen = null;
    let checked = false;
    // What the panel says now, as a text's key and its words, so that a change of the
    // page's language says it again.
    let said = null;
    // Each file chosen starts a new round; what an older round finds later is dropped.
    let round = 0;

    const showTexts = () => {
      for (const element of panel.querySelectorAll('[data-text]')) {
        const shown = texts()[element.dataset.text];
        if (element.dataset.text === 'about') {
          element.innerHTML = shown;
        } else {
          element.textContent = shown;
        }
      }
      if (!chosenName.dataset.file) {
        chosenName.textContent = texts().none;
      }
      message.textContent = said ? texts()[said.key](...said.words) : '';
    };
    const say = (key, ...words) => {
      said = key ? { key, words } : null;
      showTexts();
    };
    new MutationObserver(showTexts).observe(document.documentElement,
      { attributes: true, attributeFilter: ['lang'] });

    const showAnswer = (answer) => {
      report.textContent = text(answer.out) + text(answer.err);
      report.dataset.status = String(answer.status);
    };
    const clearReport = () => {
      report.textContent = '';
      delete report.dataset.status;
    };
    // Long files take a moment: the panel says what it is doing, and the browser shows
    // that before the work begins.
    const busyWith = async (key, name) => {
      panel.setAttribute('aria-busy', 'true');
      say(key, name);
      await new Promise((shown) => requestAnimationFrame(() => setTimeout(shown)));
    };
    const done = () => panel.removeAttribute('aria-busy');

    const nodeIdWords = () => {
      const given = nodeIdField.value.trim();
      return given === '' ? [] : ['--node-id', given];
    };

    // The command on the chosen bytes, as the command line runs it in a folder of its own.
    const run = (words, file) => {
      Module.enterNewFolder('/dcf');
      Module.putFile(file.name, file.bytes);
      return Module.runCommandLine([...words, ...nodeIdWords(), '--', file.name], '');
    };

    const check = async (file) => {
      const given = nodeIdField.value.trim();
      checked = false;
      signButton.disabled = true;
      if (given !== '' && !Module.isNodeId(given)) {
        clearReport();
        say('badNodeId', given);
        nodeIdField.setAttribute('aria-invalid', 'true');
        return;
      }
      nodeIdField.removeAttribute('aria-invalid');
      const thisRound = round;
      await busyWith('checking', file.name);
      if (thisRound !== round) {
        return;
      }
      showAnswer(run(['check'], file));
      say(null);
      done();
      checked = true;
      signButton.disabled = false;
    };

    const read = async (file) => {
      try {
        return new Uint8Array(await file.arrayBuffer());
      } catch (error) {
        return error;
      }
    };

    // A new file: whatever was shown of the one before goes at once.
    const choose = async (file, isFolder, othersLeft) => {
      round += 1;
      const thisRound = round;
      chosen = null;
      checked = false;
      signButton.disabled = true;
      done();
      clearReport();
      chosenName.dataset.file = file.name;
      chosenName.textContent = file.name;
      chooser.value = ''; // the same file chosen again, changed meanwhile, is read again
      if (isFolder) {
        say('folder', file.name);
        return;
      }
      if (file.size > Module.dcfFileLimit()) {
        showAnswer(Module.tooLargeFile(file.name));
        say(null);
        return;
      }
      await busyWith('reading', file.name);
      const bytes = await read(file);
      if (thisRound !== round) {
        return;
      }
      done();
      if (!(bytes instanceof Uint8Array)) {
        say('unreadable', file.name, bytes.message);
        return;
      }
      chosen = { name: file.name, file, bytes };
      await check(chosen);
      if (othersLeft.length > 0 && thisRound === round) {
        say('oneFile', file.name, othersLeft.join(', '));
      }
    };

    chooser.addEventListener('change', () => {
      const [file, ...others] = chooser.files;
      if (file) {
        choose(file, false, others.map((other) => other.name));
      }
    });
    nodeIdField.addEventListener('change', () => {
      if (chosen) {
        check(chosen);
      }
    });

    // A file dropped anywhere on the page, the window too, is taken as chosen; the
    // browser would open it in the page's place otherwise.
    const carriesFiles = (event) => event.dataTransfer && event.dataTransfer.types.includes('Files');
    document.addEventListener('dragover', (event) => {
      if (carriesFiles(event)) {
        event.preventDefault();
      }
    });
    document.addEventListener('drop', (event) => {
      if (!carriesFiles(event)) {
        return;
      }
      event.preventDefault();
      const dropped = [...event.dataTransfer.items].filter((item) => item.kind === 'file')
        .map((item) => ({ file: item.getAsFile(), entry: item.webkitGetAsEntry() }));
      if (dropped.length > 0) {
        const entry = dropped[0].entry;
        choose(dropped[0].file, Boolean(entry && entry.isDirectory),
          dropped.slice(1).map((other) => other.file.name));
      }
    });

    // The signed copy as a download under a name of its own, beside the unsigned file;
    // signed from the file as it is now, which must be what was checked.
    const signedName = (name) => name.replace(/(\.[^.]*)?$/, (extension) => `-signed${extension}`);
    const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
    signButton.addEventListener('click', async () => {
      if (!chosen || !checked) {
        return;
      }
      const file = chosen;
      const thisRound = round;
      signButton.disabled = true;
      await busyWith('signing', file.name);
      const now = await read(file.file);
      if (thisRound !== round) {
        return;
      }
      done();
      if (!(now instanceof Uint8Array) || !sameBytes(now, file.bytes)) {
        chosen = null;
        checked = false;
        clearReport();
        say('changed', file.name);
        return;
      }
      const answer = run(['sign', '-o', '/dcf-signed'], file);
      const signed = Module.takeFile('/dcf-signed');
      // Nothing is written in the page: the signatures go into the copy offered.
      answer.out = new TextEncoder().encode(text(answer.out).replace(
        /^(.*: 0x[0-9A-F]{4}) written$/gm, '$1 written into the signed copy'));
      showAnswer(answer);
      signButton.disabled = false;
      if (answer.status !== 0 || signed === null) {
        say(null);
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([signed], { type: 'application/octet-stream' }));
      link.download = signedName(file.name);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
      say('signed', link.download);
    });

    showTexts();
    chooser.disabled = false;
    nodeIdField.disabled = false;
  });
}
