#ifndef BREVADO_MODEL_CBOOK_H
#define BREVADO_MODEL_CBOOK_H

#include <QString>
#include <QStringList>

#include "model/CopfBook.h"

class CBackground;
class CBookSettings;
class CTextType;

// The package book of an open album: the in-memory package together with the
// view document whose book settings it maps to and from the package's
// extension metadata, key by key. The package object COpfFile makes one for
// the album's view document; making it puts the built-in book settings into
// that document.
class CBook : public CopfBook
{
    Q_OBJECT

public:
    // The view document is not owned and must outlive the book.
    explicit CBook(CBookSettings* viewDocument);
    ~CBook() override;

    void Init() override;
    // The same as newOpfPage.
    virtual CopfPage* newopfPage(int index);

    // Metadata into the view document's settings, with the built-in value
    // for every key the package lacks. Changes no metadata except that
    // "flipping_speed" is kept simplified.
    void ReadAttributes();
    // The view document's settings into the metadata; removes no key.
    void WriteAttributes();

    // 1 when the key's value begins with "yes", else 0.
    int IsAttributeEnabled(const QString& key);

    void ReadCenterfold();
    void WriteCenterfold();
    void ReadPageInset();
    void WritePageInset();
    void ReadMiscellaneous();
    void WriteMiscellaneous();
    void ReadFlipSound();
    void WriteFlipSound();
    void ReadBinder();
    void WriteBinder();
    void ReadFlipSpeed();
    void WriteFlipSpeed();
    void ReadBookMark();
    void WriteBookMark();
    void ReadResize();
    void WriteResize();
    void ReadWindowSize();

    // Backgrounds. The colour 2 means no colour (the picture is used).
    void WriteColor(int color, const QString& path, bool tiled, const QString& key);
    // The colour of the key's background, or 2; path and tiled receive the
    // picture and the tiling where the value gives them.
    int ReadColor(QString& path, const QString& key, bool& tiled);
    void WriteBookBGColor();
    void WritePageBGColor();
    void WriteRightPageBGColor();
    void WriteCenterfoldPageBGColor();
    void ReadBookBGColor();
    void ReadPageBGColor();
    void ReadRightdPageBGColor();
    void ReadCenterfolddPageBGColor();

    // Label styles; a null style changes nothing.
    void WriteTextType(CTextType* style, const QString& key);
    void ReadTextType(CTextType* style, const QString& key);
    void WriteFileName();
    void WritePageNumber();
    void ReadFileName();
    void ReadPageNumber();

    // Not owned.
    CBookSettings* const m_Flipdoc;

private:
    // Stores a fresh entry with that value text (and items) under the key.
    void SetValue(const QString& key, const QString& value, const QStringList& items = {});
    // The value text of the key, null when the key or its text is missing.
    QString Value(const QString& key);
    // Reads one page background into its slot of the view document.
    void ReadPageBackground(CBackground* background, const QString& key);
    void WriteBackground(CBackground* background, const QString& key);
};

#endif
