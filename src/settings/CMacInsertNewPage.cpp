/*
 * Keeps one switch, written and read as a single word, with empty album transfers.
 */
#include "settings/CMacInsertNewPage.h"

#include "settings/SettingText.h"

CMacInsertNewPage::CMacInsertNewPage(bool insert)
    : m_Insert(insert)
{
}

QString CMacInsertNewPage::ToString()
{
    return SettingText::TrueFalse(m_Insert);
}

void CMacInsertNewPage::FromString(QString& text)
{
    QString rest = text;
    const QString word = NextToken(rest, QString());
    // The match is exact and in capitals. Any other word, such as "true" or an empty one, matches
    // neither branch and leaves the switch as it was.
    if (word == QStringLiteral("TRUE"))
        m_Insert = true;
    else if (word == QStringLiteral("FALSE"))
        m_Insert = false;
}

void CMacInsertNewPage::ToOpf(CCustomOpf* /*document*/) {}

void CMacInsertNewPage::FromOpf(CCustomOpf* /*document*/) {}

bool CMacInsertNewPage::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacInsertNewPage*>(other);
    return item != nullptr && item->m_Insert == m_Insert;
}
