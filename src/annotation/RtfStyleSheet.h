#ifndef BREVADO_ANNOTATION_RTFSTYLESHEET_H
#define BREVADO_ANNOTATION_RTFSTYLESHEET_H

#include <QList>
#include <QString>
#include <QStringList>

class RtfParser;

// One entry of a document's style table: its number, name, the style it is
// based on and the control words it stands for, which the reader replays
// when the text selects the style.
class RtfStyleSheet
{
public:
    // The number of an entry without "\s", and of no based-on style.
    static constexpr int eNoStyle = 222;

    RtfStyleSheet();
    ~RtfStyleSheet();

    RtfStyleSheet(const RtfStyleSheet&) = delete;
    RtfStyleSheet& operator=(const RtfStyleSheet&) = delete;

    // Reads one entry group whose opening brace has been read, leaving pos
    // after its closing brace (or at the end of the text).
    void parse(const QString& text, int& pos);
    // Replays the entry's words through parser; nothing for null.
    void Apply(RtfParser* parser) const;

    // As written, not lower-cased.
    QStringList m_Commands;
    int m_Number = eNoStyle;
    QString m_Name;
    // The number of each word of m_Commands, at the same position.
    QList<int> m_Values;
    int m_BasedOn = eNoStyle;
};

#endif
