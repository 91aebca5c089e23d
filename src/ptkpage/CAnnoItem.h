#ifndef BREVADO_PTKPAGE_CANNOITEM_H
#define BREVADO_PTKPAGE_CANNOITEM_H

#include <QString>

#include "ptkpage/CItem.h"

// An annotation box on a free-form page: RTF text on a coloured, translucent
// or transparent background. Until annotation text is converted as rich
// text, the box shows the characters its RTF shows, as plain text.
class CAnnoItem : public CItem
{
    Q_OBJECT

public:
    // colourText is hexadecimal RGB without "#"; inlineRtf tells whether the
    // text came from the page file's RTF block.
    CAnnoItem(const QString& colourText, bool inlineRtf, const QString& text, const QRect& bound,
              bool transparent, bool translucent, const QString& link, QWidget* parent);
    ~CAnnoItem() override;

    // Makes the display text of the RTF text.
    void convertRTFFile();

    void Draw(QPainter& painter, int width, int height) override;
    CItem* Clone() override;
    // The DIV element; a transparent box that shows no text writes nothing.
    void WriteObject(QTextStream& stream) override;
    void HandleObjResize(int dW, int dH, int pW, int pH) override;

    // The element text WriteObject writes for a page folder; empty for a
    // transparent box that shows no text.
    QString ElementText(const QString& pageFolder) const override;

    QString m_ColourText;
    bool m_Inline = false;
    QString m_Rtf;
    // What the box shows, made by convertRTFFile.
    QString m_DisplayText;
};

#endif
