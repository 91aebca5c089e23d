/*
 * Builds, owns and copies the default album settings. Reset fills the set: each item is made with
 * built-in values, entered under its key and then given its stored text, so a missing entry leaves
 * the built-in values standing. Backgrounds take a path of their own, which also checks that the
 * picture files exist. Save and ResetFromOPF then walk one shared key list to move values into and
 * out of an album document.
 */
#include "settings/CMacAttributeSet.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "Kernel/CIniFile.h"
#include "Kernel/ConfigFile.h"
#include "settings/CMacAutoFlip.h"
#include "settings/CMacBackground.h"
#include "settings/CMacBookBinder.h"
#include "settings/CMacBookCover.h"
#include "settings/CMacBookInset.h"
#include "settings/CMacCoverOverhang.h"
#include "settings/CMacFileName.h"
#include "settings/CMacFlippingSpeed.h"
#include "settings/CMacImageNumber.h"
#include "settings/CMacInsertNewPage.h"
#include "settings/CMacMaxActivePages.h"
#include "settings/CMacMiscellaneous.h"
#include "settings/CMacPageInset.h"
#include "settings/CMacPageNumber.h"
#include "settings/CMacResize.h"
#include "settings/SettingKeys.h"

CMacAttributeSet* s_DefaultAttributeSet = nullptr;

namespace {

QString storedOption(const QString& key, const QString& file)
{
    // The empty default lets the callers take an empty text as nothing stored.
    QString value;
    CIniFile().GetPrivateProfileString(QString::fromLatin1(s_asOptionsSection), key, QString(), value, file);
    return value;
}

// The kind of a stored background: "texture", "tiled", "color" or none.
QString backgroundKind(const QString& stored)
{
    const QString lower = stored.toLower();
    // The order matters: "tiled:no texture: a.jpg" holds two of the words and counts as "texture".
    // A bare "tiled:" is found only when no "texture:" is there.
    for (const char* kind : {"texture", "tiled", "color"}) {
        if (lower.contains(QLatin1String(kind) + QLatin1Char(':')))
            return QLatin1String(kind);
    }
    return QString();
}

// The picture path a stored tiled or texture background names.
QString storedPicture(const QString& stored)
{
    const QString keyword = QStringLiteral("texture:");
    const qsizetype at = stored.indexOf(keyword);
    // Everything after the keyword is the path, so blanks and colons inside it survive: "tiled:no
    // texture: C:/my pics/a.jpg" gives "C:/my pics/a.jpg".
    return at < 0 ? QString() : stored.mid(at + keyword.size()).trimmed();
}

} // namespace

CMacAttributeSet::~CMacAttributeSet()
{
    Clear();
}

void CMacAttributeSet::Clear()
{
    // The map is emptied before the items are deleted, so the set never holds pointers to deleted
    // items.
    const QHash<QString, CMacAttributeItem*> items = std::exchange(m_Items, {});
    qDeleteAll(items);
}

void CMacAttributeSet::setValue(const QString& key, CMacAttributeItem* item)
{
    // A new key starts with a null slot, and deleting null does nothing. Setting the item that is
    // already there must not delete it, hence the comparison.
    CMacAttributeItem*& slot = m_Items[key];
    if (slot != item)
        delete std::exchange(slot, item);
}

void CMacAttributeSet::Remove(const QString& key)
{
    // take() answers null for an unknown key, which delete accepts.
    delete m_Items.take(key);
}

void CMacAttributeSet::Reset()
{
    const QString file = GetConfigFile();
    // Pointers got from getValue before this point are no longer valid afterwards.
    Clear();
    QString folder = QDir::currentPath();
    // A root folder already ends in a slash; without the chop, builtIn would put two in the path.
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const auto builtIn = [&folder](const char* picture) { return folder + QLatin1Char('/') + QLatin1String(picture); };
    const auto key = [](const char* name) { return QString::fromLatin1(name); };

    AddStored(key(asnPageInsetMeta), new CMacPageInset(0.05, 0.08, 0.03, 0.03, false), file);
    // The first text is the key in the set and the settings file, the second the item's name, by
    // which CMacBackground finds its place in the album. They differ for the book and the first
    // page background, so they must not be swapped.
    AddBackground(key(asnBookBkgndMeta), key(asnBookBkgnd), builtIn(s_asBookBkgndJpg), file);
    AddBackground(key(asnPageBkgndMeta), key(asnPageBkgnd), builtIn(s_asLeftPageBkgnd), file);
    AddBackground(key(asnPageBgRight), key(asnPageBgRight), builtIn(s_asRightPageBkgnd), file);
    AddBackground(key(asnPageBgCenter), key(asnPageBgCenter), builtIn(s_asCenterPageBkgnd), file);
    AddStored(key(attr_Misc), new CMacMiscellaneous(false, true, true, false, true, QString()), file);
    AddStored(key(asnFileName),
              new CMacFileName(0, true, false, -1, c_asFontColor, key(n_asFileNamePosition), key(n_asFileNameAlignment)),
              file);
    AddStored(key(asnPageNumber),
              new CMacPageNumber(true, true, false, -1, c_asFontColor, key(n_asPageNumberPosition),
                                 key(n_asPageNumberAlignment)),
              file);
    AddStored(key(asnAutoflip), new CMacAutoFlip(false, 1, 2, 3000), file);
    AddStored(key(attr_FlipSpeed), new CMacFlippingSpeed(1, 50, 100), file);
    AddStored(key(asnInsertNewPage), new CMacInsertNewPage(false), file);
    AddStored(key(asnCoverOverhangMeta), new CMacCoverOverhang(0), file);
    AddStored(key(asnBookBinder), new CMacBookBinder(0, QStringLiteral("None")), file);
    AddStored(key(asnBookCover),
              new CMacBookCover(builtIn(s_asFrontCover), builtIn(s_asBackCover), false, false, 2, 2), file);
    AddStored(key(asnBookInset), new CMacBookInset(0.025, 0.05, 0.03), file);
    AddStored(key(asnResize), new CMacResize(true, 1, 1), file);
    AddStored(key(attr_MaxActivePages), new CMacMaxActivePages(true, 6), file);
    AddStored(key(attr_ImagesNumber), new CMacImageNumber(true, 20), file);
}

void CMacAttributeSet::AddStored(const QString& key, CMacAttributeItem* item, const QString& file)
{
    // The set owns the item before its text is read; FromString then changes the built-in values
    // in place.
    setValue(key, item);
    QString stored = storedOption(key, file);
    if (!stored.isEmpty())
        item->FromString(stored);
}

void CMacAttributeSet::AddBackground(const QString& key, const QString& name, const QString& picture,
                                     const QString& file)
{
    // 2 is the colour with which CMacBackground::ToString writes the picture instead of a colour.
    SetBackground(storedOption(key, file), picture, 2, name, key);
}

void CMacAttributeSet::SetBackground(const QString& stored, const QString& defaultPicture, int colour,
                                     const QString& name, const QString& key)
{
    const QString kind = stored.isEmpty() ? QString() : backgroundKind(stored);
    auto* item = new CMacBackground(colour, QString(), false);
    item->m_Name = name;
    // Entered before the text is looked at, so the early return below still leaves an item under
    // key, without a picture.
    setValue(key, item);

    QString given = stored;
    const QString fallback = QStringLiteral("texture:") + defaultPicture;
    const bool builtInThere = QFileInfo::exists(defaultPicture);
    if (kind == QStringLiteral("texture") || kind == QStringLiteral("tiled")) {
        // A stored picture that is gone gives way to the built-in one, but only if that exists;
        // with both missing, the stored path is kept.
        if (!QFileInfo::exists(storedPicture(stored)) && builtInThere)
            given = fallback;
    } else if (kind.isEmpty()) {
        // With no usable stored kind and no built-in file there is nothing to read. A "color" text
        // takes neither branch and is read as stored.
        if (!builtInThere)
            return;
        given = fallback;
    }
    item->FromString(given);
}

// Seventeen of the eighteen items that Reset makes are listed. An item added to Reset reaches
// albums only when its key is added here too.
const QStringList& CMacAttributeSet::CopiedKeys()
{
    // The insert-new-page setting is not copied; the cover overhang and the
    // two cache sizes are asked but copy nothing.
    static const QStringList keys = {
        QString::fromLatin1(asnPageInsetMeta),    QString::fromLatin1(asnBookBkgndMeta),
        QString::fromLatin1(asnPageBkgndMeta),    QString::fromLatin1(asnPageBgRight),
        QString::fromLatin1(asnPageBgCenter),     QString::fromLatin1(attr_Misc),
        QString::fromLatin1(asnFileName),         QString::fromLatin1(asnPageNumber),
        QString::fromLatin1(asnAutoflip),         QString::fromLatin1(attr_FlipSpeed),
        QString::fromLatin1(asnCoverOverhangMeta), QString::fromLatin1(attr_MaxActivePages),
        QString::fromLatin1(asnBookBinder),       QString::fromLatin1(asnBookCover),
        QString::fromLatin1(asnBookInset),        QString::fromLatin1(asnResize),
        QString::fromLatin1(attr_ImagesNumber)};
    return keys;
}

void CMacAttributeSet::Save(CCustomOpf* document)
{
    if (document == nullptr)
        return;
    for (const QString& key : CopiedKeys()) {
        // A key may have no item, after Remove or before the first Reset; it is skipped.
        if (CMacAttributeItem* item = getValue(key))
            item->ToOpf(document);
    }
}

void CMacAttributeSet::ResetFromOPF(CCustomOpf* document)
{
    if (document == nullptr)
        return;
    for (const QString& key : CopiedKeys()) {
        // Each item decides for itself what it takes over; the items stay the same objects, so
        // pointers to them remain valid.
        if (CMacAttributeItem* item = getValue(key))
            item->FromOpf(document);
    }
}
