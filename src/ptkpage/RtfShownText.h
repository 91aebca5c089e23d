#ifndef BREVADO_PTKPAGE_RTFSHOWNTEXT_H
#define BREVADO_PTKPAGE_RTFSHOWNTEXT_H

#include <QString>

// The text an annotation's RTF shows, as plain text, read by RtfParser:
// control words, hidden groups and line ends of the RTF source left out;
// blanks and tabs kept, a paragraph break as a line feed, escaped and
// Unicode characters decoded, an escape the reader cannot decode as U+FFFD
// (it stands for a character all the same); trailing white space dropped.
// It tells a box that shows nothing.
QString RtfShownText(const QString& rtf);

#endif
