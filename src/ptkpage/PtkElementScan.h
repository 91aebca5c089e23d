#ifndef BREVADO_PTKPAGE_PTKELEMENTSCAN_H
#define BREVADO_PTKPAGE_PTKELEMENTSCAN_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

// Finding the elements of a free-form page file. The file looks like markup
// but is read by keywords: each line (or what is left of a line after an
// element ended on it) starts at most one element, the first of "<!--",
// "<HEAD>", "<A", "<IMG", "<DIV" (any case) that it holds; the element runs
// to its end marker ("-->", "</HEAD>", "</A>", ">", "</DIV"), on this line or
// a later one. A page reader and a page copy both go through this one scan,
// so that they always agree on what a page holds.

enum class PtkElementKind { Comment, Head, Link, Picture, Annotation };

struct PtkElement
{
    PtkElementKind kind = PtkElementKind::Comment;
    // The element's text: its first line from the keyword on (the head's
    // whole trimmed line), the lines after it as they stand, up to and with
    // the end marker; joined with line feeds for links and annotations and
    // without separator otherwise.
    QString text;
    // Where the text begins and ends in the lines: line and column of its
    // first character, and line and column one past its last.
    int firstLine = 0;
    qsizetype firstColumn = 0;
    int lastLine = 0;
    qsizetype endColumn = 0;
    // The length of the text.
    qsizetype textSize = 0;
};

// The non-empty lines of a page file as the scan asks for them: by index,
// counting from 0; null past the last line.
class PtkLineSource
{
public:
    virtual ~PtkLineSource() = default;
    virtual const QString* lineAt(int index) = 0;
};

// The lines of a page file read from the file one after another, so that the
// file's text is never held whole: a line is answered while it is the last
// one read or the one before it, and none before those is asked for again.
// Lines are those ReadPtkLines gives, decoded as UTF-8 or, when latin1, as
// Latin-1; decodeError tells whether the bytes read so far were not UTF-8.
// Reads from the start of file, which stays open and must not be read
// otherwise meanwhile.
class PtkFileLines : public PtkLineSource
{
public:
    PtkFileLines(QIODevice& file, bool latin1);
    ~PtkFileLines() override;
    PtkFileLines(const PtkFileLines&) = delete;
    PtkFileLines& operator=(const PtkFileLines&) = delete;

    const QString* lineAt(int index) override;
    bool decodeError() const;

private:
    bool readLine(QString* line);

    QIODevice& m_File;
    const bool m_Latin1;
    QStringDecoder m_Decoder{QStringDecoder::Utf8};
    int m_Index = -1;
    QString m_Line;
    QString m_Previous;
    bool m_AtEnd = false;
};

// The elements of the page, in file order. An element whose end marker is
// missing ends before the next line that starts an element (lines of an
// annotation's RTF text never do; the picture or annotation of a link may
// start on the line after the link's opening), or at the end of the page.
// Text after an end marker is scanned again, so an element that follows
// another on its line is read too. An annotation whose first line holds
// "IDBODY" starts nothing.
QList<PtkElement> ScanPtkElements(const QStringList& lines);

// The elements of the page as ScanPtkElements finds them, each with its
// place and the size of its text but without the text.
QList<PtkElement> ScanPtkElementPlaces(PtkLineSource& lines);

// The text of an element found in these lines, built at its size. The lines
// of a source read from a file are asked for from the element's first line
// on, so the elements' texts are built in file order.
QString PtkElementText(PtkLineSource& lines, const PtkElement& element);

// Where name stands in text as a name of its own, from from on: not inside
// a longer name (so "WIDTH" is not found in "3D-WIDTH", nor "SRC" in
// "RTFSRC" or in a path), and followed, white space allowed, by one of
// followers ("=" for an attribute, ":" for a style entry or a head value),
// which is put into follower; a name followed by "=" stands outside quoted
// values. -1 when the name does not stand so. Names are found in any case.
qsizetype PtkFindName(const QString& text, const QString& name, QLatin1String followers, QChar* follower,
                      qsizetype from = 0);

// Where the quoted value of the attribute name stands (from from on), white
// space inside the quotes left out; false without a value.
bool PtkFindAttributeValue(const QString& text, const QString& name, qsizetype from, qsizetype* start,
                           qsizetype* length);

// The page file's text: UTF-8, or Latin-1 when the bytes are not valid
// UTF-8 (an older page written in an 8-bit encoding), so no byte is lost.
QString DecodePtkText(const QByteArray& data);

// The page file's non-empty lines, line ends (LF or CR LF) removed and white
// space kept.
QStringList ReadPtkLines(const QByteArray& data);

#endif
