#include "ptkpage/PtkPictureSources.h"

namespace {

// The SRC value of the element, found after position from as the page
// reader finds it.
// The element's lines are read as one text, and the value's place is kept so
// that exactly it is rewritten, and not an equal text in front of it (a link
// to the same picture, for one).
PtkPictureSource findSourceValue(const QStringList& lines, const PtkElement& element, qsizetype from)
{
    QString text;
    QList<qsizetype> offsets; // where each element line begins in text
    for (int i = element.firstLine; i <= element.lastLine; ++i) {
        offsets.append(text.size());
        const qsizetype begin = i == element.firstLine ? element.firstColumn : 0;
        const qsizetype end = i == element.lastLine ? element.endColumn : lines[i].size();
        text += lines[i].mid(begin, end - begin);
    }

    PtkPictureSource found;
    qsizetype at = 0;
    qsizetype size = 0;
    if (!PtkFindAttributeValue(text, QStringLiteral("SRC"), from, &at, &size))
        return found;
    found.value = text.mid(at, size);
    const qsizetype end = at + size; // one past the value
    for (int k = int(offsets.size()) - 1; k >= 0; --k) {
        if (offsets[k] > at)
            continue;
        const qsizetype lineEnd = k + 1 < offsets.size() ? offsets[k + 1] : text.size();
        // A value broken over two lines cannot be rewritten in place.
        if (end <= lineEnd) {
            found.line = element.firstLine + k;
            found.column = at - offsets[k] + (k == 0 ? element.firstColumn : 0);
        }
        break;
    }
    return found;
}

// Where the picture of a link element begins in its text, as the page reader
// takes it: after the opening tag, when what follows holds "<IMG"; -1 when
// the link holds no picture.
qsizetype linkPictureStart(const QString& text)
{
    const qsizetype tagEnd = text.indexOf(QLatin1Char('>'));
    const qsizetype rest = tagEnd > 0 ? tagEnd + 1 : 0;
    return text.indexOf(QLatin1String("<IMG"), rest, Qt::CaseInsensitive) >= 0 ? rest : -1;
}

} // namespace

QList<PtkPictureSource> FindPtkPictureSources(const QStringList& lines)
{
    QList<PtkPictureSource> sources;
    for (const PtkElement& element : ScanPtkElements(lines)) {
        qsizetype from = -1;
        if (element.kind == PtkElementKind::Picture)
            from = 0;
        else if (element.kind == PtkElementKind::Link)
            from = linkPictureStart(element.text);
        if (from < 0)
            continue;
        // The element text joins a link's lines with line feeds that the
        // lines do not hold; the value is looked for in the lines themselves.
        const qsizetype lineFeeds = element.text.left(from).count(QLatin1Char('\n'));
        PtkPictureSource source = findSourceValue(lines, element, from - lineFeeds);
        if (!source.value.isEmpty())
            sources.append(source);
    }
    return sources;
}

void ReplacePtkPictureSources(QStringList& lines, const QList<PtkPictureSource>& sources,
                              const QStringList& replacements)
{
    for (qsizetype i = qMin(sources.size(), replacements.size()) - 1; i >= 0; --i) {
        const PtkPictureSource& source = sources.at(i);
        if (source.line < 0 || source.line >= lines.size() || replacements.at(i) == source.value)
            continue;
        lines[source.line].replace(source.column, source.value.size(), replacements.at(i));
    }
}
