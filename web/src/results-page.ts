// The results page ("結果"): the two charts and the results table.
import { caption } from './captions';
import { el } from './dom';
import { tr } from './texts';

const ctx = 'Results_page';

function toolbar(chart: string): HTMLElement {
  return el('div', { class: 'chart-tools' },
    caption(el('button', { type: 'button', id: `${chart}-showall`, class: 'small' }), 'Page', '全体表示'),
    caption(el('button', { type: 'button', id: `${chart}-png`, class: 'small' }), 'Page', 'PNG保存'));
}

export function buildResultsPage(page: HTMLElement): { chart1: HTMLElement; chart3: HTMLElement; table: HTMLElement } {
  const chart1 = el('div', { id: 'Chart1', class: 'chart' });
  const chart3 = el('div', { id: 'Chart3', class: 'chart' });
  const charts = el('div', { class: 'results-charts' },
    el('div', { class: 'chart-box' }, chart1, toolbar('Chart1')),
    el('div', { class: 'chart-box' }, chart3, toolbar('Chart3')));
  const table = el('div', { class: 'results-table' },
    el('div', { class: 'table-tools' },
      caption(el('button', { type: 'button', id: 'CopytoClipboad2', class: 'small' }), 'Page', 'コピー')));
  page.append(el('div', { class: 'results-layout' }, charts, table));
  return { chart1, chart3, table };
}

export function chartTitles(): { line: { x: string; y: string }; busy: { x: string; y: string } } {
  const t = (source: string) => tr(ctx, source);
  return { line: { x: t('時間（t）'), y: t('待ち行列数（人）') }, busy: { x: t('時間（t）'), y: t('窓口No.') } };
}
