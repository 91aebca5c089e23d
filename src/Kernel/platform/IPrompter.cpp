#include "Kernel/platform/IPrompter.h"

#include "Kernel/platform/CWidgetPrompter.h"

namespace {

CWidgetPrompter s_widgetPrompter;
IPrompter* s_prompter = &s_widgetPrompter;

} // namespace

IPrompter& Prompter()
{
    return *s_prompter;
}

IPrompter* SetPrompter(IPrompter* prompter)
{
    IPrompter* previous = s_prompter;
    s_prompter = prompter ? prompter : &s_widgetPrompter;
    return previous;
}

QString IPrompter::savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                             int* chosenFilter)
{
    QString selected;
    const QString path = saveFileName(parent, caption, options.startName,
                                      options.filters.join(QStringLiteral(";;")), &selected);
    if (path.isEmpty())
        return QString();
    if (chosenFilter) {
        // The dialogs show each format with its blanks simplified.
        *chosenFilter = -1;
        for (qsizetype i = 0; i < options.filters.size(); ++i) {
            if (options.filters.at(i).simplified() == selected.simplified()) {
                *chosenFilter = int(i);
                break;
            }
        }
    }
    return path;
}

void IPrompter::information(QWidget* parent, const QString& title, const QString& text)
{
    message(parent, Icon::Information, title, text, {QStringLiteral("OK")}, 0, 0);
}

void IPrompter::warning(QWidget* parent, const QString& title, const QString& text)
{
    message(parent, Icon::Warning, title, text, {QStringLiteral("OK")}, 0, 0);
}

void IPrompter::critical(QWidget* parent, const QString& title, const QString& text)
{
    message(parent, Icon::Critical, title, text, {QStringLiteral("OK")}, 0, 0);
}
