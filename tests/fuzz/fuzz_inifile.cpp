// Writes arbitrary bytes as a settings file into a folder made once per
// process, then runs the INI readers and both writers on it with sections,
// keys and values taken from the file itself. Checks that the readers leave
// the file as it was; that a write changes just its entry (or adds it, with
// its header when the section is missing), leaves UTF-8 with CR LF line ends,
// and reads back, line breaks included, wherever the readers and the writer
// agree on the section;
// that every entry a section write is given ends up a line of the file; and
// that a file that cannot be read is never rewritten.

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>

#include "FuzzSupport.h"
#include "Kernel/CIniFile.h"

using FuzzSupport::require;
using FuzzSupport::shown;

namespace {

const QString Default = QStringLiteral("\001default");
const QString Untouched = QStringLiteral("\001untouched");

struct Write
{
    QString section;
    QString key;
    QString value;

    QString entry() const { return key + QLatin1Char('=') + value; }
    // The entry as a line of the file, its value escaped.
    QString line() const { return key + QLatin1Char('=') + CIniFile::EscapedValue(value); }
    QString header() const { return QLatin1Char('[') + section + QLatin1Char(']'); }
};

// The settings file, and a folder standing where a settings file should be,
// which cannot be read as one. In memory where the system offers it: every
// write flushes the file to disk, which a disk-backed folder makes slow.
struct Sandbox
{
    Sandbox()
        : dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                  ? QStringLiteral("/dev/shm/brevado-fuzz-XXXXXX")
                  : QDir::temp().filePath(QStringLiteral("brevado-fuzz-XXXXXX")))
    {
        require(dir.isValid(), "the sandbox folder is made");
        file = dir.filePath(QStringLiteral("settings.ini"));
        folder = dir.filePath(QStringLiteral("folder.ini"));
        inside = folder + QStringLiteral("/inside.txt");
        QFile kept(inside);
        require(QDir().mkpath(folder) && kept.open(QIODevice::WriteOnly) && kept.write("kept") == 4,
                "the unreadable folder is made");
    }

    QTemporaryDir dir;
    QString file;
    QString folder;
    QString inside;
};

const CIniFile Ini;

QByteArray readBytes(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("\001unreadable");
}

bool writeBytes(const QString& path, const QByteArray& data)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
}

QStringList linesOf(const QString& file)
{
    QStringList lines;
    Ini.ReadProfileToBuffer(file, lines);
    return lines;
}

bool isHeaderLine(const QString& line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

// A fixed entry, one into the first header's section spelt in capitals, and
// one for each entry line of the file with a new value: the value the file
// gives after its first "=", with a character added.
QList<Write> writesFor(const QStringList& lines)
{
    QList<Write> writes{{QStringLiteral("Options"), QStringLiteral("page_number"), QStringLiteral("yes")}};
    QString section;
    bool headerSeen = false;
    for (const QString& line : lines) {
        if (writes.size() >= 5)
            break;
        if (isHeaderLine(line)) {
            section = line.mid(1, line.size() - 2);
            if (!headerSeen)
                writes.append({section.toUpper(), QStringLiteral("k"), QStringLiteral("1")});
            headerSeen = true;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        writes.append(
            {section, line.left(equals), line.mid(equals + 1) + QLatin1Char('2')});
    }
    return writes;
}

// The value is escaped into one line; the section and the key are not.
bool isOneLine(const Write& write)
{
    const QChar lf = QLatin1Char('\n');
    return !write.section.contains(lf) && !write.key.contains(lf);
}

// What the format can hold: an entry that does not look like a header, and
// a section name without blanks at its ends (the readers trim the name asked
// for). A value may hold "=": it is all after the first.
bool isHoldable(const Write& write)
{
    return isOneLine(write) && !isHeaderLine(write.line()) && write.section == write.section.trimmed();
}

// The writers open a section at the first line holding "[section]" in any
// case, the readers at the first header that is exactly the name; they agree
// when that first line is the exact header, or when there is none.
bool sectionsAgree(const QStringList& lines, const Write& write)
{
    const QString header = write.header();
    for (const QString& line : lines) {
        if (line.contains(header, Qt::CaseInsensitive))
            return line == header;
    }
    return true;
}

// The lines after a string write: before with one line replaced by the
// entry, or the entry inserted, or the header and the entry appended.
bool changedByEntry(const QStringList& before, const QStringList& after, const Write& write)
{
    const QString entry = write.line();
    const qsizetype n = before.size();
    qsizetype first = 0;
    while (first < n && first < after.size() && before.at(first) == after.at(first))
        ++first;
    if (after.size() == n)
        return first == n || (after.at(first) == entry && after.mid(first + 1) == before.mid(first + 1));
    if (after.size() == n + 1)
        return after.at(first) == entry && after.mid(first + 1) == before.mid(first);
    if (after.size() == n + 2)
        return first == n && after.at(n) == write.header() && after.at(n + 1) == entry;
    return false;
}

bool isUtf8WithCrLf(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && bytes.count('\n') == bytes.count("\r\n")
           && (bytes.isEmpty() || bytes.endsWith("\r\n"));
}

void checkReaders(const QString& file, const QList<Write>& writes)
{
    const QByteArray before = readBytes(file);
    for (const Write& write : writes.mid(0, 3)) {
        QString result = Untouched;
        require(Ini.GetPrivateProfileString(write.section, write.key, Default, result, file) == result.size(),
                "the string reader answers the length");
        Ini.GetPrivateProfileInt(write.section, write.key, 7, file);
        QString keys = Untouched;
        const int length = Ini.GetPrivateProfileSection(write.section, keys, file);
        require(length == keys.size() || (length == 0 && keys == Untouched), "the section reader answers the length");
        Ini.SectionExists(write.section, file);
    }
    QString names = Untouched;
    const int length = Ini.GetPrivateProfileSectionNames(names, file);
    require(length == names.size() || (length == 0 && names == Untouched), "the names reader answers the length");
    require(readBytes(file) == before, "the readers leave the file as it was");
}

void checkStringWrite(const QString& file, const Write& write)
{
    const QStringList before = linesOf(file);
    if (write.key.trimmed().isEmpty()) {
        const QByteArray bytes = readBytes(file);
        require(Ini.WritePrivateProfileString(write.section, write.key, write.value, file) == 0
                    && readBytes(file) == bytes,
                "a blank key is not written");
        return;
    }
    require(Ini.WritePrivateProfileString(write.section, write.key, write.value, file) == 1,
            "a readable file is rewritten");
    if (!isOneLine(write))
        return;
    const QStringList after = linesOf(file);
    require(changedByEntry(before, after, write), "a write changes just its entry", [&] {
        return shown(write.section) + QLatin1Char(' ') + shown(write.line()) + QStringLiteral("\nbefore: ")
               + shown(before.join(QStringLiteral("|"))) + QStringLiteral("\nafter:  ")
               + shown(after.join(QStringLiteral("|")));
    });
    require(isUtf8WithCrLf(readBytes(file)), "a rewritten file is UTF-8 with CR LF line ends");

    if (!isHoldable(write) || !sectionsAgree(before, write))
        return;
    QString result;
    Ini.GetPrivateProfileString(write.section, write.key, Default, result, file);
    require(result == write.value, "a written value reads back", [&] {
        return shown(write.section) + QLatin1Char(' ') + shown(write.entry()) + QStringLiteral(" gives ")
               + shown(result);
    });
    if (!write.section.isEmpty())
        require(Ini.SectionExists(write.section, file) == 1, "a written section exists");
}

// Up to three of the file's entry lines written again as one section write
// into the first header's section.
void checkSectionWrite(const QString& file, const QStringList& lines)
{
    QString section = QStringLiteral("Typed URLs");
    QStringList items;
    for (const QString& line : lines) {
        if (isHeaderLine(line) && section == QLatin1String("Typed URLs"))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')) && items.size() < 3)
            items.append(line);
    }
    const QString entries = items.join(QLatin1Char(';'));
    const QStringList before = linesOf(file);
    require(Ini.WritePrivateProfileSection(section, entries, file) == 1, "a readable file is rewritten");
    const QStringList after = linesOf(file);

    // A ";" in front keeps the entries one item.
    const QStringList given =
        entries.startsWith(QLatin1Char(';')) ? QStringList{entries} : entries.split(QLatin1Char(';'));
    for (const QString& item : given) {
        if (!item.isEmpty())
            require(after.contains(CIniFile::EscapedValue(item)), "every entry given is a line afterwards",
                    [&] { return shown(item); });
    }
    require(after.size() >= before.size() && after.size() <= before.size() + 1 + given.size(),
            "a section write only replaces and adds lines");
    require(isUtf8WithCrLf(readBytes(file)), "a rewritten file is UTF-8 with CR LF line ends");
}

void checkUnreadable(const Sandbox& box, const Write& write)
{
    require(Ini.WritePrivateProfileString(write.section, write.key, write.value, box.folder) == 0,
            "a file that cannot be read is not written");
    require(Ini.WritePrivateProfileSection(write.section, write.entry(), box.folder) == 0,
            "a file that cannot be read is not written");
    require(QFileInfo(box.folder).isDir() && readBytes(box.inside) == "kept"
                && QDir(box.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 1,
            "a file that cannot be read is left as it was");
}

Sandbox* s_sandbox = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::silenceQtMessages();
    static Sandbox sandbox;
    s_sandbox = &sandbox;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Sandbox& box = *s_sandbox;
    require(writeBytes(box.file, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))),
            "the input is written to the sandbox");

    const QStringList lines = linesOf(box.file);
    const QList<Write> writes = writesFor(lines);
    checkReaders(box.file, writes);
    checkUnreadable(box, writes.last());
    for (const Write& write : writes)
        checkStringWrite(box.file, write);
    checkSectionWrite(box.file, lines);
    return 0;
}
