// A table of text cells with a selectable rectangle, copied as the window
// copies: every cell followed by a tab, every row by a line feed. Columns
// before firstSelectable (the names) are never selected.
import { el } from './dom';

export class Grid {
  readonly element: HTMLTableElement;
  private cells: string[][] = [];
  private anchor: [number, number] | null = null;
  private corner: [number, number] | null = null;
  private dragging = false;

  constructor(id: string, private firstSelectable: number, private onCopy: (text: string) => void) {
    this.element = el('table', { id, class: 'grid', tabindex: '0' });
    this.element.addEventListener('mousedown', (event) => {
      const at = this.cellAt(event.target);
      if (!at) return;
      event.preventDefault();
      this.element.focus();
      if (event.shiftKey && this.anchor) this.corner = at;
      else this.anchor = this.corner = at;
      this.dragging = true;
      this.paint();
    });
    this.element.addEventListener('mouseover', (event) => {
      if (!this.dragging || (event.buttons & 1) === 0) return;
      const at = this.cellAt(event.target);
      if (at) {
        this.corner = at;
        this.paint();
      }
    });
    document.addEventListener('mouseup', () => (this.dragging = false));
    this.element.addEventListener('keydown', (event) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'c') {
        event.preventDefault();
        this.onCopy(this.selectedText());
      }
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'a') {
        event.preventDefault();
        this.selectAll();
      }
    });
  }

  // heading: the header row's texts; rows: the body.
  show(heading: string[], rows: string[][], keepSelection = false): void {
    this.cells = rows;
    if (!keepSelection) this.anchor = this.corner = null;
    const head = el('thead', {}, el('tr', {}, ...heading.map((text) => el('th', {}, text))));
    const body = el('tbody');
    rows.forEach((row, r) => {
      const line = el('tr');
      row.forEach((text, c) => {
        const cell = el('td', { 'data-row': String(r), 'data-column': String(c) }, text);
        if (c < this.firstSelectable) cell.className = 'name';
        line.append(cell);
      });
      body.append(line);
    });
    this.element.replaceChildren(head, body);
    this.paint();
  }

  selectAll(): void {
    if (this.cells.length === 0) return;
    this.anchor = [0, this.firstSelectable];
    this.corner = [this.cells.length - 1, this.cells[0].length - 1];
    this.paint();
  }

  hasSelection(): boolean {
    return this.anchor !== null;
  }

  // The selected rectangle, or the first selectable cell when nothing is selected.
  selectedText(): string {
    if (this.cells.length === 0) return '';
    const [top, left, bottom, right] = this.rectangle() ?? [0, this.firstSelectable, 0, this.firstSelectable];
    let text = '';
    for (let r = top; r <= bottom; ++r) {
      for (let c = left; c <= right; ++c) text += (this.cells[r]?.[c] ?? '') + '\t';
      text += '\n';
    }
    return text;
  }

  private rectangle(): [number, number, number, number] | null {
    if (!this.anchor || !this.corner) return null;
    return [Math.min(this.anchor[0], this.corner[0]), Math.min(this.anchor[1], this.corner[1]),
            Math.max(this.anchor[0], this.corner[0]), Math.max(this.anchor[1], this.corner[1])];
  }

  private cellAt(target: EventTarget | null): [number, number] | null {
    const cell = (target as HTMLElement | null)?.closest?.('td');
    if (!cell || !this.element.contains(cell)) return null;
    const column = Number(cell.dataset.column);
    return [Number(cell.dataset.row), Math.max(column, this.firstSelectable)];
  }

  private paint(): void {
    const rect = this.rectangle();
    for (const cell of this.element.querySelectorAll<HTMLTableCellElement>('td')) {
      const r = Number(cell.dataset.row), c = Number(cell.dataset.column);
      const on = rect !== null && r >= rect[0] && r <= rect[2] && c >= rect[1] && c <= rect[3];
      cell.classList.toggle('selected', on);
    }
  }
}
