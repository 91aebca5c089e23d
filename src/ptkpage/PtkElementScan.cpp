#include "ptkpage/PtkElementScan.h"

#include <QStringDecoder>

namespace {

struct ScanKeyword
{
    PtkElementKind kind;
    QLatin1String keyword;
    QLatin1String endMarker;
};

// In the order in which a line is tested: the first that a line holds wins.
const ScanKeyword scanKeywords[] = {
    {PtkElementKind::Comment, QLatin1String("<!--"), QLatin1String("-->")},
    {PtkElementKind::Head, QLatin1String("<HEAD>"), QLatin1String("</HEAD>")},
    {PtkElementKind::Link, QLatin1String("<A"), QLatin1String("</A>")},
    {PtkElementKind::Picture, QLatin1String("<IMG"), QLatin1String(">")},
    {PtkElementKind::Annotation, QLatin1String("<DIV"), QLatin1String("</DIV")},
};

const QLatin1String scanRtfOpen("<RTF>");
const QLatin1String scanRtfClose("</RTF>");

qsizetype scanFind(const QString& text, QLatin1String what, qsizetype from = 0)
{
    return text.indexOf(what, from, Qt::CaseInsensitive);
}

// Where an element's keyword stands in text. The head's "url<" opens a
// background picture's name, which may read like a keyword
// ("url<IMG_0001.JPG>", "url<autumn.jpg>"): no element starts there.
qsizetype scanFindKeyword(const QString& text, QLatin1String keyword, qsizetype from = 0)
{
    const QLatin1String nameOpener("url");
    for (qsizetype at = scanFind(text, keyword, from); at >= 0; at = scanFind(text, keyword, at + 1)) {
        if (at < nameOpener.size()
            || QStringView(text).mid(at - nameOpener.size(), nameOpener.size()).compare(nameOpener, Qt::CaseInsensitive)
                   != 0)
            return at;
    }
    return -1;
}

bool scanIsIdBodyAnnotation(const QString& segment)
{
    return scanFind(segment, QLatin1String("IDBODY")) >= 0;
}

// The element a piece of a line starts: the first keyword, in test order,
// that it holds; null when none (an annotation marked "IDBODY" counts as
// none).
const ScanKeyword* scanStartOf(const QString& segment, qsizetype* at)
{
    for (const ScanKeyword& keyword : scanKeywords) {
        const qsizetype found = scanFindKeyword(segment, keyword.keyword);
        if (found < 0)
            continue;
        if (keyword.kind == PtkElementKind::Annotation && scanIsIdBodyAnnotation(segment))
            return nullptr;
        *at = found;
        return &keyword;
    }
    return nullptr;
}

// Where the earliest keyword of a line that starts an element stands; -1
// when the line starts none. kind tells which keyword it is.
qsizetype scanEarliestStart(const QString& line, PtkElementKind* kind)
{
    qsizetype dummy = 0;
    if (scanStartOf(line, &dummy) == nullptr)
        return -1;
    qsizetype earliest = -1;
    for (const ScanKeyword& keyword : scanKeywords) {
        const qsizetype found = scanFindKeyword(line, keyword.keyword);
        if (found >= 0 && (earliest < 0 || found < earliest)) {
            earliest = found;
            *kind = keyword.kind;
        }
    }
    return earliest;
}

// Follows the RTF block of an annotation through the lines of an element.
// Lines of RTF text are the user's own text and never start an element.
class ScanRtfState
{
public:
    // Whether the line lies (partly) in the RTF block; updates the state to
    // the line's end.
    bool feed(const QString& line)
    {
        bool touched = m_Inside;
        qsizetype from = 0;
        for (;;) {
            if (!m_Inside) {
                const qsizetype open = scanFind(line, scanRtfOpen, from);
                if (open < 0)
                    return touched;
                m_Inside = touched = true;
                from = open + scanRtfOpen.size();
            } else {
                const qsizetype close = scanFind(line, scanRtfClose, from);
                if (close < 0)
                    return true;
                m_Inside = false;
                from = close + scanRtfClose.size();
            }
        }
    }

private:
    bool m_Inside = false;
};

class ScanRun
{
public:
    explicit ScanRun(const QStringList& lines)
        : m_Lines(lines)
    {
    }

    QList<PtkElement> run()
    {
        const int count = int(m_Lines.size());
        int line = 0;
        qsizetype column = 0;
        while (line < count) {
            const QString segment = m_Lines[line].mid(column);
            qsizetype at = 0;
            const ScanKeyword* keyword = scanStartOf(segment, &at);
            if (keyword == nullptr) {
                ++line;
                column = 0;
                continue;
            }
            element(*keyword, line, column, at, &line, &column);
        }
        return m_Elements;
    }

private:
    // Collects the element that keyword starts at `at` of the segment that
    // begins at column of line, and answers where scanning goes on.
    void element(const ScanKeyword& keyword, int line, qsizetype column, qsizetype at, int* nextLine,
                 qsizetype* nextColumn)
    {
        const QString& first = m_Lines[line];
        qsizetype start = column + at;
        if (keyword.kind == PtkElementKind::Head || keyword.kind == PtkElementKind::Comment) {
            // These take the whole trimmed line (of what is left of it).
            start = column;
            while (start < first.size() && first.at(start).isSpace())
                ++start;
        }
        qsizetype firstEnd = first.size();
        while (firstEnd > start && first.at(firstEnd - 1).isSpace())
            --firstEnd;

        const bool feeds = keyword.kind == PtkElementKind::Link || keyword.kind == PtkElementKind::Annotation;
        const QString separator = feeds ? QStringLiteral("\n") : QString();
        const QString firstText = first.mid(start, firstEnd - start);

        PtkElement element;
        element.kind = keyword.kind;
        element.firstLine = line;
        element.firstColumn = start;

        ScanRtfState rtf;
        // A link's picture or annotation may start on a line of its own.
        bool linkItemStarted = false;
        if (keyword.kind == PtkElementKind::Link) {
            const QString afterKeyword = firstText.mid(column + at - start + keyword.keyword.size());
            linkItemStarted = scanFindKeyword(afterKeyword, QLatin1String("<IMG")) >= 0
                              || scanFindKeyword(afterKeyword, QLatin1String("<DIV")) >= 0;
        }

        // The end marker is looked for after the keyword only.
        const qsizetype keywordEnd = column + at - start + keyword.keyword.size();
        const qsizetype marker = scanFind(firstText, keyword.endMarker, keywordEnd);
        if (marker >= 0) {
            const qsizetype end = marker + keyword.endMarker.size();
            element.text = firstText.left(end);
            finish(element, line, start + end, nextLine, nextColumn);
            return;
        }
        element.text = firstText;
        if (feeds)
            rtf.feed(firstText);

        const int count = int(m_Lines.size());
        for (int j = line + 1; j < count; ++j) {
            const QString& text = m_Lines[j];
            const bool rtfLine = feeds && rtf.feed(text);
            const qsizetype end = scanFind(text, keyword.endMarker);
            if (!rtfLine) {
                PtkElementKind startKind = PtkElementKind::Comment;
                const qsizetype startsAt = scanEarliestStart(text, &startKind);
                if (startsAt >= 0 && (end < 0 || startsAt < end)) {
                    const bool linkItem = keyword.kind == PtkElementKind::Link && !linkItemStarted
                                          && (startKind == PtkElementKind::Picture
                                              || startKind == PtkElementKind::Annotation);
                    if (!linkItem) {
                        // The next element starts here: this one ends with
                        // the line before.
                        finish(element, j - 1, m_Lines[j - 1].size(), nextLine, nextColumn);
                        *nextLine = j;
                        *nextColumn = 0;
                        return;
                    }
                    linkItemStarted = true;
                }
            }
            if (end >= 0) {
                const qsizetype stop = end + keyword.endMarker.size();
                element.text += separator + text.left(stop);
                finish(element, j, stop, nextLine, nextColumn);
                return;
            }
            element.text += separator + text;
        }
        finish(element, count - 1, m_Lines[count - 1].size(), nextLine, nextColumn);
        *nextLine = count;
        *nextColumn = 0;
    }

    void finish(PtkElement& element, int lastLine, qsizetype endColumn, int* nextLine, qsizetype* nextColumn)
    {
        element.lastLine = lastLine;
        element.endColumn = endColumn;
        m_Elements.append(element);
        *nextLine = lastLine;
        *nextColumn = endColumn;
    }

    const QStringList& m_Lines;
    QList<PtkElement> m_Elements;
};

} // namespace

namespace {

bool scanIsNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

} // namespace

qsizetype PtkFindName(const QString& text, const QString& name, QLatin1String followers, QChar* follower,
                      qsizetype from)
{
    if (name.isEmpty())
        return -1;
    for (qsizetype at = text.indexOf(name, from, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        if (at > 0 && scanIsNameCharacter(text.at(at - 1)))
            continue;
        qsizetype next = at + name.size();
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (next >= text.size() || !followers.contains(text.at(next)))
            continue;
        // An attribute's name never stands inside another attribute's quoted
        // value (a path may read "FRAME=").
        if (text.at(next) == QLatin1Char('=') && QStringView(text).left(at).count(QLatin1Char('"')) % 2 != 0)
            continue;
        *follower = text.at(next);
        return at;
    }
    return -1;
}

bool PtkFindAttributeValue(const QString& text, const QString& name, qsizetype from, qsizetype* start,
                           qsizetype* length)
{
    QChar follower;
    const qsizetype at = PtkFindName(text, name, QLatin1String("="), &follower, from);
    if (at < 0)
        return false;
    const qsizetype open = text.indexOf(QLatin1Char('"'), text.indexOf(QLatin1Char('='), at) + 1);
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return false;
    qsizetype first = open + 1;
    qsizetype last = close;
    while (first < last && text.at(first).isSpace())
        ++first;
    while (last > first && text.at(last - 1).isSpace())
        --last;
    if (first == last)
        return false;
    *start = first;
    *length = last - first;
    return true;
}

QList<PtkElement> ScanPtkElements(const QStringList& lines)
{
    return ScanRun(lines).run();
}

QString DecodePtkText(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return QString::fromLatin1(data);
    return text;
}

QStringList ReadPtkLines(const QByteArray& data)
{
    QStringList lines;
    const QStringList raw = DecodePtkText(data).split(QLatin1Char('\n'));
    for (QString line : raw) {
        // Every carriage return that ends the line: a line of nothing but
        // them is an empty line, which the page writer never writes.
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}
