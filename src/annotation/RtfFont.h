#ifndef BREVADO_ANNOTATION_RTFFONT_H
#define BREVADO_ANNOTATION_RTFFONT_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The font table of one RTF document: the reader fills it from the
// "fonttbl" group, the writer adds each font the first time it names it.
// Entries are only appended; a lookup by number takes the first entry with
// that number.
class RtfFont
{
public:
    RtfFont();

    RtfFont(const RtfFont&) = delete;
    RtfFont& operator=(const RtfFont&) = delete;

    // Appends name with the next number (entry count + 1) and the family and
    // charset its name suggests.
    void addFont(const QString& name);
    int count() const;
    // The number of the first entry named exactly name; -1 when none is.
    int getId(const QString& name) const;
    // The charset of font number; 0 when there is no such font.
    int getCharset(int number) const;
    // The family of font number: its name as written, installed or not;
    // for an entry without a name the installed stand-in for its family
    // word, else "System", as for a number no entry has. Safe off the GUI
    // thread.
    QString getFont(int number) const;
    // The whole "fonttbl" group as RTF.
    QString getString() const;
    // Reads a font-table group after its "fonttbl" word, leaving pos on the
    // group's closing brace: 1, or 0 when the text ends first.
    int parse(const QString& text, int& pos);

private:
    void append(int number, int charset, const QString& family, const QString& name);
    // Position of the first entry with number; -1 when none has it.
    int positionOf(int number) const;

    QList<int> m_Charsets;
    QStringList m_Families;
    QList<int> m_Numbers;
    QStringList m_Names;
    QHash<int, int> m_FirstByNumber;
    // Families already looked up, by font number: the reader asks at every
    // font change.
    mutable QHash<int, QString> m_Drawn;
};

#endif
