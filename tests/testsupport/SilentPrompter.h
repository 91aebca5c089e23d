#ifndef BREVADO_TESTS_SILENTPROMPTER_H
#define BREVADO_TESTS_SILENTPROMPTER_H

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "Kernel/platform/IPrompter.h"

// A prompter for programs that must never wait for a dialog and have no one
// to answer it (the fuzz targets, the benchmarks): every message box answers
// its escape button (its default one when it offers none), every chooser is
// cancelled. Counts the calls and keeps the last message.
class CSilentPrompter : public IPrompter
{
public:
    int message(QWidget*, Icon, const QString& title, const QString& text, const QStringList&, int defaultButton,
                int escapeButton) override
    {
        ++m_Calls;
        m_LastMessage = title + QStringLiteral(": ") + text;
        return escapeButton >= 0 ? escapeButton : defaultButton;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        ++m_Calls;
        return {};
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        ++m_Calls;
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        ++m_Calls;
        return {};
    }
    QString savePanel(QWidget*, const QString&, const SavePanelOptions&, int* chosenFilter) override
    {
        ++m_Calls;
        if (chosenFilter != nullptr)
            *chosenFilter = -1;
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&) override
    {
        ++m_Calls;
        return {};
    }
    QColor color(QWidget*, const QColor&, const QString&, bool) override
    {
        ++m_Calls;
        return {};
    }
    QFont font(QWidget*, const QFont& initial, const QString&, bool* ok) override
    {
        ++m_Calls;
        if (ok != nullptr)
            *ok = false;
        return initial;
    }
    bool printDialog(QWidget*, QPrinter&) override
    {
        ++m_Calls;
        return false;
    }
    bool printerSetup(QWidget*, QPrinter&) override
    {
        ++m_Calls;
        return false;
    }

    int m_Calls = 0;
    QString m_LastMessage;
};

#endif
