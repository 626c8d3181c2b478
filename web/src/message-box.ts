// The window's message box: one text and OK, modal. Boxes asked for while one
// is open wait their turn, as the desktop's come one after another.
import { el } from './dom';

const queue: Array<{ text: string; done: () => void }> = [];
let dialog: HTMLDialogElement | null = null;
let afterClose: Array<() => void> = [];

function showNext(): void {
  const next = queue[0];
  if (!next || !dialog) return;
  dialog.querySelector('.message-text')!.textContent = next.text;
  dialog.showModal();
  (dialog.querySelector('button') as HTMLButtonElement).focus();
}

export function installMessageBox(): void {
  const ok = el('button', { type: 'button', id: 'message-ok' }, 'OK');
  dialog = el('dialog', { id: 'message-box' }, el('p', { class: 'message-text', id: 'message-text' }), ok);
  document.body.append(dialog);
  ok.addEventListener('click', () => dialog!.close());
  dialog.addEventListener('close', () => {
    const shown = queue.shift();
    shown?.done();
    if (queue.length > 0) showNext();
    else for (const step of afterClose.splice(0)) step();
  });
}

// Resolves when the user closes it.
export function showMessage(text: string): Promise<void> {
  return new Promise((resolve) => {
    queue.push({ text, done: resolve });
    if (queue.length === 1) showNext();
  });
}

export function messageOpen(): boolean {
  return queue.length > 0;
}

// Runs once no box is open (at once when none is).
export function whenNoMessage(step: () => void): void {
  if (queue.length === 0) step();
  else afterClose.push(step);
}
