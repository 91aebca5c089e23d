#ifndef BREVADO_TESTS_RECORDINGLAUNCHER_H
#define BREVADO_TESTS_RECORDINGLAUNCHER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "Kernel/platform/IProgramLauncher.h"

// Knows the programs it is told about (name to path) and records, byte for
// byte, what it is asked to start instead of starting it; answers m_Starts.
// Install it with SetLauncher.
class RecordingLauncher : public IProgramLauncher
{
public:
    QString findProgram(const QString& name) override
    {
        m_Looked << name;
        return m_Programs.value(name);
    }

    bool startDetached(const QString& program, const QList<QByteArray>& arguments, qint64* pid) override
    {
        m_Started << Start{program, arguments};
        if (pid)
            *pid = 4242;
        return m_Starts;
    }

    struct Start
    {
        QString program;
        QList<QByteArray> arguments;
    };

    QHash<QString, QString> m_Programs;
    QStringList m_Looked;
    QList<Start> m_Started;
    bool m_Starts = true;
};

#endif
