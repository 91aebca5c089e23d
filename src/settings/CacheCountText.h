#ifndef BREVADO_SETTINGS_CACHECOUNTTEXT_H
#define BREVADO_SETTINGS_CACHECOUNTTEXT_H

// The text form the two cache-capacity settings share: "Automatic", or their
// word and the number ("MaxActivePages 8").

#include <QString>

namespace CacheCountText {

QString Write(bool automatic, int number, const QString& word);
// A form of another word (also "Automatic") makes the setting automatic with
// its automatic number; the setting's own word gives the number, unlimited.
void Read(const QString& text, const QString& word, int automaticNumber, bool& automatic, int& number);
// Both automatic, or this one not automatic and both numbers equal.
bool Equal(bool automatic, int number, bool otherAutomatic, int otherNumber);

} // namespace CacheCountText

#endif
