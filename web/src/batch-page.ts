// The batch page ("実験"): the sweep rows, the service model, the trials and
// the result file's name, at the window's places; below them what only the
// browser has: the random streams, the seed and the downloads of the last batch.
import { caption } from './captions';
import { el, place } from './dom';
import { check, edit } from './settings-page';

const ctx = 'Batch_page';

export interface SweepRowIds { on: string; from: string; to: string; step: string }

export function buildBatchPage(page: HTMLElement): void {
  check(page, 'CheckBox3', 'バッチ処理を行う', 32, 32, ctx).classList.add('big');
  const heading = (id: string, text: string, left: number, top: number, context = ctx) =>
    page.append(place(caption(el('span', { id, class: 'label heading' }), context, text), left, top));
  heading('Label27', '到着モデル　アーラン分布', 32, 72);
  const fromToStep = (id: string, left: number, top: number) => {
    const row = place(el('span', { id, class: 'label heading from-to-step' }), left, top);
    for (const word of ['From', 'To', 'Step']) row.append(el('span', {}, word));
    page.append(row);
  };
  fromToStep('Label29', 90, 86);
  fromToStep('Label30', 360, 86);
  fromToStep('Label31', 200, 182);

  const row = (on: string, text: string, left: number, top: number, boxes: string[], boxLeft: number) => {
    check(page, on, text, left, top + 2, ctx).classList.add('sweep');
    boxes.forEach((id, i) => edit(page, id, boxLeft + 64 * i, top, 57));
  };
  row('CheckBox4', ' ｒ', 24, 104, ['Edit11', 'Edit12', 'Edit13'], 90);
  row('CheckBox5', 'λ', 24, 136, ['Edit14', 'Edit15', 'Edit16'], 90);
  row('CheckBox10', ' s', 304, 104, ['Edit17', 'Edit18', 'Edit19'], 360);
  row('CheckBox11', ' N', 304, 136, ['Edit20', 'Edit21', 'Edit22'], 360);
  row('CheckBox6', ' k', 136, 200, ['Edit23', 'Edit24', 'Edit25'], 200);
  row('CheckBox7', 'μ', 136, 232, ['Edit26', 'Edit27', 'Edit28'], 200);
  row('CheckBox8', 'Min.', 136, 264, ['Edit29', 'Edit30', 'Edit31'], 200);
  row('CheckBox9', 'Max.', 136, 296, ['Edit32', 'Edit33', 'Edit34'], 200);

  const model = place(el('div', { id: 'RadioGroup1', class: 'group' }), 12, 184, 120, 145);
  model.append(caption(el('span', { class: 'group-title' }), ctx, 'サービスモデル'));
  ['アーラン分布', '一様分布', '一定分布'].forEach((text, i) => {
    const input = el('input', { id: `RadioGroup1-${i}`, type: 'radio', name: 'RadioGroup1', value: String(i) });
    model.append(place(el('label', { class: 'choice', for: input.id }, input, caption(el('span'), ctx, text)), 10, 24 + 38 * i));
  });
  page.append(model);

  heading('Label28', '同一パラメ－タによる試行回数', 400, 192);
  edit(page, 'Edit35', 456, 216, 65);
  heading('Label36-file', '結果ファイル', 408, 272, 'Page');
  edit(page, 'Edit36', 408, 296, 169).placeholder = 'Tavrel_data.txt';

  // The browser's additions: which generator a batch draws from, its seed.
  const streams = place(el('div', { id: 'Streams', class: 'group' }), 12, 346, 318, 52);
  streams.append(caption(el('span', { class: 'group-title' }), 'Page', '乱数列'));
  const sequential = el('input', { id: 'Streams-sequential', type: 'radio', name: 'Streams', value: 'sequential' });
  sequential.checked = true;
  streams.append(place(el('label', { class: 'choice', for: sequential.id }, sequential,
    caption(el('span'), 'Page', '逐次（ウィンドウと同じ）')), 10, 22));
  const independent = el('input', { id: 'Streams-independent', type: 'radio', name: 'Streams', value: 'independent' });
  streams.append(place(el('label', { class: 'choice', for: independent.id }, independent,
    el('span', { id: 'Streams-independent-text' })), 176, 22));
  page.append(streams);
  heading('Label-seed', 'シード', 340, 352, 'Page');
  const seed = edit(page, 'Seed', 340, 370, 92);
  caption(seed, 'Page', '時刻');

  const downloads = place(el('div', { id: 'BatchDownloads', class: 'downloads' }), 440, 346);
  downloads.append(caption(el('button', { id: 'DownloadResult', type: 'button', disabled: '' }), 'Page', '結果ファイルを保存'));
  downloads.append(caption(el('button', { id: 'DownloadSummary', type: 'button', disabled: '' }), 'Page', '集計CSVを保存'));
  page.append(downloads);
}
