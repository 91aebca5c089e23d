#include "settings/CProcMenu.h"

#include <QClipboard>
#include <QGuiApplication>

#include "flipview/CPageWidget.h"
#include "flipview/CPgWidget.h"
#include "settings/CommandsNotBuilt.h"

CProcMenu::CProcMenu() = default;

CProcMenu::~CProcMenu() = default;

bool CProcMenu::Serves(const QString& command) const
{
    return CommandBuilt(command) && CRepMenu::Serves(command);
}

void CProcMenu::Paste()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QString marker = QGuiApplication::clipboard()->text().toLower();
    if (marker != QLatin1String("copy image"))
        return;
    // The target is the on-screen widget itself, or the page widget of a
    // face page whose on-screen widget takes the paste.
    auto* target = qobject_cast<CPgWidget*>(m_pTargetPageWidget);
    if (target == nullptr) {
        if (auto* face = qobject_cast<CPageWidget*>(m_pTargetPageWidget))
            target = qobject_cast<CPgWidget*>(face->m_OnScreen.data());
    }
    if (target != nullptr)
        target->Paste();
}
