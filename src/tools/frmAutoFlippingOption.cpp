/*
 * Lays out a dialog at fixed positions and holds three settings: direction, end action and
 * interval. The two radio groups are themselves the store for the first two, while the interval
 * lives in both the scroll bar and m_Interval, which have to agree with the label. The step slots
 * and the release of the slider end in ScrollBarOperation, which updates all three; setInterval
 * and a drag have paths of their own. OK and Cancel only close the dialog, and the getters read
 * the widgets as they then stand.
 */
#include "tools/frmAutoFlippingOption.h"

#include <initializer_list>
#include <utility>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "Kernel/platform/IPrompter.h"
#include "filecommands/FormWidgets.h"
#include "settings/CMacAttributeSet.h"
#include "settings/CMacAutoFlip.h"
#include "tools/BarSteps.h"

namespace {

// The bar counts tenths of a second: 1 s to 1 min.
constexpr int intervalMinTenths = 10;
constexpr int intervalMaxTenths = 600;

// Three radio buttons one under another in box, ids 0, 1 and 2 in the order
// given, each put into its member.
QButtonGroup* radioChoices(QGroupBox* box, std::initializer_list<std::pair<QRadioButton**, const char*>> choices)
{
    // The group is a child of box and is deleted with it; it draws nothing and only tracks the
    // buttons and their ids.
    auto* group = new QButtonGroup(box);
    int id = 0;
    // Rows are 25 pixels apart, so ids 0, 1 and 2 sit at y 24, 49 and 74; the last one ends at 96,
    // inside the 106 pixel high boxes that use this.
    for (const auto& [member, text] : choices) {
        *member = FormWidget<QRadioButton>(box, nullptr, QRect(12, 24 + id * 25, box->width() - 20, 22));
        (*member)->setText(QString::fromLatin1(text));
        // The id is the very number getDirection or getActionMode returns, so changing the order
        // of the choices changes what callers read.
        group->addButton(*member, id++);
    }
    return group;
}

// Exactly the button with the id checked, or none.
void checkOnly(QButtonGroup* group, int id)
{
    // An exclusive group refuses to uncheck its checked button. Were it left exclusive, an id that
    // no button has, such as -1, would leave the old choice standing.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

} // namespace

frmAutoFlippingOption::frmAutoFlippingOption(QWidget* parent, const char* name, bool modal, Qt::WindowFlags f)
    : QDialog(parent, f)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "frmAutoFlippingOption"));
    setModal(modal);
    setWindowTitle(QStringLiteral("Auto Flipping Options"));
    buildChoices();
    buildInterval();
    buildButtons();
    resize(483, 230);
    // The widgets must exist before they can be chained, so this follows the build calls. Each
    // pair starts where the one before it ended; a new control goes in by splitting a pair in two.
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnResetAll);
    setTabOrder(btnResetAll, btnSetDefault);
    setTabOrder(btnSetDefault, rbStop);
    setTabOrder(rbStop, rbRepeat);
    setTabOrder(rbRepeat, rbReverse);
    setTabOrder(rbReverse, rbFromFront);
    setTabOrder(rbFromFront, rbFromBack);
    setTabOrder(rbFromBack, rbControlledByMouse);
}

void frmAutoFlippingOption::buildChoices()
{
    rgDirection = FormWidget<QGroupBox>(this, "rgDirection", QRect(10, 8, 270, 106));
    rgDirection->setTitle(QStringLiteral("Direction of flipping"));
    m_Directions = radioChoices(rgDirection, {{&rbControlledByMouse, "Controlled by mouse cursor position"},
                                              {&rbFromFront, "From front to back"},
                                              {&rbFromBack, "From back to front"}});
    rbControlledByMouse->setObjectName(QStringLiteral("rbControlledByMouse"));
    rbFromFront->setObjectName(QStringLiteral("rbFromFront"));
    rbFromBack->setObjectName(QStringLiteral("rbFromBack"));
    // The check state is already updated when released is emitted. setChecked does not emit it,
    // which is why setDirection and slotResetAll call slotDirectionClicked themselves.
    for (QAbstractButton* button : m_Directions->buttons())
        connect(button, &QAbstractButton::released, this, &frmAutoFlippingOption::slotDirectionClicked);

    rgAction = FormWidget<QGroupBox>(this, "rgAction", QRect(290, 8, 183, 106));
    rgAction->setTitle(QStringLiteral("Action at end of flipping"));
    m_Actions = radioChoices(rgAction, {{&rbStop, "Stop"}, {&rbRepeat, "Repeat"}, {&rbReverse, "Reverse"}});
    rbStop->setObjectName(QStringLiteral("rbStop"));
    rbRepeat->setObjectName(QStringLiteral("rbRepeat"));
    rbReverse->setObjectName(QStringLiteral("rbReverse"));
}

void frmAutoFlippingOption::buildInterval()
{
    gbInterval = FormWidget<QGroupBox>(this, "gbInterval", QRect(10, 120, 463, 64));
    gbInterval->setTitle(QStringLiteral("Flipping interval"));
    lblMin = FormWidget<QLabel>(gbInterval, "lblMin", QRect(10, 28, 72, 22));
    lblMin->setText(QStringLiteral("Min 1 Sec"));
    scbInterval = FormWidget<QScrollBar>(gbInterval, "scbInterval", QRect(86, 30, 200, 18));
    scbInterval->setOrientation(Qt::Horizontal);
    scbInterval->setRange(intervalMinTenths, intervalMaxTenths);
    scbInterval->setSingleStep(1);
    scbInterval->setPageStep(10);
    // This start value reaches neither m_Interval, still 0, nor the label. setInterval or
    // slotResetAll brings the three together, so one of them belongs before the dialog is shown.
    scbInterval->setValue(50);
    lblMax = FormWidget<QLabel>(gbInterval, "lblMax", QRect(294, 28, 78, 22));
    lblMax->setText(QStringLiteral("Max 60 Sec"));
    lblInterval = FormWidget<QLabel>(gbInterval, "lblInterval", QRect(376, 26, 77, 26));
    lblInterval->setText(QStringLiteral("300"));
    lblInterval->setAlignment(Qt::AlignCenter);
    // A label leaves its background unfilled by default; without this the yellow set below would
    // not show.
    lblInterval->setAutoFillBackground(true);
    QPalette yellow = lblInterval->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    yellow.setColor(QPalette::WindowText, Qt::black);
    lblInterval->setPalette(yellow);
    // valueChanged is left unconnected, so a setValue made by the code does not come back as a
    // user's move. In return, whoever sets the bar must also update m_Interval and the label.
    connect(scbInterval, &QScrollBar::actionTriggered, this, [this](int action) { RouteBarStep(*this, action); });
    connect(scbInterval, &QScrollBar::sliderMoved, this, &frmAutoFlippingOption::slotSliderMoved);
    connect(scbInterval, &QScrollBar::sliderReleased, this, &frmAutoFlippingOption::slotValueChanged);
}

void frmAutoFlippingOption::buildButtons()
{
    btnResetAll = FormButton(this, "btnResetAll", QRect(10, 192, 130, 30));
    btnResetAll->setText(QStringLiteral("Reset All Settings"));
    btnSetDefault = FormButton(this, "btnSetDefault", QRect(148, 192, 118, 30));
    btnSetDefault->setText(QStringLiteral("Set As Default"));
    btnOK = FormButton(this, "btnOK", QRect(290, 192, 88, 30));
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = FormButton(this, "btnCancel", QRect(385, 192, 88, 30));
    btnCancel->setText(QStringLiteral("Cancel"));
    connect(btnResetAll, &QPushButton::clicked, this, &frmAutoFlippingOption::slotResetAll);
    connect(btnSetDefault, &QPushButton::clicked, this, &frmAutoFlippingOption::slotSetDefault);
    connect(btnOK, &QPushButton::clicked, this, &frmAutoFlippingOption::slotOk);
    connect(btnCancel, &QPushButton::clicked, this, &frmAutoFlippingOption::slotCancel);
}

QString frmAutoFlippingOption::GetTimeStr(int t)
{
    // Only exactly 600 reads as a minute: 599 gives "59.9 sec" and 1200 gives "120 sec".
    if (t == intervalMaxTenths)
        return QStringLiteral("1 min");
    if (t % 10 == 0)
        return QString::asprintf("%d sec", t / 10);
    return QString::asprintf("%.1f sec", t / 10.0);
}

int frmAutoFlippingOption::getInterval() const
{
    // Read from the bar and not from m_Interval, so the result is a whole tenth within the bar's
    // range: after setInterval(2550) the bar stands at 25 and this returns 2500.
    return scbInterval->value() * 100;
}

void frmAutoFlippingOption::setInterval(int ms)
{
    // Kept as given, while the bar limits its value to its range. For 90000 the bar stops at 600
    // and getInterval returns 60000, but m_Interval stays 90000 and the label reads "90 sec".
    m_Interval = ms;
    scbInterval->setValue(ms / 100);
    // The album's own value, even where the bar cannot stand on it.
    lblInterval->setText(GetTimeStr(ms / 100));
}

int frmAutoFlippingOption::getDirection() const
{
    return m_Directions->checkedId();
}

void frmAutoFlippingOption::setDirection(int d)
{
    checkOnly(m_Directions, d);
    slotDirectionClicked();
}

int frmAutoFlippingOption::getActionMode() const
{
    return m_Actions->checkedId();
}

void frmAutoFlippingOption::setActionMode(int a)
{
    checkOnly(m_Actions, a);
}

void frmAutoFlippingOption::ScrollBarOperation(int v)
{
    // Limited before anything is stored, so steps past an end do not add up: 605 becomes 600,
    // m_Interval 60000 and the label "1 min".
    v = qBound(intervalMinTenths, v, scbInterval->maximum());
    scbInterval->setValue(v);
    m_Interval = v * 100;
    lblInterval->setText(GetTimeStr(v));
}

void frmAutoFlippingOption::slotPrevLine()
{
    // Steps count from m_Interval cut to whole tenths: 5000 gives 50 - 1 = 49, which is stored as
    // 4900 and shown as "4.9 sec".
    ScrollBarOperation(m_Interval / 100 - scbInterval->singleStep());
}

void frmAutoFlippingOption::slotNextLine()
{
    ScrollBarOperation(m_Interval / 100 + scbInterval->singleStep());
}

void frmAutoFlippingOption::slotPrevPage()
{
    // A page is ten tenths, one second. From 1500 the sum is 15 - 10 = 5, which ScrollBarOperation
    // raises to 10.
    ScrollBarOperation(m_Interval / 100 - scbInterval->pageStep());
}

void frmAutoFlippingOption::slotNextPage()
{
    ScrollBarOperation(m_Interval / 100 + scbInterval->pageStep());
}

void frmAutoFlippingOption::slotSliderMoved(int v)
{
    // The user is moving the bar during a drag, so only m_Interval and the label have to follow.
    m_Interval = v * 100;
    lblInterval->setText(GetTimeStr(v));
}

void frmAutoFlippingOption::slotValueChanged()
{
    // Connected to the slider's release, not to each change of value; it settles all three on the
    // place where the bar was left.
    ScrollBarOperation(scbInterval->value());
}

void frmAutoFlippingOption::slotDirectionClicked()
{
    // With no direction checked neither branch runs, and the group stays enabled or disabled as it
    // was.
    if (rbControlledByMouse->isChecked())
        rgAction->setEnabled(false);
    else if (rbFromFront->isChecked() || rbFromBack->isChecked())
        rgAction->setEnabled(true);
}

void frmAutoFlippingOption::slotResetAll()
{
    // Front to back, then reverse at the end, with 30 tenths or 3 seconds between turns. Only the
    // dialog changes; the stored default is left alone.
    checkOnly(m_Directions, 1);
    slotDirectionClicked();
    checkOnly(m_Actions, 2);
    ScrollBarOperation(30);
}

void frmAutoFlippingOption::slotSetDefault()
{
    // dynamic_cast gives null for a null pointer as well as for another class, so a missing set, a
    // missing entry and an entry of the wrong type all end in the quiet return below.
    auto* item = s_DefaultAttributeSet != nullptr
                     ? dynamic_cast<CMacAutoFlip*>(s_DefaultAttributeSet->getValue(QStringLiteral("autoflip")))
                     : nullptr;
    if (item == nullptr)
        return;
    // The default in memory changes before the write and is not put back if the write fails, nor
    // by a later Cancel.
    item->m_Direction = getDirection();
    item->m_EndAction = getActionMode();
    item->m_Interval = scbInterval->value() * 100;
    if (!item->SaveToIniFile(QStringLiteral("Options"), QStringLiteral("autoflip")))
        Prompter().message(this, IPrompter::Icon::Warning, QStringLiteral("Set As Default"),
                           QStringLiteral("The default could not be written to the settings file."),
                           {QStringLiteral("OK")}, 0, 0);
}

void frmAutoFlippingOption::slotOk()
{
    accept();
}

void frmAutoFlippingOption::slotCancel()
{
    reject();
}
