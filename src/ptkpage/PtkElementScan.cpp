#include "ptkpage/PtkElementScan.h"

#include <algorithm>
#include <utility>

#include <QIODevice>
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

// Where line's text from start on ends without the white space after it.
qsizetype scanTrimmedEnd(const QString& line, qsizetype start)
{
    qsizetype end = line.size();
    while (end > start && line.at(end - 1).isSpace())
        --end;
    return end;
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
    explicit ScanRun(PtkLineSource& lines)
        : m_Lines(lines)
    {
    }

    QList<PtkElement> run()
    {
        int line = 0;
        qsizetype column = 0;
        while (const QString* current = m_Lines.lineAt(line)) {
            const QString segment = current->mid(column);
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
    // Finds the element that keyword starts at `at` of the segment that
    // begins at column of line, with the size of its text, and answers where
    // scanning goes on. Its text is built afterwards (PtkElementText), so that
    // a long element is built once at its size and not grown line by line.
    void element(const ScanKeyword& keyword, int line, qsizetype column, qsizetype at, int* nextLine,
                 qsizetype* nextColumn)
    {
        const QString& first = *m_Lines.lineAt(line);
        qsizetype start = column + at;
        if (keyword.kind == PtkElementKind::Head || keyword.kind == PtkElementKind::Comment) {
            // These take the whole trimmed line (of what is left of it).
            start = column;
            while (start < first.size() && first.at(start).isSpace())
                ++start;
        }
        const qsizetype firstEnd = scanTrimmedEnd(first, start);

        const bool feeds = keyword.kind == PtkElementKind::Link || keyword.kind == PtkElementKind::Annotation;
        const qsizetype separator = feeds ? 1 : 0;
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
            element.textSize = end;
            finish(element, line, start + end, nextLine, nextColumn);
            return;
        }
        element.textSize = firstText.size();
        if (feeds)
            rtf.feed(firstText);

        int j = line + 1;
        for (; const QString* next = m_Lines.lineAt(j); ++j) {
            const QString& text = *next;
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
                        finish(element, j - 1, m_Lines.lineAt(j - 1)->size(), nextLine, nextColumn);
                        *nextLine = j;
                        *nextColumn = 0;
                        return;
                    }
                    linkItemStarted = true;
                }
            }
            if (end >= 0) {
                const qsizetype stop = end + keyword.endMarker.size();
                element.textSize += separator + stop;
                finish(element, j, stop, nextLine, nextColumn);
                return;
            }
            element.textSize += separator + text.size();
        }
        finish(element, j - 1, m_Lines.lineAt(j - 1)->size(), nextLine, nextColumn);
        *nextLine = j;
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

    PtkLineSource& m_Lines;
    QList<PtkElement> m_Elements;
};

// The lines of a list, any of them at any time.
class ScanListLines : public PtkLineSource
{
public:
    explicit ScanListLines(const QStringList& lines)
        : m_Lines(lines)
    {
    }
    const QString* lineAt(int index) override
    {
        return index >= 0 && index < m_Lines.size() ? &m_Lines.at(index) : nullptr;
    }

private:
    const QStringList& m_Lines;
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

QList<PtkElement> ScanPtkElementPlaces(PtkLineSource& lines)
{
    return ScanRun(lines).run();
}

QString PtkElementText(PtkLineSource& lines, const PtkElement& element)
{
    const QString* first = lines.lineAt(element.firstLine);
    if (first == nullptr)
        return QString();
    // The first line without the white space it ends with, unless the
    // element ends on it before that; every later line whole, the last up to
    // where the element ends.
    qsizetype firstEnd = scanTrimmedEnd(*first, element.firstColumn);
    if (element.lastLine == element.firstLine)
        firstEnd = std::min(firstEnd, element.endColumn);
    const bool feeds = element.kind == PtkElementKind::Link || element.kind == PtkElementKind::Annotation;
    QString text;
    text.reserve(element.textSize);
    text.append(QStringView(*first).mid(element.firstColumn, firstEnd - element.firstColumn));
    for (int line = element.firstLine + 1; line <= element.lastLine; ++line) {
        const QString* next = lines.lineAt(line);
        if (next == nullptr)
            break;
        if (feeds)
            text.append(QLatin1Char('\n'));
        text.append(line == element.lastLine ? QStringView(*next).left(element.endColumn) : QStringView(*next));
    }
    return text;
}

QList<PtkElement> ScanPtkElements(const QStringList& lines)
{
    ScanListLines source(lines);
    QList<PtkElement> elements = ScanPtkElementPlaces(source);
    for (PtkElement& element : elements)
        element.text = PtkElementText(source, element);
    return elements;
}

PtkFileLines::PtkFileLines(QIODevice& file, bool latin1)
    : m_File(file)
    , m_Latin1(latin1)
{
    m_File.seek(0);
}

PtkFileLines::~PtkFileLines() = default;

const QString* PtkFileLines::lineAt(int index)
{
    while (index > m_Index && !m_AtEnd) {
        QString next;
        if (!readLine(&next)) {
            m_AtEnd = true;
            break;
        }
        m_Previous = std::move(m_Line);
        m_Line = std::move(next);
        ++m_Index;
    }
    if (index == m_Index)
        return &m_Line;
    if (index == m_Index - 1)
        return &m_Previous;
    // Only lines after the last one read are looked for further on.
    Q_ASSERT(index > m_Index);
    return nullptr;
}

bool PtkFileLines::decodeError() const
{
    return m_Decoder.hasError();
}

bool PtkFileLines::readLine(QString* line)
{
    for (;;) {
        const QByteArray bytes = m_File.readLine();
        if (bytes.isEmpty())
            return false;
        // One decoder for the whole file, as the text decoded at once: a
        // byte order mark is skipped at its start only.
        *line = m_Latin1 ? QString::fromLatin1(bytes) : m_Decoder.decode(bytes);
        if (line->endsWith(QLatin1Char('\n')))
            line->chop(1);
        while (line->endsWith(QLatin1Char('\r')))
            line->chop(1);
        if (!line->isEmpty())
            return true;
    }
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
