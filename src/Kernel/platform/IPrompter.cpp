/*
 * Holds the prompter in use, never null, and supplies the parts of IPrompter that are built on its
 * virtual message(). askForm fills in a FormQuestion and passes it to form, which asks through
 * messageWithCheckBox and turns the button index into a result code.
 */
#include "Kernel/platform/IPrompter.h"

#include <QDialog>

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

// Escape is button 0, so closing the box counts as OK.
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

// Writes checked before the box is shown, so the pointer must not be null.
int IPrompter::messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                   const QStringList& buttons, int defaultButton, int escapeButton,
                                   const QString& /*checkBoxText*/, bool* checked)
{
    *checked = false;
    return message(parent, icon, title, text, buttons, defaultButton, escapeButton);
}

int IPrompter::form(QDialog& dialog, const FormQuestion& question, bool* checked)
{
    const int chosen = messageWithCheckBox(dialog.parentWidget(), question.icon, question.title, question.text, question.buttons,
                                           question.defaultButton, question.escapeButton, question.checkBoxText,
                                           checked);
    // An index outside results falls back to the escape button: with results {1, 0} and
    // escapeButton 1, a chosen -1 becomes button 1 and answers 0. If the escape button has no
    // result either, the answer is 0.
    const int button = chosen >= 0 && chosen < question.results.size() ? chosen : question.escapeButton;
    return button >= 0 && button < question.results.size() ? question.results.at(button) : 0;
}

int IPrompter::askForm(QDialog& dialog, Icon icon, const QString& text, const QStringList& buttons,
                       const QList<int>& results)
{
    FormQuestion question;
    question.icon = icon;
    question.title = dialog.windowTitle();
    question.text = text;
    question.buttons = buttons;
    question.results = results;
    // Three buttons give 2; an empty list gives -1, which form answers with 0.
    question.escapeButton = int(buttons.size()) - 1;
    bool unused = false;
    return form(dialog, question, &unused);
}
