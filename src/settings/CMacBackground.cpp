/*
 * Keeps one default background and moves it between its settings text and the album. The name
 * chooses which of the view document's four backgrounds is meant, so it has to be set before ToOpf
 * or FromOpf; with an unknown name both do nothing. A colour other than 2 takes precedence over
 * the picture when the text is written.
 */
#include "settings/CMacBackground.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"
#include "settings/SettingKeys.h"
#include "settings/SettingText.h"

namespace {

const QString BackgroundKeyEnd = QStringLiteral(":");

// Where the view document keeps the background of that name; null for a
// name that is none of the four.
CBackground** backgroundOf(CFlipdoc* view, const QString& name)
{
    // The address of the member is returned, so the caller can tell an unknown name from a
    // background that is not there yet.
    if (name == QLatin1String(asnBookBkgnd))
        return &view->m_BookBackgnd;
    if (name == QLatin1String(asnPageBkgnd))
        return &view->m_PageBackgnd;
    if (name == QLatin1String(asnPageBgRight))
        return &view->m_RightPageBackgnd;
    if (name == QLatin1String(asnPageBgCenter))
        return &view->m_CenterfoldPageBackgnd;
    return nullptr;
}

} // namespace

CMacBackground::CMacBackground(int colour, const QString& texture, bool tiled)
    : CBackground(eNo, colour, texture, tiled)
{
}

QString CMacBackground::ToString()
{
    if (m_Color != 2)
        return QStringLiteral("color: %1").arg(m_Color);
    if (!m_PicturePath.isEmpty())
        return QStringLiteral("tiled:%1 texture: %2").arg(SettingText::YesNo(m_Tiled), m_PicturePath);
    // SetBackground treats this empty text as nothing stored and turns to the built-in picture.
    return QString();
}

void CMacBackground::FromString(QString& text)
{
    // Taking "tiled:no texture: /my pics/a.jpg": the key is "tiled", the next token "no", the next
    // key "texture", and the trimmed rest is the path, blanks included. The picture form does not
    // touch the colour.
    QString rest = text;
    QString key = NextToken(rest, BackgroundKeyEnd).trimmed();
    if (key == QStringLiteral("color")) {
        setBg(NextToken(rest, QString()).toInt(nullptr, 10));
        return;
    }
    if (key == QStringLiteral("tiled")) {
        const QString tiled = NextToken(rest, QString());
        // Another word leaves m_Tiled as it was, and reading goes on to the picture.
        if (tiled == QStringLiteral("yes") || tiled == QStringLiteral("no"))
            m_Tiled = tiled == QStringLiteral("yes");
        key = NextToken(rest, BackgroundKeyEnd);
    }
    if (key == QStringLiteral("texture"))
        m_PicturePath = rest.trimmed();
}

void CMacBackground::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    // The page backgrounds go through the view document's setters, which
    // also tell that side's default background of the change.
    if (m_Name == QLatin1String(asnPageBkgnd))
        view->setPageBackgnd(this);
    else if (m_Name == QLatin1String(asnPageBgRight))
        view->setRightPageBackgnd(this);
    else if (m_Name == QLatin1String(asnPageBgCenter))
        view->setCenterfoldPageBackgnd(this);
    else if (m_Name == QLatin1String(asnBookBkgnd)) {
        // The album gets a background object of its own, as this item belongs to the settings set.
        if (view->m_BookBackgnd == nullptr)
            view->m_BookBackgnd = new CBackground(eNo, 2, QString(), false);
        CBookSettings::SetAttribute(view->m_BookBackgnd, this);
    }
}

void CMacBackground::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    CBackground** held = view != nullptr ? backgroundOf(view, m_Name) : nullptr;
    // Both cases leave the item unchanged: no place for the name, or no background in it.
    if (held != nullptr && *held != nullptr)
        setAttribute(*held);
}

bool CMacBackground::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacBackground*>(other);
    // The name is not compared, so backgrounds of different pages with the same look are equal.
    return item != nullptr && item->m_Tiled == m_Tiled && item->m_PicturePath == m_PicturePath
           && item->m_Color == m_Color;
}
