// The settings page's handlers: what leaving a box or clicking a control
// writes to the page (rho, the model names, the reciprocals...), computed by
// the core's settings display exactly as the window's handlers compute it.
// One asked for while the core loads runs once it has loaded, on the settings
// as they are then.
import type { ControlRow, Display, DisplayHandler, Failure } from 'tavrel-core';
import { caption, core_context, coreText } from './captions';
import type { CoreLink } from './core-link';
import { readForm } from './form';
import { messageOpen, showMessage, whenNoMessage } from './message-box';

// The text a refusal puts back in each box: the last text the core accepted
// there. The desktop refuses a box the moment it is left, so the text a box
// holds when the focus enters it has always been accepted; here, while the core
// loads, a box can be entered again before its leaving was judged: the text it
// then holds is not yet accepted and is not taken.
const before = new Map<string, string>();
// Leavings of each box waiting for the core to judge them.
const judging = new Map<string, number>();
let quiet = 0;  // focus moved by the page itself: no box is left by the user

export function undoBox(name: string): void {
  const box = document.getElementById(name) as HTMLInputElement | null;
  if (box && before.has(name)) box.value = before.get(name)!;
}

// After a message about a box: its page in front, the focus in it and its text selected.
export function focusBox(name: string, showPage: (element: HTMLElement) => void): void {
  whenNoMessage(() => {
    const box = document.getElementById(name) as HTMLInputElement | null;
    if (!box || box.disabled) return;
    ++quiet;
    showPage(box);
    box.focus();
    box.select();
    before.set(name, box.value);
    setTimeout(() => --quiet, 0);
  });
}

export async function showFailure(failure: Failure, showPage: (element: HTMLElement) => void): Promise<void> {
  ++quiet;
  const shown = showMessage(coreText(failure.message));
  for (const name of failure.undo) undoBox(name);
  const target = failure.undo[0] ?? failure.focus;
  await shown;
  --quiet;
  if (target) focusBox(target, showPage);
}

export function applyDisplay(display: Display, showPage: (element: HTMLElement) => void): void {
  for (const write of display.writes) {
    const control = document.getElementById(write.control);
    if (!control) continue;
    switch (write.kind) {
      case 'text':
        if (control instanceof HTMLInputElement) control.value = write.text;
        else if (control.classList.contains('group')) caption(control.querySelector<HTMLElement>('.group-title')!, core_context, write.text);
        else if (control instanceof HTMLButtonElement || control.classList.contains('label')) caption(control, core_context, write.text);
        break;
      case 'enabled':
        if (control instanceof HTMLInputElement) control.disabled = !write.on;
        break;
      case 'warning':
        control.classList.toggle('warning', write.on);
        break;
    }
  }
  if (display.failure) void showFailure(display.failure, showPage);
}

// allPages: builds the pages not built yet; the core reads every control and a
// handler may write to the batch page's captions.
export function connectSettings(link: CoreLink, rows: ControlRow[], showPage: (element: HTMLElement) => void,
                                busy: () => boolean, allPages: () => void): void {
  // The leaving queued last while the core loads, with its box's text then:
  // that box left again with the same text, nothing queued since, would only
  // be judged twice (and refused twice); the desktop judges it once.
  let lastQueued: { box: string; text: string } | null = null;
  const run = (handler: DisplayHandler, box?: HTMLInputElement) => {
    const queued = link.core === null;
    if (queued && box && lastQueued?.box === box.id && lastQueued.text === box.value) return;
    const leaving = queued && box ? { box: box.id, text: box.value } : null;
    lastQueued = leaving;
    if (box) judging.set(box.id, (judging.get(box.id) ?? 0) + 1);
    link.use((core) => {
      if (lastQueued === leaving) lastQueued = null;
      if (box) judging.set(box.id, judging.get(box.id)! - 1);
      if (busy()) return;
      allPages();
      const display = core.display(handler, readForm(rows));
      applyDisplay(display, showPage);
      // Accepted: what a later refusal of this box puts back.
      if (box && !display.failure) before.set(box.id, box.value);
    });
  };
  // Every box of every page, those built later too.
  document.addEventListener('focusin', (event) => {
    const box = event.target;
    if (box instanceof HTMLInputElement && box.classList.contains('edit') && !judging.get(box.id)) before.set(box.id, box.value);
  });
  // Leaving a box is the focus moving elsewhere, changed or not; a message box
  // taking the focus is no leaving.
  const exits: Record<string, DisplayHandler> = {
    Edit1: 'Update_rho', Edit2: 'Edit2_exit', Edit3: 'Edit3_exit', Edit4: 'Edit4_exit',
    Edit7: 'Edit7_exit', Edit9: 'Edit9_exit', Edit10: 'Edit10_exit',
  };
  for (const [name, handler] of Object.entries(exits)) {
    const box = document.getElementById(name) as HTMLInputElement;
    box.addEventListener('blur', () => {
      if (quiet > 0 || messageOpen()) return;
      run(handler, box);
    });
  }
  document.getElementById('Button2')!.addEventListener('click', () => run('Update_rho'));
  document.getElementById('CheckBox1')!.addEventListener('change', () => run('CheckBox1_click'));
  document.getElementById('CheckBox2')!.addEventListener('change', () => run('CheckBox2_click'));
  for (const input of document.querySelectorAll<HTMLInputElement>('input[name="RadioGroup2"]'))
    input.addEventListener('change', () => run('RadioGroup2_click'));
  // Checking a model button runs its handler; unchecking the others runs nothing.
  const models: Array<[string, DisplayHandler]> = [['RadioButton1', 'RadioButton1_click'], ['RadioButton2', 'RadioButton2_click'],
                                                   ['RadioButton3', 'RadioButton3_click']];
  for (const [name, handler] of models) {
    const button = document.getElementById(name) as HTMLInputElement;
    button.addEventListener('change', () => {
      if (button.checked) run(handler);
    });
  }
}

// The batch page's switches: the batch switch greys or frees the page, a row's
// switch its three boxes, the service model the rows it can sweep.
export function connectBatchPage(): void {
  const get = (id: string) => document.getElementById(id) as HTMLInputElement;
  const rows: Array<[string, string[]]> = [
    ['CheckBox4', ['Edit11', 'Edit12', 'Edit13']], ['CheckBox5', ['Edit14', 'Edit15', 'Edit16']],
    ['CheckBox10', ['Edit17', 'Edit18', 'Edit19']], ['CheckBox11', ['Edit20', 'Edit21', 'Edit22']],
    ['CheckBox6', ['Edit23', 'Edit24', 'Edit25']], ['CheckBox7', ['Edit26', 'Edit27', 'Edit28']],
    ['CheckBox8', ['Edit29', 'Edit30', 'Edit31']], ['CheckBox9', ['Edit32', 'Edit33', 'Edit34']],
  ];
  const page = document.getElementById('TabSheet3')!;
  const model = () => [...document.querySelectorAll<HTMLInputElement>('input[name="RadioGroup1"]')].findIndex((i) => i.checked);
  const rowClick = (check: string, boxes: string[]) => {
    for (const box of boxes) get(box).disabled = !get(check).checked;
  };
  // A row that loses its check box stays checked, and is still swept.
  const modelClick = () => {
    const chosen = model();
    get('CheckBox6').disabled = chosen !== 0;
    get('CheckBox7').disabled = !(chosen === 0 || chosen === 2);
    get('CheckBox8').disabled = chosen !== 1;
    get('CheckBox9').disabled = chosen !== 1;
  };
  const batchClick = () => {
    const on = get('CheckBox3').checked;
    page.classList.toggle('inactive', !on);
    for (const input of page.querySelectorAll<HTMLInputElement>('input[name="RadioGroup1"]')) input.disabled = !on;
    get('Edit35').disabled = !on;
    get('Edit36').disabled = !on;
    if (on) {
      // Min. and Max. wait for the service model, whatever it shows now.
      for (const check of ['CheckBox4', 'CheckBox5', 'CheckBox6', 'CheckBox7', 'CheckBox10', 'CheckBox11']) get(check).disabled = false;
      return;
    }
    for (const [check, boxes] of rows) {
      get(check).checked = false;
      get(check).disabled = true;
      for (const box of boxes) get(box).disabled = true;
    }
  };
  for (const [check, boxes] of rows) get(check).addEventListener('change', () => rowClick(check, boxes));
  for (const input of document.querySelectorAll<HTMLInputElement>('input[name="RadioGroup1"]')) input.addEventListener('change', modelClick);
  get('CheckBox3').addEventListener('change', batchClick);
  batchClick();
}
