#ifndef BREVADO_KERNEL_CINIFILE_H
#define BREVADO_KERNEL_CINIFILE_H

// Reads and writes the INI text files that keep the settings and the recent
// albums: "[Section]" header lines and "key=value" entries, UTF-8, CR LF;
// a line break inside a value is escaped, so every value stays one line.
// It holds nothing: make a local CIniFile and call it; every call opens the
// file, reads or rewrites it whole and closes it again.

#include <QString>
#include <QStringList>

class CIniFile
{
public:
    // An entry belongs to a key when the line's text before its first "=",
    // trimmed, is the key, compared with case; its value is all that follows
    // that "=". So a key never takes the line of another key that merely
    // holds it ("path" and "oldpath" or "path2"), and a value may hold "="
    // itself. The readers find a section at the first header naming it
    // exactly.

    // Puts the entry's value, or the default, into result; answers its length.
    int GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                QString& result, const QString& file) const;
    int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                             const QString& file) const;
    // Puts the section's key names, joined with ";", into keys; answers their
    // length, or 0 with keys untouched when the section has no lines.
    int GetPrivateProfileSection(const QString& section, QString& keys, const QString& file) const;
    // Puts every header's name, joined with ";", into names; answers their
    // length, or 0 with names untouched when there are none.
    int GetPrivateProfileSectionNames(QString& names, const QString& file) const;
    // 1 when section occurs anywhere in the joined section names, else 0.
    int SectionExists(const QString& section, const QString& file) const;

    // The writers answer 1 when the file was rewritten and 0 when nothing
    // was written; a file they cannot read in full is never rewritten, and
    // a blank key is never written. These two find the section at the first
    // line holding "[section]", letter case ignored.
    int WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                                  const QString& file) const;
    // entries holds "key=value" items separated by ";".
    int WritePrivateProfileSection(const QString& section, const QString& entries, const QString& file) const;
    // The same as WritePrivateProfileString, but into the section the readers
    // find; a missing one is added at the end. So what it writes always
    // reads back.
    int WriteProfileValue(const QString& section, const QString& key, const QString& value,
                          const QString& file) const;

    // A value as the writers put it into its line: CR, LF and the escape
    // mark are escaped, so that the value stays one line; and back again, as
    // the readers give it. The section writer escapes each "key=value" item
    // whole. Text that holds no escape reads as it stands.
    static QString EscapedValue(const QString& value);
    static QString UnescapedValue(const QString& text);

    // Appends the file's non-empty lines to lines.
    void ReadProfileToBuffer(const QString& file, QStringList& lines) const;
    // Makes the file empty, and its folder path, when they are missing.
    void CreateIniFile(const QString& file) const;
};

#endif
