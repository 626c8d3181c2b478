// The settings as the controls hold them, by the window's control names.
import type { ControlRow, Form } from 'tavrel-core';

function radioGroup(name: string): HTMLInputElement[] {
  return [...document.querySelectorAll<HTMLInputElement>(`input[name="${name}"]`)];
}

export function readForm(rows: ControlRow[]): Form {
  const form: Form = {};
  for (const row of rows) {
    if (row.kind === 'index') {
      const chosen = radioGroup(row.name).findIndex((input) => input.checked);
      form[row.name] = Math.max(0, chosen);
      continue;
    }
    const input = document.getElementById(row.name) as HTMLInputElement | null;
    if (!input) continue;  // a control the page does not have keeps its default
    form[row.name] = row.kind === 'text' ? input.value : input.checked;
  }
  return form;
}

// within: only the controls inside it (a page built after the others).
export function writeForm(rows: ControlRow[], form: Form, within: ParentNode = document): void {
  for (const row of rows) {
    const value = form[row.name];
    if (value === undefined) continue;
    if (row.kind === 'index') {
      [...within.querySelectorAll<HTMLInputElement>(`input[name="${row.name}"]`)].forEach((input, i) => (input.checked = i === Number(value)));
      continue;
    }
    const input = within.querySelector<HTMLInputElement>(`#${row.name}`);
    if (!input) continue;
    if (row.kind === 'text') input.value = String(value);
    else input.checked = value === true || value === '1';
  }
}
