#include "ptkpage/PtkPictureSources.h"

namespace {

// The trimmed text between the two double quotes after the first "SRC" of the
// element that starts at column start of line first and ends with line last.
// The lines are read as one text, as a reader of the element sees them; the
// value's place is kept so that exactly it is rewritten, and not an equal
// text in front of it (a link to the same picture, for one).
PtkPictureSource findSourceValue(const QStringList& lines, int first, qsizetype start, int last)
{
    QString text;
    QList<qsizetype> offsets; // where each element line begins in text
    for (int i = first; i <= last; ++i) {
        offsets.append(text.size());
        text += i == first ? lines[i].mid(start) : lines[i];
    }

    PtkPictureSource found;
    const qsizetype key = text.indexOf(QLatin1String("SRC"), 0, Qt::CaseInsensitive);
    if (key <= 0)
        return found;
    // The character right after the key is the "=".
    const qsizetype open = text.indexOf(QLatin1Char('"'), key + 4);
    if (open < 0)
        return found;
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return found;
    const QString quoted = text.mid(open + 1, close - open - 1);
    found.value = quoted.trimmed();
    if (found.value.isEmpty())
        return found;

    qsizetype at = open + 1;
    while (quoted.at(at - open - 1).isSpace())
        ++at;
    const qsizetype end = at + found.value.size(); // one past the value
    for (int k = offsets.size() - 1; k >= 0; --k) {
        if (offsets[k] > at)
            continue;
        const qsizetype lineEnd = k + 1 < offsets.size() ? offsets[k + 1] : text.size();
        // A value broken over two lines cannot be rewritten in place.
        if (end <= lineEnd) {
            found.line = first + k;
            found.column = at - offsets[k] + (k == 0 ? start : 0);
        }
        break;
    }
    return found;
}

} // namespace

QStringList ReadPtkLines(const QByteArray& data)
{
    QStringList lines;
    const QStringList raw = QString::fromUtf8(data).split(QLatin1Char('\n'));
    for (QString line : raw) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

QList<PtkPictureSource> FindPtkPictureSources(const QStringList& lines)
{
    QList<PtkPictureSource> sources;
    const int count = int(lines.size());
    for (int i = 0; i < count; ++i) {
        const qsizetype start = lines[i].indexOf(QLatin1String("<IMG"), 0, Qt::CaseInsensitive);
        if (start < 0)
            continue;
        // The element runs to the first ">" after its "<IMG", on this line or
        // a later one; without one it runs to the end of the page, as the
        // page reader takes it.
        int last = i;
        qsizetype from = start;
        while (last < count && lines[last].indexOf(QLatin1Char('>'), from) < 0) {
            ++last;
            from = 0;
        }
        last = qMin(last, count - 1);

        PtkPictureSource source = findSourceValue(lines, i, start, last);
        i = last;
        if (!source.value.isEmpty())
            sources.append(source);
    }
    return sources;
}

void ReplacePtkPictureSource(QStringList& lines, const PtkPictureSource& source, const QString& replacement)
{
    if (source.line < 0 || source.line >= lines.size() || replacement == source.value)
        return;
    lines[source.line].replace(source.column, source.value.size(), replacement);
}
