/*
 * Keeps the default book margins as text led by a marker word and copies them to and from an
 * album's view document. Reading goes through the base setters in the order ToString writes: top,
 * bottom, side. ToOpf gives an album without margins a new set, while FromOpf keeps the item's
 * values when the album has none.
 */
#include "settings/CMacBookInset.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"
#include "settings/SettingText.h"

namespace {

const QString BookInsetWord = QStringLiteral("BookInset");

} // namespace

CMacBookInset::CMacBookInset(double top, double bottom, double side)
    : CBookInset(eNo, top, bottom, side)
{
}

QString CMacBookInset::ToString()
{
    using SettingText::Fraction;
    return QStringList{BookInsetWord, Fraction(m_Top), Fraction(m_Bot), Fraction(m_Side)}.join(QLatin1Char(' '));
}

void CMacBookInset::FromString(QString& text)
{
    QString rest = text;
    // Text led by another word changes nothing.
    if (NextToken(rest, QString()) != BookInsetWord)
        return;
    // A missing inset keeps its value.
    for (void (CBookInset::*set)(double) : {&CBookInset::setTop, &CBookInset::setBot, &CBookInset::setSide}) {
        const QString token = NextToken(rest, QString());
        if (!token.isEmpty())
            (this->*set)(SettingText::ReadFraction(token));
    }
}

void CMacBookInset::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    CBookInset value(eNo, m_Top, m_Bot, m_Side);
    // The zeros are only a start: SetAttribute needs an existing target, which it then fills from
    // value.
    if (view->m_BookInset == nullptr)
        view->m_BookInset = new CBookInset(eNo, 0.0, 0.0, 0.0);
    CBookSettings::SetAttribute(view->m_BookInset, &value);
}

void CMacBookInset::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr || view->m_BookInset == nullptr)
        return;
    setTop(view->m_BookInset->m_Top);
    setBot(view->m_BookInset->m_Bot);
    setSide(view->m_BookInset->m_Side);
}

bool CMacBookInset::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacBookInset*>(other);
    // The fractions are compared exactly, so even a small rounding difference makes two items
    // unequal.
    return item != nullptr && item->m_Side == m_Side && item->m_Top == m_Top && item->m_Bot == m_Bot;
}
