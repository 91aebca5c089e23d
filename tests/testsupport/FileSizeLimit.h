#ifndef BREVADO_TESTS_TESTSUPPORT_FILESIZELIMIT_H
#define BREVADO_TESTS_TESTSUPPORT_FILESIZELIMIT_H

#include <csignal>

#include <sys/resource.h>

namespace TestSupport {

// While it lives no file of the process grows past limit bytes: a write
// beyond fails with EFBIG ("File too large"), as on a disk that takes
// nothing more, even for the super user.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_Saved) != 0)
            return;
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_Saved;
        small.rlim_cur = limit;
        m_Set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_OldHandler == SIG_ERR)
            return;
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool m_Set = false;

private:
    rlimit m_Saved {};
    void (*m_OldHandler)(int) = SIG_ERR;
};

} // namespace TestSupport

#endif
