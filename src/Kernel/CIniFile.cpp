#include "Kernel/CIniFile.h"

#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>

#include "Kernel/AtomicFile.h"

namespace {

const QChar Separator = QLatin1Char(';');
const QChar Equals = QLatin1Char('=');

// Starts an escape inside a written value (see CIniFile::EscapedValue).
const QChar EscapeMark = QChar(0x10);

// Reads every line as QTextStream::readLine gives it, without its line end;
// false when the file cannot be read in full. Files the program writes are
// UTF-8; a file that is not (edited by hand in an older encoding) is read as
// Latin-1, so every byte keeps a character and a rewrite loses nothing.
bool readLines(const QString& file, QStringList& lines)
{
    if (file.isEmpty())
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;

    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QString::fromLatin1(bytes);
    QTextStream stream(&text, QIODevice::ReadOnly);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return true;
}

void createFile(const QString& file)
{
    if (file.isEmpty())
        return;
    // The whole missing folder path is made, so a setting is never lost
    // because a parent folder did not exist yet.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return;
    QFile out(file);
    if (out.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        out.close();
}

// The opening common to the readers: false means they give their not-found
// answer. A missing file is created empty.
bool readForLookup(const QString& file, QStringList& lines)
{
    if (file.isEmpty())
        return false;
    if (!QFileInfo::exists(file)) {
        createFile(file);
        return false;
    }
    return readLines(file, lines);
}

// The lines a write starts from. False when the write must not go ahead: a
// file that exists but cannot be read in full would lose its other entries
// when rewritten from what little was read.
bool readForRewrite(const QString& file, QStringList& lines)
{
    if (file.isEmpty())
        return false;
    if (!QFileInfo::exists(file)) {
        createFile(file);
        return true;
    }
    QStringList all;
    if (!readLines(file, all))
        return false;
    for (const QString& line : std::as_const(all)) {
        if (!line.isEmpty())
            lines.append(line);
    }
    return true;
}

// Replaces the file in one step: a failed write leaves the old file as it was.
bool writeLines(const QString& file, const QStringList& lines)
{
    QByteArray data;
    // The reader takes a byte order mark at the start for no character, so a
    // first line that starts with U+FEFF keeps it only behind a mark.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        data += "\xEF\xBB\xBF";
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    return WriteFileAtomically(file, data);
}

bool isHeader(const QString& line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

QString headerName(const QString& line)
{
    return line.mid(1, line.size() - 2);
}

// The readers' section: the line after the first header whose name is the
// trimmed section name, compared exactly; -1 when there is none.
qsizetype sectionBodyForLookup(const QStringList& lines, const QString& section)
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isHeader(lines.at(i)) && headerName(lines.at(i)) == wanted)
            return i + 1;
    }
    return -1;
}

// The key of an entry line (or of a section write's item): its text before
// the first "=", trimmed; null when it has no "=".
QString keyOf(const QString& line)
{
    const qsizetype pos = line.indexOf(Equals);
    return pos < 0 ? QString() : line.left(pos).trimmed();
}

// The line of key in the section's lines from begin on, up to the next
// header; -1 when there is none, or when the key is blank. end receives
// where the section ends.
qsizetype entryOf(const QStringList& lines, qsizetype begin, const QString& key, qsizetype& end)
{
    const QString wanted = key.trimmed();
    qsizetype found = -1;
    for (end = begin; end < lines.size() && !isHeader(lines.at(end)); ++end) {
        if (found < 0 && !wanted.isEmpty() && !lines.at(end).isEmpty() && keyOf(lines.at(end)) == wanted)
            found = end;
    }
    return found;
}

// The readers' entry: the line of the key in the readers' section.
bool lookUpValue(const QStringList& lines, const QString& section, const QString& key, QString& value)
{
    const qsizetype begin = sectionBodyForLookup(lines, section);
    qsizetype end = 0;
    const qsizetype line = begin < 0 ? -1 : entryOf(lines, begin, key, end);
    if (line < 0)
        return false;
    value = CIniFile::UnescapedValue(lines.at(line).mid(lines.at(line).indexOf(Equals) + 1));
    return true;
}

// The writers' section: opened by the first line that contains "[section]"
// anywhere, letter case ignored. Gives the line after it; -1 when there is
// none.
qsizetype sectionBodyForRewrite(const QStringList& lines, const QString& section)
{
    const QString pattern = QLatin1Char('[') + section + QLatin1Char(']');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(pattern, Qt::CaseInsensitive))
            return i + 1;
    }
    return -1;
}

// The steps of both string writers, which differ only in where they find
// the section. A blank key is refused: no reader would ever find its line.
int writeValue(const QString& section, const QString& key, const QString& value, const QString& file,
               qsizetype (*sectionBody)(const QStringList&, const QString&))
{
    QStringList lines;
    if (key.trimmed().isEmpty() || !readForRewrite(file, lines))
        return 0;
    const QString entry = key + Equals + CIniFile::EscapedValue(value);
    const qsizetype begin = sectionBody(lines, section);
    if (begin < 0) {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    } else {
        qsizetype end = 0;
        const qsizetype line = entryOf(lines, begin, key, end);
        if (line >= 0)
            lines[line] = entry;
        else
            lines.insert(end, entry);
    }
    return writeLines(file, lines) ? 1 : 0;
}

// Cuts "k1=v1;k2=v2" into its items; the text after the last ";" is an item
// even when empty. A ";" in front does not cut.
QStringList splitEntries(const QString& entries)
{
    if (entries.isEmpty())
        return {};
    if (entries.startsWith(Separator))
        return {entries};
    return entries.split(Separator);
}

} // namespace

// A value is one line of the file: a line break in it would cut it short and
// make its rest read as a line of its own (another key, a section header).
// So a line break is written as DLE (data link escape, U+0010) and a letter,
// "n" for LF and "r" for CR, and a DLE as two. A backslash would be the usual
// mark, but values already stored hold backslashes ("C:\new\album.opf",
// "\\server\share") and would then read back changed; no text the program
// stores (names typed into a field, file paths) holds a control character in
// practice, so every value written before reads as it did. Every other
// character is written as before, and a DLE that starts no escape reads as
// itself.
QString CIniFile::EscapedValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == EscapeMark) {
            out += EscapeMark;
            out += c == QLatin1Char('\n') ? QLatin1Char('n') : c == QLatin1Char('\r') ? QLatin1Char('r') : c;
        } else {
            out += c;
        }
    }
    return out;
}

QString CIniFile::UnescapedValue(const QString& text)
{
    if (!text.contains(EscapeMark))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (text.at(i) != EscapeMark) {
            out += text.at(i);
        } else if (next == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            ++i;
        } else if (next == QLatin1Char('r')) {
            out += QLatin1Char('\r');
            ++i;
        } else if (next == EscapeMark) {
            out += EscapeMark;
            ++i;
        } else {
            out += EscapeMark;
        }
    }
    return out;
}

int CIniFile::GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                      QString& result, const QString& file) const
{
    result = defaultValue;
    QStringList lines;
    QString value;
    if (readForLookup(file, lines) && lookUpValue(lines, section, key, value))
        result = value;
    return int(result.size());
}

int CIniFile::GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                                   const QString& file) const
{
    QStringList lines;
    QString value;
    if (!readForLookup(file, lines) || !lookUpValue(lines, section, key, value) || value.isEmpty())
        return defaultValue;
    return value.toInt(nullptr, 10);
}

int CIniFile::GetPrivateProfileSection(const QString& section, QString& keys, const QString& file) const
{
    QStringList lines;
    if (!readForLookup(file, lines))
        return 0;
    qsizetype i = sectionBodyForLookup(lines, section);
    if (i < 0)
        return 0;

    bool collected = false;
    QStringList names;
    for (; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (isHeader(line))
            break;
        collected = true;
        const QString name = keyOf(line);
        if (!name.isEmpty())
            names.append(name);
    }
    if (!collected)
        return 0;
    keys = names.join(Separator);
    return int(keys.size());
}

int CIniFile::GetPrivateProfileSectionNames(QString& names, const QString& file) const
{
    QStringList lines;
    if (!readForLookup(file, lines))
        return 0;
    QStringList found;
    for (const QString& line : std::as_const(lines)) {
        if (isHeader(line))
            found.append(headerName(line));
    }
    const QString joined = found.join(Separator);
    if (joined.isEmpty())
        return 0;
    names = joined;
    return int(names.size());
}

int CIniFile::SectionExists(const QString& section, const QString& file) const
{
    QString names;
    GetPrivateProfileSectionNames(names, file);
    return !names.isEmpty() && !section.isEmpty() && names.contains(section) ? 1 : 0;
}

int CIniFile::WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                        const QString& file) const
{
    return writeValue(section, key, value, file, &sectionBodyForRewrite);
}

int CIniFile::WritePrivateProfileSection(const QString& section, const QString& entries, const QString& file) const
{
    QStringList lines;
    if (!readForRewrite(file, lines))
        return 0;

    QStringList items = splitEntries(entries);
    for (QString& item : items)
        item = EscapedValue(item);
    std::vector<bool> placed(size_t(items.size()), false);
    const qsizetype begin = sectionBodyForRewrite(lines, section);
    qsizetype end = begin;
    if (begin >= 0) {
        for (; end < lines.size() && !isHeader(lines.at(end)); ++end) {
            const QString lineKey = keyOf(lines.at(end));
            for (qsizetype j = 0; j < items.size(); ++j) {
                const QString key = keyOf(items.at(j));
                if (!placed[size_t(j)] && !key.isEmpty() && key == lineKey) {
                    lines[end] = items.at(j);
                    placed[size_t(j)] = true;
                    break;
                }
            }
        }
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        end = lines.size();
    }

    QStringList rest;
    for (qsizetype j = 0; j < items.size(); ++j) {
        if (!placed[size_t(j)])
            rest.append(items.at(j));
    }
    for (qsizetype j = 0; j < rest.size(); ++j)
        lines.insert(end + j, rest.at(j));
    return writeLines(file, lines) ? 1 : 0;
}

int CIniFile::WriteProfileValue(const QString& section, const QString& key, const QString& value,
                                const QString& file) const
{
    return writeValue(section, key, value, file, &sectionBodyForLookup);
}

void CIniFile::ReadProfileToBuffer(const QString& file, QStringList& lines) const
{
    QStringList all;
    if (!readLines(file, all))
        return;
    for (const QString& line : std::as_const(all)) {
        if (!line.isEmpty())
            lines.append(line);
    }
}

void CIniFile::CreateIniFile(const QString& file) const
{
    createFile(file);
}
