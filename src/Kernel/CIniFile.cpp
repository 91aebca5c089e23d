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

// The readers' entry: the first line of the section containing key + "=".
bool lookUpValue(const QStringList& lines, const QString& section, const QString& key, QString& value)
{
    qsizetype i = sectionBodyForLookup(lines, section);
    if (i < 0)
        return false;
    const QString pattern = key + Equals;
    for (; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty())
            continue;
        if (isHeader(line))
            return false;
        if (line.contains(pattern)) {
            value = CIniFile::UnescapedValue(line.mid(line.lastIndexOf(Equals) + 1));
            return true;
        }
    }
    return false;
}

// The key of an entry line for the exact-key calls: its text before the
// first "=", trimmed; null when the line has no "=".
QString exactKeyOf(const QString& line)
{
    const qsizetype pos = line.indexOf(Equals);
    return pos < 0 ? QString() : line.left(pos).trimmed();
}

// The line of the exact key in the section's lines from begin on, up to the
// next header; -1 when there is none. end receives where the section ends.
qsizetype exactEntry(const QStringList& lines, qsizetype begin, const QString& key, qsizetype& end)
{
    qsizetype found = -1;
    for (end = begin; end < lines.size() && !isHeader(lines.at(end)); ++end) {
        if (found < 0 && !lines.at(end).isEmpty() && exactKeyOf(lines.at(end)) == key)
            found = end;
    }
    return found;
}

// The writers' section: opened by the first line that contains "[section]"
// anywhere, letter case ignored, and ended by the next header line. Gives
// the range [begin, end) of the section's lines; false when not found.
bool sectionForRewrite(const QStringList& lines, const QString& section, qsizetype& begin, qsizetype& end)
{
    const QString pattern = QLatin1Char('[') + section + QLatin1Char(']');
    begin = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(pattern, Qt::CaseInsensitive)) {
            begin = i + 1;
            break;
        }
    }
    if (begin < 0)
        return false;
    end = begin;
    while (end < lines.size() && !isHeader(lines.at(end)))
        ++end;
    return true;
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

// "key=" of an item, or empty when the item has no "=" after its first character.
QString keyPart(const QString& item)
{
    const qsizetype pos = item.indexOf(Equals);
    return pos > 0 ? item.left(pos + 1) : QString();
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
    if (!readForLookup(file, lines))
        return int(result.size());
    QString value;
    if (lookUpValue(lines, section, key, value))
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
        const QString trimmed = line.trimmed();
        const qsizetype pos = trimmed.lastIndexOf(Equals);
        if (pos > 0)
            names.append(trimmed.left(pos));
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
    QStringList lines;
    if (!readForRewrite(file, lines))
        return 0;

    const QString entry = key + Equals + EscapedValue(value);
    qsizetype begin = 0;
    qsizetype end = 0;
    if (sectionForRewrite(lines, section, begin, end)) {
        const QString pattern = key + Equals;
        qsizetype i = begin;
        while (i < end && !lines.at(i).contains(pattern))
            ++i;
        if (i < end)
            lines[i] = entry;
        else
            lines.insert(end, entry);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
    return writeLines(file, lines) ? 1 : 0;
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
    qsizetype begin = 0;
    qsizetype end = 0;
    const bool found = sectionForRewrite(lines, section, begin, end);
    if (found) {
        for (qsizetype i = begin; i < end; ++i) {
            for (qsizetype j = 0; j < items.size(); ++j) {
                const QString key = keyPart(items.at(j));
                if (!placed[size_t(j)] && !key.isEmpty() && lines.at(i).contains(key)) {
                    lines[i] = items.at(j);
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

int CIniFile::GetProfileValue(const QString& section, const QString& key, const QString& defaultValue,
                              QString& result, const QString& file) const
{
    result = defaultValue;
    QStringList lines;
    if (key.trimmed().isEmpty() || !readForLookup(file, lines))
        return int(result.size());
    const qsizetype begin = sectionBodyForLookup(lines, section);
    qsizetype end = 0;
    const qsizetype line = begin < 0 ? -1 : exactEntry(lines, begin, key.trimmed(), end);
    if (line >= 0)
        result = UnescapedValue(lines.at(line).mid(lines.at(line).indexOf(Equals) + 1));
    return int(result.size());
}

int CIniFile::WriteProfileValue(const QString& section, const QString& key, const QString& value,
                                const QString& file) const
{
    QStringList lines;
    if (key.trimmed().isEmpty() || !readForRewrite(file, lines))
        return 0;
    const QString entry = key + Equals + EscapedValue(value);
    const qsizetype begin = sectionBodyForLookup(lines, section);
    if (begin < 0) {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    } else {
        qsizetype end = 0;
        const qsizetype line = exactEntry(lines, begin, key.trimmed(), end);
        if (line >= 0)
            lines[line] = entry;
        else
            lines.insert(end, entry);
    }
    return writeLines(file, lines) ? 1 : 0;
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
