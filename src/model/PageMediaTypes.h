#ifndef BREVADO_MODEL_PAGEMEDIATYPES_H
#define BREVADO_MODEL_PAGEMEDIATYPES_H

#include <QString>

// The media types album packages give the pages of the built-in page kinds.
// The kinds' factories answer them, and the album document and the content
// provider recognise and write covers and special pages by them; a page whose
// type were spelled differently in one of those places would drop out of the
// album, so each is spelled here once.
inline const QString kPtkMediaType = QStringLiteral("application/x-ptk");
inline const QString kOverviewMediaType = QStringLiteral("application/x-tmb");
inline const QString kTocMediaType = QStringLiteral("application/x-toc");
inline const QString kIndexMediaType = QStringLiteral("application/x-idx");

#endif
