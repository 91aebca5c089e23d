#ifndef BREVADO_ANNOTATION_RTFPARSER_H
#define BREVADO_ANNOTATION_RTFPARSER_H

#include <QList>
#include <QString>

#include "annotation/RtfTarget.h"

// Reads an RTF text and drives an RtfTarget with what it shows: the visible
// text (escapes and Unicode characters decoded, tables, pictures and other
// hidden groups left out), its font size and its paragraphs. Make one for a
// parse and discard it afterwards.
class RtfParser
{
public:
    RtfParser();
    ~RtfParser();

    RtfParser(const RtfParser&) = delete;
    RtfParser& operator=(const RtfParser&) = delete;

    // Reads rtf from position start. False when its groups do not close,
    // which leaves the target with what was read up to the end.
    bool parse(const QString& rtf, int start, RtfTarget* target);

private:
    // What a group changes and its end restores.
    struct Group
    {
        RtfState state;
        // Characters that stand in for each \u character (\ucN).
        int unicodeFallback = 1;
    };

    void flush();
    void put(QChar c);
    void setFontSize(int halfPoints);
    void readControlWord(const QString& rtf, qsizetype& i);
    void readControlSymbol(const QString& rtf, qsizetype& i);

    QList<Group> m_Groups;
    RtfTarget* m_Target = nullptr;
    QString m_Run;
    int m_Skip = 0; // fallback characters still to leave out
};

#endif
