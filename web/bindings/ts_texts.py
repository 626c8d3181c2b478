"""The window's English translation (Qt Linguist .ts) as a C++ table of
(context, source, translation) for the bindings and as JSON for the page:
{context: {source: translation}}. Unfinished or empty translations are left out."""
import json
import sys
import xml.etree.ElementTree as ET


def c_string(text):
    return '"' + ''.join('\\%03o' % b if b >= 0x80 or b < 0x20 or b in b'"\\?' else chr(b)
                         for b in text.encode('utf-8')) + '"'


def main(ts_path, header_path, json_path):
    texts = {}
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            translation = message.find('translation')
            if translation is None or translation.get('type') in ('unfinished', 'obsolete', 'vanished'):
                continue
            if not translation.text:
                continue
            texts.setdefault(name, {})[message.findtext('source')] = translation.text
    with open(header_path, 'w', encoding='utf-8') as header:
        header.write('// Generated from ui/translations/tavrel_en.ts by web/bindings/ts_texts.py.\n')
        for context, pairs in texts.items():
            for source, translation in pairs.items():
                header.write('{%s, %s, %s},\n' % (c_string(context), c_string(source), c_string(translation)))
    with open(json_path, 'w', encoding='utf-8') as out:
        json.dump(texts, out, ensure_ascii=False, indent=1, sort_keys=True)
        out.write('\n')


if __name__ == '__main__':
    main(*sys.argv[1:])
