#include "tools/frmAutoFlippingOption.h"

#include <initializer_list>
#include <utility>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Up to a minute between turns.
constexpr int optionMaxTenths = 600;

// A box of three choices, ids 0, 1 and 2 in the order given, each button
// put into its member.
QGroupBox* optionChoices(const QString& title, QButtonGroup* group,
                         std::initializer_list<std::pair<QRadioButton**, QString>> choices)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const auto& [member, text] : choices) {
        *member = new QRadioButton(text);
        group->addButton(*member, id++);
        layout->addWidget(*member);
    }
    return box;
}

// A group with exactly the button checked that has the id, or none.
void checkOnly(QButtonGroup* group, int id)
{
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
    setWindowTitle(QStringLiteral("Auto Flipping"));

    m_ActionGroup = new QButtonGroup(this);
    QGroupBox* atEnd = optionChoices(QStringLiteral("At the end of the book"), m_ActionGroup,
                                     {{&rdoStop, QStringLiteral("Stop")},
                                      {&rdoRepeat, QStringLiteral("Repeat")},
                                      {&rdoReverse, QStringLiteral("Reverse")}});
    m_DirectionGroup = new QButtonGroup(this);
    QGroupBox* way = optionChoices(QStringLiteral("Direction"), m_DirectionGroup,
                                   {{&rdoByMouse, QStringLiteral("By mouse cursor position")},
                                    {&rdoFrontToBack, QStringLiteral("Front to back")},
                                    {&rdoBackToFront, QStringLiteral("Back to front")}});

    sbInterval = new QScrollBar(Qt::Horizontal);
    sbInterval->setRange(0, optionMaxTenths);
    lblInterval = new QLabel;
    connect(sbInterval, &QScrollBar::valueChanged, this, &frmAutoFlippingOption::showInterval);
    showInterval(0);

    btnOk = new QPushButton(QStringLiteral("OK"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(atEnd);
    groups->addWidget(way);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(new QLabel(QStringLiteral("Interval")));
    layout->addWidget(sbInterval);
    layout->addWidget(lblInterval);
    layout->addLayout(buttons);
    adjustSize();
}

void frmAutoFlippingOption::setDirection(int direction)
{
    checkOnly(m_DirectionGroup, direction);
}

int frmAutoFlippingOption::getDirection() const
{
    return m_DirectionGroup->checkedId();
}

void frmAutoFlippingOption::setActionMode(int mode)
{
    checkOnly(m_ActionGroup, mode);
}

int frmAutoFlippingOption::getActionMode() const
{
    return m_ActionGroup->checkedId();
}

void frmAutoFlippingOption::setInterval(int ms)
{
    sbInterval->setValue(ms / 100);
    showInterval(sbInterval->value());
}

int frmAutoFlippingOption::getInterval() const
{
    return sbInterval->value() * 100;
}

void frmAutoFlippingOption::showInterval(int tenths)
{
    lblInterval->setText(QStringLiteral("%1.%2 s").arg(tenths / 10).arg(tenths % 10));
}
