// The page's panel for a device configuration file: checked and signed by the command
// line's own code in this page, the file read from the disk and never sent anywhere.
// Runs before the program (Emscripten's pre-js); set up once the program runs.

Module.postRun = (Module.postRun || []).concat(() => {
  const panel = document.getElementById('dcf-panel');
  const chooser = document.getElementById('dcf-file');
  const report = document.getElementById('dcf-report');
  const signButton = document.getElementById('dcf-sign');
  const text = (bytes) => new TextDecoder().decode(bytes);
  let chosen = null;

  // The command's answer as the command line shows it: its report, then its messages.
  const run = (words) => {
    Module.enterNewFolder('/dcf');
    Module.putFile(chosen.name, chosen.bytes);
    return Module.runCommandLine(words, '');
  };

  const check = () => {
    const answer = run(['check', '--', chosen.name]);
    report.textContent = text(answer.out) + text(answer.err);
    report.dataset.status = String(answer.status);
    signButton.disabled = false;
  };

  const choose = async (file) => {
    if (!file) {
      return;
    }
    chosen = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    // The same file chosen again, changed in the meantime, is read again.
    chooser.value = '';
    document.getElementById('dcf-chosen').textContent = file.name;
    check();
  };

  chooser.addEventListener('change', () => choose(chooser.files[0]));
  panel.addEventListener('dragover', (event) => event.preventDefault());
  panel.addEventListener('drop', (event) => {
    event.preventDefault();
    choose(event.dataTransfer.files[0]);
  });

  // The signed file as a download under the chosen file's name.
  signButton.addEventListener('click', () => {
    const answer = run(['sign', '-o', '/dcf-signed', '--', chosen.name]);
    report.textContent = text(answer.out) + text(answer.err);
    report.dataset.status = String(answer.status);
    const signed = Module.takeFile('/dcf-signed');
    if (answer.status !== 0 || signed === null) {
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([signed], { type: 'application/octet-stream' }));
    link.download = chosen.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
  chooser.disabled = false;
});
