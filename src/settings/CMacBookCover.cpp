/*
 * Moves the default cover look between its six-field text, the item's own fields and the two cover
 * contents of an album. The text fields carry no names, so ToString and FromString must keep the
 * same order: both pictures, both flags, both colours, front before back. ToOpf and FromOpf reach
 * the covers through the view document. Without a front cover neither side is copied, while a
 * missing back cover skips only the back.
 */
#include "settings/CMacBookCover.h"

#include <QFileInfo>

#include "document/CFlipdoc.h"
#include "model/CContent.h"
#include "settings/SettingDocument.h"
#include "settings/SettingText.h"

namespace {

const QString CoverFieldBar = QStringLiteral("|");

// A picture path of the form: an empty one clears the path, one naming an
// existing file (relative ones from the current folder) replaces it, any
// other keeps the old path.
void readCoverPicture(QString& picture, QString& rest)
{
    // The field is cut off rest before the path is judged, so a refused path still leaves rest at
    // the next field.
    const QString path = CMacAttributeItem::NextToken(rest, CoverFieldBar).trimmed();
    if (path.isEmpty())
        picture.clear();
    else if (QFileInfo::exists(path))
        picture = path;
}

void copyCoverLook(CContent* cover, const QString& picture, bool tiled, int colour)
{
    cover->m_BgColor = colour;
    cover->m_ResourceFile = picture;
    cover->m_Tiled = tiled;
}

void takeCoverLook(CContent* cover, QString& picture, bool& tiled, int& colour)
{
    tiled = cover->m_Tiled;
    colour = cover->m_BgColor;
    picture = cover->getResourceFile();
}

} // namespace

CMacBookCover::CMacBookCover(const QString& frontTexture, const QString& backTexture, bool frontTiled,
                             bool backTiled, int frontColour, int backColour)
    : CBookCover(eNo, frontTexture, backTexture, frontTiled, backTiled)
    , m_FrontColor(frontColour)
    , m_BackColor(backColour)
{
}

QString CMacBookCover::ToString()
{
    using SettingText::YesNo;
    return QStringList{m_FrontPicture,          m_BackPicture,
                       YesNo(m_FrontCoverOn),   YesNo(m_BackCoverOn),
                       QString::number(m_FrontColor), QString::number(m_BackColor)}
        .join(CoverFieldBar);
}

void CMacBookCover::FromString(QString& text)
{
    // The fields are cut from a copy, so the caller's text stays whole.
    QString rest = text;
    readCoverPicture(m_FrontPicture, rest);
    readCoverPicture(m_BackPicture, rest);
    // Only the exact lower-case word turns a flag on. "a.png|b.png|yes|no|2|5" sets the front
    // flag, clears the back one and gives colours 2 and 5.
    m_FrontCoverOn = NextToken(rest, CoverFieldBar).trimmed() == QStringLiteral("yes");
    m_BackCoverOn = NextToken(rest, CoverFieldBar).trimmed() == QStringLiteral("yes");
    // toInt gives 0 for text that is no number, so an unreadable colour becomes 0 and not the
    // default 2.
    m_FrontColor = NextToken(rest, CoverFieldBar).trimmed().toInt(nullptr, 10);
    // The last field has no bar after it, so all that is left is taken.
    m_BackColor = rest.trimmed().toInt(nullptr, 10);
}

void CMacBookCover::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    CContent* front = CoverContentOf(view, true);
    if (front == nullptr)
        return;
    copyCoverLook(front, m_FrontPicture, m_FrontCoverOn, m_FrontColor);
    if (CContent* back = CoverContentOf(view, false))
        copyCoverLook(back, m_BackPicture, m_BackCoverOn, m_BackColor);
}

void CMacBookCover::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    CContent* front = CoverContentOf(view, true);
    if (front == nullptr)
        return;
    takeCoverLook(front, m_FrontPicture, m_FrontCoverOn, m_FrontColor);
    if (CContent* back = CoverContentOf(view, false))
        takeCoverLook(back, m_BackPicture, m_BackCoverOn, m_BackColor);
}

bool CMacBookCover::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacBookCover*>(other);
    // A null pointer or an item of another type fails the cast and counts as different.
    return item != nullptr && item->m_FrontPicture == m_FrontPicture && item->m_BackPicture == m_BackPicture;
}
