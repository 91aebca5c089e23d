#ifndef BREVADO_ANNOTATION_RTFWRITER_H
#define BREVADO_ANNOTATION_RTFWRITER_H

#include <QString>

class QTextDocument;

// Writes the text of a rich-text document as RTF, as the annotation editor
// exports it: one font, the paragraphs with their runs' point sizes, bold,
// italic and underline. Colours, fonts and lists are not written yet. The
// result holds no line break: a paragraph ends in "\par ".
class RtfWriter
{
public:
    // sizeFactor scales every point size, so that text shown at another
    // scale can be stored at its own.
    static QString Write(const QTextDocument& document, double sizeFactor = 1.0);
};

#endif
