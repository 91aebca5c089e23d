/*
 * Keeps the automatic-flipping default in two forms. The settings file gets one line of numbers,
 * written by ToString and read by FromString; the album gets words for direction and end action,
 * which ToOpf and FromOpf translate through two lists. Values read from the settings line are
 * checked against their ranges, while unknown words from an album leave the field as it was.
 */
#include "settings/CMacAutoFlip.h"

#include "document/CFlipdoc.h"
#include "settings/SettingDocument.h"
#include "settings/SettingText.h"

namespace {

const QString AutoFlipWord = QStringLiteral("autoflip");
// The place in the list is the number kept in m_Direction, and likewise for the end actions below,
// so the order must not change.
const QStringList AutoFlipDirections = {QStringLiteral("manual"), QStringLiteral("forward"), QStringLiteral("backward")};
const QStringList AutoFlipEndActions = {QStringLiteral("stop"), QStringLiteral("repeat"), QStringLiteral("reverse")};

int autoFlipValueOr(int value, int low, int high, int fallback)
{
    // Out of range means the fallback, not the nearest limit: an interval of 50 becomes 3000, not
    // 100.
    return value < low || value > high ? fallback : value;
}

// The interval as the album keeps it: a plain number, or a number followed
// by "ms" in any letter case (the automatic-flipping options write the
// unit). Answers false for anything else, "ms" alone included.
bool readAutoFlipInterval(const QString& text, int& interval)
{
    const QString lower = text.toLower();
    const qsizetype unit = lower.lastIndexOf(QStringLiteral("ms"));
    if (unit > 0) {
        // For "3000ms" the unit is found at 4 and the four characters before it are read as 3000.
        interval = lower.left(unit).toInt(nullptr, 10);
        return true;
    }
    if (unit == 0)
        return false;
    bool number = false;
    // Read into a local first, because toInt answers 0 on failure and interval must then stay
    // unchanged.
    const int plain = lower.toInt(&number, 10);
    if (number)
        interval = plain;
    return number;
}

} // namespace

CMacAutoFlip::CMacAutoFlip(bool on, int direction, int endAction, int interval)
    : CAttributeItem(eYes)
    , m_On(on)
    , m_Direction(direction)
    , m_EndAction(endAction)
    , m_Interval(interval)
{
}

QString CMacAutoFlip::ToString()
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(AutoFlipWord, SettingText::TrueFalse(m_On))
        .arg(m_Direction)
        .arg(m_EndAction)
        .arg(m_Interval);
}

void CMacAutoFlip::FromString(QString& text)
{
    // NextToken eats what it reads, so it works on a copy.
    QString rest = text;
    if (NextToken(rest, QString()) != AutoFlipWord)
        return;
    m_On = NextToken(rest, QString()) == QStringLiteral("TRUE");
    // A missing number reads as 0, which is in range here: "autoflip TRUE" alone gives direction
    // 0, end action 0 and, as 0 is too small, interval 3000.
    m_Direction = autoFlipValueOr(NextToken(rest, QString()).toInt(nullptr, 10), 0, 2, 1);
    m_EndAction = autoFlipValueOr(NextToken(rest, QString()).toInt(nullptr, 10), 0, 2, 2);
    m_Interval = autoFlipValueOr(NextToken(rest, QString()).toInt(nullptr, 10), 100, 60000, 3000);
}

void CMacAutoFlip::ToOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    // The switch stays out: whether an album starts flipping is the
    // miscellaneous setting's.
    view->m_AutoFlipDirection = AutoFlipDirections.at(m_Direction == 0 || m_Direction == 2 ? m_Direction : 1);
    // The constructor and the public fields check no range; sending other values to 2 keeps at()
    // inside the list.
    view->m_AutoFlipAtEnd = AutoFlipEndActions.at(m_EndAction == 0 || m_EndAction == 1 ? m_EndAction : 2);
    view->m_AutoFlipInterval = QString::number(m_Interval);
}

void CMacAutoFlip::FromOpf(CCustomOpf* document)
{
    CFlipdoc* view = ViewDocumentOf(document);
    if (view == nullptr)
        return;
    if (AutoFlipDirections.contains(view->m_AutoFlipDirection))
        m_Direction = int(AutoFlipDirections.indexOf(view->m_AutoFlipDirection));
    if (AutoFlipEndActions.contains(view->m_AutoFlipAtEnd))
        m_EndAction = int(AutoFlipEndActions.indexOf(view->m_AutoFlipAtEnd));
    readAutoFlipInterval(view->m_AutoFlipInterval, m_Interval);
}

bool CMacAutoFlip::IsEqualTo(CMacAttributeItem* other)
{
    const auto* item = dynamic_cast<CMacAutoFlip*>(other);
    return item != nullptr && item->m_On == m_On && item->m_Direction == m_Direction
           && item->m_EndAction == m_EndAction && item->m_Interval == m_Interval;
}
