// The settings page ("設定"): the controls of one queue at the window's places,
// each with the window's name as its id.
import { caption } from './captions';
import { el, place } from './dom';

const ctx = 'Settings_page';

function group(parent: HTMLElement, id: string, title: string, left: number, top: number, width: number, height: number): HTMLElement {
  const box = place(el('div', { id, class: 'group' }), left, top, width, height);
  box.append(caption(el('span', { class: 'group-title', id: `${id}-title` }), ctx, title));
  parent.append(box);
  return box;
}

function label(parent: HTMLElement, id: string, text: string, left: number, top: number, size = 13, bold = false): HTMLElement {
  const made = place(caption(el('span', { id, class: 'label' }), ctx, text), left, top);
  made.style.fontSize = `${size}px`;
  if (bold) made.style.fontWeight = 'bold';
  parent.append(made);
  return made;
}

export function edit(parent: HTMLElement, id: string, left: number, top: number, width: number, height = 23): HTMLInputElement {
  const box = place(el('input', { id, type: 'text', class: 'edit', autocomplete: 'off', spellcheck: 'false' }), left, top, width, height);
  parent.append(box);
  return box;
}

function radio(parent: HTMLElement, id: string, name: string, value: string, text: string, left: number, top: number,
               context = ctx): HTMLLabelElement {
  const input = el('input', { id, type: 'radio', name, value });
  const made = place(el('label', { class: 'choice', for: id }, input, caption(el('span'), context, text)), left, top);
  parent.append(made);
  return made;
}

export function check(parent: HTMLElement, id: string, text: string, left: number, top: number, context = ctx): HTMLLabelElement {
  const input = el('input', { id, type: 'checkbox' });
  const made = place(el('label', { class: 'choice', for: id }, input, caption(el('span'), context, text)), left, top);
  parent.append(made);
  return made;
}

export function buildSettingsPage(page: HTMLElement): void {
  const arrivals = group(page, 'GroupBox1', '到着率λ', 24, 24, 257, 121);
  label(arrivals, 'Label10', '1.250', 198, 100, 12);
  label(arrivals, 'Label21', 'モデル', 16, 32);
  label(arrivals, 'Label22', '（r=1:指数分布）', 16, 72);
  label(arrivals, 'Label2', 'λ', 134, 80, 12, true);
  label(arrivals, 'Label23', 'ｒ', 138, 38, 15, true);
  label(arrivals, 'Label19', 'アーラン分布', 24, 56);

  const service = group(page, 'GroupBox3', 'サービス率μ', 24, 160, 257, 201);
  label(service, 'Label8', 'Min.', 142, 120, 13, true);
  label(service, 'Label9', 'Max.', 142, 166, 13, true);
  label(service, 'Label13', '2.857', 199, 184, 12);
  label(service, 'Label12', '6.666', 199, 137, 12);
  label(service, 'Label11', '4.000', 199, 88, 12);
  label(service, 'Label20', 'ｋ', 142, 34, 15, true);
  label(service, 'Label24', 'μ', 140, 72);
  const model = group(service, 'GroupBox2', 'モデル', 16, 24, 113, 161);
  label(model, 'Label14', '（k=1:指数分布）', 10, 56);
  radio(model, 'RadioButton1', 'service', '0', 'アーラン分布', 8, 32);
  radio(model, 'RadioButton2', 'service', '1', '一様分布', 8, 80);
  radio(model, 'RadioButton3', 'service', '2', '一定分布', 8, 128);

  const servers = group(page, 'GroupBox4', '', 312, 24, 257, 121);
  label(servers, 'Label1', '窓口数　   s ', 15, 33, 12, true);
  label(servers, 'Label4', '終了時刻　T', 15, 64, 12, true);
  label(servers, 'Label15', '最大系内数N', 15, 98, 12, true);
  edit(servers, 'Edit1', 112, 26, 57);
  edit(servers, 'Edit6', 112, 56, 57);
  edit(servers, 'Edit8', 112, 86, 57);
  check(servers, 'CheckBox2', '無限大', 176, 90);

  const unit = group(page, 'RadioGroup2', '単位 ( t =Sec/Min/Hour/Day )', 312, 160, 257, 49);
  radio(unit, 'RadioGroup2-0', 'RadioGroup2', '0', ' （人/t）', 12, 20);
  radio(unit, 'RadioGroup2-1', 'RadioGroup2', '1', ' （t/人）', 136, 20);

  const names = place(el('div', { id: 'Panel2', class: 'panel' }), 312, 216, 257, 57);
  page.append(names);
  label(names, 'Label3', 'M/', 120, 30, 16, true);
  label(names, 'Label5', 'アーランサービス', 104, 8, 13, true);
  label(names, 'Label16', '行列無限大', 32, 32, 13, true);
  label(names, 'Label17', '(∞)', 184, 30, 15, true);
  label(names, 'Label25', '指数到着、', 40, 8, 13, true);
  label(names, 'Label26', 'M/s', 144, 30, 16, true);

  const rho = place(el('div', { id: 'Panel1', class: 'panel' }), 312, 280, 257, 81);
  page.append(rho);
  label(rho, 'Label6', 'ρ=λ/(μ・s)  ', 134, 18, 12, true);
  label(rho, 'Label7', '0.800', 168, 42, 16, true);
  rho.append(place(caption(el('button', { id: 'Button2', type: 'button' }), ctx, 'トラフィック密度'), 16, 8, 110, 33));
  check(rho, 'CheckBox1', 'ρ>1でもシミュレート', 16, 52);

  edit(page, 'Edit2', 190, 96, 57);
  edit(page, 'Edit3', 196, 224, 53);
  edit(page, 'Edit9', 190, 56, 57);
  edit(page, 'Edit10', 196, 186, 53);
  edit(page, 'Edit4', 196, 272, 53);
  edit(page, 'Edit7', 196, 316, 53);
  // Uniform bounds and the capacity wait for their model.
  for (const id of ['Edit4', 'Edit7', 'Edit8']) (page.querySelector(`#${id}`) as HTMLInputElement).disabled = true;
}
