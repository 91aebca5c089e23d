#ifndef BREVADO_SETTINGS_LABELSTYLETEXT_H
#define BREVADO_SETTINGS_LABELSTYLETEXT_H

// The text form and the copies that the two page-label settings (file name
// and page number) share: one label style written as "key:value" pairs after
// the setting's word, read back pair by pair, and copied into and out of the
// album's own style with its font colour.

#include <QString>

class CTextType;

namespace LabelStyleText {

// How a reader applies an "extension" pair: the file-name setting also sets
// its extension mode.
enum class Extension { WithMode, ShownOnly };

// Makes the built-in style: the font "Helvetica" at points, weight normal.
void Initialise(CTextType& style, int extensionMode, bool transparent, bool border, int backColour,
                int fontColour, const QString& position, const QString& alignment, int points);
// The word, then " no", or " yes" and the pairs; the extension pair only
// when withExtension.
QString Write(const CTextType& style, const QString& word, bool withExtension);
// Reads the form of word; a form of another word changes nothing.
void Read(CTextType& style, const QString& text, const QString& word, Extension extension);
// Reads ten pairs off the front of rest.
void ReadPairs(CTextType& style, QString& rest, Extension extension);
// Copies the values the setting holds from one style into another, the
// font colour included (a style's own copy keeps its colour).
void Copy(const CTextType& from, CTextType& to, bool withExtension);
// Whether the values the setting compares are equal.
bool Equal(const CTextType& one, const CTextType& other, bool withExtension);

} // namespace LabelStyleText

#endif
