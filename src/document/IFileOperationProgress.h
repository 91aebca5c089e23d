#ifndef BREVADO_DOCUMENT_IFILEOPERATIONPROGRESS_H
#define BREVADO_DOCUMENT_IFILEOPERATIONPROGRESS_H

#include <QString>

// Where a run of file operations (copying an album's files into its
// companion folder, for one) reports each file it has handled and learns
// whether the user wants it stopped. The progress dialog frmFileOperation is
// the program's one; tests put their own in its place.
class IFileOperationProgress
{
public:
    virtual ~IFileOperationProgress() = default;

    // The number of items and bytes handled so far (items counted from 1).
    // Shows the progress and lets pending events run, so that a press on
    // Stop is seen before the caller goes on.
    virtual void setOperation(int done, qint64 bytesDone) = 0;
    // Names the item just handled.
    virtual void setItemName(const QString& name) = 0;
    // Whether the user has asked to stop; once true it stays true.
    virtual bool stopRequested() const = 0;

protected:
    IFileOperationProgress() = default;
    IFileOperationProgress(const IFileOperationProgress&) = default;
    IFileOperationProgress& operator=(const IFileOperationProgress&) = default;
};

#endif
