#ifndef BREVADO_ANNOTATION_RTFSTATE_H
#define BREVADO_ANNOTATION_RTFSTATE_H

#include <QColor>
#include <QString>

// The character and paragraph formatting in force at one point of an RTF
// text, with the encoding its hexadecimal escapes are read in. The reader
// keeps a stack of them and hands copies to its sink; the editor builds them
// from its own formatting when it exports. Copies are made with Clone only.
class RtfState
{
public:
    // The encodings a hexadecimal escape can be read in: the text-encoding
    // numbers RTF documents name by charset and code page.
    enum Encoding {
        eMacRoman = 0,
        eWindowsLatin1 = 1280,
        eBig5 = 2563,
    };

    RtfState();

    RtfState(const RtfState&) = delete;
    RtfState& operator=(const RtfState&) = delete;

    // A new state with every field copied; the caller owns it.
    RtfState* Clone() const;
    // Whether other shows text the same way: font name, size and colour,
    // bold, italic, underline and alignment. False for null.
    bool isEqual(const RtfState* other) const;
    // Clears the character switches, the spacing and the colour; font,
    // size, alignment, background, encoding and bullet stay.
    void setPlain();
    // Sets the encoding from a character-set word ("mac", "ansi", "pc",
    // "pca", "ansicpg" with a code page, "fcharset" with a charset).
    void setEncoding(const QString& name, int number);
    // The text of a hexadecimal escape: one character under Windows Latin 1,
    // nothing under any other encoding.
    QString Decode(int byte) const;
    // The text of a Unicode escape: one UTF-16 unit, a negative number
    // standing for the code 65536 higher.
    static QString DecodeUnicode(int code);

    // Toolkit alignment flags: 1 left, 2 right, 4 centred, 8 justified.
    int m_Alignment = 1;
    QColor m_Background = QColor(255, 255, 255);
    int m_Bold = 0;
    int m_Caps = 0;
    int m_Encoding = eMacRoman;
    // Extra character spacing, in points.
    double m_Spacing = 0.0;
    QString m_FontName = QStringLiteral("System");
    QColor m_Color = QColor(0, 0, 0);
    int m_Italic = 0;
    int m_Outline = 0;
    int m_Shadow = 0;
    int m_SmallCaps = 0;
    // In points.
    double m_FontSize = 12.0;
    int m_Underline = 0;
    // -1: no bullet paragraph; otherwise the bullet's \pntxtb number.
    int m_Bullet = -1;
};

#endif
