#ifndef BREVADO_MODEL_ATTRIBUTEPARSERS_H
#define BREVADO_MODEL_ATTRIBUTEPARSERS_H

#include <QRgb>
#include <QString>

// Readers for the small text forms the album package keeps its settings in:
// attribute strings of "key: value" pairs, colour numbers and plain numbers,
// and the writer of the colour number. They keep no state; call them from
// anywhere.

// The value that follows key in an attribute string such as
// "numrings: 3 ringtype: 2", simplified; a null string when the key is not
// there or nothing can follow it. An empty (not null) string means the key is
// present with no value.
QString GetAttributeFromString(const QString& text, const QString& key);

// An opaque colour (alpha 0xFF) from "#RRGGBB", "$BBGGRR" or a bare number in
// BBGGRR byte order, which is how the package writes colours. Unreadable text
// gives opaque black.
QRgb GetColorFromString(const QString& text);

// The colour 0xAARRGGBB as the package writes it: the decimal number 0xBBGGRR,
// without the alpha byte. GetColorFromString reads it back.
QString ColorToString(int color);

// True when every character is a decimal digit; an empty text counts as all
// digits.
bool isDigit(const QString& text);

#endif
