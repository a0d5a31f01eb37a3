// The native command line and the same code in the page, run on the same words.
import { spawnSync } from 'node:child_process';

export const nativeProgram = process.env.TESSAREL_SIGNATURE;

export function runNative(words, { input = '', cwd } = {}) {
  const run = spawnSync(nativeProgram, words, { input, cwd, maxBuffer: 64 << 20 });
  if (run.error) {
    throw new Error(`the native command line ${nativeProgram} cannot run: ${run.error.message}`);
  }
  return { status: run.status, out: run.stdout.toString('latin1'), err: run.stderr.toString('latin1') };
}

// The page's answer with its bytes as one character each, as runNative gives them.
export async function runInPage(page, words, input = '') {
  return page.evaluate(([words, input]) => {
    const answer = Module.runCommandLine(words, input);
    const text = (bytes) => Array.from(bytes, (byte) => String.fromCharCode(byte)).join('');
    return { status: answer.status, out: text(answer.out), err: text(answer.err) };
  }, [words, input]);
}
