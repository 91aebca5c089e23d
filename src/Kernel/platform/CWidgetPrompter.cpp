#include "Kernel/platform/CWidgetPrompter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "Kernel/platform/FileDialogColumns.h"

namespace {

QMessageBox::Icon toMessageBoxIcon(IPrompter::Icon icon)
{
    switch (icon) {
    case IPrompter::Icon::NoIcon: return QMessageBox::NoIcon;
    case IPrompter::Icon::Information: return QMessageBox::Information;
    case IPrompter::Icon::Question: return QMessageBox::Question;
    case IPrompter::Icon::Warning: return QMessageBox::Warning;
    case IPrompter::Icon::Critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A filter may list its patterns the way the album's file types were always
// written, "Name (*.a;*.b)"; the file dialog takes them apart at blanks only
// and would match no file at all. Only the patterns in the parentheses
// change; filters stay apart at ";;".
QString dialogFilter(const QString& filter)
{
    QStringList filters = filter.split(QStringLiteral(";;"));
    for (QString& one : filters) {
        const qsizetype open = one.lastIndexOf(QLatin1Char('('));
        const qsizetype close = one.lastIndexOf(QLatin1Char(')'));
        if (open >= 0 && close > open)
            one = one.left(open) + one.mid(open, close - open).replace(QLatin1Char(';'), QLatin1Char(' '))
                  + one.mid(close);
    }
    return filters.join(QStringLiteral(";;"));
}

// The chosen filter as the caller wrote it.
void reportFilter(const QString& filter, const QString& chosen, QString* selectedFilter)
{
    if (selectedFilter == nullptr)
        return;
    const QStringList callers = filter.split(QStringLiteral(";;"));
    const qsizetype index = dialogFilter(filter).split(QStringLiteral(";;")).indexOf(chosen);
    *selectedFilter = index >= 0 ? callers.at(index) : chosen;
}

// Qt's non-native dialogs, so that the chosen filter is always reported.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

// Proposes a name in a file chooser. A path opens the chooser at its folder
// with the file's name in the name field: handed over whole, a path whose
// folder the chooser cannot enter leaves it in the folder it was in, with the
// path cut down to what follows that folder's path and its leading "/" lost.
// Of a folder that does not exist, the nearest one above it that does is
// opened, with the rest of the path in the name field, so that the path
// comes back whole.
void selectStartName(QFileDialog& dialog, const QString& startName)
{
    const QFileInfo start(startName);
    if (start.isRelative()) {
        dialog.selectFile(startName);
        return;
    }
    QString folder = QDir::cleanPath(start.absolutePath());
    QString rest = start.fileName();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot()) {
        rest.prepend(QFileInfo(folder).fileName() + QLatin1Char('/'));
        folder = QFileInfo(folder).path();
    }
    dialog.setDirectory(folder);
    dialog.selectFile(rest);
}

} // namespace

int CWidgetPrompter::message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                             const QStringList& buttons, int defaultButton, int escapeButton)
{
    bool unused = false;
    return messageWithCheckBox(parent, icon, title, text, buttons, defaultButton, escapeButton, QString(),
                               &unused);
}

int CWidgetPrompter::messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                                         const QStringList& buttons, int defaultButton, int escapeButton,
                                         const QString& checkBoxText, bool* checked)
{
    QMessageBox box(toMessageBoxIcon(icon), title, text, QMessageBox::NoButton, parent);
    QList<QPushButton*> pushButtons;
    for (const QString& label : buttons)
        pushButtons.append(box.addButton(label, QMessageBox::AcceptRole));
    if (defaultButton >= 0 && defaultButton < pushButtons.size())
        box.setDefaultButton(pushButtons.at(defaultButton));
    if (escapeButton >= 0 && escapeButton < pushButtons.size())
        box.setEscapeButton(pushButtons.at(escapeButton));
    if (!checkBoxText.isEmpty())
        box.setCheckBox(new QCheckBox(checkBoxText, &box));
    box.exec();
    *checked = box.checkBox() != nullptr && box.checkBox()->isChecked();
    const int chosen = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen >= 0 ? chosen : escapeButton;
}

int CWidgetPrompter::form(QDialog& dialog, const FormQuestion& /*question*/, bool* checked)
{
    *checked = false;
    // Qualified: a form may route its own exec() through the prompter.
    return dialog.QDialog::exec();
}

QString CWidgetPrompter::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter)
{
    const CFileDialogColumnsFitter fitter;
    QString chosen = selectedFilter != nullptr ? dialogFilter(*selectedFilter) : QString();
    const QString path = QFileDialog::getOpenFileName(parent, caption, dir, dialogFilter(filter), &chosen,
                                                      kFileDialogOptions);
    reportFilter(filter, chosen, selectedFilter);
    return path;
}

QStringList CWidgetPrompter::openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString* selectedFilter)
{
    const CFileDialogColumnsFitter fitter;
    QString chosen = selectedFilter != nullptr ? dialogFilter(*selectedFilter) : QString();
    const QStringList paths = QFileDialog::getOpenFileNames(parent, caption, dir, dialogFilter(filter), &chosen,
                                                            kFileDialogOptions);
    reportFilter(filter, chosen, selectedFilter);
    return paths;
}

QString CWidgetPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                      const QString& filter, QString* selectedFilter)
{
    const CFileDialogColumnsFitter fitter;
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter, kFileDialogOptions);
}

QString CWidgetPrompter::savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                                   int* chosenFilter)
{
    QFileDialog dialog(parent, caption);
    QFileDialog::Options dialogOptions = kFileDialogOptions;
    if (!options.confirmOverwrite)
        dialogOptions |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(dialogOptions);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!options.filters.isEmpty())
        dialog.setNameFilters(options.filters);
    if (!options.startName.isEmpty())
        selectStartName(dialog, options.startName);
    dialog.setWindowModality(options.windowModal ? Qt::WindowModal : Qt::ApplicationModal);
    // A dialog that was moved keeps its place when it is shown.
    if (options.corner)
        dialog.move(*options.corner);
    FitFileDialogColumns(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString path = dialog.selectedFiles().value(0);
    if (path.isEmpty())
        return QString();
    if (chosenFilter) {
        // The dialog keeps the formats as it shows them (blanks simplified),
        // in the order given.
        *chosenFilter = options.filters.isEmpty() ? -1 : int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    }
    return path;
}

QString CWidgetPrompter::existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    const CFileDialogColumnsFitter fitter;
    return QFileDialog::getExistingDirectory(parent, caption, dir,
                                             kFileDialogOptions | QFileDialog::ShowDirsOnly);
}

QColor CWidgetPrompter::color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha)
{
    return QColorDialog::getColor(initial, parent, title,
                                  withAlpha ? QColorDialog::ShowAlphaChannel : QColorDialog::ColorDialogOptions());
}

QFont CWidgetPrompter::font(QWidget* parent, const QFont& initial, const QString& title, bool* ok)
{
    return QFontDialog::getFont(ok, initial, parent, title);
}

bool CWidgetPrompter::printDialog(QWidget* parent, QPrinter& printer)
{
    // Qt's own dialog lists the printer queues and "Print to File (PDF)".
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CWidgetPrompter::printerSetup(QWidget* parent, QPrinter& printer)
{
    // The same dialog sets the queue, the paper and its orientation; a page
    // range means nothing to a set-up.
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    return dialog.exec() == QDialog::Accepted;
}
