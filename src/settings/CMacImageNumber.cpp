/*
 * Keeps an automatic flag and a picture count, and leaves their text form and comparison to
 * CacheCountText. The album transfers are empty.
 */
#include "settings/CMacImageNumber.h"

#include <QtGlobal>

#include "settings/CacheCountText.h"

namespace {

const QString ImageNumberWord = QStringLiteral("ImageNumber");
constexpr int ImageNumberAutomatic = 20;

} // namespace

CMacImageNumber::CMacImageNumber(bool automatic, int number)
    : m_Automatic(automatic)
    , m_Number(automatic ? ImageNumberAutomatic : number)
{
}

QString CMacImageNumber::ToString()
{
    return CacheCountText::Write(m_Automatic, m_Number, ImageNumberWord);
}

void CMacImageNumber::FromString(QString& text)
{
    // Read is given the automatic count as well as both fields, so that it can fill flag and
    // number together.
    CacheCountText::Read(text, ImageNumberWord, ImageNumberAutomatic, m_Automatic, m_Number);
}

void CMacImageNumber::ToOpf(CCustomOpf* /*document*/) {}

void CMacImageNumber::FromOpf(CCustomOpf* /*document*/) {}

bool CMacImageNumber::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacImageNumber*>(other);
    return item != nullptr && CacheCountText::Equal(m_Automatic, m_Number, item->m_Automatic, item->m_Number);
}

void CMacImageNumber::setNumber(int number)
{
    // A number outside the range moves to the nearer end: 5 becomes 10 and 60 becomes 50.
    m_Number = qBound(10, number, 50);
}
