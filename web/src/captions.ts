// Every caption on the page remembers its Japanese text and where its
// translation comes from, so a change of language rewrites them all: the
// window's page captions through the desktop's translation, the core's texts
// (model names, rho, written by the settings display) through the core's rule.
import { language, onLanguage, tr } from './texts';

export const core_context = 'Core';
let translateCore: (text: string) => string = (text) => text;

export function setCoreTranslator(translate: (text: string, lang: 'ja' | 'en') => string): void {
  translateCore = (text) => translate(text, language());
}

export function coreText(text: string): string {
  return translateCore(text);
}

function render(element: HTMLElement): void {
  const context = element.dataset.ctx!;
  const source = element.dataset.src!;
  const text = context === core_context ? translateCore(source) : tr(context, source);
  if (element instanceof HTMLInputElement) element.placeholder = text;
  else element.textContent = text;
}

// Gives the element its caption now and after every change of language.
export function caption<T extends HTMLElement>(element: T, context: string, source: string): T {
  element.dataset.ctx = context;
  element.dataset.src = source;
  element.classList.add('caption');
  render(element);
  return element;
}

onLanguage(() => {
  for (const element of document.querySelectorAll<HTMLElement>('.caption')) render(element);
});
