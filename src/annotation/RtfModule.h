#ifndef BREVADO_ANNOTATION_RTFMODULE_H
#define BREVADO_ANNOTATION_RTFMODULE_H

#include <QString>

class RtfState;

// The tokenizer steps the reader and the table readers share. Each works on
// the whole RTF text and a cursor (the index of the next character to read)
// passed by reference, and keeps no state. Every step only moves the cursor
// forward and never past the end of the text.
class RtfModule
{
public:
    // Reads the control word or symbol after a backslash (the cursor just
    // after it). A hexadecimal escape gives word "'" and its two digits'
    // value; a symbol gives its character and leaves number as it was; a
    // word gives its letters and its number, 1 when it has none, clamped to
    // the int range. The cursor rests on the delimiter, or at the end.
    static void RtfParseCommand(const QString& text, int& pos, QString& word, int& number);
    // Moves the cursor onto the next "}" or to the end.
    static void RtfIgnoreCommand(const QString& text, int& pos);
    // Skips the rest of the group the cursor is in, leaving it on the
    // group's closing brace; stops on the backslash of a "\pn" word, so that
    // the caller reads the bullet group.
    static void RtfIgnoreGroup(const QString& text, int& pos);
    // Reads the rest of a "\pn" group; each "\pntxtb" sets the bullet marker
    // of state. The cursor is left on the group's closing brace.
    static void RtfParseBulletCommand(const QString& text, int& pos, RtfState* state);
    // A name up to ";" (consumed) or a backslash or brace (not consumed).
    static QString RtfParseLabel(const QString& text, int& pos);
    // Every character a letter; true for "".
    static bool RtfIsAlpha(const QString& s);
    // Every character a digit or ".", the first also "-"; true for "".
    static bool RtfIsNumeric(const QString& s);
    // Skips count characters of raw data after a "\bin" word: never
    // backwards, never past the end.
    static void RtfSkipBinary(const QString& text, int& pos, int count);
    // Where a cursor in text ends: its length, held inside the int range.
    static int RtfTextEnd(const QString& text);
};

#endif
