#ifndef BREVADO_ANNOTATION_RTFWRITER_H
#define BREVADO_ANNOTATION_RTFWRITER_H

#include <QString>

#include "annotation/RtfTarget.h"

class RtfColor;
class RtfFont;
class RtfState;

// The sink that turns a source's formatted text into a one-line RTF
// document: a fixed header, the font and colour tables it gathered, the body
// (control words only for what changed) and a closing brace. The document
// holds no "<" and its body only ASCII, so it can stand inside a page file's
// element and any RTF reader reads its characters right.
class RtfWriter : public RtfTarget
{
public:
    RtfWriter();
    virtual ~RtfWriter();

    RtfWriter(const RtfWriter&) = delete;
    RtfWriter& operator=(const RtfWriter&) = delete;

    void Export(RtfTarget* target) override;
    int PostProcess() override;
    int PreProcess() override;
    void setState(RtfState* state, bool paragraph) override;
    // Appends text or RTF control text: a carriage return becomes "\par ",
    // a line feed nothing, "<" and every character above U+007F an escape
    // (EscapeChar), a space right after a non-breaking hyphen an escape too;
    // backslashes and braces stay as they are.
    void write(const QString& text) override;
    void setBullet() override;
    // The finished document, as m_Result.
    QString getText() override;

    // One character as the body holds it: the non-breaking hyphen U+2011
    // as the control symbol "\_"; "<" and every other character above
    // U+007F as a signed "\uN" followed by the substitute for readers
    // without Unicode, its code-page-1252 byte or "\'3f"; others as
    // themselves.
    static void EscapeChar(QChar c, QString& out);
    // Plain text as RTF body text: backslashes and braces escaped (as
    // Unicode escapes before a space, which would otherwise end the escape), line
    // breaks as "\par ", tabs as "\tab ", control characters left out, a
    // space after a non-breaking hyphen as an escape and the rest as
    // EscapeChar writes it.
    static QString EscapeText(const QString& plain);

    QString m_Body;
    RtfColor* m_Colors = nullptr;
    RtfFont* m_Fonts = nullptr;
    RtfState* m_LastState = nullptr;
    QString m_Result;
    QString m_BulletPrefix;
    // A "\pard" has been written since the last paragraph state: a reader
    // is back at left alignment, so the next paragraph state names its own.
    bool m_AlignmentReset = false;
    // The body ends with the non-breaking hyphen's control symbol, so a
    // space written next must not follow it plainly.
    bool m_HyphenEnds = false;

private:
    int fontNumber(const QString& name);
};

#endif
