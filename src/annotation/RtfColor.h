#ifndef BREVADO_ANNOTATION_RTFCOLOR_H
#define BREVADO_ANNOTATION_RTFCOLOR_H

#include <QColor>
#include <QList>
#include <QString>

// The colour table of one RTF document: colour n is the one "\cf n" and
// "\cb n" name. The reader fills it from the "colortbl" group, the writer
// adds each colour the first time it names it.
class RtfColor
{
public:
    RtfColor();

    RtfColor(const RtfColor&) = delete;
    RtfColor& operator=(const RtfColor&) = delete;

    void addColor(const QColor& color);
    // Colour number position; black when there is none.
    QColor getColor(int position) const;
    // The position of the first entry equal to color; -1 when none is.
    int getId(const QColor& color) const;
    // The whole "colortbl" group as RTF.
    QString getString() const;
    // Empties the table and reads a colour-table group after its "colortbl"
    // word, leaving pos on the group's closing brace. Components outside
    // 0-255 are held at the nearer end. Always 1.
    int parse(const QString& text, int& pos);

private:
    QList<QColor> m_Colors;
};

#endif
