#ifndef BREVADO_PTKPAGE_IFILECOPYHOST_H
#define BREVADO_PTKPAGE_IFILECOPYHOST_H

#include <QString>

// What copying files into a folder asks of the main window: a progress
// window for the run and the question before an existing file is replaced.
// The main window's command object serves it while the window exists
// (CpwPtk::SetFileCopyHost); tests put their own in its place.
class IFileCopyHost
{
public:
    virtual ~IFileCopyHost() = default;

    // Opens the progress of a run of count files, totalBytes bytes, into the
    // folder named destName; nothing is shown before the first step.
    virtual void CopyFilesInit(int count, qint64 totalBytes, const QString& destName) = 0;
    // Shows item index (from 0) done, bytesDone bytes, and the file at path as
    // the current one; sets stop (never clears it) when the user asked to stop.
    virtual void CopyFilesUpdate(int index, qint64 bytesDone, const QString& path, bool& stop) = 0;
    // Closes the run's progress, if it has one.
    virtual void CopyFilesFinish() = 0;

    enum ReplaceAnswer { Stop = -1, DontReplace = 0, Replace = 1 };
    // Asks whether the existing file name.extension in the folder named folder
    // is to be replaced; several offers "Apply to all", whose state
    // applyToAll receives. placedByThisRun tells the user that the file is
    // one the same run put there, which is never replaced.
    virtual ReplaceAnswer AskCopyReplace(const QString& folder, const QString& name, const QString& extension,
                                         bool several, bool placedByThisRun, bool* applyToAll) = 0;

    // What a run does with a file after the replace question: Stop ends the
    // run; an answer other than Replace passes the file over, and with
    // "Apply to all" every later clash (skipAll); Replace with "Apply to all"
    // replaces every later clash without asking (replaceAll). A file the run
    // placed itself is passed over whatever the answer.
    enum class ReplaceStep { Stop, PassOver, Copy };
    static ReplaceStep FollowReplaceAnswer(ReplaceAnswer answer, bool applyToAll, bool placedByThisRun,
                                           bool& skipAll, bool& replaceAll)
    {
        if (answer == Stop)
            return ReplaceStep::Stop;
        if (answer != Replace) {
            skipAll = skipAll || applyToAll;
            return ReplaceStep::PassOver;
        }
        replaceAll = replaceAll || applyToAll;
        return placedByThisRun ? ReplaceStep::PassOver : ReplaceStep::Copy;
    }

protected:
    IFileCopyHost() = default;
    IFileCopyHost(const IFileCopyHost&) = default;
    IFileCopyHost& operator=(const IFileCopyHost&) = default;
};

#endif
