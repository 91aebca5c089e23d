#ifndef BREVADO_TESTS_PLAINHOST_H
#define BREVADO_TESTS_PLAINHOST_H

#include <QString>
#include <QWidget>

#include "filecommands/CMainFrameImp.h"

// A host for the command object without an album: it answers no album,
// ignores every step asked of it, and gives m_Window (null unless a test
// sets one) as the window the commands' dialogs go over. Tests derive from
// it to record or answer what they look at.
class PlainHost : public CMainFrameImp::Host
{
public:
    QString AlbumPath() const override { return QString(); }
    bool IsFolderAlbum() const override { return false; }
    void SetAlbum(const QString& /*path*/, bool /*folder*/) override {}
    void ShowAlbumCaption(const QString& /*path*/, bool /*folder*/) override {}
    void AddToRecent(const QString& /*path*/) override {}
    void MarkJustOpened() override {}
    void SetAlbumModified(bool /*modified*/) override {}
    void RefreshCommands() override {}
    QWidget* Window() override { return m_Window; }

    QWidget* m_Window = nullptr;
};

// A plain host whose dialogs go over a window of its own.
class WindowHost : public PlainHost
{
public:
    WindowHost() { PlainHost::m_Window = &m_MainWindow; }

    QWidget m_MainWindow;
};

#endif
