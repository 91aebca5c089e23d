// Scans arbitrary text as a free-form page file for the pictures it names,
// as a copy of the page does, and rewrites each value that can be rewritten
// in place to its bare file name (the text after the last "/"). Checks that
// every place found holds its value, that a rescan finds the same pictures
// with the rewritten ones now bare, and that a second rewrite changes nothing.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "FuzzSupport.h"
#include "ptkpage/PtkPictureSources.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

QString bareName(const QString& value)
{
    return value.mid(value.lastIndexOf(QLatin1Char('/')) + 1);
}

// Whether the bare name can stand for the value and leave the page read the
// same: it is a value of its own (not empty, nothing trimmed from it), and the
// folder part it drops holds no "<" or ">", of which the reader's keywords and
// end markers are made, nor "IDBODY", which keeps an annotation's keyword on
// its line from starting an element.
bool keepsPageShape(const PtkPictureSource& source)
{
    const QString bare = bareName(source.value);
    const QString dropped = source.value.left(source.value.size() - bare.size());
    return source.line >= 0 && !bare.isEmpty() && bare == bare.trimmed() && !dropped.contains(QLatin1Char('>'))
           && !dropped.contains(QLatin1Char('<'))
           && !dropped.contains(QLatin1String("IDBODY"), Qt::CaseInsensitive);
}

void checkPlaces(const QStringList& lines, const QList<PtkPictureSource>& sources)
{
    for (const PtkPictureSource& source : sources) {
        require(!source.value.isEmpty() && source.value == source.value.trimmed(), "a value is trimmed and not empty",
                [&] { return shown(source.value); });
        if (source.line < 0)
            continue;
        require(source.line < lines.size() && source.column >= 0, "a place lies inside the page");
        require(lines.at(source.line).mid(source.column, source.value.size()) == source.value,
                "the place found holds the value",
                [&] { return shown(lines.at(source.line)) + QLatin1Char(' ') + shown(source.value); });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList original = ReadPtkLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (const QString& line : original)
        require(!line.isEmpty() && !line.contains(QLatin1Char('\n')), "lines are whole and not empty",
                [&] { return shown(line); });

    const QList<PtkPictureSource> sources = FindPtkPictureSources(original);
    checkPlaces(original, sources);

    // Values are rewritten as a copy does: in page order, on the lines of
    // the one scan; a value whose bare name would change the page's shape is
    // left as it is.
    QStringList lines = original;
    QList<bool> rewritten;
    QStringList replacements;
    for (const PtkPictureSource& source : sources) {
        rewritten.append(keepsPageShape(source));
        replacements << (rewritten.last() ? bareName(source.value) : source.value);
        if (!rewritten.last() && source.line < 0) {
            QStringList unchanged = lines;
            ReplacePtkPictureSources(unchanged, {source}, {bareName(source.value)});
            require(unchanged == lines, "a value broken over two lines is left as it is");
        }
    }
    ReplacePtkPictureSources(lines, sources, replacements);

    const QList<PtkPictureSource> again = FindPtkPictureSources(lines);
    require(again.size() == sources.size(), "a rewrite keeps the number of pictures",
            [&] { return QString::number(sources.size()) + QStringLiteral(" then ") + QString::number(again.size()); });
    checkPlaces(lines, again);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString expected = rewritten.at(i) ? bareName(sources.at(i).value) : sources.at(i).value;
        require(again.at(i).value == expected, "a rewritten value reads back bare, the others unchanged",
                [&] { return shown(again.at(i).value) + QStringLiteral(" for ") + shown(expected); });
        require(again.at(i).line == sources.at(i).line, "a rewrite keeps each picture on its line");
    }

    QStringList twice = lines;
    QStringList bareAgain;
    for (const PtkPictureSource& source : again)
        bareAgain << (keepsPageShape(source) ? bareName(source.value) : source.value);
    ReplacePtkPictureSources(twice, again, bareAgain);
    require(twice == lines, "a second rewrite changes nothing");
    return 0;
}
