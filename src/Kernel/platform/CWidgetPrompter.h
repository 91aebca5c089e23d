#ifndef BREVADO_KERNEL_PLATFORM_CWIDGETPROMPTER_H
#define BREVADO_KERNEL_PLATFORM_CWIDGETPROMPTER_H

#include "Kernel/platform/IPrompter.h"

// The prompter that shows real Qt dialogs. The file choosers are Qt's own,
// not the desktop's, so they behave the same everywhere and keep the filter
// the user chose. Prompter() answers the one instance unless a test replaced it.
class CWidgetPrompter : public IPrompter
{
public:
    int message(QWidget* parent, Icon icon, const QString& title, const QString& text,
                const QStringList& buttons, int defaultButton, int escapeButton) override;
    int messageWithCheckBox(QWidget* parent, Icon icon, const QString& title, const QString& text,
                            const QStringList& buttons, int defaultButton, int escapeButton,
                            const QString& checkBoxText, bool* checked) override;
    int form(QDialog& dialog, const FormQuestion& question, bool* checked) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, QString* selectedFilter) override;
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, QString* selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                         const QString& filter, QString* selectedFilter) override;
    QString savePanel(QWidget* parent, const QString& caption, const SavePanelOptions& options,
                      int* chosenFilter) override;
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;
    QColor color(QWidget* parent, const QColor& initial, const QString& title, bool withAlpha) override;
    QFont font(QWidget* parent, const QFont& initial, const QString& title, bool* ok) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
};

#endif
