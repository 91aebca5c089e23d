#ifndef BREVADO_ANNOTATION_RTFPARSER_H
#define BREVADO_ANNOTATION_RTFPARSER_H

#include <QList>
#include <QSet>
#include <QString>

class RtfColor;
class RtfFont;
class RtfState;
class RtfStyleSheet;
class RtfTarget;

// Reads an RTF text and drives an RtfTarget with it: plain text one character
// per write, and a copy of the state in force after every change of
// formatting. Understands groups, character and paragraph formatting, the
// font, colour and style tables, bullets, hexadecimal and Unicode escapes and
// a few symbols; skips pictures, headers, footers, fields, objects, the
// information group and unknown destinations. One reader serves one parse.
// Reading only moves forward, so any text ends in one pass.
class RtfParser
{
public:
    RtfParser();
    ~RtfParser();

    RtfParser(const RtfParser&) = delete;
    RtfParser& operator=(const RtfParser&) = delete;

    // Reads text from start to its end into target, which must not be null.
    void parse(const QString& text, int start, RtfTarget* target);
    // Carries out one control word or symbol with its number.
    void DoCommand(const QString& word, int number);
    // Applies the style entry with number, its based-on styles first.
    void ApplyStyle(int number);
    // Reads the style-table group at the cursor.
    void ParseStyleSheet();

private:
    RtfState* top() const;
    void sendState();
    void send(const QString& text);

    RtfTarget* m_Target = nullptr;
    // Font number of "\deff"; 0 until one is read.
    int m_DefaultFont = 0;
    QString m_Text;
    int m_Pos = 0;
    int m_End = 0;
    int m_Version = 0;
    // How many substitutes follow a "\u" escape ("\ucN"; one unless told).
    int m_UnicodeSkip = 1;
    RtfColor* m_ColorTable = nullptr;
    RtfFont* m_FontTable = nullptr;
    QList<RtfState*> m_States;
    QList<RtfStyleSheet*> m_StyleSheets;
    // The styles being applied, so that a based-on cycle ends.
    QSet<int> m_StylesApplying;
};

#endif
